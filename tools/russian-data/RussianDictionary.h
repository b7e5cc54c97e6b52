// The Russian stem dictionary (d.dat, d.ind, s.dat) made from a word list:
// each chosen word form one uninflected entry (the lookup takes 0, 3 or 4
// data bytes for it) with its stress and ё from the transcriber, the
// closed-class words first, then the counted nouns of CountedNouns.h (one
// 5-byte entry per grammatical code: code, stress, 0, gender, 0). The
// dictionary holds at most 79 blocks of
// 16384 bytes, about a twentieth of the list's forms, so words are taken in
// a priority order and those the engine's own rule (stress on the middle
// vowel, or the ending rule it is given) already stresses right are left
// out. Called by the russian-data
// tool; the description lines it gives go to the Russian data writer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ClosedClassWords.h"
#include "EspeakStress.h"

namespace rudata {

struct Entry {
    std::u32string word;   // as stored: ё where the word has it
    std::string data;      // the data bytes
};

struct DictionaryCounts {
    size_t candidates = 0;    // forms looked at
    size_t entries = 0;       // stored
    size_t ruleGivesIt = 0;   // left out: the rule's stress is the transcriber's
    size_t noStress = 0;      // left out: the transcription's vowels do not match
    size_t unfit = 0;         // left out: not plain Cyrillic, or too long a key
    size_t full = 0;          // left out: no room
    size_t yoTwins = 0;       // stored though the rule gives them: a ё word's е twin
    size_t closedTwins = 0;   // left out: a ё word read as е would be a closed-class word
    size_t firstLeftOut = 0;  // the first candidate not looked at for want of room
};

// The stress numbers the engine's reading counts: the vowels and the
// capitals Й and Ь, 1-based; `vowel` the 1-based vowel letter.
int CountedNumber(const std::u32string& word, int vowel);

// The vowel the engine's fallback stresses in a word of `vowels` vowels.
int RuleStressVowel(int vowels);

// The vowel the engine's rule stresses in a word outside the dictionary
// (the ending rule of stress.end); empty: the middle vowel.
using StressRule = std::function<int(const std::u32string&)>;

// The entry of an open-class or stressed closed-class word; nothing when the
// word needs no entry (the rule gives its stress: counted in `counts`).
std::optional<Entry> StressedEntry(const std::u32string& word, const Stress& s, bool always,
                                   const StressRule& rule = {});

// Picks entries from `candidates` (in priority order; closed-class words
// are added before them) until the dictionary is full. `stress` gives a
// word's stress (nothing when the transcriber has none).
std::vector<Entry> ChooseEntries(
    const std::vector<std::u32string>& candidates,
    const std::function<std::optional<Stress>(const std::u32string&)>& stress,
    DictionaryCounts* counts, const StressRule& rule = {});

// The entries packed into blocks, as the writer's "stem" and "form"
// statements (s.dat holds each entry's dictionary form, the word itself);
// false when they do not fit.
bool DescribeDictionary(std::vector<Entry> entries, std::string* description, int* blocks,
                        std::string* error);

std::u32string Lower(const std::u32string& w);
bool PlainCyrillic(const std::u32string& w);

} // namespace rudata
