// The rewrite tables of sorb and the one operation that applies them.
// A table is written as rows of a small notation ("match > output", codes
// separated by blanks) and built once into a RuleTable: its entries sorted
// by match part (a prefix sorts before every longer part; rows with equal
// match parts keep their order, so the later one counts), flattened as
// match codes, 3000, output codes, 3000, and ended by 3002, with a start
// index of up to eight thresholds.
//
// Notation tokens: a number of three or more digits is that code; "[" "]"
// are 2002 2003, "^" 2009, "{" "}" 2011 2012, W1 W2 W3 the prosodic-word
// marks. On a Letters side any other one-byte token is that code page 437
// character; on a Phones side a token is a phone name (I, A:, BB, ...),
// with j, w, NG, S' and 0 for 5032, 5033, 5031, 5014 and 5061.
// Used by the table files (WordClassTables, PhrasingTables, SoundTables)
// and the pipeline; tests count and search the built tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sorb {

enum class Side { Letters, Phones };

struct RuleRow {
    std::vector<int32_t> match, output;
};

struct RuleTable {
    std::vector<int32_t> codes; // the flattened entries, then 3002
    int entries = 0;
    std::array<int32_t, 8> thresholds{};
    std::array<int32_t, 8> offsets{};
    int badTokens = 0; // notation tokens that named no code (tests expect 0)
    // At each entry's start in `codes`: where its match part ends (the
    // part's end mark) and where the next entry starts, so that a pass
    // steps over entries instead of reading them to their ends.
    std::vector<uint32_t> matchEnd, nextEntry;
};

// One row of the notation; tokens that name nothing count in *bad.
RuleRow ParseRule(const std::string& row, Side matchSide, Side outputSide, int* bad);
// Every row of `rows`, a row per element, or rows separated by ";" inside
// one element (a lone ";" token is the character).
void ParseRules(std::span<const char* const> rows, Side matchSide, Side outputSide,
                std::vector<RuleRow>* out, int* bad);

// Sorts the rows and flattens them; the thresholds (descending, at most
// eight) get their start offsets, the rest of the index is (0, 0).
RuleTable BuildTable(std::vector<RuleRow> rows, std::span<const int32_t> thresholds,
                     int badTokens = 0);

// Offset in codes of the first entry whose match part begins with `code`;
// 0 for code 0 and for a code that begins no entry.
int32_t RuleStartOffset(const RuleTable& table, int32_t code);

// Rewrites the code string `in` (ended by 3002; a position at or past
// inCount reads as 3002) into `out` (room for outCount codes, the last
// kept for the 3002). At each position the last entry before the first one
// that sorts after the input, whose whole match part is a prefix of the
// input there, is applied; a code that no entry covers is dropped. `in`
// and `out` may be the same array when no output part is longer than its
// match part. Returns the codes written before the 3002; *cut is set when
// output did not fit.
int RulePass(const int32_t* in, size_t inCount, int32_t* out, size_t outCount,
             const RuleTable& table, bool* cut = nullptr);

} // namespace sorb
