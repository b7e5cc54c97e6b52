// The French abbreviation scanner through the frame: a test main scanner
// hands it each blank-separated word of the sentence (with the blank after
// it) as the main scanner's word rule does, and the cells it files leave
// the task as SYC_FRA_HLP items (word and comment shown, in code page 437).
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "FraScanners.h"
#include "ppx/PpxContext.h"
#include "sonaro_test/OneTaskHarness.h"

namespace {

// Global because the scan function is called through a plain function pointer and has nowhere else
// to leave its results. It grows across texts, so each test clears it first.
std::vector<int> gConsumed; // scan_abbrev's result for each word

// Stands in for the main scanner: it splits the sentence at blanks and stops at the zero byte that
// closes it. A word is handed over only when a blank or zero follows, and runs of blanks yield no
// empty words.
int WordsToAbbrev(PpxContext* ctx, std::istream& in) {
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == 0) {
            // The last word gets a blank as well, although a zero follows it in the text, so the
            // abbreviation scanner sees the same ending for every word.
            if (!word.empty()) gConsumed.push_back(fra::scan_abbrev(ctx, (word + " ").c_str()));
            word.clear();
            if (c == 0) break;
        } else {
            word += c;
        }
    }
    return 0;
}

// Items without a word, such as punctuation, show their punct text instead.
std::string WordAndComment(const sonaro_test::TaskOut& o) {
    return (o.word().empty() ? o.punct() : o.word()) + "/" + o.comment();
}

// The harness receives this object's address, so it lives at namespace scope and outlasts every
// harness.
const sonaro_test::OutputStyle kStyle{SYC_FRA_HLP, WordAndComment};

// Holds a copy of the French build, so swapping the main scanner leaves kPpxFrench untouched for
// other users. It is a base class rather than a member because bases are constructed in the order
// listed: the build exists before OneTaskHarness gets the open function that points to it, and is
// destroyed after it.
struct AbbrevBuild {
    PpxBuild build = kPpxFrench;
    AbbrevBuild() { build.mainScan = WordsToAbbrev; }
};

class AbbrevHarness : private AbbrevBuild, public sonaro_test::OneTaskHarness {
  public:
    // The level can be set only once the task is open, because it lives in the task's context; if
    // opening fails, the test sees that through opened().
    explicit AbbrevHarness(int levelR = 1)
        : OneTaskHarness({"fppf",
                          [this](SykTask* t, const uint8_t*, int argc, char** argv, void*) {
                              return ppx_open(t, &build, nullptr, argc, argv);
                          },
                          ppx_close, ppx_handle_item, &kStyle}) {
        if (opened()) ctx()->scanner.oneWord = levelR;
    }
};

struct AbbrevCase {
    const char* text;
    // Written to scanner.oneWord and decides how readily letters are taken as numerals: "XIV" is a
    // word at 0 and 14 at 1, while "Ier" becomes "1er" only at 2.
    int levelR;
    const char* cells;        // word/comment of each item, code page 437
    std::vector<int> counts;  // characters dealt with, per word (a blank
                              // after a plain word is skipped, not counted)
};

// GoogleTest finds this through the parameter's own namespace, so it must stay beside AbbrevCase;
// without it a failing row is not shown by its text and level.
void PrintTo(const AbbrevCase& c, std::ostream* os) {
    *os << c.text << " R" << c.levelR;
}

class FraAbbrev : public ::testing::TestWithParam<AbbrevCase> {};

// Compares both results of a scan: the cells, as items leaving the task, and the characters
// consumed for each word, in order.
TEST_P(FraAbbrev, FilesTheCells) {
    gConsumed.clear();
    AbbrevHarness h(GetParam().levelR);
    ASSERT_TRUE(h.opened());
    EXPECT_EQ(h.speak(GetParam().text), std::string(GetParam().cells) + " [125]");
    EXPECT_EQ(gConsumed, GetParam().counts);
}

