// The fixed corrections of rule variant 0 after each word of a
// disambiguation pass (DisambFixes.cpp), called by Disambiguate.
#pragma once

#include "file2sp/F2sContext.h"

namespace f2s {

// Word f has just been handled; `special` when its class was 256, 257,
// 258, 267 or 306 before the pass.
void FixDisambiguatedWord(int f, bool special, F2sContext* c);

} // namespace f2s
