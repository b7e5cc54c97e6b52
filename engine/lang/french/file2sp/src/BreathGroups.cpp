// The breath-group stage (see BreathGroups.h): syllable counts, the rule
// walk over the cut positions and the balancing pass. Called once per
// sentence by the sentence cycle after the analysis; the table holds at
// most 41 groups, so a walk that would record more cuts stops there.
#include "file2sp/BreathGroups.h"
#include <cstdio>

#include "file2sp/F2sStages.h"
#include "file2sp/F2sTables.h"
#include "file2sp/GroupingRules.h"
#include "file2sp/PString.h"
#include "file2sp/WordConditions.h"

namespace f2s {
namespace {

bool Major(int label) {
    return label >= 1 && label <= kMajorBoundaryMax;
}

// Syllables on each side of a cut before a subordinate clause (parce que,
// pendant que, quand) for the sentence to take its breath there.
constexpr int kClauseSideSyllables = 8;

// A cut before a subordinating conjunction inside a long sentence: kept as
// a major one, since that is where a French reader pauses (the grouping
// rules' label would merge it into a longer group and cut elsewhere).
bool ClauseCut(int g, const F2sContext* c) {
    if (g >= c->breath_last) return false;
    const int next = c->breath_groups[g + 1].first;
    if (next >= c->word_count || c->words[next].category != 92) return false;
    return SyllableSum(0, c->breath_groups[g].last, c) >= kClauseSideSyllables &&
           SyllableSum(next, c->word_count - 1, c) >= kClauseSideSyllables;
}

uint8_t WordIndex(int i) {
    return static_cast<uint8_t>(i < 0 ? 0 : i >= kMaxWords ? kMaxWords - 1 : i);
}

bool IsQuestion(const F2sContext* c) {
    if (c->word_count < 1) return false;
    const auto& t = c->words[c->word_count - 1].text;
    return t.len() == 2 && t.b[1] == '?' && t.b[2] == '?';
}

// A noun after its determiner, number, adjective or «de», followed by «de»,
// «d'», «du» or «des»: the complement belongs to the noun (la facture de
// janvier, le chèque de remboursement de la banque), and a French reader
// takes no breath between them, however long the sentence. (A verb the
// analysis reads as category 12, as in «le vent vient de», follows no
// such word.)
bool NounBeforeItsComplement(const RuleCtx& r, int w) {
    const int noun = r.catAt(w), before = r.catAt(w - 1);
    if (w < 1 || !(noun == 9 || noun == 10 || noun == 12)) return false;
    if (!((before >= 18 && before <= 29) || (before >= 86 && before <= 90) || before == 50 ||
          before == 51))
        return false;
    const std::string_view next = r.textAt(w + 1);
    return next == "de" || next == "diy" || next == "du" || next == "des";
}

void Merge(F2sContext* c, int from, int to) {
    for (int x = from; x <= to; ++x)
        c->breath_groups[x].boundary += 100;
}

} // namespace

int CountSyllables(const uint8_t* form, int size) {
    if (form == nullptr || size < 1) return 0;
    const int n = form[0] < size ? form[0] : size - 1;
    int count = 0;
    for (int p = 1; p <= n; ++p)
        if (InSet(form[p], 0) && !(form[p] == 0xB0 && p == n)) ++count;
    return count;
}

int SyllableSum(int first, int last, const F2sContext* c) {
    int sum = 0;
    for (int w = first < 0 ? 0 : first; w <= last && w < kMaxWords; ++w)
        sum += c->words[w].syllables;
    return sum;
}

int StrongestBoundary(int a, int b, const F2sContext* c) {
    int best = a;
    for (int g = a; g <= b && g < kMaxWords; ++g)
        if (c->breath_groups[g].boundary <= c->breath_groups[best].boundary) best = g;
    return best;
}

void ApplyGroupingRules(int start, int end, F2sContext* c) {
    const int variant = Globals().rule_variant;
    const TriggerPair* triggers = GroupingTriggers(variant);
    const bool question = IsQuestion(c);
    int i = start, skip = 0;
    // Every round moves the walk on; the bound only guards bodies that move
    // a cut backwards without a skip mark.
    for (int rounds = 0; rounds < 8 * kMaxWords; ++rounds) {
        for (int k = 0; k < kGroupingRuleCount; ++k) {
            if (!TestCondition(triggers[k].left, i, c) || !TestCondition(triggers[k].right, i + 1, c)) continue;
            RuleCtx r(c, i, k, skip, start, end, question, variant);
            const bool fired = RunGroupingRule(k, r);
            i = r.i;
            k = r.k & 0xFF;
            skip = r.skip;
            if (fired && !NounBeforeItsComplement(r, i)) {
                BreathGroup& g = c->breath_groups[c->breath_last];
                g.last = WordIndex(i);
                g.boundary = k + 1;
                if (c->breath_last < kMaxWords - 1) ++c->breath_last;
                c->breath_groups[c->breath_last].first = WordIndex(i + 1);
                break;
            }
        }
        if (skip != 0) {
            i = skip + 1;
            skip = 0;
        } else {
            ++i;
        }
        if (i >= end) break;
    }
    c->breath_groups[c->breath_last].last = WordIndex(i);
    c->breath_groups[c->breath_last].boundary = 0;
}

void BalanceGroups(int& a, int m, int& b, F2sContext* c) {
    const BreathGroup* g = c->breath_groups;
    const int limit = c->breath_syllable_limit;
    const int left = a == m ? 0 : SyllableSum(g[a].first, g[m].last, c);
    const int right = m == b ? 0 : SyllableSum(g[m + 1].first, g[b].last, c);
    if (left > limit) {
        b = m;
        if (m - a > 1) BalanceGroups(a, StrongestBoundary(a, m - 1, c), b, c);
    } else if (left != 0) {
        Merge(c, a, m - 1);
    }
    if (right != 0) {
        a = m + 1;
        if (right > limit) {
            if (b - m > 1) BalanceGroups(a, StrongestBoundary(a, b - 1, c), b, c);
        } else if (b - m > 1) {
            Merge(c, a, b - 1);
        }
    }
}

void BalanceAllGroups(F2sContext* c) {
    const int last = c->breath_last;
    int j = 0;
    do {
        int a = j;
        while (!Major(c->breath_groups[j].boundary) && !ClauseCut(j, c) && j < last)
            ++j;
        if (j != 0) BalanceGroups(a, j, j, c);
        ++j;
    } while (j <= last);
}

void FormBreathGroups(F2sContext* c) {
    if (c->trace_l) F2sTrace("\nGroupes de souffle ...\n");
    c->breath_last = 0;
    c->breath_groups[0].first = 0;
    c->breath_syllable_limit = 20;
    for (int w = 0; w < c->word_count && w < kMaxWords; ++w)
        c->words[w].syllables = static_cast<uint8_t>(CountSyllables(c->words[w].data, c->words[w].data_size));
    ApplyGroupingRules(0, c->word_count - 1, c);
    c->breath_groups[c->breath_last].last = WordIndex(c->word_count - 1);
    BalanceAllGroups(c);
}

} // namespace f2s
