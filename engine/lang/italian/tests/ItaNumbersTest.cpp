// The Italian number words: cardinals and their elisions, ordinals, article
// agreement, clock times, durations, dates, decimals, money and telephone
// numbers, checked as the words they give (bracket and tag tokens left
// out) and, where it matters, as the token counts put_hlp_words relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "ItaTables.h"
#include "italian/ItaNumbers.h"

namespace {

// The word tokens of an expansion: "(", ")", "(FW" and "{FW}" left out.
std::string Words(const char* line) {
    // s gathers the kept words with single blanks between them, and t holds the token being read.
    std::string s, t;
    // Ends the current token. The emptiness test comes first because two blanks in a row give an
    // empty token, which must neither add a blank nor reach t[0].
    auto flush = [&]() {
        if (!t.empty() && t != "(" && t != ")" && t != "(FW" && t[0] != '{')
            s += (s.empty() ? "" : " ") + t;
        t.clear();
    };
    for (const char* p = line; *p; ++p) {
        if (*p == ' ')
            flush();
        else
            t += *p;
    }
    // A line without a blank at its end would otherwise lose its last token.
    flush();
    return s;
}

// The text given to a routine and the words expected from it, with brackets and tags already left
// out.
struct Case {
    const char* input;
    const char* words;
};

using Routine = std::function<int(char*, const char*)>;

// Runs a routine on an empty line and checks its return value against the tokens of the raw line,
// before Words drops the brackets. A routine that wrote the right words but returned a wrong count
// therefore fails here.
std::string Expand(const Routine& r, const char* input, int* count = nullptr) {
    char line[ita::kLineSize] = "";
    const int n = r(line, input);
    if (count) *count = n;
    EXPECT_EQ(n, ita::CountTokens(line)) << input;
    return Words(line);
}

// The article form is fixed at kUno, so a final one is read "uno", as in 1001, "mille uno". How
// the form varies is left to the Article tests.
class Cardinal : public ::testing::TestWithParam<Case> {};
TEST_P(Cardinal, DigitsGiveTheWords) {
    EXPECT_EQ(
        Expand([](char* o, const char* i) { return ita::cardinal_phrase(o, i, ita::kUno, false); },
               GetParam().input),
        GetParam().words);
}
// Tens drop their vowel before one and eight (21, 28), and "cento" does so in 101, 108, 111 and
// 180 but stays a word of its own in 103. Leading zeros are spoken, and dots between groups are
// skipped. 1234567 is read by groups: 1 gives "un milione", 234 "due cento trentaquattro mila",
// 567 "cinque cento sessantasette".
INSTANTIATE_TEST_SUITE_P(
    Elisions, Cardinal,
    ::testing::Values(Case{"21", "ventuno"}, Case{"28", "ventotto"}, Case{"23", "ventitr\xE9"},
                      Case{"101", "centuno"}, Case{"108", "centotto"}, Case{"111", "centundici"},
                      Case{"180", "centottanta"}, Case{"103", "cento tr\xE9"},
                      Case{"200", "due cento"}, Case{"1000", "mille"}, Case{"1001", "mille uno"},
                      Case{"2000", "due mila"}, Case{"21000", "ventun mila"},
                      Case{"11000", "undici mila"}, Case{"1000000", "un milione"},
                      Case{"21000000", "ventun milioni"}, Case{"2000000000", "due miliardi"},
                      Case{"1.000.000", "un milione"}, Case{"007", "zero zero sette"},
                      Case{"0", "zero"}, Case{"3", "tre"}, Case{"40", "quaranta"},
                      Case{"1234567",
                           "un milione due cento trentaquattro mila cinque cento sessantasette"}));

// The digits, the two agreement flags as ordinal_phrase takes them, and the words expected.
struct OrdinalCase {
    const char* digits;
    bool masculine, plural;
    const char* words;
};
class Ordinal : public ::testing::TestWithParam<OrdinalCase> {};
// The routine takes two flags, so it does not fit Expand, and the check of the token count is
// repeated here.
TEST_P(Ordinal, StemTakesTheGenderLetter) {
    const OrdinalCase& c = GetParam();
    char line[ita::kLineSize] = "";
    const int n = ita::ordinal_phrase(line, c.digits, c.masculine, c.plural);
    EXPECT_EQ(n, ita::CountTokens(line));
    EXPECT_EQ(Words(line), c.words);
}
// One letter carries both gender and number: "primo", "terza", "secondi". In 2000 the multiplier
// stays a separate word before the ordinal, while 1000000 gives "milionesimo" without a leading
// "un".
INSTANTIATE_TEST_SUITE_P(Examples, Ordinal,
                         ::testing::Values(OrdinalCase{"1", true, false, "primo"},
                                           OrdinalCase{"3", false, false, "terza"},
                                           OrdinalCase{"10", true, false, "decimo"},
                                           OrdinalCase{"21", true, false, "ventunesimo"},
                                           OrdinalCase{"100", false, false, "centesima"},
                                           OrdinalCase{"2000", false, false, "due millesima"},
                                           OrdinalCase{"1000000", true, false, "milionesimo"},
                                           OrdinalCase{"2", true, true, "secondi"}));

// Compared as the raw line because Words would hide the brackets. The ending must be joined to the
// stem, "millesim" + "a", before the brackets close; put after them it would become a token of its
// own.
TEST(Ordinal, LetterGoesBeforeTheClosingBracket) {
    char line[ita::kLineSize] = "";
    ita::ordinal_phrase(line, "2000", false, false);
    EXPECT_STREQ(line, "(FW ( due millesima ) ) ");
}

// The word that follows the number, the type expected for it, and the form of one that this type
// must give.
struct ArticleCase {
    const char* word;
    int type;
    const char* one;
};
class Article : public ::testing::TestWithParam<ArticleCase> {};
// Passes the result of article_type straight to cardinal_phrase, the way the two are meant to work
// together: "amica" gives type 2, and "1" with type 2 gives "un'".
TEST_P(Article, FollowingWordChoosesTheFormOfOne) {
    char work[ita::kLineSize];
    const int t = ita::article_type(work, GetParam().word);
    EXPECT_EQ(t, GetParam().type) << GetParam().word;
    char line[ita::kLineSize] = "";
    ita::cardinal_phrase(line, "1", t, false);
    EXPECT_EQ(Words(line), GetParam().one);
}
// An s before a vowel takes "un" (sasso) and an s before a consonant "uno" (specchio). Types 1 and
// 4 both give "uno", so the type is checked apart from the word.
INSTANTIATE_TEST_SUITE_P(
    Examples, Article,
    ::testing::Values(ArticleCase{"casa", 0, "una"}, ArticleCase{"amica", 2, "un'"},
                      ArticleCase{"libro", 3, "un"}, ArticleCase{"sasso", 3, "un"},
                      ArticleCase{"zaino", 1, "uno"}, ArticleCase{"specchio", 1, "uno"},
                      ArticleCase{"Roma", 1, "uno"}, ArticleCase{"mila", 4, "uno"}));

// 11 and 111 end in the digit 1 but not in the word for one, so no type from 0 to 4 may change
// "undici" or "centundici".
TEST(Article, ElevenKeepsItsForm) {
    for (int type = 0; type <= 4; ++type) {
        char a[ita::kLineSize] = "", b[ita::kLineSize] = "";
        ita::cardinal_phrase(a, "11", type, false);
        ita::cardinal_phrase(b, "111", type, false);
        EXPECT_EQ(Words(a), "undici");
        EXPECT_EQ(Words(b), "centundici");
    }
}

class Hour : public ::testing::TestWithParam<Case> {};
TEST_P(Hour, ClockTimeIsRead) {
    EXPECT_EQ(Expand(
                  [](char* o, const char* i) {
                      // Scratch space for the routine, passed uninitialised, so hour_phrase must
                      // not count on its contents.
                      char w[ita::kLineSize];
                      return ita::hour_phrase(o, w, i);
                  },
                  GetParam().input),
              GetParam().words);
}
// 0 and 12 become "mezzanotte" and "mezzogiorno", and 15 and 30 minutes "quarto" and "mezza". A
// leading zero is not spoken here, unlike in a plain cardinal. The hour is feminine and the minute
// is not: 21:01 gives "ventuna e uno".
INSTANTIATE_TEST_SUITE_P(
    Examples, Hour,
    ::testing::Values(Case{"0:00", "mezzanotte"}, Case{"12:30", "mezzogiorno e mezza"},
                      Case{"8:15", "otto e quarto"}, Case{"08:05", "otto e cinque"},
                      Case{"9h30", "nove e mezza"}, Case{"21:01", "ventuna e uno"}));

// The int picks the routine in the switch below, so that routines with different parameters can
// share one table of cases.
class Phrase : public ::testing::TestWithParam<std::tuple<int, Case>> {};
TEST_P(Phrase, TextIsRead) {
    const auto& [which, c] = GetParam();
    // The lambdas hold these buffers by reference, so r may run only inside this test body. The
    // input reaches them as the parameter i, since C++17 lambdas cannot capture the structured
    // binding c.
    char w[ita::kLineSize], w2[ita::kLineSize];
    Routine r;
    switch (which) {
    case 0:
        // Parts that are zero are left out: 10:00:15 gives hours and seconds with no minutes.
        r = [&](char* o, const char* i) { return ita::duration_phrase(o, w, i); };
        break;
    case 1:
        // The day comes before the month, so 05/12 is the fifth of December. The year may be
        // missing, and one of two digits is read as it stands.
        r = [&](char* o, const char* i) { return ita::date_phrase(o, w, i); };
        break;
    case 2:
        r = [&](char* o, const char* i) { return ita::year_span_phrase(o, w, i); };
        break;
    case 3:
        // Grouping decides the reading: 456789 in one run is read digit by digit, while 45 67 89
        // is read as three numbers.
        r = [&](char* o, const char* i) { return ita::telephone_phrase(o, w, i); };
        break;
    case 4:
        // Two decimals are read as one number (,25 gives "venticinque"), three digit by digit (125
        // gives "uno due cinque"). A missing whole part is read as zero.
        r = [&](char* o, const char* i) { return ita::decimal_phrase(o, w, i, 1, false); };
        break;
    case 5:
        r = [&](char* o, const char* i) { return ita::exponent_phrase(o, w, w2, i); };
        break;
    default:
        // The comma is passed as the decimal sign. Two decimals become cents (2,50 gives "due euro
        // e cinquanta centesimi"), but three, or a large-number word after the amount, give a
        // "virgola" reading.
        r = [&](char* o, const char* i) { return ita::money_phrase(o, w, i, ','); };
        break;
    }
    EXPECT_EQ(Expand(r, c.input), c.words);
}
INSTANTIATE_TEST_SUITE_P(
    Examples, Phrase,
    ::testing::Values(
        std::make_tuple(0, Case{"25:30", "venticinque ore trenta minuti"}),
        std::make_tuple(0, Case{"1:01:01", "una ora uno minuto uno secondo"}),
        std::make_tuple(0, Case{"10:00:15", "dieci ore quindici secondi"}),
        std::make_tuple(1, Case{"12/05/1999", "dodici maggio mille nove cento novantanove"}),
        std::make_tuple(1, Case{"1.5.99", "uno maggio novantanove"}),
        std::make_tuple(1, Case{"05/12", "cinque dicembre"}),
        std::make_tuple(2, Case{"1999-2000", "mille nove cento novantanove due mila"}),
        std::make_tuple(3, Case{"02 456789", "zero due quattro cinque sei sette otto nove"}),
        std::make_tuple(3,
                        Case{"02-45 67 89", "zero due quarantacinque sessantasette ottantanove"}),
        std::make_tuple(4, Case{"3,5", "tre virgola cinque"}),
        std::make_tuple(4, Case{"3.000,125", "tre mila virgola uno due cinque"}),
        std::make_tuple(4, Case{",25", "zero virgola venticinque"}),
        std::make_tuple(5, Case{"1,5E3", "uno virgola cinque per dieci alla tre"}),
        std::make_tuple(5, Case{"-2e-6", "meno due per dieci alla meno sei"}),
        std::make_tuple(6, Case{"US$ 3,50 millions", "tre virgola cinque millions d\xF2llari"}),
        std::make_tuple(6, Case{"1,00 $", "un d\xF2llaro"}),
        std::make_tuple(6, Case{"2,50\x80", "due euro e cinquanta centesimi"}),
        std::make_tuple(6, Case{"0,01 $", "un centesimo"}),
        std::make_tuple(6, Case{"3,125 \xA3", "tre virgola uno due cinque lire"}),
        std::make_tuple(6, Case{"$0", "zero d\xF2llaro"}),
        std::make_tuple(6, Case{"3 DM", "tre marchi"})));

// An unknown code is no error: the result is 0 tokens and the line stays as it was, so the caller
// can still add to it.
TEST(Money, UnknownCurrencyCodeWritesNoWord) {
    char line[ita::kLineSize] = "";
    EXPECT_EQ(ita::currency_word(line, 'z', false, false), 0);
    EXPECT_STREQ(line, "");
}

TEST(LargeNumberWord, FirstListedWordIsTakenOut) {
    // Room for the word, the blank added after it and the terminator: "millions " needs ten bytes.
    char word[11];
    // A writable array, because the routine cuts the word out of the text in place. Both blanks
    // around it stay, and the second word is left alone. Had "million" been matched first, an s
    // would have been left behind.
    char text[] = "3 millions million";
    EXPECT_EQ(ita::large_number_word(word, text), 1);
    EXPECT_STREQ(word, "millions ");
    EXPECT_STREQ(text, "3  million");
    char none[] = "3 mila";
    EXPECT_EQ(ita::large_number_word(word, none), 0);
    EXPECT_STREQ(none, "3 mila");
}

TEST(Italianize, ForeignLettersBecomeItalian) {
    char line[ita::kLineSize] = "";
    // The literal is split after \xC7 because the next letter, a, is a hex digit and would be
    // taken into the escape.
    ita::italianize_letters(line, "M\xDCNCHEN \xC7"
                                  "a\xF1o \x9C"
                                  "uvre");
    EXPECT_STREQ(line, "munchen sanio oeuvre ");
}

// The address is cut into runs of letters, symbols and digits. "rai" is read as a word, "it" and
// "tg" are spelled, and the symbols and the digit take their names from the tables passed in.
TEST(Web, RunsAreReadBySort) {
    char line[ita::kLineSize] = "";
    ita::web_phrase(line, "rai.it/tg1", ita::kLetterNames, ita::kSymbolNames, ita::kDigitNames);
    EXPECT_EQ(Words(line), "rai punto \xEC t\xEC barra t\xEC G uno");
}

// 200 digits are far beyond the named magnitudes. The result must still be a terminated line
// within kLineSize that holds at least one token.
TEST(Numbers, OverlongNumberIsCutNotOverrun) {
    const std::string digits(200, '9');
    char line[ita::kLineSize] = "";
    EXPECT_GT(ita::cardinal_phrase(line, digits.c_str(), ita::kUno, false), 0);
    EXPECT_LT(std::strlen(line), ita::kLineSize);
}

// The strict comparison demands ascending byte order, as strcmp sees it, and also rules out
// duplicates. A new entry has to go in at its sorted place.
TEST(Tables, SearchedListsAreSorted) {
    for (int i = 1; i < ita::kFunctionWordCount; ++i)
        EXPECT_LT(std::strcmp(ita::kFunctionWords[i - 1], ita::kFunctionWords[i]), 0);
    for (int i = 1; i < ita::kCapitalWordCount; ++i)
        EXPECT_LT(std::strcmp(ita::kCapitalWords[i - 1], ita::kCapitalWords[i]), 0);
    // Acronyms are stored in pairs with the key at the even index, hence the step of 2. The bound
    // leaves the last pair out of the comparison.
    for (int i = 2; i + 2 < ita::kAcronymStrings; i += 2)
        EXPECT_LT(std::strcmp(ita::kAcronyms[i - 2], ita::kAcronyms[i]), 0);
    // The sizes are fixed here on purpose: adding or removing an entry means changing these
    // numbers too.
    EXPECT_EQ(ita::kFunctionWordCount, 439);
    EXPECT_EQ(ita::kCapitalWordCount, 76);
    EXPECT_EQ(ita::kAcronymStrings, 270);
}

} // namespace
