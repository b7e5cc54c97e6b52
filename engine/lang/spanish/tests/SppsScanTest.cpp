// The Spanish scanners through the whole task: each line of
// tests/data/spps_cases.tsv (Windows-1252) gives a text and the words of
// the HLP items the task sends for it ("|" a sentence mark, "#n" a pause,
// [125] the final SYC_FLUSH); the words arrive in code page 437.
#include <string>
#include <vector>

#include "spps_harness.h"
#include "sonaro_test/CaseFile.h"
#include "sonaro_test/TestData.h"

namespace {

struct ScanCase {
    std::string text, words;
};

std::vector<ScanCase> load_cases() {
    std::vector<ScanCase> cases;
    for (const auto& row : sonaro_test::ReadCases(sonaro_test::TestData("spps_cases.tsv"), 2))
        cases.push_back({row[0], row[1]});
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
