// The phoneme code table against the transcriber: over the common-word list
// and the cheque phrases every code the transcriber emits is in the table,
// and every code of the table but the pause is emitted by some word (no
// dead code a voice would have to carry).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brazilian/BrzPhoneCodes.h"
#include "brazilian/BrzTranscriber.h"

using namespace brz;

namespace {

// Every word of the list (lines starting with # are comments).
std::vector<BrzWordEntry> ListWords() {
    std::ifstream f(std::string(VANTOR_TEST_DATA) + "/common_words.txt", std::ios::binary);
    std::vector<BrzWordEntry> words;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string w;
        while (in >> w) {
            words.emplace_back();
            words.back().text = w;
        }
    }
    return words;
}

TEST(BrzPhoneCodes, EveryEmittedCodeIsInTheTableAndEveryCodeIsEmitted) {
    std::vector<BrzWordEntry> words = ListWords();
    ASSERT_GT(words.size(), 500u);
    ASSERT_EQ(TranscribeWords(words), 0);
    std::set<std::string> emitted;
    for (const BrzWordEntry& w : words)
        for (const std::string& p : w.phonemes) {
            EXPECT_NE(FindBrzPhoneCode(p), nullptr) << "'" << p << "' from " << w.text;
            emitted.insert(p[0] == '\'' ? p.substr(1) : p);
        }
    for (const BrzPhoneCode& c : BrzPhoneCodes())
        if (c.cls != BrzPhoneClass::Silence) EXPECT_TRUE(emitted.count(c.code)) << c.code;
}

TEST(BrzPhoneCodes, ExactlyOnePauseAndItComesFirst) {
    int silences = 0;
    for (const BrzPhoneCode& c : BrzPhoneCodes())
        silences += c.cls == BrzPhoneClass::Silence;
    EXPECT_EQ(silences, 1);
    EXPECT_STREQ(BrzPhoneCodes()[0].code, "##");
}

TEST(BrzPhoneCodes, LookUpIgnoresTheStressMark) {
    ASSERT_NE(FindBrzPhoneCode("'AA"), nullptr);
    EXPECT_STREQ(FindBrzPhoneCode("'AA")->code, "AA");
    EXPECT_NE(FindBrzPhoneCode("n^"), nullptr);
    EXPECT_EQ(FindBrzPhoneCode("ro"), nullptr);
    EXPECT_STREQ(BrzPhoneClassWord(BrzPhoneClass::Fricative), "Fricativa");
}

} // namespace
