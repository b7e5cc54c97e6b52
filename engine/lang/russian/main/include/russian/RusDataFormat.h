// The line layouts of the Russian text data files that both the readers
// (RusDataReaders.cpp) and the data writer of tools/make-russian-data
// follow: the digit-word schema, the type-name groups and the places of the
// prosodic parameters in wordstr.par. Constant tables, built on first use.
#pragma once

#include <cstdint>
#include <vector>

namespace rus {

// One line of the digit-word schema: the section it belongs to (-1 the
// zero word, 0 units, 1 tens, 2 hundreds, 3 teens), whether it is a
// heading, and the slots its text goes to (index n, case, variant; a
// variant of -1 means every variant).
struct DigitSlot {
    int8_t n, c, variant;
};
struct DigitLine {
    int section;
    bool heading;
    std::vector<DigitSlot> slots;
};
// The 373 lines in file order.
const std::vector<DigitLine>& DigitSchema();

// Type-name groups: file, lines, first column (1-based), characters.
struct TypeGroup {
    const char* file;
    int lines;
    int column;
    int chars;
};
extern const TypeGroup kTypeGroupsTable[8];

// ProsodyParams placement: line (1-based), field kind ('v' a value after
// a │, 's' a switch after a ║), field number (1-based), entry.
struct ProsodyField {
    int line;
    char kind;
    int field;
    int entry;
};
const std::vector<ProsodyField>& ProsodyLayout();
inline constexpr int kProsodyLines = 75;

} // namespace rus
