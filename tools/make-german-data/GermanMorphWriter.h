// The German morphology's eleven text files made from one small text
// description, for the tests and the fuzz target of dmor's readers (and
// the make-german-data command). The description holds sections headed
// "[GTwolLex]", "[GTwolGram]", "[PTwolLex0]" ... "[WordGram]" whose lines
// are the files' lines; each line is checked against its file's format
// before it is written. A section left out gets a neutral default:
//   GTwolLex/GTwolGram   every character maps to itself (a "." / "." pair
//                        of category ID and a one-state rule automaton)
//   PTwolLex0            one identity pair (category P) for every unit of
//                        every output string of the four word lexicons
//   PTwolLex1            empty (the identity pairs of set 0 serve it too)
//   PTwolGram0/1         one accepting state looping on P
//   FuncLex ... ClusLex  empty
//   WordGram             required
// The resource lines ("Syc.Tevrin.Morph.<name> : <path>") are returned
// for the caller's rsrc.dsc.
#pragma once

#include <string>

namespace germandata {

// The eleven file names, in load order.
extern const char* const kMorphFiles[11];

// Writes the files into `dir` (which must exist). False with a message in
// `error` for an unknown section or a malformed line.
bool WriteMorphFiles(const std::string& description, const std::string& dir,
                     std::string& resources, std::string& error);

} // namespace germandata
