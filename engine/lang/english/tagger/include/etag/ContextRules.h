// The contextual rules of the English tagger: 202 rows applied rule by
// rule over the whole sentence, each looking at a token whose tag list is
// exactly `from` and up to three tokens either side ("STAART" before the
// sentence, "ENND" after it). A rule holds when every condition group
// holds, a group when any of its conditions does; a condition of type
// None ends a group, a group starting with one ends the list.
#pragma once

#include <cstdint>
#include <span>

namespace eng {

struct ContextCond {
    enum Type : int8_t {
        None = 0,
        Tag = 1,       // the first tag at pos is one of value's "/"-separated tags
        Word = 2,      // the token at pos equals value, ignoring case
        WordExact = 3, // the token at pos equals value exactly
        Start = 4,     // pos lies before the first token
        End = 5,       // pos lies after the last token
    };
    Type type = None;
    int8_t pos = 0; // -3 to +3
    const char* value = nullptr;
};

struct ContextRule {
    char cls; // 'n' tagged or 'y' unknown word
    const char* from;
    const char* to;
    ContextCond groups[3][4];
};

constexpr int CONTEXT_RULE_COUNT = 202;

std::span<const ContextRule> context_rules();

} // namespace eng
