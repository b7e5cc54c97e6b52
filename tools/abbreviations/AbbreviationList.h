// The abbreviation lists of the voices: a hand-written UTF-8 description
// turned into the engine's abbreviation file in the 8-bit code page the
// language's front end reads. Used by make-abbreviations (the build writes
// one file per language into its voices) and by the tests.
//
// Description: one entry a line, "abbreviation<blanks or tab>expansion";
// empty lines and lines starting with "#" are skipped. The abbreviation
// runs to the first blank or tab, the expansion (words, blanks between
// them) to the end of the line.
//
// The writer refuses what the engine's reader would misread or could never
// match: an abbreviation starting with a word separator (. , - / \) or
// ending with one other than a single period, "***" at its start, "//"
// anywhere (the reader cuts a line there),
// a repeated abbreviation (a search could find either), a tab inside the
// expansion, a final backslash (it joins lines), control characters,
// characters outside the code page, and entries longer than a line.
//
// File written: "// <tag> ..." (the code-page tag the reader looks for),
// a comment line, then "abbreviation<tab>expansion" lines in the code page,
// then "***".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace abbreviations {

enum class CodePage { Windows1252, Iso8859_2, Windows1251 };

// "cp1252", "iso8859-2" or "cp1251"; false for any other name.
bool CodePageByName(std::string_view name, CodePage& page);

struct Entry {
    std::string abbreviation; // UTF-8
    std::string expansion;    // UTF-8
    int line = 0;             // of the description
};

// The entries of a description; false with "line N: why" on the first fault.
bool ReadList(std::string_view text, std::vector<Entry>& entries, std::string& error);

// UTF-8 text in the code page; false when it is not UTF-8 or holds a
// character the page lacks.
bool ToCodePage(std::string_view utf8, CodePage page, std::string& out);

// The file's bytes; false with the reason (and the entry's line).
bool WriteFile(const std::vector<Entry>& entries, CodePage page, std::string_view title,
               std::string& bytes, std::string& error);

// The title line of the file written from the list file `name`.
std::string ListTitle(std::string_view name);

// ReadList and WriteFile in one.
bool MakeFile(std::string_view description, CodePage page, std::string_view title,
              std::string& bytes, std::string& error);

} // namespace abbreviations
