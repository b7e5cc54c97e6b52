// A letter trie over the names of a string table: built once from the
// table's enumerator, it answers in one pass over a string's letters which
// row (1-based) the whole string is, or 0. Node 0 is the root (letter 0);
// each node's children are kept sorted by letter compared as signed 8-bit
// values, and the end of a name is the child entry 0 (the root) in the node
// of its last letter, which matches a looked-up string's terminating NUL.
// Built by the transcriber's and parser's global inits, then read only.
#pragma once

#include <cstdint>
#include <vector>

#include "engcommon/PhoneTables.h"

namespace eng {

struct TrieNode {
    int8_t letter = 0;
    std::vector<int32_t> children; // node indices, sorted by letter
    int32_t row = 0;               // 1-based row ending here, 0 when none
};

struct LetterTrie {
    std::vector<TrieNode> nodes; // indices stay stable while it grows
    uint64_t serial = 0;         // trie_build's count: no two tries share one
};

// A trie of every non-empty name the enumerator gives; null when memory is short.
LetterTrie* trie_build(RowEnumerator names);
// 1-based row of the entry equal to the whole string, else 0 (also for a
// null string or trie).
int trie_find(const char* text, const LetterTrie* trie);
// The node reached from node `from` by the letters of `text` (its NUL not
// matched), or -1 (also for a null string or trie, or `from` -1): a
// prefix shared by many look-ups is walked once. trie_row_at of the node
// is what trie_find gives for the whole string.
int32_t trie_walk(const char* text, const LetterTrie* trie, int32_t from = 0);
// 1-based row of the name ending at node `at`, else 0 (also for -1).
int trie_row_at(int32_t at, const LetterTrie* trie);
void trie_free(LetterTrie* trie);

} // namespace eng
