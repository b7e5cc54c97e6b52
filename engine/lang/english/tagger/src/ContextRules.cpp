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

bool one_of(const std::string& tag, const char* values) {
    return tag_in_list(tag, values);
}

bool holds(const ContextCond& c, const TagSentence& s, size_t i) {
    const long at = static_cast<long>(i) + c.pos;
    const bool before = at < 0, after = at >= static_cast<long>(s.size());
    const std::string& tags = before ? std::string(kBefore) : after ? std::string(kAfter) : s.tags[static_cast<size_t>(at)];
    const std::string& word = before ? std::string(kBefore) : after ? std::string(kAfter) : s.words[static_cast<size_t>(at)];
    switch (c.type) {
    case ContextCond::Tag:
        return one_of(first_tag(tags), c.value);
    case ContextCond::Word:
        return strcasecmp(word.c_str(), c.value) == 0;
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
