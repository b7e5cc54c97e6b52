// The prosodic shape of a sentence once its words carry their stress
// marks: links between neighbouring words and phrase ends (PhraseSentence,
// the phrasing stage), the phrase and emphatic accents (PlaceEmphasis, the
// accents stage), the sentence type and the tune class of each phrase end
// (ClassifySentence, the sentenceType stage). They write RusCan's link
// marks, phrase marks and tune classes, which the intonation, the phonemes
// and the timing read.
#pragma once

#include "russian/RusCan.h"

namespace rus {

void PhraseSentence(RusCan* can);
void PlaceEmphasis(RusCan* can);
void ClassifySentence(RusCan* can);
// Replaces the word's stress marks '<' (or, without any, '>') by `mark`
// ("<<" or "<<<") at the place of the first.
void RaiseAccent(char* word, const char* mark);

} // namespace rus
