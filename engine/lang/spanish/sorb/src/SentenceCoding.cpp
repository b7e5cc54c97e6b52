// The first stage of sorb's pipeline: the working text of one sentence
// becomes the code string (one bracketed word per word, number and
// punctuation sign; lower-case letters; numbers spelled out; exception
// spans marked), with one class per word, the word counts of the held
// items and the vowel count of every word. Writes stop at the arrays'
// room: no step starts once the code string holds kCodeStepLimit codes,
// a word takes no letters past the code string's room, and no word is
// begun once the sentence has kSentenceWords words (reported once).
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "syk/SycMessage.h"

namespace sorb {
namespace {

// Code page 437 bytes of the number words ("\xA2" is o acute, "\x82" e acute).
const char* const kUnits[10] = {"cero", "un", "dos", "tres", "cuatro",
                                "cinco", "seis", "siete", "ocho", "nueve"};
// Units joined to a tens prefix at the end of a word, as in veintidós. Before mil the plain forms
// serve, because veintidosmil is one word with its stress on mil.
const char* const kAccentedUnits[10] = {"cien",  "un",    "d\xA2s", "tr\x82s", "cuatro",
                                        "cinco", "s\x82is", "siete", "ocho",    "nueve"};
const char* const kTenToFifteen[6] = {"diez", "once", "doce", "trece", "catorce", "quince"};
const char* const kTens[10] = {"", "", "veinte", "treinta", "cuarenta", "cincuenta",
                               "sesenta", "setenta", "ochenta", "noventa"};
// Tens and unit make one word: 45 is cuarentai followed by cinco.
const char* const kTensPrefix[10] = {"",          "dieci",     "veinti",   "treintai",
                                     "cuarentai", "cincuentai", "sesentai", "setentai",
                                     "ochentai",  "noventai"};
// Stems put before cientos. 1 and 5 are empty because GroupToCodes writes ciento, cien and
// quinientos whole.
const char* const kHundredStems[10] = {"", "", "dos", "tres", "cuatro", "", "seis", "sete",
                                       "ocho", "nove"};
// Indexed by the number of groups left, the current one included, less 2: two groups left give
// mil, three give millones, four give mil again for thousands of millions.
const char* const kGroupWords[7] = {"mil", "mill\xA2nes", "mil", "bill\xA2nes",
                                    "mil", "trill\xA2nes", "mil"};

// Eight groups of three figures, the most that kGroupWords serves: eight groups left use its last
// index, 6. CodeSentence reads figures beyond these as a new number.
constexpr int kNumberDigits = 24;

// The code string, the class list and the word count being written.
struct Writer {
    SorbTask& s;
    int n = 0;       // codes written
    int classes = 0; // classes written
    // Runs in step with classes; both include the sentence-start word, which CodeSentence enters
    // without open().
    int words = 0;   // words counted for the held items
    bool full = false;

    // True when k more codes fit and a slot is still left for the closing kEnd.
    bool room(int k) const { return n + k < kCodeSlots - 1; }
    void code(int32_t c) {
        if (room(1)) s.codes[n++] = c;
    }
    // Opens a word with its class; false (nothing written) when the
    // sentence has no room for another word.
    bool open(int32_t cls) {
        // Three codes are the least a word takes: opening bracket, one letter or sign, closing
        // bracket.
        if (classes >= kSentenceWords || !room(3)) {
            // Setting full ends the loops of CodeSentence and brings its message.
            full = true;
            return false;
        }
        s.codes[n++] = kWordStart;
        s.wordClasses[classes++] = cls;
        ++words;
        return true;
    }
    void letters(const char* text) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            if (room(2)) s.codes[n++] = *p;
    }
    void close() { s.codes[n++] = kWordEnd; } // open() and letters() keep room for it
    void word(const char* text, int32_t cls) {
        if (!open(cls)) return;
        letters(text);
        close();
    }
    // Appends text to the word just closed (its 2003 goes after the text).
    void extend(const char* text) {
        // Only a word just closed can grow: dos becomes dosmil, veintiun becomes veintiuno. No
        // word or class is added, so the classes stay parallel to the words.
        if (n == 0 || s.codes[n - 1] != kWordEnd) return;
        --n;
        letters(text);
        close();
    }
};

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\n';
}

bool IsPunctuationWord(unsigned char c) {
    // strchr also finds the string's own closing 0, so a zero c has to be ruled out first.
    return c && std::strchr("!(),:;?\xA8\xAD", c) != nullptr;
}

