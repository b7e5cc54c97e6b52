// ippi at its place in an Italian channel (predoc ini abrev except ippi),
// run by the sonaro-run driver on plain item files: Italian text comes out
// as one SYC_ITA_HLP item per word, bracket and punctuation mark, with a
// sentence mark after each sentence's end; after a switch to a Brazilian
// voice the words pass through untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

// Runs the channel on `items` (item text lines); returns the output lines.
std::vector<std::string> RunChannel(const std::string& items) {
    return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData("canaux_ita.dsc"),
                                     TestData("voix.dsc"), "ita", items);
}

// The words of the HLP items ("(" and ")" for brackets), "|" for marks,
// the text of other word items in <>.
std::string Words(const std::vector<std::string>& lines) {
    return sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
        if (l.rfind("SYC_ITA_HLP", 0) == 0) {
            for (const char* key : {"{word=", ":word=", "{punct=", "{bracket="}) {
                const size_t a = l.find(key);
                if (a == std::string::npos) continue;
                const size_t b = a + std::strlen(key);
                *w = l.substr(b, l.find(':', b) - b);
                break;
            }
            return true;
        }
        if (l.rfind("SYC_PTM_WORD", 0) == 0) {
            const size_t a = l.find('{') + 1;
            *w = "<" + l.substr(a, l.rfind('}') - a) + ">";
            return true;
        }
        return false;
    });
}

struct PhraseCase {
    const char* items;
    const char* words;
};

class IppiChannel : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(IppiChannel, TextBecomesOneItemPerWord) {
    EXPECT_EQ(Words(RunChannel(GetParam().items)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, IppiChannel,
    ::testing::Values(
        PhraseCase{"SYC_TXT          {Ho 21 anni. Costa 3,50 \x80}\nSYC_FLUSH        3\n",
                   "ho ventun anni . | costa ( tre euro e cinquanta centesimi )"},
        PhraseCase{"SYC_TXT          {Il Dott. Rossi arriva alle 10:30.}\nSYC_FLUSH        3\n",
                   "il dottor rossi arriva alle ( dieci e mezza ) . |"},
        PhraseCase{"SYC_TXT          {Ciao.}\nSYC_VOX          Ana\nSYC_TXT          {Ola 21}\n"
                   "SYC_FLUSH        3\n",
                   "ciao . | <Ola> <21>"}));

} // namespace
