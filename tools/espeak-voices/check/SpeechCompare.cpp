// MFCC, DTW and espeak-ng's rendering for the voice tests (see
// SpeechCompare.h).
#include "SpeechCompare.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "buildvoice/PitchMarks.h"

namespace voicecheck {

namespace {

// Turns speech into cepstral frames and measures how far two renderings lie apart. Mfcc cuts the
// samples into windows, passes each through Fft and returns normalised frames, which Dtw aligns
// and scores. EspeakRendering makes the reference: OnSynth appends the library's audio to the
// buffer gPcm points at, and the result is resampled to the rate Mfcc assumes. Because of that
// shared pointer and the library's single state, renderings must run one at a time.
constexpr int kRate = 16000;

// In-place radix-2 transform without scaling; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, j being i with its bits mirrored: for n = 8, i = 1
    // pairs with 4 and i = 3 with 6. Testing i < j swaps each pair once.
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

std::vector<float>* gPcm = nullptr;
int OnSynth(short* wav, int n, espeak_EVENT*) {
    // The library calls with a null wav at the end of the synthesis. Returning 0 lets it go on.
    if (wav && n > 0) gPcm->insert(gPcm->end(), wav, wav + n);
    return 0;
}

} // namespace

std::string Utf8(const std::string& latin1) {
    std::string s;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else {
            // Two bytes hold any code up to 0xFF: 0xE9 becomes 0xC3 0xA9.
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

Frames Mfcc(const std::vector<float>& x) {
    constexpr int kWin = 400, kHop = 160, kFft = 512, kBands = 26, kCeps = 12;
    auto mel = [](double f) { return 2595 * std::log10(1 + f / 700); };
    const double top = mel(kRate / 2.0);
    Frames out;
    std::vector<double> energy;
    // Whole windows only: 16000 samples give 98 frames, fewer than 400 give none.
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
        // The small floor keeps the logarithm finite for a band without energy.
        std::vector<double> band(kBands, 1e-6);
        for (int k = 1; k < kFft / 2; ++k) {
            // The bin's place on the mel scale, with band centres at 1 to 26; its power is split
            // between the two nearest. Bin 32 is 1000 Hz, m is about 9.51, so band[8] gets 0.49 of
            // it and band[9] 0.51.
            const double m = mel(static_cast<double>(k) * kRate / kFft) / top * (kBands + 1);
            const int lo = static_cast<int>(m);
            const double p = std::norm(a[static_cast<size_t>(k)]);
            if (lo >= 1 && lo <= kBands) band[static_cast<size_t>(lo - 1)] += p * (1 - (m - lo));
            if (lo + 1 >= 1 && lo + 1 <= kBands) band[static_cast<size_t>(lo)] += p * (m - lo);
        }
        std::vector<double> c(kCeps);
        // Starts at 1: a change of gain adds the same amount to each band's logarithm, which these
        // cosines cancel, the floor aside.
        for (int q = 1; q <= kCeps; ++q)
            for (int j = 0; j < kBands; ++j)
                c[static_cast<size_t>(q - 1)] += std::log(band[static_cast<size_t>(j)]) *
                                                 std::cos(M_PI * q * (j + 0.5) / kBands);
        out.push_back(c);
        energy.push_back(10 * std::log10(e + 1e-9));
    }
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    Frames kept;
    // The loudest frame always passes, so kept is empty only when there were no frames at all.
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

// Keeps two rows of the cost table, with the number of steps on each best path beside them. If
// just one input is empty the result is 1e300; if both are, 0.
double Dtw(const Frames& a, const Frames& b) {
    const size_t n = a.size(), m = b.size();
    const double inf = 1e300;
    std::vector<double> prev(m + 1, inf), cur(m + 1, inf);
    std::vector<int> plen(m + 1, 0), clen(m + 1, 0);
    prev[0] = 0;
    for (size_t i = 1; i <= n; ++i) {
        // The rows are swapped, so the 0 that starts the path would come back here and let a path
        // begin at a later frame of a.
        cur[0] = inf;
        for (size_t j = 1; j <= m; ++j) {
            double d = 0;
            for (size_t q = 0; q < a[i - 1].size(); ++q)
                d += (a[i - 1][q] - b[j - 1][q]) * (a[i - 1][q] - b[j - 1][q]);
            d = std::sqrt(d);
            // On equal costs the diagonal step wins, as the other two must be strictly cheaper.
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
    // The last swap left the final row in prev. Costs 3 and 5 on a path of two steps give 4.
    return prev[m] / std::max(1, plen[m]);
}

std::vector<float> EspeakRendering(const std::string& utf8, const std::string& source) {
    // Runs once a process; a failed start is remembered, and each later call returns no samples.
    static const int rate = [] {
        const int r =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        espeak_SetSynthCallback(OnSynth);
        return r;
    }();
    if (rate <= 0 || espeak_SetVoiceByName(source.c_str()) != EE_OK) return {};
    std::vector<float> pcm;
    gPcm = &pcm;
    espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    // Waits for the synthesis to end before gPcm is cleared, since OnSynth writes through it into
    // the local pcm.
    espeak_Synchronize();
    gPcm = nullptr;
    return buildvoice::Resample(pcm, rate, kRate);
}

} // namespace voicecheck
