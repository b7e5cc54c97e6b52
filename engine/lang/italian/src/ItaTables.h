// The Italian module's name tables and word lists (ItaTables.cpp), shared
// by the number words and the scanners of this folder. Name tables follow
// the character order of the text helpers' sets; each name ends with a
// blank. kFunctionWords and kCapitalWords are sorted by byte value,
// kAcronyms holds sorted key/reading pairs ended by an empty row.
#pragma once

#include <cstddef>

namespace ita {

extern const char* const kDigitNames[];     // 10
extern const char* const kMathNames[];      // 14
extern const char* const kSymbolNames[];    // 103
extern const char* const kLetterNames[];    // 61
extern const char* const kWebPrefixNames[]; // 20, ReplacePrefix order
extern const char* const kFunctionWords[];
extern const int kFunctionWordCount;
extern const char* const kCapitalWords[];
extern const int kCapitalWordCount;
extern const char* const kAcronyms[];
extern const int kAcronymStrings; // strings, two per row, the empty row included

bool IsFunctionWord(const char* word);

// The acronym table's reading of `key` (the acronym and its blank), or null
// when the table does not hold it. A spelled row's reading is built into
// `out` (`size` bytes): the letters' names, the last one stressed.
const char* AcronymReading(const char* key, char* out, size_t size);

} // namespace ita
