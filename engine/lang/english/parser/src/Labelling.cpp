// label_parse (see Bracketing.h). Score cells are keyed by the addresses
// of tag strings (from the parse) and of the constant label strings; a
// constituent's scores live in the cell of its opening position.
#include <algorithm>
#include <string>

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

// The key of the highest value above 0 (the first in key order on ties),
// or null.
const char* best_key(cell* c) {
    const char* best = nullptr;
    double value = 0;
    const int n = cell_get_num_keys(c);
    for (int k = 1; k <= n; ++k) {
        const char* key = cell_get_key(k, c);
        const double v = cell_fget(key, c);
        if (v > value) {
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

// Scores of the constituent from its first child and the child `last`:
// each label keeps its best product over the pairs that name it. The
// left key and its blank are walked in the pair index once for all the
// right keys.
void score(const Constituent& k, size_t last, std::span<cell* const> cells,
           std::vector<Scored>& lefts, std::vector<Scored>& rights) {
    cell* own = cells[k.open];
    const auto labels = constituent_labels();
    const auto rows = label_pair_rows();
    const LetterTrie* index = label_pair_index();
    scored_keys(cells[k.open + 1], lefts);
    scored_keys(cells[last], rights);
    double best[LABEL_COUNT];
    bool named[LABEL_COUNT] = {};
    for (const Scored& l : lefts) {
        const int32_t node = trie_walk(" ", index, trie_walk(l.key, index));
        if (node < 0) continue;
        for (const Scored& r : rights) {
            const int row = trie_row_at(trie_walk(r.key, index, node), index);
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
        score(k, last, cells, lefts, rights);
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
