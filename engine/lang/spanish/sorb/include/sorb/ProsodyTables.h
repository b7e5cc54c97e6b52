// The prosody tables of sorb: vowel durations and pitch by phrase type,
// prosodic-word mark, stress position and remaining vowels; consonant
// durations; phrase-end pauses by phrase type. Read by the prosody stream
// (ProsodyStream.cpp); tests check its fixed rows.
#pragma once

#include <cstdint>

namespace sorb {

constexpr int kVowelTableSize = 2025; // 9 types x 3 marks x 3 stresses x 5 x 5 values

// The five values (first-half and second-half duration, pitch at start,
// middle and end) for phrase type e (1..9), mark c (1..3), stress
// position d (1..3) and remaining vowels b; every index is clamped to its
// rows, so b below 1 reads the b = 1 row and b above 5 the b = 5 row.
const int32_t* VowelRow(int e, int c, int d, int b);
const int32_t* VowelTable(); // all 2,025 values
// Duration of a consonant or semivowel phone; 0 for other codes.
int32_t ConsonantDuration(int32_t code);
// Pause duration of phrase type 15001..15009 (1000 for the sentence end,
// index 10); the pause phone of a phrase type.
int32_t PauseDuration(int32_t phraseType);
int32_t PauseCode(int32_t phraseType);
constexpr int32_t kSentenceEndPause = 1000;

} // namespace sorb
