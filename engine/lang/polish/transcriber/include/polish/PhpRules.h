// The Polish letter-to-phoneme rules, stress and syllables of the
// transcriber pphp: letter normalisation, the transcription of one word
// (function-word lexicon, phonetic exception lexicon, then the letter rules
// in context), syllable and stress marks, and the rules across the word
// boundary. All on 1024-byte work buffers filled with blanks; a blank is
// the word boundary in every context test.
#pragma once

#include <cstddef>

#include "polish/PolPhonemes.h"

namespace pol {

constexpr int kPhpBuffer = 1024;
constexpr int kPhpMaxPhonemes = 974;
constexpr int kDictWidth = 81, kDictLines = 200;
constexpr int kDipsWidth = 30, kDipsLines = 400;

// A lexicon table: lines of at most width - 1 characters, zero-padded.
struct PhpLexicon {
    int width = 0;
    int capacity = 0;
    int count = 0;
    char* lines = nullptr; // capacity * width bytes, owned by the caller
    int* lengths = nullptr;
    const char* line(int i) const { return lines + static_cast<size_t>(i) * width; }
};

// Builds a table from a loaded text: CR/LF runs skipped, each line shorter
// than the width copied; the first empty or too long line ends the table,
// as does a full table. Returns the lines taken.
int php_load_lines(PhpLexicon* table, const char* text);

// Why a loaded text would not be taken whole by php_load_lines into a table
// of `width` and `capacity` (a line too long or without its key, a cut last
// line, too many lines), or null; an empty text is a valid empty table.
const char* php_lexicon_damage(const char* text, int width, int capacity);

// Appends one letter, normalised (lower case; x gives k s, q k, v w); returns
// the next position (never past kPhpBuffer).
int php_normalise_letter(unsigned char* letters, int position, unsigned char letter);

// Appends the word's transcription (its function-word mark and a blank
// first, when the lexicon has one) at `position` of the phoneme string;
// returns the new position. `work` is a blank-filled 1024-byte buffer.
int php_transcribe(unsigned char* phonemes, int position, unsigned char* work,
                   const unsigned char* letters, int letterCount, const PolClasses& classes,
                   const PhpLexicon& exceptions, const PhpLexicon& functionWords);

// Stress and syllable marks over the phoneme string (one or two words);
// writes `out` (kPhpBuffer bytes) and returns its length.
int php_syllabification(unsigned char* out, unsigned char* scratch, const unsigned char* phonemes,
                        int length, const PolClasses& classes);
// Syllable marks of one token (up to its first blank), in place; `capacity`
// bytes are writable. Returns the token's new length.
int php_split_syllables(unsigned char* word, int length, int capacity, const PolClasses& classes);
// The rules across the word boundary; returns the length of `out`.
int php_assimilation(unsigned char* out, unsigned char* in, int length, const PolClasses& classes);

} // namespace pol
