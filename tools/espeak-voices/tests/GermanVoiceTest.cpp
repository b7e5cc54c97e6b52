// The German voices made from espeak-ng (Greta from de+f3, Lukas from de):
// their phonemes are the German prosody's pause ":" and the 71 codes of
// its phoneme inventory, in its order; every pair of them has the
// unit cut for it (the syllabic consonants through the units they share),
// but for the voiced obstruents before the pause, which the synthesiser
// devoices as German does, and which still have a unit; and every unit's
// marks and signal are sane. With the German data the build makes
// (german-data) in the voice's folder, as installed: German text spoken by
// the engine process is audible and the engine reports the phones the
// chain gives its words, in order; every pair of phones the chain gives a
// word list has a unit cut for it; and ten sentences are each closer (DTW
// over MFCCs) to espeak-ng's rendering of the same sentence than to its
// rendering of any other, by a clear margin.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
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
#include "dpro/PhonemeInventory.h"

namespace fs = std::filesystem;

namespace {

// Spoken devoiced at the utterance's end.
const std::set<std::string> kDevoiced = {"b.", "d.", "g.", "v.", "z.", "jj"};

constexpr const char* kChain = "predoc ini abrev except gppg dmor dpar dpro";

// Windows-1252.
const std::vector<std::string> kSentences = {
    "Der Hund meines Nachbarn bellt jeden Morgen.",
    "Morgen fahren wir mit dem Zug nach Berlin.",
    "Die Rechnung betr\xE4gt zw\xF6lfhundert Euro.",
    "Heute ist das Wetter sehr sch\xF6n.",
    "Ich bezahle den Scheck am Montag.",
    "Meine Schwester arbeitet in einem Krankenhaus.",
    "Die Kinder spielen im Garten.",
    "Ich m\xF6" "chte einen Kaffee mit Milch, bitte.",
    "Der Zug f\xE4hrt um halb neun ab.",
    "Der Schl\xFCssel liegt unter der T\xFCr.",
};

using voicetest::VoiceCase;

fs::path Scratch(const std::string& what) {
    return voicetest::Scratch("devoice", what);
}

using voicetest::Rms;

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

TEST_P(GermanVoice, CoversTheChainsPhonesOverAWordListWithRealUnits) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/de.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const fs::path scratch = Scratch(std::string("words_") + GetParam().name);
    const auto texts = voicetest::WordTexts(fs::path(DATA_DIR) / "german_words.txt");
    ASSERT_GT(texts.size(), 15u);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "ger", kChain, texts, ":",
                                                 scratch);
    voicetest::ChainReach reach;
    ASSERT_NO_FATAL_FAILURE(voicetest::Reach(phrases, texts, v, &*map, &reach, 41));
    const auto& [codes, pairs] = reach;
    // The list reaches most of the inventory and many pairs.
    EXPECT_GE(codes.size(), 45u);
    EXPECT_GT(pairs.size(), 400u);
    for (const auto& [l, r] : pairs)
        EXPECT_TRUE(voicecheck::HasCutUnit(v, *map, l, r) || (r == ":" && kDevoiced.count(l)))
            << l << "-" << r << " has no unit of its own (unit " << v.number[v.cell(l, r)] << ")";
    if (!HasFailure()) fs::remove_all(scratch);
}

TEST_P(GermanVoice, SpeaksTextAudiblyWithItsWordsPhonesInOrder) {
    const std::vector<std::string> texts = {kSentences[0], kSentences[3]};
    const fs::path scratch = Scratch(std::string("order_") + GetParam().name);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "ger", kChain, texts, ":",
                                                 scratch);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "ger", texts, scratch);
    ASSERT_EQ(spoken.size(), texts.size());
    ASSERT_EQ(phrases.size(), texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        ASSERT_TRUE(spoken[t].error.empty()) << texts[t] << ": " << spoken[t].error;
        EXPECT_GT(spoken[t].samples.size(), 16000u) << texts[t]; // over a second
        EXPECT_GT(Rms(spoken[t].samples), 0.02) << texts[t];
        std::vector<std::string> expected, reported;
        for (const std::string& c : phrases[t])
            if (c != ":") expected.push_back(c);
        uint32_t last = 0;
        for (const auto& [code, at] : spoken[t].positions) {
            EXPECT_GE(at, last) << texts[t];
            last = at;
            if (code != ":" && code != ": ") reported.push_back(code);
        }
        EXPECT_EQ(reported, expected) << texts[t];
    }
    if (!HasFailure()) fs::remove_all(scratch);
}

TEST_P(GermanVoice, EachSentenceIsClosestToTheSourcesRenderingOfIt) {
    const fs::path scratch = Scratch(std::string("speak_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "ger", kSentences, scratch);
    ASSERT_EQ(spoken.size(), kSentences.size());
    std::vector<std::vector<float>> references;
    for (const std::string& s : kSentences)
        references.push_back(voicecheck::EspeakRendering(voicecheck::Utf8(s), GetParam().source));
    voicetest::ExpectEachNearestItsReference(spoken, references, kSentences);
    if (!HasFailure()) fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Voices, GermanVoice,
                         ::testing::Values(VoiceCase{"Greta", "greta", "de+f3"},
                                           VoiceCase{"Lukas", "lukas", "de"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
