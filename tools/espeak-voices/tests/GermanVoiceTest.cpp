// The German voices made from espeak-ng (Greta from de+f3, Lukas from de):
// their phonemes are the German prosody's pause ":" and the 71 codes of
// its phoneme inventory, in its order; every pair of them has the
// unit cut for it (the syllabic consonants through the units they share),
// but for the voiced obstruents before the pause, which the synthesiser
// devoices as German does, and which still have a unit; and every unit's
// marks and signal are sane.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "dpro/PhonemeInventory.h"

namespace fs = std::filesystem;

namespace {

// Spoken devoiced at the utterance's end.
const std::set<std::string> kDevoiced = {"b.", "d.", "g.", "v.", "z.", "jj"};

struct VoiceCase {
    const char* name;
    const char* stem;
};

class GermanVoice : public ::testing::TestWithParam<VoiceCase> {
  protected:
    fs::path Dir() const { return fs::path(VOICES_DIR) / GetParam().name; }
};

TEST_P(GermanVoice, EveryPairOfTheInventoryHasItsUnit) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/de.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    std::vector<std::string> codes = {":"};
    for (const char* c : dpro::GermanPhonemes())
        codes.push_back(c);
    ASSERT_EQ(codes.size(), 72u);
    ASSERT_EQ(v.phonemes, codes);
    for (const std::string& l : codes)
        for (const std::string& r : codes) {
            ASSERT_GT(v.number[v.cell(l, r)], 0) << l << "-" << r << " has no unit";
            const bool cut = voicecheck::HasCutUnit(v, *map, l, r);
            if (r == ":" && kDevoiced.count(l))
                EXPECT_FALSE(cut) << l << "-" << r << " is spoken now: take it off the list";
            else
                EXPECT_TRUE(cut) << l << "-" << r << " has no unit of its own";
        }
}

TEST_P(GermanVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Voices, GermanVoice,
                         ::testing::Values(VoiceCase{"Greta", "greta"},
                                           VoiceCase{"Lukas", "lukas"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
