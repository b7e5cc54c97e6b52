// label_parse (see Bracketing.h). Score cells are keyed by the addresses
// of tag strings (from the parse) and of the constant label strings; a
// constituent's scores live in the cell of its opening position.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "enlp/Bracketing.h"
#include "enlp/LabelPairs.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {
namespace {

constexpr const char* kWhere = "PARSER/SYC_NLP";

struct Constituent {
    int depth;
    size_t open;
    size_t close = 0;
};

// The key of the highest value above 0, or null. Ties go to the least
// key text: the cell's own order is by address, which differs from one
// build to another.
const char* best_key(cell* c) {
    const char* best = nullptr;
    double value = 0;
    const int n = cell_get_num_keys(c);
    for (int k = 1; k <= n; ++k) {
        const char* key = cell_get_key(k, c);
        const double v = cell_fget(key, c);
        if (v > value || (best && v == value && std::strcmp(key, best) < 0)) {
            value = v;
            best = key;
        }
    }
    return best;
}

// A cell's keys in key order with their values.
struct Scored {
    const char* key;
    double value;
};
void scored_keys(cell* c, std::vector<Scored>& out) {
    out.clear();
    const int n = cell_get_num_keys(c);
    for (int k = 1; k <= n; ++k) {
        const char* key = cell_get_key(k, c);
        out.push_back({key, cell_fget(key, c)});
    }
}

// Answers of the pair index kept from one sentence to the next, by the
// text of a key (tags and labels are at most 15 characters) and the node
// it is walked from: the pairs of ordinary text come back sentence after
// sentence, and a walk of the index costs several cache misses a letter.
// A left key's slot holds its node with the blank after it. Direct-mapped;
// emptied when the index is another (its serial).
class PairRows {
  public:
    void use(const LetterTrie* index) {
        const uint64_t serial = index ? index->serial : 0;
        if (serial == serial_) return;
        slots_.fill(Slot{});
        serial_ = serial;
    }
    // The row of the pair (0: none) whose left key and blank lead to `node`.
    int row(const LetterTrie* index, int32_t node, const char* right) {
        return answer(index, node, right);
    }
    // The node of a left key and the blank after it, or -1.
    int32_t left(const LetterTrie* index, const char* key) { return answer(index, kLeft, key); }

  private:
    static constexpr int kBits = 12;
    static constexpr size_t kKey = 16;   // a key's letters and its NUL
    static constexpr int32_t kLeft = -2; // the node of a left key's slots
    struct Slot {
        int32_t node = kEmpty;
        int32_t answer = 0; // a row, or a left key's node
        char key[kKey] = {};
    };
    static constexpr int32_t kEmpty = -3;

