// The Polish readers of times, money, dates, years, decimals, exponents and
// telephone numbers, the spelling routines and the name tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "polish/Latin2.h"
#include "polish/PolWords.h"

namespace {

using pol::Latin2OfUtf8;
using pol::Utf8OfLatin2;

// Routines that put a space after each name leave one at the end of the line; it is dropped here
// so that the table can give the words without it. Spaces inside the text stay, and an empty
// string comes back empty.
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

using Reader = std::function<int(char* out, char* scratch, const char* token)>;

// One row of the table. The reader already holds its category and preceding word, so rows with the
// same token, such as "12 maja", can expect different forms.
struct ReadCase {
    const char* name;
    Reader read;
    const char* token; // UTF-8
    const char* words; // UTF-8
};

// Only the text is compared; the reader's return value is dropped, so a wrong count would not fail
// a row.
std::string Read(const ReadCase& c) {
    // The output begins as an empty string because the spelling routines below add to what is
    // there. The scratch line is left unset, so a reader has to write it before reading it.
    char out[pol::kPolLineSize] = "", scratch[pol::kPolLineSize];
    // The converted token needs a name of its own: the reader gets a bare pointer into it, which
    // must stay valid through the call.
    const std::string token = Latin2OfUtf8(c.token);
    c.read(out, scratch, token.c_str());
    return Trim(Utf8OfLatin2(out));
}

// The lambda copies the pointer, not the text, so the preceding word must outlive the reader. The
// string literals in the table do.
Reader Hours(int cat, const char* prev) {
    return [=](char* o, char* s, const char* t) { return pol::pol_hours(o, s, t, cat, prev); };
}
// Money needs a second scratch line, which the common Reader signature has no place for, so the
// lambda supplies its own for each call.
Reader Money() {
    return [](char* o, char* s, const char* t) {
        char s2[pol::kPolLineSize];
        return pol::pol_money(o, s, s2, t);
    };
}
Reader MonthDate(int cat, const char* prev) {
    return [=](char* o, char* s, const char* t) { return pol::pol_month_date(o, s, t, cat, prev); };
}
// The extra empty string stands between the token and the category in this routine's argument
// list; no row here varies it.
Reader NumericDate(int cat, const char* prev) {
    return [=](char* o, char* s, const char* t) {
        return pol::pol_numeric_date(o, s, t, "", cat, prev);
    };
}
Reader Year(int cat, const char* prev) {
    return [=](char* o, char* s, const char* t) { return pol::pol_year(o, s, t, cat, prev); };
}
Reader Decimal() {
    return [](char* o, char* s, const char* t) { return pol::pol_decimal(o, s, t); };
}
Reader Scientific() {
    return [](char* o, char* s, const char* t) {
        char s2[pol::kPolLineSize];
        return pol::pol_scientific(o, s, s2, t);
    };
}
Reader Phone() {
    return [](char* o, char* s, const char* t) { return pol::pol_phone_number(o, s, t); };
}

class Readers : public ::testing::TestWithParam<ReadCase> {};
// Many rows share a name, so the message gives the token too, which tells which row failed.
TEST_P(Readers, TokenGivesTheWords) {
    EXPECT_EQ(Read(GetParam()), GetParam().words) << GetParam().name << ": " << GetParam().token;
}
// Rows come in near pairs that pin down one choice each. Two decimals of a złoty become grosze
// (12,50), and one decimal counts as tens (EUR 7,5 gives fifty cents), but three decimals (2,125)
// or a fraction of grosze (2,5 gr) are read as a decimal number. Zero hundredths are dropped, as
// in 5,00 zł. A date after "dnia" takes the genitive "dwunastego", while with category 0 it is the
// nominative "dwunasty". A long fraction such as 3,141592 is read digit by digit.
INSTANTIATE_TEST_SUITE_P(
    Table, Readers,
    ::testing::Values(
        ReadCase{"time", Hours(0, ""), "12:30", "dwunasta trzydzieści"},
        ReadCase{"time", Hours(0, ""), "12:05", "dwunasta zero pięć"},
        ReadCase{"duration", Hours(0, ""), "2h30m", "dwie godziny trzydzieści minut"},
        ReadCase{"duration", Hours(0, ""), "25:10", "dwadzieścia pięć godzin dziesięć minut"},
        ReadCase{"after o", Hours(1, "o"), "17:00", "siedemnastej"},
        ReadCase{"seconds", Hours(0, ""), "1h05'01\"",
                 "jedna godzina pięć minut i jedna sekunda"},
        ReadCase{"money", Money(), "1 zł", "jeden złoty"},
        ReadCase{"money", Money(), "2 zł", "dwa złote"},
        ReadCase{"money", Money(), "5 zł", "pięć złotych"},
        ReadCase{"money", Money(), "22 zł", "dwadzieścia dwa złote"},
        ReadCase{"money", Money(), "100 $", "sto dolarów"},
        ReadCase{"money", Money(), "2,5 gr", "dwa i pięć dziesiątych grosza"},
        // Money in hundredths: the currency and its grosze or cents.
        ReadCase{"money", Money(), "12,50 zł", "dwanaście złotych pięćdziesiąt groszy"},
        ReadCase{"money", Money(), "1,01 zł", "jeden złoty jeden grosz"},
        ReadCase{"money", Money(), "3,22 zł", "trzy złote dwadzieścia dwa grosze"},
        ReadCase{"money", Money(), "0,25 zł", "dwadzieścia pięć groszy"},
        ReadCase{"money", Money(), "5,00 zł", "pięć złotych"},
        ReadCase{"money", Money(), "EUR 7,5", "siedem euro pięćdziesiąt centów"},
        ReadCase{"money", Money(), "2,125 zł", "dwa i sto dwadzieścia pięć tysięcznych złotego"},
        ReadCase{"money", Money(), "5,-zł", "pięć złotych"},
        ReadCase{"money", Money(), "EUR 10", "dziesięć euro"},
        ReadCase{"money", Money(), "USD 100", "sto dolarów"},
        ReadCase{"date", MonthDate(1, "dnia"), "12 maja", "dwunastego maja"},
        ReadCase{"date", MonthDate(0, ""), "12 maja", "dwunasty maja"},
        ReadCase{"date", MonthDate(1, "x"), "3 lut.", "trzeciego lutego"},
        ReadCase{"date", MonthDate(4, "wtorek"), "3 maja", "trzeci maja"},
        ReadCase{"date", NumericDate(1, "x"), "12.05.99r.",
                 "dwunastego maja tysiąc dziewięćset dziewięćdziesiątego dziewiątego roku"},
        ReadCase{"date", NumericDate(1, "x"), "12.05.1999",
                 "dwunastego maja tysiąc dziewięćset dziewięćdziesiątego dziewiątego"},
        ReadCase{"date", NumericDate(1, "x"), "1.1.05", "pierwszego stycznia dwa tysiące piątego"},
        ReadCase{"year", Year(1, "w"), "1999 r.",
                 "tysiąc dziewięćset dziewięćdziesiątym dziewiątym roku"},
        ReadCase{"year", Year(0, ""), "rok 1999", "rok tysiąc dziewięćset dziewięćdziesiąty dziewiąty"},
        ReadCase{"year", Year(1, "od"), "1999 roku",
                 "tysiąc dziewięćset dziewięćdziesiątego dziewiątego roku"},
        ReadCase{"decimal", Decimal(), "3,5", "trzy i pięć dziesiątych"},
        ReadCase{"decimal", Decimal(), "0,25", "dwadzieścia pięć setnych"},
        ReadCase{"decimal", Decimal(), "1,1", "jeden i jedna dziesiąta"},
        ReadCase{"decimal", Decimal(), "2,02", "dwa i dwie setne"},
        ReadCase{"decimal", Decimal(), "0,5", "pięć dziesiątych"},
        ReadCase{"decimal", Decimal(), "1,00", "jeden"},
        ReadCase{"decimal", Decimal(), "3,141592", "trzy i jeden cztery jeden pięć dziewięć dwa"},
        ReadCase{"exponent", Scientific(), "-2,5e-3",
                 "minus dwa i pięć dziesiątych razy dziesięć do minus trzeciej"},
        ReadCase{"exponent", Scientific(), "+3e+5", "plus trzy razy dziesięć do piątej"},
        ReadCase{"phone", Phone(), "022 345", "zero dwadzieścia dwa trzysta czterdzieści pięć"}));

// BCD and WWW have no vowel and are spelt; EEEK has vowels but repeats one letter three times and
// is spelt too. ABC, single letters and the lower-case word are left to be read.
TEST(MustSpell, UpperCaseTokens) {
    char scratch[pol::kPolLineSize];
    const std::pair<const char*, int> cases[] = {{"ABC", 0}, {"BCD", 1}, {"XXXL", 1}, {"WWW", 1},
                                                 {"EEEK", 1}, {"W", 0},  {"z", 0},    {"kot", 0}};
    for (const auto& [token, spell] : cases)
        EXPECT_EQ(pol::pol_must_spell(scratch, token), spell) << token;
}

// The texts are compared untrimmed, so the space that closes each name is part of what is checked.
TEST(Spelling, LettersSymbolsAndOperators) {
    char out[pol::kPolLineSize] = "";
    EXPECT_EQ(pol::pol_spell_letters(out, Latin2OfUtf8("Aż").c_str()), 2);
    EXPECT_EQ(Utf8OfLatin2(out), "a żet ");
    // The routines append, so the string is cut back to empty before each new group. The three
    // calls that follow run without a reset to show that their names line up.
    out[0] = 0;
    EXPECT_EQ(pol::pol_punct_name(out, '/'), 1);
    EXPECT_EQ(pol::pol_punct_name(out, ';'), 1);
    EXPECT_EQ(pol::pol_punct_name(out, '_'), 1);
    EXPECT_EQ(Utf8OfLatin2(out), "ukośnik średnik podkreślenie ");
    out[0] = 0;
    EXPECT_EQ(pol::pol_math_name(out, '='), 2);
    // A character that is no operator gives 0 and adds nothing: the text checked next still holds
    // only the name of the equals sign.
    EXPECT_EQ(pol::pol_math_name(out, 'a'), 0);
    EXPECT_EQ(Utf8OfLatin2(out), "równa się ");
    out[0] = 0;
    // One address covers the mixed case: "onet" is read as a word, "pl" is spelt, and the digits
    // after the percent sign are read one at a time.
    pol::pol_web_address(out, "onet.pl/a%20b");
    EXPECT_EQ(Utf8OfLatin2(out), "onet kropka pe el ukośnik a procent dwa zero be ");
}

TEST(Tables, WholeAsGiven) {
    // The lists are searched by position and the names are fetched by that position, so a letter
    // added or lost in one place shifts the names after it. The upper-case list is one longer than
    // the lower-case one.
    EXPECT_EQ(std::strlen(pol::kPolUpperLetters), 68u);
    EXPECT_EQ(std::strlen(pol::kPolLowerLetters), 67u);
    EXPECT_EQ(std::strlen(pol::kPolSymbols), 77u);
    EXPECT_EQ(std::strlen(pol::kPolOperators), 11u);
    // Index 67 is the last of the 68 upper-case positions; the two checks after it take the last
    // symbol (76 of 77) and the last operator (10 of 11) in the same way.
    EXPECT_EQ(Utf8OfLatin2(pol::kPolLetterNames[67]), "beta ");
    EXPECT_EQ(Utf8OfLatin2(pol::kPolSymbolNames[76]), "kropka ");
    EXPECT_EQ(Utf8OfLatin2(pol::kPolOperatorNames[10]), "dzielone przez ");
    // The same letter in both lists has the same name.
    EXPECT_EQ(pol::pol_index(pol::kPolUpperLetters, 0xA3), pol::pol_index(pol::kPolLowerLetters, 0xB3));
}

// Polish capitals lie at two distances from their small letters in ISO 8859-2: Ł is 0xA3 and ł
// 0xB3, but Ó is 0xD3 and ó 0xF3. The multiplication sign, 0xD7, sits among the capitals and must
// stay, since adding 0x20 would make it a division sign.
TEST(LowerCase, PolishCapitals) {
    std::string s = Latin2OfUtf8("ŻÓŁĆ ĄĘŚŹŃ ABC×");
    pol::pol_lower_case(s.data());
    EXPECT_EQ(Utf8OfLatin2(s), "żółć ąęśźń abc×");
}

} // namespace
