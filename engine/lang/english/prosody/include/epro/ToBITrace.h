// The prosody task's ToBI trace (option V): per word of the sentence its
// phrasing and prominence values, per syllable its phones, strength,
// lengthening, stress, accent and boundary tone; punctuation marks in
// their places. Level 1 messages. Used by the prosody task after stage 3.
#pragma once

#include "epro/Sentence.h"

namespace eng {

void tobi_trace(const Sentence& s);

} // namespace eng
