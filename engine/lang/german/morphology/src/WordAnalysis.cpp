// The German word analysis (see WordAnalysis.h): the lattice search in up
// to three passes (whole function words, then any segmentation of
// morphemes and proper names, then clusters), the choice between the best
// and the tagged best analysis, and the outputs' concatenation. Every list
// walked in the block is bounded by its table's size and the recursions by
// the word's length and the longest key, so a damaged image cannot loop.
#include "dmor/WordAnalysis.h"

#include <cstring>

#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/german/morphology/WordAnalysis.cpp"

namespace dmor {

namespace {

// Costs are better when lower, and the limit is inclusive: with a best cost of 20, a tagged
// analysis of cost 25 is taken and one of 26 is not.
constexpr int kTagPreference = 5; // a tagged analysis may cost this much more
constexpr int kWalkDepthMax = kWordMax + 1000; // positions plus the longest key
constexpr int kClosureDepthMax = 1000;
// Sums are formed in 64 bits and clamped to this, so a stored cost fits 32 bits and the difference
// of two costs cannot overflow.
constexpr int32_t kCostMax = 1 << 28;

int32_t Clamp(int64_t c) {
    return c > kCostMax ? kCostMax : c < -kCostMax ? -kCostMax : static_cast<int32_t>(c);
}

// A chart node stands for a position plus a key g + kDfaStates * state, which joins the graphemic
// rule state g with the word-grammar state. Each such pair has one node, holding the cheapest way
// found to reach it. The block and the work area are only referenced and must outlive the object.
class Lattice {
  public:
    Lattice(const MorphBlock& m, WorkArea& w) : m_(m), w_(w) {}

    void runPass(int pass);

  private:
    int find(int pos, int32_t key) const;
    bool addOrImprove(int pos, int32_t key, int32_t cost, int32_t entry, int pred);
    void closure(int pos, int state, int g, int depth);
    bool addMatched(int a, int d, int b, int e, int32_t f, int match);
    void walk(int p, int g, TreePos tree, int32_t k, int depth);
    void addState(int pos, int g);

