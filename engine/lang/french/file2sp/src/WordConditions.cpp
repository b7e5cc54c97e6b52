// The word condition test (see WordConditions.h). The category is tested
// against the condition record of the current rule variant (8-bit in
// variant 1, 9-bit in variant 0), then refined by the condition's number.
// Condition numbers come from the rule data: one beyond the condition
// table, or negative, is satisfied by no word.
#include "file2sp/WordConditions.h"

#include "file2sp/F2sTables.h"

namespace f2s {
namespace {

int LiaisonClass(int f) {
    return f & 7;
}

// The refinement of a member category by the condition number.
bool Refine(int cond, int w, int f, int variant) {
    const bool bit3 = (f & 0x08) != 0, bit4 = (f & 0x10) != 0;
    if (cond == 0) return true;
    if (cond <= 20) return !bit4;
    if (cond <= 33) return bit4;
    switch (cond) {
    case 34: case 35: case 40: return bit3;
    case 36: case 38: case 41: case 42: case 44: return w == 0;
    case 37: return variant ? w == 0 : !bit4;
    case 39: return variant ? w == 0 : (f & 0x80) == 0;
    case 43: case 45: case 163: case 276: {
        const int k = LiaisonClass(f);
        return k == 0 || k == 3 || k == 5;
    }
    case 46: return LiaisonClass(f) == 1 || LiaisonClass(f) == 2;
    case 47: return LiaisonClass(f) == 1;
    case 48: return variant ? (f & 0xE0) == 0 : !bit4;
    case 49: return variant ? (f & 0x40) != 0 : (f & 0xE0) == 0x40;
    case 50: return !bit3;
    case 518: case 591: return variant ? true : !bit4;
    default: return true;
    }
}

} // namespace

bool TestCondition(int condition, int w, const F2sContext* c) {
    if (w >= c->word_count) return false;
    if (condition == 998) {
        if (w == -1) return true;
        if (w < 0 || w + 1 >= c->word_count) return false;
        const uint8_t* d = c->words[w + 1].data;
        if (d == nullptr || c->words[w + 1].data_size < 3 || d[0] < 2) return false;
        return d[1] == 'i' && InSet(d[2], 23);
    }
    if (w < 0) return false;
    const int variant = Globals().rule_variant;
    const F2sWord& word = c->words[w];
    const int cat = variant ? (word.category & 0xFF) : (word.category & 0x1FF);
    if (!InCategorySet(cat, condition)) return false;
    return Refine(condition, w, word.flags & 0xFF, variant);
}

} // namespace f2s
