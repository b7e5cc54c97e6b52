// The intonation marks of a sentence (the intonationMarks stage, run once
// the phrasing, accents, sentence type and letter records are made): per
// intonation phrase, the length and energy of every stressed vowel and one
// or three pitch targets of every vowel, from the phrase's PitchTable row
// and ProsodyParams [24] and [33], written to the letter records.
#pragma once

#include "russian/RusCan.h"

namespace rus {

void MarkIntonation(RusCan* can);
int InterpolateLevel(int b, int c, int m, int k);
int InterpolateTarget(int a, int b, int c, int m, int k);

} // namespace rus
