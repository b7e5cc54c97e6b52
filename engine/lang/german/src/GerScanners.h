// What the German scanners share inside the module: where their state
// lives in the task's PpxContext, the drivers of the units and
// abbreviation scanners, the main scanner's entry, and the filing helpers
// both cell-writing scanners use. Used only by the rule files, the task and
// the tests of this folder.
//
// State (the frame gives the start values at open and reset):
//   text_type       scanner.readingState   0
//   roman_level     scanner.oneWord        1
//   punct_level     scanner.zeroWord       0
//   spell_level     scanner.twos[0]        2
//   mode_level      scanner.twos[1..8]     2  (D H N T M W A U)
//   date_format     scanner.words[0]       empty (3 letters and a NUL)
//   number_format   scanner.words[1]       empty
//   emotion         scanner.emotion        0
//   ordinal_dative  scanner.tail[0]        0
//   ordinal_bare    scanner.tail[1]        0
//   sentence_start  ctx->sentenceStart
//   blank_before    ctx->newRun (the next cell starts a new source word)
//   after_abbrev    ctx->scannerWords[0]
//   singular        ctx->singular
#pragma once

#include <istream>

#include "ppx/PpxContext.h"

namespace ger {

inline int32_t& TextType(PpxContext* ctx) {
    return ctx->scanner.readingState;
}
inline int32_t& RomanLevel(PpxContext* ctx) {
    return ctx->scanner.oneWord;
}
inline int32_t& PunctLevel(PpxContext* ctx) {
    return ctx->scanner.zeroWord;
}
inline int32_t& SpellLevel(PpxContext* ctx) {
    return ctx->scanner.twos[0];
}
// The level slot of a letter tag (S D H N T M W A U), or null.
int32_t* ModeLevel(PpxContext* ctx, char letter);
inline char* DateFormat(PpxContext* ctx) {
    return reinterpret_cast<char*>(&ctx->scanner.words[0]);
}
inline char* NumberFormat(PpxContext* ctx) {
    return reinterpret_cast<char*>(&ctx->scanner.words[1]);
}
inline int32_t& OrdinalDative(PpxContext* ctx) {
    return ctx->scanner.tail[0];
}
inline int32_t& OrdinalBare(PpxContext* ctx) {
    return ctx->scanner.tail[1];
}
inline int32_t& AfterAbbrev(PpxContext* ctx) {
    return ctx->scannerWords[0];
}
inline int32_t& BlankBefore(PpxContext* ctx) {
    return ctx->newRun;
}

// Files an expansion text as cells: `words` words with the category
// comment, `further` the source words after the first (see put_hlp_words).
void file_words(PpxContext* ctx, const char* comment, const char* text, int words, int further);
// The same with the text's own word count and no further words.
void file_text(PpxContext* ctx, const char* comment, const char* text);
// The character's symbol name as "_SYMBOL_" (nothing for a character
// outside the symbol set).
void file_symbol(PpxContext* ctx, unsigned char c);
// The "_1ST_WORD_" marker cell before the first word of a sentence.
void file_first_word_mark(PpxContext* ctx);

// Units scanner: the token after a number, its end character included.
// Appends the unit's words to `line` (GER_LINE_SIZE bytes) and returns
// their count; 0, nothing appended, when the token is no unit. *used gets
// the characters of the text that form the unit.
int scan_units(char* line, const char* text, int singular, int* used);

// Abbreviation scanner: one word of the main scanner; files its cells and
// returns the characters of the word it dealt with.
int scan_abbrev(PpxContext* ctx, const char* word);

// Main scanner: one sentence of the scan buffer (the frame's mainScan).
int GerMainScan(PpxContext* ctx, std::istream& in);

} // namespace ger
