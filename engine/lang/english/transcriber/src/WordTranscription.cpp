// The word transcription routines (see WordTranscription.h). Bytes above
// 127 count as neither digits nor letters (the pre-processing folds
// accented letters first); they are named by their lowest seven bits.
#include "exsc/WordTranscription.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engcommon/LexEntry.h"
#include "exsc/LetterToSound.h"
#include "exsc/SpokenNames.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

// The most letters given to the rules at once; with the blank added on either side a piece is at
// most 128 characters.
constexpr size_t kRulesPiece = 126;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// A null word gives an empty string.
std::string lower_copy(const char* word) {
    std::string s(word ? word : "");
    for (char& c : s)
        c = lower(c);
    return s;
}

// True for the comments whose letters are to be named one by one instead of read as a word. The
// match is exact, and a null comment is not one of them.
bool spelled_class(const char* comment) {
    if (!comment) return false;
    for (const char* k : {"_CONSONANTS_", "_INITIALS_", "_ALPHANUM_", "_UC_"})
        if (std::strcmp(comment, k) == 0) return true;
    return false;
}

// The lexicon's pronunciation of `word` (lower case) for the tag, or null.
const char* pron_of(const XscData& d, const std::string& word, const char* tag, int variant,
                    LexResult* entry) {
    // No lexicon counts as a miss. A hit may still yield an empty pronunciation, which callers
    // have to tell apart from null.
    if (!d.lexicon || !lex_lookup(*d.lexicon, word.c_str(), entry)) return nullptr;
    return lex_pron(entry, tag, variant);
}

// An ending and the phones it adds. The phones begin with a blank because they are appended
// straight to those of the base word.
struct Clitic {
    const char* ending;
    const char* phones;
};
constexpr Clitic kShortClitics[] = {{"'s", " s"}, {"'d", " d"}, {"'m", " m"}};
constexpr Clitic kLongClitics[] = {{"'re", " r"},     {"'em", " . m"},   {"'ll", " . l"},
                                   {"'ve", " . @ v"}, {"'im", " . i m"}, {"n't", " . n t"}};

// Expects a lower-case word, as the endings are. The size tests leave at least one character of
// base, so a bare "'s" is not taken apart.
const Clitic* clitic_of(const std::string& w) {
    if (w.size() > 2)
        for (const Clitic& c : kShortClitics)
            if (w.ends_with(c.ending)) return &c;
    if (w.size() > 3)
        for (const Clitic& c : kLongClitics)
            if (w.ends_with(c.ending)) return &c;
    return nullptr;
}

} // namespace

void char_name(unsigned char c, int variant, TextOut& out) {
    out.put(spoken(char_names()[c & 0x7F], variant));
}

// Speaks the number from its largest group down, calling itself for the count of millions and of
// thousands. Zero is spoken only when the whole number is 0, since each group returns when nothing
// is left over.
void number_transcription(long v, int variant, TextOut& out) {
    if (v < 0) {
        out.put(spoken(kMinusWord, variant));
        // LONG_MIN has no positive counterpart in a long, so it is read as LONG_MAX.
        v = v == LONG_MIN ? LONG_MAX : -v;
    }
    if (v >= 1000000) {
        number_transcription(v / 1000000, variant, out);
        out.put(spoken(kMillionWord, variant));
        v %= 1000000;
        if (v == 0) return;
        // "And" is put here only for a remainder below 100, as in 2000005. A larger one such as
        // the 234 of 1234 gets its "and" after the hundreds.
        if (v < 100) out.put(spoken(kAndWord, variant));
    }
    if (v >= 1000) {
        number_transcription(v / 1000, variant, out);
        out.put(spoken(kThousandWord, variant));
        v %= 1000;
        if (v == 0) return;
        if (v < 100) out.put(spoken(kAndWord, variant));
    }
    if (v >= 100) {
        out.put(spoken(small_number_words()[static_cast<size_t>(v / 100)], variant));
        out.put(spoken(kHundredWord, variant));
        v %= 100;
        if (v == 0) return;
        out.put(spoken(kAndWord, variant));
    }
    if (v >= 20) {
        // The tens begin at twenty, hence the 2 taken off: 20 uses entry 0 and 90 entry 7.
        out.put(spoken(tens_words()[static_cast<size_t>(v / 10 - 2)], variant));
        v %= 10;
        if (v == 0) return;
    }
    out.put(spoken(small_number_words()[static_cast<size_t>(v)], variant));
}