// Writes the letters of a word from p (a letter), lower-cased, joining
// words split by a dash or at a line end; returns the position after it.
const unsigned char* WordLetters(Writer& w, const unsigned char* p) {
    for (;;) {
        // Letters without room are dropped but still passed over, so the caller goes on after the
        // whole word.
        if (w.room(2)) w.s.codes[w.n++] = Lower437(*p);
        const unsigned char* next = p + 1;
        // A dash is skipped only before a letter or a line end. If no letter follows the line end,
        // the function returns the dash's position and CodeSentence reads it as a sign.
        if (*next == '-' && (IsLetter437(next[1]) || next[1] == '\n')) ++next;
        // A line end directly after a letter or its dash continues the word, past blanks at the
        // start of the next line. With a blank before the line end the word stops at that blank.
        if (*next == '\n') {
            const unsigned char* q = next + 1;
            while (IsBlank(*q))
                ++q;
            if (IsLetter437(*q)) next = q;
        }
        if (!IsLetter437(*next)) return p + 1;
        p = next;
    }
}

// The words of one group of three figures.
void GroupToCodes(Writer& w, int h, int t, int u, bool accented) {
    // Hundreds come first as a word of their own, then tens and units: 345 gives trescientos,
    // cuarentaicinco. accented is set for groups not followed by mil. 0, 0, 0 gives cero, which
    // NumberToCodes asks for only when the whole number is zero.
    const char* const* units = accented ? kAccentedUnits : kUnits;
    if (h == 1 && (t || u))
        w.word("ciento", kClassNumber);
    else if (h == 5)
        w.word("quinientos", kClassNumber);
    else if (h >= 2) {
        if (w.open(kClassNumber)) {
            w.letters(kHundredStems[h]);
            w.letters("cientos");
            w.close();
        }
    }
    // Stays false when the word could not be opened; the branches below then write no unit,
    // instead of a unit without its tens.
    bool prefix = false;
    if ((t == 1 && u > 5) || (t >= 2 && u > 0)) {
        prefix = w.open(kClassNumber);
        if (prefix) w.letters(kTensPrefix[t]);
    }
    // 10 to 15 have words of their own; 16 to 19 are built as dieci plus unit.
    if (t == 1 && u <= 5)
        w.word(kTenToFifteen[u], kClassNumber);
    else if (t == 1 && u > 5) {
        if (prefix) {
            w.letters(units[u]);
            w.close();
        }
    } else if (h == 1 && t == 0 && u == 0)
        w.word("cien", kClassNumber);
    else if (u == 0 && t != 0)
        w.word(kTens[t], kClassNumber);
    else if (h != 0 && t == 0 && u == 0) {
    } else if (prefix) {
        w.letters(units[u]);
        w.close();
    } else if (!prefix && !(t >= 2 && u > 0))
        w.word(kUnits[u], kClassNumber);
}

// The words of a number of 1 to 24 figures; returns the codes written.
int NumberToCodes(Writer& w, const char* digits, int count) {
    const int start = w.n;
    // Rounds up to whole groups of three, the first filled with zeros on the left: 2022 becomes
    // 002 and 022. count must be 1 to kNumberDigits, or padded and kGroupWords are overrun.
    const int g = (count + 2) / 3;
    char padded[kNumberDigits + 3] = {};
    const int pad = 3 * g - count;
    std::memset(padded, '0', static_cast<size_t>(pad));
    std::memcpy(padded + pad, digits, static_cast<size_t>(count));
    // The first group counts as preceded by zero, so a leading 1 takes the singular: un millón,
    // not un millones.
    bool prevZero = true, allZero = true;
    for (int i = 0; i < g; ++i) {
        const int h = padded[3 * i] - '0', t = padded[3 * i + 1] - '0', u = padded[3 * i + 2] - '0';
        const int remaining = g - i;
        // An odd number of groups left means units, millions, billions or trillions; an even
        // number means thousands, whose mil is joined to the group's last word.
        const bool odd = remaining % 2 == 1;
        const bool z = h == 0 && t == 0 && u == 0;
        const bool o = h == 0 && t == 0 && u == 1;
        if (!z) allZero = false;
        // A one before mil is not spoken: 1000 is mil, while 2000 is dos extended to dosmil.
        if (!((o && !odd) || z)) GroupToCodes(w, h, t, u, odd);
        if (remaining > 1) {
            const char* groupWord = kGroupWords[remaining - 2];
            if (o && prevZero && odd) {
                // The plural ends after its "\xA2n": millon, billon, trillon.
                char singular[16] = {};
                // Only groups with an odd number left, above one, come here, and their words all
                // contain this letter, so accent is not null.
                const char* accent = std::strchr(groupWord, '\xA2');
                std::memcpy(singular, groupWord, static_cast<size_t>(accent - groupWord + 2));
                w.word(singular, kClassNumber);
            } else if (o && prevZero && !odd) {
                w.word("mil", kClassNumber);
            } else if (odd) {
                // A zero group still gets its word when thousands stand before it: 1000000000 is
                // mil, then millones.
                if (!(z && prevZero)) w.word(groupWord, kClassNumber);
            } else if (o) {
                w.word("mil", kClassNumber);
            } else if (!z) {
                w.extend("mil");
            }
        } else {
            // At the end of a number un becomes uno, as in 21 or 101; 11 is left out because it is
            // once.
            if (t != 1 && u == 1) w.extend("o");
            // Zero groups write nothing in the loop, so a number made only of zeros gets its one
            // cero here.
            if (allZero) GroupToCodes(w, h, t, u, odd);
        }
        prevZero = z;
    }
    return w.n - start;
}

} // namespace

