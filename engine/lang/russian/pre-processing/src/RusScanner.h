// What the Russian main scanner keeps in the task's PpxContext between
// matches and sentences, and its entry for the frame's scan driver. Used
// only by the rule file, the task and the tests of this folder.
//
// State: the abbreviation flag is ctx->scannerWords[0] and the short-word
// flag ctx->scannerWords[1] (both cleared by the scan driver at each
// sentence); the new-run flag is the frame's ctx->newRun.
// Reading modes live in the frame's scanner block: P in zeroWord (0 at open
// and reset), R in oneWord (1), S D H N T M W A U in twos[0..8] (2), the
// reading mode (s 1, c 2, t 3, d 4, a 5) in readingState; the number and
// date format texts (up to three letters) packed in words[0] and words[1].
#pragma once

#include <cstdint>
#include <istream>

#include "ppx/PpxContext.h"

namespace rus {

inline int32_t& AbbrevFlag(PpxContext* ctx) {
    return ctx->scannerWords[0];
}
// Set while the last cell filed is a short word with no stress mark: the
// shape of an abbreviation the list does not know.
inline int32_t& ShortWordFlag(PpxContext* ctx) {
    return ctx->scannerWords[1];
}
inline int32_t& ModeP(PpxContext* ctx) {
    return ctx->scanner.zeroWord;
}
inline int32_t& ModeR(PpxContext* ctx) {
    return ctx->scanner.oneWord;
}
// S D H N T M W A U, in this order.
inline int32_t& ModeLetter(PpxContext* ctx, int i) {
    return ctx->scanner.twos[i];
}
inline int32_t& ModeS(PpxContext* ctx) {
    return ctx->scanner.twos[0];
}
inline int32_t& ReadingMode(PpxContext* ctx) {
    return ctx->scanner.readingState;
}
inline int32_t& NumberFormat(PpxContext* ctx) {
    return ctx->scanner.words[0];
}
inline int32_t& DateFormat(PpxContext* ctx) {
    return ctx->scanner.words[1];
}

// Main scanner: one sentence of the scan buffer (the build's mainScan).
int RusMainScan(PpxContext* ctx, std::istream& in);

} // namespace rus
