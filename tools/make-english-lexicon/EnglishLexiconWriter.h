// The writer of the English compressed lexicon: text lines of a word and
// its entry (tags, then pronunciations) in, the four files the tagger and
// the transcriber load out, coded with the reader's own coder. Used by
// make-english-lexicon and by the English tests for their data.
//
// Input line:  word <blanks> entry, the entry written as the lexicon's
// entry text: "/NN/VB k a t", "/NN k a t / k a e t", "/VB r ii d // VBD r e d".
// Blank-separated pieces are tokens of the token table; a piece of tags
// joined by "/" ("/NN/VB") gives one token per tag; "/" separates
// pronunciations and "//" homograph groups. Empty lines and lines starting
// with "#" are skipped. Words are stored as given (callers look them up in
// lower case).
//
// Output: records sorted by key within each key length (lengths ascending),
// one group per distinct first key byte, every symbol of the model with a
// count of at least 1 so that any word can be keyed.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace englex {

struct SourceEntry {
    std::string word;
    std::vector<int> tokens;
};

struct LexiconImage {
    std::vector<uint8_t> records;
    std::vector<uint16_t> totals;    // 258 cumulative counts
    std::vector<long> groupCounts;   // per key length 0..n, 0 for none
    std::vector<long> groupOffsets;
};

// The tokens of an entry text; false with `error` set at an unknown piece.
bool parse_entry(const std::string& entry, std::vector<int>& tokens, std::string& error);
// Reads the input lines; false with `error` naming the line.
bool parse_source(std::istream& in, std::vector<SourceEntry>& entries, std::string& error);
// Codes the entries; false with `error` when a word repeats or an entry
// does not fit a record (key over 20 bytes, record over 255 bytes, text
// over 199 characters, a key another word has). With `left_out` given, an
// entry that does not fit is left out and its word added there instead
// (a dictionary converted whole has a few such words).
bool build_lexicon(const std::vector<SourceEntry>& entries, LexiconImage& image, std::string& error,
                   std::vector<std::string>* left_out = nullptr);
// Writes the four files under their default names into `dir`.
bool write_lexicon_files(const LexiconImage& image, const std::string& dir, std::string& error);

} // namespace englex
