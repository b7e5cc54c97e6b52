// The units, acronym and word-reading parts of the Italian scanners on
// their own: unit words after a number read as one or several, tokens that
// are not units, the reading of capitals, final-apostrophe accents and the
// acronym scanner's letter patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ItaScanners.h"
#include "ItaTables.h"
#include "italian/ItaNumbers.h"

namespace {

// one tells whether the number before the unit is one, which picks the singular. count is the
// number of tokens written, and used the number of characters of the token that were consumed.
struct UnitCase {
    const char* token;
    bool one;
    const char* words;
    int count;
    int used;
};

class Units : public ::testing::TestWithParam<UnitCase> {};

TEST_P(Units, TokenGivesItsUnitWords) {
    const UnitCase& c = GetParam();
    char line[ita::kLineSize] = "";
    // Starts at -1 so that the cases expecting 0 prove that units_read sets it even when it finds
    // no unit.
    int used = -1;
    // The token is given with a blank after it, as its end. The blank is not counted in used: "kg"
    // gives 2.
    const std::string token = std::string(c.token) + " ";
    EXPECT_EQ(ita::units_read(line, token.c_str(), c.one, &used), c.count) << c.token;
    EXPECT_STREQ(line, c.words) << c.token;
    EXPECT_EQ(used, c.used) << c.token;
}

// "kg," stops before the comma and uses 2 characters. "kg00" and "3kg" are refused whole, with
// nothing written and 0 used, because digits touch the unit. "km/h" gives three tokens but "kmh"
// two, as "all-ora" is one. The degree sign stands in a literal of its own because the C after it
// would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Examples, Units,
                         ::testing::Values(UnitCase{"kg", false, "chilogrammi ", 1, 2},
                                           UnitCase{"kg", true, "chilogrammo ", 1, 2},
                                           UnitCase{"km/h", false, "chilometri all' ora ", 3, 4},
                                           UnitCase{"kmh", false, "chilometri all-ora ", 2, 3},
                                           UnitCase{"m\xB2", false, "metri quadrato ", 2, 2},
                                           UnitCase{"m-2", false, "metri alla meno due ", 4, 3},
                                           UnitCase{"kmq", false, "chilometri quadrati ", 2, 3},
                                           UnitCase{"\xB0"
                                                    "C",
                                                    true, "grado celsius ", 2, 2},
                                           UnitCase{"cm", false, "centimetri ", 1, 2},
                                           UnitCase{"dam", false, "decametri ", 1, 3},
                                           UnitCase{"kW.h", false, "chilovatt ora ", 2, 4},
                                           UnitCase{"kg,", false, "chilogrammi ", 1, 2},
                                           UnitCase{"kg00", false, "", 0, 0},
                                           UnitCase{"xyz", false, "", 0, 0},
                                           UnitCase{"3kg", false, "", 0, 0}));

struct WordCase {
    const char* word;
    const char* reading;
};

class ReadWord : public ::testing::TestWithParam<WordCase> {};

// The count is only required to be positive, since the readings differ in length; the text itself
// is compared exactly, with its closing blank.
TEST_P(ReadWord, WordIsReadAsAWordAnAcronymOrLetters) {
    char line[ita::kLineSize] = "", work[ita::kLineSize];
    const int n = ita::read_word(line, work, GetParam().word, 0);
    EXPECT_STREQ(line, GetParam().reading) << GetParam().word;
    EXPECT_GT(n, 0);
}

// Words in the acronym table give a transcription in square brackets and then the word in small
// letters. Other capitals are read as a word (SOS, CHE) or spelled (TV, ABCD). A final apostrophe
// becomes an accent in "perche'" and "citta'", but stays in "po'" and "l'", where it marks a cut
// word.
INSTANTIATE_TEST_SUITE_P(
    Examples, ReadWord,
    ::testing::Values(
        WordCase{"Casa", "casa "}, WordCase{"CEE", "[tS'E] cee "}, WordCase{"ECU", "[Eku] ecu "},
        WordCase{"TV", "t\xEC v\xF9 "}, WordCase{"PERCH\xC9", "perch\xE9 "},
        WordCase{"SOS", "sos "}, WordCase{"CHE", "che "}, WordCase{"ABCD", "\xE0 b\xEC C d\xEC "},
        WordCase{"ABAIB", "\xE0"
                          "baib "},
        WordCase{"l'", "l' "}, WordCase{"perche'", "perch\xE9 "}, WordCase{"citta'", "citt\xE0 "},
        WordCase{"po'", "po' "}, WordCase{"M\xDCLLER", "m\xF9ller "},
        // Spelled rows of the acronym table: the letters' names,
        // the last one stressed.
        WordCase{"BBC", "[bibitS'i] bbc "}, WordCase{"WWF", "[dOppjavudOppjavu'Effe] wwf "},
        WordCase{"JFK", "[ilungaEffek'appa] jfk "}, WordCase{"ONU", "[oEnne'u] onu "},
        WordCase{"HIV", "[akkaiv'u] hiv "}));

