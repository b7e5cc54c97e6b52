// What the three English scanners share inside the module: where their
// state lives in the task's PpxContext, the filing helper of their rule
// actions, and the drivers of the abbreviation and units scanners. Used by
// the rule files of this folder and the task.
//
// State: the continuation flag is the frame's new-run flag (ctx->newRun);
// the after-title flag is ctx->scannerWords[0] and the sentence-end flag
// ctx->scannerWords[1] (both cleared by the scan driver at each sentence);
// the singular flag is ctx->singular. The levels live in the frame's
// scanner block: punctuation in zeroWord (0 at open and reset), read level
// in oneWord (1), S D H N T M W A U in twos[0..8] (2), the reading mode in
// readingState, the emotion figure in emotion, and the number and date
// formats (up to three letters) in words[0] and words[1]. The voice
// variant is ctx->currentCountry.
#pragma once

#include <cstddef>
#include <string>

#include "ppx/PpxContext.h"

namespace eng {

inline int32_t& AfterTitle(PpxContext* ctx) {
    return ctx->scannerWords[0];
}
inline int32_t& SentenceEnd(PpxContext* ctx) {
    return ctx->scannerWords[1];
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
// The stored format as text ("" when none).
std::string Format(const PpxContext* ctx, int which); // 0 number, 1 date
void SetFormat(PpxContext* ctx, int which, const char* letters, size_t n);

// Files an expansion text whose match has `further` input words after its
// first (put_hlp_words on a bounded private copy).
int FileWords(PpxContext* ctx, const char* comment, const std::string& text, int further);

// The units scanner: the token after a number, its end character
// included. Returns the words appended to `line` (0: not a unit) and sets
// *consumed to the characters of the token that form the unit expression.
int scan_units(std::string& line, const char* token, int singular, int* consumed);

// The abbreviation scanner over one word of wordLength characters and the
// characters after it: files the word's cells and returns the characters
// consumed (a title may consume its point and the blank after it).
int scan_abbrev(PpxContext* ctx, const char* text, int wordLength);

// Runs the English main scanner over a scan buffer (PpxBuild::mainScan).
int EngMainScan(PpxContext* ctx, std::istream& in);

} // namespace eng
