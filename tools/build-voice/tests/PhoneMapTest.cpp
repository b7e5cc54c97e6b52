// The phone-map reader: what a map must hold to be taken, and the English
// and Italian maps against their phonetic-input tables (codes, in order),
// and the English allophone codes read after the English map.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "buildvoice/PhoneMap.h"
#include "epro/ProsodyPhones.h"
#include "APPL/EXCEPT/Except.h"

namespace {

using buildvoice::ParsePhoneMap;

const std::string kGood = "// a map\n"
                          "#\tSI\tLO\tpau\t-\t-\n"
                          "a\tVO\tOR\tax,ah\t-\t-\n"
                          "^  SI  PS  -  #  -\n"
                          "ng\tCO\tNA\tng\t-\ta\n";

TEST(PhoneMap, ReadsRowsInOrderWithListsSharesAndFallbacks) {
    std::string error;
    auto map = ParsePhoneMap(kGood, &error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->rows.size(), 4u);
    EXPECT_EQ(map->rows[1].code, "a");
    EXPECT_EQ(map->rows[1].sources, (std::vector<std::string>{"ax", "ah"}));
    EXPECT_EQ(map->rows[2].share, "#");
    EXPECT_TRUE(map->rows[2].sources.empty());
    EXPECT_EQ(map->rows[3].fallbacks, (std::vector<std::string>{"a"}));
    EXPECT_EQ(map->silence(), 0);
    EXPECT_EQ(map->find("ng"), 3);
    EXPECT_EQ(map->find("x"), -1);
}

struct BadMap {
    const char* what;
    const char* text;
    const char* error; // part of the message
};

class PhoneMapRefuses : public ::testing::TestWithParam<BadMap> {};

TEST_P(PhoneMapRefuses, WithTheLineAndTheReason) {
    std::string error;
    EXPECT_FALSE(ParsePhoneMap(GetParam().text, &error)) << GetParam().what;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneMapRefuses,
    ::testing::Values(
        BadMap{"five fields", "#\tSI\tLO\tpau\t-\n", "line 1: six fields"},
        BadMap{"type word", "#\tSI\tLO\tpau\t-\t-\na\tXX\tOR\tax\t-\t-\n", "line 2: unknown type"},
        BadMap{"feature word", "#\tSI\tLO\tpau\t-\t-\na\tVO\tQQ\tax\t-\t-\n", "unknown type or feature"},
        BadMap{"long code", "#\tSI\tLO\tpau\t-\t-\naaa\tVO\tOR\tax\t-\t-\n", "1 or 2 characters"},
        BadMap{"code twice", "#\tSI\tLO\tpau\t-\t-\n#\tSI\tPS\t-\t-\t-\n", "listed twice"},
        BadMap{"no silence", "a\tVO\tOR\tax\t-\t-\n", "exactly one silence"},
        BadMap{"two silences", "#\tSI\tLO\tpau\t-\t-\n_\tSI\tLO\tpau\t-\t-\n", "exactly one silence"},
        BadMap{"silence feature on a vowel", "#\tVO\tLO\tpau\t-\t-\n", "belongs to a SI row"},
        BadMap{"share unknown", "#\tSI\tLO\tpau\t-\t-\na\tVO\tOR\t-\tb\t-\n", "not another code"},
        BadMap{"fallback to itself", "#\tSI\tLO\tpau\t-\t-\na\tVO\tOR\tax\t-\ta\n", "not another code"},
        BadMap{"share of a share", "#\tSI\tLO\tpau\t-\t-\na\tVO\tOR\t-\t#\t-\nb\tVO\tOR\t-\ta\t-\n",
               "units of its own"}));

// Each language's map has a row for every code of its phonetic-input
// table and no other, in the table's order; the engine codes come from the
// language's own table, never from a second list.
struct LanguageMap {
    const char* name;
    const char* path;
    int language;
};

class LanguageMapCodes : public ::testing::TestWithParam<LanguageMap> {};

TEST_P(LanguageMapCodes, HoldTheLanguageTableCodesInItsOrder) {
    std::string error;
    auto map = buildvoice::ReadPhoneMap(GetParam().path, &error);
    ASSERT_TRUE(map) << error;
    const auto table = ExceptLabelTable(GetParam().language, false);
    ASSERT_EQ(map->rows.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(map->rows[i].code, table[i].code) << i;
    EXPECT_EQ(map->rows[static_cast<size_t>(map->silence())].code, "#");
}

INSTANTIATE_TEST_SUITE_P(Maps, LanguageMapCodes,
                         ::testing::Values(LanguageMap{"English", EN_MAP_PATH, 4},
                                           LanguageMap{"Italian", IT_MAP_PATH, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace

namespace {

// The US English voices read en-units.tsv after en.tsv: the allophone
// codes of the English prosody, each sharing a code of the table, within
// a voice's 128 codes; of the prosody's unit codes only the released and
// unreleased stop forms are left out.
TEST(EnglishUnitsMap, AddsTheProsodysCodesAsSharesOfTheTableCodes) {
    std::string error;
    auto map = buildvoice::ReadPhoneMap(EN_MAP_PATH, {EN_UNITS_MAP_PATH}, &error);
    ASSERT_TRUE(map) << error;
    const auto table = ExceptLabelTable(4, false);
    ASSERT_GT(map->rows.size(), table.size());
    EXPECT_LE(map->rows.size(), 128u);
    for (size_t i = table.size(); i < map->rows.size(); ++i) {
        const int base = map->find(map->rows[i].share);
        ASSERT_GE(base, 0) << map->rows[i].code;
        EXPECT_LT(static_cast<size_t>(base), table.size()) << map->rows[i].code;
    }
    for (const eng::UnitCode& u : eng::unit_codes()) {
        const std::string c = u.code;
        const bool stopForm = c[0] == '$' || c[0] == '_' || c[0] == ':' || c.back() == '$' ||
                              c.back() == '_' || (c.size() == 2 && c[1] == 'C');
        EXPECT_NE(map->find(c) >= 0, stopForm) << c;
    }
    EXPECT_FALSE(buildvoice::ReadPhoneMap(EN_MAP_PATH, {"/nonexistent.tsv"}, &error));
    EXPECT_NE(error.find("/nonexistent.tsv"), std::string::npos) << error;
}

} // namespace
