// The Russian code sets: small fixed sets of grammatical codes that the
// agreement rules, the link rules of the phrasing and the ё-form lists of
// the dictionary lookup test codes against, and the preposition lists.
// Each set is a counted list in 20 bytes (byte 0 the number of codes, at
// most 19, then the codes), held in one heap block that global init
// allocates and fills (LoadRussianDataFrom) and global close frees. Texts
// are CP866. Read-only once built.
#pragma once

#include <cstdint>

namespace rus {

inline constexpr int kCodeSetSize = 20;
inline constexpr int kCodeSetMax = 19;

enum class CodeSetTable {
    NounToAdjective, // [1..14]
    AdjectiveToNoun, // [0..45]
    NounToNumeral,   // [1..14]
    GovernmentSets,  // [0..96]
    Class2YoForms,   // [0..102]: paradigm c is entry c - 100
};

// The set at an index; an empty set for an index outside the table (no
// rule that tests it then adds to a score). Null before global init.
const uint8_t* CodeSet(CodeSetTable table, int index);
// Whether the code is in the set at the index.
bool InCodeSet(CodeSetTable table, int index, int code);
// Number of entries of a table.
int CodeSetCount(CodeSetTable table);

// Fills a set from a list of codes ended by 0 (at most 19 are kept).
void MakeCodeSet(uint8_t* set, ...);

// The preposition list of a case k (0..14), " word word ... " with blanks
// around every word; "" for the cases without one.
const char* PrepositionList(int k);

// Global init and close (RusDataLoad.cpp): false when the block cannot be
// had.
bool AllocCodeSets();
void BuildCodeSets();
void FreeCodeSets();

} // namespace rus
