// bppb at its place in a Brazilian channel (predoc ini abrev except bppb),
// run by the sonaro-run driver on plain item files: the cheque program's
// spoken phrases come out as one SYC_BRZ_HLP record per word, with a
// sentence mark after each sentence's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

// Runs the channel on `items` (item text lines); returns the output lines.
std::vector<std::string> RunChannel(const std::string& items) {
    return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData("canaux_brz.dsc"),
                                     TestData("voix.dsc"), "brz", items);
}

// The words of the records, "|" for marks.
std::string Words(const std::vector<std::string>& lines) {
    return sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
        if (l.rfind("SYC_BRZ_HLP", 0) != 0) return false;
        const size_t a = l.find("ortho. : ") + 9;
        *w = l.substr(a, l.find(" / phone.") - a);
        return true;
    });
}

struct PhraseCase {
    const char* text;
    const char* words;
};

class BppbChannel : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(BppbChannel, PhraseBecomesOneRecordPerWord) {
    const std::string items =
        std::string("SYC_TXT          {") + GetParam().text + "}\nSYC_FLUSH        3\n";
    EXPECT_EQ(Words(RunChannel(items)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    ChequePhrases, BppbChannel,
    ::testing::Values(PhraseCase{"Conta 123", "Conta cento e vinte e tr\xEAs . |"},
                      PhraseCase{"Emiss\xE3o em Lisboa", "Emiss\xE3o em Lisboa . |"},
                      PhraseCase{"\xC0 ordem de Jo\xE3o Silva", "\xE0 ordem de Jo\xE3o Silva . |"},
                      PhraseCase{"Cheque Pr\xE9"
                                 "datado a 30 dias",
                                 "Cheque Pr\xE9"
                                 "datado a trinta dias . |"},
                      PhraseCase{"Mil duzentos euros e dez c\xEAntimos",
                                 "Mil duzentos euros e dez c\xEAntimos . |"},
                      PhraseCase{"R$ 10,00. Sr Silva.", "dez reais . | Senhor Silva . |"}));

} // namespace
