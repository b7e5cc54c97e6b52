// trie_build, trie_find and trie_free (see LetterTrie.h). Children are
// found by halving their sorted array; the end entry 0 points at the root,
// whose letter 0 is what a string's NUL is compared with.
#include "engcommon/LetterTrie.h"

#include <atomic>
#include <new>

namespace eng {
namespace {

// Index in node's children of the first child whose letter is not below
// `letter` (the insertion place), by halving.
size_t lower_child(const LetterTrie& t, const TrieNode& node, int8_t letter) {
    size_t lo = 0, hi = node.children.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (t.nodes[static_cast<size_t>(node.children[mid])].letter < letter)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The child of `at` reached by `letter`, or -1.
int32_t find_child(const LetterTrie& t, int32_t at, int8_t letter) {
    const TrieNode& node = t.nodes[static_cast<size_t>(at)];
    const size_t i = lower_child(t, node, letter);
    if (i < node.children.size() && t.nodes[static_cast<size_t>(node.children[i])].letter == letter)
        return node.children[i];
    return -1;
}

void insert_child(LetterTrie& t, int32_t at, int32_t child) {
    const int8_t letter = t.nodes[static_cast<size_t>(child)].letter;
    TrieNode& node = t.nodes[static_cast<size_t>(at)];
    const size_t i = lower_child(t, node, letter);
    node.children.insert(node.children.begin() + static_cast<std::ptrdiff_t>(i), child);
}

} // namespace

LetterTrie* trie_build(RowEnumerator names) {
    LetterTrie* t = new (std::nothrow) LetterTrie;
    if (!t) return nullptr;
    static std::atomic<uint64_t> built{0};
    t->serial = ++built;
    try {
        t->nodes.emplace_back();
        for (int i = 0; names; ++i) {
            const char* name = names(i);
            if (!name) break;
            if (!name[0]) continue;
            int32_t at = 0;
            for (const char* p = name; *p; ++p) {
                const int8_t letter = static_cast<int8_t>(*p);
                int32_t next = find_child(*t, at, letter);
                if (next < 0) {
                    next = static_cast<int32_t>(t->nodes.size());
                    t->nodes.emplace_back();
                    t->nodes.back().letter = letter;
                    insert_child(*t, at, next);
                }
                at = next;
            }
            if (find_child(*t, at, 0) < 0) insert_child(*t, at, 0);
            // A name given twice keeps its first row.
            if (t->nodes[static_cast<size_t>(at)].row == 0) t->nodes[static_cast<size_t>(at)].row = i + 1;
        }
    } catch (const std::bad_alloc&) {
        delete t;
        return nullptr;
    }
    return t;
}

int trie_find(const char* text, const LetterTrie* trie) {
    if (!text || !trie || trie->nodes.empty()) return 0;
    int32_t at = 0;
    for (const char* p = text;; ++p) {
        const int8_t letter = static_cast<int8_t>(*p);
        const int32_t next = find_child(*trie, at, letter);
        if (next < 0) return 0;
        if (letter == 0) return trie->nodes[static_cast<size_t>(at)].row;
        at = next;
    }
}

int32_t trie_walk(const char* text, const LetterTrie* trie, int32_t from) {
    if (!text || !trie || from < 0 || static_cast<size_t>(from) >= trie->nodes.size()) return -1;
    int32_t at = from;
    for (const char* p = text; *p && at >= 0; ++p)
        at = find_child(*trie, at, static_cast<int8_t>(*p));
    return at;
}

int trie_row_at(int32_t at, const LetterTrie* trie) {
    if (!trie || at < 0 || static_cast<size_t>(at) >= trie->nodes.size()) return 0;
    return find_child(*trie, at, 0) < 0 ? 0 : trie->nodes[static_cast<size_t>(at)].row;
}

void trie_free(LetterTrie* trie) {
    delete trie;
}

} // namespace eng