    static int32_t walk(const LetterTrie* index, int32_t node, const char* key) {
        if (node == kLeft) return trie_walk(" ", index, trie_walk(key, index));
        return trie_row_at(trie_walk(key, index, node), index);
    }
    int32_t answer(const LetterTrie* index, int32_t node, const char* key) {
        char k[kKey] = {};
        size_t n = 0;
        uint64_t h = 14695981039346656037ull ^ static_cast<uint32_t>(node);
        for (; n < kKey && key[n]; ++n) {
            k[n] = key[n];
            h = (h ^ static_cast<uint8_t>(key[n])) * 1099511628211ull;
        }
        if (n == kKey) return walk(index, node, key); // too long to keep
        Slot& s = slots_[static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
        if (s.node != node || std::memcmp(s.key, k, kKey) != 0) {
            s.node = node;
            std::memcpy(s.key, k, kKey);
            s.answer = walk(index, node, key);
        }
        return s.answer;
    }
    std::array<Slot, size_t{1} << kBits> slots_{};
    uint64_t serial_ = 0;
};

// The same for a file's table, whose rows are found by the pair's name:
// answers kept by the texts of both keys, emptied when another table is
// installed (its serial). The slots are made at the first sentence.
class PairNames {
  public:
    void use(uint64_t serial) {
        if (slots_.empty()) slots_.resize(size_t{1} << kBits);
        if (serial == serial_) return;
        std::fill(slots_.begin(), slots_.end(), Slot{});
        serial_ = serial;
    }
    // The row of the pair "left right" (0: none).
    int row(const char* left, const char* right) {
        char l[kKey] = {}, r[kKey] = {};
        uint64_t h = 14695981039346656037ull;
        if (!copy(left, l, h) || !copy(right, r, h)) return find(left, right); // too long to keep
        Slot& s = slots_[static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
        if (!s.kept || std::memcmp(s.left, l, kKey) != 0 || std::memcmp(s.right, r, kKey) != 0) {
            s.kept = true;
            std::memcpy(s.left, l, kKey);
            std::memcpy(s.right, r, kKey);
            s.row = find(left, right);
        }
        return s.row;
    }

  private:
    static constexpr int kBits = 12;
    static constexpr size_t kKey = 16; // a key's letters and its NUL
    struct Slot {
        bool kept = false;
        int32_t row = 0;
        char left[kKey] = {};
        char right[kKey] = {};
    };
    // The key into `out`, hashed on; false when it does not fit.
    static bool copy(const char* key, char (&out)[kKey], uint64_t& h) {
        size_t n = 0;
        for (; n < kKey && key[n]; ++n) {
            out[n] = key[n];
            h = (h ^ static_cast<uint8_t>(key[n])) * 1099511628211ull;
        }
        h = (h ^ 0xFFu) * 1099511628211ull; // between the keys
        return n < kKey;
    }
    static int find(const char* left, const char* right) {
        std::string pair = left;
        pair += ' ';
        pair += right;
        const LabelPairRow* row = label_pair_find(nullptr, pair.c_str());
        return row ? static_cast<int>(row - label_pair_rows().data()) + 1 : 0;
    }
    std::vector<Slot> slots_;
    uint64_t serial_ = ~uint64_t{0};
};

// Scores of the constituent from its first child and the child `last`:
// each label keeps its best product over the pairs that name it. The
// left key and its blank are walked in the pair index once for all the
// right keys.
void score(const Constituent& k, size_t last, std::span<cell* const> cells,
           std::vector<Scored>& lefts, std::vector<Scored>& rights, PairRows& pairs,
           PairNames& names) {
    cell* own = cells[k.open];
    const auto labels = constituent_labels();
    const auto rows = label_pair_rows();
    const LetterTrie* index = label_pair_index();
    scored_keys(cells[k.open + 1], lefts);
    scored_keys(cells[last], rights);
    double best[LABEL_COUNT];
    bool named[LABEL_COUNT] = {};
    for (const Scored& l : lefts) {
        // No trie: a file's table, found by name.
        const int32_t node = index ? pairs.left(index, l.key) : 0;
        if (node < 0) continue;
        for (const Scored& r : rights) {
            const int row = index ? pairs.row(index, node, r.key) : names.row(l.key, r.key);
            if (row <= 0 || row > static_cast<int>(rows.size())) continue;
            for (const LabelWeight& e : rows[static_cast<size_t>(row - 1)].entries) {
                if (e.label < 0 || e.label >= LABEL_COUNT) continue;
                const double s = l.value * e.weight * r.value;
                const auto at = static_cast<size_t>(e.label);
                if (!named[at] || s > best[at]) {
                    best[at] = s;
                    named[at] = true;
                }
            }
        }
    }
    for (size_t at = 0; at < static_cast<size_t>(LABEL_COUNT); ++at) {
        if (!named[at]) continue;
        const char* label = labels[at];
        if (cell_get_value_type(label, own) == 0 || best[at] > cell_fget(label, own))
            cell_fset(label, best[at], own);
    }
}

} // namespace

void label_parse(Parse& parse, std::span<cell* const> cells) {
    if (cells.size() < parse.size()) return;
    std::vector<Constituent> all, open;
    for (size_t i = 0; i < parse.size(); ++i) {
        if (is_open(parse[i])) {
            open.push_back({static_cast<int>(open.size()), i});
        } else if (is_close(parse[i])) {
            if (open.empty()) continue;
            open.back().close = i;
            all.push_back(open.back());
            open.pop_back();
        } else {
            cell_fset(parse[i], 1.0, cells[i]);
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Constituent& a, const Constituent& b) { return a.depth > b.depth; });
    std::vector<const Constituent*> scored;
    std::vector<Scored> lefts, rights;
    thread_local PairRows pairs;
    thread_local PairNames names;
    pairs.use(label_pair_index());
    if (!label_pair_index()) names.use(label_pair_table_serial());
    for (size_t n = 0; n + 1 < all.size(); ++n) {
        const Constituent& k = all[n];
        size_t last = k.close - 1;
        bool found = !is_close(parse[last]);
        if (!found)
            for (auto it = scored.rbegin(); it != scored.rend(); ++it)
                if ((*it)->close == last) {
                    last = (*it)->open;
                    found = true;
                    break;
                }
        if (!found || k.open + 1 >= k.close) {
            SycMessage(SYC_ATTENTION, "%s (%d): FATAL - unbalanced parse generated\n", kWhere, __LINE__);
            continue;
        }
        score(k, last, cells, lefts, rights, pairs, names);
        scored.push_back(&k);
    }
    for (size_t i = 0; i < parse.size(); ++i) {
        if (is_open(parse[i])) {
            const char* label = best_key(cells[i]);
            if (label && label[0] == '(' && label[1] != 0) parse[i] = label;
        }
    }
    for (size_t i = 0; i < parse.size(); ++i)
        cell_clear(cells[i]);
}

} // namespace eng
