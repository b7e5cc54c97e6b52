// parse_rules_text (see Rules.h): the rules file's tokens and sections.
// Tokens are separated by blanks, tabs, newlines and commas; "{" and "}"
// are tokens of their own; a double quote opens and closes a stretch that
// belongs to the token (quotes dropped, so "" is an empty token). Each
// section is its keyword, two unexamined tokens, its body and two more
// unexamined tokens. Messages go out at level 2 from TRANSCRIBER/XSCRULES.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "exsc/Rules.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

// Turns the text of a rules file into a RuleSet in one forward pass. parse_rules_text gives the
// text to a Reader, whose run takes a keyword at a time and lets section read the body through
// token, number and skip. Counts and sizes must come before the bodies they limit. Numbers that
// point into other sections are compared after the text is used up. The first failure sends a
// message and passes false back up.
constexpr const char* kWhere = "TRANSCRIBER/XSCRULES";

struct Tokens {
    std::string_view text;
    size_t at = 0;

    static bool sep(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ','; }
    // False at the end of the text.
    bool next(std::string& tok) {
        tok.clear();
        while (at < text.size() && sep(text[at]))
            ++at;
        if (at >= text.size()) return false;
        if (text[at] == '{' || text[at] == '}') {
            tok = text[at++];
            return true;
        }
        bool quoted = false;
        while (at < text.size()) {
            const char c = text[at];
            // Quotes may open in the middle of a token: a"b c"d gives ab cd. A quote left open
            // takes in the rest of the text.
            if (c == '"') {
                quoted = !quoted;
                ++at;
                continue;
            }
            // The character that ends the token is left in place, so A{ gives A now and { on the
            // next call.
            if (!quoted && (sep(c) || c == '{' || c == '}')) break;
            tok += c;
            ++at;
        }
        // True even for an empty token, which is how "" differs from the end of the text.
        return true;
    }
};

// The values index both kKeywords and seen, so the keywords must stand in this same order.
enum Section {
    kVersion,
    kNumCorr,
    kNumGraph,
    kNumRules,
    kMemCorr,
    kMemRules,
    kCorr,
    kRules,
    kSections
};
const char* const kKeywords[kSections] = {
    "Trans_Rules_Version", "Num_Correspondences", "Num_Graphemes",     "Num_Trans_Rules",
    "Memory_size_Correspondences", "Memory_size_Rules", "Correspondences", "Rules"};

struct Reader {
    Tokens toks;
    RuleSet& set;
    bool seen[kSections] = {};
    bool groupSeen[RULE_GROUPS] = {};
    long groupSize[RULE_GROUPS] = {};
    long n = 0, r = 0, textSize = 0, ruleCells = 0;
    // What remains of textSize and ruleCells while the bodies are read.
    long textLeft = 0, cellsLeft = 0;

