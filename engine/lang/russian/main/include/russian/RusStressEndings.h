// The stress of a word the dictionary does not hold, from its ending: a
// table fitted at build time (stress.end, beside the 27 data files) gives,
// for an ending of up to five letters and the word's number of vowels, the
// stressed vowel counted from the last. The longest listed ending wins;
// without the table, or for a word no ending of which is listed, the
// middle vowel is stressed. Read by the sentence driver's default stress
// and by the tool that makes the dictionary (which leaves out the words the
// rule already stresses right).
//
// stress.end: CP866 text, one rule a line, "ENDING VOWELS FROM-LAST" (ENDING
// lower case, "#" for the empty ending; VOWELS 1..6, 6 standing for six or
// more; FROM-LAST 0 for the last vowel), sorted by ending bytes, then by
// vowels; lines beginning with '#' and a blank are comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "stad/SycStatic.h"

namespace rus {

inline constexpr int kStressEndingMax = 5;
inline constexpr int kStressVowelBucket = 6;
inline constexpr size_t kStressRecordSize = 8; // ending (5, zero-padded), vowels, from-last, 0
inline constexpr int kStressRecordsMax = 200000;

// The 1-based vowel the rule stresses in `word` (CP866, any case, no
// marks); 0 for a word without vowels. `table` holds `count` records (null
// or 0: the middle vowel).
int StressEndingVowel(const uint8_t* table, int count, const char* word);

// The same with the loaded table.
int RuleStressVowel(const char* word);

// Packs one record; false when the ending is longer than five letters.
bool PackStressRecord(const char* ending, int vowels, int fromLast, uint8_t* record);

// The fields of one line as sscanf(line, "%15s %d %d %c") counts them (-1
// for a blank line; 3 is a good rule), without sscanf's per-call setup: the
// file has thousands of lines.
int StressLineFields(const char* line, char ending[16], int* vowels, int* fromLast);

// The table (head: its size in bytes and the record count, 32 bits each;
// then the records) of the stress.end text open in `file`, which has at
// most `lines` lines. False with the line number and the reason for a bad
// or unsorted line.
bool ParseStressEndings(FILE* file, int lines, std::vector<uint8_t>& table, int* badLine,
                        const char** why);
// Checks a table as ParseStressEndings makes it: sizes, ranges and order.
bool StressTableSound(const uint8_t* table, size_t size);

// The tag of stress.end's prebuilt block ("stress.end.blk", made at build
// time from the text; engcommon/PrebuiltBlock.h): the table itself, mapped
// read-only in place of parsing the text.
inline constexpr const char* kStressBlockTag = "RUSSTRES";

// Reader of stress.end (SycLoadStad): the table, from the prebuilt block
// when one made from this text lies beside it, else parsed (a damaged
// block is reported, then the text parsed); fails after a report on a bad
// or unsorted line.
int ReadStressEndings(int zone, SycStad entry, void* role);

} // namespace rus