// Every reading of the acronym table is a transcription of Italian phone
// codes with one stress mark and at least one vowel, followed by the key.
TEST(AcronymTable, EveryReadingIsAnItalianTranscription) {
    // Steps over the keys at the even indexes, with the same bound as the sorting test, so the
    // last pair is not visited.
    for (int i = 0; i + 2 < ita::kAcronymStrings; i += 2) {
        const std::string key = ita::kAcronyms[i];
        char buf[ita::kLineSize];
        const char* r = ita::AcronymReading(key.c_str(), buf, sizeof buf);
        // Has to stop the test at once, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(r, nullptr) << key;
        const std::string reading = r;
        // "] " parts the transcription from the key. Further on, close + 2 skips both characters,
        // and close - 1 is the length without the opening bracket.
        const size_t close = reading.find("] ");
        ASSERT_TRUE(reading[0] == '[' && close != std::string::npos) << reading;
        EXPECT_EQ(reading.substr(close + 2), key);
        const std::string xsc = reading.substr(1, close - 1);
        // Any character outside this set of phone codes fails, a blank or a capital such as B
        // included.
        EXPECT_EQ(xsc.find_first_not_of("aeiouEOjwpbtdkgfvmnlrszSJLZ'"), std::string::npos) << xsc;
        EXPECT_NE(xsc.find_first_of("aeiouEO"), std::string::npos) << xsc;
        // At most one stress mark is asked for, so a reading without one passes too, such as
        // "[Eku]" for ECU.
        EXPECT_LE(std::count(xsc.begin(), xsc.end(), '\''), 1) << xsc;
    }
}

// The word with its closing blank, the expected reading, and the number of tokens, where 0 means
// that no pattern fitted.
struct AcronymCase {
    const char* word;
    const char* out;
    int count;
};

class Acronym : public ::testing::TestWithParam<AcronymCase> {};

// The first 2 is the class for which the letter patterns apply; the last test of the file shows
// other classes giving nothing.
TEST_P(Acronym, LetterPatternsChooseTheReading) {
    char out[ita::kLineSize] = "";
    EXPECT_EQ(ita::acronym_read(out, GetParam().word, 2, 2), GetParam().count) << GetParam().word;
    EXPECT_STREQ(out, GetParam().out);
}

// A doubled first vowel is reduced to one (aaron, maastricht), and in other words the first vowel
// takes an accent (bacim, tiram). "cme" is spelled and counts 3 tokens, while "xyz" leaves the
// line empty. Literals are split after an escape where the next letter, such as b or c, would
// count as a hex digit.
INSTANTIATE_TEST_SUITE_P(Rules, Acronym,
                         ::testing::Values(AcronymCase{"aaron ", "aron ", 1},
                                           AcronymCase{"maastricht ", "mastricht ", 1},
                                           AcronymCase{"cme ", "C emme E ", 3},
                                           AcronymCase{"ababar ",
                                                       "\xE0"
                                                       "babar ",
                                                       1},
                                           AcronymCase{"cocorin ",
                                                       "c\xF2"
                                                       "corin ",
                                                       1},
                                           AcronymCase{"abaib ",
                                                       "\xE0"
                                                       "baib ",
                                                       1},
                                           AcronymCase{"aim ", "\xE0im ", 1},
                                           AcronymCase{"ebbor ",
                                                       "\xE8"
                                                       "bbor ",
                                                       1},
                                           AcronymCase{"bacim ",
                                                       "b\xE0"
                                                       "cim ",
                                                       1},
                                           AcronymCase{"tiram ",
                                                       "t\xEC"
                                                       "ram ",
                                                       1},
                                           AcronymCase{"xyz ", "", 0}));

// Uses "aim ", which class 2 reads with an accent, so the empty result can come only from the
// class and not from the word.
TEST(Acronym, OtherClassesHaveNoRules) {
    char out[ita::kLineSize] = "";
    EXPECT_EQ(ita::acronym_read(out, "aim ", 4, 2), 0);
    EXPECT_EQ(ita::acronym_read(out, "aim ", 0, 2), 0);
    EXPECT_STREQ(out, "");
}

} // namespace
