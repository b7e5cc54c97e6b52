// The sentence run of prosodial: closes the canvas with a boundary when
// needed, syllabifies every word and counts the rhythm groups, then the
// durations and the pitch pass fill the output list. Called by the task
// when a sentence is complete.
#include "prosodial/PrsCanvas.h"

namespace fra_prs {

void PrsRunSentence(PrsCan& c) {
    if (c.lastWord < 0) return;
    PrsClearGroups(c);
    c.words[0].start = 0;
    const uint8_t last = c.phoneme[static_cast<size_t>(c.lastPhone)].code;
    if (last != PRS_ROW_BOUNDARY && last != PRS_ROW_PAUSE) {
        PrsPushMark(c, PRS_ROW_BOUNDARY);
        c.finalBoundary = 1;
    }
    for (int w = 0; w <= c.lastWord; ++w) {
        PrsWord& word = c.words[static_cast<size_t>(w)];
        word.lastSyllable = static_cast<uint8_t>(Syllabify(c, word.start, word.end));
        PrsCountGroup(c, w);
    }
    ComputeDurations(c);
    ComputePitchAndEmit(c);
}

} // namespace fra_prs
