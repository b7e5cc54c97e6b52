// The breath groups of a sentence: the grouping rules cut the words into
// groups labelled by the rule that made each cut (lower is stronger), then
// the balancing pass merges runs within the syllable budget (their labels
// + 100) and splits longer runs at their strongest boundary. Called by the
// sentence cycle (FormBreathGroups, declared in F2sStages.h) and by the
// marker stage (SyllableSum, StrongestBoundary). Invariant after the stage:
// groups 0..breath_last cover the words in order, the last has boundary 0.
#pragma once

#include "file2sp/F2sContext.h"

namespace f2s {

constexpr int kGroupingRuleCount = 153;
constexpr int kMajorBoundaryMax = 97; // labels 1..97 are never merged

// Syllables of a length-prefixed phonetic form (vowels of Sets record 0, a
// final 0xB0 not counted).
int CountSyllables(const uint8_t* form, int size);
// Syllables of words first..last (0 when first > last).
int SyllableSum(int first, int last, const F2sContext* c);
// The group of a..b with the smallest boundary, the later one among equals.
int StrongestBoundary(int a, int b, const F2sContext* c);
// The rule walk over words start..end.
void ApplyGroupingRules(int start, int end, F2sContext* c);
// One balancing step over groups a..m | m+1..b; a and b are shared with
// the caller and the nested steps.
void BalanceGroups(int& a, int m, int& b, F2sContext* c);
// The balancing pass over all groups.
void BalanceAllGroups(F2sContext* c);

} // namespace f2s
