// The writer of the Italian tagger's function-word lexicon ("fw.dat") from
// a small text description, for the tests and for data made at build time.
// Description: one entry a line, "written form = TAG/TAG" (the written form
// one or more words); empty lines and lines beginning with "#" are skipped.
// Output: the lexicon's own lines, "written form : (TAG/TAG)".
#pragma once

#include <string>

namespace tools {

// The lexicon text of the description; false with `error` set (the line
// and what is wrong) when a line has no "=" or an empty side.
bool ItalianLexiconText(const std::string& description, std::string* out, std::string* error);

} // namespace tools
