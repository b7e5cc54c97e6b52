// The German word analysis on small data sets made by the writer: the
// three passes, compounds through the phonetic rule sets, the tag rules,
// category 0, the 150-character limit, unanalysable words and a tag met
// in a read-only block.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dmor/WordAnalysis.h"
#include "morph_fixture.h"
#include "sonaro_test/ReportCapture.h"

using sonaro_test::ReportCapture;

namespace {

// Function words, morphemes with a linking "-" (empty key), a cluster,
// and two readings of "weg" whose costs differ by the value given.
std::string Data(int nounValue) {
    return "[FuncLex]\n%F der de:6\n"
           "[MorphLex]\nN haus haUs\nN tür ty:6\nPRE ur u:6\nLINK % -\nADV weg vEk 1\nN weg ve:k " +
           std::to_string(nounValue) +
           "\nNOUN kind kInt\nNULL nix nIks\n"
           "[ClusLex]\nCL xyz Iks\n"
           "[WordGram]\n0 %F 1\n1 %a -1\n0 N 2\n2 N 2\n2 %k -1\n0 PRE 8\n8 LINK 9\n9 N 2\n"
           "0 ADV 4\n4 %d -1\n0 NOUN 5\n5 noun -1\n0 NULL 6\n6 %% -1\n0 CL 7\n7 %k -1\n";
}

class Analysis : public ::testing::Test {
  protected:
    std::string Analyse(const MorphFixture& fx, const std::string& word, const std::string& tag = "") {
        char out[dmor::kTextMax];
        dmor::AnalyseWord(fx.block(), *work_, nullptr, word, tag, out);
        return out;
    }
    std::unique_ptr<dmor::WorkArea> work_ = std::make_unique<dmor::WorkArea>();
};

struct Case {
    const char* word;
    const char* tag;
    int nounValue;
    const char* analysis;
};

class AnalysisCases : public Analysis, public ::testing::WithParamInterface<Case> {};

TEST_P(AnalysisCases, GiveThisString) {
    MorphFixture fx(Data(GetParam().nounValue));
    EXPECT_EQ(Analyse(fx, GetParam().word, GetParam().tag), GetParam().analysis);
}

INSTANTIATE_TEST_SUITE_P(
    Words, AnalysisCases,
    ::testing::Values(
        Case{"der", "", 6, "de:6 %A"},          // pass 1, one output used as it is
        Case{"haustür", "", 6, "haUsty:6 %K"},  // pass 2, joined and rewritten
        Case{"haustür", "+", 6, "haUsty:6 %K"}, // a "%" category stays with "+"
        Case{"haustür", "$", 6, "haUsty:6 %K"},
        Case{"urhaus", "", 6, "u:6-haUs %K"},   // through the empty-key linking morpheme
        Case{"kind", "+", 6, "kInt +"},          // a category without "%" takes the tag
        Case{"kind", "", 6, "kInt NOUN"},
        Case{"nix", "", 6, "nIks"},              // category 0: no blank, no name
        Case{"xyz", "", 6, "Iks %K"},            // clusters only in pass 3
        Case{"weg", "", 6, "vEk %D"},            // the cheapest reading
        Case{"weg", "%K", 6, "ve:k %K"},         // tagged, 5 more: preferred
        Case{"weg", "%K", 7, "vEk %D"},          // tagged, 6 more: not
        Case{"weg", "%k", 6, "ve:k %K"}));

TEST_F(Analysis, WordOfOneFunctionEntryNeedsPassOneOnly) {
    // "der" is also a morpheme here; pass 1 finds the function word and stops.
    MorphFixture fx("[FuncLex]\n%F der de:6\n[MorphLex]\nN der dE6 0\n"
                    "[WordGram]\n0 %F 1\n1 %a -1\n0 N 2\n2 %k -1\n");
    EXPECT_EQ(Analyse(fx, "der"), "de:6 %A");
}

TEST_F(Analysis, PhoneticSetsRewriteInTurn) {
    // Set 0 rewrites x as ks, set 1 s as S; units of a code and a quote.
    MorphFixture fx("[MorphLex]\nN ax ax\nN b b\n"
                    "[PTwolLex0]\nA a a\nB b b\nX x ks\nS s s\n"
                    "[PTwolLex1]\nS1 s S\nK k k\n"
                    "[PTwolGram0]\n0 A 0\n0 B 0\n0 X 0\n0 %% -1\n"
                    "[PTwolGram1]\n0 A 0\n0 B 0\n0 S1 0\n0 K 0\n0 %% -1\n"
                    "[WordGram]\n0 N 1\n1 N 1\n1 %k -1\n");
    EXPECT_EQ(Analyse(fx, "axb"), "akSb %K");
}

TEST_F(Analysis, SetWithoutSolutionLeavesTheString) {
    MorphFixture fx("[MorphLex]\nN ax ax\nN b b\n[PTwolLex0]\nA a a\nB b b\n"
                    "[PTwolGram0]\n0 A 0\n0 B 0\n0 %% -1\n"
                    "[WordGram]\n0 N 1\n1 N 1\n1 %k -1\n");
    ReportCapture cap;
    EXPECT_EQ(Analyse(fx, "axb"), "axb %K");
    EXPECT_NE(cap.text().find("*** no solution found for ptwol set 0 on string 'axb'"),
              std::string::npos);
}

TEST_F(Analysis, LongWordIsCutToOneHundredFifty) {
    MorphFixture fx("[MorphLex]\nA a a\n[WordGram]\n0 A 1\n1 A 1\n1 %% -1\n");
    ReportCapture cap;
    EXPECT_EQ(Analyse(fx, std::string(151, 'a')), std::string(150, 'a'));
    EXPECT_NE(cap.text().find("*** word too long; truncated"), std::string::npos);
}

TEST_F(Analysis, RuleSetsStopAtNineHundredPositions) {
    // 150 morphemes of seven output characters each: 1,050 to rewrite.
    MorphFixture fx("[MorphLex]\nA a bbbbbbb\n[WordGram]\n0 A 1\n1 A 1\n1 %% -1\n");
    ReportCapture cap;
    EXPECT_EQ(Analyse(fx, std::string(150, 'a')), std::string(1050, 'b'));
    EXPECT_NE(cap.text().find("*** no solution found for ptwol set 0 on string 'bbb"),
              std::string::npos);
    EXPECT_EQ(Analyse(fx, std::string(128, 'a')), std::string(896, 'b')); // within the area
}

TEST_F(Analysis, UnknownWordGivesNothing) {
    MorphFixture fx(Data(6));
    ReportCapture cap;
    EXPECT_EQ(Analyse(fx, "qqq"), "");
    EXPECT_NE(cap.text().find("*** word 'qqq' cannot be analyzed"), std::string::npos);
}

TEST_F(Analysis, AWordNoPassTakesIsReadByItsLetterGroupsAndReportedOnceAsAWarning) {
    // The grammar takes no cluster sequence, so every pass fails.
    MorphFixture fx("[ClusLex]\nV a ^a 3\nU a a 3\nC b b 3\nC sch S 3\nV ei ^aI 3\nU ei aI 3\n"
                    "[WordGram]\n0 V 1\n1 %k -1\n");
    struct Case {
        const char* word;
        const char* tag;
        const char* analysis;
    };
    for (const Case& c : {
             Case{"bab1sch", "", "b^abS"},     // the digit passed over, the first vowel stressed
             Case{"baschab", "", "b^aSab"},    // the longest group (sch) at each position
             Case{"bab^ab", "", "bab^ab"},     // the vowel after the caret stressed
             Case{"b_ei-ba", "", "b^aIba"},    // joints passed over, "ei" one group
             Case{"bab", "+", "b^ab +"},       // a tag stays
         }) {
        ReportCapture cap;
        EXPECT_EQ(Analyse(fx, c.word, c.tag), c.analysis) << c.word;
        const std::string t = cap.text();
        EXPECT_EQ(t.find("cannot be analyzed; read by its letter groups"),
                  t.rfind("cannot be analyzed")) << t;
        EXPECT_NE(t.find("ATTENTION"), std::string::npos) << t;
        EXPECT_EQ(t.find("FATALE"), std::string::npos) << t;
        EXPECT_EQ(work_->pass, 4) << c.word;
    }
    // a word without one letter group still gives nothing
    ReportCapture cap;
    EXPECT_EQ(Analyse(fx, "123"), "");
    EXPECT_NE(cap.text().find("*** word '123' cannot be analyzed"), std::string::npos);
}

TEST_F(Analysis, NewTagIsAddedToAWritableBlockOnly) {
    MorphFixture fx(Data(6));
    const int before = fx.block().symbolCount();
    EXPECT_EQ(Analyse(fx, "kind", "%NEU"), "kInt %NEU");
    EXPECT_EQ(fx.block().symbolCount(), before + 1);
    const dmor::MorphBlock ro(fx.block().base(), false);
    ReportCapture cap;
    char out[dmor::kTextMax];
    dmor::AnalyseWord(ro, *work_, nullptr, "kind", "%NEU2", out);
    EXPECT_STREQ(out, "kInt NOUN");
    EXPECT_EQ(ro.symbolCount(), before + 1);
    EXPECT_NE(cap.text().find("*** tag '%NEU2' not in the read-only morphology data; ignored"),
              std::string::npos);
}

TEST_F(Analysis, ChartOverflowIsReportedAndTheSearchGoesOn) {
    // Every prefix of every length is a morpheme of many categories.
    std::string lex = "[MorphLex]\n", gram = "[WordGram]\n";
    for (int c = 0; c < 80; ++c) {
        const std::string cat = "C" + std::to_string(c);
        for (int len = 1; len <= 6; ++len)
            lex += cat + " " + std::string(static_cast<size_t>(len), 'a') + " a\n";
        for (int s = 0; s < 40; ++s)
            gram += std::to_string(s) + " " + cat + " " + std::to_string(c) + "\n";
    }
    gram += "1 %k -1\n";
    MorphFixture fx(lex + gram);
    ReportCapture cap;
    Analyse(fx, std::string(150, 'a'));
    const std::string t = cap.text();
    EXPECT_NE(t.find("*** too many op fields (9001) needed in parsing"), std::string::npos);
    // once a word, not once a dropped node
    EXPECT_EQ(t.find("too many op fields"), t.rfind("too many op fields"));
}

} // namespace
