// The English scanners through the whole task: each line of
// tests/data/etkz_cases.tsv gives the voice variant (826 British, 850
// American), a text and the words of the items the task sends for it ("|"
// a segment mark after an end of sentence, [125] the final SYC_FLUSH).
#include <string>
#include <vector>

#include "etkz_harness.h"
#include "sonaro_test/CaseFile.h"
#include "sonaro_test/TestData.h"

namespace {

struct ScanCase {
    int variant;
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    for (const auto& row : sonaro_test::ReadCases(sonaro_test::TestData("etkz_cases.tsv"), 3))
        cases.push_back({std::stoi(row[0]), row[1], row[2]});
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
