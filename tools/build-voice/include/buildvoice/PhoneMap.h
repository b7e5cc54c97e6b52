// One language's phone map (tools/build-voice/maps/<lang>.tsv): for every
// engine phone code, its phoneme-file type and feature words, the source
// phones a front end cuts it from, the code whose units it shares, and the
// codes tried in turn for a pair the source lacks. Row order is the order of
// the voice's phoneme file.
//
// File form: one row a line, six fields separated by tabs or blanks:
//     code  type  feature  sources  share  fallbacks
// "-" for an empty list; lists are comma-separated; a line beginning "//"
// is a comment (codes such as "#" are plain fields).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace buildvoice {

struct PhoneRow {
    std::string code;                   // engine phone code, 1 or 2 characters
    std::string type;                   // SI, CO or VO
    std::string feature;                // PS PV FS FV NA LI SV OR LO HI PL FR
    std::vector<std::string> sources;   // source phones, first preferred
    std::string share;                  // code whose units this one uses; empty: none
    std::vector<std::string> fallbacks; // codes tried for a missing pair
};

// Whether the row's phone is voiced by its class: vowels, voiced stops and
// fricatives, nasals, liquids and semivowels.
bool Voiced(const PhoneRow& r);

struct PhoneMap {
    std::vector<PhoneRow> rows;
    // Index of the row of `code`, or -1.
    int find(const std::string& code) const;
    // Index of the silence row (type SI, feature LO).
    int silence() const;
};

// Parses a map's text; on failure returns nothing and says why in *error
// (with the line number). Checks: six fields, known type and feature words,
// codes of 1 or 2 characters, no code twice, exactly one silence row, share
// and fallback codes that are rows of the map.
std::optional<PhoneMap> ParsePhoneMap(const std::string& text, std::string* error);
std::optional<PhoneMap> ReadPhoneMap(const std::filesystem::path& file, std::string* error);
// The rows of `file` and then those of `more` (a language's extra codes,
// such as allophones sharing the units of its phones), as one map.
std::optional<PhoneMap> ReadPhoneMap(const std::filesystem::path& file,
                                     const std::vector<std::string>& more, std::string* error);

} // namespace buildvoice
