// The second stage of sorb's pipeline: every word gets its class. The
// word-class table gives a first class per word (whole words, multiword
// units, endings, else 4300); it replaces the unclassified 4000 of the
// character pass; then the context table rewrites the classes 4000 to
// 4899 by their neighbours until a repetition changes nothing, or at most
// kContextRepetitions times (a table whose rows feed each other would
// otherwise never settle).
#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "sorb/SorbTables.h"
#include "syk/SycMessage.h"

namespace sorb {
namespace {

bool InContext(int32_t c) {
    return c >= kClassLow && c <= kClassHigh;
}

// Appends the classes 4000..4899 to the context lists.
void CollectWordClasses(SorbTask& s) {
    int n = 0, k = 0;
    for (; n < kWordSlots - 1 && s.firstPass[n] != kEnd && s.wordClasses[n] != kEnd; ++n) {
        if (s.wordClasses[n] == kClassNone) s.wordClasses[n] = s.firstPass[n];
        if (InContext(s.wordClasses[n])) {
            s.contextClasses[k] = s.wordClasses[n];
            s.contextRefs[k++] = n;
        }
    }
    s.wordClasses[n] = kEnd;
    s.contextClasses[k] = kEnd;
    s.contextRefs[k] = -1;
}

// Writes the pass's classes back; keeps the entries still in 4000..4899.
bool StoreWordClasses(SorbTask& s) {
    bool changed = false;
    int kept = 0;
    for (int k = 0; k < kWordSlots && s.contextRefs[k] >= 0; ++k) {
        const int32_t c = s.contextClasses[k];
        int32_t& target = s.wordClasses[s.contextRefs[k]];
        if (target != c) changed = true;
        target = c;
        if (InContext(c)) {
            s.contextClasses[kept] = c;
            s.contextRefs[kept++] = s.contextRefs[k];
        }
    }
    s.contextClasses[kept] = kEnd;
    s.contextRefs[kept] = -1;
    return changed;
}

} // namespace

void WordClassPass(SorbTask& s) {
    const SorbTables& t = Tables();
    RulePass(s.codes, kCodeSlots, s.firstPass, kWordSlots, t.wordClass);
    CollectWordClasses(s);
    s.contextPasses = 0;
    for (int r = 0;; ++r) {
        s.contextPasses = r + 1;
        if (r == kContextRepetitions) {
            s.contextPasses = r;
            SycMessage(SYC_ATTENTION, "sorb : classes non stabilisees apres %d passes\n", r);
            break;
        }
        const int before = ListLength(s.contextClasses, kWordSlots);
        const int after =
            RulePass(s.contextClasses, kWordSlots, s.contextClasses, kWordSlots, t.context);
        // Every class of the lists has a row; a shorter list would pair
        // classes with the wrong words, so it is not stored.
        if (after != before || !StoreWordClasses(s)) break;
    }
}

int ListLength(const int32_t* list, int slots) {
    int n = 0;
    while (n < slots && list[n] != kEnd)
        ++n;
    return n;
}

} // namespace sorb
