// Stress, syllables and the rules across the word boundary of the Polish
// transcriber (see PhpRules.h). Stress falls on the penultimate vowel of a
// word ("'" before the vowel of a one-vowel word) unless the word already
// carries a mark from the exception lexicon; syllables split by the number
// and kind of the consonants between two vowels. Every buffer is
// kPhpBuffer bytes and every write is checked against it.
#include <cstring>
#include <vector>

#include "polish/PhpRules.h"
#include "syk/SycMessage.h"

namespace pol {
namespace {

using uc = unsigned char;

// Zero is excluded first, as strchr would find it at the end of the set.
bool is_sign(uc c) {
    return c && std::strchr("!,-.:;?", c);
}

bool is_stress(uc c) {
    return c == '*' || c == '\'';
}

void overflow(const char* what) {
    SycMessage(SYC_TRACE, "\tLength overflow ! \t");
    SycMessage(SYC_TRACE, "%s", what);
}

} // namespace

// Works on `pos`, the indexes of the phonemes without stress marks, and builds the result in
// `out`. Each round finds a vowel, gathers the consonants up to the next vowel and chooses where
// to put "=" among them. The last syllable gets its "=" too, so "k'ot" becomes "k'ot=" when o is
// the only phoneme of vowel class; what follows the token is copied unchanged.
int php_split_syllables(unsigned char* word, int length, int capacity, const PolClasses& cl) {
    int end = 0;
    while (end < length && word[end] != ' ')
        ++end;
    // The phonemes of the token, stress marks stepped over.
    std::vector<int> pos;
    for (int i = 0; i < end; ++i)
        if (!is_stress(word[i])) pos.push_back(i);
    auto vowel = [&](size_t k) { return cl.phoneme[word[pos[k]]] == 1; };
    std::vector<uc> out;
    size_t k = 0;
    int start = 0;
    auto close = [&](int boundary) {
        // A stress mark right before the boundary goes with the next syllable.
        if (boundary > start && is_stress(word[boundary - 1])) --boundary;
        out.insert(out.end(), word + start, word + boundary);
        out.push_back('=');
        start = boundary;
    };
    for (;;) {
        while (k < pos.size() && !vowel(k))
            ++k;
        // Reached only by a token without a vowel, which is copied with no mark; php_assimilation
        // relies on this to find one-phoneme words.
        if (k >= pos.size()) {
            out.insert(out.end(), word + start, word + length);
            break;
        }
        ++k;
        if (k >= pos.size()) {
            close(end);
            out.insert(out.end(), word + end, word + length);
            break;
        }
        // Two vowels in a row are separated directly.
        if (vowel(k)) {
            close(pos[k]);
            continue;
        }
        const size_t c1 = k;
        while (k < pos.size() && !vowel(k))
            ++k;
        // Consonants after the last vowel stay in its syllable.
        if (k >= pos.size()) {
            close(end);
            out.insert(out.end(), word + end, word + length);
            break;
        }
        const size_t n = k - c1;
        auto cls = [&](size_t j) { return cl.phoneme[word[pos[c1 + j]]]; };
        size_t at;
        // One consonant opens the next syllable and two are shared. Three split after the second
        // if only the third of these two is of class 2, otherwise after the first.
        if (n == 1) {
            at = c1;
        } else if (n == 2) {
            at = c1 + 1;
        } else if (n == 3) {
            at = cls(2) == 2 && cls(1) != 2 ? c1 + 2 : c1 + 1;
        } else {
            // With four or more, the first class 2 phoneme among the second to fourth opens the
            // next syllable. Without one, four consonants stay behind: for exactly four the
            // boundary falls on the vowel itself.
            at = c1 + 4 < k ? c1 + 4 : k;
            for (size_t j = 1; j <= 3; ++j)
                if (cls(j) == 2) {
                    at = c1 + j;
                    break;
                }
        }
        close(pos[at]);
        k = at;
    }
    // The token has grown by its marks, so a result longer than `capacity` is cut.
    const int n = static_cast<int>(out.size()) < capacity ? static_cast<int>(out.size()) : capacity;
    std::memcpy(word, out.data(), static_cast<size_t>(n));
    return n;
}

// Gathers one word at a time in `scratch`, with the blanks and signs that follow it, adding stress
// on the way. When the next word starts, flush splits it into syllables and appends it to `out`.
// `scratch` must come in filled with blanks only by convention of the work buffers; its used part
// is blanked again after each flush.
int php_syllabification(unsigned char* out, unsigned char* scratch, const unsigned char* ph,
                        int length, const PolClasses& cl) {
    int o = 0, s = 0;
    bool stressed = false;
    auto flush = [&]() {
        if (s == 0) return true;
        // Twice the buffer is enough, since splitting adds at most one "=" for each phoneme.
        unsigned char token[kPhpBuffer * 2];
        std::memcpy(token, scratch, static_cast<size_t>(s));
        const int n = php_split_syllables(token, s, static_cast<int>(sizeof token), cl);
        int take = n;
        if (o + n > kPhpBuffer) {
            overflow("php_syllabification has generated too many pause marks ! (1.) \n");
            take = kPhpBuffer - o;
        }
        std::memcpy(out + o, token, static_cast<size_t>(take));
        o += take;
        std::memset(scratch, ' ', static_cast<size_t>(s));
        s = 0;
        // False once `out` is full, which ends the main loop.
        return o < kPhpBuffer;
    };
    auto add = [&](uc c, const char* message) {
        if (s + 1 > kPhpBuffer) {
            overflow(message);
            return false;
        }
        scratch[s++] = c;
        return true;
    };
    for (int i = 0; i < length; ++i) {
        const uc c = ph[i];
        const bool start = (i == 0 || ph[i - 1] == ' ') && c != ' ' && !is_sign(c);
        if (start) {
            if (!flush()) break;
            stressed = false;
            // A mark already in the word, from the exception lexicon, keeps the code below from
            // adding another.
            for (int j = i; j < length && ph[j] != ' ' && !is_sign(ph[j]); ++j)
                if (is_stress(ph[j])) stressed = true;
        }
        if (cl.phoneme[c] == 1 && !stressed) {
            // Counts from the current vowel to the word's end: 2 means the penultimate, 1 the only
            // vowel of the word. In "matka" the first a counts 2 and gives "m*atka"; with three
            // vowels the first passes unmarked and the second is stressed.
            int vowels = 0;
            for (int j = i; j < length && ph[j] != ' ' && !is_sign(ph[j]); ++j)
                if (cl.phoneme[ph[j]] == 1) ++vowels;
            if (vowels == 2 && !add('*', "Trying too add a stress - the one before last syllable ! (3.) \n")) break;
            if (vowels == 1 && !add('\'', "Trying too add a stress - the last syllable ! (5.) \n")) break;
            if (vowels <= 2) stressed = true;
            if (!add(c, "Trying too add a vowel ! (2.) \n")) break;
            continue;
        }
        if (s + 1 > kPhpBuffer) {
            SycMessage(SYC_TRACE, "\tLength overflow \t");
            SycMessage(SYC_TRACE, "when trying to add a non-vowel phoneme ! \n");
            // On overflow only the first 682 bytes are kept, and the rest of the input is dropped.
            std::memset(scratch + 682, ' ', static_cast<size_t>(kPhpBuffer - 682));
            s = 682;
            SycMessage(SYC_TRACE, "Emptying the end of the buffer ! (8.) \n");
            break;
        }
        scratch[s++] = c;
    }
    // The last word has no successor to trigger its flush.
    flush();
    if (o > kPhpBuffer) {
        SycMessage(SYC_TRACE, "Bad size after processing ! (9.) \n");
        o = kPhpBuffer;
    }
    return o;
}

// Changes `in` in place from left to right and copies each byte once it is settled, so later tests
// see earlier changes. No rule adds or removes a byte, and the length stays as it was.
int php_assimilation(unsigned char* out, unsigned char* in, int length, const PolClasses& cl) {
    // Codes of the phoneme string, not the ISO 8859-2 letters that have the same names in
    // PhpRules.cpp.
    constexpr uc kS = 0x9E, kC = 0x8D;
    // Positions outside the string read as blanks, so the contexts below need no range checks of
    // their own.
    auto at = [&](int i) -> uc { return i >= 0 && i < length ? in[i] : ' '; };
    // The first phoneme of the word after the blank at b.
    auto next_word = [&](int b) {
        int j = b + 1;
        // Steps over a function-word mark and its blank, which php_transcribe put before the word,
        // to reach the real first phoneme.
        if (at(j) && std::strchr("$%&+@^", at(j)) && at(j + 1) == ' ') j += 2;
        if (is_stress(at(j))) ++j;
        return at(j);
    };
    for (int i = 0; i < length; ++i) {
        const uc c = in[i];
        // Finds a word of one phoneme with another word after it. A lone w was transcribed as f
        // before its blank; it turns into v here if the next word starts with a phoneme of voicing
        // class 1.
        if (at(i - 1) == ' ' && at(i + 1) == ' ' && i + 1 < length && c != ' ') {
            if (cl.voicing[next_word(i + 1)] == 1) {
                if (c == 's') in[i] = 'z';
                if (c == 'f') in[i] = 'v';
            }
        }
        // The palatal phoneme is redundant when a j is written after it, also across a syllable
        // mark.
        if (c == kPhGPal || c == kPhKPal) {
            const int j = at(i + 1) == '=' ? i + 2 : i + 1;
            if (at(j) == 'j') in[i] = c == kPhGPal ? 'g' : 'k';
        }
        if (c == 'k') {
            const int j = at(i + 1) == '=' ? i + 2 : i + 1;
            // The test against length is needed because a position past the end also reads as a
            // blank.
            if (at(j) == ' ' && j < length && next_word(j) == 'i') in[i] = kPhKPal;
        }
        if (cl.phoneme[c] == 1 && at(i + 1) == '=' && (at(i + 2) == 'l' || at(i + 2) == 'w')) {
            auto iy = [&](int j) { return at(j) == 'i' || at(j) == 'I'; };
            // Index of a stress mark that stands one or two syllables too late because of a verb
            // ending, or -1. The first pattern has the mark just after l or w, the second inside
            // the ending's "b*I".
            int star = -1;
            if (at(i + 3) == '*' && iy(i + 4) &&
                ((at(i + 5) == kS && at(i + 6) == '=' && at(i + 7) == 'm' && at(i + 8) == 'I') ||
                 (at(i + 5) == kS && at(i + 6) == '=' && at(i + 7) == kC && at(i + 8) == 'e') ||
                 (at(i + 5) == '=' && at(i + 6) == 'b' && at(i + 7) == 'I')))
                star = i + 3;
            else if (iy(i + 3) && at(i + 4) == '=' && at(i + 5) == 'b' && at(i + 6) == '*' &&
                     at(i + 7) == 'I' && at(i + 8) == kS && at(i + 9) == '=' &&
                     ((at(i + 10) == 'm' && at(i + 11) == 'I') || (at(i + 10) == kC && at(i + 11) == 'e')))
                star = i + 6;
            if (star > i && star < length) {
                // Shifts the bytes before the mark one place right over it and puts the mark
                // before the vowel: "i=l*i" becomes "*i=li". One byte is overwritten and one
                // written, so nothing after the old mark moves.
                std::memmove(in + i + 1, in + i, static_cast<size_t>(star - i));
                in[i] = '*';
            }
        }
        out[i] = in[i];
    }
    return length;
}

} // namespace pol
