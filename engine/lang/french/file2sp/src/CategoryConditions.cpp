// The LB1 context rules of file2sp with their loop, and the default
// categories; both rest on the word condition test (WordConditions.cpp).
// Called by the analysis of both rule variants (Analysis.cpp, AnalysisN.cpp).
//
// Condition numbers come from the rule data: one beyond the condition
// table, or negative, is satisfied by no word. The LB1 loop is bounded by
// the number of words (rules that keep turning a candidate into another
// would otherwise sweep for ever).
#include "file2sp/Analysis.h"

namespace f2s {
namespace {

constexpr int kNoMore = 999;

struct DefaultCategory {
    int16_t condition;
    uint8_t category;
};

constexpr DefaultCategory kDefaults1[] = {
    {513, 46}, {514, 42}, {515, 84},  {516, 82}, {323, 27}, {371, 36},
    {535, 18}, {369, 19}, {477, 104}, {536, 21}, {379, 22}, {321, 20},
    {537, 23}, {126, 24}, {47, 10},   {359, 5},  {287, 12},
};
constexpr DefaultCategory kDefaults0[] = {
    {672, 46}, {590, 42}, {674, 84}, {675, 82},  {19, 30},  {327, 27}, {10, 39},
    {371, 36}, {769, 18}, {369, 19}, {477, 104}, {770, 21}, {379, 22}, {321, 20},
    {771, 23}, {126, 24}, {47, 10},  {359, 5},   {287, 12},
};

void TraceWords(const F2sContext* c) {
    for (int i = 0; i < c->word_count; ++i) {
        const F2sWord& w = c->words[i];
        F2sTrace("   %s - %d\n", w.data != nullptr ? pstr_text(w.data).c_str() : "", w.category);
    }
}

} // namespace

int DefaultTableSize(int variant) {
    return variant == 1 ? static_cast<int>(std::size(kDefaults1))
                        : static_cast<int>(std::size(kDefaults0));
}

bool all_in_set20(CPStr s) {
    if (s[0] < 3) return false;
    for (int i = 1; i <= s[0]; ++i)
        if (!InSet(s[i], 20)) return false;
    return true;
}

bool all_in_set8(CPStr s) {
    for (int i = 1; i <= s[0]; ++i)
        if (!InSet(s[i], 8)) return false;
    return true;
}

bool CategoryInSet(int category, int k) {
    return InSet(Variant1() ? (category & 0xFF) : category, k);
}

bool ApplyAnalysisRules(int w, F2sContext* c) {
    const F2sTable& rules = Tables().analysisRule;
    for (int r = 0; r < rules.count; ++r) {
        const uint8_t* rec = rules.rec(r);
        if (!TestCondition(Le16(rec + 8), w, c)) continue;
        bool ok = true;
        for (int k = 1; k <= 4 && ok; ++k) {
            const int cond = Le16(rec + 8 - 2 * k);
            if (cond == kNoMore) break;
            ok = TestCondition(cond, w - k, c);
        }
        for (int k = 1; k <= 3 && ok; ++k) {
            const int cond = Le16(rec + 8 + 2 * k);
            if (cond == kNoMore) break;
            ok = TestCondition(cond, w + k, c);
        }
        if (!ok) continue;
        F2sWord& word = c->words[w];
        word.category = rec[16];
        if (c->trace_l)
            F2sTrace("   \"%s\" LB1 passe \x85 %d [R\x8Agle %d]\n",
                     word.data != nullptr ? pstr_text(word.data).c_str() : "", word.category,
                     r + 1);
        return true;
    }
    return false;
}

bool IsCandidate(int category) {
    if (Variant1()) return category == 0 || (category >= 110 && category <= 208);
    return InCategorySet(category, 287);
}

void RunAnalysisRules(F2sContext* c) {
    const int limit = c->word_count;
    for (int sweep = 0; sweep < limit; ++sweep) {
        bool applied = false, missed = false;
        for (int w = 0; w < c->word_count; ++w) {
            if (!IsCandidate(c->words[w].category)) continue;
            if (ApplyAnalysisRules(w, c))
                applied = true;
            else
                missed = true;
        }
        if (!applied || !missed) break;
    }
    if (c->trace_l) {
        TraceWords(c);
        F2sTrace("-------------\n");
    }
}

void AssignDefaultCategories(F2sContext* c) {
    const bool v1 = Variant1();
    const DefaultCategory* table = v1 ? kDefaults1 : kDefaults0;
    const int n = DefaultTableSize(v1 ? 1 : 0);
    for (int w = 0; w < c->word_count; ++w) {
        if (!IsCandidate(c->words[w].category)) continue;
        // Each entry sees the category the entries before it gave.
        for (int k = 0; k < n; ++k)
            if (TestCondition(table[k].condition, w, c)) c->words[w].category = table[k].category;
    }
}

} // namespace f2s