// Splits the text into runs of digits, runs of letters and single other characters, and appends
// the phones of each. Only the letter runs depend on `comment`: they are either named letter by
// letter or given to the letter-to-sound rules.
void transcribe_by_class(const XscData& d, std::string_view text, const char* comment,
                         const char* tag, int variant, TextOut& out) {
    // Marks where this call's output begins, as `out` may already hold the phones of earlier
    // parts.
    const size_t start = out.text.size();
    const bool spell = spelled_class(comment);
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (is_digit(c)) {
            size_t j = i;
            while (j < text.size() && is_digit(text[j]))
                ++j;
            // Just two digits without a leading zero are read as a number: "42" is forty-two,
            // while "07" and "2024" are read digit by digit.
            if (j - i == 2 && c != '0')
                number_transcription((c - '0') * 10 + (text[i + 1] - '0'), variant, out);
            else
                for (size_t k = i; k < j; ++k)
                    char_name(static_cast<unsigned char>(text[k]), variant, out);
            i = j;
        } else if (is_letter(c) && spell) {
            // Full stops inside a spelled run are silent, so "U.S." gives the names of U and S.
            for (; i < text.size() && (is_letter(text[i]) || text[i] == '.'); ++i)
                if (text[i] != '.') char_name(static_cast<unsigned char>(text[i]), variant, out);
        } else if (is_letter(c)) {
            size_t j = i;
            // Apostrophes and hyphens after the first letter stay in the run and reach the rules
            // with it.
            while (j < text.size() && (is_letter(text[j]) || text[j] == '\'' || text[j] == '-'))
                ++j;
            if (j - i == 1) {
                char_name(static_cast<unsigned char>(c), variant, out);
            } else {
                // A long run is cut into pieces of 126, each put between blanks and transcribed by
                // itself; 130 letters make pieces of 126 and 4.
                for (size_t p = i; p < j; p += kRulesPiece) {
                    const size_t len = j - p < kRulesPiece ? j - p : kRulesPiece;
                    std::string run = " ";
                    for (size_t k = p; k < p + len; ++k)
                        run += lower(text[k]);
                    run += ' ';
                    // Tested before subtracting, because the sizes are unsigned and a full buffer
                    // must give 0.
                    const size_t room = out.limit > out.text.size() ? out.limit - out.text.size() : 0;
                    if (d.rules && d.tries) out.put(rules_transcription(*d.rules, *d.tries, run, tag, room));
                }
            }
            i = j;
        } else {
            // Blanks are silent; any other character is spoken by its name.
            if (c != ' ') char_name(static_cast<unsigned char>(c), variant, out);
            ++i;
        }
    }
    // The last three characters are cut only if this call wrote at least that many, so earlier
    // text in `out` is never shortened.
    if (out.text.size() - start > 2) out.text.resize(out.text.size() - 3);
}

// Looks up the whole word first, then the word without its clitic: "dog's" missing as such is
// tried as "dog", with " s" added. When it returns false nothing has been written, so the caller
// can go on to another method with the same `out`.
bool dictionary_transcription(const XscData& d, const char* word, const char* tag, int variant,
                              TextOut& out) {
    const std::string lw = lower_copy(word);
    LexResult* entry = lex_entry_new();
    if (!entry) return false;
    bool found = false;
    if (const char* p = pron_of(d, lw, tag, variant, entry)) {
        // A word that is listed with an empty pronunciation still counts as found, but its phones
        // come from transcribe_by_class.
        if (p[0])
            out.put(p);
        else
            transcribe_by_class(d, word, nullptr, tag, variant, out);
        found = true;
    } else if (const Clitic* c = clitic_of(lw)) {
        const std::string base = lw.substr(0, lw.size() - std::strlen(c->ending));
        if (const char* p = pron_of(d, base, tag, variant, entry)) {
            if (p[0])
                out.put(p);
            else
                transcribe_by_class(d, word, nullptr, tag, variant, out);
            out.put(c->phones);
            found = true;
        }
    }
    // Freed only now, since `p` may point into the entry and has to be copied out first.
    lex_entry_free(entry);
    return found;
}

