// The lexical rules of the English tagger (86, applied in order to every
// unknown word) and the suffix table (272 rows) by which an unknown word's
// first tag list is guessed. Constant tables; the steps that use them are
// in TagAssign.cpp and LexicalRules.cpp.
#pragma once

#include <cstdint>
#include <span>

namespace eng {

enum class LexKind : int8_t {
    Contains = 0, // the word holds any character of the argument
    Is = 1,       // equals it, ignoring case
    Starts = 2,   // begins with it, case counting
    Ends = 3,     // ends with it, ignoring case
    After = 4,    // the previous token equals it, ignoring case ("S-T-A-R-T" before the first)
    Before = 5,   // the next token equals it, ignoring case ("E-N-D" after the last)
    AddPref = 6,  // argument + word, lower case, is in the lexicon
    AddSuf = 7,   // word + argument, lower case, is in the lexicon
    DelPref = 8,  // begins with it (case counting) and the rest is in the lexicon
    DelSuf = 9,   // ends with it (ignoring case) and the rest is in the lexicon
};

struct LexicalRule {
    const char* from; // a whole tag list, "" for any
    const char* to;
    const char* argument;
    LexKind kind;
};

struct SuffixRow {
    const char* suffix;
    const char* tags;
};

constexpr int LEXICAL_RULE_COUNT = 86;
constexpr int SUFFIX_COUNT = 272;
constexpr int LEX_RULE_TEXT_MAX = 127; // texts built for kinds 6 to 9

std::span<const LexicalRule> lexical_rules();
std::span<const SuffixRow> unknown_word_suffixes();

} // namespace eng
