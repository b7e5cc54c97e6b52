// Texts through the whole fppf task (frame, main scanner, number words,
// units and abbreviation scanners, HLP sender): the word/comment of every
// item, code page 437, in order, then the flush.
#include <string>

#include "fppf_harness.h"

namespace {

// One row of the tables below. The reading modes and the French tables are fixed by the harness,
// so a row is only an input and its expected output.
struct ReadingCase {
    // Input bytes are Windows-1252, where \x80 is the euro sign, \xA0 the no-break space and \x9C
    // the oe ligature. The expected items are code page 437, so the same accented letter has
    // different codes in the two columns.
    const char* text;
    // Each item is word/comment, joined by single blanks. Leave out the closing flush, because the
    // test appends " [125]" itself. A [123] after punctuation is its SYC_NIP_F2S.
    const char* items;
};

class FppfReadings : public ::testing::TestWithParam<ReadingCase> {};

// A new harness is built for each row, so a mode tag in one text, such as \S+, cannot change how
// the next row is read, and rows may be added or reordered freely.
TEST_P(FppfReadings, TextGivesTheseItems) {
    FppfHarness h;
    EXPECT_EQ(h.speak(GetParam().text), std::string(GetParam().items) + " [125]");
}

// Zero parts are left unspoken: "0,01" gives only the cent and "8h00" only the hours, while an
// all-zero duration still needs one unit, "zéro seconde". Two decimals are read as cents, but the
// three in "2,125" are read digit by digit after "virgule". "12/05" is taken day first, so 05
// becomes "mai".
INSTANTIATE_TEST_SUITE_P(
    MoneyTimesFractions, FppfReadings,
    ::testing::Values(
        ReadingCase{"1,50 \x80", "un/_MONEY_ euro/_MONEY_ et/_MONEY_ 50/_MONEY_ c\x8Antss/_MONEY_"},
        ReadingCase{"0,01 \x80", "un/_MONEY_ c\x8Antt/_MONEY_"},
        ReadingCase{"2,125 \x80", "2/_MONEY_ virgule/_MONEY_ un/_MONEY_ deux/_MONEY_ cinq/_MONEY_ "
                                  "euros/_MONEY_"},
        ReadingCase{"0h00", "minuit/_HOUR_"},
        ReadingCase{"12h15", "midi/_HOUR_ et/_HOUR_ quart/_HOUR_"},
        ReadingCase{"0:00:00", "z\x82ro/_DURATION_ seconde/_DURATION_"},
        // A range of times: the hyphen is consumed, no punctuation between.
        ReadingCase{"8h00-9h00", "8/_HOUR_ heures/_HOUR_ 9/_HOUR_ heures/_HOUR_"},
        ReadingCase{"3/4", "trois-quarts/_FRACTION_"},
        ReadingCase{"7/8", "sept-huiti\x8Ame/_FRACTION_"},
        ReadingCase{"12/05", "12/_DATES_ mai/_DATES_"},
        ReadingCase{"1/10e", "1/_1_10e_ 10e/_ORDINAL_"},
        ReadingCase{"01 23 45 67 89", "01/_TEL_NUMBER_ 23/_TEL_NUMBER_ 45/_TEL_NUMBER_ "
                                      "67/_TEL_NUMBER_ 89/_TEL_NUMBER_"}));

// A unit is expanded only where the scanner accepts it after that number: "10 A" gives ampères but
// "100 A" keeps the letter, and "KMH" in capitals stays a word. The unit agrees with its number,
// so "1 kg" is singular and "1,5 kg" plural. A leading hyphen is read as "moins"; a trailing one
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndUnits, FppfReadings,
    ::testing::Values(ReadingCase{"10 m-2",
                                  "10/_CARDINAL_ m\x8Atres/_NUMBER_UNIT_ exposant/_NUMBER_UNIT_ "
                                  "moins/_NUMBER_UNIT_ deux/_NUMBER_UNIT_"},
                      ReadingCase{"10 KMH", "10/_CARDINAL_ KMH/_WORD_"},
                      ReadingCase{"1,5 kg", "1,5/_CARDINAL_ kilogrammes/_NUMBER_UNIT_"},
                      ReadingCase{"1 kg", "1/_CARDINAL_ kilogramme/_NUMBER_UNIT_"},
                      ReadingCase{"1 000 000", "un/_CARDINAL_ million/_CARDINAL_"},
                      ReadingCase{"12 pts", "12/_CARDINAL_ points/_NUMBER_UNIT_"},
                      ReadingCase{"100 A", "100/_CARDINAL_ A/_WORD_"},
                      ReadingCase{"10 A", "10/_CARDINAL_ amp\x8Ares/_NUMBER_UNIT_"},
                      ReadingCase{"10 h", "10/_CARDINAL_ heures/_NUMBER_UNIT_"},
                      ReadingCase{"-12", "moins/_CARDINAL_ 12/_CARDINAL_"},
                      ReadingCase{"12-", "12/_CARDINAL_"}, ReadingCase{"1er", "1er/_ORDINAL_"},
                      ReadingCase{"km/h", "km/h/_KM_H_"}));

