// The four pitch models of the Brazilian prosody (rule, concatenation,
// network, hybrid; see ProsodyRun.h) and their shared pieces: phrase
// lines, word and syllable contours, word codes, pattern search and
// application, smoothing. Each model writes the parts and pitch points of
// every phone of an utterance whose durations are already set.
#include <cmath>
#include <string_view>

#include "bpsd/ProsodyRun.h"

namespace {

// Computes pitch targets from durations, stress and word features, and stores them through
// SetPitchPoints. The rule path gives each phrase a top and a bottom line, places word ends and
// then syllable ends as ratios between them, and ramps across the phones. The other paths list the
// words with their neighbours' features, then copy a stored pattern or run the network syllable by
// syllable. Smoothing and scaling afterwards change the points in place. Part lengths are taken
// from the durations at the moment of writing, so durations must be final before a model runs.
void Points(PhoneEntry& p, int32_t a, int32_t b) {
    const float f[1] = {1.0f};
    const int32_t v[2] = {a, b};
    SetPitchPoints(p, 1, f, v);
}

// Two equal parts: a at the start, b in the middle, c at the end.
void HalfParts(PhoneEntry& p, int32_t a, int32_t b, int32_t c) {
    const float f[2] = {0.5f, 0.5f};
    const int32_t v[3] = {a, b, c};
    SetPitchPoints(p, 2, f, v);
}

bool IsVowel(const PhoneEntry& p) {
    return p.cls == BRZ_PHONE_VOWEL;
}

int SyllableDuration(const ProsodySyllable& s) {
    int d = 0;
    for (const PhoneEntry& p : s.phones)
        d += p.timing.duration;
    return d;
}

int WordDuration(const ProsodyWord& w) {
    int d = 0;
    for (const ProsodySyllable& s : w.syllables)
        d += SyllableDuration(s);
    return d;
}

int PhraseDuration(const ProsodyPhrase& ph) {
    int d = 0;
    for (const ProsodyWord& w : ph.words)
        d += WordDuration(w);
    return d;
}

template <typename F> void ForPhones(ProsodyUtterance& u, F f) {
    for (ProsodyPhrase& ph : u.phrases)
        for (ProsodyWord& w : ph.words)
            for (ProsodySyllable& s : w.syllables)
                for (PhoneEntry& p : s.phones)
                    f(p);
}

template <typename F> void ForPhones(ProsodyWord& w, F f) {
    for (ProsodySyllable& s : w.syllables)
        for (PhoneEntry& p : s.phones)
            f(p);
}

// Changes only the pitch values, truncating each to an integer; parts and durations stay as they
// are.
void ScalePoints(ProsodyUtterance& u, float x) {
    ForPhones(u, [x](PhoneEntry& p) {
        for (int32_t& v : p.timing.points)
            v = static_cast<int32_t>(static_cast<float>(v) * x);
    });
}

void ScalePoints(ProsodyWord& w, float x) {
    ForPhones(w, [x](PhoneEntry& p) {
        for (int32_t& v : p.timing.points)
            v = static_cast<int32_t>(static_cast<float>(v) * x);
    });
}

// Any point below 20 makes every point of the utterance 200.
void Below20(ProsodyUtterance& u) {
    // Two passes are needed, because a low point may come after phones already visited.
    bool low = false;
    ForPhones(u, [&](PhoneEntry& p) {
        for (int32_t v : p.timing.points)
            low = low || v < 20;
    });
    if (low)
        ForPhones(u, [](PhoneEntry& p) {
            for (int32_t& v : p.timing.points)
                v = 200;
        });
}

// A straight line over a time span. A span of zero yields the start value instead of dividing by
// zero; times outside the span are extrapolated, not clamped.
struct Line {
    float a = 0, b = 0; // at 0 and at the span's end
    float at(float t, float span) const { return span > 0 ? a + (b - a) * t / span : a; }
};

// Moves linearly in time from a to b, each phone starting at the value where the one before ended.
// With phones of 60 and 40 ms, a = 100 and b = 150, the first goes from 100 to 130 and the second
// from 130 to 150.
void SyllableRamp(ProsodySyllable& s, float a, float b) {
    const int total = SyllableDuration(s);
    int32_t c = static_cast<int32_t>(a);
    int elapsed = 0;
    for (size_t i = 0; i < s.phones.size(); ++i) {
        PhoneEntry& p = s.phones[i];
        // The last phone takes b directly, so rounding of the shares cannot shift the syllable's
        // end.
        if (i + 1 == s.phones.size()) {
            Points(p, c, static_cast<int32_t>(b));
            break;
        }
        // Without any duration the first phone already reaches b and the rest stay there.
        const float share =
            total > 0 ? static_cast<float>(elapsed + p.timing.duration) / static_cast<float>(total)
                      : 1.0f;
        const int32_t v = static_cast<int32_t>(a + (b - a) * share);
        Points(p, c, v);
        c = v;
        elapsed += p.timing.duration;
    }
}

// The ratio of syllable k (not the last) of a word.
float SyllableRatio(const ProsodyWord& w, int k, const std::array<float, PSD_F0P_COUNT>& f) {
    const int s = static_cast<int>(w.syllables.size());
    const int st = w.stress;
    auto F = [&](int i) { return f[static_cast<size_t>(i)]; };
    if (s == 2) return F(st == 1 ? 94 : 95);
    // Each stress position owns two consecutive ratios, one per non-final syllable: stress 1 and k
    // = 1 read index 99. Stress 0 and 3 share the last group.
    if (s == 3) return F((st == 2 ? 96 : st == 1 ? 98 : 100) + k);
    if (s == 4) return F((st == 2 ? 105 : st == 1 ? 108 : 111) + k);
    // Longer words alternate two ratios before the stressed syllable. With six syllables and
    // stress 1, the stressed one is k = 4 and reads 116; k = 0 and 2 read 115, k = 1 and 3 read
    // 114.
    const int stressed = st <= 2 ? s - 1 - st : s; // none: every syllable counts as before it
    if (k == stressed) return F(116);
    if (k < stressed) return F(k % 2 == 0 ? 115 : 114);
    return F((k - stressed - 1) % 2 == 0 ? 117 : 118);
}

// Sets the pitch at each syllable's end. Inner ends lie at a ratio between the bottom and top
// lines at that time, so a ratio of 0.5 between 80 and 160 gives 120; the last syllable ends at
// the given end. Both lines run over this word's own duration, not the phrase's.
void WordContour(ProsodyWord& w, Line top, Line bottom, float start, float end,
                 const std::array<float, PSD_F0P_COUNT>& f0p) {
    const float d = static_cast<float>(WordDuration(w));
    const size_t s = w.syllables.size();
    float t = 0, prev = start;
    for (size_t k = 0; k < s; ++k) {
        // Added before use, because the lines are read at the end of the syllable.
        t += static_cast<float>(SyllableDuration(w.syllables[k]));
        float value = end;
        if (k + 1 < s) {
            const float q = SyllableRatio(w, static_cast<int>(k), f0p);
            const float lo = bottom.at(t, d), hi = top.at(t, d);
            value = lo + q * (hi - lo);
        }
        SyllableRamp(w.syllables[k], prev, value);
        prev = value;
    }
}

// Stress is counted from the end and reaches back three syllables at most, so a word of four or
// more can never qualify.
bool FirstStressed(const ProsodyWord& w) {
    const size_t s = w.syllables.size();
    return (s == 1 && w.stress == 0) || (s == 2 && w.stress == 1) || (s == 3 && w.stress == 2);
}

// Chains the word contours: the end pitch of one word is the start of the next, from startMiddle
// to endRef. The phrase lines are cut to each word's stretch before they are passed on.
void PhraseContour(ProsodyPhrase& ph, const std::array<float, PSD_F0P_COUNT>& f0p) {
    const float D = static_cast<float>(PhraseDuration(ph));
    const Line top{ph.startTop, ph.endTop}, bottom{ph.startBottom, ph.endBottom};
    float e = 0, start = ph.startMiddle;
    for (size_t i = 0; i < ph.words.size(); ++i) {
        ProsodyWord& w = ph.words[i];
        const float d = static_cast<float>(WordDuration(w));
        float end = ph.endRef;
        if (i + 1 < ph.words.size()) {
            const bool lastStressed = w.stress == 0;
            const bool nextFirst = FirstStressed(ph.words[i + 1]);
            // The ratio at a word boundary depends on the stress on both sides. A word stressed on
            // its last syllable before one stressed on its first reads index 91, where two
            // stresses meet.
            const int k = lastStressed ? (nextFirst ? 91 : 90) : (nextFirst ? 93 : 92);
            const float r = f0p[static_cast<size_t>(k)];
            const float lo = bottom.at(e + d, D), hi = top.at(e + d, D);
            end = lo + r * (hi - lo);
        }
        WordContour(w, Line{top.at(e, D), top.at(e + d, D)},
                    Line{bottom.at(e, D), bottom.at(e + d, D)}, start, end, f0p);
        start = end;
        e += d;
    }
}

// The words of an utterance in one sequence, with their codes and contexts.
struct WordRef {
    ProsodyWord* word;
    ProsodyPhrase* phrase;
    NetWordContext ctx;
};

// The entries point into the utterance, so its phrase and word vectors must not be resized while
// the list is in use. Neighbours are counted across phrase boundaries.
std::vector<WordRef> Words(ProsodyUtterance& u) {
    std::vector<WordRef> out;
    for (ProsodyPhrase& ph : u.phrases)
        for (ProsodyWord& w : ph.words)
            out.push_back({&w, &ph, {}});
    int previous = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        ProsodyWord& w = *out[i].word;
        NetWordContext& c = out[i].ctx;
        c.feature1 = w.feature1;
        c.feature2 = w.feature2;
        for (size_t k = 0; k < 5; ++k) {
            // Position 0 is the nearest neighbour, and -1 marks a place outside the sentence. For
            // the second word, before[0] is the first word's feature and the other four are -1.
            c.before[k] = i >= k + 1 ? out[i - k - 1].word->feature1 : -1;
            c.after[k] = i + k + 1 < out.size() ? out[i + k + 1].word->feature1 : -1;
        }
        c.stressCode = StressCode(static_cast<int>(w.syllables.size()), w.stress, previous);
        // Carried along because StressCode hands the previous code back for words without a code
        // of their own.
        previous = c.stressCode;
        c.gramClass = w.gramClass;
        c.nucleus = w.nucleus;
    }
    return out;
}

