// The French voices made from espeak-ng (Margaux from fr+f3, Bastien from
// fr): their phonemes are the codes the French prosody sends (its phone
// table and its two boundary codes); every pair of them has the unit cut
// for it (the rising boundary through the boundary's units), but for the
// few pairs the synthesiser cannot speak as asked, which still have a
// unit; OI and UI, each two source phones, are one unit segment over both;
// and every unit's marks and signal are sane. Installed by the script ./run
// calls (with the French analysis data): the phones the French chain gives
// a word list all have units of their own; a text spoken by the engine
// process is audible, with its words' phones in order; and ten sentences
// spoken through the engine are each closer (DTW over MFCCs) to espeak-ng's
// rendering of the same sentence than to its rendering of any other, by a
// clear margin (the same-sentence distance under 0.85 of the nearest other);
// a long sentence is spoken in several breath groups, with a pause and a
// rising pitch (measured on the sound) before each.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "SpeechCompare.h"
#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "buildvoice/PitchMarks.h"
#include "VoiceTestSteps.h"
#include "prosodial/PrsTables.h"

namespace fs = std::filesystem;

namespace {

extern "C" char** environ;

using voicetest::VoiceCase;

// The French chain from the text to the prosody's phones.
constexpr const char* kChain = "predoc ini abrev except fppf file2sp prosodial";

// Windows-1252.
const std::vector<std::string> kSentences = {
    "Le chat de ma voisine dort sur le canap\xE9.",
    "Demain nous irons \xE0 la plage avec nos amis.",
    "Le ch\xE8que est de mille deux cents euros.",
    "Il fait tr\xE8s chaud dans la ville aujourd'hui.",
    "Je paierai la facture lundi apr\xE8s-midi.",
    "Ma fille travaille dans un grand h\xF4pital.",
    "Les enfants jouent dans le jardin.",
    "Je voudrais un caf\xE9 au lait, s'il vous pla\xEEt.",
    "Le train part \xE0 huit heures et demie.",
    "La cl\xE9 est sous le tapis de la porte.",
};

fs::path Scratch(const std::string& what) {
    return voicetest::Scratch("frvoice", what);
}

// The voices installed as ./run installs them, into a fresh configuration
// folder; the tests that speak use the installed folders.
class Installed : public ::testing::Environment {
  public:
    void SetUp() override {
        config_ = Scratch("config");
        fs::remove_all(config_);
        fs::create_directories(config_);
        std::string bash = "/bin/bash", script = INSTALL_SCRIPT, build = BUILD_DIR;
        std::string xdg = "XDG_CONFIG_HOME=" + config_.string(),
                    engine = "SONARO_CONFIG_DIR=" + (config_ / "Sonaro").string();
        char* argv[] = {bash.data(), script.data(), build.data(), nullptr};
        std::vector<char*> env = {xdg.data(), engine.data()};
        for (char** e = environ; *e != nullptr; ++e)
            env.push_back(*e);
        env.push_back(nullptr);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, bash.c_str(), nullptr, nullptr, argv, env.data()) == 0)
            waitpid(pid, &status, 0);
        ok_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    void TearDown() override { fs::remove_all(config_); }
    static fs::path Voice(const std::string& name) { return config_ / "Sonaro" / "voices" / name; }
    static bool ok() { return ok_; }

  private:
    static inline fs::path config_;
    static inline bool ok_ = false;
};
const auto* const kInstalled = ::testing::AddGlobalTestEnvironment(new Installed);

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
    fs::path InstalledDir() const { return Installed::Voice(GetParam().name); }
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

