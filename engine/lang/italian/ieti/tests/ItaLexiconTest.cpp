// The function-word lexicon: lines and what a look-up of their key gives
// (tags, the BRK report of each alternative), the lines that stop the load
// with their messages, a file without entries, duplicates, and a lexicon
// of many entries all found again through their chains.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ItalianLexiconWriter.h"
#include "italian/ItaLexicon.h"
#include "sonaro_test/ReportCapture.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace {

// Builds lexicon tables from text held in the test and looks keys up in them. Build returns a
// table offset, which Tags needs for its look-ups, and 0 stands for a failed load. The static
// zones that hold the tables are loaded before each test and freed after it, so an offset is valid
// only within its own test. Messages are checked through the captured trace, which covers both the
// build and the look-ups.
class Lexicon : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        capture_ = std::make_unique<sonaro_test::ReportCapture>();
        SycSetTraceLevel(9);
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    }
    void TearDown() override {
        SycFreeInitStatic();
        SycFreeExecStatic();
        capture_.reset();
        SycResetReporting();
    }
    // Builds the lexicon of the file text; the table offset or 0.
    uint32_t Build(const std::string& text) {
        FILE* f = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), f);
        // The stream was just written, so it must be repositioned before it is read; without this
        // lex_build would start at the end of the text.
        std::rewind(f);
        const uint32_t t = lex_build(SYC_ZONE_EXEC, f, static_cast<long>(text.size()), "fw.dat");
        std::fclose(f);
        return t;
    }
    uint32_t BuildFrom(const std::string& description) {
        std::string text, error;
        EXPECT_TRUE(tools::ItalianLexiconText(description, &text, &error)) << error;
        return Build(text);
    }
    // The tags of a look-up, "-" when not found.
    std::string Tags(uint32_t table, const char* word) {
        LexResult* r = lex_result_new();
        const int found = lex_lookup_table(SYC_ZONE_EXEC, table, word, r);
        const char* t = lex_entry_tags(r);
        // The tags are copied into the string before the result is freed, since t may point into
        // it. "-" keeps a missing key apart from one found without tags, which gives an empty
        // string.
        std::string s = found ? (t ? t : "") : "-";
        lex_result_free(r);
        return s;
    }
    std::string Trace() { return capture_->text(); }
    std::unique_ptr<sonaro_test::ReportCapture> capture_;
};

struct LineCase {
    const char* line;
    const char* key;
    const char* tags;
    const char* brk; // "" when no alternative is reported
};

class LexiconLine : public Lexicon, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LexiconLine, KeyGivesItsTags) {
    const LineCase& c = GetParam();
    const uint32_t t = Build(std::string(c.line) + "\n");
    ASSERT_NE(t, 0u) << Trace();
    EXPECT_EQ(Tags(t, c.key), c.tags);
    // An empty brk is a check too: the trace must then hold no BRK at all. The look-up above has
    // to come first so that its reports are in the trace.
    if (c.brk[0])
        EXPECT_NE(Trace().find(c.brk), std::string::npos) << Trace();
    else
        EXPECT_EQ(Trace().find("BRK"), std::string::npos) << Trace();
}

// The report holds what follows the first tag: "FP/FW/FC" gives "BRK FW/FC". A repeated tag is
// stored once but still reported, so "RD/RD" gives the tags "RD" and "BRK RD". An empty first
// alternative, as in "/FP", is dropped without a report. Runs of blanks and tabs in a key shrink
// to one blank, and neither the bracketed part nor a trailing comment reaches the tags.
INSTANTIATE_TEST_SUITE_P(Lines, LexiconLine,
                         ::testing::Values(LineCase{"la : (RD/PP)", "la", "RD/PP", "BRK PP\n"},
                                           LineCase{"la : (RD/RD)", "la", "RD", "BRK RD\n"},
                                           LineCase{"a   causa\tdi : (FR)", "a causa di", "FR", ""},
                                           LineCase{"del : [di il] (EA)", "del", "EA", ""},
                                           LineCase{"su : (FP/FW/FC)", "su", "FP/FW/FC",
                                                    "BRK FW/FC\n"},
                                           LineCase{"tra : (/FP)", "tra", "FP", ""},
                                           LineCase{"o : (FC)  // or", "o", "FC", ""}));

