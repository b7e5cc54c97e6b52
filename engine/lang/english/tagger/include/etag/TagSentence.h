// One sentence as the English tagger's steps see it: three parallel arrays
// of the tokens' texts, their tag lists ("" while a token has none) and
// their classes ('y' untagged or unknown word, 'n' tagged, 'p' untagged
// punctuation). Built by the tagger task per sentence; every step changes
// tags and classes in place, and the tag that leaves is the first of a list.
#pragma once

#include <string>
#include <vector>

#include "engcommon/LexiconStore.h"

namespace eng {

struct TagSentence {
    std::vector<std::string> words;
    std::vector<std::string> tags;
    std::vector<char> classes;

    size_t size() const { return words.size(); }
    void add(std::string word, std::string tag, char cls) {
        words.push_back(std::move(word));
        tags.push_back(std::move(tag));
        classes.push_back(cls);
    }
};

// The steps, in the order the task runs them.
void tag_punctuation(TagSentence& s);
void tag_from_lexicon(const LexiconFiles& lex, TagSentence& s);
void guess_unknown(TagSentence& s);
void apply_lexical_rules(const LexiconFiles& lex, TagSentence& s, bool verbose);
void apply_contextual_rules(TagSentence& s);
void keep_first_tag(TagSentence& s, bool verbose);
// The check of option c: reports each alternative of `tags` that the
// lexicon's list for `word` lacks; the given tag is kept.
void check_given_tag(const LexiconFiles& lex, const std::string& word, const std::string& tags);

// Every step in order (the task's tagging of one sentence).
void tag_sentence(const LexiconFiles& lex, TagSentence& s, bool verbose);

std::string lower_case(const std::string& word);

} // namespace eng