TEST_P(FrenchVoice, TheChainsPhonesOverAWordListHaveRealUnits) {
    ASSERT_TRUE(Installed::ok());
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/fr.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(InstalledDir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const fs::path scratch = Scratch(std::string("words_") + GetParam().name);
    const auto texts = voicetest::WordTexts(fs::path(DATA_DIR) / "french_words.txt");
    ASSERT_GT(texts.size(), 15u);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, InstalledDir(), "fra", kChain, texts,
                                                 "#", scratch);
    voicetest::ChainReach reach;
    ASSERT_NO_FATAL_FAILURE(voicetest::Reach(phrases, texts, v, &*map, &reach));
    const auto& [codes, pairs] = reach;
    // The word list reaches nearly the whole alphabet and many pairs.
    EXPECT_GE(codes.size(), 33u);
    EXPECT_GT(pairs.size(), 300u);
    for (const auto& [l, r] : pairs)
        EXPECT_TRUE(voicecheck::HasCutUnit(v, *map, l, r) || kUnspoken.count({l, r}))
            << l << "-" << r << " has no unit of its own (unit " << v.number[v.cell(l, r)] << ")";
    if (!HasFailure()) fs::remove_all(scratch);
}

// The phones the engine reports, boundaries and pauses left out.
std::vector<std::string> SpokenPhones(const voicecheck::Spoken& s) {
    std::vector<std::string> out;
    for (const auto& [p, at] : s.positions) {
        std::string code = p.substr(0, p.find_last_not_of(' ') + 1);
        if (!code.empty() && code != "#" && code != "^" && code != "|" && code != "PA") out.push_back(code);
    }
    return out;
}

TEST_P(FrenchVoice, TextIsSpokenAudiblyWithItsWordsPhonesInOrder) {
    ASSERT_TRUE(Installed::ok());
    const fs::path scratch = Scratch(std::string("text_") + GetParam().name);
    const std::string text = "Bonjour, le chat de ma voisine dort dans le jardin.";
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, InstalledDir(), "fra", {text}, scratch);
    ASSERT_EQ(spoken.size(), 1u);
    ASSERT_TRUE(spoken[0].error.empty()) << spoken[0].error;
    EXPECT_GT(spoken[0].samples.size(), 16000u); // over a second
    float peak = 0;
    for (const float x : spoken[0].samples)
        peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 500.0f);
    // The words as the lexicon has them, one after the other. The unstable
    // e of a one-consonant word (le, de) is kept, as the unstable-e rules
    // keep it after any consonant.
    const std::vector<std::string> expected = {"B", "ON", "J", "OU", "R", "L", "EU", "CH", "A", "D", "EU",
                                               "M", "A", "V", "W", "A", "Z", "I", "N", "D", "O", "R",
                                               "D", "AN", "L", "EU", "J", "A", "R", "D", "IN"};
    std::vector<std::string> heard = SpokenPhones(spoken[0]);
    // The prosody may take W A as the one phone OI.
    for (size_t i = 0; i < heard.size(); ++i)
        if (heard[i] == "OI") {
            heard[i] = "A";
            heard.insert(heard.begin() + static_cast<long>(i), "W");
        }
    EXPECT_EQ(heard, expected) << ::testing::PrintToString(SpokenPhones(spoken[0]));
    // And they are the phones the chain gives the text.
    const auto chain = voicecheck::ChainPhones(SONARO_RUN_PATH, InstalledDir(), "fra", kChain, {text}, "#", scratch);
    ASSERT_EQ(chain.size(), 1u);
    std::vector<std::string> phones;
    for (const std::string& c : chain[0])
        if (c != "#" && c != "^" && c != "|" && c != "PA") phones.push_back(c);
    EXPECT_EQ(SpokenPhones(spoken[0]), phones);
    if (!HasFailure()) fs::remove_all(scratch);
}

