// The six rule tables of sorb's sentence pipeline, built once from their
// rows (WordClassTables.cpp, PhrasingTables.cpp, SoundTables.cpp) with the
// start indexes of each, and the tag-name classes of replay words. Built
// by the task's global init (SorbGlobalInit) and read-only afterwards.
#pragma once

#include <cstdint>

#include "sorb/RuleTable.h"

namespace sorb {

struct SorbTables {
    RuleTable wordClass;     // words and endings -> classes
    RuleTable context;       // classes in context -> classes
    RuleTable breaks;        // classes -> break strengths
    RuleTable phraseType;    // phrase types in sequence -> phrase types
    RuleTable letterToSound; // letters -> phones
    RuleTable phonological;  // phones in context -> phones
};

// The tables, built on the first call (thread-safe).
const SorbTables& Tables();

RuleTable BuildWordClassTable();
RuleTable BuildContextTable();
RuleTable BuildBreakTable();
RuleTable BuildPhraseTypeTable();
RuleTable BuildLetterToSoundTable();
RuleTable BuildPhonologicalTable();

// The class of a replay word's tag name; 4000 for a name the table does
// not list (so the word is classified like any other).
int32_t TagWordClass(const char* name);
// Rows of the word-class table as its lists make them (rows that a later
// row with the same match part would override are not kept).
int WordClassRowsGiven();

} // namespace sorb
