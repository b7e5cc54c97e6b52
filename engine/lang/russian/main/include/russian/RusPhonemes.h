// Letter-to-phoneme conversion of the word being output (the phonemes
// stage, once per word in sentence order): the word's letter records
// become phone groups, one per letter, with softness, stress level,
// reduction class and cluster marks, looking at the neighbouring words for
// assimilation and for the stress of unstressed function words. A rule
// that merges across the word boundary leaves the letters it took in
// RusCan::carry for the next word.
#pragma once

#include "russian/RusCan.h"

namespace rus {

int BuildWordPhonemes(RusCan* can, int word);
// The stage: the phonemes of can->current.
void PhonemesOfCurrentWord(RusCan* can);

} // namespace rus
