// The Italian scanners through the whole task: each line of
// tests/data/ippi_cases.tsv gives a text and the words of the records the
// task sends for it ("|" a sentence mark, [125] the final SYC_FLUSH).
#include <fstream>
#include <string>
#include <vector>

#include "ippi_harness.h"

namespace {

struct ScanCase {
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    std::ifstream in(std::string(VANTOR_TEST_DATA) + "/ippi_cases.tsv", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        cases.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return cases;
}

class IppiScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(IppiScan, TextBecomesTheWords) {
    IppiHarness h;
    EXPECT_EQ(h.speak(GetParam().text), GetParam().words + " [125]") << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IppiScan, ::testing::ValuesIn(load_cases()));

TEST(IppiScanCases, FixtureIsRead) {
    EXPECT_GT(load_cases().size(), 40u);
}

} // namespace
