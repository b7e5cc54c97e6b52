// The labels and the label-pair table (see LabelPairs.h), with its index.
#include "enlp/LabelPairs.h"

#include <iterator>

namespace eng {
namespace {

constexpr const char* kLabels[] = {
    "(ADJP",    "(NP",      "(QP",       "nil-(QP",   "(NX",       "nil-(ADJP", "nil-(NP",
    "(NAC",     "nil-(S",   "nil-(SBARQ", "nil-(VP",  "nil-(PP",   "nil-(UCP",  "nil-(ADVP",
    "nil-(PRN", "nil-(NX",  "nil-(SQ",   "nil-(FRAG", "(VP",       "nil-(WHNP", "(FRAG",
    "(PRN",     "(S",       "nil-(SBAR", "nil-(SINV", "(RRC",      "(ADVP",     "nil-(X",
    "(WHNP",    "(PP",      "(SINV",     "(UCP",      "(SBAR",     "(X",        "(SQ",
    "(SBARQ",   "(INTJ",    "nil-(INTJ", "nil-(RRC",  "nil-(NAC",  "(WHADJP",   "(WHADVP",
    "(LST",     "nil-(WHADVP", "nil-(WHADJP", "(CONJP", "nil-(PRT", "nil-(LST", "(WHPP",
    "nil-(CONJP", "(PRT",
};
static_assert(std::size(kLabels) == LABEL_COUNT);

enum : int {
    NP = 1, nilQP = 3, nilNP = 6, nilS = 8, nilVP = 10, nilPP = 11, nilFRAG = 17, VP = 18, S = 22,
    nilSINV = 24, ADVP = 26, PP = 29
};

constexpr LabelWeight kDtNn[] = {{NP, 0.9804}, {nilNP, 0.01822}, {nilQP, 0.000785}};
constexpr LabelWeight kInNp[] = {{PP, 0.9758}, {nilPP, 0.02196}, {ADVP, 0.001347}};
constexpr LabelWeight kNpVp[] = {{S, 0.746}, {NP, 0.1657}, {nilS, 0.04407}, {nilVP, 0.0399}};
constexpr LabelWeight kToVp[] = {
    {VP, 0.9875}, {PP, 0.01053}, {nilVP, 0.001317}, {S, 0.0005925}, {nilPP, 6.583e-05}};
constexpr LabelWeight kSDot[] = {{nilS, 0.9563}, {nilNP, 0.01411}, {nilSINV, 0.01101}, {nilFRAG, 0.01032}};

const LabelPairRow kRows[] = {
    {"DT NN", kDtNn}, {"IN (NP", kInNp}, {"(NP (VP", kNpVp}, {"TO (VP", kToVp}, {"(S .", kSDot},
};

const char* row_name(int row) {
    return row >= 0 && row < static_cast<int>(std::size(kRows)) ? kRows[row].pair : nullptr;
}

LetterTrie* gIndex = nullptr;

} // namespace

std::span<const char* const> constituent_labels() {
    return kLabels;
}
std::span<const LabelPairRow> label_pair_rows() {
    return kRows;
}

LetterTrie* label_pairs_build() {
    return trie_build(row_name);
}
void label_pairs_free(LetterTrie* index) {
    trie_free(index);
}

const LabelPairRow* label_pair_find(const LetterTrie* index, const char* pair) {
    const int row = trie_find(pair, index);
    return row > 0 && row <= static_cast<int>(std::size(kRows)) ? &kRows[row - 1] : nullptr;
}

const LetterTrie* label_pair_index() {
    return gIndex;
}
void set_label_pair_index(LetterTrie* index) {
    gIndex = index;
}

} // namespace eng
