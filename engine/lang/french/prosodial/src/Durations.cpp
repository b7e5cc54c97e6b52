// Segment durations of prosodial: the rhythm groups and their tempo
// factors, the duration context of every vowel and consonant (decision
// lists on its place in syllable, word and sentence, the word's marker and
// the neighbouring words), the duration tables and the corrections. Called
// by the sentence run after syllabification; fills every entry's duration
// in whole milliseconds (truncated toward zero). Double precision
// throughout.
#include <algorithm>

#include "prosodial/PrsCanvas.h"

namespace fra_prs {
namespace {

// The two-bit masks of this group are tested with both bits set, by all() or an == comparison, so
// a voiced fricative must be voiced as well as fricative. kCluster is the exception: it is tested
// with any bit, so either cluster mark is enough.
constexpr int32_t kVoicedFricative = PRS_VOICED | PRS_FRICATIVE;
constexpr int32_t kNasalConsonant = PRS_NASAL | PRS_CONSONANT;
constexpr int32_t kNasalVowel = PRS_NASAL | PRS_VOWEL;
constexpr int32_t kFricativeConsonant = PRS_FRICATIVE | PRS_CONSONANT;
constexpr int32_t kPlosiveConsonant = PRS_PLOSIVE | PRS_CONSONANT;
constexpr int32_t kCluster = PRS_CLUSTER2 | PRS_CLUSTER3;

// A marker past the end of the table reads row 0 instead of running off it. Negative values are
// not caught, but a word's marker is an unsigned byte.
const MarkerRow& Row(int marker) {
    return kProsodicMarkerTable[marker < PRS_MARKER_COUNT ? marker : 0];
}

// One word's view of the canvas while its durations are computed.
struct WordRun {
    PrsCan& c;
    DurationState& d;
    int w;
    const PrsWord& word;

    // Indexes outside 0..lastPhone give 0, so every class test on a neighbour (i - 1, i + 1, i +
    // 2) is simply false at the canvas edges. syl() and code() have no such check and need a valid
    // index.
    int32_t cls(int i) const {
        return i >= 0 && i <= c.lastPhone ? c.phoneme[static_cast<size_t>(i)].cls : 0;
    }
    bool any(int i, int32_t bits) const { return (cls(i) & bits) != 0; }
    bool all(int i, int32_t bits) const { return (cls(i) & bits) == bits; }
    int syl(int i) const { return c.phoneme[static_cast<size_t>(i)].syllable; }
    int code(int i) const { return c.phoneme[static_cast<size_t>(i)].code; }
    int N() const { return word.lastSyllable; }
    int pause() const { return word.pause; }
    bool male() const { return c.voice->sex == 1; }
    const MarkerRow& row() const { return Row(d.marker); }

    // The next word, consulted only when at least two words follow.
    const PrsWord* next() const {
        // With lastWord 5, word 3 sees word 4 but word 4 sees nothing. A true nextStarts() implies
        // a non-null result, which is why callers read next()-> members right after it without
        // another check.
        return w + 1 < c.lastWord ? &c.words[static_cast<size_t>(w + 1)] : nullptr;
    }
    const PrsWord* prev() const { return w > 0 ? &c.words[static_cast<size_t>(w - 1)] : nullptr; }
    bool nextStarts(int32_t bits) const { return next() && any(next()->start, bits); }
    bool endsWith(int32_t bits) const { return any(word.end, bits); }
    bool startsWith(int32_t bits) const { return any(word.start, bits); }
    bool prevEnds(int32_t bits) const { return prev() && any(prev()->end, bits); }
    int prevPause() const { return prev() ? prev()->pause : 0; }
    int prevGroup() const { return prev() ? Row(prev()->marker).group : 0; }