bool IsLetter437(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 129 || c == 130 || c == 154 ||
           (c >= 160 && c <= 165);
}

// Codes other than capitals come back unchanged, so CodeSentence may also pass signs through it.
int Lower437(int c) {
    if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
    if (c == 144) return 130;
    if (c == 154) return 129;
    if (c == 165) return 164;
    return c;
}

// Works on the last character above 31, so control characters after it are overwritten or cut off.
// Exactly two closing points become one, and ! or ? is left as it is. An empty text becomes a
// single point; size is the room of the array, and without room for a point and the closing 0
// nothing changes.
void RepairEndMark(char* text, int size) {
    int last = -1;
    for (int i = 0; i < size && text[i] != 0; ++i)
        if (static_cast<unsigned char>(text[i]) > 31) last = i;
    if (last >= 0 && (text[last] == '!' || text[last] == '?')) return;
    if (last >= 1 && text[last] == '.' && text[last - 1] == '.' &&
        (last < 2 || text[last - 2] != '.')) {
        text[last] = 0;
        return;
    }
    if (last + 2 < size) {
        text[last + 1] = '.';
        text[last + 2] = 0;
    }
}

// Each step of the loop reads one word, number or sign at p and moves p on. Words go through
// open(), so codes, classes and word count stay parallel, as the phrasing stage needs. The
// sentence-start word always comes first and is word 1.
void CodeSentence(SorbTask& s) {
    Writer w{s};
    w.code(kWordStart);
    w.code(kSentenceStart);
    w.code(kWordEnd);
    s.wordClasses[w.classes++] = kClassStart;
    w.words = 1;
    int held = 0, quotes = 0, dashes = 0;
    s.exceptionClassNext = 0;
    // Classes for words inside a stretch between two 200 codes, handed out in order; when the list
    // runs out the word gets kClassNone.
    auto nextExceptionClass = [&s]() {
        return s.exceptionClassNext < s.exceptionClassCount
                   ? s.exceptionClasses[s.exceptionClassNext++]
                   : kClassNone;
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.workText);
    const unsigned char* end = p + kWorkTextSize - 1;
    // The forced 0 stops every scan and look-ahead, even if the text fills its array.
    s.workText[kWorkTextSize - 1] = 0;
    while (p < end && *p && w.n < kCodeStepLimit && !w.full) {
        while (IsBlank(*p))
            ++p;
        const unsigned char c = *p;
        if (c == 0) break;
        if (IsLetter437(c)) {
            const bool capital = c >= 'A' && c <= 'Z';
            // A capital marks a proper name except directly after the sentence-start word, where
            // any word may have one.
            const bool proper = capital && !(w.n >= 2 && s.codes[w.n - 2] == kSentenceStart);
            if (!w.open(proper ? kClassProper : kClassNone)) break;
            const int first = w.n;
            p = WordLetters(w, p);
            // A name of a single letter, such as an initial, is classed like a number word.
            if (proper && w.n - first == 1) s.wordClasses[w.classes - 1] = kClassNumber;
            w.close();
        } else if (c >= '0' && c <= '9') {
            char digits[kNumberDigits];
            int n = 0;
            while (n < kNumberDigits && (*p >= '0' && *p <= '9')) {
                digits[n++] = static_cast<char>(*p++);
                // A point between two figures is passed over as a grouping sign, so 1.234 is read
                // as 1234.
                if (*p == '.' && p[1] >= '0' && p[1] <= '9') ++p;
            }
            NumberToCodes(w, digits, n);
            // In 3,5 the comma becomes the word coma and the 5 is read by the next step as a
            // number of its own.
            if (*p == ',' && p[1] >= '0' && p[1] <= '9') {
                w.word("coma", kClassNone);
                ++p;
            }
        } else if (c == 200) {
            ++p;
            while (IsBlank(*p))
                ++p;
            // Between two 200 codes, 201 and 202 put span marks around words, outside their
            // brackets. An unclosed stretch runs to the end of the text.
            while (*p && *p != 200 && !w.full) {
                if (*p == 201) {
                    w.code(kSpanStart);
                    ++p;
                }
                while (IsBlank(*p))
                    ++p;
                if (*p == 0) break;
                if (!w.open(nextExceptionClass())) break;
                if (IsLetter437(*p)) {
                    p = WordLetters(w, p);
                } else {
                    // A word here may begin with a sign or figure. One character is taken whatever
                    // it is, so the loop moves on at each turn.
                    if (w.room(2)) s.codes[w.n++] = Lower437(*p);
                    ++p;
                    if (IsLetter437(*p)) p = WordLetters(w, p);
                }
                w.close();
                while (IsBlank(*p))
                    ++p;
                if (*p == 202) {
                    w.code(kSpanEnd);
                    ++p;
                }
                while (IsBlank(*p))
                    ++p;
            }
            if (*p == 200) ++p;
        } else if (IsPunctuationWord(c)) {
            if (w.open(kClassNone)) {
                w.code(c);
                w.close();
            }
            ++p;
        } else if (c == '.') {
            // A run of points is read as one sign: one gives a point word, three or more an
            // ellipsis, and two are passed over without a word.
            int dots = 0;
            while (p[dots] == '.')
                ++dots;
            if (dots == 1) {
                if (w.open(kClassPoint)) {
                    w.code('.');
                    w.close();
                }
            } else if (dots >= 3) {
                if (w.open(kClassEllipsis)) {
                    w.code(kEllipsis);
                    w.close();
                }
            }
            p += dots;
        } else if (c == '"') {
            // Quotes have one form in the text, so odd ones open and even ones close. The count
            // starts anew with each sentence.
            const bool open = quotes++ % 2 == 0;
            if (w.open(open ? 4030 : 4031)) {
                w.code(open ? kQuoteOpen : kQuoteClose);
                w.close();
            }
            ++p;
        } else if (c == '-') {
            // Dashes between letters were already taken by WordLetters; those left alternate
            // between opening and closing like quotes.
            const bool open = dashes++ % 2 == 0;
            if (w.open(open ? 4016 : 4017)) {
                w.code(open ? kDashOpen : kDashClose);
                w.close();
            }
            ++p;
        } else if (c == '&' && p[1] == '&') {
            // Stores the words so far, sentence start included: after one spoken word the count is
            // 2. The last slot is kept for kEnd.
            if (held < kWordSlots - 1) s.heldWordCounts[held++] = w.words;
            p += 2;
        } else {
            ++p;
        }
    }
    if (w.full)
        SycMessage(SYC_ATTENTION, "sorb : phrase de plus de %d mots, la suite n'est pas dite\n",
                   kSentenceWords);
    s.codes[w.n] = kEnd;
    s.wordClasses[w.classes] = kEnd;
    s.heldWordCounts[held] = kEnd;
}

