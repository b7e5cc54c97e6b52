// Polish cardinal and ordinal number words in their cases and genders, and
// the number class of a count.
#include <gtest/gtest.h>

#include <string>

#include "polish/Latin2.h"
#include "polish/PolNumbers.h"

namespace {

// One row for both number tables. The digits stay text so that rows can hold leading zeros,
// letters or very long counts. Cardinal and Ordinal pass the fields on and return UTF-8 without
// the final blank, ready to compare with words.
struct NumberCase {
    const char* digits;
    // Going by the expected words, 0 is the nominative (dwie), 1 the genitive (dwóch), 2 the
    // dative (trzeciemu), 4 the instrumental (trzema) and 5 the locative (milionie).
    int gramCase;
    // Going by the expected words, 1 is masculine (jeden), 2 feminine (jedna), 3 neuter (pierwsze)
    // and 4 masculine personal (5 in the nominative gives pięciu). The ordinal rows also use 0 for
    // the masculine (pierwszy).
    int gender;
    const char* words; // UTF-8, without the final blank
};

// Checks two more promises of pol_cardinal besides the words: the text ends in a blank, and the
// return value is the number of words added.
std::string Cardinal(const NumberCase& c) {
    // Must start as an empty string, because pol_cardinal appends to what the line already holds.
    char out[pol::kPolLineSize] = "";
    const int n = pol::pol_cardinal(out, c.digits, c.gramCase, c.gender);
    std::string s = pol::Utf8OfLatin2(out);
    EXPECT_EQ(s.back(), ' ') << c.digits;
    s.pop_back();
    // Counted after the final blank is gone, so words are the inner blanks plus one: "dwa miliony
    // jeden" has two blanks and must have returned 3.
    int words = 1;
    for (char ch : s)
        words += ch == ' ';
    EXPECT_EQ(n, words) << c.digits;
    return s;
}

// Unlike Cardinal, this leaves the return value and the final blank unchecked. An empty result
// comes back as it is, so that the comparison with the expected words fails in the ordinary way.
std::string Ordinal(const NumberCase& c) {
    char out[pol::kPolLineSize] = "";
    pol::pol_ordinal(out, c.digits, 0, c.gramCase, c.gender);
    std::string s = pol::Utf8OfLatin2(out);
    if (!s.empty()) s.pop_back();
    return s;
}

class Cardinals : public ::testing::TestWithParam<NumberCase> {};
TEST_P(Cardinals, DigitsGiveTheWords) {
    EXPECT_EQ(Cardinal(GetParam()), GetParam().words) << GetParam().digits;
}
// Text with no digits reads as zero, and a single thousand or million has no "jeden" before it.
// The scale noun follows its own group: 22000 takes tysiące, but 12000 and 21000 take tysięcy. The
// 19-digit row shows the limit of six groups of three: the leading 1 is dropped and reading starts
// at 234 kwadryliony.
INSTANTIATE_TEST_SUITE_P(
    Table, Cardinals,
    ::testing::Values(NumberCase{"0", 0, 1, "zero"}, NumberCase{"00", 0, 1, "zero"},
                      NumberCase{"abc", 0, 1, "zero"}, NumberCase{"1", 0, 1, "jeden"},
                      NumberCase{"1", 0, 2, "jedna"}, NumberCase{"1", 1, 1, "jednego"},
                      NumberCase{"2", 0, 2, "dwie"}, NumberCase{"12", 0, 1, "dwanaście"},
                      NumberCase{"22", 1, 1, "dwudziestu dwóch"},
                      NumberCase{"1000", 0, 1, "tysiąc"}, NumberCase{"2000", 0, 1, "dwa tysiące"},
                      NumberCase{"5000", 0, 1, "pięć tysięcy"},
                      NumberCase{"11000", 0, 1, "jedenaście tysięcy"},
                      NumberCase{"12000", 0, 1, "dwanaście tysięcy"},
                      NumberCase{"21000", 0, 1, "dwadzieścia jeden tysięcy"},
                      NumberCase{"22000", 0, 1, "dwadzieścia dwa tysiące"},
                      NumberCase{"1000000", 0, 1, "milion"}, NumberCase{"1001", 0, 1, "tysiąc jeden"},
                      NumberCase{"2000001", 0, 1, "dwa miliony jeden"},
                      NumberCase{"100", 1, 1, "stu"}, NumberCase{"500", 1, 1, "pięciuset"},
                      NumberCase{"125", 1, 1, "sto dwudziestu pięciu"},
                      NumberCase{"120", 1, 1, "sto dwudziestu"},
                      // The forms the table insists on.
                      NumberCase{"8", 1, 1, "osimiu"}, NumberCase{"2", 2, 1, "dwóm"},
                      NumberCase{"2", 3, 4, "dwóm"}, NumberCase{"20", 0, 4, "dwadziestu"},
                      NumberCase{"18", 4, 1, "osiemnastoma"}, NumberCase{"3", 4, 1, "trzema"},
                      NumberCase{"5", 0, 4, "pięciu"}, NumberCase{"10", 1, 1, "dziesięciu"},
                      NumberCase{"2000", 1, 1, "dwóch tysięcy"},
                      NumberCase{"2500", 1, 1, "dwóch tysięcy pięciuset"},
                      NumberCase{"5000", 4, 1, "pięcioma tysiącami"},
                      NumberCase{"3000000", 5, 1, "trzech milionach"},
                      NumberCase{"1000000", 5, 1, "milionie"},
                      NumberCase{"1000000000", 5, 1, "miliardzie"},
                      NumberCase{"999", 0, 1, "dziewięćset dziewięćdziesiąt dziewięć"},
                      NumberCase{"1234567890123456789", 0, 1,
                                 "dwieście trzydzieści cztery kwadryliony pięćset sześćdziesiąt "
                                 "siedem trylionów osiemset dziewięćdziesiąt miliardów sto "
                                 "dwadzieścia trzy miliony czterysta pięćdziesiąt sześć tysięcy "
                                 "siedemset osiemdziesiąt dziewięć"}));

class Ordinals : public ::testing::TestWithParam<NumberCase> {};
TEST_P(Ordinals, DigitsGiveTheWords) {
    EXPECT_EQ(Ordinal(GetParam()), GetParam().words) << GetParam().digits;
}
// Only the tail of a number turns ordinal: in 1999 "tysiąc dziewięćset" stays cardinal and the
// tens and units both change. In 2500 the hundreds are the tail, giving "dwa tysiące pięćsetny".
// Round thousands fuse into one word, as 20000 does, while 600000 keeps its hundreds apart.
INSTANTIATE_TEST_SUITE_P(
    Table, Ordinals,
    ::testing::Values(NumberCase{"1", 0, 0, "pierwszy"}, NumberCase{"1", 0, 2, "pierwsza"},
                      NumberCase{"3", 0, 2, "trzecia"}, NumberCase{"2", 1, 1, "drugiego"},
                      NumberCase{"21", 0, 0, "dwudziesty pierwszy"}, NumberCase{"100", 0, 0, "setny"},
                      NumberCase{"2000", 0, 0, "dwutysięczny"},
                      NumberCase{"5000", 0, 0, "pięciotysięczny"},
                      NumberCase{"1999", 0, 0, "tysiąc dziewięćset dziewięćdziesiąty dziewiąty"},
                      NumberCase{"20", 5, 1, "dwudziestym"}, NumberCase{"20", 1, 1, "dwudziestego"},
                      NumberCase{"2", 1, 2, "drugiej"}, NumberCase{"1", 0, 3, "pierwsze"},
                      NumberCase{"2", 0, 3, "drugie"}, NumberCase{"3", 2, 1, "trzeciemu"},
                      NumberCase{"12", 0, 2, "dwunasta"}, NumberCase{"17", 1, 2, "siedemnastej"},
                      NumberCase{"300", 0, 0, "trzechsetny"}, NumberCase{"1000", 0, 0, "tysięczny"},
                      NumberCase{"2500", 0, 0, "dwa tysiące pięćsetny"},
                      NumberCase{"20000", 0, 0, "dwudziestotysięczny"},
                      NumberCase{"50000", 0, 0, "pięćdziesięciotysięczny"},
                      NumberCase{"600000", 0, 0, "sześćset tysięczny"}));

TEST(PluralClass, CountsGiveTheirClass) {
    // Class 0 is no count or zero, 1 is one, 2 the counts that take the plural noun (2, 22, 104)
    // and 3 those that take the genitive plural. The teens go by their last two digits, so 114 is
    // 3 although 104 is 2; 21 is 3 as well. Leading zeros do not matter: "01" is 1.
    const std::pair<const char*, int> cases[] = {{"1", 1},  {"01", 1}, {"2", 2},   {"12", 3},
                                                 {"22", 2}, {"5", 3},  {"0", 0},   {"21", 3},
                                                 {"", 0},   {"104", 2}, {"114", 3}, {"000", 0}};
    for (const auto& [digits, cls] : cases)
        EXPECT_EQ(pol::pol_plural_class(digits), cls) << digits;
}

TEST(PolAppend, TheLineIsNeverPassed) {
    char out[pol::kPolLineSize] = "";
    // The line is not cleared between calls, so 200 long numbers pile up far past its size.
    for (int i = 0; i < 200; ++i)
        pol::pol_cardinal(out, "777777777777777777", 0, 1);
    // Equality, not just an upper bound: the text must fill the line up to the last byte, which is
    // kept for the terminating zero. An append that dropped a whole word for lack of room could
    // stop short of this.
    EXPECT_EQ(std::string(out).size(), pol::kPolLineSize - 1);
}

} // namespace
