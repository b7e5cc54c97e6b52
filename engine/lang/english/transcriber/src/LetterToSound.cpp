// rules_transcription (see LetterToSound.h). Positions are indices into
// the blank-enclosed text t of length n; slot 0 (the leading blank) stays
// empty. Correspondence and rule numbers come from a checked RuleSet.
#include "exsc/LetterToSound.h"

#include <cstdint>
#include <vector>

#include "exsc/Syllables.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

// Turns a blank-enclosed letter run into stressed phones through a lattice whose slot i holds the
// candidate correspondences that start at letter i. build fills the slots from left to right,
// eliminate strikes entries whose contexts no longer have support, and search links the best chain
// from slot 1 to the end. transcription then follows these links, joins the phones and passes them
// to syllabify and assign_stress. The order is fixed: each step reads what the one before left in
// the slots.
constexpr const char* kWhere = "TRANSCRIBER/PHONEME";

struct Entry {
    // An entry without a rule stands for a letter that no rule covers; eliminate passes over it.
    int rule = -1; // none
    size_t end = 0;
    uint16_t corr = 0;
    bool eliminated = false;
    int next = -1; // index in the slot at `end`, -1 none
    // After search, weight and defaults are sums over the path from this entry to the end of the
    // text, not values of this entry alone.
    int32_t weight = 0;
    int32_t defaults = 0;
};

// Rules: a RuleSet or a RuleView, read through their shared interface.
template <class Rules>
struct Lattice {
    const Rules& rs;
    std::string_view t;
    size_t n;
    std::vector<std::vector<Entry>> slots;

    std::string_view graph(uint16_t c) const { return rs.grapheme(c); }
    // Whether t holds g at i: graphemes are a few letters, and a byte loop
    // leaves most of them at the second letter without a call.
    bool spelled_at(size_t i, std::string_view g) const {
        // The subtraction cannot wrap because the caller keeps i below the text length.
        if (g.size() > t.size() - i) return false;
        for (size_t k = 0; k < g.size(); ++k)
            if (t[i + k] != g[k]) return false;
        return true;
    }

    int right_text(std::span<const uint16_t> ctx, size_t j) const {
        // Gives 0 when the whole context is spelled from j on, else the 1-based place of the first
        // letter that differs. For the context "t", "h" against "tion" the "t" fits and the "h"
        // meets "i", so the result is 2; 1 means that not even the first letter fitted.
        size_t at = j;
        for (uint16_t b : ctx) {
            const std::string_view g = graph(b);
            for (char ch : g) {
                if (at >= n || t[at] != ch) return static_cast<int>(at - j + 1);
                ++at;
            }
        }
        return 0;
    }
    bool holds(size_t slot, uint16_t c) const {
        for (const Entry& e : slots[slot])
            if (!e.eliminated && e.corr == c) return true;
        return false;
    }
    int left_lattice(std::span<const uint16_t> ctx, size_t i) const {
        // Walks back from i, one grapheme a step, and needs a live entry at each start. In " cat "
        // with i = 3, the context "a", "c", " " goes to 2, 1 and 0. Slot 0 is empty, so position 0
        // is accepted by the grapheme's blank alone. On failure the result is the number of
        // letters matched plus one.
        long a = static_cast<long>(i);
        for (uint16_t b : ctx) {
            const long s = a - static_cast<long>(graph(b).size());
            if (s < 1) {
                if (!(s == 0 && graph(b)[0] == ' ')) return static_cast<int>(static_cast<long>(i) - a + 1);
            } else if (!holds(static_cast<size_t>(s), b)) {
                return static_cast<int>(static_cast<long>(i) - a + 1);
            }
            a = s;
        }
        return 0;
    }
    int right_lattice(std::span<const uint16_t> ctx, size_t a) const {
        size_t c = a;
        for (uint16_t b : ctx) {
            // The closing blank at n - 1 is tested by the grapheme's first character instead of
            // its slot; a context that reaches past it fails.
            if (c < n - 1) {
                if (!holds(c, b)) return static_cast<int>(c - a + 1);
            } else if (c != n - 1 || graph(b)[0] != ' ') {
                return static_cast<int>(c - a + 1);
            }
            c += graph(b).size();
        }
        return 0;
    }