// Callers only test for 2 or less, which means vowel; other codes, including empty positions, fall
// to 6.
int PatternGroup(std::string_view code) {
    for (std::string_view v :
         {"aa", "AA", "a~", "ee", "EE", "e~", "II", "i~", "oo", "OO", "o~", "UU", "u~"})
        if (code == v) return 1;
    if (code == "ii" || code == "uu") return 2;
    return 6; // groups 3 to 6 are never vowels
}

// Spreads a start, middle and end pitch over a syllable. Consonants stay flat at p0, and a lone
// vowel bends at its middle. With two vowels in a row, the first goes from p0 to p1 and the second
// from p1 to p2.
void ApplyTriple(ProsodySyllable& s, int32_t p0, int32_t p1, int32_t p2) {
    for (size_t i = 0; i < s.phones.size(); ++i) {
        PhoneEntry& p = s.phones[i];
        if (!IsVowel(p)) {
            Points(p, p0, p0);
            continue;
        }
        if (i + 1 < s.phones.size() && IsVowel(s.phones[i + 1])) {
            Points(p, p0, p1);
            Points(s.phones[i + 1], p1, p2);
            if (i + 2 < s.phones.size()) {
                if (IsVowel(s.phones[i + 2]))
                    Points(s.phones[i + 2], p2, p2);
                else
                    Points(s.phones[i + 2], p0, p0);
                // The following phones are already written, and the loop's own increment passes
                // the current one.
                i += 2;
            } else {
                i += 1;
            }
            continue;
        }
        HalfParts(p, p0, p1, p2);
    }
}

