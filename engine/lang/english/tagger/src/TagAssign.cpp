// The tagger's steps before and after the rules (see TagSentence.h): fixed
// tags of punctuation marks and symbols, the lexicon's tag lists, the
// guess of an unknown word from its spelling, the choice of the first tag
// and the check of given tags. A one-character punctuation mark outside
// the fixed table gets "SYM", so that every later step finds a list.
#include <cctype>
#include <cstring>
#include <vector>

#include "engcommon/LexEntry.h"
#include "etag/LexicalRules.h"
#include "etag/TagLists.h"
#include "etag/TagSentence.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

bool ends_with(const std::string& w, const char* suffix) {
    const size_t n = std::strlen(suffix);
    // The length test must come first: size_t has no negative values, so w.size() - n would wrap
    // around for a word shorter than the suffix and compare would throw.
    return w.size() >= n && w.compare(w.size() - n, n, suffix) == 0;
}

bool made_of(const std::string& w, const char* chars) {
    // find_first_not_of finds nothing in an empty word either, so without the first test an empty
    // word would count as made of any set.
    return !w.empty() && w.find_first_not_of(chars) == std::string::npos;
}

// The fixed tag of a one-character symbol word, or null.
const char* symbol_tag(char c) {
    // Each list starts with SYM, so keep_first_tag ends on SYM unless a rule has moved another
    // alternative ahead of it, as happens to "$", whose final tag is "$".
    switch (c) {
    case '#': return "SYM/#";
    case '$': return "SYM/$";
    case '%': case '/': case '<': case '>': case '@': case '\\': return "SYM/NN";
    case '&': return "SYM/CC";
    case '*': return "SYM/VBZ/CC";
    case '=': return "SYM/VBZ";
    default: return nullptr;
    }
}

// The fixed tag of a one-character punctuation mark, or null.
const char* punct_tag(char c) {
    switch (c) {
    case '!': case '.': case '?': return ".";
    case '"': return "\"";
    case '(': case '[': case '{': return "(";
    case ')': case ']': case '}': return ")";
    case ',': return ",";
    case '-': case ':': case ';': return ":";
    default: return nullptr;
    }
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// One or more digits followed by exactly st, nd, rd or th.
bool is_ordinal(const std::string& w) {
    size_t i = 0;
    while (i < w.size() && is_digit(w[i]))
        ++i;
    // Two characters must be left after the digits: "21st" stops at i = 2 with size 4, while
    // "1,000th" stops at the comma with i = 1 and is refused.
    if (i == 0 || w.size() != i + 2) return false;
    const std::string tail = w.substr(i);
    return tail == "st" || tail == "nd" || tail == "rd" || tail == "th";
}

// An optional "-", digits, commas and periods with a digit among them,
// then nothing or "s".
bool is_number(const std::string& w) {
    size_t i = w.size() > 0 && w[0] == '-' ? 1 : 0;
    bool digit = false;
    for (; i < w.size() && (is_digit(w[i]) || w[i] == ',' || w[i] == '.'); ++i)
        digit = digit || is_digit(w[i]);
    // The digit flag refuses "-" or "," alone. For "1990s" the loop stops at i = 4, the last
    // character, and the "s" is accepted; "-5.2" runs to the end from i = 1.
    return digit && (i == w.size() || (i + 1 == w.size() && w[i] == 's'));
}

// The unknown-word suffixes' lengths, counted once: every unknown word
// tries the rows in turn.
const std::vector<size_t>& suffix_lengths() {
    // Entry i belongs to row i of the table, and guess indexes both with the same i, so the order
    // here must stay that of the rows.
    static const std::vector<size_t> lengths = [] {
        std::vector<size_t> out;
        for (const SuffixRow& row : unknown_word_suffixes())
            out.push_back(std::strlen(row.suffix));
        return out;
    }();
    return lengths;
}

// Tries the capital letter, then the suffix table, then the fixed endings; the first that fits
// decides. Away from a sentence start, B to Y as first letter gives a proper noun. A capital A or
// Z goes on to the later tests: "Amsterdam" gets "NN".
std::string guess(const std::string& w, bool sentenceStart) {
    if (!sentenceStart && !w.empty() && w[0] >= 'B' && w[0] <= 'Y')
        return ends_with(w, "'s") ? "NNP|POS/NNP|VBZ" : "NNP";
    const size_t vowel = w.find_first_of("aeiou");
    // Counts the characters after the first lower-case vowel. A suffix must fit in them: "ring"
    // has its vowel at 1 and a tail of 2, so a three-letter suffix is not tried on it. Without a
    // vowel the tail is 0.
    const size_t tail = vowel == std::string::npos ? 0 : w.size() - vowel - 1;
    const auto rows = unknown_word_suffixes();
    const std::vector<size_t>& lengths = suffix_lengths();
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t n = lengths[i];
        // The first fitting row wins, so the table has to list longer suffixes before shorter ones
        // that they end in.
        if (n <= tail && w.size() >= n && w.compare(w.size() - n, n, rows[i].suffix, n) == 0)
            return rows[i].tags;
    }
    // From here on the order matters, because the last "s" rule would also take "1990s", "glass",
    // "fungus" and "x's" and call them plural nouns or verbs.
    if (is_ordinal(w)) return "JJ/NN/RB";
    if (is_number(w)) return "CD/NN";
    if (ends_with(w, "ss") || ends_with(w, "us")) return "NN";
    if (ends_with(w, "'s")) return "NN|POS/NN|VBZ";
    if (ends_with(w, "s")) return "NNS/VBZ";
    return "NN";
}

} // namespace

