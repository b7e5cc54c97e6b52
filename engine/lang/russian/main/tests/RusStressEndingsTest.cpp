// The ending rule of stress loaded from stress.end: the longest listed
// ending for the word's number of vowels wins, the middle vowel without a
// rule, without the file, or when a bad file is refused (global init goes
// on: the file is optional); the default stress of the driver follows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include "RussianDataWriter.h"
#include "engcommon/PrebuiltBlock.h"
#include "rus_data_fixture.h"
#include "russian/RusSentence.h"
#include "russian/RusStressEndings.h"

namespace {

using rus_data::ToCp866;

class RusStressEndings : public RusDataFixture {
  protected:
    // The 27 files, and stress.end of these lines (UTF-8) when given.
    int LoadWith(const char* lines) {
        Write("");
        if (lines) Replace("stress.end", ToCp866(lines));
        return rus::LoadRussianDataFrom(dir_.c_str(), "");
    }
    static int Rule(const char* utf8) { return rus::RuleStressVowel(ToCp866(utf8).c_str()); }
};

// In the order of the endings' CP866 bytes (в, о, т).
constexpr const char* kRules = "; fitted elsewhere\n"
                               "# 2 0\n"    // two vowels: the last
                               "вить 3 1\n" // -вить of three vowels: the one before the last
                               "ость 6 9\n" // a place past the word's vowels
                               "ть 3 0\n";  // other -ть: the last

TEST_F(RusStressEndings, LongestListedEndingGivesThePlace) {
    sonaro_test::ReportCapture trace;
    ASSERT_EQ(LoadWith(kRules), 1) << trace.text();
    EXPECT_EQ(trace.text().find("stress.end, line"), std::string::npos) << trace.text();
    struct Case {
        const char* word;
        int vowel;
    } cases[] = {
        {"оплатить", 3},
        {"поставить", 2},
        {"ОПЛАТИТЬ", 3},
        {"Поставить", 2},
        {"мама", 2},             // the empty ending of two vowels
        {"молоко", 2},           // three vowels, no rule: the middle
        {"необходимость", 3},    // five vowels, bucket 5: no rule
        {"неопределённость", 3}, // six: the place is past them, the middle
        {"дом", 1},
        {"вдр", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rule(c.word), c.vowel) << c.word;
}

TEST_F(RusStressEndings, DefaultStressFollowsTheRule) {
    ASSERT_EQ(LoadWith(kRules), 1);
    char text[100];
    std::snprintf(text, sizeof text, "%s", ToCp866("оплатить").c_str());
    rus::DefaultStress(text, sizeof text);
    EXPECT_EQ(std::string(text), ToCp866("оплати<ть"));
}

TEST_F(RusStressEndings, WithoutTheFileTheMiddleVowel) {
    ASSERT_EQ(LoadWith(nullptr), 1);
    EXPECT_EQ(Rule("оплатить"), 2);
    EXPECT_EQ(Rule("мама"), 1);
}

TEST_F(RusStressEndings, BadFileIsRefusedAndTheMiddleVowelTaken) {
    const char* bad[] = {
        "ть 3 0\nвить 3 1\n", // out of order
        "ть 3\n",             // no place
        "оплатить 3 0\n",     // ending past five letters
        "ть 7 0\n",           // vowels past the bucket
    };
    for (const char* lines : bad) {
        Restart();
        sonaro_test::ReportCapture trace;
        EXPECT_EQ(LoadWith(lines), 1) << lines;
        EXPECT_NE(trace.text().find("stress.end, line"), std::string::npos) << trace.text();
        EXPECT_EQ(Rule("оплатить"), 2) << lines;
    }
}

// The prebuilt block beside stress.end: taken in place of the text when it
// was made from that text, the text parsed when it was made from another,
// and when it is damaged or its table is bad, after a message naming it
// (the text is sound: the rule stays).
class RusStressBlock : public RusStressEndings {
  protected:
    // The table the reader parses from these lines (UTF-8).
    std::vector<uint8_t> TableOf(const char* lines) {
        Replace("table-source", ToCp866(lines));
        FILE* f = std::fopen(Path("table-source").c_str(), "rb");
        std::vector<uint8_t> table;
        int line = 0;
        const char* why = "";
        EXPECT_TRUE(rus::ParseStressEndings(f, 100, table, &line, &why)) << why;
        std::fclose(f);
        return table;
    }
    // stress.end of `lines` with a block made for `source` (UTF-8) holding
    // `table`, then global init.
    int LoadWithBlock(const char* lines, const char* source, const std::vector<uint8_t>& table) {
        Write("");
        Replace("stress.end", ToCp866(lines));
        const std::vector<uint8_t> image = eng::prebuilt_image(rus::kStressBlockTag, ToCp866(source), table);
        Replace("stress.end.blk", std::string(image.begin(), image.end()));
        return rus::LoadRussianDataFrom(dir_.c_str(), "");
    }
};

// -ть of three vowels: the vowel before the last, where kRules says the last.
constexpr const char* kOtherRules = "# 2 0\nть 3 1\n";

TEST_F(RusStressBlock, BlockOfTheTextIsTakenInsteadOfIt) {
    sonaro_test::ReportCapture trace;
    ASSERT_EQ(LoadWithBlock(kRules, kRules, TableOf(kOtherRules)), 1) << trace.text();
    EXPECT_EQ(Rule("оплатить"), 2) << trace.text();
    EXPECT_EQ(Rule("мама"), 2);
}

TEST_F(RusStressBlock, BlockOfTheSameTextGivesTheTextsTable) {
    ASSERT_EQ(LoadWithBlock(kRules, kRules, TableOf(kRules)), 1);
    EXPECT_EQ(Rule("оплатить"), 3);
    EXPECT_EQ(Rule("поставить"), 2);
}

TEST_F(RusStressBlock, BlockOfAnotherTextIsStaleAndTheTextParsed) {
    sonaro_test::ReportCapture trace;
    ASSERT_EQ(LoadWithBlock(kRules, kOtherRules, TableOf(kOtherRules)), 1);
    EXPECT_NE(trace.text().find("stale"), std::string::npos) << trace.text();
    EXPECT_EQ(Rule("оплатить"), 3);
}

TEST_F(RusStressBlock, DamagedBlockIsReportedAndTheTextParsed) {
    std::vector<uint8_t> unsorted = TableOf(kRules);
    std::swap_ranges(unsorted.begin() + 8, unsorted.begin() + 16, unsorted.begin() + 16);
    std::vector<uint8_t> badCount = TableOf(kRules);
    badCount[4] = 200;
    struct Case {
        const char* what;
        std::string file; // the whole stress.end.blk; empty: a block of `table`
        std::vector<uint8_t> table;
        const char* message;
    } cases[] = {
        {"cut short", std::string(eng::kPrebuiltMagic, 8) + "RUSSTRES", {}, "stress.end.blk\" is damaged"},
        {"another kind", "", {}, "stress.end.blk\" is damaged"},
        {"unsorted records", "", unsorted, "prebuilt block holds a bad table"},
        {"count past the size", "", badCount, "prebuilt block holds a bad table"},
    };
    for (Case& c : cases) {
        Restart();
        sonaro_test::ReportCapture trace;
        if (c.file.empty() && c.table.empty()) {
            // A block of the right text but of another tag.
            Write("");
            Replace("stress.end", ToCp866(kRules));
            const auto image = eng::prebuilt_image("ENGRULES", ToCp866(kRules), TableOf(kRules));
            Replace("stress.end.blk", std::string(image.begin(), image.end()));
            ASSERT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 1) << c.what;
        } else if (!c.file.empty()) {
            Write("");
            Replace("stress.end", ToCp866(kRules));
            Replace("stress.end.blk", c.file);
            ASSERT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 1) << c.what;
        } else {
            ASSERT_EQ(LoadWithBlock(kRules, kRules, c.table), 1) << c.what;
        }
        EXPECT_NE(trace.text().find(c.message), std::string::npos) << c.what << "\n" << trace.text();
        EXPECT_NE(trace.text().find("stress.end: its prebuilt block"), std::string::npos)
            << c.what << "\n" << trace.text();
        EXPECT_EQ(Rule("оплатить"), 3) << c.what;
        EXPECT_EQ(Rule("поставить"), 2) << c.what;
    }
}