// Numbers the syllables relative to the stressed one, which gets 0. Code 8, four syllables with
// penultimate stress, starts at -2 and so runs -2, -1, 0, 1.
int WordNetPitch(PitchNet& net, ProsodyWord& w, const NetWordContext& c, int previous) {
    int pos = 0;
    switch (c.stressCode) {
    case 2:
    case 5:
    case 9:
        pos = -1;
        break;
    case 4:
    case 8:
    case 12:
        pos = -2;
        break;
    case 7:
    case 11:
    case 15:
        pos = -3;
        break;
    case 10:
    case 14:
        pos = -4;
        break;
    case 13:
        pos = -5;
        break;
    default:
        pos = 0;
        break;
    }
    const int s = static_cast<int>(w.syllables.size());
    // Codes 13 to 15 cover six syllables and more, and the starts above fit exactly six. Seven
    // syllables stressed on the last start at -6 instead of -5.
    if (s >= 7) pos -= s - 6;
    // The mean pitch of one syllable is an input of the next, so the order of syllables and words
    // matters.
    for (ProsodySyllable& syl : w.syllables)
        previous = NetInputs(net, syl.phones, previous, c, pos++);
    return previous;
}

// Scales inner words with feature1 above 14 towards their neighbours. If the next word starts at
// 120, the previous ends at 110 and this one starts and ends at 100, the factor is (1.2 + 1.1) / 2
// = 1.15. The first and last words are not scaled. Words go in order, so the previous word's end
// already includes its own scaling.
void PitchContinuity(std::vector<WordRef>& ws) {
    // The comma stores the point through v first and then returns true; without points v stays
    // unset.
    auto firstPoint = [](ProsodyWord& w, int32_t* v) {
        for (ProsodySyllable& s : w.syllables)
            for (PhoneEntry& p : s.phones)
                if (!p.timing.points.empty()) return *v = p.timing.points.front(), true;
        return false;
    };
    auto lastPoint = [](ProsodyWord& w, int32_t* v) {
        for (size_t k = w.syllables.size(); k-- > 0;)
            for (size_t i = w.syllables[k].phones.size(); i-- > 0;)
                if (!w.syllables[k].phones[i].timing.points.empty())
                    return *v = w.syllables[k].phones[i].timing.points.back(), true;
        return false;
    };
    auto hasPhone = [](ProsodyWord& w) {
        for (ProsodySyllable& s : w.syllables)
            if (!s.phones.empty()) return true;
        return false;
    };
    for (size_t i = 1; i + 1 < ws.size(); ++i) {
        ProsodyWord &prev = *ws[i - 1].word, &w = *ws[i].word, &next = *ws[i + 1].word;
        // A word without phones ends the whole pass, not just this step.
        if (!hasPhone(prev) || !hasPhone(w) || !hasPhone(next)) break;
        if (w.feature1 <= 14) continue;
        int32_t nf, wl, pl, wf;
        // The short-circuit keeps unset values from being read, and the zero tests guard the
        // divisions below.
        if (!firstPoint(next, &nf) || !lastPoint(w, &wl) || !lastPoint(prev, &pl) ||
            !firstPoint(w, &wf) || wl == 0 || wf == 0)
            continue;
        const float x = (static_cast<float>(nf) / static_cast<float>(wl) +
                         static_cast<float>(pl) / static_cast<float>(wf)) /
                        2.0f;
        ScalePoints(w, x);
    }
}

} // namespace

