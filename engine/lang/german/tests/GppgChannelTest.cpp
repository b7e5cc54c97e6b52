// gppg at its place in a German channel (predoc ini abrev except gppg), run
// by the sonaro-run driver on plain item files: German text comes out as
// one SYC_GER_HLP item per word and punctuation mark, with the frame's
// SYC_ALL_PRE_WORD / SYC_ALL_PRE_SEPR words beside them; under a Brazilian
// voice the words pass through untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

std::vector<std::string> RunChannel(const std::string& items) {
    return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData("canaux_ger.dsc"),
                                     TestData("voix.dsc"), "ger", items);
}

std::vector<std::string> HlpLines(const std::vector<std::string>& lines) {
    std::vector<std::string> hlp;
    for (const std::string& l : lines)
        if (l.rfind("SYC_GER_HLP", 0) == 0) hlp.push_back(l);
    return hlp;
}

TEST(GppgChannel, SentenceWithATimeGivesTheseHlpItemsInOrder) {
    const std::vector<std::string> lines =
        RunChannel("SYC_TXT          {Es ist 12:30 Uhr.}\nSYC_FLUSH        3\n");
    // Words leave in code page 437; a capitalised word after the first of
    // its sentence is lower-cased and commented "+".
    const std::vector<std::string> expected = {
        "SYC_GER_HLP      {punct= :comment=_SEPR_:}",
        "SYC_GER_HLP      {word=es:comment=_WORD_:}",
        "SYC_GER_HLP      {word=ist:comment=_WORD_:}",
        "SYC_GER_HLP      {word=zw^\x94lf:comment=_HOUR_:}",
        "SYC_GER_HLP      {word=uhr:comment=+:}",
        "SYC_GER_HLP      {word=dr^ei\xE1ig:comment=_HOUR_:}",
        "SYC_GER_HLP      {punct=.:eos=yes:}",
    };
    EXPECT_EQ(HlpLines(lines), expected);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "SYC_FLUSH        3");
}

TEST(GppgChannel, OtherVoicesWordsPassThrough) {
    const std::vector<std::string> lines =
        RunChannel("SYC_VOX          Ana\nSYC_TXT          {Ola 21}\nSYC_FLUSH        3\n");
    const std::string words =
        sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
            if (l.rfind("SYC_GER_HLP", 0) == 0) return *w = "hlp", true;
            if (l.rfind("SYC_PTM_WORD", 0) != 0) return false;
            const size_t a = l.find('{') + 1;
            *w = l.substr(a, l.rfind('}') - a);
            return true;
        });
    // Only the separator after the front end's code-page item is gppg's.
    EXPECT_EQ(words, "hlp Ola 21");
}

} // namespace
