// The word condition test of file2sp: does word w of the sentence satisfy
// condition c (its category in condition record c, refined by the word's
// flags and place)? Called by the LB1 rules, default categories and
// disambiguation of the analysis, the breath-group rules and the markers. Words outside the sentence satisfy
// nothing (condition 998 aside: the place before the first word).
#pragma once

#include "file2sp/F2sContext.h"

namespace f2s {

bool TestCondition(int condition, int w, const F2sContext* c);

} // namespace f2s