// Combines syllable count and stress position into a code from 0 to 15. Four syllables with stress
// 1 give 8; an unstressed word of several syllables repeats the previous code, while an unstressed
// monosyllable gives 0.
int StressCode(int syllables, int stress, int previous) {
    static constexpr int kKept = -1;
    static constexpr int kTable[6][4] = {
        {13, 14, 15, kKept},  // 0 or 6 and more syllables
        {1, kKept, kKept, 0}, // 1
        {2, 3, kKept, kKept}, // 2
        {4, 5, 6, kKept},     // 3
        {7, 8, 9, kKept},     // 4
        {10, 11, 12, kKept},  // 5
    };
    if (stress < 0 || stress > 3) return previous;
    const int row = syllables >= 1 && syllables <= 5 ? syllables : 0;
    const int code = kTable[row][stress];
    return code == kKept ? previous : code;
}

// Derives the start and end lines of a phrase from its syllable count. The parameters come in
// blocks of seven: the start block is chosen by the type of the phrase before, the end block by
// the phrase's own type. Unknown types fall back to the block at 6 or 13.
void PhraseLines(ProsodyPhrase& p, int mode, const std::array<float, PSD_F0P_COUNT>& f) {
    static constexpr int kStart[6] = {6, 48, 34, 62, 76, 20};
    static constexpr int kEnd[7] = {13, 55, 41, 69, 83, 27, 13};
    const int s0 = p.prevType >= 0 && p.prevType <= 5 ? kStart[p.prevType] : 6;
    int e0 = p.type >= 1 && p.type <= 6 ? kEnd[p.type] : 13;
    // A question's phrase of type 6 takes the same end block as type 5.
    if (p.type == 6 && mode == 3) e0 = 27;
    auto F = [&](int i) { return f[static_cast<size_t>(i)]; };
    const float Smax = F(s0), Smin = F(s0 + 1), Sa = F(s0 + 2), Sb = F(s0 + 3), Wa = F(s0 + 4),
                Wb = F(s0 + 5), Wcap = F(s0 + 6);
    const float Emax = F(e0), Emin = F(e0 + 1), Ea = F(e0 + 2), Eb = F(e0 + 3), Va = F(e0 + 4),
                Vb = F(e0 + 5), Vcap = F(e0 + 6);
    const float n = static_cast<float>(p.syllables);
    // The centre is linear in the syllable count and held between two limits, while the width
    // below is only capped from above.
    float G = n * Sb + Sa;
    if (G < Smin) G = Smin;
    if (G > Smax) G = Smax;
    float K = n * Wb + Wa;
    if (K > Wcap) K = Wcap;
    float M = n * Eb + Ea;
    if (M < Emin) M = Emin;
    if (M > Emax) M = Emax;
    float J = n * Vb + Va;
    if (J > Vcap) J = Vcap;
    const float x = F(5);
    p.startTop = G + x * K / 2;
    p.startBottom = G - x * K / 2;
    p.startMiddle = G;
    const bool lastStressed = !p.words.empty() && p.words.back().stress == 0;
    // A last or only phrase centres its end range on M, others hang it below M. With M = 120, x =
    // 1 and J = 40 the range is 140 to 100 in the first case and 120 to 80 in the second; endRef
    // is 120 in both when the last syllable is stressed, otherwise 100.
    if (p.position == 2 || p.position == 3) {
        p.endTop = M + x * J / 2;
        p.endBottom = M - x * J / 2;
        p.endRef = lastStressed ? (p.endTop + p.endBottom) / 2 : p.endBottom;
    } else {
        p.endTop = M;
        p.endBottom = M - x * J;
        p.endRef = lastStressed ? M : (p.endTop + p.endBottom) / 2;
    }
}

