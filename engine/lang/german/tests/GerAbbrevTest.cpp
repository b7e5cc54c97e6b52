// The German abbreviation scanner through the main scanner's word rule:
// fixed abbreviations (every table entry recognised), titles that leave
// their period to the sentence-end rules, initials, Roman numerals by the
// roman level, the first-word mark, the ordinal inflection an article
// sets, digit runs inside words, and what goes back to the main scanner.
#include <gtest/gtest.h>

#include <string>

#include "GerScanners.h"
#include "german/GerTables.h"
#include "gppg_harness.h"

namespace {

using namespace ger;

// Text goes through ScanCells on the harness's context and comes back as one string of cells, each
// a word, a slash and a tag, with a blank between them. The context lives as long as the fixture,
// so what one scan leaves in it reaches the next scan of the same test. The flag sentenceStart
// matters most: a sentence end can set it, and the next folded word then gets a _1ST_WORD_ cell in
// front. The constructor clears it, and tests whose texts end sentences clear it again after each
// case. The last two tests call scan_abbrev directly and empty the filed cells themselves with
// CellsText.
class GerAbbrev : public ::testing::Test {
  protected:
    GerAbbrev() { h.ctx()->sentenceStart = 0; }
    std::string scan(const std::string& text) { return ScanCells(h.ctx(), text); }
    GppgHarness h;
};

// Texts and cells are single-byte strings. A literal is split after a hex escape when the next
// letter is itself a hex digit: "\xDF" "e" is two characters, while \xDFe would be read as one
// escape too large for a char.
struct Case {
    const char* text;
    const char* cells;
};

// The flag needs no reset between these cases. Only "DM. Er " files a sure sentence end, and its
// own next word takes the mark; the cases with eos=maybe leave the following word unmarked.
TEST_F(GerAbbrev, ReadsTheseWords) {
    const Case cases[] = {
        {"Apr. Mai ", "apr^il/_TITLE_ ./eos=maybe Mai/_WORD_"},
        {"z.B. ", "zum/_WORD_ b^eispiel/_WORD_"},
        {"Hbf. ", "h^aupt/_WORD_ bahn/_WORD_ hof/_WORD_"},
        {"MEZ ", "m^ittel/_WORD_ europ\xE4ische/_WORD_ Zeit/_WORD_"},
        {"ADAC ", "adeaz^e/_TITLE_"},
        {"A4 ", "af^ier/_TITLE_"},
        {"B52 ", "b^eh/_WORD_ zw^ei_und_f\xFCnfzig/_SIGLE_"},
        {"Haus, ", "Haus/_WORD_ ,/_PUNCT_"},
        {"XIV ", "v^ier_zehn/_CARDINAL_"},
        {"XIV. ", "v^ierzehntens/_ORDINAL_"},
        {"I ", "ih/_WORD_"},
        {"A.B.C. Meier ", "^aa/_INITIALS_ b^eh/_INITIALS_ zee/_INITIALS_ ./eos=maybe Meier/_WORD_"},
        {"BRD-B\xFCrger ", "beeerrd^ee/_TITLE_ B\xFCrger/_WORD_"},
        {"www.abc.de ", "w^eh/_WEB_ w^eh/_WEB_ w^eh/_WEB_ punkt/_WEB_ abc/_WEB_ Punkt/_WEB_ d^eh/_WEB_ ^eh/_WEB_"},
        {"Aaaah ", "^aa/_WORD_ ^aa/_WORD_ ^aa/_WORD_ ^aa/_WORD_ h^ah/_WORD_"},
        {"PKW ", "p^eh/_WORD_ k^ah/_WORD_ w^eh/_WORD_"},
        {"DM. Er ", "d^eh/_WORD_ ^\xE4mm/_WORD_ ./eos=yes _1ST_WORD_/_1ST_WORD_ Er/_WORD_"},
        {"Haus- ", "Haus/_WORD_ -/_PUNCT_"},
        {"x.y ", "^iks/_WORD_ punkt/_DOT_ ^ypsilon/_WORD_"},
        // a street: -str. is -stra\xDFe, its period no sentence end; C
        // and Z spelled with z (read ts), not t and s
        {"Goethestr. 5 ", "Goethestra\xDF" "e/_WORD_ f^\xFCnf/_CARDINAL_"},
        {"Str. 5 ", "Stra\xDF" "e/_WORD_ f^\xFCnf/_CARDINAL_"},
        {"PC ", "pehz^eh/_TITLE_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan(c.text), c.cells) << c.text;
}

// The word before the number picks the ending: none gives -tens, "am" and "des" give -ten, "der"
// gives -te and "an" gives -ter. The word "und" behind the number keeps the period from being a
// sentence end, so no eos cell is expected and the flag stays clear.
TEST_F(GerAbbrev, ArticlesInflectTheNextOrdinal) {
    const Case cases[] = {{"3. und ", "dr^ittens/_ORDINAL_ und/_WORD_"},
                          {"am 3. und ", "am/_WORD_ dr^itten/_ORDINAL_ und/_WORD_"},
                          {"der 3. und ", "der/_WORD_ dr^itte/_ORDINAL_ und/_WORD_"},
                          {"an 3. und ", "an/_WORD_ dr^itter/_ORDINAL_ und/_WORD_"},
                          {"des 3. und ", "des/_WORD_ dr^itten/_ORDINAL_ und/_WORD_"}};
    for (const Case& c : cases)
        EXPECT_EQ(scan(c.text), c.cells) << c.text;
}

// At the end of the text one period does two jobs: "am 3. " gives both the ordinal and the eos=yes
// cell. A year there stays a cardinal, so 1999 is not read as an ordinal. Inside a date the period
// of "Jan." belongs to the month, and "um" follows with no sentence cell between.
TEST_F(GerAbbrev, ANumberOrMonthEndingTheTextKeepsItsFullStopAndAYearThereIsNoOrdinal) {
    const Case cases[] = {
        {"am 3. ", "am/_WORD_ dr^itten/_ORDINAL_ ./eos=yes"},
        {"im Jahr 1999. ", "im/_WORD_ Jahr/_WORD_ n^eun_zehn/_CARDINAL_ hundert/_CARDINAL_ "
                           "n^eun_und_neunzig/_CARDINAL_ ./eos=yes"},
        {"bis 2024.", "bis/_WORD_ zwei_t^ausend/_CARDINAL_ v^ier_und_zwanzig/_CARDINAL_ ./eos=yes"},
        {"am 3. Mai. ", "am/_WORD_ dr^itten/_DATES_ Mai/_DATES_ ./eos=yes"},
        {"am 3. Jan. um ", "am/_WORD_ dr^itten/_DATES_ Januar/_DATES_ um/_WORD_"},
        {"mit 5 kg. ", "mit/_WORD_ f^\xFCnf/_CARDINAL_ k^ilogramm/_NUMBER_UNIT_ ./eos=yes"},
        // a number before a capital stays an ordinal ("am 5. Januar", "der 3. Mann")
        {"der 3. Mann ", "der/_WORD_ dr^itte/_ORDINAL_ Mann/_WORD_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.text), c.cells) << c.text;
        // A case that ends in eos=yes would otherwise put a _1ST_WORD_ cell before the first word
        // of the next case.
        h.ctx()->sentenceStart = 0;
    }
}

// "Dr." and "St." before a capitalised name file no period cell at all, whereas "Abb." before a
// capital files eos=maybe and leaves the decision open.
TEST_F(GerAbbrev, ATitleBeforeANameEndsNoSentence) {
    const Case cases[] = {
        {"Frau Dr. Schneider ", "Frau/_WORD_ d^oktor/_TITLE_ Schneider/_WORD_"},
        {"St. Peter ", "sankt/_TITLE_ Peter/_WORD_"},
        // other abbreviations still leave the sentence end open
        {"Abb. Dort ", "^abbildung/_TITLE_ ./eos=maybe Dort/_WORD_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.text), c.cells) << c.text;
        h.ctx()->sentenceStart = 0;
    }
}

// Blanks between the letters make no difference: "z. B." and "z.B." must give the same two word
// cells, with no cell for any of the periods.
TEST_F(GerAbbrev, LettersWithPeriodsAndBlanksAreTheAbbreviation) {
    const Case cases[] = {
        {"z. B. ein ", "zum/_WORD_ b^eispiel/_WORD_ ein/_WORD_"},
        {"d. h. er ", "das/_WORD_ h^ei\xDFt/_WORD_ er/_WORD_"},
        {"z.B. ein ", "zum/_WORD_ b^eispiel/_WORD_ ein/_WORD_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.text), c.cells) << c.text;
        h.ctx()->sentenceStart = 0;
    }
}

TEST_F(GerAbbrev, RomanNumeralsFollowTheRomanLevel) {
    EXPECT_EQ(scan("\\R- XIV "), "/_GARBAGE_ Xiv/_WORD_");
    EXPECT_EQ(scan("\\R++ I "), "/_GARBAGE_ ^eins/_CARDINAL_");
    EXPECT_EQ(scan("\\R+ I "), "/_GARBAGE_ ih/_WORD_");
}

TEST_F(GerAbbrev, TheFirstFoldedWordOfASentenceIsMarked) {
    h.ctx()->sentenceStart = 1;
    EXPECT_EQ(scan("Heute kommt er. Morgen "),
              "_1ST_WORD_/_1ST_WORD_ Heute/_WORD_ kommt/_WORD_ er/_WORD_ ./eos=yes "
              "_1ST_WORD_/_1ST_WORD_ Morgen/_WORD_");
    // PKW is spelled letter by letter and not folded, so it gets no mark although the flag is set.
    h.ctx()->sentenceStart = 1;
    EXPECT_EQ(scan("PKW "), "p^eh/_WORD_ k^ah/_WORD_ w^eh/_WORD_");
}

// Each entry is scanned alone, and only the first cell is compared, because a phrase files
// several. MEZ, spoken "m^ittel europ\xE4ische Zeit ", must start with "m^ittel/_WORD_".
TEST_F(GerAbbrev, EveryFixedAbbreviationIsRecognised) {
    PpxContext* ctx = h.ctx();
    auto all = [&](const Abbreviation* table, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const Abbreviation& a = table[i];
            ctx->sentenceStart = 0;
            // Drops cells still waiting from before, so that got holds this entry's cells alone.
            CellsText(ctx);
            scan_abbrev(ctx, (std::string(a.written) + " ").c_str());
            const std::string got = CellsText(ctx);
            // The spoken form's first word comes first, as a title or a word.
            std::string first = a.spoken;
            // A title has no blank, so find gives npos and the whole form is kept; a phrase is cut
            // before its first blank.
            first = first.substr(0, first.find(' '));
            const std::string want = first + (a.kind == AbbrevKind::Title ? "/_TITLE_" : "/_WORD_");
            EXPECT_EQ(got.substr(0, want.size()), want) << a.written << " gave " << got;
            // Read after the scan of the same entry, since the value describes the abbreviation
            // just scanned: 1 for forms in the dotted tables, 0 for the others.
            EXPECT_EQ(AfterAbbrev(ctx), a.dotted ? 1 : 0) << a.written;
        }
    };
    all(kTitleWords, std::size(kTitleWords));
    all(kDottedTitleWords, std::size(kDottedTitleWords));
    all(kPhrases, std::size(kPhrases));
    all(kAcronyms, std::size(kAcronyms));
    all(kPaperSizes, std::size(kPaperSizes));
}

// The return value is the number of characters taken from the start of the text. What lies behind
// it is left: the period of "Apr. " after 3, and everything from the first period of "Dr.-Ing. "
// after 2. A hyphen directly behind a word is taken with it, so "Haus-" gives 5.
TEST_F(GerAbbrev, ConsumedCountStopsAtTheWordEnd) {
    PpxContext* ctx = h.ctx();
    EXPECT_EQ(scan_abbrev(ctx, "Apr. "), 3);
    // Four characters of the abbreviation and the blank behind it.
    EXPECT_EQ(scan_abbrev(ctx, "z.B. "), 5);
    EXPECT_EQ(scan_abbrev(ctx, "Haus, "), 4);
    EXPECT_EQ(scan_abbrev(ctx, "Haus-"), 5);
    EXPECT_EQ(scan_abbrev(ctx, "E-Mail "), 6);
    EXPECT_EQ(scan_abbrev(ctx, "Dr.-Ing. "), 2);
    CellsText(ctx); // empties the cells the calls filed
}

} // namespace
