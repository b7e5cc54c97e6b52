// What the three Brazilian scanners share inside the module: where their
// state lives in the task's PpxContext, the filing helper of their rule
// actions and the drivers of the units and abbreviations scanners. Used
// only by the rule files of this folder.
//
// State: the word-boundary flag is the frame's new-run flag (ctx->newRun);
// the abbreviation-pending flag is ctx->scannerWords[0] (cleared by the
// scan driver at each sentence); the singular flag is ctx->singular; the
// reading levels live in the frame's scanner block: P in zeroWord (0 at
// open and reset), R in oneWord (1), S D H N T M W A U in twos[0..8] (2),
// the reading style in readingState, the emotion digit in emotion, and the
// three-letter number and date formats in words[0] and words[1].
#pragma once

#include <cstddef>

#include "ppx/PpxContext.h"

namespace brz {

inline int32_t& AbbrevPending(PpxContext* ctx) {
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

// Files an expansion of w words covering n + 1 input words (put_hlp_words
// on a private copy of the text).
void FileWords(PpxContext* ctx, const char* category, const char* text, int w, int n);

// Units scanner: the word after a number (with its ending character).
// Returns the words written to `line` (0: not a unit) and sets *used to the
// characters of the word that belong to the unit expression.
int RunUnitScanner(const char* word, bool singular, char* line, size_t size, int* used);

// Abbreviations scanner: files the word's cells; returns the characters used.
int RunAbbrevScanner(PpxContext* ctx, const char* word);

// 1 for "ATB" or a word holding a triple vowel.
int NeedsSpelling(const char* word);

// The words of a word of the abbreviations scanner's last rule: spelled or
// folded, and one with figures ("MP3", "B-52") read as its letters, then
// its number; returns the word count.
int SayCodeWord(char* line, size_t size, const char* word);

} // namespace brz
