// Tables of Spanish cardinals, ordinals and noun forms: text in, words and
// word count out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "spanish/SpaNumbers.h"

namespace {

using namespace spa;

// One row of the cardinal table. The expected text keeps a space after its last word, so "ciento
// uno " is two words and ends in a space.
struct CardinalCase {
    const char* number;
    // Picks the ending of a final one: for "21", 0 gives "veintiuna", 1 gives "veintiuno" and 2
    // gives "veintiún". SpaNounForm returns the same codes.
    int form;
    const char* words;
    // Counts written words, with "y" as one of them: "treinta y cinco " is 3.
    int count;
};

class Cardinal : public ::testing::TestWithParam<CardinalCase> {};

// SpaCardinal appends to the line it is given, so out has to start as an empty string. The number
// itself is the failure message, because the generated case names do not show it.
TEST_P(Cardinal, ReadsTheNumber) {
    char out[SPA_LINE_SIZE] = "";
    const CardinalCase& c = GetParam();
    EXPECT_EQ(SpaCardinal(out, c.number, c.form, false), c.count) << c.number;
    EXPECT_EQ(std::string(out), c.words) << c.number;
}

// Empty text and a run of zeros both read as "cero", and a minus adds the word "menos" to the
// count. The form touches only the end of the number: a one that multiplies mil or millones is
// "un" even with form 1, as in "veintiún mil". A lone 1 is dropped before mil but kept before
// millón. For 2500000000 the digits above the last six are 2500, read as a number of their own and
// followed by "millones"; in 3000200000 they are 3000, and the 200000 left over adds "doscientos
// mil".
INSTANTIATE_TEST_SUITE_P(
    Numbers, Cardinal,
    ::testing::Values(
        CardinalCase{"0", 1, "cero ", 1}, CardinalCase{"000", 1, "cero ", 1},
        CardinalCase{"", 1, "cero ", 1}, CardinalCase{"-0", 1, "menos cero ", 2},
        CardinalCase{"1", 0, "una ", 1}, CardinalCase{"1", 1, "uno ", 1},
        CardinalCase{"1", 2, "un ", 1}, CardinalCase{"21", 0, "veintiuna ", 1},
        CardinalCase{"21", 1, "veintiuno ", 1}, CardinalCase{"21", 2, "veinti\xFAn ", 1},
        CardinalCase{"22", 1, "veintid\xF3s ", 1}, CardinalCase{"23", 0, "veintitr\xE9s ", 1},
        CardinalCase{"26", 2, "veintis\xE9is ", 1}, CardinalCase{"16", 1, "diecis\xE9is ", 1}, CardinalCase{"35", 1, "treinta y cinco ", 3},
        CardinalCase{"100", 1, "cien ", 1}, CardinalCase{"101", 1, "ciento uno ", 2},
        CardinalCase{"116", 1, "ciento diecis\xE9is ", 2},
        CardinalCase{"200", 0, "doscientas ", 1},
        CardinalCase{"201", 0, "doscientos una ", 2},
        CardinalCase{"500", 0, "quinientas ", 1}, CardinalCase{"700", 1, "setecientos ", 1},
        CardinalCase{"1000", 1, "mil ", 1}, CardinalCase{"1001", 1, "mil uno ", 2},
        CardinalCase{"21000", 1, "veinti\xFAn mil ", 2},
        CardinalCase{"31000000", 1, "treinta y un millones ", 4},
        CardinalCase{"1000000", 1, "un mill\xF3n ", 2},
        CardinalCase{"2000000", 1, "dos millones ", 2},
        // The long scale: 10^9 is "mil millones", 10^12 "un bill\xF3n".
        CardinalCase{"1000000000", 1, "mil millones ", 2},
        CardinalCase{"2500000000", 1, "dos mil quinientos millones ", 4},
        CardinalCase{"1001000000", 1, "mil un millones ", 3},
        CardinalCase{"3000200000", 1, "tres mil millones doscientos mil ", 5},
        CardinalCase{"1000000000000", 1, "un bill\xF3n ", 2},
        CardinalCase{"5000000000000000", 1, "cinco mil billones ", 3},
        CardinalCase{"2.345.678", 1,
                     "dos millones trescientos cuarenta y cinco mil seiscientos setenta y ocho ",
                     11},
        CardinalCase{"-12", 1, "menos doce ", 2}));

// Comparing two readings checks that the points are skipped without fixing the spelling here; the
// words themselves are in the table above.
TEST(Cardinal, ThousandsPointsReadLikeThePlainNumber) {
    char a[SPA_LINE_SIZE] = "", b[SPA_LINE_SIZE] = "";
    SpaCardinal(a, "2.345.678", 1, false);
    SpaCardinal(b, "2345678", 1, false);
    EXPECT_STREQ(a, b);
}

// With the last argument true, "de" follows the number and is counted: the two words of "dos
// millones" become three.
TEST(Cardinal, WithDeAddsOneWord) {
    char out[SPA_LINE_SIZE] = "";
    EXPECT_EQ(SpaCardinal(out, "2000000", 1, true), 3);
    EXPECT_STREQ(out, "dos millones de ");
}

// Covers both sides of the length limit. The first number is 10^21, a thousand times 10^18, so it
// still has a group word; the 25-digit one has none and is read digit by digit.
TEST(Cardinal, TwentyFourDigitsUseTheLastGroupWord) {
    char out[SPA_LINE_SIZE] = "";
    SpaCardinal(out, "1000000000000000000000", 1, false);
    EXPECT_STREQ(out, "mil trillones ");
    // Empties the line, since the next call would otherwise add its words after "mil trillones "
    // and the check on the start of the line would fail.
    out[0] = 0;
    SpaCardinal(out, "1000000000000000000000000", 1, false); // 25 digits: figure by figure
    // A search with rfind from position 0 can match only at the start, so this asks whether the
    // line begins with "uno cero" and leaves the other digits unchecked.
    EXPECT_EQ(std::string(out).rfind("uno cero", 0), 0u);
}

// The filler leaves room for four characters and the terminator. The reading of 777777777 is far
// longer, so it must be cut to fill the line exactly, ending at SPA_LINE_SIZE - 1 characters.
TEST(Cardinal, LineNeverOverflows) {
    char out[SPA_LINE_SIZE];
    std::string filler(SPA_LINE_SIZE - 5, 'x');
    std::snprintf(out, sizeof out, "%s", filler.c_str());
    SpaCardinal(out, "777777777", 1, false);
    EXPECT_EQ(std::strlen(out), SPA_LINE_SIZE - 1);
}

// One row of the ordinal table, with the same trailing space and word count as the cardinal rows.
struct OrdinalCase {
    const char* number;
    // Together these choose among four endings: "3" with false and true gives the feminine plural
    // "terceras".
    bool masculine, plural;
    const char* words;
    int count;
};

class Ordinal : public ::testing::TestWithParam<OrdinalCase> {};

// The call leaves out the fifth argument, the one that shortens an ordinal before a noun, so "1"
// must come out as the full "primero".
TEST_P(Ordinal, ReadsTheNumber) {
    char out[SPA_LINE_SIZE] = "";
    const OrdinalCase& c = GetParam();
    EXPECT_EQ(SpaOrdinal(out, c.number, c.masculine, c.plural), c.count) << c.number;
    EXPECT_EQ(std::string(out), c.words) << c.number;
}

// Leading zeros do not count, so "0012" reads as 12, and zero falls back to the cardinal "cero".
// Tens and units are separate words: "21" gives "vigésimo primero " and a count of 2.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Ordinal,
    ::testing::Values(OrdinalCase{"1", true, false, "primero ", 1},
                      OrdinalCase{"3", false, true, "terceras ", 1},
                      OrdinalCase{"13", true, false, "decimo tercero ", 2},
                      OrdinalCase{"21", true, false, "vig\xE9simo primero ", 2},
                      OrdinalCase{"100", true, false, "cent\xE9simo ", 1},
                      OrdinalCase{"500", true, false, "quiniento g\xE9simo ", 2},
                      OrdinalCase{"200", false, false, "doscent\xE9sima ", 1},
                      OrdinalCase{"1000", true, false, "mil\xE9simo ", 1},
                      OrdinalCase{"0012", true, false, "duod\xE9" "cimo ", 1},
                      OrdinalCase{"0", true, false, "cero ", 1},
                      OrdinalCase{"5", false, true, "quintas ", 1}));