// Thousands grouped by blanks (or no-break spaces) are one number, as with
// group dots; a year before another number stays apart.
INSTANTIATE_TEST_SUITE_P(
    BlankGroupedNumbers, FppfReadings,
    ::testing::Values(
        ReadingCase{"1 250,75 \x80", "1250/_MONEY_ euros/_MONEY_ et/_MONEY_ 75/_MONEY_ c\x8Antss/_MONEY_"},
        ReadingCase{"1.250,75 \x80", "1250/_MONEY_ euros/_MONEY_ et/_MONEY_ 75/_MONEY_ c\x8Antss/_MONEY_"},
        ReadingCase{"2 500 \x80", "2500/_MONEY_ euros/_MONEY_"},
        ReadingCase{"\x80 1\xA0" "250", "1250/_MONEY_ euros/_MONEY_"},
        ReadingCase{"12 345", "12345/_CARDINAL_"}, ReadingCase{"1 234 567", "1234567/_CARDINAL_"},
        ReadingCase{"1 250,75", "1250,75/_CARDINAL_"},
        ReadingCase{"2 500,5 kg", "2500,5/_CARDINAL_ kilogrammes/_NUMBER_UNIT_"},
        ReadingCase{"3 000", "3/_CARDINAL_ mille/_CARDINAL_"},
        ReadingCase{"2024 500", "2024/_CARDINAL_ 500/_CARDINAL_"}));

// The rows sit close to rule boundaries: two initials give _INITIALS_ but a single one before a
// name gives _NOM_, and three dots end the sentence with "yes" where five give "maybe". Literals
// such as "h\x8A" "ff" are split because a hex escape takes in every hex digit that follows it,
// and f is one.
INSTANTIATE_TEST_SUITE_P(
    TitlesWordsPunctuation, FppfReadings,
    ::testing::Values(
        ReadingCase{"Dr. Dupont", "Docteur/_TITLE_ Dupont/_WORD_"},
        ReadingCase{"p. 12", "p\x82/_TITLE_ 12/_CARDINAL_"},
        ReadingCase{"Louis XIV", "Louis/_WORD_ 14/_CARDINAL_"},
        ReadingCase{"XIXe", "19e/_ORDINAL_"}, ReadingCase{"F.B.I.", "FBI/_TITLE_"},
        ReadingCase{"J. R. Tolkien", "ji/_INITIALS_ hh\x8Arr/_INITIALS_ Tolkien/_WORD_"},
        ReadingCase{"T. Kirk", "Tih/_NOM_ Kirk/_WORD_"},
        ReadingCase{"tous deux", "tou/_2_WORDS_ deux/_WORD_"},
        ReadingCase{"et nunc", "etnunc/_2_WORDS_"},
        ReadingCase{"Fin .....", "Fin/_WORD_ .//maybe [123]"},
        ReadingCase{"Fin ...", "Fin/_WORD_ ...//yes [123]"},
        ReadingCase{"\\S+ abc", "ah/_SPELLED_ b\x82/_SPELLED_ c\x82/_SPELLED_"},
        ReadingCase{"(oui)", "#5 [123] oui/_WORD_ #5 [123]"},
        ReadingCase{"www.exemple.fr", "doublev\x82"
                                      "doublev\x82"
                                      "doublev\x82/_WEB_ poing/_WEB_ Exemple/_WEB_ "
                                      "poing/_WEB_ h\x8A"
                                      "ff/_WEB_ hh\x8Arr/_WEB_"},
        // A character code page 437 lacks ends the word there.
        ReadingCase{"c\x9Cur", "coeur/_WORD_"},
        ReadingCase{"Bonjour, il est 10 h 30.",
                    "Bonjour/_WORD_ ,/_PUNCT_ [123] il/_WORD_ est/_WORD_ 10/_CARDINAL_ "
                    "heures/_NUMBER_UNIT_ 30/_CARDINAL_ .//yes [123]"}));

} // namespace
