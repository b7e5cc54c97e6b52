// spps at its place in a Spanish channel (predoc ini abrev except spps),
// run by the sonaro-run driver on plain item files: a phrase comes out as
// one SYC_SPA_HLP item per word, with a sentence mark after each sentence
// end; with a voice of another language the words pass unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

// Runs the channel on `items` (item text lines); returns the output lines.
std::vector<std::string> RunChannel(const std::string& items, const char* voices) {
    return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData("canaux_spa.dsc"), TestData(voices),
                                     "spa", items);
}

// The words (or punctuation) of the HLP items, "|" for marks; separators
// left out.
std::string Words(const std::vector<std::string>& lines) {
    return sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
        if (l.rfind("SYC_SPA_HLP", 0) != 0) return false;
        const size_t a = l.find("{word=");
        const size_t p = l.find("{punct=");
        if (a != std::string::npos)
            *w = l.substr(a + 6, l.find(':', a) - a - 6);
        else if (p != std::string::npos && l.find("_SEPR_") == std::string::npos)
            *w = l.substr(p + 7, l.find(':', p) - p - 7);
        else
            return false;
        return true;
    });
}

struct PhraseCase {
    const char* text;
    const char* words; // code page 437
};

class SppsChannel : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(SppsChannel, PhraseBecomesOneItemPerWord) {
    const std::string items = std::string("SYC_TXT          {") + GetParam().text +
                              "}\nSYC_FLUSH        3\n";
    EXPECT_EQ(Words(RunChannel(items, "voix.dsc")), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, SppsChannel,
    ::testing::Values(
        PhraseCase{"Tengo 21 libros. Sr. Garc\xED" "a", "Tengo veinti\xA3n libros . | se\xA4or Garc\xA1" "a"},
        PhraseCase{"Son las 13:30.", "Son las trece y media . |"},
        PhraseCase{"Cuesta 5,50 \x80.", "Cuesta cinco euros y cincuenta c\x82ntimos . |"},
        PhraseCase{"Hola, amigo", "Hola , amigo"}));

TEST(SppsChannelVoices, OtherLanguageWordsPassUnchanged) {
    const auto lines = RunChannel("SYC_TXT          {Tengo 21 libros}\nSYC_FLUSH        3\n",
                                  "voix_bra.dsc");
    EXPECT_EQ(Words(lines), "");
    int words = 0;
    for (const std::string& l : lines)
        if (l.rfind("SYC_PTM_WORD", 0) == 0) ++words;
    EXPECT_EQ(words, 3);
}

} // namespace
