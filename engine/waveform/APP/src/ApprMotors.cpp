// The rule motors of the matcher: the phoneme-rule pass that rewrites a
// sentence's phone array (keep, replace, insert, delete phones and change
// their prosody) and the unit-rule pass over the keys of two-phone units.
// Called from the sentence processing (ApprBuffer.cpp).
#include <cstring>
#include <utility>

#include "appr/ApprRules.h"
#include "syk/SycMessage.h"

// Scans the phones from left to right and rewrites each stretch that a rule matches.
// ApplyPhonemeRules asks MatchRule for a focus and its contexts, which Match walks as an
// expression tree while noting variables in a Binding list. Instantiate turns those notes into
// concrete factors, and ApplyProsody works the factors into a payload. Two structures are kept in
// step: the slot array, which is rebuilt, and the linked PhoneUnit list, which is edited in place.
// ApplyUnitRules stands apart from this path and shares the leaf test and the phoneme lookup with
// it.
#define SYC_SOURCE "waveform/APP/ApprMotors.cpp"

namespace {

// What a rule variable stood for at match time. The payload is a copy, so it still holds the old
// values after the phone it came from has been rewritten.
struct Binding {
    std::string var;
    int phoneme = -1;
    PhonePayload payload;
};

// Needs the set in ascending order: the first member above v ends the search, so with {2, 5, 9} a
// search for 4 stops at 5.
bool Member(const std::vector<int>& set, int v) {
    for (int m : set) {
        if (m > v) return false;
        if (m == v) return true;
    }
    return false;
}

bool Leaf(const RuleExpr& e, int phoneme, const ConcatRules& r) {
    if (e.kind == EXPR_PHONEME) return phoneme == e.value;
    // A group is given by its index in r.groups; an index outside the list matches nothing.
    if (e.value < 0 || static_cast<size_t>(e.value) >= r.groups.size()) return false;
    return Member(r.groups[static_cast<size_t>(e.value)].members, phoneme);
}

// Matching with optional binding of the leaves' variables; a failed branch
// leaves no binding behind.
int Match(const std::vector<PhoneSlot>& ph, const RuleExpr& e, int x, int dir, int n,
          const ConcatRules& r, std::vector<Binding>* bind) {
    // The result is the number of phones covered, 0 for no match. x is the first phone to test
    // when dir is positive and the last one when it is negative, so a left context can be read
    // outwards from the focus.
    switch (e.kind) {
    case EXPR_PHONEME:
    case EXPR_GROUP: {
        if (x < 0 || x >= n || !Leaf(e, ph[static_cast<size_t>(x)].phoneme, r)) return 0;
        if (bind != nullptr && !e.var.empty()) {
            Binding b;
            b.var = e.var;
            b.phoneme = ph[static_cast<size_t>(x)].phoneme;
            b.payload = ph[static_cast<size_t>(x)].unit->payload;
            bind->push_back(b);
        }
        return 1;
    }
    case EXPR_ALT: {
        // Reading backwards also swaps the order of the branches. The first branch that matches is
        // final: if what follows it in a sequence fails, the other branch is not tried.
        const RuleExpr* a = dir > 0 ? e.first.get() : e.second.get();
        const RuleExpr* b = dir > 0 ? e.second.get() : e.first.get();
        const size_t mark = bind ? bind->size() : 0;
        int m = Match(ph, *a, x, dir, n, r, bind);
        if (m != 0) return m;
        if (bind) bind->resize(mark);
        m = Match(ph, *b, x, dir, n, r, bind);
        if (m == 0 && bind) bind->resize(mark);
        return m;
    }
    case EXPR_SEQ: {
        const size_t mark = bind ? bind->size() : 0;
        if (dir > 0) {
            const int f = Match(ph, *e.first, x, dir, n, r, bind);
            // The second half needs at least one phone of its own: with n = 5, a first half that
            // covers phones 3 and 4 gives x + f = 5 and the sequence fails.
            if (f == 0 || x + f >= n) {
                if (bind) bind->resize(mark);
                return 0;
            }
            const int g = Match(ph, *e.second, x + f, dir, n, r, bind);
            if (g == 0 && bind) bind->resize(mark);
            return g == 0 ? 0 : f + g;
        }
        // Backwards the second half comes first, because it ends at x; the first half then has to
        // end f phones further left.
        const int f = Match(ph, *e.second, x, dir, n, r, bind);
        if (f == 0 || x - f < 0) {
            if (bind) bind->resize(mark);
            return 0;
        }
        const int g = Match(ph, *e.first, x - f, dir, n, r, bind);
        if (g == 0 && bind) bind->resize(mark);
        return g == 0 ? 0 : f + g;
    }
    default:
        std::fprintf(stderr, "Type de noeud non reconnu ! %s %d.\n", SYC_SOURCE, __LINE__);
        return 0;
    }
}

// Gives the length of the focus when the focus and its contexts match, else 0. Contexts are tested
// but not counted, and they bind no variables.
int MatchRule(const std::vector<PhoneSlot>& ph, const ConcatRule& rule, int x, int n,
              const ConcatRules& r, std::vector<Binding>* bind) {
    const int len = Match(ph, *rule.focus, x, +1, n, r, bind);
    if (len <= 0) return 0;
    // At the start of the sentence a left context has nothing to read, so the rule fails there;
    // elsewhere it is matched backwards from x - 1.
    if (rule.left && (x == 0 || Match(ph, *rule.left, x - 1, -1, n, r, nullptr) == 0)) return 0;
    if (rule.right && (x + 1 >= n || Match(ph, *rule.right, x + 1, +1, n, r, nullptr) == 0))
        return 0;
    return len;
}

// The pointer leads into the vector, so it holds only as long as the vector is not changed.
const Binding* Bound(const std::vector<Binding>& b, const std::string& var) {
    for (const Binding& x : b)
        if (x.var == var) return &x;
    return nullptr;
}

// Point s of a bound phone: duration of part s (0 for the start), pitch and
// second contour accumulated up to it.
void PointOf(const PhonePayload& p, int s, int* dur, int* pitch, int* contour) {
    *dur = 0;
    *pitch = p.pitch();
    *contour = p.contour();
    // An s beyond the last part stops at the last one. With pitch 100 and changes +10 and -5,
    // points 0, 1 and 2 have the pitches 100, 110 and 105.
    for (int k = 1; k <= s && k <= p.parts(); ++k) {
        *dur = p.duration(k - 1);
        *pitch += p.pitchChange(k - 1);
        *contour += p.contourChange(k - 1);
    }
}

// The new objects of a matched rule with their variable factors filled.
std::vector<NewObject> Instantiate(const ConcatRule& rule, const std::vector<Binding>& bind) {
    // Works on a copy, because the rule is used again at other places with other bindings.
    std::vector<NewObject> objs = rule.objects;
    for (NewObject& o : objs) {
        for (size_t s = 0; s < o.steps.size(); ++s) {
            ProsodyFactor* f[3] = {&o.steps[s].duration, &o.steps[s].pitch, &o.steps[s].contour};
            for (int k = 0; k < 3; ++k) {
                if (f[k]->var.empty()) continue;
                const Binding* b = Bound(bind, f[k]->var);
                if (b == nullptr) {
                    SycMessage(SYC_ATTENTION, "Pb d'instanciation de variable.\n");
                    // ApplyFactor returns its input for this operator, so an unbound variable
                    // changes nothing.
                    f[k]->op = '_';
                    continue;
                }
                int d, p, c;
                // Step s reads point s of the bound phone: a variable in the second step gets the
                // values at the end of the first part.
                PointOf(b->payload, static_cast<int>(s), &d, &p, &c);
                f[k]->value = static_cast<float>(k == 0 ? d : k == 1 ? p : c);
            }
        }
    }
    return objs;
}

// The operand loses its fraction first, and percentages are divided as integers: '=' with 50 %
// turns 80 into 40, '+' with 20 % turns it into 96.
int ApplyFactor(int v, const ProsodyFactor& f) {
    const int x = static_cast<int>(f.value);
    switch (f.op) {
    case '=':
        return f.percent ? v * x / 100 : x;
    case '+':
        return f.percent ? v + v * x / 100 : v + x;
    case '-':
        return f.percent ? v - v * x / 100 : v - x;
    case '*':
        return f.percent ? v * (v * x / 100) : v * x;
    case '/': {
        const int d = f.percent ? v * x / 100 : x;
        return d == 0 ? v : v / d; // a zero divisor leaves the value
    }
    default:
        return v;
    }
}

} // namespace