struct BadCase {
    const char* text;
    const char* message;
};

class LexiconBad : public Lexicon, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LexiconBad, LoadFailsWithItsMessage) {
    EXPECT_EQ(Build(GetParam().text), 0u);
    EXPECT_NE(Trace().find(GetParam().message), std::string::npos) << Trace();
}

// One malformed line fails the whole load, even after a good one: "il" is correct in the first
// case, yet Build gives 0. The faults are, in order, a missing colon, an unclosed bracket and tags
// without parentheses, then two texts without entries.
INSTANTIATE_TEST_SUITE_P(
    Faults, LexiconBad,
    ::testing::Values(BadCase{"il : (RD)\nla (RD)\n",
                              "pas d'indicateur de fin de grapheme pour la (RD)\n"},
                      BadCase{"la : [det (RD)\n", "pas de Code FIN *** pour fw.dat\n"},
                      BadCase{"la : RD\n", "pas de Code phonetique pour fw.dat\n"},
                      // No entries: no table of chains to hash into.
                      BadCase{"", "aucune entree dans le fichier fw.dat\n"},
                      BadCase{"// only a comment\n\n", "aucune entree dans le fichier fw.dat\n"}));

TEST_F(Lexicon, ShortLinesFitThoughTheyStoreMoreThanTheFileHolds) {
    // Three lines of six bytes each, with no blanks around the colon, make the file as small as
    // its entries allow.
    const uint32_t t = Build("a:(B)\nb:(C)\nc:(D)\n");
    ASSERT_NE(t, 0u) << Trace();
    EXPECT_EQ(Tags(t, "a"), "B");
    EXPECT_EQ(Tags(t, "c"), "D");
}

TEST_F(Lexicon, LineTooLongEndsTheFile) {
    // Unlike a malformed line, an overlong one does not fail the load. Reading stops there, so
    // "il" before it is found and "la" after it is not.
    const uint32_t t = Build("il : (RD)\nx : (" + std::string(600, 'A') + ")\nla : (RD)\n");
    ASSERT_NE(t, 0u) << Trace();
    EXPECT_NE(Trace().find("STANDARD: line too long:"), std::string::npos);
    EXPECT_EQ(Tags(t, "il"), "RD");
    EXPECT_EQ(Tags(t, "la"), "-");
}

TEST_F(Lexicon, DuplicateKeyKeepsTheFirstEntry) {
    const uint32_t t = BuildFrom("la = RD\nla = PP\nle = RD\n");
    ASSERT_NE(t, 0u) << Trace();
    // The later "PP" neither replaces "RD" nor is added to it, and the entry after the duplicate
    // still loads.
    EXPECT_EQ(Tags(t, "la"), "RD");
    EXPECT_EQ(Tags(t, "le"), "RD");
    EXPECT_EQ(Tags(t, "lo"), "-");
    EXPECT_EQ(Tags(t, ""), "-");
}

TEST_F(Lexicon, EveryEntryOfALargeLexiconIsFoundThroughItsChain) {
    std::string d;
    // Tags cycle through T0 to T6, so taking a neighbouring entry would show as a wrong tag:
    // "parola8" must give T1 and "parola499" T2.
    for (int i = 0; i < 500; ++i)
        d += "parola" + std::to_string(i) + " = T" + std::to_string(i % 7) + "\n";
    const uint32_t t = BuildFrom(d);
    ASSERT_NE(t, 0u) << Trace();
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(Tags(t, ("parola" + std::to_string(i)).c_str()), "T" + std::to_string(i % 7));
    // A key just past the last entry must end its search as not found.
    EXPECT_EQ(Tags(t, "parola500"), "-");
}

TEST_F(Lexicon, TagListsKeepSixteenDistinctTags) {
    std::string list;
    for (int i = 0; i < 20; ++i)
        list += (i ? "/" : "") + std::string("T") + std::to_string(i);
    // The list holds T0 to T19. The load still succeeds, and the look-up gives T0 to T15 in their
    // order, without the last four.
    const uint32_t t = BuildFrom("molti = " + list + "\n");
    ASSERT_NE(t, 0u);
    std::string want;
    for (int i = 0; i < 16; ++i)
        want += (i ? "/" : "") + std::string("T") + std::to_string(i);
    EXPECT_EQ(Tags(t, "molti"), want);
}

} // namespace
