// The British English voices made from espeak-ng (Harriet from en+f3,
// Oliver from en, espeak-ng's Great Britain voice), with the English data
// the build makes (english-data) in their folders, as installed: their
// phonemes are the codes of maps/en-gb.tsv then the allophones of
// maps/en-gb-units.tsv; every unit's marks and signal are sane; every pair of
// phones the British chain gives a word list has a unit cut for it (or
// shared), never a fallback's or the wildcard; English text spoken by the
// engine process is audible and the engine reports the phones the chain
// gives its words, in order; and ten sentences are each closer (DTW over
// MFCCs) to espeak-ng's rendering of the same sentence than to its
// rendering of any other, by a clear margin.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "SpeechCompare.h"
#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "VoiceTestSteps.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChain = "predoc ini abrev except etkz etag enlp exsc epro";

const std::vector<std::string> kSentences = {
    "The dog next door barks every morning.",
    "Tomorrow we are taking the train to London.",
    "The bill comes to twelve hundred pounds.",
    "The weather is very nice today.",
    "I will pay the cheque on Monday afternoon.",
    "My sister works in a large hospital.",
    "The children are playing in the garden.",
    "I would like a cup of tea with milk, please.",
    "The train leaves at half past eight.",
    "The key is under the door.",
};

using voicetest::VoiceCase;

fs::path Scratch(const std::string& what) {
    return voicetest::Scratch("envoice", what);
}

using voicetest::Rms;

std::optional<buildvoice::PhoneMap> BritishMap(std::string* error) {
    return buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/en-gb.tsv",
                                    {std::string(MAPS_DIR) + "/en-gb-units.tsv"}, error);
}

class EnglishVoice : public ::testing::TestWithParam<VoiceCase> {
  protected:
    fs::path Dir() const { return fs::path(VOICES_DIR) / GetParam().name; }
};

TEST_P(EnglishVoice, HasTheModulesCodesAndItsCountry) {
    std::string error;
    const auto map = BritishMap(&error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    std::vector<std::string> codes;
    for (const buildvoice::PhoneRow& r : map->rows)
        codes.push_back(r.code);
    EXPECT_EQ(codes.size(), 47u + 41u);
    EXPECT_EQ(v.phonemes, codes);
    // The module takes its British variety from the voice line's country.
    std::ifstream f(Dir() / "voix.dsc");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" en.GBR.iso8859-1 "), std::string::npos) << text;
}

TEST_P(EnglishVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

TEST_P(EnglishVoice, CoversTheChainsPhonesOverAWordListWithRealUnits) {
    std::string error;
    const auto map = BritishMap(&error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const fs::path scratch = Scratch(std::string("words_") + GetParam().name);
    const auto texts = voicetest::WordTexts(fs::path(DATA_DIR) / "english_words.txt");
    ASSERT_GT(texts.size(), 15u);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "eng", kChain, texts, "#",
                                                 scratch);
    voicetest::ChainReach reach;
    ASSERT_NO_FATAL_FAILURE(voicetest::Reach(phrases, texts, v, &*map, &reach, 41));
    const auto& [codes, pairs] = reach;
    // The list reaches most of the codes and many pairs.
    EXPECT_GE(codes.size(), 55u);
    EXPECT_GT(pairs.size(), 400u);
    for (const auto& [l, r] : pairs)
        EXPECT_TRUE(voicecheck::HasCutUnit(v, *map, l, r))
            << l << "-" << r << " has no unit of its own (unit " << v.number[v.cell(l, r)] << ")";
    if (!HasFailure()) fs::remove_all(scratch);
}

TEST_P(EnglishVoice, SpeaksTextAudiblyWithItsWordsPhonesInOrder) {
    const std::vector<std::string> texts = {kSentences[0], kSentences[3]};
    const fs::path scratch = Scratch(std::string("order_") + GetParam().name);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "eng", kChain, texts, "#",
                                                 scratch);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "eng", texts, scratch);
    ASSERT_EQ(spoken.size(), texts.size());
    ASSERT_EQ(phrases.size(), texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        ASSERT_TRUE(spoken[t].error.empty()) << texts[t] << ": " << spoken[t].error;
        EXPECT_GT(spoken[t].samples.size(), 16000u) << texts[t]; // over a second
        EXPECT_GT(Rms(spoken[t].samples), 0.02) << texts[t];
        std::vector<std::string> expected, reported;
        for (const std::string& c : phrases[t])
            if (c != "#") expected.push_back(c);
        ASSERT_GT(expected.size(), 15u) << texts[t];
        uint32_t last = 0;
        for (const auto& [code, at] : spoken[t].positions) {
            EXPECT_GE(at, last) << texts[t];
            last = at;
            std::string c = code;
            while (!c.empty() && c.back() == ' ') c.pop_back();
            if (c != "#") reported.push_back(c);
        }
        EXPECT_EQ(reported, expected) << texts[t];
    }
    if (!HasFailure()) fs::remove_all(scratch);
}

TEST_P(EnglishVoice, EachSentenceIsClosestToTheSourcesRenderingOfIt) {
    const fs::path scratch = Scratch(std::string("speak_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "eng", kSentences, scratch);
    ASSERT_EQ(spoken.size(), kSentences.size());
    std::vector<std::vector<float>> references;
    for (const std::string& s : kSentences)
        references.push_back(voicecheck::EspeakRendering(s, GetParam().source));
    voicetest::ExpectEachNearestItsReference(spoken, references, kSentences);
    if (!HasFailure()) fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Voices, EnglishVoice,
                         ::testing::Values(VoiceCase{"Harriet", "harriet", "en+f3"},
                                           VoiceCase{"Oliver", "oliver", "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
