// Synthesis of one piece (one unit frame): its analysis periods planned and
// made as synthesis periods, joined to the previous piece either directly
// (the unit continues) or through an averaged pulse (a new unit begins),
// with a fade-in at the start of a phrase and the last period, a fade-out
// and a whole flush at its end. The last analysis period of a piece is left
// for the next piece's join.
#include <algorithm>
#include <cmath>
#include <vector>

#include "syk/SycMessage.h"
#include "tds/TdsSynthesis.h"

namespace {

struct Maker {
    TdsContext* ctx;
    SampleBlock& b;
    bool failed = false;

    // One synthesis period P from pulse x (right half, Lg) to pulse y (its
    // left half, Ld samples before y). False once the piece is abandoned.
    bool Period(int P, const TdsPulse& x, int Lg, const TdsPulse& y, int Ld) {
        if (failed) return false;
        if (P < 0 || Lg < 0 || Ld < 0) {
            SycMessage(SYC_ATTENTION, "erreur interne module %s (dicophone douteux ?).\n",
                       ctx->task->taskName);
            SycMessage(SYC_ATTENTION, "periode_synt : %d, len_fen_g : %d, len_fen_d : %d\n", P, Lg,
                       Ld);
            if (P <= 0) return true; // nothing to write
            Lg = std::max(Lg, 0);
            Ld = std::max(Ld, 0);
        }
        if (P == 0) return true;
        if (Lg > P) Lg = P;
        if (Ld > P) Ld = P;
        if (b.samples == nullptr && !TdsTakeBlock(ctx)) return Abandon();
        if (b.write + P > b.capacity) {
            if (!FlushBlock(ctx, 0)) return Abandon();
            if (b.write + P > b.capacity) return Abandon(); // a period longer than a block
        }
        TdsWindow wl = GetWindow(ctx, Lg), wr = GetWindow(ctx, Ld);
        TdsPulse right = y;
        right.at -= Ld;
        // The reversed window fits only when all of it is used.
        const int ld = std::min(Ld, wr.usable);
        OverlapAddPeriod(b.samples + b.write, x, right, P, wl.w, std::min(Lg, wl.usable), wr.w, ld,
                         ld == wr.usable ? wr.reversed : nullptr);
        ReleaseWindow(wl);
        ReleaseWindow(wr);
        b.prevStart = b.lastStart;
        b.lastStart = b.write;
        b.write += P;
        b.sinceSync += P;
        return true;
    }
    bool Abandon() {
        failed = true;
        return false;
    }
};

int Further(const PeriodPlan& R, int k) {
    return static_cast<int>(static_cast<float>(k) * R.step) + R.period;
}

// Where the periods of a lengthened analysis period take their pulses.
// Repeating one pulse of a voiced period keeps its pitch; repeating one
// stretch of noise would make it periodic (a buzz at the mark spacing), so in
// an unvoiced period every period but the last ends (and the next begins) at
// another place within the `span` samples before `around`. The shifts follow
// the golden ratio: neighbouring periods never read the same stretch.
struct Repeats {
    bool noise = false;
    TdsPulse around;
    int span = 0;
    int direction = -1; // the shifts go back (-1) or on (+1), where the noise goes on
    // The pulse ending period k (0 .. count - 1): `nominal` for the last one,
    // which the next analysis period starts from, and in voiced periods.
    TdsPulse End(const TdsPulse& nominal, int k, int count) const {
        if (!noise || k >= count - 1 || span <= 1) return nominal;
        const double turn = static_cast<double>(k + 1) * 0.6180339887498949;
        TdsPulse p = around;
        p.at += direction * static_cast<int64_t>((turn - std::floor(turn)) * span);
        return p;
    }
    // The pulse starting period k >= 1: in noise where period k - 1 ended.
    TdsPulse Start(const TdsPulse& nominal, int k, int count) const {
        return noise ? End(nominal, k - 1, count) : nominal;
    }
};

// Analysis period i is noise: its marks are unvoiced and its signal crosses
// zero at least once every 7 samples (frication, a burst), not the quiet
// tail of a vowel that the voice build also leaves unvoiced.
bool Noise(const TdsFrame& f, int i) {
    if (!f.unvoiced(i)) return false;
    const TdsPulse p = f.pulse(0);
    const int32_t from = f.mark(i), to = f.mark(i + 1);
    int crossings = 0;
    for (int32_t j = from + 1; j < to; ++j)
        crossings += (p(j - 1) < 0) != (p(j) < 0);
    return 7 * crossings >= to - from;
}

// A shifted pulse reads up to a period beyond the pulse's own: the shifts go
// where the noise goes on (the period before, else the two after), never
// into the phone next to it.
Repeats NoiseOf(const TdsFrame& f, int i, const TdsPulse& around) {
    if (!Noise(f, i)) return Repeats{false, around, 0};
    if (i >= 1 && Noise(f, i - 1)) return Repeats{true, around, f.a(i), -1};
    if (i + 2 <= f.n - 2 && Noise(f, i + 1) && Noise(f, i + 2))
        return Repeats{true, around, f.a(i), 1};
    return Repeats{false, around, 0};
}

void SaveRegs(SampleBlock& b) {
    b.savedWrite = b.write;
    b.savedLastStart = b.lastStart;
    b.savedPrevStart = b.prevStart;
}

void Register(TdsContext* ctx, const TdsFrame& f) {
    RegisterSync(ctx, f.firstCode, ctx->blk.sinceSync, f.secondCode);
    ctx->blk.sinceSync = 0;
}

// The first period made at or past the piece's boundary registers its
// first phoneme.
void Boundary(TdsContext* ctx, const TdsFrame& c, int i) {
    SampleBlock& b = ctx->blk;
    if (c.hasBoundary && !b.boundaryDone && i >= c.boundary) {
        Register(ctx, c);
        TdsSendSyncs(ctx);
        b.boundaryDone = 1;
    }
}

// Multiplies [from, from + len) by the descending window of that length,
// read backwards (fade-in) or forwards (fade-out).
void Fade(TdsContext* ctx, int32_t from, int32_t len, bool in) {
    SampleBlock& b = ctx->blk;
    if (b.samples == nullptr || len <= 0 || from < 0 || from + len > b.write) return;
    TdsWindow w = GetWindow(ctx, len);
    if (w.w != nullptr) {
        for (int32_t j = 0; j < len && j < w.usable; ++j) {
            const float g = in ? w.w[len - 1 - j] : w.w[j];
            // The conversion truncates as std::trunc did, without its
            // software rounding (no SSE4.1 in the baseline).
            b.samples[from + j] = static_cast<int16_t>(
                static_cast<int32_t>(static_cast<float>(b.samples[from + j]) * g));
        }
        for (int32_t j = w.usable; j < len; ++j)
            b.samples[from + j] = 0;
    }
    ReleaseWindow(w);
}

// Periods 1 .. count - 1 of analysis period i of c, after its first: they
// repeat the pulse at its end (in noise, see Repeats).
void FurtherPeriods(Maker& m, const TdsFrame& c, int i, const PeriodPlan& R, const Repeats& r) {
    const int after = i == c.n - 2 ? c.a(i) : c.a(i + 1);
    const TdsPulse y = c.pulse(c.mark(i + 1));
    for (int k = 1; k < R.count; ++k)
        if (!m.Period(Further(R, k), r.Start(y, k, R.count), after, r.End(y, k, R.count), c.a(i)))
            return;
}

void Regular(Maker& m, const TdsFrame& c, int i, const PeriodPlan& R) {
    SampleBlock& b = m.b;
    Boundary(m.ctx, c, i);
    const int from = b.skipped ? b.lastUsed + 1 : i;
    const int Lg = b.skipped ? c.a(b.lastUsed + 1) : c.a(i);
    const TdsPulse y = c.pulse(c.mark(i + 1));
    const Repeats r = NoiseOf(c, i, y);
    if (!m.Period(R.period, c.pulse(c.mark(from)), Lg, r.End(y, 0, R.count), c.a(i))) return;
    FurtherPeriods(m, c, i, R, r);
}

void ContinuingJoin(Maker& m, const TdsFrame& p, const TdsFrame& c, int i, const PeriodPlan& R0,
                    const PeriodPlan& R) {
    SampleBlock& b = m.b;
    TdsContext* ctx = m.ctx;
    if (b.pendingPrevSync) {
        Register(ctx, p);
        TdsSendSyncs(ctx);
        b.pendingPrevSync = 0;
    } else {
        Boundary(ctx, c, i);
    }
    const int t = b.tailUsed;
    const int lgBridge = t >= p.n - 2 ? p.a(t) : p.a(t + 1);
    const TdsPulse y = p.pulse(p.mark(R0.index + 1));
    const int ld = p.a(R0.index);
    const Repeats bridge = NoiseOf(p, R0.index, y);
    if (!m.Period(R0.period, p.pulse(p.mark(t + 1)), lgBridge, bridge.End(y, 0, R0.count), ld))
        return;
    const TdsPulse join = b.fromCurrent ? c.pulse(c.mark(0)) : y;
    const int lgJoin =
        b.fromCurrent ? c.a(0) : (R0.index + 1 > p.n - 2 ? p.a(R0.index) : p.a(R0.index + 1));
    for (int k = 1; k < R0.count; ++k)
        if (!m.Period(Further(R0, k), bridge.Start(join, k, R0.count), lgJoin,
                      bridge.End(y, k, R0.count), ld))
            return;
    const TdsPulse yc = c.pulse(c.mark(i + 1));
    const Repeats r = NoiseOf(c, i, yc);
    if (!m.Period(R.period, join, lgJoin, r.End(yc, 0, R.count), c.a(i))) return;
    FurtherPeriods(m, c, i, R, r);
}

// Samples [from, from + len) of a pulse, zeros outside it, into `room`
// (or straight from the signal when it has them all).
const int16_t* Gather(const TdsPulse& p, int64_t from, int len, std::vector<int16_t>& room) {
    const int64_t at = p.at + from;
    if (p.base != nullptr && at >= 0 && at + len <= p.length) return p.base + at;
    if (room.size() < static_cast<size_t>(len)) room.resize(static_cast<size_t>(len));
    int16_t* out = room.data();
    std::fill(out, out + len, int16_t{0});
    const int64_t lo = std::max<int64_t>(0, -at);
    const int64_t hi = std::min<int64_t>(len, static_cast<int64_t>(p.length) - at);
    if (p.base != nullptr && hi > lo) std::copy(p.base + at + lo, p.base + at + hi, out + lo);
    return out;
}

// A window of `length` read backwards from sample n - 1, w[n - 1 - j], as
// f[j] for j in [from, n): its reversed copy where it has one, else `room`.
const float* Forwards(const TdsWindow& w, int length, int n, int from, std::vector<float>& room) {
    if (w.w == nullptr || from >= n) return nullptr;
    if (w.reversed != nullptr && w.usable == length) return w.reversed - (n - length);
    if (room.size() < static_cast<size_t>(n)) room.resize(static_cast<size_t>(n));
    for (int j = from; j < n; ++j)
        room[static_cast<size_t>(j)] = w.w[n - 1 - j];
    return room.data();
}

// Clamped, then truncated by the conversion: the same value as truncating
// first, without std::trunc's software rounding.
inline int16_t Store(float v) {
    return static_cast<int16_t>(static_cast<int32_t>(std::clamp(v, -32768.0f, 32767.0f)));
}

void CrossFadeJoin(Maker& m, const TdsFrame& p, const TdsFrame& c, int i, const PeriodPlan& R0,
                   const PeriodPlan& R) {
    SampleBlock& b = m.b;
    TdsContext* ctx = m.ctx;
    int k = b.tailSkipped ? b.tailUsed + 1 : R0.index;
    k = std::clamp(k, 0, p.n - 1);
    const int Lp = std::max(p.a(k), 0);
    const int Lq = k >= 1 ? std::max(p.a(k - 1), 0) : Lp;
    const int Lc = std::max(c.a(i), 0);
    const int Ln = i < c.n - 2 ? std::max(c.a(i + 1), 0) : Lc;
    const int64_t pm = p.mark(k), cm = c.mark(i + 1);
    const TdsPulse pp = p.pulse(0), cp = c.pulse(0);

    // The averaged pulse: Lp samples of left half, then Lc of right half,
    // in the context's buffer (every sample is written below).
    std::vector<int16_t>& avg = ctx->joinPulse;
    if (avg.size() < static_cast<size_t>(Lp + Lc)) avg.resize(static_cast<size_t>(Lp + Lc));
    {
        const int v = std::min(Lq, Lp), u = std::min(Lc, Lp);
        TdsWindow wv = GetWindow(ctx, v), wu = GetWindow(ctx, u);
        // Each half-pulse covers the last `usable` samples of the Lp.
        const int fromP = wv.w ? Lp - std::min(v, wv.usable) : Lp;
        const int fromC = wu.w ? Lp - std::min(u, wu.usable) : Lp;
        const int16_t* sp = Gather(pp, pm - Lp, Lp, ctx->joinLeft);
        const int16_t* sc = Gather(cp, cm - Lp, Lp, ctx->joinRight);
        // Both windows are read backwards from the pulse, w[Lp - 1 - j]: as
        // f[j], forwards, which the compiler vectorises.
        const float* __restrict gv = Forwards(wv, v, Lp, fromP, ctx->joinWeightsLeft);
        const float* __restrict gu = Forwards(wu, u, Lp, fromC, ctx->joinWeightsRight);
        const int both = std::max(fromP, fromC);
        int16_t* __restrict out = avg.data();
        for (int j = 0; j < std::min(fromP, fromC); ++j)
            out[j] = 0;
        if (fromP < fromC)
            for (int j = fromP; j < both; ++j)
                out[j] = Store(static_cast<float>(sp[j]) * gv[j]);
        else
            for (int j = fromC; j < both; ++j)
                out[j] = Store(static_cast<float>(sc[j]) * gu[j]);
        for (int j = both; j < Lp; ++j)
            out[j] = Store((static_cast<float>(sp[j]) * gv[j] + static_cast<float>(sc[j]) * gu[j]) *
                           0.5f);
        ReleaseWindow(wv);
        ReleaseWindow(wu);
    }
    {
        const int G = std::min(Lc, Lp), h = std::min(Lc, Ln);
        TdsWindow wg = GetWindow(ctx, G), wh = GetWindow(ctx, h);
        const int toP = wg.w ? std::min(G, wg.usable) : 0;
        const int toC = wh.w ? std::min(h, wh.usable) : 0;
        const int16_t* sp = Gather(pp, pm, Lc, ctx->joinLeft);
        const int16_t* sc = Gather(cp, cm, Lc, ctx->joinRight);
        const float* __restrict gg = wg.w;
        const float* __restrict gh = wh.w;
        const int both = std::min(toP, toC);
        int16_t* __restrict out = avg.data() + Lp;
        for (int j = 0; j < both; ++j)
            out[j] = Store((static_cast<float>(sp[j]) * gg[j] + static_cast<float>(sc[j]) * gh[j]) *
                           0.5f);
        if (toP > toC)
            for (int j = both; j < toP; ++j)
                out[j] = Store(static_cast<float>(sp[j]) * gg[j]);
        else
            for (int j = both; j < toC; ++j)
                out[j] = Store(static_cast<float>(sc[j]) * gh[j]);
        for (int j = std::max(toP, toC); j < Lc; ++j)
            out[j] = 0;
        ReleaseWindow(wg);
        ReleaseWindow(wh);
    }
    // Between two stretches of noise the averaged pulse would read p's and
    // c's samples after their pulses twice (a buzz at the join): the join
    // goes on through p's signal to the pulse after pm and fades into c there.
    const bool noise = Noise(p, k) && Noise(c, i);
    const TdsPulse A = noise ? p.pulse(pm + Lp) : TdsPulse{avg.data(), Lp + Lc, Lp};

    if (b.pendingPrevSync) {
        Register(ctx, p);
        TdsSendSyncs(ctx);
        b.pendingPrevSync = 0;
    } else {
        Boundary(ctx, c, i);
    }
    const int w0 = std::min(Lp, static_cast<int>(R0.period));
    // The averaged pulse is one stretch: noise repeats from p's signal.
    const Repeats bridge = NoiseOf(p, k, p.pulse(pm + Lp));
    if (!m.Period(R0.period, p.pulse(pm), w0, bridge.End(A, 0, R0.count), w0)) return;
    for (int q = 1; q < R0.count; ++q) {
        const int Pq = Further(R0, q);
        if (!m.Period(Pq, bridge.Start(A, q, R0.count), std::min(Lc, Pq),
                      bridge.End(A, q, R0.count), std::min(Lp, Pq)))
            return;
    }
    const int w1 = std::min(Lc, static_cast<int>(R.period));
    const Repeats r = NoiseOf(c, i, c.pulse(cm));
    if (!m.Period(R.period, A, w1, r.End(c.pulse(cm), 0, R.count), w1)) return;
    for (int q = 1; q < R.count; ++q) {
        const int Pq = Further(R, q);
        if (!m.Period(Pq, r.Start(c.pulse(cm), q, R.count), std::min(Ln, Pq),
                      r.End(c.pulse(cm), q, R.count), std::min(Lc, Pq)))
            return;
    }
}

// Phrase start: the regular periods, then a fade-in over the first period.
void PhraseStart(Maker& m, const TdsFrame& c, int i, const PeriodPlan& R) {
    SampleBlock& b = m.b;
    b.shift = 0;
    const int32_t start = b.write;
    Regular(m, c, i, R);
    Fade(m.ctx, start - b.shift, R.period, true);
}

void ClearBookkeeping(SampleBlock& b) {
    b.lastUsed = b.skipped = b.prevLastUsed = b.prevSkipped = b.tailUsed = b.tailSkipped = 0;
    b.fromCurrent = 1;
}

} // namespace

