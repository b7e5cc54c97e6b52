// What the French scanners share inside the module: where their state
// lives in the task's PpxContext, and the drivers the main scanner calls.
// Used only by the rule files and the task of this folder.
//
// State: new_word is the frame's ctx->newRun; after_abbrev_dot is
// ctx->scannerWords[0] (cleared by the scan driver at each sentence);
// number_is_one is ctx->singular, last_kind ctx->titleFlag and last_text
// ctx->lastText. The reading levels live in the frame's scanner block: P in
// zeroWord (0 at open and reset), R in oneWord (1), S D H N T M W A U in
// twos[0..8] (2); the emotion digit in emotion; number_format and
// date_order (up to three letters) packed in words[0] and words[1].
#pragma once

#include <istream>

#include "ppx/PpxContext.h"

namespace fra {

inline int32_t& AbbrevDot(PpxContext* ctx) {
    return ctx->scannerWords[0];
}
inline int32_t& LevelP(PpxContext* ctx) {
    return ctx->scanner.zeroWord;
}
inline int32_t& LevelR(PpxContext* ctx) {
    return ctx->scanner.oneWord;
}
inline int32_t& LevelS(PpxContext* ctx) {
    return ctx->scanner.twos[0];
}
inline int32_t& LevelD(PpxContext* ctx) {
    return ctx->scanner.twos[1];
}
inline int32_t& LevelH(PpxContext* ctx) {
    return ctx->scanner.twos[2];
}
inline int32_t& LevelN(PpxContext* ctx) {
    return ctx->scanner.twos[3];
}
inline int32_t& LevelT(PpxContext* ctx) {
    return ctx->scanner.twos[4];
}
inline int32_t& LevelM(PpxContext* ctx) {
    return ctx->scanner.twos[5];
}
inline int32_t& LevelW(PpxContext* ctx) {
    return ctx->scanner.twos[6];
}
inline int32_t& LevelA(PpxContext* ctx) {
    return ctx->scanner.twos[7];
}
inline int32_t& LevelU(PpxContext* ctx) {
    return ctx->scanner.twos[8];
}
inline int32_t& NumberFormat(PpxContext* ctx) {
    return ctx->scanner.words[0];
}
inline int32_t& DateOrder(PpxContext* ctx) {
    return ctx->scanner.words[1];
}

// Units scanner: the unit text after a number (with its end character).
// Appends the unit's words to `line` (FRA_LINE_SIZE bytes) and returns
// their count; 0 when the text is no unit expression, and then nothing is
// appended. *used gets the characters of the text that form the unit.
int scan_units(char* line, const char* text, int singular, int* used);

// Abbreviation scanner: one word of the main scanner (its ending NUL read
// too); files the word's cells and returns the characters it dealt with.
int scan_abbrev(PpxContext* ctx, const char* text);

// Main scanner: one sentence of the scan buffer (the frame's mainScan).
int FraMainScan(PpxContext* ctx, std::istream& in);

} // namespace fra