    const MorphBlock& m_;
    WorkArea& w_;
};

int Lattice::find(int pos, int32_t key) const {
    int n = w_.buckets[static_cast<size_t>(pos)][static_cast<size_t>(key % kBuckets)];
    for (int guard = 0; n >= 0 && guard < kChartMax; ++guard) {
        const ChartNode& c = w_.chart[static_cast<size_t>(n)];
        if (c.key == key) return n;
        n = c.next;
    }
    return -1;
}

// Returns true only when the node is new or became cheaper; callers follow it further just then.
// Equal cost keeps the earlier path, which also stops a cycle of zero-cost empty transitions from
// repeating.
bool Lattice::addOrImprove(int pos, int32_t key, int32_t cost, int32_t entry, int pred) {
    const int n = find(pos, key);
    if (n < 0) {
        if (w_.nodeCount >= kChartMax) {
            if (!w_.chartFullReported)
                SycMessage(SYC_ERREUR_FATALE, "*** too many op fields (%d) needed in parsing\n",
                           w_.nodeCount + 1);
            w_.chartFullReported = true;
            return false;
        }
        const int made = w_.nodeCount++;
        int16_t& head = w_.buckets[static_cast<size_t>(pos)][static_cast<size_t>(key % kBuckets)];
        w_.chart[static_cast<size_t>(made)] = {key, head, entry, cost, static_cast<int16_t>(pred), -1};
        head = static_cast<int16_t>(made);
        return true;
    }
    // The node is changed in place and keeps its index, so predecessor links that already point to
    // it stay valid.
    ChartNode& c = w_.chart[static_cast<size_t>(n)];
    if (cost >= c.cost) return false;
    c.cost = cost;
    c.entry = entry;
    c.pred = static_cast<int16_t>(pred);
    return true;
}

// Spreads a node along empty transitions at the same position. The rule state g stays the same
// because no letter is read. The node for state and g must already be in the chart, or nothing
// happens.
void Lattice::closure(int pos, int state, int g, int depth) {
    if (depth > kClosureDepthMax) return;
    int guard = 0;
    for (int e = m_.emptyByState(state); e >= 0 && guard < kEmptyMax; e = m_.empty(e).next, ++guard) {
        const EmptyTransition t = m_.empty(e);
        if (t.lexClass > w_.pass || t.to < 0 || t.to >= kStateMax) continue;
        // Looked up anew on each round because the recursion may have come back to this node by a
        // cheaper way.
        const int found = find(pos, g + kDfaStates * state);
        if (found < 0) continue;
        const int32_t quality = t.quality < 0 ? 1 : t.quality;
        const int32_t cost = Clamp(int64_t{w_.chart[static_cast<size_t>(found)].cost} + quality);
        // From cost 10, a quality of 3 gives 13: a target standing at 15 is lowered and followed
        // again, one at 13 or less ends this branch.
        if (addOrImprove(pos, g + kDfaStates * t.to, cost, t.entry, found))
            closure(pos, t.to, g, depth + 1);
    }
}

// Enters a matched segment from position a to b into the chart. Each entry of the match list is
// tried with the grammar transitions of its category, and one applies only if the chart has a node
// at a with rule state d and the transition's start state. True tells walk that the end can start
// further segments.
bool Lattice::addMatched(int a, int d, int b, int e, int32_t f, int match) {
    bool changed = false;
    int guard = 0;
    for (int i = match; i >= 0 && guard < kEntryMax; i = m_.entry(i).next, ++guard) {
        const LexEntry entry = m_.entry(i);
        // The pass number is also the highest entry class admitted, so a later pass keeps the
        // entries of the earlier ones and adds its own.
        if (entry.lexClass < kClassGraphemic || entry.lexClass > w_.pass) continue;
        int steps = 0;
        for (int t = m_.bySymbol(entry.category); t >= 0 && steps < kTransitionMax;
             t = m_.transition(t).next, ++steps) {
            const NfaTransition tr = m_.transition(t);
            if (tr.from < 0 || tr.from >= kStateMax || tr.to < 0 || tr.to >= kStateMax) continue;
            const int found = find(a, d + kDfaStates * tr.from);
            if (found < 0) continue;
            // Pair costs 4, transition 2, start node 10 and entry 1 give 17 for the end node.
            const int32_t cost = Clamp(int64_t{f} + tr.value +
                                       w_.chart[static_cast<size_t>(found)].cost + entry.value);
            if (addOrImprove(b, e + kDfaStates * tr.to, cost, i, found)) {
                changed = true;
                closure(b, tr.to, e, 0);
            }
        }
    }
    return changed;
}

// Keeps the distinct rule states in which a segment may begin at pos. Dropping duplicates saves
// walking the same segment twice and keeps the list within kDfaStates.
void Lattice::addState(int pos, int g) {
    auto& list = w_.states[static_cast<size_t>(pos)];
    int& count = w_.stateCount[static_cast<size_t>(pos)];
    for (int i = 0; i < count; ++i)
        if (list[static_cast<size_t>(i)] == g) return;
    if (count < kDfaStates) list[static_cast<size_t>(count++)] = static_cast<int16_t>(g);
}

// Searches depth first for lexical keys that the rules allow for the letters from p on. Phase 0
// takes pairs that read no letter, phase 1 those for the letter at p; a pair must pass the rule
// automaton and also step on in the key tree.
void Lattice::walk(int p, int g, TreePos tree, int32_t k, int depth) {
    if (depth > kWalkDepthMax) return;
    for (int phase = 0; phase < 2; ++phase) {
        if (phase == 1 && p >= w_.length) break;
        const uint8_t surface = phase == 0 ? 0 : static_cast<uint8_t>(w_.word[p]);
        const int end = phase == 0 ? p : p + 1;
        for (int i = 0, n = m_.pairCount(surface); i < n; ++i) {
            const Pair pair = m_.pair(surface, i);
            if (phase == 0 && pair.lexical == 0) continue; // would not move at all
            const int g2 = m_.dfaNext(-1, g, pair.category);
            if (g2 < 0) continue;
            int match = -1;
            const TreePos next = m_.treeStep(tree, pair.lexical, &match);
            const int32_t cost = Clamp(int64_t{k} + pair.cost);
            // A segment must read at least one letter and reach minEnd. Node 0 is the root, whose
            // entries have empty keys and are left to closure.
            if (match >= 0 && w_.segStart < end && end >= w_.minEnd && next.node != 0 &&
                addMatched(w_.segStart, w_.segState, end, g2, cost, match))
                addState(end, g2);
            // The walk goes on after a match too, so that longer keys with the same beginning are
            // found.
            if (next.node >= 0) walk(end, g2, next, cost, depth + 1);
        }
    }
}

// Builds the chart afresh for one pass and leaves the accepted end nodes as a list starting at
// w_.solutions, or -1 there if the pass found none.
void Lattice::runPass(int pass) {
    const int n = w_.length;
    w_.pass = pass;
    for (int p = 0; p <= n; ++p) {
        w_.buckets[static_cast<size_t>(p)].fill(-1);
        w_.stateCount[static_cast<size_t>(p)] = 0;
    }
    // Node 0 is the root of all paths: position 0, both automata in state 0, cost 0. It must be in
    // its bucket before closure runs, because closure looks it up.
    w_.chart[0] = {0, -1, -1, 0, -1, -1};
    w_.buckets[0][0] = 0;
    w_.nodeCount = 1;
    w_.solutions = -1;
    w_.states[0][0] = 0;
    w_.stateCount[0] = 1;
    // Pass 1 starts only at position 0 and accepts only ends at n, so a single entry must cover
    // the whole word. Later passes start at any position.
    const int lastStart = pass == 1 ? 0 : n - 1;
    w_.minEnd = pass == 1 ? n : 0;
    closure(0, 0, 0, 0);
    // Segments end later than they start, so going from left to right each position has its final
    // costs before anything is built on it.
    for (int i = 0; i <= lastStart; ++i) {
        // The list may grow while it is walked only at later positions.
        for (int s = 0; s < w_.stateCount[static_cast<size_t>(i)]; ++s) {
            const int g = w_.states[static_cast<size_t>(i)][static_cast<size_t>(s)];
            w_.segStart = i;
            w_.segState = g;
            walk(i, g, TreePos{0, 0}, 0, 0);
        }
    }
    // Only nodes at the word's end can be solutions, and finalCell also demands that both automata
    // accept there.
    for (int b = 0; b < kBuckets; ++b) {
        int c = w_.buckets[static_cast<size_t>(n)][static_cast<size_t>(b)];
        for (int guard = 0; c >= 0 && guard < kChartMax; ++guard) {
            ChartNode& node = w_.chart[static_cast<size_t>(c)];
            if (m_.finalCell(node.key)) {
                node.nextSolution = static_cast<int16_t>(w_.solutions);
                w_.solutions = c;
            }
            c = node.next;
        }
    }
}

// The word-grammar category of a chart node.
int CategoryOf(const MorphBlock& m, const ChartNode& c) {
    // Dividing drops the rule state g, which is below kDfaStates, and leaves the word-grammar
    // state.
    return m.accepting(c.key / kDfaStates);
}

// Appends text to out (kTextMax bytes); false when it had to be cut.
bool Append(char* out, const char* text) {
    // The text in out must already end in a zero byte. With room for 3 more characters, "abcd"
    // adds "abc" and returns false.
    const size_t have = std::strlen(out);
    const size_t add = std::strlen(text);
    const size_t room = kTextMax - 1 - have;
    const size_t n = add < room ? add : room;
    std::memcpy(out + have, text, n);
    out[have + n] = 0;
    return n == add;
}

// One phonetic rule set on text into w.rewritten; false without solution.
bool ApplySet(const MorphBlock& m, WorkArea& w, int set, const char* s) {
    // Runs the rule automaton over the text unit by unit. The elements at a position are the
    // states reachable there, each with its predecessor's index and the entry used; at the end the
    // entries' outputs along one accepted chain form the result.
    const int n = static_cast<int>(std::strlen(s));
    if (n > kRulePositions) return false; // beyond the rule work area
    w.elementCount[0] = 1;
    w.elements[0][0] = {0, -1, -1};
    for (int d = 0; d < n;) {
        // A double quote two bytes on closes a three-byte unit: ab"c is read as ab" and then c.
        // Positions inside a unit are skipped, so only unit boundaries have valid counts.
        const int len = d + 2 < n && s[d + 2] == '"' ? 3 : 1;
        const int b = d + len;
        w.elementCount[static_cast<size_t>(b)] = 0;
        w.unitStart[static_cast<size_t>(b)] = d;
        TreePos pos{0, 0};
        int match = -1;
        for (int i = 0; i < len && pos.node >= 0; ++i)
            pos = m.treeStep(pos, static_cast<uint8_t>(s[d + i]), &match);
        // A unit counts only if its whole key is in the tree. Without a match the position gets no
        // elements, nothing can follow it, and the set ends without a solution.
        if (pos.node < 0) match = -1;
        int guard = 0;
        for (int e = match; e >= 0 && guard < kEntryMax; e = m.entry(e).next, ++guard) {
            const LexEntry entry = m.entry(e);
            if (entry.lexClass != kClassPhonetic) continue;
            for (int j = 0; j < w.elementCount[static_cast<size_t>(d)]; ++j) {
                const int next = m.dfaNext(set, w.elements[static_cast<size_t>(d)][static_cast<size_t>(j)].state,
                                           entry.category);
                if (next < 0) continue;
                auto& at = w.elements[static_cast<size_t>(b)];
                int& count = w.elementCount[static_cast<size_t>(b)];
                bool there = false;
                for (int k = 0; k < count; ++k)
                    there = there || at[static_cast<size_t>(k)].state == next;
                // There are no costs here: the first way to reach a state is kept, so the order of
                // the entries decides between rival rewritings.
                if (there) continue;
                if (count >= kRuleElements) {
                    SycMessage(SYC_ERREUR_FATALE,
                               "*** too many state elements in ptwol application\n");
                    continue;
                }
                at[static_cast<size_t>(count++)] = {static_cast<int16_t>(next),
                                                    static_cast<int16_t>(j), static_cast<int16_t>(e)};
            }
        }
        d = b;
    }
    int chosen = -1;
    for (int j = 0; j < w.elementCount[static_cast<size_t>(n)] && chosen < 0; ++j)
        if (m.dfaAccepting(set, w.elements[static_cast<size_t>(n)][static_cast<size_t>(j)].state))
            chosen = j;
    if (chosen < 0) return false;
    // The entries along the chain, last unit first, then joined first first.
    int count = 0;
    // Units differ in length, so the way back needs unitStart for the position as well as prev for
    // the element.
    for (int b = n, j = chosen; b > 0 && j >= 0; ) {
        const RuleElement& el = w.elements[static_cast<size_t>(b)][static_cast<size_t>(j)];
        w.chain[static_cast<size_t>(count++)] = el.entry;
        j = el.prev;
        b = w.unitStart[static_cast<size_t>(b)];
    }
    w.rewritten[0] = 0;
    bool whole = true;
    while (count > 0)
        whole = Append(w.rewritten, m.string(m.entry(w.chain[static_cast<size_t>(--count)]).output)) && whole;
    if (!whole) SycMessage(SYC_ERREUR_FATALE, "*** ptwol result too long; cut\n");
    return true;
}

// The first entry of a match list of the given class whose output holds a
// main stress (stressed) or none (!stressed); -1 when there is none.
int EntryOfClass(const MorphBlock& m, int match, int cls, bool stressed) {
    int guard = 0;
    for (int e = match; e >= 0 && guard < kEntryMax; e = m.entry(e).next, ++guard) {
        const LexEntry entry = m.entry(e);
        if (entry.lexClass != cls) continue;
        if ((std::strchr(m.string(entry.output), '^') != nullptr) == stressed) return e;
    }
    return -1;
}

// The letter-group reading into w.joined: at each position the longest key
// with a cluster entry; a character that starts none (a mark, a digit, a
// foreign letter) is passed over. The group after a caret is stressed, or
// in a word without caret the first group that has a stressed reading.
// Returns the number of groups.
int ReadByLetterGroups(const MorphBlock& m, WorkArea& w) {
    w.joined[0] = 0;
    const bool caretWord = std::memchr(w.word, '^', static_cast<size_t>(w.length)) != nullptr;
    bool stressNext = false, stressed = false;
    int groups = 0;
    for (int p = 0; p < w.length;) {
        const auto c = static_cast<uint8_t>(w.word[p]);
        if (c == '^') {
            stressNext = true;
            ++p;
            continue;
        }
        TreePos pos{0, 0};
        int end = -1, found = -1;
        for (int q = p; q < w.length; ++q) {
            int match = -1;
            pos = m.treeStep(pos, static_cast<uint8_t>(w.word[q]), &match);
            if (pos.node < 0) break;
            if (match >= 0 && (EntryOfClass(m, match, kClassCluster, false) >= 0 ||
                               EntryOfClass(m, match, kClassCluster, true) >= 0)) {
                end = q + 1;
                found = match;
            }
        }
        if (end < 0) {
            ++p;
            continue;
        }
        // With a caret in the word, stress is wanted only after it; otherwise until the first
        // group that can carry it. If only the middle of three groups has a stressed entry, the
        // first is read unstressed, the second stressed and the third unstressed.
        const bool want = caretWord ? stressNext : !stressed;
        int e = want ? EntryOfClass(m, found, kClassCluster, true) : -1;
        if (e >= 0) {
            stressed = true;
            stressNext = false;
        } else {
            // The found list has a cluster entry of at least one kind, since end is set only then;
            // so one of these two lookups succeeds and e is a valid index.
            e = EntryOfClass(m, found, kClassCluster, false);
            if (e < 0) e = EntryOfClass(m, found, kClassCluster, true);
        }
        Append(w.joined, m.string(m.entry(e).output));
        ++groups;
        p = end;
    }
    return groups;
}

} // namespace

// Each set works on the result of the one before. If a set finds no solution, the text keeps what
// the earlier sets made of it and the remaining sets are not tried. text must be a buffer of
// kTextMax bytes, as that many are copied back.
void ApplyPhoneticRules(const MorphBlock& m, WorkArea& w, char* text) {
    for (int set = 0, sets = m.ptwolCount(); set < sets; ++set) {
        if (!ApplySet(m, w, set, text)) {
            SycMessage(SYC_ERREUR_FATALE, "*** no solution found for ptwol set %d on string '%s'\n",
                       set, text);
            return;
        }
        std::memcpy(text, w.rewritten, kTextMax);
    }
}

// Writes the transcription and, when there is one to show, a blank and the category name into out,
// which must hold kTextMax bytes. out stays empty for an empty word, without a block, or when
// nothing in the word can be read.
void AnalyseWord(const MorphBlock& m, WorkArea& w, SykTask* task, std::string_view word,
                 std::string_view tag, char* out) {
    out[0] = 0;
    if (!m || word.empty()) return;
    if (word.size() > kWordMax) {
        if (task != nullptr) SYC_WHERE(task);
        SycMessage(SYC_ERREUR_FATALE, "*** word too long; truncated\n");
        word = word.substr(0, kWordMax);
    }
    std::memcpy(w.word, word.data(), word.size());
    w.word[word.size()] = 0;
    w.length = static_cast<int>(word.size());
    int tagSymbol = -1;
    if (!tag.empty()) {
        tagSymbol = m.symbolIndex(tag);
        if (tagSymbol < 0 && !m.writable())
            SycMessage(SYC_ATTENTION, "*** tag '%.*s' not in the read-only morphology data; ignored\n",
                       static_cast<int>(tag.size()), tag.data());
    }
    Lattice lattice(m, w);
    // Reset once for the word and not for each pass, so a full chart is reported at most once in
    // the three passes.
    w.chartFullReported = false;
    w.solutions = -1;
    // A later pass runs only if the earlier ones found nothing, so its wider choice of entries
    // never competes with their solutions, even if it would be cheaper.
    for (int pass = 1; pass <= 3 && w.solutions < 0; ++pass)
        lattice.runPass(pass);
    // One walk finds the cheapest solution and the cheapest one whose category is the wanted tag.
    // On equal cost the first in the list stays.
    int best = -1, tagged = -1;
    for (int s = w.solutions, guard = 0; s >= 0 && guard < kChartMax;
         s = w.chart[static_cast<size_t>(s)].nextSolution, ++guard) {
        const ChartNode& c = w.chart[static_cast<size_t>(s)];
        if (best < 0 || c.cost < w.chart[static_cast<size_t>(best)].cost) best = s;
        if (tagSymbol >= 0 && CategoryOf(m, c) == tagSymbol &&
            (tagged < 0 || c.cost < w.chart[static_cast<size_t>(tagged)].cost))
            tagged = s;
    }
    if (best < 0) {
        w.pass = 4;
        const int groups = ReadByLetterGroups(m, w);
        if (groups == 0) {
            SycMessage(SYC_ATTENTION, "*** word '%s' cannot be analyzed\n", w.word);
            return;
        }
        SycMessage(SYC_ATTENTION, "*** word '%s' cannot be analyzed; read by its letter groups\n",
                   w.word);
        // A single group is put out as its entry has it; the phonetic rules are applied only where
        // groups were joined.
        if (groups > 1) ApplyPhoneticRules(m, w, w.joined);
        std::memcpy(out, w.joined, kTextMax);
        if (tagSymbol > 0) {
            Append(out, " ");
            Append(out, m.symbolName(tagSymbol));
        }
        return;
    }
    int chosen = best;
    int category = CategoryOf(m, w.chart[static_cast<size_t>(best)]);
    if (tagged >= 0 && w.chart[static_cast<size_t>(tagged)].cost -
                               w.chart[static_cast<size_t>(best)].cost <= kTagPreference) {
        chosen = tagged;
        category = tagSymbol;
    }
    // A given tag also replaces the category of an untagged analysis, except a category whose name
    // begins with '%', which is kept.
    if (tagSymbol >= 0 && m.symbolName(category)[0] != '%') category = tagSymbol;
    // The entries from the chosen node back to the root, then joined root side first.
    int count = 0;
    // Node 0 is the root and carries no entry, so the walk stops before it.
    for (int c = chosen; c > 0 && count < kChartMax; c = w.chart[static_cast<size_t>(c)].pred)
        w.chain[static_cast<size_t>(count++)] = w.chart[static_cast<size_t>(c)].entry;
    w.joined[0] = 0;
    int nonEmpty = 0;
    bool whole = true;
    while (count > 0) {
        const char* o = m.string(m.entry(w.chain[static_cast<size_t>(--count)]).output);
        // Entries without output, such as those of some empty transitions, do not count, so a word
        // with one sounding entry is still treated as whole and skips the phonetic rules below.
        if (o[0] == 0) continue;
        ++nonEmpty;
        whole = Append(w.joined, o) && whole;
    }
    if (!whole) SycMessage(SYC_ERREUR_FATALE, "*** outputs of word '%s' too long; cut\n", w.word);
    if (nonEmpty != 1) ApplyPhoneticRules(m, w, w.joined);
    std::memcpy(out, w.joined, kTextMax);
    // Symbol 0 is not shown, so an analysis with that category gives the transcription alone.
    if (category > 0) {
        Append(out, " ");
        Append(out, m.symbolName(category));
    }
}

} // namespace dmor
