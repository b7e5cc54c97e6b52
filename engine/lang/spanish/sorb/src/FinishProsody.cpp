// The context adjustments of sorb's prosody stream (FinishProsody): vowel
// and consonant durations by their neighbours, the pitch of semivowels
// and consonants from the vowels around them, and pitch smoothing at
// every vowel and semivowel junction; then the first output burst. The
// phone entries are taken in stream order (records left out), each with
// its true neighbours; products are truncated after each factor, the
// factors taken as exact per cent.
#include <cstdint>

#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"

namespace sorb {
namespace {

// Indexes the stream by phone entry. A vowel takes six slots (code, two durations, then start,
// middle and end pitch), any other phone four (code, duration, start and end pitch). Entries past
// either end read as code 0, which belongs to no phone class, so the passes look at neighbours
// without testing for the edges. start, end and values have no such check and need a valid index.
struct Entries {
    int32_t* a;     // the stream
    int32_t* at;    // entry positions
    int n = 0;

    int32_t code(int i) const { return i >= 0 && i < n ? a[at[i]] : 0; }
    int32_t* values(int i) const { return a + at[i]; }
    int size(int i) const { return IsVowelPhone(code(i)) ? 6 : 4; }
    int32_t last(int i) const { return i >= 0 && i < n ? values(i)[size(i) - 1] : 0; }
    int32_t value(int i, int k) const { return i >= 0 && i < n ? values(i)[k] : 0; }
    // Start and end pitch of a vowel or a four-value entry.
    int32_t& start(int i) const { return values(i)[IsVowelPhone(code(i)) ? 3 : 2]; }
    int32_t& end(int i) const { return values(i)[IsVowelPhone(code(i)) ? 5 : 3]; }
};

// The 64-bit product cannot overflow, and the division drops the fraction, so chained factors
// depend on their order and rounding: 33 at 110 and then 80 per cent gives 36, then 28.
void Scale(int32_t& v, int percent) {
    v = static_cast<int32_t>(static_cast<int64_t>(v) * percent / 100);
}

// These are exactly the codes that IsConsonant accepts and IsVoicedConsonant rejects; pauses and
// code 0 give false.
bool Voiceless(int32_t c) {
    switch (c) {
    case 5001: case 5004: case 5007: case 5011: case 5012: case 5013:
    case 5015: case 5016: case 5025: case 5031: case 5034:
        return true;
    default:
        return false;
    }
}

bool VowelOrSemivowel(int32_t c) {
    return IsVowelPhone(c) || IsSemivowel(c);
}

void VowelDurations(const Entries& e) {
    for (int i = 0; i < e.n; ++i) {
        const int32_t c = e.code(i);
        if (!IsVowelPhone(c)) continue;
        const int32_t prev = e.code(i - 1), next = e.code(i + 1);
        for (int k = 1; k <= 2; ++k) {
            int32_t& d = e.values(i)[k];
            if (IsShortPause(next)) Scale(d, 125);
            if (prev == kPhoneSilence) Scale(d, 110);
            if (Voiceless(prev)) Scale(d, 85);
            if (VowelOrSemivowel(prev)) Scale(d, 80);
            if (IsNasalOrLateral(prev) || IsNasalOrLateral(next)) Scale(d, 80);
            // After an unstressed vowel this undoes the 80 per cent above (100, 80, 100); with one
            // only after it, the vowel is lengthened.
            if ((c == 5037 || c == 5039) && (IsUnstressedVowel(prev) || IsUnstressedVowel(next)))
                Scale(d, 125);
        }
    }
}

void ConsonantDurations(const Entries& e) {
    for (int i = 0; i < e.n; ++i) {
        const int32_t c = e.code(i);
        if (!IsConsonant(c)) continue;
        const int32_t prev = e.code(i - 1), next = e.code(i + 1);
        int32_t& d = e.values(i)[1];
        if (IsShortPause(next)) {
            Scale(d, 120);
        } else if (IsVowelPhone(prev) && IsVowelPhone(next)) {
            // Semivowels do not count as vowels here, so a consonant between a vowel and a
            // semivowel keeps its duration.
            Scale(d, c == 5017 ? 60 : 115);
        } else if (IsConsonant(next)) {
            // Scales the whole run at once, its last consonant included, so a pause after the run
            // does not bring the 120 per cent.
            for (; i < e.n && IsConsonant(e.code(i)); ++i)
                Scale(e.values(i)[1], e.code(i) == 5017 ? 130 : 80);
            // Steps back because the outer loop advances again.
            --i;
        }
    }
}

// Stored pitches are offsets until this pass adds a neighbour's pitch. With offsets -5 and -10
// before a vowel starting at 120, the end becomes 110 and the start 105.
void SemivowelPitch(const Entries& e) {
    for (int i = 0; i < e.n; ++i) {
        if (!IsSemivowel(e.code(i))) continue;
        int32_t* v = e.values(i);
        if (IsVowelPhone(e.code(i + 1))) {
            v[3] += e.start(i + 1);
            v[2] += v[3];
        } else {
            v[2] += e.last(i - 1);
            v[3] += v[2];
        }
    }
}

void ConsonantPitch(const Entries& e) {
    for (int i = 0; i < e.n; ++i) {
        if (!IsConsonant(e.code(i))) continue;
        int32_t* v = e.values(i);
        const int32_t next = e.code(i + 1), after = e.code(i + 2);
        if (IsPausePhone(e.code(i - 1))) {
            // After a pause the pitch is worked out backwards from the vowel; the next consonant
            // still holds offsets, as the loop has not reached it.
            if (IsConsonant(next) && IsVowelPhone(after))
                v[3] += e.value(i + 1, 2) + e.value(i + 1, 3) + e.start(i + 2);
            else if (IsConsonant(next) && IsSemivowel(after))
                v[3] += e.value(i + 1, 2) + e.value(i + 1, 3) + e.start(i + 2);
            else if (VowelOrSemivowel(next))
                v[3] += e.start(i + 1);
            v[2] += v[3];
        } else {
            // The entry before is already final in this pass, so its last value is an absolute
            // pitch.
            v[2] += e.last(i - 1);
            const int32_t fourth = e.value(i + 1, 3);
            v[3] += fourth != 0 ? fourth : v[2];
        }
    }
}

void SmoothPitch(const Entries& e) {
    for (int i = 0; i + 1 < e.n; ++i) {
        if (!VowelOrSemivowel(e.code(i)) || !VowelOrSemivowel(e.code(i + 1))) continue;
        // Ends of 121 and 110 both become 115; a vowel's middle pitch stays.
        const int32_t mean = (e.end(i) + e.start(i + 1)) / 2;
        e.end(i) = mean;
        e.start(i + 1) = mean;
    }
}

} // namespace

void FinishProsody(SorbTask& s) {
    Entries e{s.prosody, s.entryAt};
    for (int p = 0; p < kStreamSlots && s.prosody[p] != kEnd;) {
        const int32_t c = s.prosody[p];
        if (c == kRecordStart) {
            p = RecordEnd(s.prosody, p);
            continue;
        }
        if (e.n < kStreamSlots / 4) e.at[e.n++] = p;
        // Stepping by whole entries keeps a duration or pitch from being read as a code.
        p += IsVowelPhone(c) ? 6 : 4;
    }
    VowelDurations(e);
    ConsonantDurations(e);
    // Semivowels come before consonants, which build on their pitch, and smoothing comes last
    // because it averages finished values.
    SemivowelPitch(e);
    ConsonantPitch(e);
    SmoothPitch(e);
    s.outputPosition = 0;
    EmitPhones(s);
}

} // namespace sorb
