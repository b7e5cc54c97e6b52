// Reader of a hunspell dictionary (the .aff suffix rules and the .dic
// word list, UTF-8) and the expansion of each listed word into its forms.
// Only what the Russian dictionary uses is read: SFX rules with
// one-character flags, their strip, add and condition; other .aff lines are
// skipped. Called by the russian-data tool and its tests; every line is
// checked (a bad rule or count is an error with its line number).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rudata {

struct SuffixRule {
    std::u32string strip, add;
    // The condition as a list of character sets matched against the end of
    // the word, one per character (an empty set with `negated` matches any).
    struct Slot {
        std::u32string chars;
        bool negated = false;
    };
    std::vector<Slot> condition;
};

struct Affixes {
    std::map<char32_t, std::vector<SuffixRule>> suffixes;
};

// One word of the list with its flags.
struct ListedWord {
    std::u32string word;
    std::u32string flags;
};

std::optional<Affixes> ParseAffixes(const std::string& text, std::string* error);
// The first line (the count) is skipped; lines without a word are too.
std::optional<std::vector<ListedWord>> ParseWordList(const std::string& text, std::string* error);

// The word itself and every form its flags' rules make, without repeats,
// the word first.
std::vector<std::u32string> Forms(const ListedWord& w, const Affixes& a);

std::u32string FromUtf8(const std::string& s);
std::string ToUtf8(const std::u32string& s);

} // namespace rudata