std::string lower_case(const std::string& word) {
    std::string out = word;
    // tolower accepts only EOF or values of an unsigned char, and a plain char above 127 may be
    // negative, hence the cast.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Works on the class letters: 'p' is a mark still to be tagged, 'y' a word still without a settled
// list, 'n' a token that the lexicon and the guess pass over. After this step no 'p' is left.
void tag_punctuation(TagSentence& s) {
    bool openQuote = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const std::string& w = s.words[i];
        if (s.classes[i] == 'p') {
            const char* tag = nullptr;
            std::string quote;
            if (w.size() == 1) {
                tag = punct_tag(w[0]);
                if (w[0] == '`') {
                    tag = "``";
                    openQuote = true;
                } else if (w[0] == '\'') {
                    // After a word in "s" the mark may be a possessive or a closing quote, so both
                    // tags are kept with the likelier first: "dogs '" gives "POS/''", but "''/POS"
                    // if a single backquote came before. The doubled backquote does not set
                    // openQuote.
                    const bool afterS = i > 0 && ends_with(s.words[i - 1], "s");
                    tag = afterS ? (openQuote ? "''/POS" : "POS/''") : "''";
                    // Any apostrophe ends the quotation, even one listed with POS, so a second one
                    // after a word in "s" gets "POS/''" again.
                    openQuote = false;
                } else if (!tag) {
                    tag = "SYM";
                }
            } else if (w == ":-" || w == "..." || w == "--" || made_of(w, ":;-")) {
                // "..." has to be caught here, before the test for periods below. There it would
                // get ".", and guess_unknown would take the next word for the start of a sentence.
                tag = ":";
            } else if (w == "``") {
                tag = "``";
            } else if (w == "''") {
                tag = "''";
            } else if (made_of(w, ".!?")) {
                tag = ".";
            }
            if (tag) {
                s.tags[i] = tag;
                s.classes[i] = 'n';
                continue;
            }
            SycMessage(SYC_ATTENTION, "\"%s\" punctuation treated as a word by tagger\n", w.c_str());
            // Turned into a word, the mark goes on to the lexicon and, if not found there, to the
            // guess: "<<" ends up as "NN".
            s.classes[i] = 'y';
        }
        if (s.classes[i] == 'y' && w.size() == 1) {
            if (const char* tag = symbol_tag(w[0])) {
                s.tags[i] = tag;
                s.classes[i] = 'n';
            }
        }
    }
}

// Looks up the lower-case form of the words still in class 'y'. A word with no entry, or an entry
// with no tags, keeps its class and is left to guess_unknown.
void tag_from_lexicon(const LexiconFiles& lex, TagSentence& s) {
    LexResult entry;
    lex_entry_clear(&entry);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.classes[i] != 'y') continue;
        if (!lex_lookup(lex, lower_case(s.words[i]).c_str(), &entry)) continue;
        if (const char* tags = lex_entry_tags(&entry)) {
            s.tags[i] = tags;
            s.classes[i] = 'n';
        }
    }
}

// The class stays 'y' after the guess, so later steps can still tell a guessed list from a known
// one; keep_first_tag shows it in its trace.
void guess_unknown(TagSentence& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        // The previous list must be exactly ".", which marks and lexicon words have by now, and
        // going from left to right settles a guessed neighbour too. At a start the capital says
        // nothing, so the word is judged by its spelling alone.
        const bool start = i == 0 || s.tags[i - 1] == ".";
        if (s.classes[i] == 'y') s.tags[i] = guess(s.words[i], start);
    }
}

void keep_first_tag(TagSentence& s, bool verbose) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (verbose)
            SycMessage(SYC_TRACE, "\"%s\" multiple tag %c%s\n", s.words[i].c_str(),
                       s.classes[i] == 'y' ? ' ' : '/', s.tags[i].c_str());
        // Only "/" separates alternatives: "VBP/VB" becomes "VBP", while a joined tag such as
        // "VBG|TO" stays whole. A list must not begin with "/", or the cut at 0 would empty it.
        const size_t cut = s.tags[i].find('/');
        if (cut != std::string::npos) s.tags[i].erase(cut);
    }
}

// Reports each given alternative that the lexicon does not list, and changes nothing. "NN/VB" for
// a word known as "NN" reports VB. A word that the lexicon lacks, or has without tags, gives no
// report.
void check_given_tag(const LexiconFiles& lex, const std::string& word, const std::string& tags) {
    LexResult entry;
    lex_entry_clear(&entry);
    if (!lex_lookup(lex, lower_case(word).c_str(), &entry)) return;
    const char* known = lex_entry_tags(&entry);
    if (!known) return;
    size_t at = 0;
    // at may equal the size after a trailing "/"; substr then gives an empty piece, which is
    // skipped, and the loop ends.
    while (at <= tags.size()) {
        const size_t end = tags.find('/', at);
        const std::string tag = tags.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!tag.empty() && !tag_in_list(tag, known))
            SycMessage(SYC_TRACE, "\"%s\" tagged with \"%s\" (not in lexicon tag list \"%s\")\n",
                       word.c_str(), tag.c_str(), known);
        if (end == std::string::npos) break;
        at = end + 1;
    }
}

// The order is binding: the guess needs the "." tags of the marks and whatever the lexicon left
// over, the rules need a list for every token, and the cut comes last because the rules reorder
// the lists.
void tag_sentence(const LexiconFiles& lex, TagSentence& s, bool verbose) {
    tag_punctuation(s);
    tag_from_lexicon(lex, s);
    guess_unknown(s);
    apply_lexical_rules(lex, s, verbose);
    apply_contextual_rules(s);
    keep_first_tag(s, verbose);
}

} // namespace eng