    void build() {
        // These four values carry over from one correspondence and one letter to the next; only a
        // kept rule with both contexts empty resets them.
        int32_t best = 0;
        uint16_t bestId = 0;
        int missRight = -1, missLeft = -1;
        for (size_t i = 1; i < n; ++i) {
            const unsigned char ch = static_cast<unsigned char>(t[i]);
            // 'a' gives group 1 and 'z' 26; every other character, the blank included, gives 0.
            const size_t group = ch >= 'a' && ch <= 'z' ? ch - 96u : 0;
            for (const auto& ge : rs.group(group)) {
                const uint16_t c = static_cast<uint16_t>(ge.correspondence);
                const std::string_view g = graph(c);
                if (!spelled_at(i, g)) continue;
                const size_t j = i + g.size();
                // Weights add up over the fitting rules of one correspondence: rules of weight 3
                // and 2 bring acc to 5, and that sum competes for best.
                int32_t acc = 0;
                for (uint32_t r = ge.firstRule; r < ge.endRule; ++r) {
                    const RuleRef rule = rs.rule(r);
                    const int right = right_text(rule.right, j);
                    // A rule whose right context fails goes on only as a near miss: nothing has
                    // scored yet, more than the first letter fitted, and it got at least as far as
                    // missRight. The left test follows the same scheme.
                    if (!(right == 0 || (best == 0 && right != 1 && missRight <= right))) continue;
                    const int left = left_lattice(rule.left, i);
                    if (!(left == 0 || (best == 0 && left != 1 && missLeft <= left))) continue;
                    if (right == 0 && left == 0) {
                        acc += rule.weight;
                        if (acc > best) {
                            best = acc;
                            bestId = c;
                        }
                        Entry e;
                        e.rule = static_cast<int>(r);
                        e.end = j;
                        // A zero-weight rule takes the correspondence in bestId when there is one,
                        // and so its phones, while rule and end stay those of the rule that
                        // matched.
                        e.corr = rule.weight == 0 && bestId != 0 ? bestId : c;
                        slots[i].push_back(e);
                        if (rule.left.empty() && rule.right.empty()) {
                            bestId = 0;
                            missRight = missLeft = -1;
                            best = 0;
                        }
                    } else if (right == 0 || (missRight < right && missRight != 0) || left == 0 ||
                               (missLeft < left && missLeft != 0)) {
                        // A near miss makes no entry. It only leaves its correspondence for a
                        // later zero-weight rule to take.
                        bestId = c;
                        missRight = right;
                        missLeft = left;
                    }
                }
            }
            if (slots[i].empty()) {
                const std::string before(t.substr(0, i));
                const std::string after(t.substr(i + 1));
                SycMessage(SYC_ATTENTION, "%s (%d): can't find rule for: \"%.*s\" '%c' \"%s\"\n", kWhere,
                           __LINE__, static_cast<int>(i), before.c_str(), t[i], after.c_str());
                // Without an entry here no path could cross this letter. The placeholder spans one
                // letter, and its correspondence 0 is the empty one, so it adds no phones.
                Entry e;
                e.end = i + 1;
                slots[i].push_back(e);
            }
        }
    }

    void eliminate() {
        // Striking an entry can remove the support of others, so the passes alternate until one
        // strikes nothing. Stopping after a first idle right pass is enough, since build has
        // already tested the left contexts against the same entries.
        for (bool rightPass = true;; rightPass = !rightPass) {
            bool any = false;
            if (rightPass) {
                // Going from the end backwards lets a strike reach the entries that depend on it
                // within the same pass, as right contexts look only at later slots. The left pass
                // runs forwards for the same reason.
                for (size_t p = n - 1; p >= 1; --p)
                    for (Entry& e : slots[p]) {
                        if (e.eliminated || e.rule < 0) continue;
                        const RuleRef rule = rs.rule(static_cast<size_t>(e.rule));
                        if (right_lattice(rule.right, p + graph(e.corr).size()) != 0) {
                            e.eliminated = true;
                            any = true;
                        }
                    }
            } else {
                for (size_t p = 1; p < n; ++p)
                    for (Entry& e : slots[p]) {
                        if (e.eliminated || e.rule < 0) continue;
                        if (left_lattice(rs.rule(static_cast<size_t>(e.rule)).left, p) != 0) {
                            e.eliminated = true;
                            any = true;
                        }
                    }
            }
            if (!any) return;
        }
    }

