// make-russian-data's writer: the 27 data files of the Russian main task
// made from a small text description, for the tests and for trying the
// module by hand. The description is UTF-8, one statement per line ("#"
// starts a comment); Cyrillic letters and the marks │ ║ are written in
// CP866. Every file not described gets a small default that loads.
//
//   ending TEXT [SET:CLASS ...]    an f1.dat record (TEXT "#" for the empty
//                                  ending), in the order given
//   forms nonverb|verb CLASS FORM ...  the forms of a paradigm class
//   types num|sub|adj|vrb TEXT     a line of a types file (blanks kept)
//   duration CODE MS               a duration.par row ("_" in CODE: blank)
//   param ENTRY VALUE              a wordstr.par value as the file holds it
//   switch ENTRY VALUE             a wordstr.par switch (0..6)
//   zero FILE TEXT                 the first line of digitFILE.ini (1..4)
//   digit SECTION N CASE VARIANT TEXT  the schema line holding that slot
//   tune ROW NAME N...             a physical.int row (1..13)
//   transfer A B C D               tr_file1 rows (A, B), tr_file2 (C, D)
//   stem BLOCK STEM [HEX]          a d.dat entry; "form" likewise for s.dat
//                                  (a block's entries are kept in the
//                                  lookup's order, ё read as е; a block
//                                  over 16384 bytes, more than 79 blocks or
//                                  an index past 2048 bytes is refused)
//   indexend N                     d.ind's final number (default: blocks)
//   pitch N                        pitch.par's number
//   line FILE TEXT                 a raw line: FILE is then written only
//                                  from its raw lines
//   hex FILE HEX                   raw bytes: likewise
// Used by tools/make-russian-data/main.cpp and the module's tests.
#pragma once

#include <string>

namespace rus_data {

// Writes all 27 files into the existing folder; false with the reason in
// `error` when the description is wrong or a file cannot be written.
bool WriteRussianData(const std::string& description, const std::string& folder,
                      std::string* error);

// UTF-8 text in CP866 (Cyrillic letters, Ё ё, │ ║; ASCII as it is).
std::string ToCp866(const std::string& utf8);

} // namespace rus_data
