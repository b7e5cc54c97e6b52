// Syllabification of one word of prosodial's canvas: numbers every entry's
// syllable, marks consonant clusters, returns the last syllable index.
// Called by the sentence run for each word, after the reading and before
// the durations. Only vowels are nuclei; a schwa closes the syllable
// before it. Every scan stays inside the word's entries.
#include <cstdio>

#include "prosodial/PrsCanvas.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "SYLLAB1"

namespace fra_prs {
namespace {

struct Scan {
    PrsCan& c;
    int last; // the scans never pass this index

    int32_t cls(int i) const { return c.phoneme[static_cast<size_t>(i)].cls; }
    bool is(int i, int32_t bits) const { return i >= 0 && i <= last && (cls(i) & bits) != 0; }

    void markCluster(int after, int len) {
        if (len < 2) return;
        const int32_t bits = len == 2 ? PRS_CLUSTER2 : PRS_CLUSTER2 | PRS_CLUSTER3;
        for (int k = after - len; k < after; ++k)
            c.phoneme[static_cast<size_t>(k)].cls |= bits;
    }

    void setSyllable(int n, int from, int to) {
        for (int k = from; k <= to && k <= last; ++k)
            c.phoneme[static_cast<size_t>(k)].syllable = static_cast<uint8_t>(n);
    }

    // The first vowel at or after p (last + 1 when none), the last run
    // length passed and the last schwa passed (0 when none). A boundary
    // inside the word is stepped over.
    int nextVowel(int p, int* run, int* schwa) {
        *run = 0;
        *schwa = 0;
        while (p <= last && !is(p, PRS_VOWEL)) {
            *run = 0;
            while (is(p, PRS_CONSONANT)) {
                ++p;
                ++*run;
            }
            markCluster(p, *run);
            if (is(p, PRS_SCHWA)) {
                *schwa = p;
                ++p;
            } else if (p <= last && !is(p, PRS_VOWEL) && !is(p, PRS_CONSONANT)) {
                ++p;
            }
        }
        return p;
    }
};

} // namespace

int Syllabify(PrsCan& c, int start, int end) {
    if (start < 0 || end > c.lastPhone || start > end) return 0;
    const bool closing = (c.phoneme[static_cast<size_t>(end)].cls & PRS_BOUNDARY) != 0;
    Scan s{c, closing ? end - 1 : end};
    int v = s.last;
    while (v >= start && !s.is(v, PRS_VOWEL))
        --v;
    if (v < start) {
        SYC_WHERE(c.task);
        SycMessage(SYC_ERREUR, "[X%d]erreur interne prosodeur, ABORT probable\n", 10);
        SycMessage(SYC_ERREUR, "\a\afichier %s, ligne %d\n", SYC_SOURCE, __LINE__);
        if (FILE* f = SycTraceFile()) std::fflush(f);
    }
    int n = 0;
    const int first = s.is(start, PRS_BOUNDARY) ? start + 1 : start;
    int run = 0, schwa = 0;
    int i = s.nextVowel(first, &run, &schwa);
    s.setSyllable(0, first, i);
    while (i < v) {
        const int j = s.nextVowel(i + 1, &run, &schwa);
        ++n;
        if (run == 0) {
            // A schwa (or boundary) between two vowels closes the first syllable.
            s.setSyllable(n - 1, i + 1, j - 1);
            s.setSyllable(n, j, j);
        } else if (schwa != 0) {
            s.setSyllable(n - 1, i + 1, schwa);
            s.setSyllable(n, schwa + 1, j);
        } else {
            const int c1 = j - run; // the run's consonants are c1 .. j - 1
            auto cons = [c1](int k) { return c1 + k - 1; };
            int k = 0; // consonants closing the previous syllable
            if (run == 2) {
                const bool opens =
                    s.is(cons(2), PRS_SEMIVOWEL) || (s.is(cons(2), PRS_LATERAL | PRS_RHOTIC) &&
                                                     !s.is(cons(1), PRS_LATERAL | PRS_RHOTIC));
                k = opens ? 0 : 1;
            } else if (run == 3) {
                if (s.is(cons(2), PRS_SEMIVOWEL))
                    k = s.is(cons(3), PRS_SEMIVOWEL) ? 0 : 2;
                else
                    k = s.is(cons(3), PRS_LATERAL | PRS_RHOTIC | PRS_SEMIVOWEL) ? 1 : 2;
            } else if (run >= 4) {
                k = s.is(cons(4), PRS_LATERAL | PRS_RHOTIC | PRS_SEMIVOWEL) ? 2 : 0;
            }
            s.setSyllable(n - 1, i + 1, c1 + k - 1);
            s.setSyllable(n, c1 + k, j);
        }
        i = j;
    }
    if (v >= start && v < s.last) {
        s.setSyllable(n, v + 1, s.last);
        s.markCluster(s.last + 1, s.last - v);
    }
    return n;
}

} // namespace fra_prs
