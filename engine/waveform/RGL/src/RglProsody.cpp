// The regulator's prosody: the voice's duration scales and pitch mapping
// from its voice record and descriptor, the in-text parameters (pitch,
// duration, speed) with their notifications to the master, the conversion
// of phone targets into samples and periods, and the warp of one target
// over the analysis periods of the two pieces that realise the phone.
#include <cmath>
#include <cstring>

#include "rgl/Rgl.h"
#include "syk/SycMessage.h"

namespace {

bool Traced() {
    return SycTraceLevel() >= 4;
}

// The value travels as four bytes, least significant first, whatever the byte order of the host.
// The cast to unsigned keeps the shifts well defined for negative values. Without a task nothing
// is sent.
void Notify(RglContext* ctx, int id, int32_t value) {
    uint8_t payload[4];
    for (int i = 0; i < 4; ++i)
        payload[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    if (ctx->task != nullptr) SycRequest(ctx->task, id, 0, SYC_RQ_NOTIF, 4, payload);
}

// Null when currentVoice lies outside the prosody table, for example -1 when no voice could be
// loaded, so callers must test the result.
const VoiceProsody* Voice(const RglContext* ctx) {
    const int v = ctx->currentVoice;
    return v >= 0 && v < RGL_MAX_VOICES ? &ctx->prosody[v] : nullptr;
}

double Limit(double x) {
    return x < 0.1 ? 0.1 : x > 5 ? 5 : x;
}

} // namespace

// A zero in the voice record means that the value was not given. Durations are ratios of the
// descriptor's speed to the voice's rate: a speed of 180 with rp 120 gives 1.5, which lengthens
// phones by half.
void RglVoiceProsody(int32_t vMin, int32_t vMed, int32_t vMax, int32_t rp, int32_t rs,
                     const SynDescriptor& d, VoiceProsody* out) {
    const double S = d.speed;
    if (rp != 0 && rs != 0) {
        out->durPhone = S / rp;
        out->durPause = S / rs;
    } else if (rs != 0) {
        // A pause rate alone also sets the phones, whereas a phone rate alone leaves pauses at 1.
        out->durPhone = out->durPause = S / rs;
    } else if (rp != 0) {
        out->durPhone = S / rp;
        out->durPause = 1;
    } else {
        out->durPhone = out->durPause = 1;
    }
    const double Dmin = d.pitchMin, Dmed = d.pitchMed, Dmax = d.pitchMax;
    out->aUpper = out->aLower = 1;
    out->bUpper = out->bLower = 0;
    // The breakpoint selects the mapping: negative means none, 0 means one line for all pitches,
    // and a larger value is the pitch in Hz where the upper and lower lines meet.
    out->breakpoint = -1;
    // A degenerate descriptor range would divide by zero: no mapping then.
    if (vMed != 0 && vMin == 0 && vMax == 0) {
        if (Dmed != 0) {
            out->aUpper = out->aLower = vMed / Dmed;
            out->breakpoint = 0;
        }
    } else if (vMed == 0 && vMin != 0 && vMax != 0) {
        // One line is drawn through (Dmin, vMin) and (Dmax, vMax). With a descriptor range of 100
        // to 200 and a voice range of 120 to 320, a is 2 and b is -80, so 100 gives 120 and 200
        // gives 320.
        if (Dmax != Dmin) {
            out->aUpper = out->aLower = (vMax - vMin) / (Dmax - Dmin);
            out->bUpper = out->bLower = (Dmax * vMin - Dmin * vMax) / (Dmax - Dmin);
            out->breakpoint = 0;
        }
    } else if (vMed != 0 && vMin != 0 && vMax != 0) {
        // Both lines pass through (Dmed, vMed), so the mapped pitch does not jump at the
        // breakpoint. The combinations of zero and non-zero values not handled by these branches
        // keep the identity set above.
        if (Dmax != Dmed && Dmed != Dmin) {
            out->aUpper = (vMax - vMed) / (Dmax - Dmed);
            out->bUpper = (Dmax * vMed - Dmed * vMax) / (Dmax - Dmed);
            out->aLower = (vMed - vMin) / (Dmed - Dmin);
            out->bLower = (Dmed * vMin - Dmin * vMed) / (Dmed - Dmin);
            out->breakpoint = d.pitchMed;
        }
    }
}

// A positive x multiplies the mapping already in force; zero or less restores the voice's mapping,
// or the identity if voice prosody is off. To replace an earlier factor rather than add to it,
// call with 0 first and then with the factor.
void SetPitch(RglContext* ctx, double x) {
    const VoiceProsody* v = Voice(ctx);
    if (x > 0) {
        if (ctx->breakpoint < 0) {
            ctx->aUpper = ctx->aLower = x;
            ctx->bUpper = ctx->bLower = 0;
            ctx->breakpoint = 0;
        } else {
            // Slope and offset are scaled together, so the mapped pitch itself is multiplied by x
            // and the two lines still meet at the breakpoint.
            ctx->aUpper *= x;
            ctx->bUpper *= x;
            ctx->aLower *= x;
            ctx->bLower *= x;
        }
    } else if (ctx->applyVoiceProsody && v != nullptr) {
        ctx->aUpper = v->aUpper;
        ctx->aLower = v->aLower;
        ctx->bUpper = v->bUpper;
        ctx->bLower = v->bLower;
        ctx->breakpoint = v->breakpoint;
        if (ctx->aUpper < 0.1 || ctx->aUpper > 5) ctx->aUpper = 1;
    } else {
        ctx->aUpper = ctx->aLower = 1;
        ctx->bUpper = ctx->bLower = 0;
        ctx->breakpoint = -1;
    }
    // This covers the identity and the one-line mapping; a two-line mapping is not limited here.
    // When the slope is limited its offset is dropped, because it belonged to the old slope.
    if (ctx->breakpoint <= 1) {
        if (ctx->aUpper < 0.1) {
            ctx->aUpper = 0.1;
            ctx->bUpper = 0;
        } else if (ctx->aUpper > 5) {
            ctx->aUpper = 5;
            ctx->bUpper = 0;
        }
        if (ctx->breakpoint == 0) {
            ctx->aLower = ctx->aUpper;
            ctx->bLower = ctx->bUpper;
        }
    }
    // pitchRatio is the slope relative to the voice's own, so the voice's normal setting gives 1.
    // A voice without a mapping counts as having no slope to divide by.
    const double voiceA = v != nullptr && v->breakpoint >= 0 ? v->aUpper : 0;
    ctx->pitchRatio = voiceA != 0 ? ctx->aUpper / voiceA : ctx->aUpper;
    if (Traced()) {
        SycMessage(SYC_TRACE, "\n\tPitch= ");
        if (ctx->breakpoint < 0)
            SycMessage(SYC_TRACE, "F0\n");
        else if (ctx->breakpoint <= 1)
            SycMessage(SYC_TRACE, "%.3G*F0 + %.3G\n", ctx->aUpper, ctx->bUpper);
        else
            SycMessage(SYC_TRACE, "%.3G*F0 + %.3G > %d Hz < %.3G*F0 + %.3G\n", ctx->aUpper,
                       ctx->bUpper, ctx->breakpoint, ctx->aLower, ctx->bLower);
    }
}

// Works like SetPitch: a positive x multiplies the current scales, anything else restores the
// base. Limits apply after each call: a voice scale of 1.5 multiplied by 4 gives 6, which is held
// at 5.
void SetDuration(RglContext* ctx, double x) {
    const VoiceProsody* v = Voice(ctx);
    if (x > 0) {
        ctx->durPhone *= x;
        ctx->durPause *= x;
    } else if (ctx->applyVoiceProsody && v != nullptr) {
        ctx->durPhone = v->durPhone < 0.1 || v->durPhone > 5 ? 1 : v->durPhone;
        ctx->durPause = v->durPause < 0.1 || v->durPause > 5 ? 1 : v->durPause;
    } else {
        ctx->durPhone = ctx->durPause = 1;
    }
    ctx->durPhone = Limit(ctx->durPhone);
    ctx->durPause = Limit(ctx->durPause);
    const double voiceD = v != nullptr ? v->durPhone : 0;
    ctx->speedRatio = voiceD != 0 ? ctx->durPhone / voiceD : ctx->durPhone;
    if (Traced()) {
        SycMessage(SYC_TRACE, "Duree Phoneme= %.3G*d\n", ctx->durPhone);
        SycMessage(SYC_TRACE, "Duree Silence= %.3G*d\n", ctx->durPause);
    }
}

// The persistent references are applied again over the voice's base values. The calls with 0 must
// come first, since a positive factor multiplies what is already there.
void RglResetProsody(RglContext* ctx) {
    SetDuration(ctx, 0);
    if (ctx->durRef != 1) SetDuration(ctx, ctx->durRef);
    SetPitch(ctx, 0);
    if (ctx->pitchRef != 1) SetPitch(ctx, ctx->pitchRef);
}

// Returns 1 when the id was handled and 0 otherwise, in which case RglExec passes the item on.
// Persistent changes also update the reference that RglResetProsody applies again later.
int SetParam(RglContext* ctx, int id, int v, int persistent) {
    const char* text = nullptr;
    bool pitch = false;
    double x = 0;
    switch (id) {
    case 10:
        text = "pitch modifie %d \n";
        pitch = true;
        // Here v is a change in percent, so 20 gives 1.2; ids 18 and 16 take the whole percentage,
        // so 120 gives the same factor.
        x = (v + 100) * 0.01;
        break;
    case 18:
        text = "set pitch %d \n";
        pitch = true;
        x = v * 0.01;
        break;
    case 11:
        text = "duree modifiee %d \n";
        x = (v + 100) * 0.01;
        break;
    case 16:
        text = "set duree %d \n";
        x = v * 0.01;
        break;
    case 17:
        text = "set vitesse %d \n";
        // Speed is the inverse of duration. The division is done in integers: 150 gives 10000 /
        // 150 = 66, hence a factor of 0.66. Zero is kept away from the division and handled below.
        x = v != 0 ? (10000 / v) * 0.01 : 0;
        break;
    case 13:
        if (Traced())
            SycMessage(
                SYC_TRACE,
                "SAP_NO_MOD_IN_REG: a partir de maintenant, le regulateur ne traite plus les "
                "modifs de pitch et de duree du vox.dsc\n");
        // The flag must be cleared before the reset, which reads it to choose the base values. It
        // stays off until RglReset turns it on again.
        ctx->applyVoiceProsody = 0;
        RglResetProsody(ctx);
        Notify(ctx, 11, static_cast<int32_t>(ctx->durPhone * 100));
        Notify(ctx, 10, static_cast<int32_t>(ctx->aUpper * 100));
        return 1;
    default:
        return 0;
    }
    if (Traced()) SycMessage(SYC_TRACE, text, v);
    double& ref = pitch ? ctx->pitchRef : ctx->durRef;
    // Zero means a return to the reference. A persistent zero first puts the reference itself back
    // to 1.
    if (v == 0) {
        if (persistent) ref = 1;
        x = ref;
    }
    if (pitch) {
        // Restoring the base first makes successive parameters replace one another instead of
        // multiplying.
        SetPitch(ctx, 0);
        if (x != 1) SetPitch(ctx, x);
    } else {
        SetDuration(ctx, 0);
        if (x != 1) SetDuration(ctx, x);
    }
    if (persistent) ref = x;
    if (pitch)
        Notify(ctx, 10, static_cast<int32_t>(ctx->aUpper * 100));
    else if (id == 17)
        Notify(ctx, 17, static_cast<int32_t>(ctx->speedRatio * 10000));
    else
        Notify(ctx, 11, static_cast<int32_t>(ctx->durPhone * 100));
    return 1;
}

// Rewrites the targets in place, durations from milliseconds to samples and pitches from Hz to
// periods in samples. The converted flag stops a second conversion, which matters because
// RglUnitStep carries a phone over from one list to the next.
void RglConvertTargets(RglContext* ctx, int n) {
    const double rate = ctx->currentDict ? ctx->currentDict->desc.rate : 0;
    if (ctx->ignoreTargets) {
        for (int s = 0; s <= n && s <= RGL_MAX_LIST; ++s) {
            ctx->phones[s].points = 0;
            ctx->phones[s].converted = true;
        }
        return;
    }
    for (int s = 0; s < n && s <= RGL_MAX_LIST; ++s) {
        PhoneTarget& p = ctx->phones[s];
        if (p.converted) continue;
        p.converted = true;
        if (s >= ctx->phoneCount) { // no phone came for this slot
            p.points = 0;
            p.code[0] = p.code[1] = ' ';
            continue;
        }
        for (int j = 0; j + 1 < p.points; ++j) {
            // With 80 ms, a scale of 1.5 and a rate of 16000, the part lasts 1920 samples. The
            // minimum of one sample keeps a part from vanishing.
            const int32_t d = static_cast<int32_t>(p.dur[j] * ctx->durPhone * rate * 0.001);
            p.dur[j] = d < 1 ? 1 : d;
        }
        for (int j = 0; j < p.points; ++j) {
            const double f = p.pitch[j];
            if (f <= 0) {
                p.pitch[j] = 0;
                continue;
            }
            double F = f;
            if (ctx->breakpoint >= 0)
                F = f > ctx->breakpoint ? ctx->aUpper * f + ctx->bUpper
                                        : ctx->aLower * f + ctx->bLower;
            // A mapping that gives no positive pitch leaves the point unvoiced.
            if (F <= 0) {
                p.pitch[j] = 0;
                continue;
            }
            // At a rate of 16000, 200 Hz becomes a period of 80 samples. The minimum of 1 matters
            // because 0 marks an unvoiced point.
            const int32_t period = static_cast<int32_t>(rate / F);
            p.pitch[j] = period < 1 ? 1 : period;
        }
    }
}

// The phone runs from mark k to the end of piece a, then from the start of piece b to its own mark
// k. One duration factor serves all its periods, while pitch factors follow the target contour.
// Either piece may be null or empty.
void RglWarp(const PhoneTarget& target, UnitPiece* a, UnitPiece* b) {
    struct Period {
        UnitPiece* piece;
        int index;
    };
    // Called for every phone: the list keeps its room from one call to the
    // next (the regulator runs on the synthesis thread only).
    static thread_local std::vector<Period> periods;
    periods.clear();
    if (a != nullptr && !a->none)
        for (int i = a->k; i < a->n - 1; ++i)
            periods.push_back({a, i});
    if (b != nullptr && !b->none)
        for (int i = 0; i < b->k; ++i)
            periods.push_back({b, i});
    auto len = [](const Period& p) {
        return p.piece->marks[p.index + 1] - p.piece->marks[p.index];
    };
    // Neutral factors are set before the early returns below, so a phone without targets keeps its
    // recorded timing and pitch.
    for (const Period& p : periods) {
        p.piece->durFactor[p.index] = 1.0f;
        p.piece->pitchFactor[p.index] = 1.0f;
    }
    const int c = target.points;
    if (c < 2 || periods.empty()) return;
    double recorded = 0;
    for (const Period& p : periods)
        recorded += len(p);
    double total = 0;
    for (int j = 0; j + 1 < c; ++j)
        total += target.dur[j];
    if (recorded <= 0) return;
    // A target of 1920 samples over 1600 recorded ones gives 1.2. Part lengths are later divided
    // by r to place them on the recorded time axis.
    const double r = total / recorded;
    // The contour is copied because fix overwrites unvoiced points, and the caller's target must
    // stay unchanged.
    int32_t p[RGL_MAX_PARTS + 1];
    std::memcpy(p, target.pitch, sizeof p);
    for (const Period& q : periods)
        q.piece->durFactor[q.index] = static_cast<float>(r);
    int j = 0;
    // An unvoiced end takes the period of the other end, which gives a flat contour and avoids
    // dividing by zero. If both ends are zero they stay so, and the voicing test below skips the
    // part.
    auto fix = [&](int part) {
        if (p[part] == 0)
            p[part] = p[part + 1];
        else if (p[part + 1] == 0)
            p[part + 1] = p[part];
    };
    fix(0);
    double e = target.dur[0] / r, t = 0, last = 0;
    const Period* bLast = b != nullptr && !b->none && b->k > 0 ? &periods.back() : nullptr;
    size_t idx = 0;
    while (idx < periods.size()) {
        const Period& q = periods[idx];
        const double aLen = len(q);
        // The period that crossed the end of a part is tried again in the next one, so its length
        // is taken back with the part's. With e 500 and t 460, a period of 100 reaches 560; t
        // becomes -40, and adding the period again gives 60.
        if (t > e) {
            if (++j > c - 2) break;
            t = t - e - last;
            e = target.dur[j] / r;
            fix(j);
        }
        t += aLen;
        last = aLen;
        if (t > e + 0.001) continue; // added again for the next part
        float pf = 1.0f;
        const bool voiced = q.piece->voiced[q.index] != 0;
        if ((p[j] != 0 || p[j + 1] != 0) && voiced && e > 0) {
            const double at = (&q == bLast && j == c - 2) ? e - aLen : t;
            // The interpolation is linear in frequency, the inverse of the period. Halfway between
            // periods 80 and 100 it gives 0.01125, so a recorded period of 80 samples gets the
            // factor 0.9.
            const double inv = 1.0 / p[j] + (1.0 / p[j + 1] - 1.0 / p[j]) / e * at;
            if (inv > 0) pf = static_cast<float>(aLen * inv);
        }
        q.piece->pitchFactor[q.index] = pf;
        ++idx;
    }
}
