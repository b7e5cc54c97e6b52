// The Italian scanners through the whole task: each line of
// tests/data/ippi_cases.tsv gives a text and the words of the records the
// task sends for it ("|" a sentence mark, [125] the final SYC_FLUSH).
#include <string>
#include <vector>

#include "ippi_harness.h"
#include "sonaro_test/CaseFile.h"
#include "sonaro_test/TestData.h"

namespace {

struct ScanCase {
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    for (const auto& row : sonaro_test::ReadCases(sonaro_test::TestData("ippi_cases.tsv"), 2))
        cases.push_back({row[0], row[1]});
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
