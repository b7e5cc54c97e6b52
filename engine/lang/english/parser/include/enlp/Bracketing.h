// The English parser's three computations on one sentence: the initial
// bracketing (two branches to each constituent, from the tags and the
// brackets the front end found in the text), the 304 learned rebracketing
// rules over adjacent tag pairs, and the labelling of constituents from
// the label-pair table. Called by the parser task's steps.
//
// A parse is a sequence of string pointers: tags and the shared bracket
// strings kOpenBracket / kCloseBracket (the labeller puts constant label
// strings such as "(NP" in place of opening brackets). Only entries equal
// to "(" and ")" count as brackets. No operation changes a parse's length
// except the initial bracketing, which makes it.
#pragma once

#include <span>
#include <vector>

#include "libtarch.h"

namespace eng {

inline constexpr const char* kOpenBracket = "(";
inline constexpr const char* kCloseBracket = ")";

constexpr int REBRACKET_RULE_COUNT = 304;

struct RebracketRule {
    const char* operation; // "+" or "-"
    const char* bracket;   // "(" or ")"
    const char* left;      // "" matches any tag
    const char* right;
};

std::span<const RebracketRule> rebracket_rules();

using Parse = std::vector<const char*>;

// The initial bracketing of `tokens` (tags, "(" and ")"); unbalanced text
// brackets are mended after a report.
Parse initial_bracketing(const std::vector<const char*>& tokens);
// Applies the rules in place.
void rebracket(Parse& parse, bool verbose);
// One rule at the neighbouring tags x < y; false when not applied (a
// bracket that cannot be found).
bool apply_rebracket(Parse& parse, const RebracketRule& rule, size_t x, size_t y);
// Replaces opening brackets by their best labels; `cells` holds one empty
// score cell per parse position at least, and is left empty.
void label_parse(Parse& parse, std::span<tarch::cell* const> cells);

// Inline: the rebracketing asks them of every element for every rule.
inline bool is_open(const char* entry) {
    return entry && entry[0] == '(' && entry[1] == 0;
}
inline bool is_close(const char* entry) {
    return entry && entry[0] == ')' && entry[1] == 0;
}

} // namespace eng
