// apply_lexical_rules (see TagSentence.h): every rule of the table tried in
// order on every unknown word; a matching rule puts its tag in front
// unless the list already holds it or its from-condition is not the whole
// list, so the last matching rule's tag ends up first.
#include <strings.h>

#include <cstring>

#include "engcommon/LexiconStore.h"
#include "etag/LexicalRules.h"
#include "etag/TagLists.h"
#include "etag/TagSentence.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

constexpr const char* kWhere = "TAGGER/LEXICALS";

bool same_ignoring_case(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

bool ends_ignoring_case(const std::string& w, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return w.size() >= n && strcasecmp(w.c_str() + (w.size() - n), suffix) == 0;
}

// `text` cut to the rule texts' limit, reporting `what` when it was longer.
std::string bounded(std::string text, const char* what, int line) {
    if (text.size() > static_cast<size_t>(LEX_RULE_TEXT_MAX)) {
        SycMessage(SYC_ATTENTION, "%s (%d): %s\n", kWhere, line, what);
        text.resize(LEX_RULE_TEXT_MAX);
    }
    return text;
}

// head + tail cut to the limit, reporting `what` when it was longer.
std::string joined(const std::string& head, const std::string& tail, const char* what) {
    return bounded(head + tail, what, __LINE__);
}

// The rest of a word for kinds 8 and 9, or "" with a report when too long.
bool rest_fits(const std::string& rest) {
    if (rest.size() <= static_cast<size_t>(LEX_RULE_TEXT_MAX)) return true;
    SycMessage(SYC_ATTENTION, "%s (%d): word too long\n", kWhere, __LINE__);
    return false;
}

bool matches(const LexiconFiles& lex, const LexicalRule& r, const TagSentence& s, size_t i) {
    const std::string& w = s.words[i];
    const char* arg = r.argument;
    const size_t n = std::strlen(arg);
    switch (r.kind) {
    case LexKind::Contains:
        return n > 0 && w.find_first_of(arg) != std::string::npos;
    case LexKind::Is:
        return same_ignoring_case(w, arg);
    case LexKind::Starts:
        return w.compare(0, n, arg) == 0 && w.size() >= n;
    case LexKind::Ends:
        return ends_ignoring_case(w, arg);
    case LexKind::After:
        return same_ignoring_case(i == 0 ? std::string("S-T-A-R-T") : s.words[i - 1], arg);
    case LexKind::Before:
        return same_ignoring_case(i + 1 >= s.size() ? std::string("E-N-D") : s.words[i + 1], arg);
    case LexKind::AddPref: {
        const std::string text = bounded(arg, "temporary prefix too long", __LINE__);
        return lex_has_word(lex, lower_case(joined(text, w, "word plus temporary prefix too long")).c_str()) == 1;
    }
    case LexKind::AddSuf: {
        const std::string text = bounded(w, "word too long", __LINE__);
        return lex_has_word(lex, lower_case(joined(text, arg, "word plus temporary suffix too long")).c_str()) == 1;
    }
    case LexKind::DelPref:
        if (w.size() < n || w.compare(0, n, arg) != 0) return false;
        return rest_fits(w.substr(n)) && lex_has_word(lex, lower_case(w.substr(n)).c_str()) == 1;
    case LexKind::DelSuf:
        if (!ends_ignoring_case(w, arg)) return false;
        return rest_fits(w.substr(0, w.size() - n)) &&
               lex_has_word(lex, lower_case(w.substr(0, w.size() - n)).c_str()) == 1;
    }
    return false;
}

} // namespace

void apply_lexical_rules(const LexiconFiles& lex, TagSentence& s, bool verbose) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.classes[i] != 'y') continue;
        for (const LexicalRule& r : lexical_rules()) {
            if (!matches(lex, r, s, i)) continue;
            std::string& list = s.tags[i];
            if (tag_position(r.to, list) != 0) continue;
            if (r.from[0] && list != r.from) continue;
            list = list.empty() ? std::string(r.to) : std::string(r.to) + "/" + list;
            if (verbose)
                SycMessage(SYC_TRACE, "Lexical Rule: %s %s %s %d --> %s/%s\n", r.from, r.to,
                           r.argument, static_cast<int>(r.kind), s.words[i].c_str(), list.c_str());
        }
    }
}

} // namespace eng
