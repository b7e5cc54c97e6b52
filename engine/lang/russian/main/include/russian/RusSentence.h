// The sentence analysis driver of the Russian main task: cuts one
// assembled sentence into words with their punctuation and held items,
// applies the user's stress marks, gives unfound words their default
// stress or spells words of capitals, runs the analysis stages in their
// fixed order (RusStages.h) and sends the held items in their places.
// Called by the task (DaravelTask.cpp) once per sentence.
#pragma once

#include "russian/RusCan.h"

namespace rus {

void AnalyseSentence(RusCan* can);
void NormaliseAnalyses(RusCan* can);
// Replaces a word of capitals by the names of its letters; false when the
// word is not all capitals.
bool SpellCapitals(RusCan* can, int word);
void EnsurePhraseAccent(RusCan* can);
void OutputSentence(RusCan* can);
// Sends the word's held items (all: every one not yet sent, then the
// block is emptied).
void SendHeldItems(int word, RusCan* can, bool all);
// The word's default stress: '<' after the vowel the ending rule gives
// (RusStressEndings.h; the middle vowel without its table).
void DefaultStress(char* text, size_t size);

} // namespace rus
