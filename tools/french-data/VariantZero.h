// The data set of rule variant 0 (the analysis's option p, files n*.rdm)
// made from the default variant's description: the same words, rules and
// phones, with each condition set under the number the variant-0 rules
// read it by and the label-class and liaison sets 9 records lower.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace frenchdata {

// The first of variant 0's own classes of words that share a key once the
// accents are gone: its rules take the records from this class's first on.
constexpr int kVariantZeroFirstOwnClass = 222;

// The variant-0 numbers of a default-variant condition set (none, one or
// several: the grouping rules, the marker walk, the verb groups and the
// questions each map some numbers their own way).
std::vector<int> VariantZeroConditions(int n);
// The variant-0 number of a default-variant Sets record.
int VariantZeroSet(int n);
// The whole variant-0 description; `adjectiveVerbs` are the keys (as the
// description writes them) of verb forms that are also adjectives.
std::string VariantZeroDescription(std::string_view description, const std::set<std::string>& adjectiveVerbs = {});

} // namespace frenchdata
