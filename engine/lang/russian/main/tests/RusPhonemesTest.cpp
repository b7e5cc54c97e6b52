// Letter-to-phoneme conversion and allophone codes on stressed words: the
// consonant clusters, the voicing across word boundaries, the reduced and
// fronted vowels, and the phone stepping of the allophone Part's helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rus_words_fixture.h"
#include "russian/RusAllophones.h"
#include "russian/RusPhonemes.h"
#include "russian/RusPhrasing.h"

namespace {

using rus_test::Dos;
using rus_test::FromDos;
using rus_test::Word;

// Takes stressed words through phrasing, letter records, phone groups and allophone codes, and
// compares what comes out as one string per sentence. Convert does the whole run on the fixture's
// can_, whose groups are filled anew for each word, so a word must be printed before the next is
// built. PreviousPhoneFlags lives outside can_ and is cleared in SetUp, so a test does not start
// from the flags of the one before. The voicing tables need no sentence and are checked byte by
// byte without the fixture.
class RusPhonemes : public rus_test::RusWordsFixture {
  protected:
    void SetUp() override {
        RusWordsFixture::SetUp();
        ASSERT_EQ(Load(), 1);
        rus::PreviousPhoneFlags() = 0;
    }
    // The sentence's phone groups word by word ("|" between groups, " "
    // between words), or their allophone codes.
    std::string Convert(const std::string& utf8, bool codes = false) {
        std::vector<Word> words;
        std::vector<std::string> texts;
        // The bound is <= so that an empty text still gives one empty word; after the last word i
        // is size + 1 and the loop ends.
        for (size_t i = 0; i <= utf8.size();) {
            size_t j = utf8.find(' ', i);
            if (j == std::string::npos) j = utf8.size();
            texts.push_back(utf8.substr(i, j - i));
            i = j + 1;
        }
        // A second loop, since texts must have stopped growing before c_str() is taken: a
        // push_back may move the strings and leave earlier pointers dangling.
        for (const std::string& t : texts)
            words.push_back({t.c_str(), " ", {}});
        Sentence(words);
        // PhraseSentence starts from blank marks, so nothing of an earlier Convert in the same
        // test shows through.
        for (int w = 0; w <= rus::kMaxWords; ++w)
            can_.linkMark[w] = ' ', can_.phraseMark[w][0] = 0;
        std::snprintf(can_.endPunct, sizeof can_.endPunct, ".");
        rus::PhraseSentence(&can_);
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
        EXPECT_TRUE(rus::BuildLetterRecords(&can_));
        can_.carry = 0;
        std::string out;
        for (int w = 1; w <= can_.wordCount; ++w) {
            // CodeAllophones is given no word index, so current has to name the word before the
            // two calls.
            can_.current = w;
            rus::BuildWordPhonemes(&can_, w);
            rus::CodeAllophones(&can_);
            if (w > 1) out += " ";
            for (int g = 0; g < can_.groupCount; ++g) {
                if (g) out += "|";
                if (!codes) {
                    out += FromDos(can_.groups[g].phones);
                    continue;
                }
                // A full group has no closing zero, hence the second bound on kGroupPhones.
                for (int i = 0; i < rus::kGroupPhones && can_.groups[g].phones[i]; ++i) {
                    if (i) out += ",";
                    const char* c = can_.groups[g].code[i];
                    // A code is two characters at most and not always ended by a zero, so its
                    // length is taken from the second character: "x" gives one, "t'" two.
                    out += std::string(c, c[1] ? 2 : 1);
                }
            }
        }
        return out;
    }
};

struct PhonemeCase {
    const char* name;
    const char* words;
    const char* phones;
};

class RusPhonemeCases : public RusPhonemes, public ::testing::WithParamInterface<PhonemeCase> {};

TEST_P(RusPhonemeCases, Phones) {
    EXPECT_EQ(Convert(GetParam().words), GetParam().phones);
}

// The last four rows look across the word boundary: з of из turns to С before к but stays З before
// д and before a vowel, and д of сад turns to Т even though a vowel follows in the next word. его
// and мно<го hold the same ending letters, with г read as В in the first and Г in the second.
INSTANTIATE_TEST_SUITE_P(
    Table, RusPhonemeCases,
    ::testing::Values(
        PhonemeCase{"Schastye", "сча<стье", "Щ|А|С|Т|ЙЕ"},
        PhonemeCase{"Sdelatsya", "сде<латься", "З|Д|Е|Л|А|ЦЦ|А"},
        PhonemeCase{"Chto", "что<", "Ш|Т|О"},
        PhonemeCase{"Konechno", "коне<чно", "К|А|Н|Е|Ш|Н|А"},
        PhonemeCase{"Ego", "его<", "И|В|О"},
        PhonemeCase{"Mnogo", "мно<го", "М|Н|О|Г|А"},
        PhonemeCase{"Lyogkiy", "лё<гкий", "Л|О|К|К|И|Й"},
        PhonemeCase{"VPole", "в по<ле", "Ф П|О|Л|Е"},
        PhonemeCase{"IzDoma", "из до<ма", "И|З Д|О|М|А"},
        PhonemeCase{"IzKukhni", "из ку<хни", "И|С К|У|Х|Н|И"},
        PhonemeCase{"IzOkna", "из окна<", "И|З А|К|Н|А"},
        PhonemeCase{"SadUDoma", "са<д у до<ма", "С|А|Т У Д|О|М|А"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same letter gets a code by its place: in мама< the а before the stress is a1 and the
// stressed one a0, while the unstressed last о of ти<хо becomes a4.
TEST_F(RusPhonemes, AllophoneCodes) {
    EXPECT_EQ(Convert("ти<хо", true), "t'|i0|x|a4");
    EXPECT_EQ(Convert("мама<", true), "m|a1|m|a0");
}

TEST_F(RusPhonemes, EveryCodeIsInTheList) {
    const auto& all = rus::AllophoneCodes();
    EXPECT_EQ(all.size(), 28u + 13u + 80u + 1u);
    const std::string codes = Convert("сча<стье сде<латься что< коне<чно его< лё<гкий в по<ле "
                                      "из ку<хни са<д у до<ма щу<ка ёж жи<ть чу<до дя<дя ти<хо",
                                      true);
    std::string code;
    // Runs one step past the end, so that the last code, which has no separator after it, is
    // looked up too.
    for (size_t i = 0; i <= codes.size(); ++i) {
        if (i < codes.size() && codes[i] != '|' && codes[i] != ',' && codes[i] != ' ') {
            code += codes[i];
            continue;
        }
        if (code.empty()) continue;
        // The list holds its codes two characters wide, so "m" is looked up as "m ".
        if (code.size() == 1) code += ' ';
        EXPECT_NE(std::find(all.begin(), all.end(), code), all.end()) << code;
        code.clear();
    }
}

// Convert is called for the phrase marks it leaves in can_; its string is not used.
TEST_F(RusPhonemes, PhraseMarkLengths) {
    Convert("ма<ма па<па");
    EXPECT_EQ(rus::PhraseMarkLength(&can_, 1, 1), 5);
    EXPECT_EQ(rus::PhraseMarkLength(&can_, 2, 2), 3);
    EXPECT_EQ(rus::PhraseMarkLength(&can_, 3, 2), 5);
    EXPECT_EQ(rus::PhraseMarkLength(&can_, 2, 3), 0);
}

TEST(RusVoicing, TablesAreWhole) {
    // Counting over all 256 bytes notices a partner added or lost anywhere. A letter that is its
    // own partner, as Й is in the devoicing table, is nonzero and counts among the seven.
    int voicing = 0, devoicing = 0;
    for (int c = 0; c < 256; ++c) {
        voicing += rus::VoicedPartner(static_cast<unsigned char>(c)) != 0;
        devoicing += rus::DevoicedPartner(static_cast<unsigned char>(c)) != 0;
    }
    EXPECT_EQ(voicing, 10);
    EXPECT_EQ(devoicing, 7);
    EXPECT_EQ(rus::DevoicedPartner(0x89), 0x89); // Й stays Й
    EXPECT_EQ(rus::VoicedPartner(0x99), 0xE9);   // Щ -> щ
    EXPECT_EQ(rus::LatinLetter(0x99), '$');
    EXPECT_EQ(rus::LatinLetter(0xE6), 'c');
    EXPECT_EQ(rus::LatinLetter(0xA0), ' ');
}

} // namespace
