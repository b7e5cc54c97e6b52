// The Brazilian transcriber: letter-to-phoneme context rules per word,
// the word-boundary adjustment of final /s/ and /r/, stress placement and
// syllabification with the stressed syllable's position. Called by the
// phonetic conversion task bfon at the end of each sentence; pure
// functions over the sentence's word list (no state between calls).
//
// Phoneme codes are two characters ("aa", "tS", "a~"), a stressed vowel
// carries a leading "'" ("'AA"). Texts are Windows-1252.
#pragma once

#include <string>
#include <vector>

namespace brz {

struct BrzWordEntry {
    std::string text; // at most 50 characters
    int gramClass = 13;
    int stressPos = 0; // 0 last, 1 penultimate, 2 antepenultimate, 3 none
    std::vector<std::string> phonemes;
    std::vector<std::vector<std::string>> syllables;
};

inline constexpr int BRZ_TRANSCRIBE_WORDS = 400;  // words per call of the rules
inline constexpr int BRZ_PHONEMES_MAX = 250;      // characters of one word's output
inline constexpr int BRZ_NO_SYLLABLES_CLASS = 11; // words left without syllables

// Converts every word; 0, or 1 after an allocation failure.
int TranscribeWords(std::vector<BrzWordEntry>& words);

// The steps, for the tests.
// Letter rules of one lower-cased word: the output line; *truncated when cut.
std::string ApplyLetterRules(const std::string& word, bool* truncated);
// Word-boundary rules over the outputs of a sentence, in place.
void ApplyBoundaryRules(std::vector<std::string>& outputs);
// Places the stress on a phoneme list; returns its index or -1. A word
// with a written acute or circumflex accent is stressed on its vowel.
int PlaceStress(std::vector<std::string>& phonemes, bool writtenAccent = false);
// Cuts the phonemes into syllables; returns the stress position.
int Syllabify(const std::vector<std::string>& phonemes,
              std::vector<std::vector<std::string>>& syllables);
// Lower-cases with the transcriber's letter pairs.
std::string LowerWord(const std::string& word);
// A lower-case word said with the qu/gu glide spelled with its trema
// ("cinquenta" -> "cinq\xFC" "enta"); any other word as it is.
std::string GlideForm(const std::string& word);

} // namespace brz
