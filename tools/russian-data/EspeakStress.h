// A Russian word's stress read off libespeak-ng's transcription (voice
// "ru"): which vowel letter carries the primary stress, which one a
// secondary stress, and whether a stressed е is said ё. The transcription's
// vowels are matched to the word's vowel letters from the end (espeak-ng
// puts an unwritten schwa before some initial consonants); a word whose
// vowel count differs gets no stress. Called by the russian-data tool and
// its tests; one Transcriber at a time (libespeak-ng is process-wide).
#pragma once

#include <optional>
#include <string>

#include "espeakphonemes/Transcriber.h"

namespace rudata {

struct Stress {
    int primary = 0;    // 1-based vowel letter, 0 = none
    int secondary = 0;  // 1-based vowel letter, 0 = none
    bool yo = false;    // the primary vowel is written е and said ё
};

class Transcriber {
public:
    bool ok() const { return espeak_.ok(); }
    // The transcription's phonemes, '|' between them (UTF-8 word in).
    std::string Phonemes(const std::string& utf8) const;

private:
    espeakphonemes::Transcriber espeak_{"ru", '|', '|'};
};

// The stress of `word` (UTF-8, letters only) from its phonemes as
// Transcriber::Phonemes gives them; nothing when the vowels do not match
// or no primary stress is marked.
std::optional<Stress> StressFromPhonemes(const std::u32string& word, const std::string& phonemes);

bool IsVowelLetter(char32_t c);

} // namespace rudata
