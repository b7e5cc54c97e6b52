// The Brazilian voices made from espeak-ng, through the engine process:
// each cheque phrase the engine speaks is closer (DTW over MFCCs) to
// espeak-ng's own rendering of that phrase than to its rendering of any
// other phrase, by a clear margin (the same-phrase distance under 0.85 of
// the nearest other; measured 0.45 to 0.7); and the phoneme positions the
// engine reports are spaced by the durations the prosody gave the phones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "SpeechCompare.h"

namespace fs = std::filesystem;
using voicecheck::Dtw;
using voicecheck::Frames;
using voicecheck::Mfcc;

namespace {

constexpr int kRate = 16000;

// The phrases the cheque form speaks, Windows-1252 for the engine.
const char* const kPhrases[] = {
    "Conta quatro mil quinhentos e vinte e um",
    "Emiss\xE3o em S\xE3o Paulo",
    "\xC0 ordem de Jos\xE9 da Silva",
    "Cheque Pr\xE9"
    "datado a trinta dias",
    "Mil duzentos e trinta e quatro reais e cinquenta centavos",
};
constexpr size_t kCount = sizeof kPhrases / sizeof kPhrases[0];

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// --- The engine --------------------------------------------------------

using voicecheck::Spoken;

struct VoiceCase {
    const char* name;
    const char* source; // the espeak-ng voice it was made from
};

class BrazilianRealVoice : public ::testing::TestWithParam<VoiceCase> {
  protected:
    // Every phrase spoken with the voice (once for all the tests).
    const std::vector<Spoken>& SpeakAll() {
        static std::map<std::string, std::vector<Spoken>> done;
        auto it = done.find(GetParam().name);
        if (it == done.end() || it->second.size() != kCount)
            it = done.insert_or_assign(GetParam().name, SpeakEach()).first;
        return it->second;
    }

