// The homographs the analysis's disambiguation passes decide (fils,
// président, couvent, est, as, plus, os, tous, portions, content), from
// data/homographs.txt: each word with its ambiguity class and readings, the
// readings' contexts
// in the order they are tried, the semantic fields they count and the
// condition sets they test. `ReadHomographs` turns them into lexicon words
// (forms "-READING1;READING2;...;") and the description's statements of the
// disambiguation rules, table and field patterns, laid out at the records
// the analysis's class and field tables name for each rule variant.
//
// Lines ("#" comments; fields in the description's notation):
//   homograph WORD CLASS READING1 READING2 [READING3] [idiom]
//       (idiom: the word heads fixed expressions, so its reading alone is
//       the head's last idiom entry instead of a word)
//   when CLASS CATEGORY READING [L1..L5=COND] [R1..R4=COND] [sem=KIND:A:B]
//       (the last "when" of a class takes no condition: it always passes)
//   field N PATTERN...   semantic field N's patterns
//   condset N CAT...     passed on as it stands
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FrenchDescription.h"

namespace frenchdata {

struct HomographData {
    std::vector<ClosedWord> words; // lexicon words, with the closed classes
    std::string statements;        // rules, table, fields, idiom heads, condition sets
    std::string variantZeroRules;  // the rules at variant 0's records
    size_t homographs = 0, rules = 0;
};

// False with the line and the reason on a malformed line, a field the
// tables do not place alike in both variants, more rules than either
// variant's table gives a class, more readings than a class's records hold,
// or a class whose last reading has a condition. The statements lay the
// rules out at the default variant's records.
bool ReadHomographs(std::string_view text, HomographData* out, std::string* error);

// The description with its homograph rules laid out at variant 0's records
// instead (each variant's class table places a class at its own records).
std::string WithVariantZeroRules(std::string description, const HomographData& homographs);

} // namespace frenchdata