int SynthesizePiece(TdsContext* ctx, TdsFrame* previous, TdsFrame* frame) {
    SampleBlock& b = ctx->blk;
    const TdsFrame& c = *frame;
    const TdsFrame& p = *previous;
    Maker m{ctx, b};
    float carry = b.carry;
    bool joinPending = c.prevLink != 2;
    const bool phraseEnds = c.link == 0;
    b.fromCurrent = 1;
    b.boundaryDone = 0;
    b.currentCode[0] = c.firstCode[0];
    b.currentCode[1] = c.firstCode[1];
    b.followingCode[0] = c.secondCode[0];
    b.followingCode[1] = c.secondCode[1];
    int made = 0;
    bool joinMade = false;
    const int last = c.n - 2;
    for (int i = 0; i <= last && !m.failed; ++i) {
        PeriodPlan R;
        R.index = static_cast<int16_t>(i);
        const int a2 = i < last ? c.a(i + 1) : c.a(i);
        const float b2 =
            i < last ? c.pitch[static_cast<size_t>(i) + 1] : c.pitch[static_cast<size_t>(i)];
        PlanPeriods(c.a(i), c.pitch[static_cast<size_t>(i)], c.duration[static_cast<size_t>(i)], a2,
                    b2, carry, &R);
        carry = R.carry;
        bool joined = false;
        bool rolledBack = false;
        if (R.count == 0) {
            if (!joinPending && i == last && !phraseEnds) {
                const int32_t back = b.write - b.savedWrite;
                b.write = b.savedWrite;
                b.lastStart = b.savedLastStart;
                b.prevStart = b.savedPrevStart;
                b.sinceSync = std::max(0, b.sinceSync - back);
                b.madeTotal = std::max(0, b.madeTotal - back);
                if (b.write < b.syncPosition) TdsClipRing(ctx);
                b.tailUsed = b.prevLastUsed;
                b.tailSkipped = b.prevSkipped;
                b.fromCurrent = 0;
                rolledBack = true;
            }
            b.skipped = 1;
        } else if (joinPending) {
            if (c.prevLink == 1 && !p.empty())
                CrossFadeJoin(m, p, c, i, *b.cur, R);
            else
                PhraseStart(m, c, i, R);
            made = 1;
            joinPending = false;
            joined = true;
            joinMade = true;
        } else if (c.prevLink == 2 && !made && !p.empty()) {
            ContinuingJoin(m, p, c, i, *b.cur, R);
            made = 1;
            joined = true;
            joinMade = true;
        } else if (i < last) {
            SaveRegs(b);
            Regular(m, c, i, R);
            made = 1;
        }
        if (joined) {
            *b.cur = R;
            *b.prev = R;
        } else {
            std::swap(b.cur, b.prev);
            *b.cur = R;
        }
        if (R.count > 0 && (i < last || joined)) {
            b.prevSkipped = b.skipped;
            b.prevLastUsed = b.lastUsed;
            b.lastUsed = i;
            b.skipped = 0;
        }
        if (i == last && !rolledBack) {
            b.tailSkipped = b.skipped;
            b.tailUsed = b.lastUsed;
        }
    }
    if (phraseEnds && !m.failed) {
        SaveRegs(b);
        if (b.pendingPrevSync && !p.empty()) {
            Register(ctx, p);
            TdsSendSyncs(ctx);
            b.pendingPrevSync = 0;
        }
        Boundary(ctx, c, last);
        const int from = b.skipped ? b.lastUsed + 1 : last;
        const int Lg = b.skipped ? c.a(b.lastUsed + 1) : c.a(last);
        if (m.Period(b.cur->period, c.pulse(c.mark(from)), Lg, c.pulse(c.mark(last + 1)),
                     c.a(last))) {
            if (b.write > b.lastStart) Fade(ctx, b.lastStart, b.write - b.lastStart, false);
            made = 1;
        }
        b.currentCode[0] = ctx->silenceCode[0];
        b.currentCode[1] = ctx->silenceCode[1];
        RegisterPending(ctx);
        if (!FlushBlock(ctx, 1)) m.failed = true;
        ClearBookkeeping(b);
        b.pendingPrevSync = 0;
    }
    if (m.failed) {
        b.carry = carry;
        return 0;
    }
    if (!joinMade) {
        if (b.pendingPrevSync && !b.boundaryDone && !p.empty()) Register(ctx, p);
        if (!b.boundaryDone && b.sinceSync > 0) {
            Register(ctx, c);
            b.pendingPrevSync = 0;
        }
        TdsSendSyncs(ctx);
    } else {
        b.pendingPrevSync = b.boundaryDone ? 0 : 1;
    }
    // A phrase that ended owes nothing to the next one.
    if (phraseEnds) b.pendingPrevSync = 0;
    b.boundaryDone = 0;
    b.carry = carry;
    return made;
}
