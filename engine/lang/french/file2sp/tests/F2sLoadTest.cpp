// The data-file readers: a data set from the writer loads with every table
// where it belongs; each damage the readers check fails the load with its
// message; the variant prefix and the directory order choose the files.
#include <random>

#include "f2s_data.h"
#include "file2sp/PString.h"

namespace {

using f2s::Tables;
using f2s_test::DataDir;
using f2s_test::LoadData;
using f2s_test::LoadFrom;
using sonaro_test::ReportCapture;

// The expected values in the tests below are derived from this text. Adding or lengthening a
// statement shifts the counts in EveryTableLandsWithItsCount, and may shift the fixed byte
// positions that some damage cases write to.
const char* const kData = R"(# a little of everything
rule7 Dr*
rule8 M
rule12 *qu
idiom pomme de\x20terre p{oo}md{e?}t{ee}r 1
idiom pomme - p{oo}m 2
word dix dis 86
word heures {oe}r{e?} 10
word a a 3
name paris pari 60
root ph f 0
prefix re r{e?} 0
suffix ent {e?} 5
rule a - a 1 16
rule b - b 1 16
letter b b\x82
phone a 10
phone {e?} 11 12
set 0 a e i o u {e?}
set 2 a..c
condset 1 5 300
second 0 3 127
raw 16 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 17 18
skip 5
)";

class F2sLoad : public ::testing::Test {
  protected:
    // The tables are reached through a free function and not through the fixture, so without this
    // call they would outlive the test that loaded them.
    void TearDown() override { f2s_test::Unload(); }
    // Builds the files of kData, lets `damage` change them, loads them.
    int LoadDamaged(const std::function<void(frdata::FrenchDataFiles&)>& damage, int variant = 1) {
        frdata::FrenchDataFiles files;
        std::string error;
        EXPECT_TRUE(frdata::BuildFrenchData(kData, &files, &error)) << error;
        // The damage is applied to the finished images in memory, after the writer's own checks,
        // so it can produce files that BuildFrenchData would refuse to make.
        damage(files);
        // The prefix has to follow the variant, 'a' for nonzero and 'n' for 0, or the loader would
        // fail for a missing file and not for the damage.
        EXPECT_TRUE(frdata::WriteFrenchFiles(files, dir_.path(), variant ? 'a' : 'n', &error));
        return LoadFrom(dir_.path(), variant);
    }
    DataDir dir_;
};

TEST_F(F2sLoad, EveryTableLandsWithItsCount) {
    ReportCapture rep;
    // The checks below read records directly, so a failed load has to stop the test here.
    ASSERT_EQ(LoadData(dir_, kData), 1) << rep.text();
    const f2s::F2sTables& t = Tables();
    EXPECT_TRUE(t.loaded);
    EXPECT_EQ(t.rule7.count, 1);
    EXPECT_EQ(t.rule8.count, 1);
    EXPECT_EQ(t.rule12.count, 1);
    EXPECT_EQ(t.initial.count, 1);
    EXPECT_EQ(t.idiom.count, 2);
    EXPECT_EQ(t.jump.count, 3);
    EXPECT_EQ(t.jumpNP.count, 1);
    // This count is in bytes, not entries: dix/dis takes 3+3+4 = 10, heures 6+3+4 = 13 because
    // {oe} and {e?} are one byte each, and a/a 1+1+4 = 6, which gives 29. The name paris is not
    // part of it.
    EXPECT_EQ(t.wordLexicon.count, 3 * 4 + 3 + 3 + 1 + 4 + 1 + 1 + 1 + 3); // key + transcription + 4 each
    EXPECT_EQ(t.root.count, 1);
    EXPECT_EQ(t.prefix.count, 1);
    EXPECT_EQ(t.suffix.count, 1);
    EXPECT_EQ(t.rule.count, 35); // group a from 0, group b at 34
    EXPECT_EQ(t.letterReplace.count, 26 * 9);
    EXPECT_EQ(t.phoneTable.count, 224 * 4);
    // Only sets 0 and 2 are given, but the count follows the highest number, so record 1 exists
    // and is empty.
    EXPECT_EQ(t.sets.count, 3);
    EXPECT_EQ(t.condSet.count, 2);
    EXPECT_EQ(t.secondConditions.count, 1);
    EXPECT_EQ(t.disambRule.count, 1);
    // The raw statement supplies exactly 24 bytes, one whole record, so its last byte 0x18 sits at
    // index 23.
    EXPECT_EQ(t.disambRule.rec(0)[23], 0x18);
    EXPECT_TRUE(f2s::InSet('a', 0));
    EXPECT_TRUE(f2s::InSet(0xB0, 0));
    EXPECT_FALSE(f2s::InSet('b', 0));
    EXPECT_TRUE(f2s::InSet('b', 2));
    EXPECT_FALSE(f2s::InSet('a', 1)); // an empty record
    EXPECT_FALSE(f2s::InSet('a', 40)); // beyond the table
    EXPECT_TRUE(f2s::InCategorySet(300, 1));
    EXPECT_FALSE(f2s::InCategorySet(300, 0));
    // The table has a single record, number 0, yet it is asked for as condition 16: the numbering
    // of these conditions does not start at 0.
    EXPECT_TRUE(f2s::InSecondCondition(127, 16));
    EXPECT_FALSE(f2s::InSecondCondition(128, 16));
    // The phone table has four bytes for each code from 32 up, so 'a' (97) starts at 65*4 = 260.
    // {e?} is code 0xB0, and its second value, 12, is at 144*4+1 = 577.
    EXPECT_EQ(t.phoneTable.data[('a' - 32) * 4], 10);
    EXPECT_EQ(t.phoneTable.data[(0xB0 - 32) * 4 + 1], 12);
    EXPECT_NE(rep.text().find("Module file2sp, Acces et chargements globaux :"), std::string::npos);
}

