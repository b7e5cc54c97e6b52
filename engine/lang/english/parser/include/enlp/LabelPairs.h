// The constituent labels (51, numbered in their fixed order; "nil-(X"
// scores a bracket that is no real constituent) and the label-pair table:
// rows named "LEFT RIGHT" after a constituent's first and last child, each
// with a run of (label, weight). The trained rows are voice data; the
// table holds the rows whose leading entries are known, and a pair without
// a row scores nothing, so its constituent keeps a plain "(". The index is
// a letter trie over the row names, built once by the parser's global init.
#pragma once

#include <span>

#include "engcommon/LetterTrie.h"

namespace eng {

constexpr int LABEL_COUNT = 51;

struct LabelWeight {
    int label;
    double weight;
};

struct LabelPairRow {
    const char* pair;
    std::span<const LabelWeight> entries;
};

std::span<const char* const> constituent_labels();
std::span<const LabelPairRow> label_pair_rows();

// The index of the rows; null when memory is short.
LetterTrie* label_pairs_build();
void label_pairs_free(LetterTrie* index);
// The row of `pair`, or null (also without an index).
const LabelPairRow* label_pair_find(const LetterTrie* index, const char* pair);

// The index the parser's global init built (null before and after).
const LetterTrie* label_pair_index();
void set_label_pair_index(LetterTrie* index);

} // namespace eng
