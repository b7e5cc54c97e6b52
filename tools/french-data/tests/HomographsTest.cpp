// The homograph table's reader: its rules land at the records the
// analysis's class table names, its patterns at the field table's, and a
// table the analysis would read wrong is refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Homographs.h"

namespace {

std::vector<std::string> Lines(const std::string& text, const std::string& head) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(head, 0) == 0) out.push_back(l);
    return out;
}

TEST(Homographs, RulesLandAtTheirClassesFirstRecords) {
    frenchdata::HomographData d;
    std::string error;
    ASSERT_TRUE(frenchdata::ReadHomographs("homograph fils 210 fis fil\n"
                                           "when 210 10 2 L1=950 L2=951 R1=952\n"
                                           "when 210 12 1\n"
                                           "homograph os 209 {oo}s o\n"
                                           "when 209 12 1\n",
                                           &d, &error))
        << error;
    const std::vector<std::string> rules = Lines(d.statements, "disamb ");
    // Class 209 holds records 1 and 2 (the second, unused, passes no word),
    // class 210 begins at record 3.
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0], "disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 1");
    EXPECT_EQ(rules[1], "disamb 0 0 0 0 0 0 0 0 0 0 254 0 0 0");
    EXPECT_EQ(rules[2], "disamb 0 0 0 951 950 952 0 0 0 0 255 0 0 2");
    // Entry 1 (12, reading 1) serves both classes' defaults.
    EXPECT_EQ(rules[3], "disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 1");
    EXPECT_EQ(Lines(d.statements, "disambtab "), (std::vector<std::string>{"disambtab 12 1", "disambtab 10 2"}));
    ASSERT_EQ(d.words.size(), 2u);
    EXPECT_EQ(d.words[0].utf8, "fils");
    EXPECT_EQ(d.words[0].category, 210);
    EXPECT_EQ(d.words[0].transcription, "-fis;fil;");
    EXPECT_EQ(d.rules, 3u);
}

// The two variants' tables place class 217 at records 45 and 28: each
// variant's rules stand at its own records.
TEST(Homographs, AClassPlacedApartLandsAtEachVariantsRecords) {
    frenchdata::HomographData d;
    std::string error;
    ASSERT_TRUE(frenchdata::ReadHomographs("homograph portions 217 p{oo}rsj{on} p{oo}rtj{on}\n"
                                           "when 217 6 2 L1=958\n"
                                           "when 217 10 1\n",
                                           &d, &error))
        << error;
    const std::vector<std::string> v1 = Lines(d.statements, "disamb ");
    const std::vector<std::string> v0 = Lines(d.variantZeroRules, "disamb ");
    ASSERT_EQ(v1.size(), 46u);
    ASSERT_EQ(v0.size(), 29u);
    for (const auto* rules : {&v1, &v0}) {
        const size_t first = rules->size() - 2;
        for (size_t i = 0; i < first; ++i)
            EXPECT_EQ((*rules)[i], "disamb 0 0 0 0 0 0 0 0 0 0 254 0 0 0") << i;
        EXPECT_EQ((*rules)[first], "disamb 0 0 0 0 958 0 0 0 0 0 255 0 0 1");
        EXPECT_EQ((*rules)[first + 1], "disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 2");
    }
    // Variant 0's description takes its own layout in place of the default's.
    const std::string description = "word a a 15\n" + d.statements + "word b b 15\n";
    const std::string zero = frenchdata::WithVariantZeroRules(description, d);
    EXPECT_EQ(Lines(zero, "disamb "), v0);
    EXPECT_EQ(Lines(zero, "word "), (std::vector<std::string>{"word a a 15", "word b b 15"}));
    EXPECT_EQ(Lines(zero, "disambtab "), Lines(d.statements, "disambtab "));
}

TEST(Homographs, FieldsLandAtTheirFirstPatterns) {
    frenchdata::HomographData d;
    std::string error;
    ASSERT_TRUE(frenchdata::ReadHomographs("field 2 elektri *kabl\nfield 3 a\n", &d, &error)) << error;
    const std::vector<std::string> f = Lines(d.statements, "field ");
    // Field 2 is records 18 to 33, field 3 begins at 34.
    ASSERT_EQ(f.size(), 34u);
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ(f[i], "field *\\xFF") << i;
    EXPECT_EQ(f[17], "field elektri");
    EXPECT_EQ(f[18], "field *kabl");
    EXPECT_EQ(f[19], "field *\\xFF");
    EXPECT_EQ(f[33], "field a");
}

TEST(Homographs, AnIdiomHeadTakesItsReadingsAsItsLastEntry) {
    frenchdata::HomographData d;
    std::string error;
    ASSERT_TRUE(frenchdata::ReadHomographs("homograph est 211 {ee} {ee}st idiom\nwhen 211 17 1\n", &d, &error))
        << error;
    EXPECT_TRUE(d.words.empty());
    EXPECT_EQ(Lines(d.statements, "idiom "), std::vector<std::string>{"idiom est - -{ee};{ee}st; 211"});
}

TEST(Homographs, TablesTheAnalysisWouldReadWrongAreRefused) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        // Class 209 holds two records: a third rule would be class 210's first.
        {"homograph a 209 a b\nwhen 209 1 1 L1=950\nwhen 209 1 2 L1=951\nwhen 209 1 1\n", "holds 2 rules"},
        // The search runs on past a class whose rules all fail.
        {"homograph a 209 a b\nwhen 209 1 1 L1=950\n", "always pass"},
        // Variant 0's class 218 holds records 30 and 31 only.
        {"homograph a 218 a b\nwhen 218 1 1 L1=950\nwhen 218 1 2 L1=951\nwhen 218 1 1\n",
         "holds 2 rules in variant 0"},
        // Class 222 begins variant 0's own classes of accent-less words.
        {"homograph a 222 a b\nwhen 222 1 1\n", "variant 0's own classes"},
        // A side ends at its first empty slot: L2 would never be read.
        {"homograph a 209 a b\nwhen 209 1 1 L2=950\nwhen 209 1 1\n", "farther out"},
        {"homograph a 209 a b\nwhen 209 1 3\n", "no such reading"},
        {"when 209 1 1\n", "no homograph"},
        {"homograph a 209 a;x b\n", "bad reading"},
        {"field 13 abcdefghijkl\n", "bad pattern"},
    };
    for (const auto& c : cases) {
        frenchdata::HomographData d;
        std::string error;
        EXPECT_FALSE(frenchdata::ReadHomographs(c.text, &d, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
}

} // namespace
