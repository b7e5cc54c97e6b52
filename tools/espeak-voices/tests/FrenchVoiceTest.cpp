// The French voices made from espeak-ng (Margaux from fr+f3, Bastien from
// fr): their phonemes are the codes the French prosody sends (its phone
// table and its two boundary codes); every pair of them has the unit cut
// for it (the rising boundary through the boundary's units), but for the
// few pairs the synthesiser cannot speak as asked, which still have a
// unit; OI and UI, each two source phones, are one unit segment over both;
// and every unit's marks and signal are sane.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "prosodial/PrsTables.h"

namespace fs = std::filesystem;

namespace {

struct VoiceCase {
    const char* name;
    const char* stem;
};

// The codes prosodial sends: its phone rows but the two boundary rows, and
// its boundary codes, blanks dropped.
std::vector<std::string> ProsodyCodes() {
    std::vector<std::string> codes;
    auto trim = [](const char* c) {
        std::string s(c, 2);
        if (s[1] == ' ') s.resize(1);
        return s;
    };
    for (int r = 0; r < fra_prs::PRS_PHONE_COUNT; ++r)
        if (r != fra_prs::PRS_ROW_BOUNDARY && r != fra_prs::PRS_ROW_PAUSE)
            codes.push_back(trim(fra_prs::kPrsPhoneTable[r].code));
    for (const char* b : fra_prs::kPrsBoundaryCodes)
        codes.push_back(trim(b));
    return codes;
}

// The pairs espeak-ng fr does not speak as asked: after u it hears the w
// as its own glide.
const std::set<std::pair<std::string, std::string>> kUnspoken = {{"OU", "W"}, {"OU", "OI"}};

class FrenchVoice : public ::testing::TestWithParam<VoiceCase> {
  protected:
    fs::path Dir() const { return fs::path(VOICES_DIR) / GetParam().name; }
};

TEST_P(FrenchVoice, EveryPairOfTheProsodysCodesHasItsUnit) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/fr.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const std::vector<std::string> codes = ProsodyCodes();
    ASSERT_EQ(codes.size(), v.phonemes.size());
    for (const std::string& c : codes)
        ASSERT_TRUE(v.index.count(c)) << "no phoneme " << c;
    int fallbacks = 0;
    for (const std::string& l : codes)
        for (const std::string& r : codes) {
            ASSERT_GT(v.number[v.cell(l, r)], 0) << l << "-" << r << " has no unit";
            const bool cut = voicecheck::HasCutUnit(v, *map, l, r);
            if (kUnspoken.count({l, r})) {
                ++fallbacks;
                EXPECT_FALSE(cut) << l << "-" << r << " is spoken now: take it off the list";
            } else {
                EXPECT_TRUE(cut) << l << "-" << r << " has no unit of its own";
            }
        }
    EXPECT_EQ(fallbacks, 2);
}

TEST_P(FrenchVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Voices, FrenchVoice,
                         ::testing::Values(VoiceCase{"Margaux", "margaux"},
                                           VoiceCase{"Bastien", "bastien"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
