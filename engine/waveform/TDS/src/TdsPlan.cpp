// Planning of the synthesis periods of one analysis period, and the
// overlap-add of one synthesis period from two half pulses.
#include <cmath>
#include <cstdint>

#include "syk/SycMessage.h"
#include "tds/TdsSynthesis.h"

void PlanPeriods(int a, float b, float c, int a2, float b2, float carry, PeriodPlan* plan) {
    // Nearest integer, halves away from zero, in double precision.
    const double ratio = static_cast<double>(a) / static_cast<double>(b);
    const double rounded = ratio >= 0 ? std::floor(ratio + 0.5) : std::ceil(ratio - 0.5);
    const double pd = std::isfinite(rounded) ? rounded : static_cast<double>(TDS_MAX_PERIOD + 1);
    int D = static_cast<int>(static_cast<double>(a) * static_cast<double>(c));
    if (pd > TDS_MAX_PERIOD || pd < -TDS_MAX_PERIOD) {
        if (pd > TDS_MAX_PERIOD) SycMessage(SYC_ATTENTION, "tds: pitch trop bas\n");
        plan->period = pd > 0 ? TDS_MAX_PERIOD : -TDS_MAX_PERIOD;
        plan->count = 1;
        plan->step = 0;
        plan->carry = carry;
        return;
    }
    const int P = static_cast<int>(pd);
    if (D == 0) D = P;
    const double pnd = static_cast<double>(a2) / static_cast<double>(b2);
    const int Pn = std::isfinite(pnd) && std::fabs(pnd) < 1e9 ? static_cast<int>(pnd) : P;
    const float T = static_cast<float>(D) + carry;
    plan->period = static_cast<int16_t>(P);
    if (T * 1.33f < static_cast<float>(P)) {
        plan->count = 0;
        plan->step = 0;
        plan->carry = T;
        return;
    }
    const float s = static_cast<float>(Pn - P) / T;
    int t = P;
    int count = 1;
    // A mark that does not move forward ends the plan (periods of 0 or less).
    while (static_cast<float>(t) < T - 0.33f * T && count < 32767) {
        const int next = static_cast<int>(static_cast<float>(t) + static_cast<float>(P) +
                                          s * static_cast<float>(t));
        if (next <= t) break;
        t = next;
        ++count;
    }
    plan->count = static_cast<int16_t>(count);
    plan->step = static_cast<float>(Pn - P) / static_cast<float>(count);
    plan->carry = T - static_cast<float>(t);
}

namespace {

inline int16_t Saturate(float v) {
    // Truncation towards zero, then the 16-bit range: a loud overlap clips
    // instead of wrapping round to the opposite sign.
    const float t = std::trunc(v);
    if (t >= 32767.0f) return 32767;
    if (t <= -32768.0f) return -32768;
    return static_cast<int16_t>(t);
}

} // namespace

void OverlapAddPeriod(int16_t* out, const TdsPulse& left, const TdsPulse& right, int P,
                      const float* wl, int Lg, const float* wr, int Ld) {
    if (wl == nullptr) Lg = 0;
    if (wr == nullptr) Ld = 0;
    const int M = P - Ld;
    for (int j = 0; j < P; ++j) {
        float v = 0.0f;
        if (j < Lg) v += static_cast<float>(left(j)) * wl[j];
        if (j >= M && j - M < Ld) v += static_cast<float>(right(j - M)) * wr[Ld - 1 - (j - M)];
        out[j] = Saturate(v);
    }
}
