// The Spanish scanners through the whole task: each line of
// tests/data/spps_cases.tsv (Windows-1252) gives a text and the words of
// the HLP items the task sends for it ("|" a sentence mark, "#n" a pause,
// [125] the final SYC_FLUSH); the words arrive in code page 437.
#include <fstream>
#include <string>
#include <vector>

#include "spps_harness.h"

namespace {

struct ScanCase {
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    std::ifstream in(std::string(VANTOR_TEST_DATA) + "/spps_cases.tsv", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        cases.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return cases;
}

class SppsScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(SppsScan, TextBecomesTheWords) {
    SppsHarness h;
    EXPECT_EQ(h.speak(GetParam().text), To437(GetParam().words) + " [125]") << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, SppsScan, ::testing::ValuesIn(load_cases()));

TEST(SppsScanCases, FixtureIsRead) {
    EXPECT_GT(load_cases().size(), 30u);
}

} // namespace
