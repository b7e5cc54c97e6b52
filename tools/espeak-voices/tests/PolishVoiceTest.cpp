// The Polish voice made from espeak-ng (Zofia from pl+f3): its phonemes
// are the 38 output codes of the Polish prosody; every pair of them has a
// unit; every pair with a vowel, a sonorant or the pause on one side, and
// every pair of obstruents of like voicing, has the unit cut for it (a pair
// of unlike voicing, or a voiced obstruent before the pause, is assimilated
// by the synthesiser as by the language and goes through the voicing
// partner; a palatal k or g before a consonant or the pause, which Polish
// does not have, through the plain one); and every unit's marks and signal
// are sane; and the phones the Polish chain gives a word list of the
// language are the voice's, each pair with its own unit but the few of
// unlike voicing the synthesiser assimilates; and ten sentences spoken
// through the engine are each closer (DTW over MFCCs) to espeak-ng's
// rendering of the same sentence than to its rendering of any other (under
// 0.85 of the nearest other).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "SpeechCompare.h"
#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "VoiceTestSteps.h"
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

TEST_P(PolishVoice, CoversTheModulesPhonesOverAWordList) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/pl.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), "zofia", &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const fs::path scratch =
        fs::temp_directory_path() / ("plvoice_" + std::to_string(::getpid()));
    const auto texts = voicetest::WordTexts(fs::path(DATA_DIR) / "polish_words.txt");
    ASSERT_GT(texts.size(), 8u);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "pol",
                                                 "predoc ini abrev except pppp pphp pprp", texts,
                                                 "#", scratch);
    voicetest::ChainReach reach;
    ASSERT_NO_FATAL_FAILURE(voicetest::Reach(phrases, texts, v, nullptr, &reach));
    const auto& [codes, pairs] = reach;
    EXPECT_GE(codes.size(), 34u);
    EXPECT_GT(pairs.size(), 300u);
    // Pairs across a word boundary may keep unlike voicing (the t of "kot
    // gra"): those, and u before w, reach the voicing partner's unit.
    int throughFallback = 0;
    for (const auto& [l, r] : pairs) {
        EXPECT_GT(v.number[v.cell(l, r)], 0) << l << "-" << r << " has no unit";
        if (voicecheck::HasCutUnit(v, *map, l, r)) continue;
        ++throughFallback;
        EXPECT_TRUE(MayGoThroughAFallback(l, r)) << l << "-" << r << " has no unit of its own";
    }
    std::printf("%zu codes, %zu pairs, %d through a fallback\n", codes.size(), pairs.size(),
                throughFallback);
    if (!HasFailure()) fs::remove_all(scratch);
}

// Polish letters of ISO 8859-2 (the engine's code page for Polish) from
// UTF-8; the sentences hold no others beyond ASCII.
std::string Latin2(const std::string& utf8) {
    static const std::vector<std::pair<std::string, char>> kLetters = {
        {"\u0105", '\xB1'}, {"\u0107", '\xE6'}, {"\u0119", '\xEA'}, {"\u0142", '\xB3'},
        {"\u0144", '\xF1'}, {"\u00F3", '\xF3'}, {"\u015B", '\xB6'}, {"\u017A", '\xBC'},
        {"\u017C", '\xBF'}, {"\u0141", '\xA3'}, {"\u015A", '\xA6'}, {"\u017B", '\xAF'}};
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        bool done = false;
        for (const auto& [u, c] : kLetters)
            if (utf8.compare(i, u.size(), u) == 0) {
                out += c;
                i += u.size();
                done = true;
                break;
            }
        if (!done) out += utf8[i++];
    }
    return out;
}

const std::vector<std::string> kSentences = {
    "Dzie\u0144 dobry, jak si\u0119 masz?",
    "M\u00F3j brat mieszka w du\u017Cym mie\u015Bcie.",
    "Na stole le\u017Cy \u015Bwie\u017Cy chleb.",
    "Jutro pojedziemy poci\u0105giem do Krakowa.",
    "Kot \u015Bpi na kanapie w pokoju.",
    "Prosz\u0119 zap\u0142aci\u0107 sto z\u0142otych.",
    "Dzieci bawi\u0105 si\u0119 w ogrodzie.",
    "Lubi\u0119 pi\u0107 kaw\u0119 z mlekiem.",
    "W sobot\u0119 idziemy do kina.",
    "Ta ksi\u0105\u017Cka jest bardzo ciekawa.",
};

TEST_P(PolishVoice, EachSentenceIsClosestToTheSourcesRenderingOfIt) {
    const fs::path scratch =
        fs::temp_directory_path() / ("plspeak_" + std::to_string(::getpid()));
    std::vector<std::string> texts;
    for (const std::string& s : kSentences)
        texts.push_back(Latin2(s));
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "pol", texts, scratch,
                                               "iso8859-2");
    ASSERT_EQ(spoken.size(), kSentences.size());
    std::vector<std::vector<float>> references;
    for (const std::string& s : kSentences)
        references.push_back(voicecheck::EspeakRendering(s, "pl+f3"));
    voicetest::ExpectEachNearestItsReference(spoken, references, kSentences);
    if (!HasFailure()) fs::remove_all(scratch);
}

TEST_P(PolishVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), "zofia");
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Voices, PolishVoice, ::testing::Values("Zofia"));

} // namespace
