// Brazilian number words against the forms they must produce: cardinals
// with their genders and scale words, ordinals, decimals, times, dates,
// money, telephone numbers, scientific notation, folding and the tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brazilian/BrzNumbers.h"
#include "ucstext/TextNormalize.h"

using namespace brz;

namespace {

// The appended words without the final blank.
std::string trim(const char* line) {
    // The number routines leave a blank after the last word. Stripping it here lets the expected
    // texts be written without one.
    std::string s(line);
    // The empty test comes first because back() on an empty string is undefined; a routine that
    // appended nothing therefore gives "".
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The flags change only some numbers: feminine turns "2" into "duas" and "200" into "duzentas",
// while beforeNoun adds a closing "de" after a round million, so "2000000" ends in "de" but
// "2000001" does not.
struct CardinalCase {
    const char* digits;
    bool feminine, beforeNoun;
    const char* words;
};

class Cardinal : public ::testing::TestWithParam<CardinalCase> {};

TEST_P(Cardinal, ReadsTheWords) {
    const CardinalCase& c = GetParam();
    // The buffer must start as an empty string, since the routines append to what it already
    // holds.
    char line[BRZ_LINE_SIZE] = "";
    const int n = SayCardinal(line, sizeof line, c.digits, c.feminine, c.beforeNoun);
    EXPECT_EQ(trim(line), c.words);
    // The returned count has to match the words really written; it is checked against an
    // independent count of the line, so a wrong count fails even when the text is right.
    EXPECT_EQ(n, ucstext::CountWords(line));
}

// The cases pin where "e" goes: "1001" and "1100" take it after "mil", "1250" does not. Dots and
// leading zeros are skipped, and of the twenty digits of the last case only the first sixteen are
// read, 1 234 567 890 123 456. Literals are split after a code such as \xFC because a following
// "e" is itself a hexadecimal digit and would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Brz, Cardinal,
    ::testing::Values(
        CardinalCase{"0", false, false, "zero"}, CardinalCase{"100", false, false, "cem"},
        CardinalCase{"101", false, false, "cento e um"},
        CardinalCase{"110", false, false, "cento e dez"},
        CardinalCase{"21", false, false, "vinte e um"},
        CardinalCase{"200", true, false, "duzentas"}, CardinalCase{"2", true, false, "duas"},
        CardinalCase{"1000", false, false, "mil"}, CardinalCase{"2000", false, false, "dois mil"},
        CardinalCase{"1001", false, false, "mil e um"},
        CardinalCase{"1020", false, false, "mil e vinte"},
        CardinalCase{"1100", false, false, "mil e cem"},
        CardinalCase{"1250", false, false,
                     "mil duzentos e cinq\xFC"
                     "enta"},
        CardinalCase{"1000000", false, false, "um milh\xE3o"},
        CardinalCase{"1000100", false, false, "um milh\xE3o e cem"},
        CardinalCase{"2000000", false, true,
                     "dois milh\xF5"
                     "es de"},
        CardinalCase{"2000001", false, true,
                     "dois milh\xF5"
                     "es e um"},
        CardinalCase{"1.234", false, false, "mil duzentos e trinta e quatro"},
        CardinalCase{"0014", false, false, "catorze"},
        CardinalCase{"12345678901234567890", false, false,
                     "um quatrilh\xE3o duzentos e trinta e quatro trilh\xF5"
                     "es "
                     "quinhentos e sessenta e sete bilh\xF5"
                     "es "
                     "oitocentos e noventa milh\xF5"
                     "es "
                     "cento e vinte e tr\xEAs mil quatrocentos e cinq\xFC"
                     "enta "
                     "e seis"}));

// The gender applies to each stem, so "103" in the feminine gives both "cent\xE9sima" and
// "terceira".
struct OrdinalCase {
    const char* digits;
    bool feminine;
    const char* words;
};

class Ordinal : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(Ordinal, ReadsTheStems) {
    char line[BRZ_LINE_SIZE] = "";
    // Only the text is checked here; the result of the call is dropped.
    SayOrdinal(line, sizeof line, GetParam().digits, GetParam().feminine);
    EXPECT_EQ(trim(line), GetParam().words);
}

// A lone thousand has no multiplier word ("1000" is just the thousandth), whereas "2000" puts the
// ordinal "segundo" before it.
INSTANTIATE_TEST_SUITE_P(Brz, Ordinal,
                         ::testing::Values(OrdinalCase{"0", false, "zero"},
                                           OrdinalCase{"21", false, "vig\xE9simo primeiro"},
                                           OrdinalCase{"2", true, "segunda"},
                                           OrdinalCase{"2000", false, "segundo mil\xE9simo"},
                                           OrdinalCase{"1000", false, "mil\xE9simo"},
                                           OrdinalCase{"20", false, "vig\xE9simo"},
                                           OrdinalCase{"103", true, "cent\xE9sima terceira"}));

struct TextCase {
    const char* text;
    const char* words;
};

// SayDecimal takes two more flags than the other routines. Fixing both to false gives it the
// three-parameter signature that RoutineCase::say can point to.
int say_decimal_masc(char* l, size_t s, const char* t) {
    return SayDecimal(l, s, t, false, false);
}

// Pairs a routine with its input, so that one test body serves times, dates, money, telephone
// numbers and addresses.
struct RoutineCase {
    int (*say)(char*, size_t, const char*);
    const char* text;
    const char* words;
};

class Routine : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(Routine, ReadsTheWords) {
    char line[BRZ_LINE_SIZE] = "";
    const int n = GetParam().say(line, sizeof line, GetParam().text);
    EXPECT_EQ(trim(line), GetParam().words) << GetParam().text;
    // Same agreement between result and text as for the cardinals, required here of every routine
    // in the table.
    EXPECT_EQ(n, ucstext::CountWords(line)) << GetParam().text;
}

// Several cases sit at a change of reading. Two-digit years get a century, 99 giving 1999 and 05
// giving 2005. In money one decimal counts as tens, so "0,5" is fifty centavos, while three
// decimals, as in "3,125", are read digit by digit before the currency. A zero part is left out
// ("10,00" has no centavos) unless the whole amount is zero. An area code is read as a number, the
// rest of the telephone number digit by digit.
INSTANTIATE_TEST_SUITE_P(
    Brz, Routine,
    ::testing::Values(
        RoutineCase{say_decimal_masc, "1,5", "um v\xEDrgula cinco"},
        RoutineCase{say_decimal_masc, "3,141", "tr\xEAs v\xEDrgula um quatro um"},
        RoutineCase{SayClockTime, "14:30", "catorze e meia"},
        RoutineCase{SayClockTime, "1:00", "uma hora"},
        RoutineCase{SayClockTime, "12:00", "meio dia"},
        RoutineCase{SayClockTime, "0:00", "meia noite"},
        RoutineCase{SayClockTime, "14:15", "catorze e quinze"},
        RoutineCase{SayClockTime, "14h", "catorze horas"},
        RoutineCase{SayDuration, "25:01:00", "vinte e cinco horas um minuto"},
        RoutineCase{SayDuration, "0:00:00", "zero segundo"},
        RoutineCase{SayNumericDate, "1/1/99", "primeiro de Janeiro de mil novecentos e noventa e nove"},
        RoutineCase{SayNumericDate, "1/1/05", "primeiro de Janeiro de dois mil e cinco"},
        RoutineCase{SayNumericDate, "07/03", "sete de Mar\xE7o"},
        RoutineCase{SayYearPair, "1990-1999",
                    "mil novecentos e noventa mil novecentos e noventa e nove"},
        RoutineCase{SayMoney, "R$ 1,01", "um real e um centavo"},
        RoutineCase{SayMoney, "R$ 0,00", "zero real"},
        RoutineCase{SayMoney, "R$ 10,00", "dez reais"},
        RoutineCase{SayMoney, "R$ 10,50",
                    "dez reais e cinq\xFC"
                    "enta centavos"},
        RoutineCase{SayMoney, "R$ 2000000",
                    "dois milh\xF5"
                    "es de reais"},
        RoutineCase{SayMoney, "R$ 0,5",
                    "cinq\xFC"
                    "enta centavos"},
        RoutineCase{SayMoney, "1.234,56 \x80",
                    "mil duzentos e trinta e quatro euros e cinq\xFC"
                    "enta e seis cents"},
        RoutineCase{SayMoney, "US$ 1", "um d\xF3lar"},
        RoutineCase{SayMoney,
                    "\xA3"
                    "2",
                    "duas libras"},
        RoutineCase{SayMoney, "R$ 3,125", "tr\xEAs v\xEDrgula um dois cinco reais"},
        RoutineCase{SayScientific, "1,5e-3",
                    "um v\xEDrgula cinco v\xEA"
                    "ces dez elevado a menos tr\xEAs"},
        RoutineCase{SayPhoneNumber, "3000-4000", "tr\xEAs zero zero zero quatro zero zero zero"},
        RoutineCase{SayPhoneNumber, "(021) 555-1234",
                    "zero vinte e um cinco cinco cinco um dois tr\xEAs quatro"},
        RoutineCase{SayPhoneNumber, "(11) 98765-4321",
                    "onze nove oito sete seis cinco quatro tr\xEAs dois um"},
        RoutineCase{SayWebAddress, "abc.com/x1", "abc ponto com barra chis um"}));

// The form tells the routine which layout the text has: in these cases 0 starts with a weekday, 1
// with the day and 2 with the month.
struct WordDateCase {
    const char* text;
    int form;
    const char* words;
};

class WordDate : public ::testing::TestWithParam<WordDateCase> {};

TEST_P(WordDate, ReadsTheWords) {
    char line[BRZ_LINE_SIZE] = "";
    SayWordDate(line, sizeof line, GetParam().text, GetParam().form);
    EXPECT_EQ(trim(line), GetParam().words);
}

// Unlike the numeric dates, "jan 99" keeps its year as the plain number ninety-nine. Both "seg"
// and "2\xAA feira" give the same weekday, and an unknown month leaves the line empty, without
// even the day.
INSTANTIATE_TEST_SUITE_P(
    Brz, WordDate,
    ::testing::Values(WordDateCase{"mar\xE7o de 2005", 2, "Mar\xE7o de dois mil e cinco"},
                      WordDateCase{"5 de jan 99", 1, "cinco de Janeiro noventa e nove"},
                      WordDateCase{"seg, 5 de abril", 0, "Segunda-feira cinco de Abril"},
                      WordDateCase{"2\xAA feira, 5 de abril", 0, "Segunda-feira cinco de Abril"},
                      WordDateCase{"5 de xyz", 1, ""}));

TEST(GuessFeminine, ByTheEndings) {
    EXPECT_EQ(GuessFeminine("pessoas"), 1);
    EXPECT_EQ(GuessFeminine("livros"), 0);
    EXPECT_EQ(GuessFeminine("casa"), 1);
    EXPECT_EQ(GuessFeminine("reais"), 0);
    EXPECT_EQ(GuessFeminine("paredes"), 1);
    EXPECT_EQ(GuessFeminine("ingleses"), 0); // "es" before "as"
    EXPECT_EQ(GuessFeminine("cidade"), 1);
}

// Nouns whose ending misleads: the number before them takes their own
// gender (dois dias, dois itens, duas vezes, dois problemas).
TEST(GuessFeminine, NounsWhoseEndingMisleads) {
    // "Dias" repeats "dias" with a capital to show that the lookup does not depend on case. The
    // word is streamed into the message because a failure inside the loop would not otherwise name
    // it.
    for (const char* masculine : {"dia", "dias", "itens", "problemas", "sistema", "homem", "Dias"})
        EXPECT_EQ(GuessFeminine(masculine), 0) << masculine;
    for (const char* feminine : {"vezes", "noites", "leis", "m\xE3os", "presta\xE7\xF5""es",
                                 "opera\xE7\xE3o", "decis\xF5""es", "partes"})
        EXPECT_EQ(GuessFeminine(feminine), 1) << feminine;
}

TEST(FoldWordLetters, FoldsForeignLettersAndCountsWords) {
    char line[BRZ_LINE_SIZE] = "";
    // The apostrophe splits the word in two, hence the count of 2. The capital inside is lowered.
    EXPECT_EQ(FoldWordLetters(line, sizeof line, "D'\xC1gua"), 2);
    EXPECT_EQ(std::string(line), "D \xE1gua "); // the first capital stays
    // Emptying the line is needed before the second call, which would otherwise append after "D
    // \xE1gua ".
    line[0] = 0;
    FoldWordLetters(line, sizeof line, "Mu\xDFller\xD1");
    EXPECT_EQ(std::string(line), "Mubllerni ");
}

// The closing blank is what keeps names apart when they are appended one after another. The
// pointer is tested before strlen reads it, so a missing entry fails the test instead of crashing
// it.
TEST(Tables, EveryNameIsPresentAndEndsInABlank) {
    for (const char* n : kLetterNames)
        ASSERT_TRUE(n && n[std::strlen(n) - 1] == ' ');
    for (const char* n : kSymbolNames)
        ASSERT_TRUE(n && n[std::strlen(n) - 1] == ' ');
    for (const char* n : kPrefixNames)
        ASSERT_TRUE(n && n[std::strlen(n) - 1] == ' ');
    // Entries are reached through the index functions, so these checks also tie the order of the
    // tables to those functions.
    EXPECT_STREQ(kLetterNames[ucstext::LetterIndex('W')], "d\xE1"
                                                          "bliu ");
    EXPECT_STREQ(kSymbolNames[ucstext::SymbolIndex('@')], "arroba ");
    EXPECT_STREQ(kSymbolNames[ucstext::SymbolIndex(0xFE)], "Thorn ");
}

TEST(Lines, AFullLineIsNeverOverrun) {
    // Twelve bytes hold exactly "setecentos " (eleven characters) and the terminating zero, so the
    // next word has no room at all.
    char line[12] = "";
    SayCardinal(line, sizeof line, "777", false, false);
    EXPECT_EQ(std::string(line), "setecentos "); // "e setenta e sete" did not fit
    // A length strictly below the size means the terminating zero is still inside the buffer.
    EXPECT_LT(std::strlen(line), sizeof line);
}

} // namespace
