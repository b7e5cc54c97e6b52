// fppf at its place in a French channel (predoc ini abrev except fppf), run
// by the sonaro-run driver on plain item files: French text comes out as
// one SYC_FRA_HLP item per word and punctuation mark, each punctuation item
// followed by an empty SYC_NIP_F2S, and nothing for the scanner's final
// garbage cell; under a Brazilian voice the words pass through untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

std::vector<std::string> RunChannel(const std::string& items) {
    return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData("canaux_fra.dsc"),
                                     TestData("voix.dsc"), "fra", items);
}

TEST(FppfChannel, GreetingWithATimeGivesExactlyTheseItems) {
    const std::vector<std::string> lines =
        RunChannel("SYC_TXT          {Bonjour, il est 10 h 30.}\nSYC_FLUSH        3\n");
    // The front end's code-page item passes first, with its separator.
    const std::vector<std::string> expected = {
        "SYC_DIACR        Texte accentues",
        "SYC_FRA_HLP      {punct= :comment=_SEPR_:}",
        "SYC_FRA_HLP      {word=Bonjour:comment=_WORD_:}",
        "SYC_FRA_HLP      {punct=,:comment=_PUNCT_:}",
        "SYC_NIP_F2S      ",
        "SYC_FRA_HLP      {word=il:comment=_WORD_:}",
        "SYC_FRA_HLP      {word=est:comment=_WORD_:}",
        "SYC_FRA_HLP      {word=10:comment=_CARDINAL_:}",
        "SYC_FRA_HLP      {word=heures:comment=_NUMBER_UNIT_:}",
        "SYC_FRA_HLP      {word=30:comment=_CARDINAL_:}",
        "SYC_FRA_HLP      {punct=.:eos=yes:}",
        "SYC_NIP_F2S      ",
        "SYC_FLUSH        3",
        "SYC_FIN          STREAM ",
    };
    EXPECT_EQ(lines, expected);
}

TEST(FppfChannel, OtherVoicesWordsPassThrough) {
    const std::vector<std::string> lines =
        RunChannel("SYC_VOX          Ana\nSYC_TXT          {Ola 21}\nSYC_FLUSH        3\n");
    const std::string words =
        sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
            if (l.rfind("SYC_FRA_HLP", 0) == 0) return *w = "hlp", true;
            if (l.rfind("SYC_PTM_WORD", 0) != 0) return false;
            const size_t a = l.find('{') + 1;
            *w = l.substr(a, l.rfind('}') - a);
            return true;
        });
    // Only the separator after the front end's code-page item is fppf's.
    EXPECT_EQ(words, "hlp Ola 21");
}

} // namespace