TEST_F(F2sLoad, WriterRefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Several cases sit just past a limit: 12 characters where 11 fit, a consumed count of 0, a
    // condition of 256. The messages carry the line number, except for the repeated key, which
    // names the key instead.
    const Case cases[] = {
        {"rule7 abcdefghijkl", "line 1: word too long"},
        {"word a a 1\nword a b 2", "key given twice: a"},
        {"rule \x01 - a 1 16", "line 1: no rule group for this letter"},
        {"raw 3 01 02", "line 1: record size is 12"},
        {"set 0 {nope}", "line 1: bad member"},
        {"frobnicate 1", "line 1: unknown statement 'frobnicate'"},
        {"lb1 1 2 3", "line 1: expected 9 fields"},
        {"lb1 999 999 999 999 40000 999 999 999 12", "line 1: condition out of range"},
        {"disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 300", "line 1: byte out of range"},
        {"disambtab 12 x", "line 1: bad number"},
        {"field abcdefghijkl", "line 1: pattern longer than 11"},
        // What the loader would refuse or the record cannot hold.
        {"rule t - t 0 16", "line 1: consumed count or condition out of range"},
        {"rule t - t 1 256", "line 1: consumed count or condition out of range"},
        {"word a a 40000", "line 1: category out of range"},
        {"idiom a - a -40000", "line 1: category out of range"},
        {"suffix ment m 70000", "line 1: number out of range"},
        {"prefix anti a 300", "line 1: number out of range"},
    };
    for (const Case& c : cases) {
        frdata::FrenchDataFiles files;
        std::string error;
        EXPECT_FALSE(frdata::BuildFrenchData(c.text, &files, &error)) << c.text;
        // The whole message is compared, so rewording one in the writer breaks its case here.
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(F2sLoad, AnalysisStatementsLandInTheirTables) {
    DataDir dir;
    ASSERT_EQ(LoadData(dir, "lb1 999 999 999 998 100 101 999 999 31\n"
                            "disamb 1 2 3 4 5 6 7 8 9 10 255 3 4 2\n"
                            "disambtab 12 2\ndisambtab 40 1\n"
                            "field *abc\n"),
              1);
    const f2s::F2sTables& t = f2s::Tables();
    ASSERT_EQ(t.analysisRule.count, 1);
    // The first eight fields of an lb1 record are read as 16-bit values, so the fourth (998) is at
    // byte 6 and the sixth (101) at byte 10. The ninth, the resulting category, follows at byte
    // 16.
    EXPECT_EQ(f2s::Le16(t.analysisRule.rec(0) + 6), 998);
    EXPECT_EQ(f2s::Le16(t.analysisRule.rec(0) + 10), 101);
    EXPECT_EQ(t.analysisRule.rec(0)[16], 31);
    ASSERT_EQ(t.disambRule.count, 1);
    // Nine 16-bit fields fill bytes 0 to 17 and the remaining five are single bytes from 18 on, so
    // the final 2 of the statement lands at 22.
    EXPECT_EQ(f2s::Le16(t.disambRule.rec(0) + 16), 9);
    EXPECT_EQ(t.disambRule.rec(0)[18], 10);
    EXPECT_EQ(t.disambRule.rec(0)[19], 255);
    EXPECT_EQ(t.disambRule.rec(0)[22], 2);
    ASSERT_EQ(t.disambTable.count, 2);
    EXPECT_EQ(t.disambTable.rec(1)[0], 40);
    ASSERT_EQ(t.semFields.count, 1);
    EXPECT_EQ(f2s::pstr_text(t.semFields.rec(0)), "*abc");
}

TEST_F(F2sLoad, EachCheckedDamageFailsWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void(frdata::FrenchDataFiles&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"one byte after the last table", [](auto& f) { f.glofic += 'x'; }, "il est trop long, le glofic"},
        {"Rule7 of 13 bytes",
         [](auto& f) {
             // The tables start at byte 128, after the lengths. A real byte is inserted along with
             // the longer length, so the later tables stay in step and the record size check is
             // what fails.
             f2s_test::SetTabLen(f.glofic, 0, 13);
             f.glofic.insert(128 + 12, 1, '\0');
         },
         "file2sp, loadfile, Rule7Type"},
        {"sen2 one byte too long",
         [](auto& f) {
             // The stored length and the file grow together; changing just one of them would test
             // a mismatch between length and file instead.
             f2s_test::SetTabLen(f.glofic, f2s::kTabSen2, static_cast<int32_t>(f.sen2.size() + 1));
             f.sen2 += 'x';
         },
         "size doesnt agree with table in sen2"},
        {"sen3 one byte too long",
         [](auto& f) {
             f2s_test::SetTabLen(f.glofic, f2s::kTabSen3, static_cast<int32_t>(f.sen3.size() + 1));
             f.sen3 += 'x';
         },
         "size doesnt agree with table in sen3"},
        {"sen2 shorter than its size", [](auto& f) { f.sen2.pop_back(); }, "lecture incomplete du sen2"},
        {"sen1 not whole records",
         [](auto& f) { f2s_test::SetTabLen(f.glofic, f2s::kTabSen1, 45); }, "Idiom_lexicon(sen1): incoherence"},
        {"ambirl not whole records",
         [](auto& f) { f2s_test::SetTabLen(f.glofic, f2s::kTabDisambRule, 25); }, "DisambRuleType"},
        {"ambirl short", [](auto& f) { f.ambirl.pop_back(); }, "lecture incomplete du DisambRuleFile"},
        {"no lengths", [](auto& f) { f.glofic.resize(100); }, "probleme lecture tab_len dans le glofic"},
        {"a table past the end", [](auto& f) { f.glofic.resize(f.glofic.size() - 1); },
         "load_2nd_conditions"},
        {"JumpTbl not whole offsets", [](auto& f) { f2s_test::SetTabLen(f.glofic, 7, 13); },
         "JumpTbl (First) has incorrect length"},
        {"a negative length", [](auto& f) { f2s_test::SetTabLen(f.glofic, 8, -22); }, "Root"},
        {"a lexicon offset outside sen2",
         [](auto& f) {
             // the first offset of JumpTbl (after the tables before it)
             const size_t at = 128 + 12 + 8 + 16 + 5 + 14;
             // Setting the second byte to 0x7F makes a little-endian offset of at least 32512, far
             // past the end of so small a lexicon.
             f.glofic[at + 1] = 0x7F;
         },
         "hors du sen2"},
        {"an idiom head naming no entry",
         [](auto& f) {
             const size_t at = 128 + 12 + 8 + 16 + 5 + 12;
             // This byte lies two before the start of JumpTbl, in the record of the idiom head; 9
             // is more than the two idioms of kData.
             f.glofic[at] = 9;
         },
         "InitialTable"},
        {"a key length beyond its field",
         [](auto& f) { f.glofic[128] = 12; }, "Rule7List"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps a message from an earlier case from satisfying this
        // one.
        ReportCapture rep;
        EXPECT_EQ(LoadDamaged(c.damage), 0) << c.name;
        EXPECT_NE(rep.text().find(c.message), std::string::npos) << c.name << "\n" << rep.text();
        EXPECT_FALSE(Tables().loaded);
    }
}

TEST_F(F2sLoad, EmptyTablesLoad) {
    // An empty text still yields a loadable set of files: a table of length zero is valid, not an
    // error.
    ASSERT_EQ(LoadData(dir_, ""), 1);
    EXPECT_EQ(Tables().rule7.count, 0);
    EXPECT_EQ(Tables().jump.count, 0);
    EXPECT_EQ(Tables().wordLexicon.count, 0);
}

TEST_F(F2sLoad, VariantPrefixChoosesTheFiles) {
    std::string error;
    ASSERT_TRUE(frdata::WriteFrenchData("word a a 1", dir_.path(), 'a', &error));
    ReportCapture rep;
    EXPECT_EQ(LoadFrom(dir_.path(), 0), 0);
    EXPECT_NE(rep.text().find("impossible de localiser le fichier de donnees nglofic.rdm"), std::string::npos);
    // A folder with only the default variant: the report says what option p asks for.
    EXPECT_NE(rep.text().find("l'option p demande les donnees de la variante 0"), std::string::npos);
    // The second variant gets two words against one in the first, so the count of 2 below proves
    // which files were read from the shared directory.
    ASSERT_TRUE(frdata::WriteFrenchData("word b b 1\nword c c 1", dir_.path(), 'n', &error));
    ASSERT_EQ(LoadFrom(dir_.path(), 0), 1);
    EXPECT_EQ(Tables().jump.count, 2);
}

TEST_F(F2sLoad, DirectoryOfOptionASearchedBeforeR) {
    DataDir other;
    std::string error;
    ASSERT_TRUE(frdata::WriteFrenchData("word a a 1", dir_.path(), 'a', &error));
    ASSERT_TRUE(frdata::WriteFrenchData("word a a 1\nword b b 1", other.path(), 'a', &error));
    SycLoadStatic(nullptr, nullptr, 0, 0);
    // The globals are reset before the directories are filled in; the other way round would wipe
    // them.
    f2s::Globals() = f2s::F2sGlobals{};
    std::snprintf(f2s::Globals().data_dir_a, 261, "%s", other.path().c_str());
    std::snprintf(f2s::Globals().data_dir_r, 261, "%s", dir_.path().c_str());
    ASSERT_EQ(f2s::LoadGlobalData(), 1);
    // Both directories hold a valid set, so only the number of words tells them apart: 2 means the
    // directory of option a won.
    EXPECT_EQ(Tables().jump.count, 2);
}

// Damaged files (cut anywhere, or one byte changed) either load or fail
// with a message; never a crash or a read outside a block (sanitizers).
TEST_F(F2sLoad, RandomDamageNeverCrashes) {
    frdata::FrenchDataFiles good;
    std::string error;
    ASSERT_TRUE(frdata::BuildFrenchData(kData, &good, &error));
    // The fixed seed repeats the same damage on each run, so a round number in a failure message
    // can be reproduced.
    std::mt19937 rng(23);
    for (int round = 0; round < 200; ++round) {
        // Each round starts from a fresh copy, so damage does not add up.
        frdata::FrenchDataFiles f = good;
        std::string* parts[] = {&f.glofic, &f.sen1, &f.sen2, &f.sen3, &f.ambirl};
        std::string& part = *parts[rng() % 5];
        const bool cut = round % 2 == 0;
        // An empty part has nothing to damage, and the remainder by its size below would divide by
        // zero.
        if (part.empty()) continue;
        if (cut)
            part.resize(rng() % part.size());
        else
            part[rng() % part.size()] = static_cast<char>(rng() & 0xFF);
        ReportCapture rep;
        ASSERT_TRUE(frdata::WriteFrenchFiles(f, dir_.path(), 'a', &error));
        const int r = LoadFrom(dir_.path());
        // A cut leaves between 0 and size-1 bytes, so at least one is missing and the load has to
        // fail. A changed byte may be harmless or even keep its value, so both results are
        // accepted there.
        if (cut) {
            EXPECT_EQ(r, 0) << round;
        }
        if (r == 0) {
            EXPECT_NE(rep.text().find("loadfile"), std::string::npos) << round;
        }
    }
}

} // namespace
