// The German main scanner: reading-mode and spelling tags, weekday titles,
// symbols and punctuation by the punctuation level, sentence ends, and the
// number, date, time, money and measure rules, as the cells it files; then
// whole sentences through the task (HLP items in code page 437), and its
// robustness: long words and random byte texts always end as a sentence
// (the sanitizers watch).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "GerScanners.h"
#include "gppg_harness.h"

namespace {

using namespace ger;

// Scans short texts and compares the cells they file, written out as one string, with the expected
// reading. GppgScan holds one harness per test, and its context carries text type and levels from
// scan to scan, so the order of scans within a test matters. The GppgTask and GppgRobustness tests
// instead send a text and then a flush item through the whole task and look at the items that come
// out.
struct Case {
    const char* text;
    const char* cells;
};

class GppgScan : public ::testing::Test {
  protected:
    GppgScan() { h.ctx()->sentenceStart = 0; }
    std::string scan(const std::string& text) { return ScanCells(h.ctx(), text); }
    void expect(const Case* begin, const Case* end) {
        for (const Case* c = begin; c != end; ++c) {
            EXPECT_EQ(scan(c->text), c->cells) << c->text;
            // A case can leave this flag changed, as one that ends a sentence may, and ScanCells
            // does not reset it. Clearing it keeps the change out of the next row.
            h.ctx()->sentenceStart = 0;
        }
    }
    GppgHarness h;
};

TEST_F(GppgScan, NumbersDatesTimesAndMoney) {
    // The comment in each cell shows which rule took the text. 12:30 is an _HOUR_ with "Uhr" put
    // between its parts, but 0:05 is a _DURATION_ in minutes. In 1,01 DM the comma parts marks
    // from pfennigs, so 01 is read as one; in 1,5 it is spoken as "komma".
    const Case cases[] = {
        {"21 ", "^ein_und_zwanzig/_CARDINAL_"},
        {"101 ", "ein_hundert_^eins/_CARDINAL_"},
        {"1000000 ", "eine/_CARDINAL_ milli^on/_CARDINAL_"},
        {"-7 ", "minus/_CARDINAL_ s^ieben/_CARDINAL_"},
        {"12:30 ", "zw^\xF6lf/_HOUR_ Uhr/_HOUR_ dr^ei\xDF" "ig/_HOUR_"},
        {"12.30 Uhr ", "zw^\xF6lf/_HOUR_ Uhr/_HOUR_ dr^ei\xDF" "ig/_HOUR_"},
        {"0:05 ", "n^ull/_DURATION_ f^\xFCnf/_DURATION_ Minuten/_DURATION_"},
        {"1,01 DM ", "^eins/_MONEY_ Mark/_MONEY_ und/_MONEY_ ^eins/_MONEY_ Pfennig/_MONEY_"},
        {"DM 5 ", "f^\xFCnf/_MONEY_ Mark/_MONEY_"},
        {"3.5.1999 ", "dr^itter/_DATES_ f^\xFCnfter/_DATES_ n^eun_zehn/_DATES_ hundert/_DATES_ "
                      "n^eun_und_neunzig/_DATES_"},
        {"15.02.2024 ", "f^\xFCnfzehnter/_DATES_ zw^eiter/_DATES_ zwei_t^ausend/_DATES_ "
                        "v^ier_und_zwanzig/_DATES_"},
        {"3. Mai 1999 ", "dr^itter/_DATES_ Mai/_DATES_ n^eun_zehn/_DATES_ hundert/_DATES_ "
                         "n^eun_und_neunzig/_DATES_"},
        {"Mon, 3. Mai ", "Montag/_DATES_ dr^itter/_DATES_ Mai/_DATES_"},
        {"1999-2001 ", "n^eun_zehn/_DATE_2_YEARS_ hundert/_DATE_2_YEARS_ n^eun_und_neunzig/_DATE_2_YEARS_ "
                       "zwei_t^ausend/_DATE_2_YEARS_ ^eins/_DATE_2_YEARS_"},
        {"3/4 ", "dr^ei/_HALF_ v^iertel/_HALF_"},
        {"1/2 ", "ein/_HALF_ Halb/_HALF_"},
        {"1,5 ", "^eins/_CARDINAL_ komma/_CARDINAL_ f^\xFCnf/_CARDINAL_"},
        {"3,75E-3 ", "dr^ei/_REAL_E_ komma/_REAL_E_ f^\xFCnf_und_siebzig/_REAL_E_ mal/_REAL_E_ "
                     "z^ehn/_REAL_E_ hoch/_REAL_E_ minus/_REAL_E_ dr^ei/_REAL_E_"},
        {"1.2.3.4 ", "^eins/_SPELL_ zw^ei/_SPELL_ dr^ei/_SPELL_ v^ier/_SPELL_"},
        {"+49 1234 ", "n^eun_und_vierzig/_TEL_NUMMBER_ ^eins/_TEL_NUMMBER_ zw^ei/_TEL_NUMMBER_ "
                      "dr^ei/_TEL_NUMMBER_ v^ier/_TEL_NUMMBER_"},
    };
    expect(std::begin(cases), std::end(cases));
}

TEST_F(GppgScan, WordsAfterANumberAgreeWithIt) {
    // 1 km gives "^ein", while 1,5 kg keeps "^eins" before "komma". F12 after a number is a
    // _FREQUENCY_, but on its own it gives a _WORD_ and a _SIGLE_. Literals such as "\xE4" "ff"
    // are split because a hex escape takes in every hex digit after it, so the two f's would
    // become part of the escape.
    const Case cases[] = {
        {"1 km ", "^ein/_CARDINAL_ k^ilometer/_NUMBER_UNIT_"},
        {"5 km/h ", "f^\xFCnf/_CARDINAL_ k^ilometer/_NUMBER_UNIT_ pro/_NUMBER_UNIT_ stunde/_NUMBER_UNIT_"},
        {"5 Grad C ", "f^\xFCnf/_CARDINAL_ grad/_NUMBER_DEGREE_ C^elsius/_NUMBER_DEGREE_"},
        {"1 Grad C ", "^ein/_CARDINAL_ grad/_NUMBER_DEGREE_ C^elsius/_NUMBER_DEGREE_"},
        {"1,5 kg ", "^eins/_CARDINAL_ komma/_CARDINAL_ f^\xFCnf/_CARDINAL_ k^ilogramm/_NUMBER_UNIT_"},
        {"2 gal. ", "zw^ei/_CARDINAL_ Gal\xF5" "es/_NUMBER_DEGREE_"},
        {"3 Haus ", "dr^ei/_CARDINAL_ Haus/_WORD_"},
        {"5 F12 ", "f^\xFCnf/_CARDINAL_ ^\xE4" "ff/_FREQUENCY_ zw^\xF6lf/_CARDINAL_"},
        {"F12 ", "^\xE4" "ff/_WORD_ zw^\xF6lf/_SIGLE_"},
        {"3 + 4 ", "dr^ei/_CARDINAL_ plus/_MATH_ v^ier/_CARDINAL_"},
    };
    expect(std::begin(cases), std::end(cases));
}

TEST_F(GppgScan, TelephoneTypeReadsPlainNumbersAsPhoneNumbers) {
    EXPECT_EQ(scan("\\t 0895678 "), "/_GARBAGE_ n^ull/_TEL_NUMMBER_ ^acht/_TEL_NUMMBER_ "
                                    "n^eun/_TEL_NUMMBER_ f^\xFCnf/_TEL_NUMMBER_ s^echs/_TEL_NUMMBER_ "
                                    "s^ieben/_TEL_NUMMBER_ ^acht/_TEL_NUMMBER_");
    EXPECT_EQ(TextType(h.ctx()), 3);
    EXPECT_EQ(scan("\\u 12 "), "/_GARBAGE_ zw^\xF6lf/_CARDINAL_");
}

// After "Tel." or "Fax" the digits are a telephone number, group by group
// as any telephone number; other numbers stay numbers.
TEST_F(GppgScan, DigitsAfterATelephoneWordAreATelephoneNumber) {
    // The Haus row is the counter-example: with no telephone word before it, 089 gives "null" and
    // then 89 as one cardinal. In the Fax row the slash files no cell.
    const Case cases[] = {
        {"Tel. 089 123 ", "t^elefon/_TITLE_ n^ull/_TEL_NUMMBER_ ^acht/_TEL_NUMMBER_ n^eun/_TEL_NUMMBER_ "
                          "^eins/_TEL_NUMMBER_ zw^ei/_TEL_NUMMBER_ dr^ei/_TEL_NUMMBER_"},
        {"Fax 089/123 ", "Fax/_WORD_ n^ull/_TEL_NUMMBER_ ^acht/_TEL_NUMMBER_ n^eun/_TEL_NUMMBER_ "
                         "^eins/_TEL_NUMMBER_ zw^ei/_TEL_NUMMBER_ dr^ei/_TEL_NUMMBER_"},
        {"Haus 089 ", "Haus/_WORD_ n^ull/_CARDINAL_ n^eun_und_achtzig/_CARDINAL_"},
    };
    expect(std::begin(cases), std::end(cases));
}

TEST_F(GppgScan, SentenceEnds) {
    // The number of dots matters: three make one "..." with eos=yes, five make a single "." marked
    // maybe. The periods of Dr. and ca. belong to the abbreviation and end nothing. After "am" the
    // date is inflected, "dr^itten", where 3.5.1999 alone gives "dr^itter".
    const Case cases[] = {
        {"gut. Heute ", "gut/_WORD_ ./eos=yes _1ST_WORD_/_1ST_WORD_ Heute/_WORD_"},
        {"gut... ", "gut/_WORD_ .../eos=yes"},
        {"gut..... ", "gut/_WORD_ ./eos=maybe"},
        {"gut?! ", "gut/_WORD_ ?/eos=yes"},
        {"Dr. Meier ", "d^oktor/_TITLE_ Meier/_WORD_"},
        {"ca. drei ", "z^irka/_TITLE_ drei/_WORD_"},
        {"Er kam\x85 ", "Er/_WORD_ kam/_WORD_ .../eos=yes"},
        // A reading at the sentence end leaves the period to end it.
        {"um 12:30 Uhr. ", "um/_WORD_ zw^\xF6lf/_HOUR_ Uhr/_HOUR_ dr^ei\xDF" "ig/_HOUR_ ./eos=yes"},
        {"nur 5 DM. ", "nur/_WORD_ f^\xFCnf/_MONEY_ Mark/_MONEY_ ./eos=yes"},
        {"am 3.5.99. ", "am/_WORD_ dr^itten/_DATES_ f^\xFCnften/_DATES_ n^eun_und_neunzig/_DATES_ ./eos=yes"},
    };
    expect(std::begin(cases), std::end(cases));
}

TEST_F(GppgScan, PunctuationAndSymbolsByTheLevel) {
    // Without a tag the brackets are punctuation alone; with \P+ each is followed by its spoken
    // name. The context is not reset between these scans, so moving one across a \P line can
    // change its reading.
    EXPECT_EQ(scan("(a) "), "(/_PUNCT_ a/_WORD_ )/_PUNCT_");
    EXPECT_EQ(scan("\\P+ (a) "), "/_GARBAGE_ (/_PUNCT_ Linke/_SYMBOL_ Klammer/_SYMBOL_ a/_WORD_ "
                                 ")/_PUNCT_ Rechte/_SYMBOL_ Klammer/_SYMBOL_");
    EXPECT_EQ(scan("\\P++ ja!!!! "),
              "/_GARBAGE_ ja/_WORD_ Ausrufezeichen/_SYMBOL_ Ausrufezeichen/_SYMBOL_ !/eos=yes");
    EXPECT_EQ(scan("\\P- 50 % "), "/_GARBAGE_ f^\xFCnfzig/_CARDINAL_ Prozent/_SYMBOL_");
    EXPECT_EQ(scan("\xA7 5 "), "Paragraph/_SYMBOL_ f^\xFCnf/_CARDINAL_");
    EXPECT_EQ(scan("a ### b "), "a/_WORD_ Doppelkreuz/_SYMBOL_ Doppelkreuz/_SYMBOL_ b^eh/_WORD_");
    EXPECT_EQ(scan("\"ja\" "), "/_GARBAGE_ ja/_WORD_ /_GARBAGE_");
    // The literal is split because \x01b would be the single byte 0x1B. The control byte files an
    // empty _GARBAGE_ cell between the two letters.
    EXPECT_EQ(scan("a\x01" "b "), "a/_WORD_ /_GARBAGE_ b^eh/_WORD_");
}

TEST_F(GppgScan, WeekdayTitleLeavesTheCommaToPunctuation) {
    // With no date after it the weekday is a _TITLE_ and the comma files its own cell. In "Mon, 3.
    // Mai" the weekday is part of the date and no comma cell appears.
    EXPECT_EQ(scan("Mon, "), "Montag/_TITLE_ ,/_PUNCT_");
}

TEST_F(GppgScan, SpellingTagsSpellUntilTheNextSpellingTag) {
    EXPECT_EQ(scan("\\S++ ab, "), "/_GARBAGE_ ^aa/_SPELLED_ b^eh/_SPELLED_ Komma/_SPELLED_ #10");
    EXPECT_EQ(SpellLevel(h.ctx()), 4);
    // Each scan starts plain again, whatever the level says.
    EXPECT_EQ(scan("ab "), "ab/_WORD_");
    // At \S+ the comma stays punctuation, where \S++ spelled it as "Komma"; after \S* the b is a
    // _WORD_ again, not _SPELLED_.
    EXPECT_EQ(scan("\\S+ a, \\S* b "), "/_GARBAGE_ ^aa/_SPELLED_ ,/_PUNCT_ /_GARBAGE_ b^eh/_WORD_");
}

TEST_F(GppgScan, TagsSetTheLevelsAndFormats) {
    PpxContext* ctx = h.ctx();
    scan("\\D+{dmy} \\N+{dig} \\H-- \\emotion{3} \\R- ");
    EXPECT_STREQ(DateFormat(ctx), "dmy");
    EXPECT_STREQ(NumberFormat(ctx), "dig");
    EXPECT_EQ(*ModeLevel(ctx, 'H'), 0);
    EXPECT_EQ(ctx->scanner.emotion, 3);
    EXPECT_EQ(RomanLevel(ctx), 0);
    scan("\\u ");
    EXPECT_EQ(*ModeLevel(ctx, 'H'), 2);
    EXPECT_EQ(RomanLevel(ctx), 1);
    EXPECT_EQ(TextType(ctx), 0);
}

TEST(GppgTask, SentencesGiveTheirHlpItems) {
    GppgHarness h;
    // The frame lower-cases a capitalised word and comments it "+" after
    // the first of its sentence; words leave in code page 437.
    EXPECT_EQ(h.hlp("Es kostet am 3. Mai 1,01 DM, sagt er."),
              "es/_WORD_ kostet/_WORD_ am/_WORD_ dr^itten/_DATES_ mai/+ ^eins/_MONEY_ mark/+ "
              "und/_MONEY_ ^eins/_MONEY_ pfennig/+ ,/_PUNCT_ sagt/_WORD_ er/_WORD_ ./eos=yes");
}

TEST(GppgTask, OtherVoicesWordsPassThrough) {
    GppgHarness h({}, false);
    h.feed_text("Hallo 21");
    h.feed_inline(SYC_FLUSH, 0);
    int words = 0, hlp = 0;
    for (const sonaro_test::TaskOut& o : h.take()) {
        words += o.kind == SYC_PTM_WORD;
        hlp += o.kind == SYC_GER_HLP;
    }
    EXPECT_EQ(words, 2);
    EXPECT_EQ(hlp, 0);
}

// The task's output of one text ends with the flush item: the sentence
// ended whatever the text held.
bool EndsAsASentence(GppgHarness& h, const std::string& text) {
    h.feed_text(text);
    h.feed_inline(SYC_FLUSH, 0);
    const std::vector<sonaro_test::TaskOut> out = h.take();
    return !out.empty() && out.back().kind == SYC_FLUSH;
}

TEST(GppgRobustness, LongWordsEndAsASentence) {
    // Declared before the harness, so it is destroyed after it and still exists while the harness
    // shuts down.
    ReportCapture reports;
    GppgHarness h;
    EXPECT_TRUE(EndsAsASentence(h, std::string(2000, 'a') + " fin."));
    EXPECT_TRUE(EndsAsASentence(h, std::string(2000, '7') + " Ende."));
    EXPECT_TRUE(EndsAsASentence(h, "\\S++ " + std::string(1000, ',')));
}

TEST(GppgRobustness, RandomByteTextsEndAsSentences) {
    ReportCapture reports;
    GppgHarness h;
    // The fixed seed, with values reduced by % and not by a library distribution, gives the same
    // texts on each run. The harness is kept for all rounds, so repeating a failure at round i may
    // need the texts before it too.
    std::mt19937 rng(28);
    // Bytes weighted towards what the rules look at.
    const std::string common = "0123456789.,:;-/+ aAzZ\\SP+*{}()$%\xA7\x80\xB0\xB2";
    for (int i = 0; i < 10000; ++i) {
        std::string text;
        const int n = static_cast<int>(rng() % 48);
        for (int k = 0; k < n; ++k) {
            const unsigned r = rng();
            // About two bytes in three come from common, which holds the backslash, S and P, so
            // tags can form. The other bytes start from 1, so no text holds a zero byte.
            text += r % 3 ? common[r % common.size()] : static_cast<char>(1 + r % 255);
        }
        ASSERT_TRUE(EndsAsASentence(h, text)) << i;
    }
}

} // namespace
