// The voiced end of a phone inside a unit (see VoicedEnd.h).
#include "buildvoice/VoicedEnd.h"

#include <algorithm>
#include <cmath>

namespace buildvoice {

namespace {

// Finds where voicing stops in a run of pitch marks. For each mark, Periodicity measures how well
// the signal repeats one period later and how loud it is. VoicedEnd then walks back from the last
// mark and returns the index just past the first one that is both periodic and loud enough, or
// `first` when there is none.
constexpr double kPeriodic = 0.6, kLoudness = 0.1, kLagSpread = 0.15;

// The best normalised correlation of the 25 ms after `at` with itself at
// lags around `period`, and that stretch's RMS.
void Periodicity(const std::vector<float>& x, int at, int period, int rate, double* r, double* rms) {
    const int n = static_cast<int>(x.size()), L = rate / 40;
    *r = 0;
    *rms = 0;
    // A window that would reach the end of the signal keeps both results at 0, so such a mark
    // cannot count as voiced.
    if (period <= 0 || at < 0 || at + L >= n) return;
    double e = 0;
    for (int k = 0; k < L; ++k)
        e += static_cast<double>(x[static_cast<size_t>(at + k)]) * x[static_cast<size_t>(at + k)];
    *rms = std::sqrt(e / L);
    const int lo = std::max(1, static_cast<int>(period * (1 - kLagSpread)));
    const int hi = static_cast<int>(period * (1 + kLagSpread));
    for (int lag = lo; lag <= hi && at + lag + L < n; ++lag) {
        double c = 0, e0 = 0, e1 = 0;
        for (int k = 0; k < L; ++k) {
            const double a = x[static_cast<size_t>(at + k)], b = x[static_cast<size_t>(at + k + lag)];
            c += a * b;
            e0 += a * a;
            e1 += b * b;
        }
        if (e0 > 0 && e1 > 0) *r = std::max(*r, c / std::sqrt(e0 * e1));
    }
}

} // namespace

int VoicedEnd(const std::vector<float>& x, const std::vector<int32_t>& marks, int first, int end, int rate) {
    const int n = static_cast<int>(marks.size());
    first = std::clamp(first, 0, n);
    end = std::clamp(end, first, n);
    std::vector<double> r(static_cast<size_t>(end - first)), rms(r.size());
    double loudest = 0;
    for (int i = first; i < end; ++i) {
        // The last mark has no successor and borrows the interval before it; a lone mark gets 0,
        // which Periodicity turns away.
        const int period = i + 1 < n ? marks[static_cast<size_t>(i) + 1] - marks[static_cast<size_t>(i)]
                         : i > 0     ? marks[static_cast<size_t>(i)] - marks[static_cast<size_t>(i) - 1]
                                     : 0;
        Periodicity(x, marks[static_cast<size_t>(i)], period, rate, &r[static_cast<size_t>(i - first)],
                    &rms[static_cast<size_t>(i - first)]);
        // Only periodic marks set the reference, so a loud noise burst cannot raise the threshold.
        if (r[static_cast<size_t>(i - first)] >= kPeriodic) loudest = std::max(loudest, rms[static_cast<size_t>(i - first)]);
    }
    for (int i = end; i-- > first;) {
        const size_t k = static_cast<size_t>(i - first);
        if (r[k] >= kPeriodic && rms[k] >= kLoudness * loudest) return i + 1;
    }
    return first;
}

} // namespace buildvoice
