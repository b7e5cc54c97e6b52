// The German closed classes, as any grammar lists them: articles and
// determiners, pronouns, prepositions (with their fused forms),
// conjunctions, auxiliaries and modals, interrogatives and the common
// particles. Each class has its word-grammar category and the word class
// the phrasing task reads (all of them unaccented in its accent tree; the
// open classes take "%A"). Called by german-data's lexicon builder.
#pragma once

#include <string_view>
#include <vector>

namespace germanwords {

struct ClosedClass {
    const char* category; // the word grammar's symbol
    const char* wordClass; // the accepting state's class
    std::vector<std::string_view> words; // UTF-8
};

const std::vector<ClosedClass>& ClosedClasses();

} // namespace germanwords
