// What the Polish scanners share inside the module: where their state
// lives in the task's PpxContext, the filing helper of their rule actions,
// and the drivers of the units and abbreviation scanners. Used only by the
// rule files and the task of this folder and by their tests.
//
// State: the new-run flag is the frame's ctx->newRun; the abbreviation flag
// ctx->scannerWords[0] (cleared by the scan driver at each sentence); the
// previous category ctx->titleFlag and the previous token ctx->lastText
// (both also kept by the frame's put_hlp_title and put_hlp_eos). Reading
// modes in the frame's scanner block: punctuation mode in zeroWord (0 at
// open and reset), roman mode in oneWord (1), spelling mode in twos[0] and
// the letter cells A D H M N T U W in twos[1..8] (2), the text style in
// readingState (0), the emotion digit in emotion; the date and number
// formats (up to three letters, packed) in scannerSpare[0] and [1] (empty
// at open and reset).
#pragma once

#include <cstddef>
#include <istream>

#include "ppx/PpxContext.h"

namespace pol {

// Previous categories of the token before.
enum PrevCategory {
    kCatNone = 0,
    kCatWord = 1,
    kCatSpelled = 3,
    kCatDate = 4,
    kCatTime = 5,
    kCatMoney = 6,
    kCatPhone = 7,
    kCatRoman = 8,
    kCatNumber = 9,
    kCatOrdinal = 10,
    kCatWeb = 11,
    kCatUnit = 12,
    kCatSymbol = 14
};

inline int32_t& AbbrevFlag(PpxContext* ctx) {
    return ctx->scannerWords[0];
}
inline int32_t& PrevCat(PpxContext* ctx) {
    return ctx->titleFlag;
}
inline int32_t& PunctMode(PpxContext* ctx) {
    return ctx->scanner.zeroWord;
}
inline int32_t& RomanMode(PpxContext* ctx) {
    return ctx->scanner.oneWord;
}
inline int32_t& SpellMode(PpxContext* ctx) {
    return ctx->scanner.twos[0];
}
inline int32_t& DateFormat(PpxContext* ctx) {
    return ctx->scannerSpare[0];
}
inline int32_t& NumberFormat(PpxContext* ctx) {
    return ctx->scannerSpare[1];
}

constexpr size_t kPolTokenCut = 50; // longest token put_hlp_words files

// Files an expansion of w words covering k further input words, tokens cut
// to 50 characters (put_hlp_words on a private copy of the text).
int FileWords(PpxContext* ctx, const char* category, const char* text, int w, int k);
// A web or e-mail address of n characters: trailing marks cut, the rest
// lower-cased, its prefix spoken and the rest spelled ("_WEB_", previous
// category 11). Returns the characters of the address kept.
int FileWebAddress(PpxContext* ctx, const char* text, int n);
// Sets the previous token (cut to the record's size).
void SetPrevToken(PpxContext* ctx, const char* text);

// Units scanner over the text after a number (its end character included):
// the unit words appended to `out` (a line of kPolLineSize bytes) and
// their count; 0 when it is no unit. *used gets the characters it took.
int scan_units(char* out, const char* text, int* used, int plural, int genitive);

// Abbreviation scanner over one word and the character after it: files
// the cells and returns the characters used.
int scan_abbreviations(PpxContext* ctx, const char* word);

// Main scanner entry for the frame (pol_main.l).
int PolMainScan(PpxContext* ctx, std::istream& in);

} // namespace pol