TEST_P(FrenchVoice, EachSentenceIsClosestToTheSourcesRenderingOfIt) {
    ASSERT_TRUE(Installed::ok());
    const fs::path scratch = Scratch(std::string("speak_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, InstalledDir(), "fra", kSentences, scratch);
    ASSERT_EQ(spoken.size(), kSentences.size());
    std::vector<std::vector<float>> references;
    for (const std::string& s : kSentences)
        references.push_back(voicecheck::EspeakRendering(voicecheck::Utf8(s), GetParam().source));
    voicetest::ExpectEachNearestItsReference(spoken, references, kSentences);
    if (!HasFailure()) fs::remove_all(scratch);
}

// The median pitch (Hz) of the voiced periods whose mark lies in [from, to).
double MedianPitch(const buildvoice::PitchMarks& pm, size_t from, size_t to) {
    std::vector<double> f0;
    for (size_t i = 0; i + 1 < pm.marks.size(); ++i) {
        const auto m = static_cast<size_t>(pm.marks[i]);
        if (m < from || m >= to || !pm.voiced[i] || !pm.voiced[i + 1]) continue;
        f0.push_back(16000.0 / (pm.marks[i + 1] - pm.marks[i]));
    }
    if (f0.empty()) return 0;
    std::nth_element(f0.begin(), f0.begin() + static_cast<long>(f0.size() / 2), f0.end());
    return f0[f0.size() / 2];
}

// A long sentence with two conjunctions is cut into several breath groups:
// the engine pauses between them (twice at least), each group before a
// pause ends on a rise (its last 150 ms above the 350 ms before them) and
// the sentence on a fall.
TEST_P(FrenchVoice, LongSentenceIsCutIntoBreathGroupsWithContinuationRises) {
    ASSERT_TRUE(Installed::ok());
    const fs::path scratch = Scratch(std::string("groups_") + GetParam().name);
    const std::string text = "Le client a pay\xE9 la facture du mois dernier et le fournisseur a livr\xE9 "
                             "toute la marchandise mais la banque attend encore le paiement des frais de dossier.";
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, InstalledDir(), "fra", {text}, scratch);
    ASSERT_EQ(spoken.size(), 1u);
    ASSERT_TRUE(spoken[0].error.empty()) << spoken[0].error;
    const std::vector<float>& x = spoken[0].samples;
    const buildvoice::PitchMarks pm = buildvoice::FindPitchMarks(x, 16000);
    float peak = 0;
    for (const float v : x)
        peak = std::max(peak, std::abs(v));
    const float floor = peak * 0.02f;
    size_t first = x.size(), last = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > floor) first = std::min(first, i), last = i;
    ASSERT_GT(last, first + 32000); // over two seconds of speech
    // Pauses: 150 ms or more of near silence between the first and last sound.
    constexpr size_t kTail = 2400, kBefore = 5600;
    std::vector<size_t> pauses; // where each starts
    size_t quiet = 0;
    for (size_t i = first; i <= last; ++i) {
        if (std::abs(x[i]) < floor) {
            ++quiet;
            continue;
        }
        if (quiet >= kTail) pauses.push_back(i - quiet);
        quiet = 0;
    }
    ASSERT_GE(pauses.size(), 2u) << "fewer than three breath groups";
    for (const size_t p : pauses) {
        ASSERT_GT(p, first + kTail + kBefore);
        const double end = MedianPitch(pm, p - kTail, p), before = MedianPitch(pm, p - kTail - kBefore, p - kTail);
        std::printf("%s: pause at %.2f s, pitch %.0f Hz before it, %.0f Hz over its last 150 ms\n",
                    GetParam().name, static_cast<double>(p) / 16000, before, end);
        EXPECT_GT(end, before * 1.1) << "no rise before the pause at " << p;
    }
    const double end = MedianPitch(pm, last - kTail, last),
                 before = MedianPitch(pm, last - kTail - kBefore, last - kTail);
    EXPECT_LT(end, before) << "the sentence does not end on a fall";
    if (!HasFailure()) fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Voices, FrenchVoice,
                         ::testing::Values(VoiceCase{"Margaux", "margaux", "fr+f3"},
                                           VoiceCase{"Bastien", "bastien", "fr"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