// Before a masculine singular noun a final primero or tercero loses its o;
// not before a function word or a floor's side, nor in other forms.
TEST(Ordinal, PrimerAndTercerBeforeAMasculineNoun) {
    // Each row adds the word that follows the number in the text. The pairs differ in one thing at
    // a time: "3" is "tercer" before "aviso" but "tercero" before "izquierda", and "2" has no
    // short form at all.
    const struct {
        const char* number;
        bool masculine, plural;
        const char* next;
        const char* words;
    } cases[] = {
        {"1", true, false, "piso", "primer "},
        {"3", true, false, "aviso", "tercer "},
        {"13", true, false, "aviso", "decimo tercer "},
        {"21", true, false, "piso", "vig\xE9simo primer "},
        {"2", true, false, "piso", "segundo "},
        {"3", true, false, "de", "tercero "},
        {"3", true, false, "izquierda", "tercero "},
        {"3", false, false, "factura", "tercera "},
        {"1", true, true, "pisos", "primeros "},
    };
    for (const auto& c : cases) {
        char out[SPA_LINE_SIZE] = "", work[SPA_LINE_SIZE];
        // SpaOrdinalNoun judges the following word, and its result goes straight in as the fifth
        // argument. It gets work uninitialised, as scratch space, while out is made empty again
        // for each row because the ordinal is appended.
        SpaOrdinal(out, c.number, c.masculine, c.plural, SpaOrdinalNoun(work, c.next));
        EXPECT_EQ(std::string(out), c.words) << c.number << " " << c.next;
    }
}

