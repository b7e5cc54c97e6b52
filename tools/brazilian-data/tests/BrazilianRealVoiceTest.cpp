// The Brazilian voices made from espeak-ng, through the engine process:
// each cheque phrase the engine speaks is closer (DTW over MFCCs) to
// espeak-ng's own rendering of that phrase than to its rendering of any
// other phrase, by a clear margin (the same-phrase distance under 0.85 of
// the nearest other; measured 0.45 to 0.7); and the phoneme positions the
// engine reports are spaced by the durations the prosody gave the phones.
#include <gtest/gtest.h>

#include <espeak-ng/speak_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "buildvoice/PitchMarks.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 60000;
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

std::string Utf8(const std::string& latin1) {
    std::string s;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// --- espeak-ng's rendering ---------------------------------------------

std::vector<float>* gPcm = nullptr;
int OnSynth(short* wav, int n, espeak_EVENT*) {
    if (wav && n > 0) gPcm->insert(gPcm->end(), wav, wav + n);
    return 0;
}

// The phrase as the voice's source speaks it (`source`: the espeak-ng voice).
std::vector<float> Espeak(const std::string& text, const char* source) {
    static const int rate = [] {
        const int r =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        espeak_SetSynthCallback(OnSynth);
        return r;
    }();
    espeak_SetVoiceByName(source);
    std::vector<float> pcm;
    gPcm = &pcm;
    const std::string u = Utf8(text);
    espeak_Synth(u.c_str(), u.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    gPcm = nullptr;
    return buildvoice::Resample(pcm, rate, kRate);
}

// --- MFCC and DTW ------------------------------------------------------

using Frames = std::vector<std::vector<double>>;

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * M_PI / static_cast<double>(len);
        const std::complex<double> w(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> x(1);
            for (size_t j = 0; j < len / 2; ++j) {
                const auto u = a[i + j], v = a[i + j + len / 2] * x;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                x *= w;
            }
        }
    }
}

// 12 cepstra (c1-c12) every 10 ms over 25 ms, 26 mel bands, the
// utterance's mean removed; frames quieter than 40 dB under the loudest
// (the silences around the speech) left out.
Frames Mfcc(const std::vector<float>& x) {
    constexpr int kWin = 400, kHop = 160, kFft = 512, kBands = 26, kCeps = 12;
    auto mel = [](double f) { return 2595 * std::log10(1 + f / 700); };
    const double top = mel(kRate / 2.0);
    Frames out;
    std::vector<double> energy;
    for (size_t s = 0; s + kWin <= x.size(); s += kHop) {
        std::vector<std::complex<double>> a(kFft);
        double e = 0;
        for (int i = 0; i < kWin; ++i) {
            const double v =
                x[s + static_cast<size_t>(i)] * (0.54 - 0.46 * std::cos(2 * M_PI * i / (kWin - 1)));
            a[static_cast<size_t>(i)] = v;
            e += v * v;
        }
        Fft(a);
        std::vector<double> band(kBands, 1e-6);
        for (int k = 1; k < kFft / 2; ++k) {
            const double m = mel(static_cast<double>(k) * kRate / kFft) / top * (kBands + 1);
            const int lo = static_cast<int>(m);
            const double p = std::norm(a[static_cast<size_t>(k)]);
            if (lo >= 1 && lo <= kBands) band[static_cast<size_t>(lo - 1)] += p * (1 - (m - lo));
            if (lo + 1 >= 1 && lo + 1 <= kBands) band[static_cast<size_t>(lo)] += p * (m - lo);
        }
        std::vector<double> c(kCeps);
        for (int q = 1; q <= kCeps; ++q)
            for (int j = 0; j < kBands; ++j)
                c[static_cast<size_t>(q - 1)] += std::log(band[static_cast<size_t>(j)]) *
                                                 std::cos(M_PI * q * (j + 0.5) / kBands);
        out.push_back(c);
        energy.push_back(10 * std::log10(e + 1e-9));
    }
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    Frames kept;
    for (size_t i = 0; i < out.size(); ++i)
        if (energy[i] > loudest - 40) kept.push_back(out[i]);
    std::vector<double> mean(kCeps, 0);
    for (const auto& f : kept)
        for (int q = 0; q < kCeps; ++q)
            mean[static_cast<size_t>(q)] +=
                f[static_cast<size_t>(q)] / static_cast<double>(kept.size());
    for (auto& f : kept)
        for (int q = 0; q < kCeps; ++q)
            f[static_cast<size_t>(q)] -= mean[static_cast<size_t>(q)];
    return kept;
}

