// The Brazilian scanners through the whole task: each line of
// tests/data/bppb_cases.tsv gives a text and the words of the records the
// task sends for it ("|" a sentence mark, [125] the final SYC_FLUSH).
#include <string>
#include <vector>

#include "bppb_harness.h"
#include "sonaro_test/CaseFile.h"
#include "sonaro_test/TestData.h"

namespace {

struct ScanCase {
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    for (const auto& row : sonaro_test::ReadCases(sonaro_test::TestData("bppb_cases.tsv"), 2))
        cases.push_back({row[0], row[1]});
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
