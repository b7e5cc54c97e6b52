// etkz at its place in an English channel (predoc ini abrev except etkz),
// run by the sonaro-run driver on plain item files: a text comes out as
// one SYC_LNGST item per word or punctuation mark with a segment mark after
// each end of sentence, British or American by the voice; under a voice of
// another language the words pass through unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

// Runs the channel on `items` with a voice file; returns the output lines.
std::vector<std::string> RunChannel(const std::string& items, const char* voices) {
    return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData("canaux_eng.dsc"), TestData(voices),
                                     "eng", items);
}

std::string Attr(const std::string& line, const std::string& name) {
    return sonaro_test::ItemAttr(line, name);
}

// Words (or punctuation) of the SYC_LNGST items, "|" for marks, "w:" and
// the text of word items that passed through.
std::string Words(const std::vector<std::string>& lines) {
    return sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
        if (l.rfind("SYC_LNGST", 0) == 0) {
            *w = Attr(l, "word");
            if (w->empty()) *w = Attr(l, "punct");
            if (w->empty()) *w = Attr(l, "bracket");
            return true;
        }
        if (l.rfind("SYC_PTM_WORD", 0) == 0) {
            const size_t a = l.find('{'), b = l.rfind('}');
            *w = "w:" + l.substr(a + 1, b - a - 1);
            return true;
        }
        return false;
    });
}

struct PhraseCase {
    const char* voices;
    const char* text;
    const char* words;
};

class EtkzChannel : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(EtkzChannel, TextBecomesOneItemPerWord) {
    const std::string items = std::string("SYC_TXT          {") + GetParam().text +
                              "}\nSYC_FLUSH        3\n";
    EXPECT_EQ(Words(RunChannel(items, GetParam().voices)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, EtkzChannel,
    ::testing::Values(
        PhraseCase{"voix_gb.dsc", "Meet me at 14:30.", "Meet me at ( half past two ) ( P-M ) . |"},
        PhraseCase{"voix_us.dsc", "Meet me at 14:30.",
                   "Meet me at ( ( fourteen - hours ) - ( thirty - minutes ) ) . |"},
        PhraseCase{"voix_gb.dsc", "It is 12/25/1999.",
                   "It is ( twenty-fifth of December ( nineteen ninety-nine ) ) . |"},
        PhraseCase{"voix_us.dsc", "It is 12/25/1999.",
                   "It is ( December twenty-fifth ( nineteen ninety-nine ) ) . |"},
        PhraseCase{"voix_gb.dsc", "Dr. Smith paid $5.50 for 5 km.",
                   "Doctor Smith paid five dollars and fifty cents for five kilometres . |"},
        PhraseCase{"voix_br.dsc", "Hello world", "w:Hello w:world"}));

TEST(EtkzChannelLayout, WordItemCarriesItsComment) {
    const auto lines = RunChannel("SYC_TXT          {NBC}\nSYC_FLUSH        3\n", "voix_gb.dsc");
    std::string first;
    for (const std::string& l : lines)
        if (l.rfind("SYC_LNGST", 0) == 0) {
            first = l;
            break;
        }
    EXPECT_EQ(Attr(first, "word"), "N");
    EXPECT_EQ(Attr(first, "comment"), "_HC_");
}

} // namespace