// A rule line is split as sscanf's "%15s %d %d %c" splits it: the same
// field count, ending and numbers, on good lines and on each way a line
// goes wrong.
TEST(RusStressLine, FieldsAreSscanfs) {
    const char* lines[] = {
        "ть 3 0",         "#\t2\t0\r",        "  ость   6 9  ",      "",
        "   ",            "ть",                "ть 3",              "ть 3 0 x",
        "ть x 0",         "ть 3 -",            "ть +3 -1",          "ть - 3 0",
        "ть 3 0x1",       "abcdefghijklmnop 1 2", "abcdefghijklmno5 1 2",
        "abcdefghijklmnopq", "ть 99999999999 0", "ть -99999999999 2", "ть 3\v0\f",
        "\x8e\xe1\xe2\xec 2 1",
    };
    for (const char* line : lines) {
        char a[16] = {}, b[16] = {};
        int av = -7, af = -7, bv = -7, bf = -7;
        char rest = 0;
        const int want = std::sscanf(line, "%15s %d %d %c", a, &av, &af, &rest);
        const int got = rus::StressLineFields(line, b, &bv, &bf);
        EXPECT_EQ(got, want) << line;
        if (want >= 1) EXPECT_STREQ(b, a) << line;
        if (want >= 2) EXPECT_EQ(bv, av) << line;
        if (want >= 3) EXPECT_EQ(bf, af) << line;
    }
}

} // namespace
