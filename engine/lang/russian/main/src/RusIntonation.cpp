// Intonation marks (RusIntonation.h). An intonation phrase runs up to the
// first word whose phrase mark is set and not "(/)". The values reach the
// letter records as marks "[l%d]", "[e%d]", "[t%d]" after the vowel in a
// copy of the word, read by ParseLetterMarks; the word texts keep only
// their stress marks.
#include "russian/RusIntonation.h"

#include <cstdio>
#include <cstring>

#include "russian/RusData.h"
#include "russian/RusLetters.h"
#include "russian/RusPhrasing.h"
#include "russian/RusSettings.h"
#include "russian/RusText.h"

namespace rus {
namespace {

constexpr int kMarkedSize = 512;

bool stressed(const char* t) {
    return std::strchr(t, '<') || std::strchr(t, '>');
}

// The first '<' wins even when a '>' stands earlier in the word. mark_phrase asks only for words
// that pass stressed().
int stress_position(const char* t) {
    const int lt = CharIndex(t, '<');
    return lt >= 0 ? lt : CharIndex(t, '>');
}

// 0 '>', 1 '<', 2 "<<", 3 "<<<".
int accent_index(const char* t, int pos) {
    if (t[pos] == '>') return 0;
    // "<<<" also begins with "<<", so the longer sign must be tested first or 3 could never be
    // returned.
    if (!DiffersAt(t, static_cast<size_t>(pos), 3, "<<<")) return 3;
    if (!DiffersAt(t, static_cast<size_t>(pos), 2, "<<")) return 2;
    return 1;
}

bool ends_phrase(const char* mark) {
    return mark[0] && std::strcmp(mark, "(/)") != 0;
}

// One tune's bytes, read as signed: lengths at 3..7 for short phrases and 8..12 for long ones,
// energies at 13..17, targets from 18. Column x comes from accent_index; column 4 holds the length
// added to the last stressed word and the energy percentage reached there.
struct Row {
    int8_t b[kPitchRowSize];
    int at(int i) const { return b[i]; }
    int length(bool longPhrase, int x) const { return b[(longPhrase ? 8 : 3) + x]; }
    int energy(int x) const { return b[13 + x]; }
    int t(int i) const { return b[18 + i]; } // T0..T23
};

Row row_of(int tc) {
    Row r{};
    if (const uint8_t* p = PitchRow(tc)) std::memcpy(r.b, p, kPitchRowSize);
    return r;
}

// Moves at past the inserted mark, so that the next target lands behind it and ParseLetterMarks
// reads them in order.
void append_target(char* copy, size_t& at, int value) {
    char mark[16];
    std::snprintf(mark, sizeof mark, "[t%d]", value);
    if (InsertText(mark, copy, kMarkedSize, at)) at += std::strlen(mark);
}

void mark_phrase(RusCan* can, int first, int last) {
    const int tc = can->tune[last];
    const Row r = row_of(tc);
    int n = 0;
    for (int w = first; w <= last; ++w)
        n += stressed(can->words[w]);
    const bool longPhrase = n > Settings().prosody[24];
    bool anyLt = false;
    for (int w = first; w <= last; ++w)
        anyLt = anyLt || std::strchr(can->words[w], '<');
    // A phrase without '<' has its first '>' word raised. This comes before the main loop, which
    // picks its table columns from the signs in the word text.
    if (!anyLt)
        for (int w = first; w <= last; ++w)
            if (std::strchr(can->words[w], '>')) {
                RaiseAccent(can->words[w], "<<");
                break;
            }
    int k = 0;
    for (int w = first; w <= last; ++w)
        for (const char* p = can->words[w]; *p; ++p)
            k += IsRusVowel(static_cast<unsigned char>(*p));
    const int shift = static_cast<int>(-Settings().prosody[33] / 2);
    const int start = longPhrase ? r.t(1) : r.t(0);
    const int b = start + shift;
    int m = 0, shift2 = 0, i = 0;
    bool firstWeak = false, firstSingle = false;
    for (int w = first; w <= last; ++w) {
        const char* t = can->words[w];
        char copy[kMarkedSize];
        if (stressed(t)) {
            ++i;
            const int pos = stress_position(t);
            const int x = accent_index(t, pos);
            const int length = r.length(longPhrase, x) + (i == n ? r.length(longPhrase, 4) : 0);
            int energy = r.energy(x);
            // Energy falls evenly over the stressed words. With energy 80, column 4 at 70 and n =
            // 3, the words get 80, 68 and 56.
            if (n > 1)
                energy = static_cast<int>(
                    r.energy(x) * (100.0 - (100.0 - r.energy(4)) * (i - 1) / (n - 1)) / 100.0 + 0.5);
            std::snprintf(copy, sizeof copy, "%s", t);
            char mark[16];
            std::snprintf(mark, sizeof mark, "[l%d]", length);
            InsertText(mark, copy, sizeof copy, static_cast<size_t>(pos));
            std::snprintf(mark, sizeof mark, "[e%d]", energy);
            InsertText(mark, copy, sizeof copy, static_cast<size_t>(pos));
            ParseLetterMarks(can, w, copy);
        }
        // The targets start from a fresh copy; lengths and energies already stored in the records
        // stay, since a parse writes only the fields it finds groups for.
        std::snprintf(copy, sizeof copy, "%s", t);
        for (size_t at = 0; copy[at]; ++at) {
            if (!IsRusVowel(static_cast<unsigned char>(copy[at]))) continue;
            const char c = copy[at + 1];
            const char next = c ? copy[at + 2] : 0;
            size_t put = at + 1;
            int offsets = -1; // index of the first target offset, -1 one target
            // The phrase's first '>' vowel takes three offsets from the start level, outside the
            // declination line.
            if (c == '>' && !firstWeak) {
                firstWeak = true;
                append_target(copy, put, start + r.t(3));
                append_target(copy, put, start + r.t(10));
                append_target(copy, put, start + r.t(17));
            } else if (c == '>') {
                offsets = 5;
            } else if (c == '<' && next == '<') {
                offsets = 9;
            } else if (c == '<') {
                offsets = firstSingle ? 6 : 4;
                firstSingle = true;
            } else {
                append_target(copy, put, InterpolateLevel(b, r.t(2), m, k) + shift2);
            }
            // The three targets lie 7 apart in the row: offset 4 uses T4, T11 and T18.
            if (offsets >= 0) {
                int third = 0;
                for (int s = 0; s < 3; ++s) {
                    third = InterpolateTarget(r.t(offsets + 7 * s), b, r.t(2), m, k);
                    append_target(copy, put, third);
                }
                // For tune 3 the height of the last target above the line carries over to the
                // unstressed vowels that follow.
                if (tc == 3) shift2 = third - InterpolateLevel(b, r.t(2), m, k);
            }
            ++m;
            // Resumes behind the inserted marks; the loop's own ++at makes up for the 1.
            at = put - 1;
        }
        ParseLetterMarks(can, w, copy);
    }
}

} // namespace

// Vowel m of k on the line from b to c, cut toward zero: 10 to 0 with m = 1, k = 4 gives 6.
int InterpolateLevel(int b, int c, int m, int k) {
    if (k <= 1) return b;
    return static_cast<int>(b + static_cast<double>(c - b) * m / (k - 1));
}

// The sum is cut once, so it can differ from a plus InterpolateLevel: a = -10 on that same line
// gives -3, not -4.
int InterpolateTarget(int a, int b, int c, int m, int k) {
    if (k <= 1) return a + b;
    return static_cast<int>(a + b + static_cast<double>(c - b) * m / (k - 1));
}

// Words count from 1, and the last word closes a phrase even without a mark. The letter records
// must be newly built, because pitch targets are appended to them.
void MarkIntonation(RusCan* can) {
    const int n = can->wordCount;
    for (int first = 1; first <= n;) {
        int last = first;
        while (last < n && !ends_phrase(can->phraseMark[last]))
            ++last;
        mark_phrase(can, first, last);
        first = last + 1;
    }
}

} // namespace rus
