// Durations, pitch targets in Hz and energies of the word being output
// (the timing stage, after the allophone codes): base durations from
// duration.par lengthened and scaled by the ProsodyParams factors that the
// wordstr.par switches turn on; the percent targets of the intonation
// marks turned into Hz around the base pitch; consonant pitch glides by
// the word's tune class.
#pragma once

#include "russian/RusCan.h"

namespace rus {

void TimePhones(RusCan* can);
// The first non-zero first target from group g on, in Hz; `count` the
// phones looked at (the found one included).
int NextPitchTarget(const RusCan* can, int group, int* count);
// The duration of an allophone code; 0 and a report when absent.
int AllophoneDuration(const char code[2], const char* name);

} // namespace rus