// Gives one entry per bracketed word, parallel to the classes, as kVowelCountBase plus the count.
// Signs and the sentence start count 0, which the phrasing stage uses to avoid a break before
// them.
void CountVowels(const int32_t* codes, int32_t* vowelCounts) {
    int words = 0;
    for (int i = 0; i < kCodeSlots && codes[i] != kEnd && words < kWordSlots - 1; ++i) {
        if (codes[i] != kWordStart) continue;
        int count = 0;
        for (++i; i < kCodeSlots && codes[i] != kWordEnd && codes[i] != kEnd; ++i) {
            const int32_t c = codes[i];
            const int32_t next = i + 1 < kCodeSlots ? codes[i + 1] : kEnd;
            // A bracket code lies above 255, so a word's last letter has no vowel after it.
            // Unaccented i and u count only without a following vowel: bien has one, while río has
            // two because í always counts. y counts only at the end of a word.
            const bool nextVowel = next >= 1 && next <= 255 && IsVowelOem(next);
            if (c == 'a' || c == 'e' || c == 'o')
                ++count;
            else if (c == 130 || c == 160 || c == 161 || c == 162 || c == 163)
                ++count;
            else if ((c == 'i' || c == 'u' || c == 129) && !nextVowel)
                ++count;
            else if (c == 'y' && !(next >= 1 && next <= 255))
                ++count;
        }
        vowelCounts[words++] = kVowelCountBase + count;
        if (i >= kCodeSlots || codes[i] == kEnd) break;
    }
    vowelCounts[words] = kEnd;
}

} // namespace sorb
