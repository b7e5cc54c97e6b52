// The four MRPA phone tables of the English module (syllable onsets,
// syllable codas, vowels with their length class, consonants with their
// sonority class) as string tables, and their enumerators for trie_build.
// The transcriber builds one trie per table; a trie's 1-based row number
// less one indexes the same table for the class. Tables are constant and
// end with a row whose name is null.
#pragma once

#include <cstdint>
#include <span>

namespace eng {

struct StringRow {
    const char* name; // null ends a table
    int32_t cls;
};

// Gives the name of row `row` (from 0), or null past the table's end.
using RowEnumerator = const char* (*)(int row);

constexpr int ONSET_COUNT = 52;
constexpr int CODA_COUNT = 181;
constexpr int VOWEL_COUNT = 25;
constexpr int CONSONANT_COUNT = 24;

// The rows without the terminating null row.
std::span<const StringRow> onset_clusters();
std::span<const StringRow> coda_clusters();
std::span<const StringRow> vowel_classes();
std::span<const StringRow> consonant_classes();

const char* onset_name(int row);
const char* coda_name(int row);
const char* vowel_name(int row);
const char* consonant_name(int row);

} // namespace eng
