// The punctuation, symbol and suffix rules of the Italian tagger (see
// ItaTagRules.h). Called by the tagging pass of ieti for every cell.
#include "ItaTagRules.h"

#include <cstring>

namespace ita {
namespace {

// Picks a tag for a mark, a one-character symbol or a word by table row, character set or ending.
// The look-ups for marks and symbols keep no state and give null when nothing fits. The word rules
// read and rewrite the caller's flags, so words must be passed in text order.
struct PunctRow {
    const char* text;
    const char* tag;
};

// Exact texts first, in the order they are tried.
constexpr PunctRow kPunct[] = {
    {"!", "."}, {".", "."},  {";", "."},  {"\"", "\""}, {"'", "''"}, {"(", "("},   {"[", "("},
    {"{", "("}, {")", ")"},  {"]", ")"},  {"}", ")"},   {",", ","},  {"-", ":"},   {":", ":"},
    {"?", "?"}, {"`", "``"}, {":-", ":"}, {"...", ":"}, {"--", ":"}, {"``", "``"}, {"''", "''"},
};

// Longer marks made only of these characters.
constexpr char kColonSet[] = "\")}]'({[` ,:;-\t";
constexpr char kStopSet[] = "\")}]'({[` .!?-\t";

bool made_of(const char* text, const char* set) {
    return text[0] != 0 && text[std::strspn(text, set)] == 0;
}

bool ends_with(const std::string& w, const char* tail) {
    const size_t n = std::strlen(tail);
    return w.size() >= n && w.compare(w.size() - n, n, tail) == 0;
}

} // namespace

const char* punct_tag(const char* punct) {
    for (const PunctRow& r : kPunct)
        if (std::strcmp(punct, r.text) == 0) return r.tag;
    // The two sets share quotes, brackets, blank, dash and tab, so their order matters: a lone run
    // of those gives ":". "!!" fails here on "!" and gets "." from the next test.
    if (made_of(punct, kColonSet)) return ":";
    if (made_of(punct, kStopSet)) return ".";
    return nullptr;
}

const char* symbol_tag(const char* word) {
    if (word[0] == 0 || word[1] != 0) return nullptr;
    switch (word[0]) {
    case '#':
        return "##";
    case '$':
        return "$$";
    case '%':
    case '/':
    case '<':
    case '>':
    case '@':
    case '\\':
        return "@%";
    case '&':
        return "&&";
    case '*':
        return "**";
    case '=':
        return "==";
    default:
        return nullptr;
    }
}

std::string word_tag(const char* word, const char* lexicon, TagFlags& f) {
    if (lexicon != nullptr) {
        const std::string tag = lexicon;
        const char second = tag.size() >= 2 ? tag[1] : 0;
        // Other second letters, as in "FW", leave the three flags as they were. b is not cleared
        // here, but it has no effect while a is false.
        if (tag.size() < 2 || second == 'C' || second == 'P' || tag == "FR") {
            f.c = true;
            f.a = false;
        } else if (second == 'A' || second == 'D' || second == 'S') {
            f.a = true;
            f.b = false;
            f.c = false;
        }
        return tag;
    }
    const std::string w = word;
    std::string tag = "CW";
    if (ends_with(w, "ino")) {
        if (f.c) tag = "CV";
    } else if (ends_with(w, "ano") || ends_with(w, "ero")) {
        tag = f.a ? "CN" : "CW";
    } else if (ends_with(w, "ono")) {
        tag = !f.b && f.a ? "CN" : "CW";
    }
    // The flags change only after the tag is chosen, because the tag depends on the words before.
    // After "il" (a set, b clear) "sono" is CN; after "libro" (both set) it is CW.
    f.b = false;
    f.c = ends_with(w, "e") || ends_with(w, "i") || ends_with(w, "\xE0");
    if (ends_with(w, "o")) {
        f.a = true;
        f.b = true;
    } else {
        f.a = false;
    }
    return tag;
}

} // namespace ita
