// The Italian stress exceptions: transcriptions whose stressed vowel the
// stress rules would miss, or whose stressed e or o they would open or
// close wrongly, each with the vowel that carries the stress and, for a
// mid vowel, its quality. The table is fitted at build time by
// make-italian-stress (witalian's words against libespeak-ng's Italian
// stress and vowels); the look-up is ItaStressExceptions.cpp.
#pragma once

#include <cstddef>
#include <string>

namespace ita {

// Room for the longest transcription, its zero included. The text is held
// in the row, not pointed to: ten thousand pointers would be ten thousand
// relocations and 40 written pages at every engine start, for any language.
constexpr size_t kStressXscBytes = 24;

struct StressException {
    char xsc[kStressXscBytes]; // the unstressed transcription, as ita_g2p writes it
    int fromEnd;               // the stressed vowel, counted from the end (1 the last)
    char vowel;                // that vowel's quality (e, E, o, O), or 0 to keep it
};

// Sorted by transcription (bytes unsigned); in the task's library.
extern const StressException kStressExceptions[];
extern const size_t kStressExceptionCount;

// The exception of a transcription in `table`, or nullptr.
const StressException* FindException(const StressException* table, size_t count, const std::string& xsc);
// Its stressed vowel from the end, or 0.
int ExceptionStress(const StressException* table, size_t count, const std::string& xsc);

// The transcription marked as the exception says (its quality given to the
// stressed mid vowel).
std::string MarkException(const std::string& xsc, const StressException& e);

// `xsc` with the mark before its `fromEnd`-th vowel from the end (as is
// when it has fewer vowels).
std::string MarkVowelFromEnd(const std::string& xsc, int fromEnd);

// The stress of one word as the transcriber places it: the fitted exception
// when the unmarked transcription in `buffer` (of `size` bytes) has one,
// whatever its tag, else the stress rules (ita_stress, with the tags).
// Returns the end of the result in `buffer`.
char* ita_stress_word(char* buffer, size_t size, std::string* tag, const char* nextTag, int maxLen);

} // namespace ita
