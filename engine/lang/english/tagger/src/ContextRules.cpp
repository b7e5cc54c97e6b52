// apply_contextual_rules (see ContextRules.h): each rule over the whole
// sentence from left to right, so that a change at one token is seen by
// the rule's test at the following tokens and by every later rule.
#include <strings.h>

#include "etag/ContextRules.h"
#include "etag/TagLists.h"
#include "etag/TagSentence.h"

namespace eng {
namespace {

constexpr const char* kBefore = "STAART";
constexpr const char* kAfter = "ENND";

// The first alternative of a tag list, as first_tag gives it.
std::string_view first_of(std::string_view list) {
    const size_t start = !list.empty() && list[0] == '/' ? 1 : 0;
    const size_t end = list.find('/', start);
    return list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool holds(const ContextCond& c, const TagSentence& s, size_t i) {
    const long at = static_cast<long>(i) + c.pos;
    const bool before = at < 0, after = at >= static_cast<long>(s.size());
    // Views, not copies: every view ends in a NUL (a literal or a string's
    // own), as strcasecmp needs.
    const std::string_view tags = before  ? std::string_view(kBefore)
                                  : after ? std::string_view(kAfter)
                                          : std::string_view(s.tags[static_cast<size_t>(at)]);
    const std::string_view word = before  ? std::string_view(kBefore)
                                  : after ? std::string_view(kAfter)
                                          : std::string_view(s.words[static_cast<size_t>(at)]);
    switch (c.type) {
    case ContextCond::Tag:
        return tag_in_list(first_of(tags), c.value);
    case ContextCond::Word:
        return strcasecmp(word.data(), c.value) == 0;
    case ContextCond::WordExact:
        return word == c.value;
    case ContextCond::Start:
        return before;
    case ContextCond::End:
        return after;
    case ContextCond::None:
        break;
    }
    return false;
}

bool rule_holds(const ContextRule& r, const TagSentence& s, size_t i) {
    for (const auto& group : r.groups) {
        if (group[0].type == ContextCond::None) break;
        bool any = false;
        for (const ContextCond& c : group) {
            if (c.type == ContextCond::None) break;
            if (holds(c, s, i)) {
                any = true;
                break;
            }
        }
        if (!any) return false;
    }
    return true;
}

} // namespace

void apply_contextual_rules(TagSentence& s) {
    for (const ContextRule& r : context_rules()) {
        for (size_t i = 0; i < s.size(); ++i) {
            // The first letters first: most tags differ there, and no
            // length of r.from is taken for them.
            if (s.classes[i] != r.cls || s.tags[i][0] != r.from[0] || s.tags[i] != r.from) continue;
            if (!rule_holds(r, s, i)) continue;
            if (const int at = tag_position(r.to, s.tags[i]))
                tag_to_front(s.tags[i], at);
            else if (s.classes[i] == 'y')
                s.tags[i] = std::string(r.to) + "/" + s.tags[i];
        }
    }
}

} // namespace eng
