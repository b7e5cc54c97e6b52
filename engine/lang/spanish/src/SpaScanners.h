// What the three Spanish scanners share inside the module: where their
// state lives in the task's PpxContext, the filing helper of their rule
// actions, and the drivers of the units and abbreviation scanners. Used
// only by the rule files and the task of this folder.
//
// State: the continuation flag is the frame's new-run flag (ctx->newRun);
// the abbreviation-point flag is scannerWords[0] and the sentence-end flag
// scannerWords[1] (both cleared by the scan driver at each sentence); the
// singular flag is ctx->singular. Reading levels live in the frame's
// scanner block: P in zeroWord (0 at open and reset), R in oneWord (1),
// S D H N T M W A U in twos[0..8] (2), the reading mode in readingState,
// the emotion digit in emotion, the number and date modes in words[0] and
// words[1] (up to three letters each).
#pragma once

#include <cstddef>

#include "ppx/PpxContext.h"
#include "spanish/SpaExpand.h"

namespace spa {

inline int32_t& AbbrevPoint(PpxContext* ctx) {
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

// Files an expansion of w words covering n + 1 source words (put_hlp_words
// on a private copy of the text).
void FileWords(PpxContext* ctx, const char* category, const char* text, int w, int n);
// Files an empty punctuation with the comment "_GARBAGE_".
void FileGarbage(PpxContext* ctx);
// A web or e-mail address already cut of its closers: lower-cased, its
// prefix replaced, the rest read by SpaWebAddress, filed as "_WEB_".
void FileWebAddress(PpxContext* ctx, const char* address);
// Cuts closers from the end of a web match; returns the characters kept.
int WebKeep(const char* match, int length);

// Units scanner: the token after a number (with its end character).
// Returns the words written to `line` (0: not a unit) and sets *consumed
// to the characters of the token that form the unit expression.
int scan_units(char* line, const char* token, int singular, int* consumed);

// Abbreviation scanner: files the word's cells; returns the characters used.
int SpaAbbrevScan(PpxContext* ctx, const char* word);

// 1 for "ATB" or a word holding a tripled vowel.
int SpaSpellCheck(char* buffer, const char* word);

} // namespace spa