// Replaces each point from the fifth on by a weighted mean of itself and the four before it, the
// newest weighing most. The weights add up to about 1, so the level is kept.
void SmoothPitch(ProsodyPhrase& ph) {
    static constexpr float kW[5] = {0.0384615f, 0.0641026f, 0.1153846f, 0.2051282f, 0.5769231f};
    std::vector<int32_t*> v;
    for (ProsodyWord& w : ph.words)
        ForPhones(w, [&](PhoneEntry& p) {
            for (int32_t& x : p.timing.points)
                v.push_back(&x);
        });
    // Works in place, so earlier points enter already smoothed: after four points of 100, a 200
    // becomes 157, and the next point sees 157. Phrases with fewer than five points stay
    // unchanged.
    for (size_t i = 4; i < v.size(); ++i) {
        float s = 0;
        for (size_t k = 0; k < 5; ++k)
            s += kW[k] * static_cast<float>(*v[i - 4 + k]);
        *v[i] = static_cast<int32_t>(s);
    }
}

int PatternSearch(const std::vector<F0Pattern>& patterns, const NetWordContext& w) {
    // Next code to try when no pattern has the current one. Stress codes step down to shorter
    // words, such as 15, 12, 9, 6, 3, 0, 1; each chain reaches 1 and then -1, which ends the
    // search.
    static constexpr int kFallback[16] = {1, -1, 1, 0, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int code = w.stressCode;
    while (code >= 0 && code <= 15) {
        int best = -1, bestScore = -1;
        for (size_t i = 0; i < patterns.size(); ++i) {
            const F0Pattern& p = patterns[i];
            // feature1 and the stress code must match exactly; the rest only adds to the score.
            if (p.feature1 != w.feature1 || p.stressCode != code) continue;
            int score = 0;
            if (p.feature2 == w.feature2) score += 20;
            if (p.nucleus == (w.nucleus ? 1 : 0)) score += 20;
            if (p.flag57 == 0) score += 20;
            if (p.gramClass == w.gramClass) score += 10;
            for (size_t k = 0; k < 5; ++k) {
                // Nearer neighbours count more: 20, 10, 6, 5 and 4 by integer division. A full
                // match scores 70 + 2 * 45 = 160.
                const int gain = 20 / static_cast<int>(k + 1);
                if (p.before[k] == w.before[k]) score += gain;
                if (p.after[k] == w.after[k]) score += gain;
            }
            // Strictly greater, so the earliest of equal patterns wins. Starting at -1 lets a
            // candidate with score 0 be chosen.
            if (score > bestScore) best = static_cast<int>(i), bestScore = score;
        }
        if (best >= 0) return best;
        code = kFallback[code];
    }
    return -1;
}

// Copies the pitch of the pattern's vowels onto the word's syllables, aligned at the end when the
// word is longer than the pattern. Pattern syllables without a vowel are skipped without using up
// a word syllable, so some word syllables may receive no points here.
void ApplyPattern(ProsodyWord& w, const F0Pattern& pat) {
    int start[6] = {}, count[6] = {};
    int last = 0, at = 0;
    for (int k = 0; k < 6; ++k) {
        const int32_t c = pat.counts[static_cast<size_t>(k)];
        // Counts come from the data file; the clamp keeps the start positions small, and
        // firstVowel stops at the 15 codes a record holds.
        count[k] = c < 0 ? 0 : c > 15 ? 15 : c;
        start[k] = at;
        at += count[k];
        if (count[k] != 0) last = k + 1;
    }
    auto firstVowel = [&](int from, int n) {
        for (int i = from; i < from + n && i < 15; ++i)
            if (PatternGroup(pat.codes[static_cast<size_t>(i)]) <= 2) return i;
        return -1;
    };
    auto triple = [&](ProsodySyllable& s, int i) {
        ApplyTriple(s, pat.pitch[static_cast<size_t>(3 * i)],
                    pat.pitch[static_cast<size_t>(3 * i + 1)],
                    pat.pitch[static_cast<size_t>(3 * i + 2)]);
    };
    size_t next = 0;
    const size_t n = w.syllables.size();
    // Surplus leading syllables share the first vowel found among the first three codes. A word of
    // five syllables on a pattern of three fills two this way, and the last three follow the
    // pattern.
    if (n > static_cast<size_t>(last)) {
        const int v = firstVowel(0, 3);
        for (size_t e = 0; e < n - static_cast<size_t>(last); ++e, ++next)
            if (v >= 0) triple(w.syllables[next], v);
    }
    for (int k = 0; k < 6 && next < n; ++k) {
        if (count[k] == 0) continue;
        const int v = firstVowel(start[k], count[k]);
        if (v < 0) continue;
        triple(w.syllables[next++], v);
    }
    std::vector<PhoneEntry*> phones;
    ForPhones(w, [&](PhoneEntry& p) { phones.push_back(&p); });
    // Closes the pitch step between neighbouring phones after the syllables are filled: an end of
    // 120 and a start of 100 both become 110.
    for (size_t i = 0; i + 1 < phones.size(); ++i) {
        std::vector<int32_t>& a = phones[i]->timing.points;
        std::vector<int32_t>& b = phones[i + 1]->timing.points;
        if (a.empty() || b.empty()) continue;
        const int32_t m = (a.back() + b.front()) / 2;
        a.back() = m;
        b.front() = m;
    }
}

// Phrase lines come first, then the joins between phrases, then the contours that read the joined
// values.
void RulePitch(ProsodyUtterance& u) {
    const auto& f0p = u.voice->f0p;
    auto& ps = u.phrases;
    for (ProsodyPhrase& ph : ps)
        PhraseLines(ph, u.mode, f0p);
    for (size_t i = 0; i + 1 < ps.size(); ++i) {
        ProsodyPhrase &p = ps[i], &n = ps[i + 1];
        // A phrase of type 4 ends the joining for the rest of the sentence, so later phrases keep
        // their own lines too.
        if (p.type == 4) break;
        // Both sides meet at the mean, and their lines are scaled to fit. An end of 100 and a
        // start of 140 meet at 120, so the first phrase's end lines grow by 1.2.
        const float b = (p.endRef + n.startMiddle) / 2;
        if (p.endRef != 0) {
            p.endTop *= b / p.endRef;
            p.endBottom *= b / p.endRef;
        }
        if (n.startMiddle != 0) {
            n.startTop *= b / n.startMiddle;
            n.startBottom *= b / n.startMiddle;
        }
        p.endRef = b;
        n.startMiddle = b;
    }
    for (ProsodyPhrase& ph : ps)
        PhraseContour(ph, f0p);
    ScalePoints(u, f0p[0]);
}

void ConcatPitch(ProsodyUtterance& u) {
    const auto& f0p = u.voice->f0p;
    std::vector<WordRef> ws = Words(u);
    for (WordRef& r : ws) {
        const int i = PatternSearch(u.voice->patterns, r.ctx);
        if (i >= 0)
            ApplyPattern(*r.word, u.voice->patterns[static_cast<size_t>(i)]);
        else
            WordContour(*r.word, Line{150, 140}, Line{70, 70}, 110, 90, f0p);
    }
    PitchContinuity(ws);
    for (ProsodyPhrase& ph : u.phrases)
        SmoothPitch(ph);
    ScalePoints(u, f0p[1]);
    Below20(u);
}

void NetPitch(ProsodyUtterance& u) {
    std::vector<WordRef> ws = Words(u);
    int previous = 204;
    for (WordRef& r : ws)
        previous = WordNetPitch(u.voice->net, *r.word, r.ctx, previous);
    for (ProsodyPhrase& ph : u.phrases)
        SmoothPitch(ph);
    ScalePoints(u, u.voice->f0p[2]);
    Below20(u);
}

void HybridPitch(ProsodyUtterance& u) {
    const auto& f0p = u.voice->f0p;
    std::vector<WordRef> ws = Words(u);
    int previous = 204;
    for (WordRef& r : ws) {
        const int i = r.ctx.feature1 < 16 ? PatternSearch(u.voice->patterns, r.ctx) : -1;
        if (i < 0) {
            previous = WordNetPitch(u.voice->net, *r.word, r.ctx, previous);
            continue;
        }
        ApplyPattern(*r.word, u.voice->patterns[static_cast<size_t>(i)]);
        ScalePoints(*r.word, f0p[4]);
        ForPhones(*r.word, [&](PhoneEntry& p) {
            if (!p.timing.points.empty()) previous = p.timing.points.back();
        });
    }
    for (ProsodyPhrase& ph : u.phrases)
        SmoothPitch(ph);
    ScalePoints(u, f0p[3]);
    for (ProsodyPhrase& ph : u.phrases)
        PhraseLines(ph, u.mode, f0p);
    for (ProsodyPhrase& ph : u.phrases) {
        if (ph.words.size() < 3) continue;
        const float D = static_cast<float>(PhraseDuration(ph));
        float e = static_cast<float>(WordDuration(ph.words.front()));
        for (size_t wi = 1; wi + 1 < ph.words.size(); ++wi)
            for (ProsodySyllable& s : ph.words[wi].syllables)
                for (PhoneEntry& p : s.phones) {
                    e += static_cast<float>(p.timing.duration);
                    const float m = D > 0 ? e / D : 0;
                    const int32_t hi =
                        static_cast<int32_t>(ph.startTop + (ph.endTop - ph.startTop) * m) + 20;
                    const int32_t lo =
                        static_cast<int32_t>(ph.startBottom + (ph.endBottom - ph.startBottom) * m) -
                        20;
                    for (int32_t v : p.timing.points)
                        if (v > hi || v < lo) {
                            ConcatPitch(u);
                            return;
                        }
                }
    }
}
