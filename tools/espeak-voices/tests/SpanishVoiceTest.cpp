// The Spanish voices made from espeak-ng (Lucia from es+f3, Mateo from es):
// every phone sorb gives a word list of the language is a phoneme of the
// voice, and every pair of phones that occurs there has the unit cut for
// it (or, for the pauses and the one code that shares another's units,
// that code's unit), never a fallback's or the wildcard; every unit's marks
// and signal are sane; and ten sentences spoken through the engine are each
// closer (DTW over MFCCs) to espeak-ng's rendering of the same sentence
// than to its rendering of any other, by a clear margin (the same-sentence
// distance under 0.85 of the nearest other).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "SpeechCompare.h"
#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "VoiceTestSteps.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChain = "predoc ini abrev except spps sorb";

// Windows-1252.
const std::vector<std::string> kSentences = {
    "El perro de mi vecino come chocolate.",
    "Ma\xF1" "ana vamos a la playa con mis amigos.",
    "La cuenta tiene mil doscientos euros.",
    "Hoy hace mucho calor en la ciudad.",
    "Pagar\xE9 el cheque el lunes por la tarde.",
    "Mi hermana trabaja en un hospital grande.",
    "Los ni\xF1os juegan en el jard\xEDn.",
    "Quiero un caf\xE9 con leche, por favor.",
    "El tren sale a las ocho y media.",
    "La llave est\xE1 debajo de la puerta.",
};

using voicetest::VoiceCase;

fs::path Scratch(const std::string& what) {
    return voicetest::Scratch("esvoice", what);
}

class SpanishVoice : public ::testing::TestWithParam<VoiceCase> {
  protected:
    fs::path Dir() const { return fs::path(VOICES_DIR) / GetParam().name; }
};

TEST_P(SpanishVoice, CoversTheModulesPhonesWithRealUnits) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/es.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const fs::path scratch = Scratch(std::string("words_") + GetParam().name);
    const auto texts = voicetest::WordTexts(fs::path(DATA_DIR) / "spanish_words.txt");
    ASSERT_GT(texts.size(), 15u);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "spa", kChain, texts,
                                                 "PA", scratch);
    voicetest::ChainReach reach;
    ASSERT_NO_FATAL_FAILURE(voicetest::Reach(phrases, texts, v, &*map, &reach));
    const auto& [codes, pairs] = reach;
    // The word list reaches nearly the whole alphabet and many pairs.
    EXPECT_GE(codes.size(), 33u);
    EXPECT_GT(pairs.size(), 350u);
    for (const auto& [l, r] : pairs)
        EXPECT_TRUE(voicecheck::HasCutUnit(v, *map, l, r))
            << l << "-" << r << " has no unit of its own (unit " << v.number[v.cell(l, r)] << ")";
    if (!HasFailure()) fs::remove_all(scratch);
}

TEST_P(SpanishVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

TEST_P(SpanishVoice, EachSentenceIsClosestToTheSourcesRenderingOfIt) {
    const fs::path scratch = Scratch(std::string("speak_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "spa", kSentences, scratch);
    ASSERT_EQ(spoken.size(), kSentences.size());
    std::vector<std::vector<float>> references;
    for (const std::string& s : kSentences)
        references.push_back(voicecheck::EspeakRendering(voicecheck::Utf8(s), GetParam().source));
    voicetest::ExpectEachNearestItsReference(spoken, references, kSentences);
    if (!HasFailure()) fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Voices, SpanishVoice,
                         ::testing::Values(VoiceCase{"Lucia", "lucia", "es+f3"},
                                           VoiceCase{"Mateo", "mateo", "es"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
