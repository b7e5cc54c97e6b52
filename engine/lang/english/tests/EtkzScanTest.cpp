// The English scanners through the whole task: each line of
// tests/data/etkz_cases.tsv gives the voice variant (826 British, 850
// American), a text and the words of the items the task sends for it ("|"
// a segment mark after an end of sentence, [125] the final SYC_FLUSH).
#include <fstream>
#include <string>
#include <vector>

#include "etkz_harness.h"

namespace {

struct ScanCase {
    int variant;
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    std::ifstream in(std::string(VANTOR_TEST_DATA) + "/etkz_cases.tsv", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('\t');
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        cases.push_back({std::stoi(line.substr(0, a)), line.substr(a + 1, b - a - 1),
                         line.substr(b + 1)});
    }
    return cases;
}

class EtkzScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(EtkzScan, TextBecomesTheWords) {
    EtkzHarness h({}, true, GetParam().variant);
    const std::string& w = GetParam().words;
    EXPECT_EQ(h.speak(GetParam().text), w.empty() ? "[125]" : w + " [125]")
        << GetParam().variant << " " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, EtkzScan, ::testing::ValuesIn(load_cases()));

TEST(EtkzScanCases, FixtureIsRead) {
    EXPECT_GT(load_cases().size(), 30u);
}

} // namespace
