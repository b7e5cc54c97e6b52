// 8-bit sample codes and resampling for the back end (see Coding.h). The
// coding 1 levels are the table the engine's synthesis decodes with; A-law
// is G.711's.
#include "buildvoice/Coding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

namespace buildvoice {

namespace {

// Magnitudes of coding 1, code c giving -kLevels[c] and 128 + c giving +kLevels[c].
constexpr int kLevels[128] = {
    32256, 31228, 30200, 29172, 28143, 27115, 26087, 25059, 24031, 23002, 21974, 20946, 19918,
    18889, 17861, 16833, 16062, 15548, 15033, 14519, 14005, 13491, 12977, 12463, 11949, 11435,
    10920, 10406, 9892,  9378,  8864,  8350,  7964,  7707,  7450,  7193,  6936,  6679,  6422,
    6165,  5908,  5651,  5394,  5137,  4880,  4623,  4365,  4108,  3916,  3787,  3659,  3530,
    3402,  3273,  3144,  3016,  2887,  2759,  2630,  2502,  2373,  2245,  2116,  1988,  1891,
    1827,  1763,  1698,  1634,  1570,  1506,  1441,  1377,  1313,  1249,  1184,  1120,  1056,
    992,   927,   879,   847,   815,   783,   751,   718,   686,   654,   622,   590,   558,
    526,   494,   461,   429,   397,   373,   357,   341,   325,   309,   293,   277,   261,
    245,   228,   212,   196,   180,   164,   148,   132,   120,   112,   104,   96,    88,
    80,    72,    64,    56,    48,    40,    32,    24,    16,    8,     0};

// Half-width of the resampling kernel, in periods of the lower rate.
constexpr int kKernelZeros = 16;
// The highest source rate a set may be resampled from.
constexpr int kMaxSourceRate = 192000;

} // namespace

uint8_t EncodeMuLaw(int16_t sample) {
    const int v = std::abs(static_cast<int>(sample));
    // Levels fall with the code: the first level not above v, or the one before it.
    int c = 0;
    while (c < 127 && kLevels[c] > v)
        ++c;
    if (c > 0 && kLevels[c - 1] - v < v - kLevels[c]) --c;
    return static_cast<uint8_t>(sample < 0 && kLevels[c] != 0 ? c : 128 + c);
}

uint8_t EncodeALaw(int16_t sample) {
    // The levels are symmetric: code the magnitude (13 bits), then the sign.
    const int mask = sample < 0 ? 0x55 : 0xD5;
    const int v = std::min(std::abs(static_cast<int>(sample)), 32767) >> 3;
    static constexpr int kSegmentEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int seg = 0;
    while (seg < 8 && v > kSegmentEnds[seg])
        ++seg;
    if (seg >= 8) return static_cast<uint8_t>(0x7F ^ mask);
    int a = seg << 4;
    a |= seg < 2 ? (v >> 1) & 0x0F : (v >> seg) & 0x0F;
    return static_cast<uint8_t>(a ^ mask);
}

namespace {

// The resampling kernel: a windowed sinc with its cut-off at `cutoff` of
// the source rate, `half` source samples each side. Integer rates make
// the output's source positions repeat in a cycle of to / gcd(from, to)
// fractions, so the weights are computed once per fraction (the phase
// table) instead of once per output sample. The table holds about 32 x
// the source rate weights at most (cycle x taps), hence the bound on the
// source rate.
class Kernel {
  public:
    Kernel(int from, int to, double cutoff, double half) : from_(from), to_(to), cutoff_(cutoff), half_(half) {
        const int g = std::gcd(from, to);
        phases_ = to / g;
        step_ = g;
        reach_ = static_cast<long>(std::ceil(half)) + 1;
        const auto taps = static_cast<size_t>(2 * reach_ + 1);
        table_.resize(static_cast<size_t>(phases_) * taps);
        for (int p = 0; p < phases_; ++p)
            for (long d = -reach_; d <= reach_; ++d)
                table_[static_cast<size_t>(p) * taps + static_cast<size_t>(d + reach_)] =
                    Weight(static_cast<double>(d) - static_cast<double>(p) * step_ / to_);
    }

    // Output sample j of the n source samples x.
    float At(const std::vector<float>& x, long j) const {
        const auto n = static_cast<long>(x.size());
        const long long pos = static_cast<long long>(j) * from_;
        const long base = static_cast<long>(pos / to_);
        const int phase = static_cast<int>((pos % to_) / step_);
        const long lo = std::max(0L, base - reach_), hi = std::min(n - 1, base + reach_);
        const double* w = &table_[static_cast<size_t>(phase) * static_cast<size_t>(2 * reach_ + 1)];
        double s = 0;
        for (long k = lo; k <= hi; ++k)
            s += x[static_cast<size_t>(k)] * w[k - base + reach_];
        return static_cast<float>(s);
    }

  private:
    double Weight(double x) const {
        if (std::fabs(x) >= half_) return 0;
        const double sinc = x == 0 ? 2 * cutoff_
                                   : std::sin(2 * std::numbers::pi * cutoff_ * x) / (std::numbers::pi * x);
        return sinc * (0.5 + 0.5 * std::cos(std::numbers::pi * x / half_));
    }

    int from_, to_;
    double cutoff_, half_;
    int phases_ = 1, step_ = 1;
    long reach_ = 0;
    std::vector<double> table_; // phases x taps
};

} // namespace

bool ResampleSet(DiphoneSet* set, int rate, std::string* error) {
    if (rate == set->rate) return true;
    if (rate < 4000 || rate > 48000) {
        if (error) *error = "voice rate out of range";
        return false;
    }
    if (set->rate < 4000 || set->rate > kMaxSourceRate) {
        if (error) *error = "source rate " + std::to_string(set->rate) + " Hz out of range";
        return false;
    }
    const double ratio = static_cast<double>(rate) / set->rate;
    const double cutoff = 0.5 * std::min(1.0, ratio) * 0.92; // of the source rate
    const double half = kKernelZeros / std::min(1.0, ratio);  // source samples each side
    const Kernel kernel(set->rate, rate, cutoff, half);
    for (DiphoneUnit& u : set->units) {
        const auto n = static_cast<long>(u.samples.size());
        const auto out = static_cast<long>(std::ceil(static_cast<double>(n) * ratio));
        std::vector<float> y(static_cast<size_t>(out));
        for (long j = 0; j < out; ++j)
            y[static_cast<size_t>(j)] = kernel.At(u.samples, j);
        std::vector<int32_t> marks;
        std::vector<uint8_t> voiced;
        int32_t boundary = -1;
        for (size_t m = 0; m < u.marks.size(); ++m) {
            auto p = static_cast<int32_t>(std::lround(u.marks[m] * ratio));
            p = std::min(p, static_cast<int32_t>(out - 1));
            if (!marks.empty() && p <= marks.back()) continue; // two marks on one sample
            if (static_cast<int32_t>(m) <= u.boundary) boundary = static_cast<int32_t>(marks.size());
            marks.push_back(p);
            voiced.push_back(u.voiced[m]);
        }
        if (marks.size() < 3) {
            if (error) *error = "unit " + u.left + "-" + u.right + " keeps fewer than 3 marks";
            return false;
        }
        u.samples = std::move(y);
        u.marks = std::move(marks);
        u.voiced = std::move(voiced);
        u.boundary = std::clamp(boundary, 1, static_cast<int32_t>(u.marks.size()) - 2);
    }
    set->rate = rate;
    return true;
}

} // namespace buildvoice
