// What the Italian scanners share inside the module: where their state
// lives in the task's PpxContext, the filing helper of their rule actions,
// and the drivers of the units, abbreviation and acronym scanners. Used only
// by the rule files of this folder and its tests.
//
// State: the new-run flag is the frame's ctx->newRun; the abbreviation-dot
// flag is ctx->scannerWords[0] and the sentence-end flag
// ctx->scannerWords[1] (both cleared by the scan driver at each sentence);
// the one flag is ctx->singular; the reading levels live in the frame's
// scanner block: P in zeroWord (0 at open and reset), R in oneWord (1),
// S D H N T M W A U in twos[0..8] (2), the reading mode in readingState, the
// emotion digit in emotion, and the three-letter number and date formats in
// words[0] and words[1]; the title state is ctx->titleFlag.
#pragma once

#include <cstddef>

#include "ppx/PpxContext.h"

namespace ita {

inline int32_t& AbbrevDot(PpxContext* ctx) {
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

constexpr size_t kTokenCut = 40; // longest token put_hlp_words files

// Files an expansion of w words covering n + 1 input words: put_hlp_words
// on a private copy of the text with every token cut to 40 characters.
int FileWords(PpxContext* ctx, const char* category, const char* text, int w, int n);

// Units scanner over a token (its delimiter included): the unit words
// written to `out` (a line of kLineSize bytes), 0 when it is not a unit;
// *used is set to the characters of the token the unit took.
int units_read(char* out, const char* token, bool one, int* used);

// Abbreviation scanner over a word and its ending character: files the
// cells, returns the characters used.
int abbrev_read(PpxContext* ctx, const char* token);

// The reading of one word (type 0 ordinary, 2 dotted initials); returns the
// tokens appended to `out`.
int read_word(char* out, char* work, const char* word, int type);
void apostrophe_accent(char* word);

// Acronym scanner over the lower-case work form and its blank; returns the
// tokens written into `out` (empty on entry), 0 when no rule fits.
int acronym_read(char* out, const char* word, int wordClass, int mode);

// Main scanner entry for the frame (ita_main.l).
int ItaMainScan(PpxContext* ctx, std::istream& in);

} // namespace ita
