// The Polish voice made from espeak-ng (Zofia from pl+f3): its phonemes
// are the 38 output codes of the Polish prosody; every pair of them has a
// unit; every pair with a vowel, a sonorant or the pause on one side, and
// every pair of obstruents of like voicing, has the unit cut for it (a pair
// of unlike voicing, or a voiced obstruent before the pause, is assimilated
// by the synthesiser as by the language and goes through the voicing
// partner; a palatal k or g before a consonant or the pause, which Polish
// does not have, through the plain one); and every unit's marks and signal
// are sane.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "polish/PrpModel.h"

namespace fs = std::filesystem;

namespace {

// The output codes, in the prosody's order, blanks dropped.
std::vector<std::string> OutputCodes() {
    std::vector<std::string> codes;
    for (int r = 0; r < pol::kPrpPhoneRows; ++r) {
        std::string c = pol::kPrpOutputCodes[r];
        if (c[1] == ' ') c.resize(1);
        codes.push_back(c);
    }
    return codes;
}

const std::set<std::string> kVoiced = {"b", "d", "g", "g'", "v", "z", "Z", "z'", "dz", "dZ", "Dz"};
const std::set<std::string> kVoiceless = {"p", "t",  "k",  "k'", "f",  "s",
                                          "S", "s'", "x",  "ts", "tS", "Ts"};

const std::set<std::string> kVowels = {"i", "I", "e", "a", "o", "u"};

// Assimilated pairs; u before w, where the synthesiser hears its own glide;
// a palatal k or g before anything but a vowel, where the language has
// none and the synthesiser drops the palatal glide.
bool MayGoThroughAFallback(const std::string& l, const std::string& r) {
    if (l == "u" && r == "w") return true;
    if ((l == "k'" || l == "g'") && !kVowels.count(r)) return true;
    if (r == "#") return kVoiced.count(l) > 0;
    return (kVoiced.count(l) && kVoiceless.count(r)) || (kVoiceless.count(l) && kVoiced.count(r));
}

class PolishVoice : public ::testing::TestWithParam<const char*> {
  protected:
    fs::path Dir() const { return fs::path(VOICES_DIR) / GetParam(); }
};

TEST_P(PolishVoice, EveryPairOfTheOutputCodesHasAUnitMostTheirOwn) {
    const std::vector<std::string> codes = OutputCodes();
    ASSERT_EQ(codes.size(), 38u);
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/pl.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), "zofia", &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    ASSERT_EQ(v.phonemes.size(), codes.size());
    for (const std::string& c : codes)
        ASSERT_TRUE(v.index.count(c)) << "no phoneme " << c;
    int assimilated = 0;
    for (const std::string& l : codes)
        for (const std::string& r : codes) {
            ASSERT_GT(v.number[v.cell(l, r)], 0) << l << "-" << r << " has no unit";
            const bool cut = voicecheck::HasCutUnit(v, *map, l, r);
            if (MayGoThroughAFallback(l, r)) assimilated += cut ? 0 : 1;
            else EXPECT_TRUE(cut) << l << "-" << r << " has no unit of its own";
        }
    std::printf("%d pairs through a fallback\n", assimilated);
}

TEST_P(PolishVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), "zofia");
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Voices, PolishVoice, ::testing::Values("Zofia"));

} // namespace
