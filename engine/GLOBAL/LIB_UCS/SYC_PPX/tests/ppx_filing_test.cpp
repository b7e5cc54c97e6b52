// The filing functions of the main scanners on a bare context: how
// expansions spread over runs, fillers, bracket tags, transcriptions, the
// new-run flag, the cell limit, and the units line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ppx/PpxScanner.h"
#include "ppx_test_scanners.h"
#include "syk/SykTask.h"

using namespace tarch;

namespace {

// A bare context of one build (German unless the test names another).
template <class Base> class FilingOn : public Base {
  protected:
    // SetUp opens the task through this virtual call, so a derived fixture changes the build by
    // overriding it and needs no SetUp of its own.
    virtual const PpxBuild& build() const { return kPpxGerman; }
    void SetUp() override {
        char name[] = "ppx";
        char* argv[] = {name};
        ASSERT_EQ(ppx_open(&task_, &build(), nullptr, 1, argv), 1);
        ctx_ = static_cast<PpxContext*>(task_.privateData);
    }
    void TearDown() override {
        // The cells go first, while cellCount still tells how many were filed; zeroing the count
        // before this loop would leave their values behind.
        for (int i = 0; i < ctx_->cellCount; ++i)
            cell_clear(ctx_->cells[i]);
        ctx_->cellCount = 0;
        ppx_close(&task_);
    }
    std::vector<int> runs() const { return {ctx_->runs, ctx_->runs + ctx_->runCount}; }
    std::string value(int i, const char* key) {
        const char* v = cell_pget(key, ctx_->cells[i]);
        // An absent value and a stored empty string both read as "" here, so a test that must tell
        // them apart asks cell_get_value_type instead.
        return v ? v : "";
    }
    // Copies the literal into a writable member buffer before filing; the text must fit 1,024
    // bytes with its terminator. w is the number of pieces in the text, n the number of input
    // words beyond the first, so n = 0 means one input word.
    int words(const char* text, int w, int n) {
        std::strcpy(text_, text);
        return put_hlp_words("_CAT_", ctx_, token_, text_, w, n);
    }
    // These stay the German keys even when build() is overridden, so tests on another build must
    // take the keys from that build.
    const PpxKeys& k = kPpxGerman.keys;
    SykTask task_;
    PpxContext* ctx_ = nullptr;
    char token_[PPX_TOKEN_MAX + 1];
    char text_[1024];
};

using Filing = FilingOn<::testing::Test>;

TEST_F(Filing, ThreeWordsForOneInputWordMakeOneRun) {
    ctx_->newRun = 1;
    EXPECT_EQ(words("a b c", 3, 0), 3);
    EXPECT_EQ(runs(), (std::vector<int>{3}));
    EXPECT_EQ(ctx_->newRun, 0);
    ctx_->newRun = 0;
    words("d e f", 3, 0);
    // With newRun at 0 the three new words extend the last run, 3 + 3 = 6, instead of opening a
    // second one.
    EXPECT_EQ(runs(), (std::vector<int>{6})); // joined the run before
    EXPECT_EQ(value(5, k.word), "f");
    EXPECT_EQ(value(5, k.comment), "_CAT_");
}

TEST_F(Filing, ThreeWordsForTwoInputWordsJoinThenAddOneRun) {
    // Sets up by hand a run of one cell that is already open. The word "a" then joins it, making
    // 2, and "b c" form the run of the second input word. The runs add up to the four cells.
    ppx_start_run(ctx_, 1);
    ctx_->cellCount = 1;
    ctx_->newRun = 0;
    EXPECT_EQ(words("a b c", 3, 1), 3);
    EXPECT_EQ(runs(), (std::vector<int>{2, 2}));
    EXPECT_EQ(ctx_->cellCount, 4);
}

TEST_F(Filing, OneWordForThreeInputWordsIsPaddedWithGarbage) {
    ctx_->newRun = 1;
    EXPECT_EQ(words("x", 1, 2), 1);
    // One run per input word keeps the count aligned: "x" stands for the first, and a filler cell
    // stands for each of the other two.
    EXPECT_EQ(runs(), (std::vector<int>{1, 1, 1}));
    ASSERT_EQ(ctx_->cellCount, 3);
    EXPECT_EQ(value(0, k.word), "x");
    for (int i : {1, 2}) {
        EXPECT_EQ(value(i, k.comment), "_GARBAGE_");
        // The filler holds a borrowed pointer to its comment, not a copy, and that comment is its
        // only key.
        EXPECT_EQ(cell_get_value_type(k.comment, ctx_->cells[i]), TARCH_BORROWED);
        EXPECT_EQ(cell_get_num_keys(ctx_->cells[i]), 1);
    }
}

TEST_F(Filing, BracketTextBecomesTheTagOfTheWordsInside) {
    ctx_->newRun = 1;
    // Four pieces go in, but only the two words count in the result: "(abbr" opens a tag and ")"
    // closes it, and neither takes a cell.
    EXPECT_EQ(words("(abbr one two )", 4, 0), 2);
    ASSERT_EQ(ctx_->cellCount, 2);
    EXPECT_EQ(value(0, k.word), "one");
    EXPECT_EQ(value(0, k.tag), "abbr");
    EXPECT_EQ(value(1, k.tag), "abbr");
    EXPECT_EQ(runs(), (std::vector<int>{2}));
    words("( x )", 3, 0); // lone brackets are cells of their own
    EXPECT_EQ(value(2, k.bracket), "(");
    EXPECT_EQ(value(3, k.tag), "");
    EXPECT_EQ(value(4, k.bracket), ")");
}

TEST_F(Filing, TranscriptionAndWordShareOneCell) {
    ctx_->newRun = 1;
    // w is 2 although the text has more pieces, because the bracketed transcription and the tag in
    // braces attach to the word that follows them.
    words("[h a u s] Haus {N} Dach", 2, 0);
    ASSERT_EQ(ctx_->cellCount, 2);
    EXPECT_EQ(value(0, k.xsc), "h a u s");
    EXPECT_EQ(value(0, k.word), "Haus");
    EXPECT_EQ(value(1, k.tag), "N");
    EXPECT_EQ(value(1, k.word), "Dach");
}

TEST_F(Filing, PausesAndPunctuationInThePhaseOfTheInputWords) {
    ctx_->newRun = 1;
    EXPECT_EQ(words("a , b #120", 4, 1), 4);
    // Phase one takes one word ("a"), phase two the rest as one more run.
    EXPECT_EQ(runs(), (std::vector<int>{1, 3}));
    EXPECT_EQ(value(1, k.punct), ",");
    EXPECT_EQ(value(1, k.comment), "_PUNCT_");
    // The "#" only marks the piece as a pause; the stored value is the number behind it.
    EXPECT_EQ(value(3, k.pause), "120");
}

TEST_F(Filing, TitleKeepsTheNewRunFlagAndPunctuationClearsIt) {
    ctx_->newRun = 1;
    put_hlp_title("Herr  ", ctx_);
    EXPECT_EQ(ctx_->newRun, 1);
    // The trailing blanks of the title are trimmed before it is remembered.
    EXPECT_STREQ(ctx_->lastText, "Herr");
    EXPECT_EQ(ctx_->titleFlag, 1);
    EXPECT_EQ(value(0, k.comment), "_TITLE_");
    put_hlp_punct(";", kPpxPunctCat, ctx_);
    EXPECT_EQ(ctx_->newRun, 0);
    // The title left newRun set, so the punctuation opened a run of its own and only then cleared
    // the flag.
    EXPECT_EQ(runs(), (std::vector<int>{1, 1}));
    // The cell itself is still filed and counted, which is why the last run grows to 2.
    put_hlp_punct("", "_X_", ctx_); // an empty mark is not stored
    EXPECT_EQ(cell_get_value_type(k.punct, ctx_->cells[2]), TARCH_ABSENT);
    EXPECT_EQ(runs(), (std::vector<int>{1, 2}));
    put_hlp_eos(".", "yes", ctx_);
    EXPECT_EQ(ctx_->titleFlag, 0);
    EXPECT_STREQ(ctx_->lastText, "");
    EXPECT_EQ(value(3, k.eos), "yes");
}

// The cell limit of each build: 748, Brazilian 1,022.
struct CellLimitCase {
    const PpxBuild* build;
    int limit;
};

class FilingLimit : public FilingOn<::testing::TestWithParam<CellLimitCase>> {
  protected:
    const PpxBuild& build() const override { return *GetParam().build; }
};

TEST_P(FilingLimit, NothingIsFiledAtTheBuildsCellLimit) {
    const int limit = GetParam().limit;
    const PpxKeys& bk = GetParam().build->keys;
    // Moves the count without filling the cells below it. The comma then takes cell limit - 2 and
    // "a" takes limit - 1, so the two fillers that n = 2 asks for find no room.
    ctx_->cellCount = limit - 2;
    ctx_->newRun = 1;
    EXPECT_EQ(put_hlp_punct(",", kPpxPunctCat, ctx_), 1);
    EXPECT_EQ(words("a b c", 1, 2), 1); // stopped: result 1, no filler
    EXPECT_EQ(ctx_->cellCount, limit);
    EXPECT_EQ(value(limit - 1, bk.word), "a");
    // A full context still answers 1, so a caller can't tell from this result that nothing was
    // filed; only the unchanged cellCount shows it.
    EXPECT_EQ(put_hlp_eos(".", "yes", ctx_), 1);
    EXPECT_EQ(put_hlp_title("Mister", ctx_), 1);
    EXPECT_EQ(ctx_->cellCount, limit);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, FilingLimit,
    ::testing::Values(CellLimitCase{&kPpxGerman, 748}, CellLimitCase{&kPpxFrench, 748},
                      CellLimitCase{&kPpxSpanish, 748}, CellLimitCase{&kPpxRussian, 748},
                      CellLimitCase{&kPpxBrazilian, 1022}, CellLimitCase{&kPpxEnglish, 748},
                      CellLimitCase{&kPpxItalian, 748}, CellLimitCase{&kPpxPolish, 748}),
    [](const auto& info) { return std::string(info.param.build->taskName); });

TEST(UnitLine, FormsAreCutAtTheLineLimit) {
    PpxUnitLine u;
    u.singular = 1;
    u.add_unit_word("metro", "metros");
    u.add_unit_word_pair("hora", "horas", "por");
    // Every form is followed by a blank. The pair adds its unit and the joining word, so the count
    // is 1 + 2 = 3.
    EXPECT_STREQ(u.line, "metro hora por ");
    EXPECT_EQ(u.wordCount, 3);
    u.singular = 0;
    // 1,020 characters leave room for three more before the terminator, so "quilometros" is cut to
    // "qui" and its blank is lost too.
    std::memset(u.line, 'q', 1020);
    u.line[1020] = 0;
    u.add_unit_word("x", "quilometros");
    EXPECT_EQ(std::strlen(u.line), 1023u);
    EXPECT_EQ(std::string(u.line + 1020), "qui");
}

TEST(UnitLine, UnitsScannerChoosesSingularOrPlural) {
    char line[1100];
    int words = 0;
    // The second argument is the singular flag. With 0 the unit before the slash is plural, while
    // the one after "por" stays singular.
    EXPECT_EQ(PpxTestRunUnits("km/h", 0, line, sizeof line, &words), 0);
    EXPECT_STREQ(line, "quilometros por hora ");
    EXPECT_EQ(words, 2);
    EXPECT_EQ(PpxTestRunUnits("km m", 1, line, sizeof line, &words), 0);
    EXPECT_STREQ(line, "quilometro metro ");
    EXPECT_EQ(words, 2);
    EXPECT_EQ(PpxTestRunUnits("kg", 1, line, sizeof line, &words), 1); // not a unit here
}

} // namespace