// A count includes the blank when a numeral took it: "XIV" gives 3 + 1 = 4, while the plain word
// "Louis" gives 5. A lone "V" is a letter name but becomes 5 after "Charles". At level 2 "Les" is
// read as L, 50, with the ending "es".
INSTANTIATE_TEST_SUITE_P(
    Numerals, FraAbbrev,
    ::testing::Values(AbbrevCase{"Louis XIV", 1, "Louis/_WORD_ 14/_CARDINAL_", {5, 4}},
                      AbbrevCase{"XIV", 1, "14/_CARDINAL_", {4}},
                      AbbrevCase{"Charles V", 1, "Charles/_WORD_ 5/_CARDINAL_", {7, 2}},
                      AbbrevCase{"V", 1, "v\x82/_WORD_", {2}},
                      AbbrevCase{"XIXe", 1, "19e/_ORDINAL_", {5}},
                      AbbrevCase{"Ier", 1, "Ier/_WORD_", {4}},
                      AbbrevCase{"Ier", 2, "1er/_ORDINAL_", {4}},
                      AbbrevCase{"Le", 1, "Le/_WORD_", {3}},
                      AbbrevCase{"Les", 2, "50es/_ORDINAL_", {4}},
                      AbbrevCase{"XIV", 0, "Xiv/_WORD_", {4}},
                      AbbrevCase{"MCI", 1, "hh\x8Amm/_WORD_ c\x82/_WORD_ ih/_WORD_", {4}},
                      AbbrevCase{"DIV", 1, "Div/_WORD_", {4}},
                      AbbrevCase{"viii", 1, "8/_TITLE_", {5}},
                      AbbrevCase{"xiv", 1, "xiv/_TITLE_", {4}}));

// A count shorter than the word leaves the rest to the caller: "F.B.I." has six characters and
// returns 5, so its last period is still to be scanned, and "e-mail," likewise leaves its comma.
// The 19-digit row is split after 18 digits, giving two cells.
INSTANTIATE_TEST_SUITE_P(
    Forms, FraAbbrev,
    ::testing::Values(AbbrevCase{"F.B.I.", 1, "aifbihail/_TITLE_", {5}},
                      AbbrevCase{"A.B.C.", 1, "A.B.C/_INITIALS_", {5}},
                      AbbrevCase{"l'O.N.U.", 1, "l'/_WORD_ O.N.U/_INITIALS_", {7}},
                      AbbrevCase{"etc.,", 1, "etc.,/_WORD_", {5}},
                      AbbrevCase{"abc.,", 1, "abc/_WORD_", {4}},
                      AbbrevCase{"etc.", 1, "etc/_WORD_", {3}},
                      AbbrevCase{"vas-y", 1, "vas-y/_WORD_", {5}},
                      AbbrevCase{"abc-d", 1, "abc/_WORD_ d/_WORD_", {5}},
                      AbbrevCase{"ab-c-", 1, "ab/_WORD_ c/_WORD_", {5}},
                      AbbrevCase{"e-commerce", 1, "y/_WORD_ commerce/_WORD_", {10}},
                      AbbrevCase{"e-mail,", 1, "ih/_WEB_ m\x8A\x8Bl/_WEB_", {6}},
                      AbbrevCase{"A4", 1, "A/_WORD_ 4/_SIGLE_", {2}},
                      AbbrevCase{"1234567890123456789", 1,
                                 "123456789012345678/_SIGLE_ 9/_SIGLE_", {19}},
                      AbbrevCase{"USA", 1, "uh/_WORD_ hh\x8Ass/_WORD_ ah/_WORD_", {3}},
                      AbbrevCase{"xmas", 1, "xmas/_WORD_", {4}},
                      AbbrevCase{"AOL", 1, "Aol/_WORD_", {4}},
                      AbbrevCase{"loop", 1, "loupp/_WORD_", {5}},
                      AbbrevCase{"MM.", 1, "Messieurs/_WORD_", {4}},
                      AbbrevCase{"www.ici.fr", 1,
                                 "doublev\x82" "doublev\x82" "doublev\x82/_WEB_ poing/_WEB_ "
                                 "Ici/_WEB_ poing/_WEB_ h\x8A" "ff/_WEB_ hh\x8Arr/_WEB_",
                                 {10}}));

// The items are taken raw instead of through speak(), because the summary shows only word and
// comment, not the phonetics in field 4 or the tag in field 3.
TEST(FraAbbrevForms, FixedFormCarriesItsPhoneticsAndTag) {
    gConsumed.clear();
    AbbrevHarness h;
    h.feed_text("wouldn't");
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(out[0].word(), "wouldnt");
    EXPECT_EQ(out[0].field(4), "WOU\"DENT");
    EXPECT_EQ(out[0].field(3), "5");
    EXPECT_EQ(out[0].comment(), "_2_WORDS_");
}

TEST(FraAbbrevForms, VeryLongWordEndsAsCells) {
    gConsumed.clear();
    AbbrevHarness h;
    const std::string word(2000, 'k');
    h.feed_text(word);
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_FALSE(h.take().empty());
}

} // namespace