void transcribe_hyphenated(const XscData& d, const char* word, const char* tag, const char* comment,
                           int variant, bool verbose, TextOut& out) {
    std::string w(word);
    // With trailing hyphens gone, any position before the end of `w` has another part after it;
    // the " + " written below relies on that.
    while (!w.empty() && w.back() == '-')
        w.pop_back();
    const size_t start = out.text.size();
    // Letters joined by hyphens, as the readings spell them ("A-M", "F-T-P"),
    // are said by their names: the part "A" is the letter, not the article.
    bool letters = !w.empty();
    // Every letter must be followed by a hyphen or the end, and every hyphen must follow a letter:
    // "A-M" passes, "AB-C" and "A--M" do not.
    for (size_t k = 0; k < w.size() && letters; ++k)
        letters = w[k] == '-' ? k > 0 && w[k - 1] != '-' : is_letter(w[k]) && (k + 1 == w.size() || w[k + 1] == '-');
    if (letters) {
        for (char c : w)
            if (c != '-') char_name(static_cast<unsigned char>(c), variant, out);
        if (out.text.size() - start > 2) out.text.resize(out.text.size() - 3);
        return;
    }
    // Parts the dictionary lacks are not transcribed one by one. They gather until a known part or
    // the end of the word, then go through transcribe_by_class as one run with their hyphens.
    size_t pending = std::string::npos; // start of the pending run
    for (size_t i = 0; i < w.size();) {
        if (w[i] == '-') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < w.size() && w[j] != '-')
            ++j;
        const std::string part = w.substr(i, j - i);
        // A buffer of its own, because a pending run stands earlier in the word and has to be
        // written before this part's phones.
        TextOut dict{{}, out.limit > out.text.size() ? out.limit - out.text.size() : 0};
        if (dictionary_transcription(d, part.c_str(), tag, variant, dict)) {
            if (pending != std::string::npos) {
                TextOut run{{}, dict.limit};
                transcribe_by_class(d, std::string_view(w).substr(pending, i - pending), comment, tag,
                                    variant, run);
                if (verbose) SycMessage(SYC_TRACE, "NRL rules %s %s\n", word, run.text.c_str());
                out.put(run.text);
                // A run that already ends in "+" gets just a blank, so the joint is not doubled.
                out.put(run.text.ends_with("+") ? " " : " + ");
            }
            if (verbose) SycMessage(SYC_TRACE, "Dictionary %s %s\n", part.c_str(), dict.text.c_str());
            out.put(dict.text);
            if (j < w.size()) out.put(" + ");
            pending = std::string::npos;
        } else {
            if (pending == std::string::npos) pending = i;
            // No known part follows to flush the run, so the last part does it.
            if (j >= w.size()) {
                TextOut run{{}, out.limit > out.text.size() ? out.limit - out.text.size() : 0};
                transcribe_by_class(d, std::string_view(w).substr(pending), comment, tag, variant, run);
                if (verbose) SycMessage(SYC_TRACE, "NRL rules %s %s\n", word, run.text.c_str());
                out.put(run.text);
            }
        }
        i = j;
    }
    std::string& t = out.text;
    size_t plus = 0;
    // Only this call's text is counted. One "+" is left as it is; from two on, all become "|": "a
    // + b + c" turns into "a | b | c". Any "+" inside a pronunciation counts as well.
    for (size_t k = start; k < t.size(); ++k)
        plus += t[k] == '+';
    if (plus >= 2)
        for (size_t k = start; k < t.size(); ++k)
            if (t[k] == '+') t[k] = '|';
}

// Tries the dictionary with the whole word, hyphens included, then the hyphenated parts, then the
// character classes. False is returned only for a null word; true does not promise that anything
// was written.
bool transcribe_word(const XscData& d, const char* word, const char* comment, const char* tag,
                     int variant, bool verbose, TextOut& out) {
    if (!word) return false;
    const size_t start = out.text.size();
    if (dictionary_transcription(d, word, tag, variant, out)) {
        if (verbose) SycMessage(SYC_TRACE, "Dictionary %s %s\n", word, out.text.c_str() + start);
        return true;
    }
    if (std::strchr(word, '-')) {
        // Here the tag comes before the comment, the reverse of this function and of
        // transcribe_by_class. Both are plain character pointers, so the compiler would not notice
        // a swap.
        transcribe_hyphenated(d, word, tag, comment, variant, verbose, out);
        return true;
    }
    transcribe_by_class(d, word, comment, tag, variant, out);
    if (verbose) SycMessage(SYC_TRACE, "NRL rules %s %s\n", word, out.text.c_str() + start);
    return true;
}

} // namespace eng
