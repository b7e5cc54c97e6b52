// The words the German pre-processing (gppg) writes for the morphology:
// number words and their parts, ordinals, years, times, amounts, letter,
// digit and symbol names, expanded titles, abbreviations and units, taken
// from the scanners' own tables and number readers, so the morphology data
// can hold every one of them. Windows-1252, with the marks the
// morphology reads: "^" before a stressed vowel, "_" (and "-") at joints.
// Called by german-data; the tests check the shipped data analyse them.
#pragma once

#include <string>
#include <vector>

namespace germanwords {

// Every blank-separated word the pre-processing's readers and tables give,
// once each, in a stable order. `extraTexts` (expansions of the voices'
// abbreviation list, 1252) are split and added too.
std::vector<std::string> PreprocessingWords(const std::vector<std::string>& extraTexts = {});

// The expansions of an abbreviation list (UTF-8 "ABBREVIATION<TAB>EXPANSION"
// lines, "#" comments) as 1252 texts; lines that do not convert are left out.
std::vector<std::string> AbbreviationExpansions(const std::string& utf8List);

} // namespace germanwords