int MatchExpr(const std::vector<PhoneSlot>& phones, const RuleExpr& e, int x, int dir, int n,
              const ConcatRules& rules) {
    return Match(phones, e, x, dir, n, rules, nullptr);
}

// Rewrites the payload by way of points: point 0 is the start of the phone and point k the end of
// part k. The stored changes are summed to absolute pitch and contour, step s acts on point s, and
// the differences between points are written back. A payload without parts or an empty step list
// leaves everything as it is.
void ApplyProsody(PhonePayload& p, const std::vector<ProsodyStep>& steps) {
    const int c = p.parts();
    if (c == 0 || steps.empty()) return;
    int dur[PHO_MAX_PARTS + 1], pitch[PHO_MAX_PARTS + 1], contour[PHO_MAX_PARTS + 1];
    dur[0] = 0;
    pitch[0] = static_cast<int16_t>(p.pitch());
    contour[0] = static_cast<int16_t>(p.contour());
    for (int k = 1; k <= c; ++k) {
        dur[k] = p.duration(k - 1);
        pitch[k] = static_cast<int16_t>(pitch[k - 1] + p.pitchChange(k - 1));
        contour[k] = static_cast<int16_t>(contour[k - 1] + p.contourChange(k - 1));
    }
    const int last = static_cast<int>(steps.size()) - 1;
    for (int s = 0; s <= last && s <= c; ++s) {
        const ProsodyStep& st = steps[static_cast<size_t>(s)];
        dur[s] = static_cast<int16_t>(ApplyFactor(dur[s], st.duration));
        pitch[s] = static_cast<int16_t>(ApplyFactor(pitch[s], st.pitch));
        contour[s] = static_cast<int16_t>(ApplyFactor(contour[s], st.contour));
    }
    // Parts without a step of their own are dropped: three steps on a phone of four parts leave
    // two parts, since the first step belongs to the start.
    const int parts = last < c ? last : c;
    const char code0 = static_cast<char>(p.b[PHO_OFF_CODE]),
               code1 = static_cast<char>(p.b[PHO_OFF_CODE + 1]);
    p.setPitch(pitch[0]);
    p.setContour(contour[0]);
    // Follows the pitch as stored, not as wanted. If the points are 100, 300 and 310 and the first
    // change is cut to 127, the second is taken from 227 and becomes 83, which brings the curve
    // back to 310.
    int prev = pitch[0];
    for (int k = 1; k <= parts; ++k) {
        int d = dur[k];
        if (d < 0 || d > 255) {
            SycMessage(
                SYC_ATTENTION,
                "pb de debordement de duree d'un segment de [%c%c] dans fichier:%s ligne:%d.\n",
                code0, code1, SYC_SOURCE, __LINE__);
            d = 255;
        }
        p.setDuration(k - 1, d);
        int change = pitch[k] - prev;
        if (change > 127 || change < -128) {
            SycMessage(SYC_ATTENTION,
                       "pb de debordement de difference de pitch sur un segment de [%c%c] dans "
                       "fichier:%s ligne:%d.\n",
                       code0, code1, SYC_SOURCE, __LINE__);
            change = ClampChange(change);
        }
        p.setPitchChange(k - 1, change);
        prev += change;
        p.setContourChange(k - 1, static_cast<int16_t>(contour[k] - contour[k - 1]));
    }
    p.setParts(parts);
}

