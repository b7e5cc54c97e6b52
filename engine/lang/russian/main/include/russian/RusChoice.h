// The choice of a word's reading by its context: scores of every reading
// of the words whose readings disagree on stress or ё, by grammatical
// agreement within five words on each side (RusChoiceRules.cpp), then the
// best reading's dictionary form and stress marks written into the word
// (RusApplyReading.cpp), with the fixed word pairs of the transfer tables
// replacing words outright. Called by the sentence driver as the
// chooseReadings stage, after the lookup and the normalised codes.
#pragma once

#include <cstddef>

#include "russian/RusCan.h"

namespace rus {

void ChooseAnalyses(RusCan* can);
// Whether the word has two readings or more that differ in ё, stress or
// secondary stress.
bool AnalysesDiffer(const RusCan* can, int word);
// Scores reading a of can->current by its class.
void ScoreAnalysis(RusCan* can, int a);
void ApplyBestAnalysis(RusCan* can);
// 1 when the transfer tables replaced can->current (and maybe the next
// word, then can->current moves on to it).
int MatchPhrase(RusCan* can);

} // namespace rus
