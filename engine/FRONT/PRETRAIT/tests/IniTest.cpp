// The word splitting task in a real channel of the task run: null (plain
// input), ini, null (plain output); each case gives the input file and the
// items that must come out.
#include "FrontChannel.h"

#include "Ini.h"

namespace {

// Checks the task's output in a real run from a table of cases: each IniCase names a voice set, an
// input and the item lines expected, which GivesWordsAndSeparators compares after checking the
// run's result. The last test calls the language and voice checks directly, without a run.
struct IniCase {
    const char* label;
    const char* voices;
    std::string input; // text lines become SYC_TXT items; "SYC_..." lines are items
    std::vector<std::string> expected;
};

const std::string kW = "SYC_PTM_WORD {", kS = "SYC_PTM_SEPR { }", kFin = "SYC_FIN STREAM";
std::string W(const std::string& w) {
    return kW + w + "}";
}

class IniSplit : public FrontChannel, public ::testing::WithParamInterface<IniCase> {};

TEST_P(IniSplit, GivesWordsAndSeparators) {
    const IniCase& c = GetParam();
    front_test::RunOptions o;
    o.voices = c.voices;
    auto lines = Compact(Run({"ini"}, c.input, o));
    EXPECT_EQ(runResult_, 0) << trace_;
    EXPECT_EQ(lines, c.expected) << trace_;
}

// Sixty letters against a limit of 25 must come out as 25, 25 and 10.
const std::string k60(60, 'x');

// Under voix_dn.dsc the default voice gets its text unsplit, so the long word case first switches
// to Ana with SYC_VOX; the limit stays the 25 that IniInit chose for the default voice. In the
// case without white space, "b" has no line end and is walked whole, so no separator follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSplit,
    ::testing::Values(IniCase{"HyphenJoinsTheTwoLines",
                              "voix.dsc",
                              front_test::ReadAll(std::string(VANTOR_TEST_DATA) + "/hyphen.txt"),
                              {W("example"), kS, W("is"), kS, kFin}},
                      IniCase{"BlanksGiveOneSeparator",
                              "voix.dsc",
                              "Hello,  world\n",
                              {W("Hello,"), kS, W("world"), kS, kFin}},
                      IniCase{"LoneHyphenIsAWord",
                              "voix.dsc",
                              "a -\nb\n",
                              {W("a"), kS, W("-"), kS, W("b"), kS, kFin}},
                      IniCase{"TextWithoutWhiteSpaceIsWalkedWhole",
                              "voix.dsc",
                              "a\nb",
                              {W("a"), kS, W("b"), kFin}},
                      IniCase{"FlushPassesInPlace",
                              "voix.dsc",
                              "SYC_TXT {ab}\nSYC_FLUSH\n",
                              {W("ab"), kS, "SYC_FLUSH 0", kFin}},
                      IniCase{"LongWordCutAtTheLimit",
                              "voix_dn.dsc",
                              "SYC_VOX Ana\n" + k60 + "\n",
                              {"SYC_VOX Ana", W(k60.substr(0, 25)), kS, W(k60.substr(0, 25)), kS,
                               W(k60.substr(0, 10)), kS, kFin}},
                      IniCase{"VoiceWithoutWordItemsPassesText",
                              "voix_dn.dsc",
                              "two words\n",
                              {"SYC_TXT {two words}", kFin}}),
    [](const ::testing::TestParamInfo<IniCase>& i) { return std::string(i.param.label); });

TEST(IniLanguages, FrontLanguagesAreOneToFiveAndNineToThirteen) {
    // The loop runs one past both ends, so 0, 6 to 8 and 14 must be refused.
    for (int lang = 0; lang <= 14; ++lang)
        EXPECT_EQ(FrontLanguage(lang), (lang >= 1 && lang <= 5) || (lang >= 9 && lang <= 13))
            << lang;
    // Language 10 is a front-end one, so only the code decides here: 0 and 4 lie just outside 1 to
    // 3.
    EXPECT_FALSE(FrontVoiceActive(0, 10));
    EXPECT_TRUE(FrontVoiceActive(3, 10));
    EXPECT_FALSE(FrontVoiceActive(4, 10));
}

} // namespace