// Runs the rules once over the first n phones and replaces the array by the result. A negative n
// selects the pass for external phonemes, those numbered from dictCount upwards, and its absolute
// value is the count. Returns the index of the last phone in the new array, or -1 when an inserted
// phone cannot be filled; the array is then not replaced, though units handled before that point
// are already changed.
int ApplyPhonemeRules(std::vector<PhoneSlot>& phones, int n, const ConcatRules& rules) {
    const bool external = n < 0;
    if (external) n = -n;
    // A count beyond the array is cut to its size. Slots from n onwards do not enter the result.
    if (n > static_cast<int>(phones.size())) n = static_cast<int>(phones.size());
    std::vector<PhoneSlot> out;
    out.reserve(static_cast<size_t>(3 * n));
    auto ofClass = [&](int phoneme) {
        return external ? phoneme >= rules.dictCount : phoneme < rules.dictCount;
    };
    int x = 0;
    while (x < n) {
        int result = 0;
        const ConcatRule* hit = nullptr;
        std::vector<Binding> bind;
        for (const ConcatRule& rule : rules.phonemeRules) {
            // Each rule starts with an empty list, because MatchRule can leave bindings behind
            // when the focus matched but a context failed.
            std::vector<Binding> b;
            result = MatchRule(phones, rule, x, n, rules, &b);
            if (result > 0) {
                hit = &rule;
                bind = std::move(b);
                // For a phone of the class this pass is meant for, the first matching rule in the
                // list wins.
                if (ofClass(phones[static_cast<size_t>(x)].phoneme)) break;
            } else {
                hit = nullptr;
            }
        }
        if (result == 0 || hit == nullptr) {
            out.push_back(phones[static_cast<size_t>(x)]);
            ++x;
            continue;
        }
        const int len = result;
        std::vector<NewObject> objs = Instantiate(*hit, bind);
        const int m = static_cast<int>(objs.size());
        // Old phones and new objects are paired from the left. A focus of 2 with 3 objects
        // rewrites two phones and inserts one; a focus of 3 with 1 object rewrites one and deletes
        // two.
        const bool inserting = len < m;
        const int common = len < m ? len : m;
        for (int i = 0; i < common; ++i) {
            // Refers to the input array, so the left contexts of later matches see the phoneme as
            // rewritten here.
            PhoneSlot& s = phones[static_cast<size_t>(x + i)];
            const NewObject& o = objs[static_cast<size_t>(i)];
            // The copy in the binding lets a rule exchange two phones: the second still gets the
            // first one's old payload after the first was overwritten.
            if (!o.var.empty()) {
                const Binding* b = Bound(bind, o.var);
                if (b != nullptr) {
                    s.phoneme = b->phoneme;
                    s.unit->payload = b->payload;
                } else {
                    SycMessage(SYC_ATTENTION, "Pb d'instanciation de variable.\n");
                }
            } else if (o.name == "_") {
                // The phone is kept, and its steps count only in a rule that also inserts phones.
                if (inserting) ApplyProsody(s.unit->payload, o.steps);
            } else {
                s.phoneme = rules.phonemeIndex(o.name.c_str());
                ApplyProsody(s.unit->payload, o.steps);
            }
            s.unit->phoneme = static_cast<int16_t>(s.phoneme);
            out.push_back(s);
        }
        // Deleted phones are left out of the new array, while their units stay linked in the list,
        // marked with -1.
        for (int i = m; i < len; ++i)
            phones[static_cast<size_t>(x + i)].unit->phoneme = -1;
        if (inserting) {
            // The unit in last is the model for the inserted phones and stays put; after moves
            // along, so that several insertions end up in rule order.
            PhoneUnit* last = phones[static_cast<size_t>(x + len - 1)].unit;
            PhoneUnit* after = last;
            for (int i = len; i < m; ++i) {
                const NewObject& o = objs[static_cast<size_t>(i)];
                auto u = std::make_unique<PhoneUnit>();
                int phoneme;
                if (!o.var.empty()) {
                    const Binding* b = Bound(bind, o.var);
                    if (b == nullptr) {
                        SycMessage(SYC_ATTENTION, "Pb d'instanciation de variable.\n");
                        return -1;
                    }
                    phoneme = b->phoneme;
                    u->payload = b->payload;
                } else if (o.name == "_") {
                    if (i == len) return -1; // nothing to keep in an inserted place
                    phoneme = last->phoneme;
                    u->payload = last->payload;
                } else {
                    phoneme = rules.phonemeIndex(o.name.c_str());
                    u->payload = last->payload;
                    ApplyProsody(u->payload, o.steps);
                }
                u->phoneme = static_cast<int16_t>(phoneme);
                PhoneUnit* raw = u.get();
                // The new unit must take over the rest of the list before it is hooked in. The
                // other way round, assigning to after->next would destroy the units that follow.
                u->next = std::move(after->next);
                after->next = std::move(u);
                after = raw;
                out.push_back(PhoneSlot{phoneme, raw});
            }
        }
        // Moves past the focus alone. Inserted phones exist only in out, so this pass does not
        // match rules against them.
        x += len;
    }
    // No external phoneme may remain, whichever pass ran: leftovers become phoneme 0. A unit
    // already marked as deleted keeps its -1.
    for (PhoneSlot& s : out) {
        if (s.phoneme >= rules.dictCount) {
            SycMessage(SYC_ATTENTION,
                       " Le phoneme externe suivant %d n'a pas ete transforme par des reglesen "
                       "phoneme appartenant au "
                       "dico ",
                       s.phoneme);
            s.phoneme = 0;
            if (s.unit->phoneme != -1) s.unit->phoneme = 0;
        }
    }
    phones = std::move(out);
    return static_cast<int>(phones.size()) - 1;
}

