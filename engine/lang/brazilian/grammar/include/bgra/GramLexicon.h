// The Brazilian grammatical lexicon: fixed records of 27 bytes, each a word
// in the two-character accent notation, one blank and its class set as a
// decimal number, the rest filler; sorted by the unsigned bytes of the
// word. Loaded once into static data by bgra's global init as a 32-bit
// little-endian count (file size / 27 + 1) followed by the file's bytes;
// the look-up searches the first count - 1 records by bisection.
//
// The lexicon a look-up uses is a view over such a block; the block's own
// size bounds every read, so a damaged count cannot send a read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stad/SycStatic.h"

constexpr int GRA_LEXICON_RECORD = 27;

struct GramLexicon {
    const uint8_t* block = nullptr; // count word, then the records
    size_t size = 0;                // bytes of the block
};

// The class set of `word` in the lexicon, 0 when absent.
uint32_t LexiconLookup(const GramLexicon& lex, std::string_view word);

// Why the lexicon file's bytes cannot be the lexicon (empty, a partial
// record, a record not "word class", records out of order), or nullptr.
const char* LexiconDamage(const uint8_t* records, size_t size);

// The SycLoadStad reader of the lexicon file (arg: the zone). The block's
// byte size is recorded in its first word's count (count - 1 records).
int LexiconLoad(int zone, SycStad entry, void* user);

// A view over a loaded entry's block (empty when the entry has no data).
GramLexicon LexiconOf(SycStad entry);
// A view over a block made in memory (tests, tools).
GramLexicon LexiconOfBlock(const uint8_t* block, size_t size);
