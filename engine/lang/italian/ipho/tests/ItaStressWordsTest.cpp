// The transcriber's stress over frequent words, against a hand-checked
// list (tests/data/stress_words.txt: the stressed syllable counted from the
// end): the rules with the exceptions fitted on witalian and espeak-ng get
// at least 95 % right; the exception look-up and the mark it places.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "ItaPhonetics.h"
#include "ItaStressExceptions.h"

namespace {

// UTF-8 to Latin-1 (the list's accented letters).
std::string Latin1(const std::string& utf8) {
    std::string s;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size())
            s += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        else
            s += static_cast<char>(c);
    }
    return s;
}

// The stressed vowel of a marked transcription, counted from the end.
int MarkFromEnd(const std::string& xsc) {
    int count = 0, marked = -1;
    for (char c : xsc) {
        if (c == '\'') marked = count;
        if (c != 0 && std::strchr("aeiouEO", c)) ++count;
    }
    return marked < 0 ? 0 : count - marked;
}

std::string Transcribe(const std::string& word, const char* tagged = nullptr) {
    char buffer[800] = {};
    ita::ita_g2p(word.c_str(), buffer, 767);
    std::string tag = tagged ? tagged : "";
    char* end = ita::ita_stress_word(buffer, sizeof buffer, tagged ? &tag : nullptr, "", 767);
    return std::string(buffer, static_cast<size_t>(end - buffer));
}

TEST(ItaStressWords, FrequentWordsAreStressedRight) {
    std::ifstream in(std::string(VANTOR_TEST_DATA) + "/stress_words.txt");
    ASSERT_TRUE(in);
    int words = 0, right = 0;
    std::string wrong;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string word;
        int fromEnd = 0;
        row >> word >> fromEnd;
        const std::string xsc = Transcribe(Latin1(word));
        ++words;
        if (MarkFromEnd(xsc) == fromEnd)
            ++right;
        else
            wrong += " " + word + " (" + xsc + ")";
    }
    ASSERT_GE(words, 300);
    std::printf("%d of %d words stressed right (%.1f %%); wrong:%s\n", right, words, 100.0 * right / words,
                wrong.c_str());
    EXPECT_GE(right * 100, words * 95) << wrong;
}

// The tag the tagger gives in a sentence (il numero: a noun; a Torino: read
// as a verb) does not move a word's fitted stress; the rules' own word with
// two readings still goes by its tag.
TEST(ItaStressWords, TheWordsTagKeepsItsFittedStress) {
    struct Case {
        const char* word;
        const char* tag;
        int fromEnd;
    };
    const Case cases[] = {
        {"numero", "CN", 3},   {"povero", "CN", 3},   {"genero", "CN", 3},
        {"libero", "CN", 3},   {"torino", "CV", 2},   {"torino", "CN", 2},
        {"pagano", "CN", 3},   {"restano", "CV", 3},  {"indicano", "CV", 4},
        {"telefonano", "CV", 4}, {"bolzano", "CN", 2}, {"rimini", "CN", 3},
        {"udine", "CN", 3},    {"italiano", "CN", 2}, {"capitano", "CN", 2},
        {"capitano", "CV", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkFromEnd(Transcribe(c.word, c.tag)), c.fromEnd) << c.word << " " << c.tag;
}

TEST(ItaStressWords, ExceptionsAreSortedAndMarkTheirVowel) {
    ASSERT_GT(ita::kStressExceptionCount, 1000u) << "made without witalian";
    for (size_t k = 1; k < ita::kStressExceptionCount; ++k)
        ASSERT_LT(std::strcmp(ita::kStressExceptions[k - 1].xsc, ita::kStressExceptions[k].xsc), 0);
    EXPECT_EQ(ita::MarkVowelFromEnd("makkina", 3), "m'akkina");
    EXPECT_EQ(ita::MarkVowelFromEnd("siJor", 1), "siJ'or");
    EXPECT_EQ(ita::MarkVowelFromEnd("a", 3), "a");
    // A transcription that carries its mark keeps it.
    char buffer[32] = "tSitt'a";
    EXPECT_STREQ((ita::ita_stress_word(buffer, sizeof buffer, nullptr, "", 767), buffer), "tSitt'a");
}

} // namespace
