// The constituent labels (51, numbered in their fixed order; "nil-(X"
// scores a bracket that is no real constituent) and the label-pair table:
// rows named "LEFT RIGHT" after a constituent's first and last child, each
// with a run of (label, weight). The rows are voice data: the label-pair
// file made at build time (tools/english-labels, counted from parsed
// text), once installed, else the few rows whose leading entries are known
// compiled in. A pair without a row scores nothing, so its constituent
// keeps a plain "(". An installed file's rows carry their own index (by
// the names' hash, made at install); the compiled-in rows are found by a
// letter trie over their names, built by the parser's global init.
//
// The label-pair file: text, "#" starts a comment line, one row a line
// "LEFT RIGHT LABEL WEIGHT [LABEL WEIGHT ...]", blank-separated. LEFT is a
// tag or a label "(X", RIGHT also may be a label "nil-(X"; a tag is 1 to 15
// printable characters not starting with "(" or "nil-("; the run's labels
// are among the 51, each once, with weights in (0, 1]; a pair is named
// once.
//
// The loaded table (the loader's block, and the prebuilt block made from
// the text at build time as "label_pairs.blk"): native 32-bit words, size,
// format, R rows, E entries, N bytes of names; R rows of (name at, first
// entry, entry count); E entries of (label, 0, weight as a double); the
// rows' names ("LEFT RIGHT"), each ended by a NUL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engcommon/LetterTrie.h"
#include "stad/SycStatic.h"

namespace eng {

constexpr int LABEL_COUNT = 51;
inline constexpr uint32_t kLabelPairsBlockFormat = 1;
inline constexpr const char* kLabelPairsBlockTag = "labels";

struct LabelWeight {
    int label;
    double weight;
};

struct LabelPairRow {
    const char* pair;
    std::span<const LabelWeight> entries;
};

std::span<const char* const> constituent_labels();
// The number of a label string ("(NP", "nil-(S"), or -1.
int constituent_label_number(std::string_view label);
std::span<const LabelPairRow> label_pair_rows();

// A letter trie over the rows' names; null when memory is short.
LetterTrie* label_pairs_build();
void label_pairs_free(LetterTrie* index);
// The row of `pair` by the trie `index`, or with a null index by the
// installed file's own; null when none has it (or there is no index).
const LabelPairRow* label_pair_find(const LetterTrie* index, const char* pair);

// Moves whenever a file's table is installed or forgotten, so what was
// kept of one table's answers is never taken for another's.
uint64_t label_pair_table_serial();

// The trie the parser's global init built for the compiled-in rows (null
// before and after, and while a file is installed).
const LetterTrie* label_pair_index();
void set_label_pair_index(LetterTrie* index);

// Checks a label-pair file's text; a fault is put in `error` with its
// line. `rows` and `entries` count what was read.
bool check_label_pair_file(std::string_view text, size_t& rows, size_t& entries, std::string& error);
// The file's text checked as check_label_pair_file does and encoded as the
// loaded table's block; false with `error`.
bool encode_label_pair_file(std::string_view text, std::vector<uint8_t>& block, std::string& error);
// The SycLoadStad reader of the file (the prebuilt block when it was made
// from this text, else the text checked and encoded) and the install that
// makes a block the table label_pair_rows() gives (a trie built before
// stays on the old rows: build it after). The install checks every count,
// offset, label and weight of the block: false, and nothing installed,
// for a block that does not fit.
int load_label_pair_file(int zone, SycStad entry, void* arg);
bool install_label_pair_file(int zone, uint32_t offset);
bool install_label_pair_block(std::span<const uint8_t> block);
// Back to the compiled-in rows.
void forget_label_pair_file();
bool label_pair_file_installed();

} // namespace eng