    // Returns false so that a check can report and give up in one statement. The format in what
    // must take kWhere first and the line second.
    bool fail(int line, const char* what) {
        SycMessage(SYC_ATTENTION, what, kWhere, line);
        return false;
    }
    // For places where a token must follow. run calls toks.next itself, because the text may end
    // between sections.
    bool token(std::string& tok) {
        if (toks.next(tok)) return true;
        return fail(__LINE__, "%s (%d): format error (underspecified)\n");
    }
    bool skip(int count) {
        std::string tok;
        for (int i = 0; i < count; ++i)
            if (!token(tok)) return false;
        return true;
    }
    // A whole decimal number in [lo, hi].
    bool number(long lo, long hi, long& v, const char* bad) {
        std::string tok;
        if (!token(tok)) return false;
        // strtol sets errno on overflow but does not clear it, so an old value would make a good
        // number fail.
        errno = 0;
        char* end = nullptr;
        v = std::strtol(tok.c_str(), &end, 10);
        // The empty token needs its own test: strtol gives 0 for it with end at the terminator. A
        // token such as 12x fails on *end.
        if (tok.empty() || *end || errno || v < lo || v > hi) return fail(__LINE__, bad);
        return true;
    }
    bool take_text(const std::string& s) {
        // A text costs its length plus one: grapheme ab with phones x takes 3 + 2 = 5 from
        // textLeft.
        const long need = static_cast<long>(s.size()) + 1;
        if (need > textLeft) return fail(__LINE__, "%s (%d): memory block full\n");
        textLeft -= need;
        return true;
    }
    bool correspondences() {
        // Entry 0 is an empty filler that costs no text. It makes a correspondence's number its
        // index and leaves 0 free to end a context.
        set.correspondences.assign(1, Correspondence{});
        textLeft = textSize;
        for (long i = 1; i <= n; ++i) {
            long num = 0;
            Correspondence c;
            if (!skip(1) || !number(LONG_MIN, LONG_MAX, num, "%s (%d): format error (Correspondences)\n"))
                return false;
            if (num != i) return fail(__LINE__, "%s (%d): format error (Correspondences)\n");
            if (!token(c.grapheme) || !token(c.phones) || !skip(1)) return false;
            // An empty grapheme would match without advancing.
            if (c.grapheme.empty()) return fail(__LINE__, "%s (%d): format error (Correspondences)\n");
            if (!take_text(c.grapheme) || !take_text(c.phones)) return false;
            set.correspondences.push_back(std::move(c));
        }
        return true;
    }
    bool graphemes(int group) {
        std::vector<GroupEntry>& g = set.groups[static_cast<size_t>(group)];
        const char* bad = "%s (%d): format error (Graphemes)\n";
        for (long i = 0; i < groupSize[group]; ++i) {
            long c = 0, first = 0, end = 0;
            // The upper limits keep the casts below from losing bits. Whether the numbers fit n
            // and r is left to cross_check, as those may not be known yet.
            if (!skip(1) || !number(1, UINT16_MAX, c, bad) || !number(0, INT32_MAX, first, bad) ||
                !number(0, INT32_MAX, end, bad) || !skip(1))
                return false;
            g.push_back({static_cast<uint16_t>(c), static_cast<uint32_t>(first),
                         static_cast<uint32_t>(end)});
        }
        return true;
    }
    bool context(std::vector<uint16_t>& ctx, bool left) {
        for (;;) {
            long c = 0;
            if (!number(0, UINT16_MAX, c, "%s (%d): format error (Rules)\n")) return false;
            if (c == 0) break;
            // Tested before adding, so a context may hold RULE_CONTEXT_MAX numbers and then its
            // closing 0.
            if (ctx.size() >= static_cast<size_t>(RULE_CONTEXT_MAX)) {
                SycMessage(SYC_ATTENTION,
                           left ? "%s (%d): CONTEXT_SIZE too small (< %d)\n"
                                : "%s (%d): CONTEXT_SIZE too small(< &d)\n",
                           kWhere, __LINE__, static_cast<int>(ctx.size()) + 1);
                return false;
            }
            ctx.push_back(static_cast<uint16_t>(c));
        }
        // The closing 0 is counted though not stored: 5 7 0 takes 3 cells, and an empty context
        // takes 1.
        const long need = static_cast<long>(ctx.size()) + 1;
        if (need > cellsLeft) return fail(__LINE__, "%s (%d): memory block full\n");
        cellsLeft -= need;
        return true;
    }
    bool rules() {
        cellsLeft = ruleCells;
        set.rules.clear();
        for (long i = 0; i < r; ++i) {
            TransRule rule;
            long w = 0;
            if (!skip(2) || !context(rule.left, true) || !skip(2) || !context(rule.right, false) ||
                !skip(1) || !number(INT32_MIN, INT32_MAX, w, "%s (%d): format error (Rules)\n") ||
                !skip(1))
                return false;
            rule.weight = static_cast<int32_t>(w);
            // Rules keep the order of the text, since group entries refer to them by position.
            set.rules.push_back(std::move(rule));
        }
        return true;
    }
    // The group of "punct_graphemes" (0) or "X_graphemes" (1-26); -1 for
    // another grapheme keyword, -2 for no grapheme keyword.
    static int grapheme_group(const std::string& k) {
        if (k == "punct_graphemes") return 0;
        // The length test comes first so that size - 10 cannot wrap. C_graphemes gives 3;
        // AB_graphemes has the ending but no group, so it gives -1.
        if (k.size() > 10 && k.compare(k.size() - 10, 10, "_graphemes") == 0)
            return k.size() == 11 && k[0] >= 'A' && k[0] <= 'Z' ? k[0] - 'A' + 1 : -1;
        return -2;
    }
    bool section(const std::string& k) {
        const int group = grapheme_group(k);
        if (group != -2) {
            if (!seen[kNumGraph]) return fail(__LINE__, "%s (%d): format error (keyword)\n");
            if (group < 0 || groupSeen[group])
                return fail(__LINE__, "%s (%d): format error (Graphemes)\n");
            groupSeen[group] = true;
            return skip(2) && graphemes(group) && skip(2);
        }
        int s = 0;
        while (s < kSections && k != kKeywords[s])
            ++s;
        // An unknown keyword leaves s at kSections, and testing that first keeps seen[s] in range.
        // A repeated section is refused, as are the two bodies whose count or memory size has not
        // been read.
        const bool ready = s < kSections && !seen[s] &&
                           (s != kCorr || (seen[kNumCorr] && seen[kMemCorr])) &&
                           (s != kRules || (seen[kNumRules] && seen[kMemRules]));
        if (!ready) return fail(__LINE__, "%s (%d): format error (keyword)\n");
        seen[s] = true;
        if (!skip(2)) return false;
        const char* bad = "%s (%d): format error (keyword)\n";
        bool ok = true;
        switch (s) {
        case kVersion: ok = token(set.version); break;
        case kNumCorr: ok = number(0, UINT16_MAX, n, bad); break;
        case kNumGraph:
            // The sizes come in group order, punctuation and then A to Z. After a bad one ok stops
            // the reading, so one message goes out.
            for (long& g : groupSize)
                if (ok) ok = number(0, INT32_MAX, g, bad);
            break;
        case kNumRules: ok = number(0, INT32_MAX, r, bad); break;
        case kMemCorr: ok = number(0, INT32_MAX, textSize, bad); break;
        case kMemRules: ok = number(0, INT32_MAX, ruleCells, bad); break;
        case kCorr: ok = correspondences(); break;
        case kRules: ok = rules(); break;
        }
        return ok && skip(2);
    }
    bool run() {
        std::string k;
        while (toks.next(k))
            if (!section(k)) return false;
        // A group needs its section even when its size is 0.
        for (bool g : groupSeen)
            if (!g) return fail(__LINE__, "%s (%d): format error (Graphemes)\n");
        // The declared memory sizes must be used up exactly; one that is merely large enough fails
        // too.
        if (!seen[kVersion] || !seen[kCorr] || !seen[kRules] || textLeft != 0 || cellsLeft != 0)
            return fail(__LINE__, "%s (%d): format error (underspecified)\n");
        return cross_check();
    }
    // Numbers that refer to sections read in any order.
    bool cross_check() {
        // number has already refused a correspondence of 0. An endRule equal to r passes although
        // the last rule is r - 1, and firstRule may equal endRule.
        for (const std::vector<GroupEntry>& g : set.groups)
            for (const GroupEntry& e : g)
                if (e.correspondence > n || e.firstRule > e.endRule || e.endRule > r)
                    return fail(__LINE__, "%s (%d): format error (Graphemes)\n");
        for (const TransRule& rule : set.rules)
            for (const auto* ctx : {&rule.left, &rule.right})
                for (uint16_t c : *ctx)
                    if (c > n) return fail(__LINE__, "%s (%d): format error (Rules)\n");
        return true;
    }
};

} // namespace

bool parse_rules_text(std::string_view text, RuleSet& out) {
    out = RuleSet{};
    Reader reader{{text, 0}, out};
    if (reader.run()) return true;
    // Drops what was read before the failure, so the caller gets a whole set or an empty one.
    out = RuleSet{};
    return false;
}

} // namespace eng
