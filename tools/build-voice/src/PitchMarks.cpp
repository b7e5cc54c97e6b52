// Resampling and pitch marks (see PitchMarks.h). The period is estimated on
// a four-times decimated copy (enough for 50-400 Hz and four times cheaper
// per lag); the marks are then placed on the full-rate signal's peaks.
#include "buildvoice/PitchMarks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace buildvoice {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTaps = 16;        // each side of the sinc kernel, in output-rate samples
constexpr double kVoicing = 0.6; // normalised autocorrelation of a voiced frame
// Share of a frame's energy the decimated copy (below about 2 kHz) must keep
// for the frame to be voiced: frication and bursts lie higher, and their
// noise can correlate by chance at some lag.
constexpr double kLowShare = 0.25;

} // namespace

std::vector<float> Resample(const std::vector<float>& x, int fromRate, int toRate) {
    if (fromRate == toRate || x.empty()) return x;
    const int g = std::gcd(fromRate, toRate);
    const int up = toRate / g, down = fromRate / g; // output i sits at input i * down / up
    const double cutoff = 0.95 * std::min(1.0, static_cast<double>(up) / down);
    const int half = static_cast<int>(std::ceil(kTaps / cutoff));
    // One kernel per output phase, taps k = c - half + 1 .. c + half.
    std::vector<float> kernel(static_cast<size_t>(up) * 2 * half);
    for (int p = 0; p < up; ++p)
        for (int j = 0; j < 2 * half; ++j) {
            const double d = static_cast<double>(p) / up - (j - half + 1);
            const double arg = kPi * cutoff * d;
            const double sinc = std::abs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
            const double w = 0.5 + 0.5 * std::cos(kPi * d / (half + 1));
            kernel[static_cast<size_t>(p) * 2 * half + j] = static_cast<float>(cutoff * sinc * w);
        }
    const size_t n = x.size() * static_cast<size_t>(up) / static_cast<size_t>(down);
    std::vector<float> y(n);
    const long size = static_cast<long>(x.size());
    for (size_t i = 0; i < n; ++i) {
        const long pos = static_cast<long>(i) * down;
        const long c = pos / up;
        const int p = static_cast<int>(pos % up);
        const float* k = &kernel[static_cast<size_t>(p) * 2 * half];
        double acc = 0;
        for (int j = 0; j < 2 * half; ++j) {
            const long s = c - half + 1 + j;
            if (s >= 0 && s < size) acc += x[static_cast<size_t>(s)] * k[j];
        }
        y[i] = static_cast<float>(acc);
    }
    return y;
}

PitchMarks FindPitchMarks(const std::vector<float>& x, int rate, int lowHz, int highHz) {
    const int n = static_cast<int>(x.size());
    constexpr int kDecimate = 4;
    std::vector<float> d(static_cast<size_t>(n / kDecimate));
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = (x[4 * i] + x[4 * i + 1] + x[4 * i + 2] + x[4 * i + 3]) / 4;
    const int dRate = rate / kDecimate;
    const int hop = rate / 200, win = dRate * 3 / 100;
    const int minLag = std::max(1, dRate / highHz), maxLag = std::max(minLag + 2, dRate / lowHz);
    float peak = 0;
    for (float v : x)
        peak = std::max(peak, std::abs(v));
    const double floorRms = 0.02 * peak; // quieter frames count as unvoiced
    const int dn = static_cast<int>(d.size());
    auto at = [&](int i) { return i >= 0 && i < dn ? static_cast<double>(d[i]) : 0.0; };
    // Per frame of `hop` full-rate samples: the period in full-rate samples, 0 unvoiced.
    std::vector<int> period(static_cast<size_t>(n / hop + 1), 0);
    std::vector<double> corr(static_cast<size_t>(maxLag + 1));
    for (int f = 0; f * hop < n; ++f) {
        const int a = f * hop / kDecimate - win / 2;
        double e = 0;
        for (int i = a; i < a + win; ++i)
            e += at(i) * at(i);
        if (std::sqrt(e / win) < floorRms) continue;
        double full = 0;
        for (int i = kDecimate * a; i < kDecimate * (a + win); ++i)
            if (i >= 0 && i < n)
                full += static_cast<double>(x[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
        if (e / win < kLowShare * full / (kDecimate * win)) continue;
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double r = 0, e1 = 0, e2 = 0;
            for (int i = a; i < a + win; ++i) {
                r += at(i) * at(i + lag);
                e1 += at(i) * at(i);
                e2 += at(i + lag) * at(i + lag);
            }
            corr[static_cast<size_t>(lag)] = e1 > 0 && e2 > 0 ? r / std::sqrt(e1 * e2) : 0;
            best = std::max(best, corr[static_cast<size_t>(lag)]);
        }
        if (best < kVoicing) continue;
        // The shortest lag at a local maximum near the best: the period, not a multiple.
        for (int lag = minLag + 1; lag < maxLag; ++lag) {
            const double c = corr[static_cast<size_t>(lag)];
            if (c >= 0.9 * best && c >= corr[static_cast<size_t>(lag - 1)] &&
                c >= corr[static_cast<size_t>(lag + 1)]) {
                period[static_cast<size_t>(f)] = lag * kDecimate;
                break;
            }
        }
    }
    PitchMarks pm;
    auto voicedBefore = [&] { return !pm.voiced.empty() && pm.voiced.back(); };
    int pos = 0;
    while (pos < n) {
        const int T = period[static_cast<size_t>(pos / hop)];
        if (T == 0) {
            if (pm.marks.empty() || pos > pm.marks.back()) {
                pm.marks.push_back(pos);
                pm.voiced.push_back(0);
            }
            pos += hop;
            continue;
        }
        // The largest peak about one period after a voiced mark, or within
        // the first period of a voiced stretch.
        int from = pos, to = pos + T - 1;
        if (voicedBefore()) { // and never a period outside the range
            from = std::max(pm.marks.back() + T - T / 4, pm.marks.back() + rate / highHz);
            to = std::min(pm.marks.back() + T + T / 4, pm.marks.back() + rate / lowHz);
        }
        if (!pm.marks.empty()) from = std::max(from, pm.marks.back() + std::max(1, T / 2));
        from = std::max(from, 0);
        to = std::min(to, n - 1);
        if (from > to) break;
        int best = from;
        for (int i = from; i <= to; ++i)
            if (x[static_cast<size_t>(i)] > x[static_cast<size_t>(best)]) best = i;
        pm.marks.push_back(best);
        pm.voiced.push_back(1);
        pos = best + T - T / 4;
    }
    return pm;
}

} // namespace buildvoice