    // Speaks every phrase with the voice; one WAV and one position list each.
    std::vector<Spoken> SpeakEach() {
        const fs::path dir = fs::temp_directory_path() /
                             ("brvoice_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir);
        std::vector<std::string> texts;
        for (const char* p : kPhrases)
            texts.push_back(std::string(p) + ".");
        std::vector<Spoken> out = voicecheck::SpeakTexts(
            SONARO_PATH, fs::path(VOICES_DIR) / GetParam().name, "brz", texts, dir);
        for (const Spoken& s : out)
            EXPECT_TRUE(s.error.empty()) << s.error;
        if (!HasFailure()) fs::remove_all(dir);
        return out;
    }
};

TEST_P(BrazilianRealVoice, EachPhraseIsClosestToTheSourcesRenderingOfIt) {
    const std::vector<Spoken>& engine = SpeakAll();
    ASSERT_EQ(engine.size(), kCount);
    std::vector<Frames> reference, ours;
    for (size_t p = 0; p < kCount; ++p) {
        reference.push_back(
            Mfcc(voicecheck::EspeakRendering(voicecheck::Utf8(kPhrases[p]), GetParam().source)));
        ours.push_back(Mfcc(engine[p].samples));
        ASSERT_GT(ours.back().size(), 30u) << "phrase " << p << " barely spoken";
    }
    for (size_t p = 0; p < kCount; ++p) {
        const double same = Dtw(ours[p], reference[p]);
        double other = 1e300;
        for (size_t q = 0; q < kCount; ++q)
            if (q != p) other = std::min(other, Dtw(ours[p], reference[q]));
        std::printf("phrase %zu: same %.2f, nearest other %.2f\n", p, same, other);
        EXPECT_LT(same, 0.85 * other) << "phrase " << p;
    }
}

// The prosody's phones of a phrase (code, duration in ms): the voice's
// chain up to the prosody, run by sonaro-run on plain items.
std::vector<std::pair<std::string, int>> ProsodyPhones(const fs::path& voice, const fs::path& dir,
                                                       const char* phrase) {
    {
        std::ofstream c(dir / "canaux_psd.dsc");
        c << "PROCES  brz\nIN  standard\nmdl  null\ni/o  plain  " << (dir / "in.txt").string()
          << "\nSYN  standard\nmdl  predoc ini abrev except bppb bgra bfon bpsd\nprm  /n "
             "16000\nOUT  pass\nmdl  null\ni/o  plain  "
          << (dir / "out.txt").string() << "\n";
        std::ofstream(dir / "in.txt", std::ios::binary)
            << "SYC_TXT {" << phrase << ".}\nSYC_FLUSH 0\n";
    }
    const std::string cmd =
        std::string(SONARO_RUN_PATH) + " /c '" + (dir / "canaux_psd.dsc").string() + "' /v '" +
        (voice / "voix.dsc").string() + "' /r '" + (voice / "rsrc.dsc").string() + "' /P brz /e '" +
        (dir / "psd_trace.txt").string() + "' /i '" + (dir / "in.txt").string() + "' /o '" +
        (dir / "out.txt").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "psd_trace.txt");
    std::vector<std::pair<std::string, int>> phones;
    std::istringstream out(ReadAll(dir / "out.txt"));
    std::string line;
    while (std::getline(out, line)) {
        // SYC_PHO  code [start pitch,contour] duration [...]
        if (line.rfind("SYC_PHO", 0) != 0) continue;
        std::istringstream in(line.substr(7));
        std::string code, bracket;
        int ms = 0;
        in >> code;
        std::getline(in, bracket, ']');
        in >> ms;
        phones.push_back({code, ms});
    }
    return phones;
}

// The engine's phoneme positions are spaced by the prosody's durations.
TEST_P(BrazilianRealVoice, PhonePositionsFollowTheProsodysDurations) {
    const std::vector<Spoken>& engine = SpeakAll();
    ASSERT_EQ(engine.size(), kCount);
    const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
    const fs::path dir =
        fs::temp_directory_path() / ("brpsd_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::create_directories(dir);
    for (size_t p = 0; p < kCount; ++p) {
        const auto phones = ProsodyPhones(voice, dir, kPhrases[p]);
        // The engine's phones with their lengths, the last one's to the end
        // of the audio; a pause may come as several silence records in a
        // row, taken together.
        std::vector<std::pair<std::string, double>> ours;
        const auto& pos = engine[p].positions;
        const auto end = static_cast<double>(engine[p].samples.size() * 2);
        for (size_t k = 0; k < pos.size(); ++k) {
            const double next = k + 1 < pos.size() ? pos[k + 1].second : end;
            const double ms = (next - pos[k].second) / 2.0 / (kRate / 1000.0);
            if (!ours.empty() && pos[k].first == "##" && ours.back().first == "##")
                ours.back().second += ms;
            else
                ours.push_back({pos[k].first, ms});
        }
        std::string a, b;
        for (const auto& x : ours)
            a += x.first + ":" + std::to_string(static_cast<int>(x.second)) + " ";
        for (const auto& x : phones)
            b += x.first + ":" + std::to_string(x.second) + " ";
        ASSERT_GT(phones.size(), 5u) << "phrase " << p;
        // The closing pause lasts its time too.
        ASSERT_EQ(ours.size(), phones.size()) << "phrase " << p << "\n" << a << "\n" << b;
        // The leading pause is the unit matcher's own. From the first phone
        // on, each phone and inner pause lasts its time to within two
        // periods (the synthesis rounds each boundary to a period, at most
        // 17 ms at 60 Hz), and the phrase as a whole within 3 %.
        double engineMs = 0, prosodyMs = 0;
        for (size_t k = 1; k < ours.size(); ++k) {
            ASSERT_EQ(ours[k].first, phones[k].first) << "phrase " << p << "\n" << a << "\n" << b;
            EXPECT_NEAR(ours[k].second, phones[k].second, 34.0)
                << "phrase " << p << " phone " << k << "\n"
                << a << "\n"
                << b;
            engineMs += ours[k].second;
            prosodyMs += phones[k].second;
        }
        EXPECT_NEAR(engineMs, prosodyMs, 0.03 * prosodyMs) << "phrase " << p << "\n" << a << "\n" << b;
        std::printf("phrase %zu: %.1f ms spoken, %.1f ms by the prosody\n", p, engineMs, prosodyMs);
    }
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Voices, BrazilianRealVoice,
                         ::testing::Values(VoiceCase{"Tiago", "pt-br"},
                                           VoiceCase{"Luiza", "pt-br+f3"}));

} // namespace