// Mean frame distance along the best path.
double Dtw(const Frames& a, const Frames& b) {
    const size_t n = a.size(), m = b.size();
    const double inf = 1e300;
    std::vector<double> prev(m + 1, inf), cur(m + 1, inf);
    std::vector<int> plen(m + 1, 0), clen(m + 1, 0);
    prev[0] = 0;
    for (size_t i = 1; i <= n; ++i) {
        cur[0] = inf;
        for (size_t j = 1; j <= m; ++j) {
            double d = 0;
            for (size_t q = 0; q < a[i - 1].size(); ++q)
                d += (a[i - 1][q] - b[j - 1][q]) * (a[i - 1][q] - b[j - 1][q]);
            d = std::sqrt(d);
            double best = prev[j - 1];
            int len = plen[j - 1];
            if (prev[j] < best) best = prev[j], len = plen[j];
            if (cur[j - 1] < best) best = cur[j - 1], len = clen[j - 1];
            cur[j] = best + d;
            clen[j] = len + 1;
        }
        std::swap(prev, cur);
        std::swap(plen, clen);
    }
    return prev[m] / std::max(1, plen[m]);
}

// --- The engine --------------------------------------------------------

struct Spoken {
    std::vector<float> samples;
    std::vector<std::pair<std::string, uint32_t>> positions; // phoneme, sample byte
};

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
        const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
        const fs::path dir = fs::temp_directory_path() /
                             ("brvoice_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "Orvane TTS Tools.ini")
            << "[KestraPath]\nError=null\n[Voice]\nCustomCmdLine=/c "
            << (voice / "canaux.dsc").string() << " /v " << (voice / "voix.dsc").string() << " /r "
            << (voice / "rsrc.dsc").string() << " /P brz /e " << (dir / "trace.txt").string()
            << " /m\n";
        std::vector<Spoken> out;
        for (size_t p = 0; p < kCount; ++p) {
            platform::ipc::client::StartOptions o;
            o.engine_path = SONARO_PATH;
            o.env = {"SONARO_CONFIG_DIR=" + dir.string()};
            auto started = EngineClient::start(o);
            EXPECT_TRUE(started.ok());
            if (!started.ok()) return {};
            EngineClient& c = *started.value;
            SinkOptions so;
            so.rate = kRate;
            so.bufferBytes = 64000;
            so.wavPath = (dir / ("p" + std::to_string(p) + ".wav")).string();
            AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
            EXPECT_TRUE(sink.open());
            c.set_window_handler(
                [&sink](const platform::ipc::Message& m) { return sink.handle(m); });
            EXPECT_EQ(c.attach(), Status::Ok);
            EXPECT_TRUE(c.connect(kWait).ok());
            auto init = c.init("Voice", 0, kWait);
            EXPECT_TRUE(init.ok() && init.value == wire::kInitDone) << ReadAll(dir / "trace.txt");
            auto spoken = c.speak(std::string("\\alpha{cp1252}") + kPhrases[p] + ".", kWait);
            EXPECT_TRUE(spoken.ok());
            EXPECT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
            c.post_request(wire::REQ_CLOSE);
            c.wait_status(1, kWait);
            c.shutdown(kWait);
            EXPECT_TRUE(sink.close());
            WavContent wav;
            EXPECT_TRUE(ReadWav(so.wavPath, wav));
            Spoken s;
            for (size_t i = 0; i + 1 < wav.samples.size(); i += 2)
                s.samples.push_back(
                    static_cast<int16_t>(static_cast<uint8_t>(wav.samples[i]) |
                                         static_cast<uint8_t>(wav.samples[i + 1]) << 8));
            for (const SinkEvent& e : sink.events()) {
                if (e.message != wire::WM_COPYDATA_MSG || e.kind != wire::COPYDATA_PHONEME_POS)
                    continue;
                auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
                if (r && r->phoneme[0] != 0)
                    s.positions.push_back({std::string(r->phoneme.data(), 2), r->position});
            }
            out.push_back(std::move(s));
        }
        if (!HasFailure()) fs::remove_all(dir);
        return out;
    }
};

TEST_P(BrazilianRealVoice, EachPhraseIsClosestToTheSourcesRenderingOfIt) {
    const std::vector<Spoken>& engine = SpeakAll();
    ASSERT_EQ(engine.size(), kCount);
    std::vector<Frames> reference, ours;
    for (size_t p = 0; p < kCount; ++p) {
        reference.push_back(Mfcc(Espeak(kPhrases[p], GetParam().source)));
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
        // The engine's phones with their lengths; a pause may come as several
        // silence records in a row, taken together.
        std::vector<std::pair<std::string, double>> ours;
        const auto& pos = engine[p].positions;
        for (size_t k = 0; k + 1 < pos.size(); ++k) {
            const double ms = (pos[k + 1].second - pos[k].second) / 2.0 / (kRate / 1000.0);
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
        // The closing pause has no position after it.
        ASSERT_EQ(ours.size() + 1, phones.size()) << "phrase " << p << "\n" << a << "\n" << b;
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
        EXPECT_NEAR(engineMs, prosodyMs, 0.03 * prosodyMs) << "phrase " << p;
        std::printf("phrase %zu: %.1f ms spoken, %.1f ms by the prosody\n", p, engineMs, prosodyMs);
    }
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Voices, BrazilianRealVoice,
                         ::testing::Values(VoiceCase{"Tiago", "pt-br"},
                                           VoiceCase{"Luiza", "pt-br+f3"}));

} // namespace
