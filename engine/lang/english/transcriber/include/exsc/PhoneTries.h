// The four phone tries of the transcriber (onsets, codas, vowels,
// consonants), built from the MRPA tables of engcommon once by the global
// init (or by a test) and read only afterwards by the syllabifier and the
// stress assignment. A trie row less one indexes its table for the class.
#pragma once

#include "engcommon/LetterTrie.h"

namespace eng {

struct PhoneTries {
    LetterTrie* onsets = nullptr;
    LetterTrie* codas = nullptr;
    LetterTrie* vowels = nullptr;
    LetterTrie* consonants = nullptr;
};

// False when one could not be built (the others are freed then).
bool phone_tries_build(PhoneTries& t);
void phone_tries_free(PhoneTries& t);

// The vowel's class (1 reduced ... 4 diphthong, -1 syllabic), 0 for a token
// that is no vowel.
int vowel_class(const PhoneTries& t, const char* token);
// The consonant's sonority class, 0 outside the consonant table.
int consonant_class(const PhoneTries& t, const char* token);
bool is_onset(const PhoneTries& t, const char* cluster);
bool is_coda(const PhoneTries& t, const char* cluster);

} // namespace eng
