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
// unlike voicing the synthesiser assimilates.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "polish/PrpModel.h"

extern char** environ;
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

// The word list's words, as texts of twenty sentences each.
std::vector<std::string> WordTexts() {
    std::ifstream f(std::string(DATA_DIR) + "/polish_words.txt", std::ios::binary);
    std::vector<std::string> texts;
    int n = 0;
    for (std::string w; std::getline(f, w);) {
        if (w.empty() || w[0] == '#') continue;
        if (n++ % 20 == 0) texts.emplace_back();
        texts.back() += w + ". ";
    }
    return texts;
}

// The Polish chain's phones do not depend on the voice: it runs with the
// synthetic Polish voice's files (the voice has no channel of its own yet).
TEST_P(PolishVoice, CoversTheModulesPhonesOverAWordList) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/pl.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), "zofia", &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const fs::path scratch =
        fs::temp_directory_path() / ("plvoice_" + std::to_string(::getpid()));
    const fs::path chainVoice = scratch / "chain";
    std::string exe = MAKE_TEST_VOICE_PATH, d = chainVoice.string(), opt = "--lang", lang = "polish";
    char* argv[] = {exe.data(), d.data(), opt.data(), lang.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto texts = WordTexts();
    ASSERT_GT(texts.size(), 8u);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, chainVoice, "pol",
                                                 "predoc ini abrev except pppp pphp pprp", texts,
                                                 "#", scratch);
    std::set<std::string> codes;
    std::set<std::pair<std::string, std::string>> pairs;
    for (size_t t = 0; t < phrases.size(); ++t) {
        ASSERT_FALSE(phrases[t].empty()) << "the chain failed on: " << texts[t];
        for (size_t k = 0; k < phrases[t].size(); ++k) {
            ASSERT_TRUE(v.index.count(phrases[t][k])) << "no phoneme " << phrases[t][k];
            codes.insert(phrases[t][k]);
            if (k + 1 < phrases[t].size()) pairs.insert({phrases[t][k], phrases[t][k + 1]});
        }
    }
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

TEST_P(PolishVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), "zofia");
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Voices, PolishVoice, ::testing::Values("Zofia"));

} // namespace