    void setCursor();
    int vowelContext(int i);
    double closureFactor(int i, int C);
    double vowelDuration(int i, int C);
    int consonantContext(int i);
    double consonantDuration(int i, int K);
};

// Must run before any context or duration method of the word. Example: entries 10..15 with
// boundaries at 10 and 15 and a schwa at 14 give F = 11, FS = 14 and LP = 13. B, A and P are left
// alone, because B and A carry over from earlier words.
void WordRun::setCursor() {
    d.F = any(word.start, PRS_BOUNDARY) ? word.start + 1 : word.start;
    // -1 means the word has no vowel; no entry index can equal it, so the comparisons with FV and
    // LV then fail.
    d.FV = d.LV = -1;
    for (int i = d.F; i <= word.end; ++i)
        if (any(i, PRS_VOWEL)) {
            if (d.FV < 0) d.FV = i;
            d.LV = i;
        }
    d.LP = any(word.end, PRS_BOUNDARY) ? word.end - 1 : word.end;
    d.FS = 0;
    // A final schwa is taken off the end of the word, so LP is the phone before it and FS != 0
    // tells the contexts that it is there. The check against F keeps this inside the word.
    if (d.LP >= d.F && any(d.LP, PRS_SCHWA)) {
        d.FS = d.LP;
        --d.LP;
    }
    // S counts syllables while N() is the index of the last one: N() = 3 goes with S = 4.
    d.S = word.lastSyllable + 1;
    d.marker = word.marker;
    d.slash = word.slash;
    d.groupType = row().group;
}

// Chooses the row of the vowel tables; the first rule that matches wins. It also changes state:
// closure for the duration that follows, P for this vowel's lengthening, and B and A for later
// vowels. Call it exactly once per vowel or schwa, in canvas order, directly before
// vowelDuration().
int WordRun::vowelContext(int i) {
    d.closure = 1.0;
    const int m = d.marker;
    const bool nextVowel = nextStarts(PRS_VOWEL);
    if (m == 6 || m == 29 || m == 55 || (m == 40 && N() == 0)) {
        if ((i == d.F && d.B) || (i == d.LP && nextVowel)) {
            const int ctx = nextStarts(PRS_NASAL) && next()->lastSyllable == 0 ? 11 : 13;
            // B tells the next word's first vowel that a vowel stands right before it. It stays
            // set only when this vowel itself ends the word before a vowel; otherwise the flag has
            // been used up here.
            d.B = i == d.LP && nextVowel ? 1 : 0;
            return ctx;
        }
        if (i == d.FV && (w == 0 || d.B || prevPause() > 0)) {
            d.B = 0;
            return any(i + 1, PRS_VOWEL) ? 11 : 9;
        }
        if (i + 1 == d.LV || any(i - 1, PRS_VOWEL)) return w == 0 ? 13 : 6;
        return 10;
    }
    if (syl(i) == N()) {
        // Only the final schwa that setCursor() removed can lie beyond LP, so it gets its own rows
        // and never the marker's.
        if (i > d.LP && d.FS != 0) return pause() > 0 ? 3 : 8;
        // The marker proposes the row and what follows the word then corrects it, a pause taking
        // precedence over a boundary. The corrections do not chain: before a boundary a 2 becomes
        // 3 and stays 3, while an original 3 becomes 12.
        int ctx = row().final;
        if (pause() > 0) {
            if (ctx == 3) ctx = 12;
        } else if (nextStarts(PRS_BOUNDARY)) {
            d.B = 1;
            if (ctx == 2)
                ctx = 3;
            else if (ctx == 3 || ctx == 4)
                ctx = 12;
        } else if (endsWith(PRS_BOUNDARY)) {
            d.B = 1;
            d.P = 1;
            ctx = 1;
        } else {
            if (i == d.LP && nextVowel) {
                d.B = 1;
                if (ctx != 3 && ctx != 4) ctx = 11;
            }
            if (i == d.F && (d.B || startsWith(PRS_BOUNDARY) || prevEnds(PRS_BOUNDARY))) {
                ctx = 11;
                d.B = 0;
            }
        }
        // A vowel that is itself LP has no phone closing it and keeps the factor 1.0.
        if (i != d.LP) d.closure = closureFactor(i, ctx);
        return ctx;
    }
    if (i == d.FV) {
        if (i + 1 == d.LV) return 11;
        if (any(i + 1, PRS_VOWEL)) return 13;
        if (w == 0 || prevPause() > 0) {
            // Remembers that this word opens the sentence or follows a pause; the rule for
            // syllable 1 further down uses it.
            d.A = 1;
            return i == d.F ? 2 : 6;
        }
        // prev() cannot be null here, since word 0 has already returned above.
        if (prev()->marker == 6 || prev()->marker == 29) {
            if (prev()->lastSyllable == 0 && i == d.F && d.B) {
                d.B = 0;
                return 11;
            }
            if (d.S > 3 && i != d.F) return 8;
            if (pause() > 0 && d.S < 3) return 6;
            return 7;
        }
        if (i == d.F && (d.B || any(i - 1, PRS_BOUNDARY))) {
            d.B = 0;
            return 11;
        }
        return 7;
    }
    if (i + 1 == d.LV) return 11;
    if (any(i + 1, PRS_VOWEL) || any(i - 1, PRS_VOWEL)) return 13;
    int ctx;
    // Overrides the alternation below once. In a four-syllable word, syllable 1 is two before the
    // last and would get 5; with A set it gets 8. A is cleared only by this use or at the start of
    // a sentence.
    if (syl(i) == 1 && d.S % 2 == 0 && d.A) {
        d.A = 0;
        ctx = 8;
    } else if (d.S > 5 || (d.S > 3 && any(i - 1, kCluster))) {
        ctx = 8;
    } else {
        // Rows alternate counting back from the last syllable. With five syllables (N() = 4),
        // syllable 3 gets 8, syllable 2 gets 5 and syllable 1 gets 8.
        ctx = (N() - syl(i)) % 2 != 0 ? 8 : 5;
    }
    if (ctx < 9 && syl(i) == N() - 1 && pause() > 0) ctx = code(i) == PRS_ROW_EU ? 8 : 7;
    return ctx;
}

// Shortening factor, 0.7 to 1.0, for a last-syllable vowel with phones after it: x is the word's
// closing phone, y the one right after the vowel. Rows 5 to 11 are exempt, exactly those for which
// vowelDuration() ignores closure, so the two conditions must change together.
double WordRun::closureFactor(int i, int C) {
    if (C >= 5 && C <= 11) return 1.0;
    const int32_t x = cls(d.LP), y = cls(i + 1);
    const int cat = kPrsPhoneTable[code(i)].category;
    const bool xVoicedFricative = (x & kVoicedFricative) == kVoicedFricative;
    const bool yNasal = (y & kNasalConsonant) == kNasalConsonant;
    double f;
    // The order matters: a nasal consonant right after the vowel decides before the kind of
    // closing phone is looked at.
    if (!xVoicedFricative && !yNasal && !(x & (PRS_SEMIVOWEL | PRS_RHOTIC)) && !(x & PRS_LATERAL))
        f = 0.9;
    else if (yNasal)
        f = cat == 4 ? 0.7 : cat == 3 ? 0.8 : 0.9;
    else if (x & PRS_RHOTIC)
        f = 0.9;
    else if (x & PRS_LATERAL)
        f = cat == 2 ? 0.9 : 0.8;
    else if (((x & PRS_SEMIVOWEL) || xVoicedFricative) && (cat == 1 || cat == 4) && C == 1)
        f = 0.8;
    else
        f = 1.0;
    if (y & kCluster) {
        if (xVoicedFricative || (x & PRS_RHOTIC)) {
            // Both 0.9 and 1.0 become 0.85 here, while 0.8 and 0.7 are kept.
            if (f > 0.8) f = 0.85;
        } else if ((y & kFricativeConsonant) == kFricativeConsonant && cat == 4 && f > 0.8) {
            f = 0.75;
        }
    }
    return f;
}

// Returns the midpoint of the two percentages of the base. With base 100, cell 80/120 and factor
// 0.9, the limits are 72 and 108 and the result is 90.
double Cell(const DurationCell& cell, int base, double factor, double* lo, double* hi) {
    *lo = static_cast<double>(base * cell.a) * 0.01 * factor;
    *hi = static_cast<double>(base * cell.b) * 0.01 * factor;
    return *lo + (*hi - *lo) * 0.5;
}

// Table value first, then corrections in milliseconds, then the tempo, so the corrections are
// scaled by the tempo too. Relies on closure and P as vowelContext() has just left them for this
// same vowel.
double WordRun::vowelDuration(int i, int C) {
    const PrsPhone& ph = kPrsPhoneTable[code(i)];
    int base = male() ? ph.male_ms : ph.female_ms;
    const int cat = ph.category;
    const int m = d.marker;
    const int adjust = row().adjust;
    if ((i != d.LP || d.groupType == 0) && all(i, kNasalVowel) && all(i + 1, kNasalConsonant))
        base -= 20;
    const bool closes = C <= 4 || C == 12 || C == 13;
    double lo, hi;
    double v = Cell((male() ? kVowelMale : kVowelFemale)[C][cat], base, closes ? d.closure : 1.0,
                    &lo, &hi);
    if (m == 6 && next() && next()->marker == 72) v += 20;
    // The exact comparison works because PrsTempoFactor() returns the literal 1.1 for a group of
    // one syllable; such a word is already stretched and gets no extra 10 ms.
    if (m == 72 && d.S == 1 && d.tempo != 1.1) v += 10;
    // A word with slash set takes only these small cuts; the syllable-position corrections in the
    // other branch are skipped, so the two never add up.
    if (d.slash) {
        if (adjust == 5)
            v -= 5;
        else if (adjust == 1)
            v -= 3;
        else if (adjust == 3)
            v -= 2;
    } else if (syl(i) < N()) {
        if (syl(i) == 0) {
            if (!(C == 11 && i == d.F)) {
                if (adjust == 4)
                    v += d.S > 2 ? -15 : w == 0 ? 5 : -4;
                else if (adjust == 5)
                    v += 4;
                else
                    v -= C == 8 ? 6 : 2;
            }
        } else if (code(i) == PRS_ROW_EU) {
            // Tested before markers 76 and 77, so this phone loses 15 ms under them too, while
            // their empty branch spares the other vowels the cuts for word length.
            v -= 15;
        } else if (m == 76 || m == 77) {
        } else if (d.S >= 5) {
            v -= 8;
        } else if (d.S == 4) {
            v -= C == 8 ? 6 : 3;
        }
    }
    if (any(i + 1, PRS_VOWEL) && (i + 1 < d.LV || (i + 1 == d.LV && any(i + 2, PRS_BOUNDARY))))
        v += 30;
    else if (d.F < i && i < d.LV && any(i - 1, PRS_VOWEL))
        v += 20;
    if (m == 54 || m == 50) v += C == 1 ? 50 : 10;
    if (d.P) {
        v += cat <= 1 ? 20 : 10;
        // Not a plain clamp: for a male voice 260 becomes 240 while 245 stays. The tempo comes
        // afterwards, so 240 at 1.1 still ends as 264.
        if (v > 250) v = male() ? 240 : 230;
        d.P = 0;
    }
    return v * d.tempo;
}

// Chooses the row of the consonant tables, first match wins, with separate lists for single
// consonants and cluster members. It may set P to 1 or 2 as a lengthening that consonantDuration()
// adds and clears, so the two calls belong together for each consonant.
int WordRun::consonantContext(int i) {
    const int m = d.marker;
    const bool lng = any(i, PRS_LONG);
    if (!any(i, PRS_CLUSTER2)) {
        // Marker 55 counts here only for one-syllable words, unlike in vowelContext(), where it
        // always does.
        if (m == 6 || m == 29 || ((m == 55 || m == 40) && N() == 0)) {
            if (lng) return 11;
            if (syl(i) == N()) {
                if (any(d.LP, PRS_VOWEL) && nextStarts(PRS_VOWEL) && next()->pause > 0) {
                    d.P = 2;
                    return 7;
                }
                if (i == d.LP && d.groupType == 0 && nextStarts(PRS_CONSONANT)) return 4;
                return 0;
            }
            return i == d.F && (w == 0 || prevPause() > 0 || prevGroup() == 2) ? 1 : 0;
        }
        if (lng) return 11;
        // A consonant before two vowels in a row, one syllable before the last, is treated as if
        // it stood in the last syllable.
        if (syl(i) == N() ||
            (syl(i) + 1 == N() && any(i + 1, PRS_VOWEL) && any(i + 2, PRS_VOWEL))) {
            if (i == d.LP) {
                if (pause() > 0) return 8;
                if (endsWith(PRS_BOUNDARY)) {
                    d.P = 1;
                    return 7;
                }
                if (d.groupType == 2 || d.groupType == 3) return 12;
                // Group 0, and groups 1 and 4 alike: the next word decides.
                if (nextStarts(PRS_CONSONANT)) return 4;
                return kPrsPhoneTable[code(i)].category == 2 ? 12 : 6;
            }
            if (pause() > 0 || d.groupType == 4) return 7;
            if (endsWith(PRS_BOUNDARY)) {
                d.P = 2;
                return 7;
            }
            if (d.groupType == 2 || d.groupType == 3) return 7;
            if (i != d.F) return 6;
            if (w == 0) return 2;
            return prevGroup() == 2 ? 3 : 2;
        }
        if (i != d.F) return 9;
        if (w == 0 || prevPause() > 0) return 3;
        if (prevGroup() != 0) return 2;
        return prevEnds(PRS_CONSONANT) ? 10 : 2;
    }
    // The triple mark is read only for phones that also carry PRS_CLUSTER2; without that bit the
    // single-consonant list above has already returned.
    const bool triple = any(i, PRS_CLUSTER3);
    if (i == d.F) {
        if (w == 0 || prevPause() > 0 || prevEnds(PRS_BOUNDARY))
            return any(i + 1, PRS_LATERAL | PRS_SEMIVOWEL) ? 3 : 2;
        return 10;
    }
    if (syl(i) != N()) {
        if (triple) return any(i - 1, PRS_VOWEL) ? 4 : 13;
        if (syl(i) == 0) return 4;
        return any(i - 1, PRS_VOWEL) ? 10 : 4;
    }
    if (pause() > 0 || endsWith(PRS_BOUNDARY)) {
        // Row 8 needs the consonant to be truly last: with a final schwa after it, FS is set and
        // the rows below apply.
        if (i == d.LP && d.FS == 0) return 8;
        return any(i + 1, PRS_SEMIVOWEL) ? 9 : 6;
    }
    if (d.groupType == 2 || d.groupType == 3) return any(i - 1, PRS_VOWEL) ? 12 : 6;
    if (i == d.LP) return 4;
    if (triple) return any(i - 1, PRS_VOWEL) ? 4 : 13;
    if (any(i - 1, PRS_VOWEL)) return any(i + 1, PRS_SEMIVOWEL) ? 4 : 10;
    return 4;
}

double WordRun::consonantDuration(int i, int K) {
    const PrsPhone& ph = kPrsPhoneTable[code(i)];
    const int base = male() ? ph.male_ms : ph.female_ms;
    const int cat = ph.category;
    const int m = d.marker;
    const int adjust = row().adjust;
    double lo, hi;
    double v = Cell((male() ? kConsonantMale : kConsonantFemale)[K][cat], base, 1.0, &lo, &hi);
    // Kept so that the category 4 rule below can replace the corrections made so far. A male value
    // of 60 in syllable 1 of a four-syllable word first drops to 52, then becomes 60 + 15 = 75.
    const double v0 = v;
    if (d.slash) {
        // Unlike for vowels, the slash cuts need a word of at least three syllables.
        if (d.S > 2) {
            if (adjust == 5)
                v -= 5;
            else if (adjust == 1)
                v -= 3;
            else if (adjust == 3)
                v -= 2;
        }
    } else if (syl(i) < N()) {
        if (syl(i) == 0) {
            if (adjust == 4)
                v += d.S > 2 ? -12 : w == 0 ? 5 : -4;
            else if (adjust == 5)
                v += 4;
        } else if (m != 76 && m != 77) {
            // Syllable 1 is tested before the last-but-one. In a seven-syllable word, syllable 1
            // loses 7 ms, syllable 5 loses 4 and syllables 2 to 4 lose 12.
            if (d.S > 5)
                v -= syl(i) == 1 ? 7 : syl(i) == N() - 1 ? 4 : 12;
            else if (d.S == 5)
                v -= 10;
            else if (d.S == 4)
                v -= 8;
            else if (d.S == 3 && (K == 10 || K == 4))
                v -= 4;
        }
        if (cat == 2)
            v -= 10;
        else if (cat == 4 && male() && d.S > 3 && !any(i, kCluster))
            v = v0 + 15;
    } else {
        if (d.S == 1 && adjust >= 4)
            v += 6;
        else if (syl(i) == N() && (m == 76 || m == 77))
            v -= 10;
    }
    if (all(i, kPlosiveConsonant) && any(i + 1, PRS_RHOTIC)) {
        v -= code(i) == PRS_ROW_T || code(i) == PRS_ROW_K ? 20 : 10;
        // The floor holds only at this point: the additions below still apply, and a tempo of 0.96
        // turns 30 into 28.8, stored as 28.
        v = std::max(v, 30.0);
    }
    if (any(i, PRS_RHOTIC) && K == 4 && any(i - 1, PRS_LATERAL | PRS_NASAL)) v += 30;
    if (m == 54 || m == 50) v += K == 8 ? 40 : 10;
    if (d.P == 1)
        v += 40;
    else if (d.P == 2)
        v += 10;
    // Cleared even when unused, so a lengthening never reaches the next phone.
    d.P = 0;
    return v * d.tempo;
}

} // namespace

void PrsClearGroups(PrsCan& c) {
    c.dur.groups.fill(0);
    c.dur.group = 0;
}

// Adds the word to the open group, then opens a new one if its marker closes a group. After a
// closing marker 0 the new group starts at -1. Each word adds at least 1, so a group still at -1
// had no word after it, which PrsTempoFactor() looks for; a five-syllable word there counts as 4.
void PrsCountGroup(PrsCan& c, int w) {
    DurationState& d = c.dur;
    const PrsWord& word = c.words[static_cast<size_t>(w)];
    d.groups[static_cast<size_t>(d.group)] += word.lastSyllable + 1;
    const int type = Row(word.marker).group;
    if ((type == 1 || type == 2) && d.group + 1 < static_cast<int>(d.groups.size()))
        d.groups[static_cast<size_t>(++d.group)] = word.marker == 0 ? -1 : 0;
}

// Small groups are slowed and large ones quickened. Counts 1 and 4 are picked out before the
// ranges that would also cover them. Four syllables give 1.04 in the first group and 1.02 later;
// 15 or more give 0.96 and 0.98.
double PrsTempoFactor(const PrsCan& c, int g) {
    const auto& groups = c.dur.groups;
    int n = groups[static_cast<size_t>(g)];
    if (n >= 15) n = 15;
    double f;
    if (n >= 15)
        f = g == 0 ? 0.96 : 0.98;
    else if (n == 1)
        f = 1.1;
    else if (n == 4)
        f = g == 0 ? 1.04 : 1.02;
    else if (n <= 3)
        f = 1.04;
    else if (n <= 7)
        f = 1.02;
    else if (n <= 10)
        f = 0.98;
    else
        f = 0.96;
    // The group before a trailing -1, closed by marker 0 with no word after it, is slowed: 12
    // syllables go from 0.96 to 1.02. The limit of 1.06 keeps the 1.1 of a one-syllable group.
    if (g + 1 < static_cast<int>(groups.size()) && groups[static_cast<size_t>(g + 1)] == -1 &&
        f < 1.06)
        f = n <= 8 ? 1.04 : 1.02;
    return f;
}

// Needs the groups already counted for all words. Walks the words in the same order as the
// counting, since B, A, the previous duration and the group index pass from one word to the next.
void ComputeDurations(PrsCan& c) {
    DurationState& d = c.dur;
    d.group = 0;
    d.tempo = PrsTempoFactor(c, 0);
    d.B = d.A = d.P = 0;
    d.last = 0;
    for (int w = 0; w <= c.lastWord; ++w) {
        const PrsWord& word = c.words[static_cast<size_t>(w)];
        WordRun r{c, d, w, word};
        r.setCursor();
        for (int i = word.start; i <= word.end && i <= c.lastPhone; ++i) {
            PrsEntry& e = c.phoneme[static_cast<size_t>(i)];
            double v;
            if (e.cls & PRS_BOUNDARY) {
                // Tested before the word's end, so a word made of a single boundary entry gets the
                // leading length.
                if (i == word.start)
                    v = w > 0 && c.words[static_cast<size_t>(w - 1)].marker == 45 ? 120 : 30;
                else if (i == word.end)
                    v = word.pause > 0 ? 70 : 110;
                else
                    v = 30; // a boundary inside the word: as short as a leading one
            } else if (e.cls & (PRS_VOWEL | PRS_SCHWA)) {
                // The context must come first: it sets closure and P, which the duration then
                // reads.
                d.vowelContext = r.vowelContext(i);
                v = r.vowelDuration(i, d.vowelContext);
            } else if (e.cls & PRS_CONSONANT) {
                d.consonantContext = r.consonantContext(i);
                v = r.consonantDuration(i, d.consonantContext);
            } else {
                // An entry with none of these class bits repeats the duration before it, or 0 at
                // the very start.
                v = d.last;
            }
            e.duration = static_cast<int32_t>(v);
            d.last = e.duration;
        }
        // The entry right after the word takes the pause length itself, with no tempo applied; it
        // lies beyond word.end, so the loop above has not timed it for this word.
        if (word.pause > 0 && word.end + 1 <= c.lastPhone)
            c.phoneme[static_cast<size_t>(word.end + 1)].duration = word.pause;
        const int type = r.row().group;
        // Must match the closing rule in PrsCountGroup(), or words would take the tempo of another
        // group. The new tempo starts with the next word.
        if ((type == 1 || type == 2) && d.group + 1 < static_cast<int>(d.groups.size()))
            d.tempo = PrsTempoFactor(c, ++d.group);
    }
}

} // namespace fra_prs