namespace {

// Gives the number of key entries covered from depth on, 0 for no match. A leaf beyond the second
// entry fails, so a sequence of three elements cannot match.
int MatchUnit(const RuleExpr& e, const std::vector<int>& key, int depth, const ConcatRules& r) {
    switch (e.kind) {
    case EXPR_PHONEME:
    case EXPR_GROUP:
        return depth >= 0 && depth < 2 && Leaf(e, key[static_cast<size_t>(depth)], r) ? 1 : 0;
    case EXPR_SEQ: {
        const int f = MatchUnit(*e.first, key, depth, r);
        if (f == 0) return 0;
        const int g = MatchUnit(*e.second, key, depth + f, r);
        return g == 0 ? 0 : f + g;
    }
    case EXPR_ALT: {
        const int f = MatchUnit(*e.first, key, depth, r);
        return f != 0 ? f : MatchUnit(*e.second, key, depth, r);
    }
    default:
        std::fprintf(stderr, "Type de noeud non reconnu ! %s %d.\n", SYC_SOURCE, __LINE__);
        return 0;
    }
}

} // namespace

// The rules work in turn, each on the key as the earlier ones left it: if one rule makes {3, 7}
// into {3, 9}, a later rule for {3, 9} applies too. Keys of another length pass through unchanged.
std::vector<std::vector<int>> ApplyUnitRules(const std::vector<std::vector<int>>& keys,
                                             const ConcatRules& rules) {
    std::vector<std::vector<int>> out = keys;
    for (std::vector<int>& key : out) {
        if (key.size() != 2) continue;
        for (const ConcatRule& rule : rules.unitRules) {
            if (!rule.focus || MatchUnit(*rule.focus, key, 0, rules) == 0) continue;
            for (size_t i = 0; i < 2 && i < rule.objects.size(); ++i) {
                const NewObject& o = rule.objects[i];
                // A variable keeps the entry that already stands at its place.
                if (!o.var.empty()) continue;
                key[i] = rules.phonemeIndex(o.name.c_str());
            }
        }
    }
    return out;
}