    // The best entry of slot `pos` (index), or -1.
    int search(size_t pos, std::vector<uint16_t>& stack, const std::vector<uint16_t>& expected) {
        // stack holds the correspondences chosen before pos, the latest at the back; expected
        // holds those that the right contexts of earlier rules still demand, the next one in
        // front.
        int bestIndex = -1;
        std::vector<Entry>& slot = slots[pos];
        for (size_t k = 0; k < slot.size(); ++k) {
            Entry& e = slot[k];
            if (e.eliminated) continue;
            RuleRef found;
            const RuleRef* rule = nullptr;
            if (e.rule >= 0) {
                found = rs.rule(static_cast<size_t>(e.rule));
                rule = &found;
            }
            // Set afresh at each visit, because the continuation's sums are added to these same
            // fields below and would otherwise pile up.
            e.weight = rule ? rule->weight : 0;
            e.defaults = e.weight == 0 ? 1 : 0;
            // A copy for each entry, so that the demands of one candidate do not reach its
            // neighbours in the slot.
            std::vector<uint16_t> exp = expected;
            if (!exp.empty()) {
                if (exp.front() != e.corr) continue;
                exp.erase(exp.begin());
            }
            if (rule) {
                if (rule->left.size() > stack.size()) continue;
                bool fits = true;
                for (size_t m = 0; m < rule->left.size() && fits; ++m)
                    fits = rule->left[m] == stack[stack.size() - 1 - m];
                // The rule's right context must agree with the pending demands where they overlap,
                // and the rest is appended. With exp {7} and a right context {7, 9}, the 7 is
                // compared and exp becomes {7, 9}.
                const size_t common = exp.size() < rule->right.size() ? exp.size() : rule->right.size();
                for (size_t m = 0; m < common && fits; ++m)
                    fits = exp[m] == rule->right[m];
                if (!fits) continue;
                for (size_t m = common; m < rule->right.size(); ++m)
                    exp.push_back(rule->right[m]);
            }
            if (e.end < n) {
                // A continuation found once stays in next, and later visits use it without
                // descending again.
                if (e.next < 0) {
                    stack.push_back(e.corr);
                    const int found = search(e.end, stack, exp);
                    stack.pop_back();
                    // No continuation fits after this entry, so it cannot be part of a path.
                    if (found < 0) continue;
                    slot[k].next = found;
                }
                const Entry& cont = slots[slot[k].end][static_cast<size_t>(slot[k].next)];
                slot[k].weight += cont.weight;
                slot[k].defaults += cont.defaults;
            }
            if (bestIndex < 0) {
                bestIndex = static_cast<int>(k);
                continue;
            }
            const Entry& b = slot[static_cast<size_t>(bestIndex)];
            const Entry& x = slot[k];
            // Fewer zero-weight entries win before weight is looked at: 1 default with weight 2
            // beats 2 defaults with weight 50. On a full tie the earlier entry stays.
            if (x.defaults < b.defaults || (x.defaults == b.defaults && x.weight > b.weight))
                bestIndex = static_cast<int>(k);
        }
        return bestIndex;
    }
};

template <class Rules>
std::string transcription(const Rules& rules, const PhoneTries& tries, std::string_view text,
                          const char* tag, size_t limit) {
    // A shorter text cannot hold both enclosing blanks, and a count below 2 means there is no
    // correspondence besides the empty entry 0.
    if (text.size() < 2 || rules.correspondence_count() < 2) return {};
    Lattice<Rules> l{rules, text, text.size(), std::vector<std::vector<Entry>>(text.size() + 1)};
    l.build();
    l.eliminate();
    // The search starts after the leading blank, so the word boundary, number 1, is put on the
    // stack for left contexts that reach back to it.
    std::vector<uint16_t> stack{1};
    std::string phones;
    size_t pos = 1;
    // With no path k is -1 at once and phones stays empty; otherwise the walk ends when pos
    // reaches the text length.
    for (int k = l.search(1, stack, {}); k >= 0 && pos < l.n;) {
        const Entry& e = l.slots[pos][static_cast<size_t>(k)];
        phones += rules.phones(e.corr);
        if (phones.size() > limit) phones.resize(limit);
        pos = e.end;
        k = e.next;
    }
    std::string out = assign_stress(tries, syllabify(tries, phones), tag);
    // Cut a second time because the syllable separators and stress marks lengthen the text.
    if (out.size() > limit) out.resize(limit);
    return out;
}

} // namespace

std::string rules_transcription(const RuleView& rules, const PhoneTries& tries,
                                std::string_view text, const char* tag, size_t limit) {
    return transcription(rules, tries, text, tag, limit);
}

std::string rules_transcription(const RuleSet& rules, const PhoneTries& tries,
                                std::string_view text, const char* tag, size_t limit) {
    return transcription(rules, tries, text, tag, limit);
}

} // namespace eng
