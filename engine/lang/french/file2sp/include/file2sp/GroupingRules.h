// The grouping-rule language: the context a rule body reads and changes
// (position, rule number, skip mark, the breath-group table), the word
// tests bodies are written with, and the rule table. Used by the breath-
// group walk (BreathGroups.cpp) and by the rule bodies (GroupingRules*.cpp,
// one small function per rule). Positions in a body are relative to the
// position on entry (i0); every word test is false outside the sentence.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "file2sp/BreathGroups.h"
#include "file2sp/F2sContext.h"

namespace f2s {

struct TriggerPair {
    int16_t left, right;
};
// The trigger pairs of rule variant 1 or 0 (153 entries).
const TriggerPair* GroupingTriggers(int variant);
// A variant-1 condition number as the variant-0 data number it (the
// trigger pairs and most body conditions follow this map).
constexpr int Variant0Condition(int n) {
    if (n >= 554 && n <= 673) return n + 246;
    switch (n) {
    case 675: return 922;
    case 676: return 924;
    case 240: return 923;
    case 260: return 701;
    case 475: return 436;
    case 529: return 598;
    case 95: return 921;
    case 518: return 756;
    case 530: return 597;
    default: return n;
    }
}
// The class code of a category ("" for a category without one).
std::string_view CategoryClass(int category);

// The fixed form lists (phonetic forms or written words).
using FormList = std::initializer_list<std::string_view>;
extern const FormList kTimeUnitForms, kLinkWords, kTimeAdverbForms, kDegreeWords, kSequenceForms,
    kAuDeForms, kPrepositionForms, kRelativeForms;

class RuleCtx {
  public:
    RuleCtx(F2sContext* c, int i, int k, int skip, int start, int end, bool q, int variant)
        : i(i), k(k), skip(skip), i0(i), start(start), end(end), q(q), variant(variant), c(c) {}

    // What the body hands back.
    int i, k, skip;
    const int i0, start, end;
    const bool q;
    const int variant;
    F2sContext* const c;

    bool v0() const { return variant == 0; }
    // Conditions.
    bool S(int n, int r) const;         // condition n (variant-1 number) on w(r)
    bool Sraw(int n, int r) const;      // a number of the current variant as given
    bool SAt(int n, int w) const;       // on absolute word w
    bool in(int r) const;
    bool first(int r) const { return i0 + r == start; }
    bool last(int r) const { return i0 + r == end; }
    bool text(int r, std::string_view s) const;
    bool textIn(int r, FormList l) const;
    bool textSame(int r, int s) const;
    std::string_view textOf(int r) const;
    std::string_view textAt(int w) const;
    bool phon(int r, std::string_view bytes) const;
    bool phonIn(int r, FormList l) const;
    std::string_view phonOf(int r) const;
    std::string_view phonAt(int w) const;
    static int indexIn(FormList l, std::string_view form);
    bool writtenSame(int r, int s) const;
    int writtenLen(int r) const;
    int syl(int r) const;
    int sylAt(int w) const;
    int cat(int r) const;
    int catAt(int w) const;
    bool flag(int r, int bit) const;
    int flagsLow(int r) const;
    bool sameClass(int r, int s) const;
    bool catSet(int set, int r) const;
    // RuleAdj / RuleJour: index of the first equal record (= count if none).
    int adjIndex(int r) const;
    int jourIndex(int r) const;
    int adjCount() const;
    int jourCount() const;
    // The previous cut.
    bool hasPrev() const { return c->breath_last > 0; }
    int prev() const { return hasPrev() ? c->breath_groups[c->breath_last - 1].boundary : -1; }
    int prevword() const { return hasPrev() ? c->breath_groups[c->breath_last - 1].last : -1; }
    int open() const { return c->breath_groups[c->breath_last].first; }

    // Outcomes.
    bool Fire() { return true; }
    bool No() { return false; }
    bool Stop() {
        k = kGroupingRuleCount;
        return false;
    }
    // Actions.
    void Cut(int r) { i = i0 + r; }
    void Skip(int r) { skip = i0 + r; }
    void Label(int n) { k = n; }
    void Jump(int n) { k = n; }
    void Undo() {
        if (c->breath_last > 0) --c->breath_last;
    }
    void Relabel(int n) {
        if (c->breath_last > 0) c->breath_groups[c->breath_last - 1].boundary = n + 1;
    }

  private:
    static int RecordIndex(const uint8_t* data, int count, std::string_view form);
};

using GroupingRule = bool (*)(RuleCtx&);
// The bodies of rules 0..50, 51..100 and 101..152 (variant differences
// inside the bodies).
extern const GroupingRule kGroupingRules0[51];
extern const GroupingRule kGroupingRules51[50];
extern const GroupingRule kGroupingRules101[52];
// Runs the body of rule k; true when it fires.
bool RunGroupingRule(int k, RuleCtx& r);

} // namespace f2s