// One word and the form a number takes before it, in the codes of CardinalCase: 0 feminine, 2
// masculine "un", and 1 when the word is not taken as a noun.
struct FormCase {
    const char* word;
    int form;
};

class NounForm : public ::testing::TestWithParam<FormCase> {};

// The buffer is scratch space and is passed uninitialised, so SpaNounForm must not read it before
// writing to it.
TEST_P(NounForm, GuessesTheGender) {
    char work[SPA_LINE_SIZE];
    EXPECT_EQ(SpaNounForm(work, GetParam().word), GetParam().form) << GetParam().word;
}

// Several pairs share an ending but not a gender, such as "camión" and "canción" or "flor" and
// "motor", so a rule on the last letters alone would fail one of each. "CASAS" gives the same as
// "casas". The short words "y", "de" and "es" must stay at 1; "es" in particular must not be taken
// for a plural like "meses".
INSTANTIATE_TEST_SUITE_P(
    Words, NounForm,
    ::testing::Values(FormCase{"casas", 0}, FormCase{"libros", 2}, FormCase{"d\xED" "a", 2},
                      FormCase{"mano", 0}, FormCase{"cami\xF3n", 2}, FormCase{"canci\xF3n", 0},
                      FormCase{"flor", 0}, FormCase{"motor", 2}, FormCase{"luz", 0},
                      FormCase{"arroz", 2}, FormCase{"crisis", 0}, FormCase{"cutis", 2},
                      // A noun of any other ending takes "un" ("veinti\xFAn clientes").
                      FormCase{"pan", 2}, FormCase{"y", 1}, FormCase{"CASAS", 0},
                      FormCase{"kg", 2}, FormCase{"meses", 2}, FormCase{"clientes", 2},
                      FormCase{"de", 1}, FormCase{"es", 1}));

} // namespace
