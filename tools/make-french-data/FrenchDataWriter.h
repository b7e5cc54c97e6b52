// The writer of file2sp's five data files from a small text description,
// used by make-french-data and by the tests, which state their own data.
//
// One statement a line, fields split at blanks, "#" begins a comment line.
// In every field "{name}" is a named phoneme code, "\xNN" any byte (so a
// blank is "\x20") and a lone "-" the empty text.
//   rule7 W | rule8 W | rule12 W          sentence-cut words
//   idiom HEAD CONT TRANS CAT             idiom lexicon (entries of a head in
//                                         the given order; heads sorted)
//   word KEY TRANS CAT | name KEY TRANS CAT   word and proper-name lexicons
//   root ROOT REWRITE COND | prefix PREFIX TRANS COND | suffix END REPL CAT
//   rule LETTER PATTERN OUTPUT CONSUMED COND   letter rules, in their
//                                         letter's group, in the given order
//   letter L NAME                         spoken name of letter a..z
//   phone SYMBOL BYTE...                  PhoneTable: output codes (1 to 4)
//   set N MEMBERS...                      Sets record N: every code of the
//                                         fields (X..Y a range)
//   condset N CAT... | second K CAT...    CondSet / SecondConditions records
//                                         (LO..HI a range of categories)
//   raw INDEX HEX...                      one record of a table given raw
//                                         (3, 4, 15, 16 = ambirl, 17, 19)
//   lb1 W-4 W-3 W-2 W-1 W W+1 W+2 W+3 CAT    LB1 rule (999: no more)
//   disamb L5 L4 L3 L2 L1 R1 R2 R3 R4 FOCUS KIND A B ENTRY
//                                         disambiguation rule (0: no more)
//   disambtab CAT ALT                     disambiguation table entry
//   field PATTERN                         semantic-field pattern (11 bytes)
//   skip N                                bytes of the skipped table
// Lexicon keys are sorted by unsigned bytes, the shorter first; a key given
// twice is an error, as is a field too long for its record.
#pragma once

#include <string>

namespace frdata {

struct FrenchDataFiles {
    std::string glofic, sen1, sen2, sen3, ambirl;
};

// Builds the five files' bytes; false with a message naming the line.
bool BuildFrenchData(const std::string& description, FrenchDataFiles* out, std::string* error);
// Writes files into `dir` under the variant prefix ('a' or 'n').
bool WriteFrenchFiles(const FrenchDataFiles& files, const std::string& dir, char prefix,
                      std::string* error);
bool WriteFrenchData(const std::string& description, const std::string& dir, char prefix,
                     std::string* error);

} // namespace frdata
