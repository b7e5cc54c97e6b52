// The writer of English letter-to-sound rules files, from a small text
// description (one statement a line, "#" starts a comment line):
//   version TEXT
//   corr NAME GRAPHEME PHONES     correspondences, numbered in order (the
//                                 first must be the word boundary " ")
//   rule NAME WEIGHT [left NAME...] [right NAME...]
// Fields are blank-separated; a double-quoted field may hold blanks. A
// rule belongs to the correspondence NAME; contexts list names nearest
// first. Grapheme groups follow from each grapheme's first character.
// Used by make-english-rules and by the transcriber's tests, which state
// their rule files through it.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace engrules {

struct SourceRule {
    std::string owner;
    long weight = 0;
    std::vector<std::string> left, right;
};

struct SourceCorr {
    std::string name, grapheme, phones;
};

struct RulesSource {
    std::string version = "1.0";
    std::vector<SourceCorr> correspondences;
    std::vector<SourceRule> rules;
    // Added to the declared text bytes and context cells (tests of a
    // size that does not match).
    long textSizeExtra = 0;
    long ruleCellsExtra = 0;
};

bool parse_source(std::istream& in, RulesSource& out, std::string& error);
// The rules file text; false with a reason for an unknown name, a
// grapheme that is empty or holds a quote, or a context over 15 names.
bool write_rules_text(const RulesSource& src, std::string& text, std::string& error);

} // namespace engrules
