// rebracket and apply_rebracket (see Bracketing.h). Positions are indices
// into the parse; kNone marks a bracket search that failed or an element
// that is not there, and a rule with a kNone anywhere is not applied.
#include <cstring>

#include "enlp/Bracketing.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

// Reshapes a bracketed tag sequence by moving brackets it already has, so the tags keep their
// order and the parse its length. rebracket tries the rules in table order on neighbouring tags,
// so a later rule works on the result of earlier ones. apply_rebracket finds all its positions
// first, and only then moves one bracket outward over a neighbouring element and its partner
// inward. A rule that fails leaves the parse as it was.
constexpr long kNone = -1;

bool is_bracket(const char* e) {
    return is_open(e) || is_close(e);
}

long matching(const Parse& p, long from, int dir) {
    // `from` itself is not counted: from a bracket facing `dir` this finds its partner, from a tag
    // or a bracket facing the other way the edge of the enclosing constituent.
    int depth = 1;
    for (long i = from + dir; i >= 0 && i < static_cast<long>(p.size()); i += dir) {
        if (is_open(p[static_cast<size_t>(i)])) depth += dir;
        if (is_close(p[static_cast<size_t>(i)])) depth -= dir;
        if (depth == 0) return i;
    }
    SycMessage(SYC_ATTENTION, "[matching_bracket] Something is seriously wrong\n");
    return kNone;
}

long close_after(const Parse& p, long at) {
    return at == kNone ? kNone : matching(p, at, +1);
}
long open_before(const Parse& p, long at) {
    return at == kNone ? kNone : matching(p, at, -1);
}

// The far end of the element next to `at` in direction `d`.
long extent(const Parse& p, long at, int d) {
    if (at == kNone) return kNone;
    const long q = at + d;
    if (q < 0 || q >= static_cast<long>(p.size())) return kNone;
    const char* e = p[static_cast<size_t>(q)];
    if (!is_bracket(e)) return q;
    if (d > 0 && is_open(e)) return close_after(p, q);
    if (d < 0 && is_close(e)) return open_before(p, q);
    // The neighbour is the enclosing constituent's own edge, so there is no element on this side.
    return kNone;
}

// `to` is the index after the erase. Elements outside the span from `from` to `to` do not shift.
void move(Parse& p, long from, long to) {
    const char* e = p[static_cast<size_t>(from)];
    p.erase(p.begin() + from);
    p.insert(p.begin() + to, e);
}

bool valid(const Parse& p, std::initializer_list<long> positions) {
    for (long v : positions)
        if (v < 0 || v >= static_cast<long>(p.size())) return false;
    return true;
}

void tag_positions(const Parse& p, std::vector<size_t>& tags) {
    tags.clear();
    for (size_t i = 0; i < p.size(); ++i)
        if (!is_bracket(p[i])) tags.push_back(i);
}

bool matches(const char* pattern, const char* tag) {
    // An empty pattern matches any tag.
    return pattern[0] == 0 || (pattern[0] == tag[0] && std::strcmp(pattern, tag) == 0);
}

} // namespace

bool apply_rebracket(Parse& p, const RebracketRule& rule, size_t xs, size_t ys) {
    const long x = static_cast<long>(xs), y = static_cast<long>(ys);
    long firstOpen = kNone, lastClose = kNone, closeBeforeOpen = kNone;
    for (long i = x; i <= y; ++i) {
        const char* e = p[static_cast<size_t>(i)];
        if (is_open(e) && firstOpen == kNone) firstOpen = i;
        if (is_close(e)) {
            lastClose = i;
            if (firstOpen == kNone) closeBeforeOpen = i;
        }
    }
    const bool plus = rule.operation[0] == '+';
    const bool close = rule.bracket[0] == ')';
    if (plus && close) {
        const long t = firstOpen != kNone ? firstOpen : lastClose != kNone ? lastClose + 1 : y;
        const long o = open_before(p, t);
        const long c = close_after(p, o);
        const long h = extent(p, o, -1);
        if (!valid(p, {t, o, c, h})) return false;
        // For ( ( DT ( NN VBD ) ) . ) with x = 4 and y = 5: t = 5, o = 3, c = 6, h = 2, giving ( (
        // ( DT NN ) VBD ) . ). The first move shifts only h to o, so t and c still hold.
        move(p, o, h);
        move(p, c, t);
        return true;
    }
    if (plus) {
        const long b = firstOpen != kNone ? firstOpen - 1 : lastClose != kNone ? lastClose : x;
        const long c = close_after(p, b);
        const long o = open_before(p, c);
        const long h = extent(p, c, +1);
        if (!valid(p, {b, c, o, h})) return false;
        move(p, c, h);
        move(p, o, b);
        return true;
    }
    if (close) {
        // The last ")" before any "(" closes the outermost constituent that ends between the tags.
        const long b = closeBeforeOpen;
        if (b == kNone) return false;
        const long f = extent(p, b, -1);
        const long o = open_before(p, b);
        const long h = extent(p, b, +1);
        if (!valid(p, {f, o, h}) || !valid(p, {f - 1})) return false;
        move(p, b, h);
        // Taking out the "(" shifts the element at f down by one, so f - 1 puts the bracket right
        // before it.
        move(p, o, f - 1);
        return true;
    }
    const long b = firstOpen;
    if (b == kNone) return false;
    const long f = extent(p, b, +1);
    const long c = close_after(p, b);
    const long h = extent(p, b, -1);
    if (!valid(p, {f, c, h}) || !valid(p, {f + 1})) return false;
    move(p, b, h);
    move(p, c, f + 1);
    return true;
}

void rebracket(Parse& p, bool verbose) {
    int number = 0;
    // The tags' positions change only where a rule is applied.
    std::vector<size_t> tags;
    tag_positions(p, tags);
    for (const RebracketRule& rule : rebracket_rules()) {
        for (size_t k = 0; k + 1 < tags.size(); ++k) {
            const size_t x = tags[k], y = tags[k + 1];
            if (!matches(rule.left, p[x]) || !matches(rule.right, p[y])) continue;
            if (!apply_rebracket(p, rule, x, y)) continue;
            if (verbose)
                SycMessage(SYC_TRACE, "[rebracket] Rule: %d matches the pattern, between %d and %d\n",
                           number, static_cast<int>(x), static_cast<int>(y));
            // The number of tags is unchanged, so k carries on with the next pair, but the
            // brackets moved and old positions could be wrong.
            tag_positions(p, tags);
        }
        ++number;
    }
}

} // namespace eng
