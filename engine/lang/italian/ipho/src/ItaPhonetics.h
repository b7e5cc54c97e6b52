// The three scanners of the Italian phonetics, called per word: the
// grapheme-to-phoneme scanner (ita_g2p.l), the stress scanner
// (ita_stress.l) and the syllabification scanner (ita_syllables.l). Each
// driver writes at most `maxLen` characters and a terminating zero into
// `output` and returns the position of that zero (`output` itself when
// nothing was written). Used by the transcriber ipho and the prosody task
// ipri, and by their tests.
#pragma once

#include <string>

namespace ita {

// The phonemes of a spelling (Latin-1).
char* ita_g2p(const char* word, char* output, int maxLen);
void ita_g2p_overflow(const char* work, int n, int maxLen);

// Puts the stress mark into a transcription. `tag` is the word's tag (null
// when it has none): one rule makes it "CV". `nextTag` is what follows the
// word (null: nothing). `input` may be `output`: the scanner reads a copy.
char* ita_stress(const char* input, char* output, std::string* tag, const char* nextTag,
                 int maxLen);
void ita_stress_overflow(const char* work, int n, int maxLen);

// Divides a stressed transcription into phones ("x " each, the mark glued
// to its vowel) and syllables (". " between them).
char* ita_syllabify(const char* input, char* output, int maxLen);
void ita_syllabify_overflow(const char* work, int n, int maxLen);

} // namespace ita
