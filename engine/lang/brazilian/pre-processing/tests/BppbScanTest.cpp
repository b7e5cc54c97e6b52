// The Brazilian scanners through the whole task: each line of
// tests/data/bppb_cases.tsv gives a text and the words of the records the
// task sends for it ("|" a sentence mark, [125] the final SYC_FLUSH).
#include <fstream>
#include <string>
#include <vector>

#include "bppb_harness.h"

namespace {

struct ScanCase {
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    std::ifstream in(std::string(VANTOR_TEST_DATA) + "/bppb_cases.tsv", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        cases.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return cases;
}

class BppbScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BppbScan, TextBecomesTheWords) {
    BppbHarness h;
    EXPECT_EQ(h.speak(GetParam().text), GetParam().words + " [125]") << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, BppbScan, ::testing::ValuesIn(load_cases()));

TEST(BppbScanCases, FixtureIsRead) {
    EXPECT_GT(load_cases().size(), 20u);
}

} // namespace
