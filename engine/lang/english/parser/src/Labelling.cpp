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

void score(const Constituent& k, size_t last, std::span<cell* const> cells) {
    cell* first = cells[k.open + 1];
    cell* right = cells[last];
    cell* own = cells[k.open];
    const auto labels = constituent_labels();
    const int nl = cell_get_num_keys(first), nr = cell_get_num_keys(right);
    for (int a = 1; a <= nl; ++a) {
        const char* l = cell_get_key(a, first);
        for (int b = 1; b <= nr; ++b) {
            const char* r = cell_get_key(b, right);
            const std::string pair = std::string(l) + " " + r;
            const LabelPairRow* row = label_pair_find(label_pair_index(), pair.c_str());
            if (!row) continue;
            for (const LabelWeight& e : row->entries) {
                if (e.label < 0 || e.label >= LABEL_COUNT) continue;
                const char* label = labels[static_cast<size_t>(e.label)];
                const double s = cell_fget(l, first) * e.weight * cell_fget(r, right);
                if (cell_get_value_type(label, own) == 0 || s > cell_fget(label, own))
                    cell_fset(label, s, own);
            }
        }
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
        score(k, last, cells);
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
