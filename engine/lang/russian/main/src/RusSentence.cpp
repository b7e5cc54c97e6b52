// The sentence analysis driver (RusSentence.h). Steps, in order: count and
// fill the words (at most 80; "&" marks one held item each), the line-end
// hyphens and hyphenated words, lone dashes, the user's marks, the
// readings (or default stress, or spelled capitals), the marks put back,
// then the stages and the output. Word texts stay within 99 characters:
// a mark that would not fit is not inserted.
#include "russian/RusSentence.h"

#include <cstdio>
#include <cstring>

#include "russian/RusLetters.h"
#include "russian/RusStages.h"
#include "russian/RusStressEndings.h"
#include "russian/RusText.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

namespace rus {
namespace {

// Takes one sentence in the RusCan from raw text to phones. AnalyseSentence drives it: it clears
// the word records, splits the text, settles hyphens and dashes, takes the user's marks out, looks
// the words up and passes the RusCan through the table that Stages() returns. The helpers share
// the RusCan's parallel arrays, indexed by word from 1, with index 0 for what precedes the first
// word. Their order matters, since later steps read what earlier ones stored, as marks_back does
// with the vowel numbers from user_marks.
constexpr const char* kTooLong = "Error: Too long Sentence!\n %d words is maximum!\n";

void too_long() {
    SycMessage(SYC_ATTENTION, kTooLong, kMaxWords);
    SycUserReport("left out the words of a sentence past its %d%s", kMaxWords, "th");
}

bool is_word_char(unsigned char c) {
    return IsDriverWordChar(c) || c == '&';
}

void clear_word(RusCan* can, int i) {
    can->words[i][0] = 0;
    can->analyses[i].count = 0;
    can->analyses[i].punct[0] = 0;
    can->analyses[i].held = 0;
    can->userMarks[i][0] = can->userMarks[i][1] = can->userMarks[i][2] = 0;
    can->linkMark[i] = 0;
    can->phraseMark[i][0] = 0;
    can->tune[i] = 0;
}

void append_char(char* text, size_t size, char c) {
    const size_t n = std::strlen(text);
    if (n + 1 < size) {
        text[n] = c;
        text[n + 1] = 0;
    }
}

// Drops the word's old readings before the lookup, so those of an earlier spelling are gone.
// Without a lookup stage it returns 0, and callers treat the word as unknown.
int look_up(RusCan* can, int word, const char* text) {
    can->current = word;
    can->analyses[word].count = 0;
    return Stages().lookUpWord ? Stages().lookUpWord(can, text) : 0;
}

// Moves word records from `from` on by `by` places (up when positive).
void shift_words(RusCan* can, int from, int by) {
    if (by > 0) {
        // Going up, the last record is copied first, as the other order would overwrite records
        // not yet moved; the branch below runs the opposite way for the same reason. linkMark,
        // phraseMark and tune are not moved: nothing here has filled them yet.
        for (int i = can->wordCount; i >= from; --i) {
            std::memcpy(can->words[i + by], can->words[i], kWordTextSize);
            can->analyses[i + by] = can->analyses[i];
            std::memcpy(can->userMarks[i + by], can->userMarks[i], 3);
        }
    } else {
        for (int i = from; i <= can->wordCount; ++i) {
            std::memcpy(can->words[i + by], can->words[i], kWordTextSize);
            can->analyses[i + by] = can->analyses[i];
            std::memcpy(can->userMarks[i + by], can->userMarks[i], 3);
        }
    }
}

void fill_words(RusCan* can) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(can->sentence);
    size_t i = 0;
    while (s[i] == ' ')
        ++i;
    while (s[i] == '&') {
        can->analyses[0].held++;
        ++i;
    }
    int w = 0;
    bool inWord = false;
    for (; s[i]; ++i) {
        const unsigned char c = s[i];
        if (is_word_char(c)) {
            if (!inWord) {
                // The limit is tested only where a new word begins, so the last allowed word is
                // still read to its end. The rest of the text is dropped, and the held items
                // behind its marks go out with the final flush in OutputSentence.
                if (w == kMaxWords) {
                    too_long();
                    break;
                }
                ++w;
                inWord = true;
            }
            if (c == '&')
                can->analyses[w].held++;
            else if (std::strlen(can->words[w]) < kWordTextMax)
                append_char(can->words[w], kWordTextSize, static_cast<char>(c));
        } else {
            inWord = false;
            if (w > 0 && std::strlen(can->analyses[w].punct) < 4)
                append_char(can->analyses[w].punct, sizeof can->analyses[w].punct,
                            static_cast<char>(c));
        }
    }
    can->wordCount = w;
}

void line_end_hyphens(RusCan* can) {
    for (int w = can->wordCount; w >= 1; --w) {
        char* t = can->words[w];
        if (!std::strchr(t, 0x1F)) continue;
        char joined[kWordTextSize];
        size_t n = 0;
        for (const char* p = t; *p; ++p)
            if (*p != 0x1F) joined[n++] = *p;
        joined[n] = 0;
        // The joined form is kept only when the lookup knows it; otherwise the word stays as it
        // was. AnalyseSentence looks the word up again later.
        if (look_up(can, w, joined)) std::memcpy(t, joined, n + 1);
    }
}

// Splits an unknown word at its first hyphen if both parts are known or either begins with a
// digit. Going from the last word to the first keeps the numbers of words still to be visited
// valid after an insertion. The right part is not visited again, so an unknown `1-2-3` becomes `1`
// and `2-3`.
void hyphenated_words(RusCan* can) {
    for (int w = can->wordCount; w >= 1; --w) {
        char* t = can->words[w];
        const char* dash = std::strchr(t, '-');
        // Words with stress marks stay whole: the marks are still in the text here, and user_marks
        // takes them out only later.
        if (!dash || std::strchr(t, '<') || std::strchr(t, '>')) continue;
        if (look_up(can, w, t)) continue;
        char left[kWordTextSize], right[kWordTextSize];
        const size_t ln = static_cast<size_t>(dash - t);
        std::memcpy(left, t, ln);
        left[ln] = 0;
        std::snprintf(right, sizeof right, "%s", dash + 1);
        if (!left[0] || !right[0]) continue;
        const bool digit = (left[0] >= '0' && left[0] <= '9') || (right[0] >= '0' && right[0] <= '9');
        const bool both = look_up(can, w, left) && look_up(can, w, right);
        if (!digit && !both) continue;
        if (can->wordCount + 1 >= kMaxWords) {
            too_long();
            continue;
        }
        shift_words(can, w + 1, 1);
        can->wordCount++;
        clear_word(can, w + 1);
        std::memcpy(can->words[w + 1], right, std::strlen(right) + 1);
        // The right part takes over the punctuation of the whole, and the left part gets a hyphen.
        // Held items stay with the left part, since clear_word has zeroed the right one.
        std::memcpy(can->analyses[w + 1].punct, can->analyses[w].punct, kPunctSize + 1);
        std::memcpy(can->words[w], left, ln + 1);
        std::snprintf(can->analyses[w].punct, sizeof can->analyses[w].punct, "-");
    }
}

// Removes a word that is only a hyphen and leaves ` - ` as the punctuation of the word before.
// `дом - лес` goes from three words to two, and NormaliseAnalyses later writes the sign as `_`. A
// dash in first place leaves no sign.
void lone_dashes(RusCan* can) {
    for (int w = can->wordCount; w >= 1; --w) {
        if (std::strcmp(can->words[w], "-") != 0) continue;
        const int held = can->analyses[w].held;
        shift_words(can, w + 1, -1);
        clear_word(can, can->wordCount);
        can->wordCount--;
        // The dash's held items must outlive its record: they pass to the word that moved into its
        // place, or to the word before if the dash came last.
        if (w <= can->wordCount) can->analyses[w].held += held;
        else can->analyses[w - 1 >= 0 ? w - 1 : 0].held += held;
        if (w > 1) std::snprintf(can->analyses[w - 1].punct, sizeof can->analyses[w - 1].punct, " - ");
    }
}

bool is_yo(unsigned char c) {
    return c == 0xF0 || c == 0xF1;
}

// Moves the typed marks out of the text so that the lookup sees plain spelling. m[1] and m[2] get
// the number of the vowel before `<` and `>`, m[0] the place of ё counted from 1. `за<мок` becomes
// `замок` with m[1] = 1; a mark ahead of the first vowel is dropped.
void user_marks(RusCan* can) {
    for (int w = 1; w <= can->wordCount; ++w) {
        char* t = can->words[w];
        uint8_t* m = can->userMarks[w];
        int vowels = 0;
        bool any = false;
        for (size_t i = 0; t[i]; ++i) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            if (IsRusVowel(c)) ++vowels;
            if (c == '<' && vowels > 0) {
                m[1] = static_cast<uint8_t>(vowels);
                any = true;
            } else if (c == '>' && vowels > 0) {
                m[2] = static_cast<uint8_t>(vowels);
                any = true;
            } else if (is_yo(c)) {
                m[0] = static_cast<uint8_t>(i + 1);
                any = true;
            }
        }
        // Only marked words are lowered; the others keep the case that SpellCapitals and
        // AnalyseSentence still have to test.
        if (any) ToLowerText(t);
        size_t n = 0;
        for (size_t i = 0; t[i]; ++i) {
            unsigned char c = static_cast<unsigned char>(t[i]);
            if (c == '<' || c == '>') continue;
            if (c == 0xF1) c = 0xA5; // ё -> е
            if (c == 0xF0) c = 0x85; // Ё -> Е
            t[n++] = static_cast<char>(c);
        }
        t[n] = 0;
    }
}

bool has_marks(const uint8_t* m) {
    return m[0] || m[1] || m[2];
}

void marks_back(RusCan* can) {
    for (int w = 1; w <= can->wordCount; ++w) {
        uint8_t* m = can->userMarks[w];
        if (can->analyses[w].count != 0 || !has_marks(m)) continue;
        char* t = can->words[w];
        // The ё at its place (its position counted with the marks in place,
        // which are gone: the letter is the one at that place less the
        // marks before it).
        if (m[0]) {
            const size_t len = std::strlen(t);
            // In `са<молёт` m[0] is 7, so pos is 6, but the plain `самолет` has its е at index 5.
            // The search therefore starts at the last letter and steps back once.
            size_t pos = m[0] - 1u;
            if (pos >= len) pos = len ? len - 1 : 0;
            for (size_t i = pos + 1; i-- > 0;)
                if (static_cast<unsigned char>(t[i]) == 0xA5) {
                    t[i] = static_cast<char>(0xF1);
                    break;
                }
        }
        int vowels = 0;
        for (size_t i = 0; t[i]; ++i) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            if (!IsRusVowel(c)) continue;
            ++vowels;
            // A ё takes `<` even where none was typed. An m[1] of 0 matches nothing, since vowels
            // is at least 1 here, and the extra ++i steps over the mark just inserted.
            if (vowels == m[1] || c == 0xF1) {
                if (InsertChar('<', t, kWordTextSize, i + 1)) ++i;
                m[1] = static_cast<uint8_t>(vowels);
            }
            if (vowels == m[2] && m[2]) {
                if (InsertChar('>', t, kWordTextSize, i + 1)) ++i;
            }
        }
    }
}

// Letter names of the spelled capitals (Й has none).
const char* const kLetterNames[32] = {
    "\xA0>",     "\xA1\xED>", "\xA2\xED>", "\xA3\xED>", "\xA4\xED>", "\xA5>",     "\xA6\xA5>",
    "\xA7\xED>", "\xA8>",     "",          "\xAA\xA0>", "\xED>\xAB\xEC", "\xED>\xAC", "\xED>\xAD",
    "\xAE>",     "\xAF\xED>", "\xED>\xE0", "\xED>\xE1", "\xE2\xED>", "\xE3>",     "\xED>\xE4",
    "\xE5\xA0>", "\xE6\xA5>", "\xE7\xA5>", "\xE8\xA0>", "\xE9\xA0>", "\xEA",      "\xEB>",
    "\xEC",      "\xED>",     "\xEE>",     "\xEF>"};

} // namespace

// RuleStressVowel counts from 1 and gives 0 for a word without vowels, which makes target -1 and
// leaves the text alone. A result of 2 makes target 1, and `<` goes in after the second vowel.
void DefaultStress(char* text, size_t size) {
    const int target = RuleStressVowel(text) - 1;
    if (target < 0) return;
    int v = 0;
    for (size_t i = 0; text[i]; ++i)
        if (IsRusVowel(static_cast<unsigned char>(text[i])) && v++ == target) {
            InsertChar('<', text, size, i + 1);
            return;
        }
}

// Accepts only words made up wholly of bytes 0x80 to 0x9F, which also keeps the index into the 32
// names in bounds. Any other byte, Ё at 0xF0 included, returns false with the word untouched.
bool SpellCapitals(RusCan* can, int word) {
    const char* t = can->words[word];
    if (!t[0]) return false;
    for (const char* p = t; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80 || c > 0x9F) return false;
    }
    char out[kWordTextSize] = "";
    const size_t n = std::strlen(t);
    for (size_t i = 0; i < n; ++i) {
        const char* name = kLetterNames[static_cast<unsigned char>(t[i]) - 0x80];
        if (i + 1 == n && n > 1) std::strncat(out, "-", sizeof out - std::strlen(out) - 1);
        std::strncat(out, name, sizeof out - std::strlen(out) - 1);
    }
    // The mark after the last vowel becomes `<`, so the main stress falls on the last name that
    // has a vowel. The test for a following character protects the closing zero when a cut text
    // ends on a vowel.
    for (size_t i = std::strlen(out); i-- > 0;)
        if (IsRusVowel(static_cast<unsigned char>(out[i]))) {
            if (out[i + 1]) out[i + 1] = '<';
            break;
        }
    std::memcpy(can->words[word], out, std::strlen(out) + 1);
    can->analyses[word].count = 0;
    return true;
}

// Turns codes counted within a class into one numbering across classes: class 6 with code 2
// becomes 61, which finite_verb_anywhere accepts. It may run only once per sentence, because cls
// stays as it was and a second pass would shift the codes again.
void NormaliseAnalyses(RusCan* can) {
    for (int w = 0; w <= can->wordCount; ++w) {
        WordAnalysis& a = can->analyses[w];
        for (int e = 1; e <= a.count && e <= kMaxAnalyses; ++e) {
            Analysis& x = a.entries[e];
            x.score = 0;
            int c = x.code;
            switch (x.cls) {
            case 0: c += 81; break;
            case 1: break;
            case 2: c += 8; break;
            case 3: c += 19; break;
            case 4: c += 45; break;
            case 5: c += 49; break;
            case 6: c += 59; break;
            case 7:
                // Several runs fold onto the same codes: 1 to 26, 27 to 52 and 53 to 78 each land
                // on 20 to 45, 79 to 108 on 20 to 49, 109 to 112 on 46 to 49, and 113 on 73.
                if (c >= 1 && c <= 26) c += 19;
                else if (c >= 27 && c <= 52) c -= 7;
                else if (c >= 53 && c <= 78) c -= 33;
                else if (c >= 79 && c <= 108) c -= 59;
                else if (c >= 109 && c <= 112) c -= 63;
                else if (c == 113) c -= 40;
                break;
            default: break;
            }
            x.code = static_cast<uint8_t>(c);
        }
        char* p = a.punct;
        // The dash is renamed before blanks are stripped, or it would shrink to `-`, the sign of a
        // split word. Punctuation left empty becomes one blank, which sentence_type reads as
        // unpunctuated.
        if (std::strcmp(p, " - ") == 0) std::strcpy(p, "_");
        size_t n = 0;
        for (size_t i = 0; p[i]; ++i)
            if (p[i] != ' ' && p[i] != '"') p[n++] = p[i];
        p[n] = 0;
        if (!p[0]) std::strcpy(p, " ");
    }
    size_t n = 0;
    for (size_t i = 0; can->endPunct[i]; ++i)
        if (std::strchr(".;?!", can->endPunct[i])) can->endPunct[n++] = can->endPunct[i];
    can->endPunct[n] = 0;
}

// A phrase ends at the last word or at a phraseMark other than `(/)`. If none of its words holds
// `<` or `>`, its last vowel gets `>`; a phrase without vowels gets the mark at the end of its
// last word, if there is room.
void EnsurePhraseAccent(RusCan* can) {
    int first = 1;
    for (int w = 1; w <= can->wordCount; ++w) {
        const char* m = can->phraseMark[w];
        const bool ends = w == can->wordCount || (m[0] && std::strcmp(m, "(/)") != 0);
        if (!ends) continue;
        bool marked = false;
        for (int i = first; i <= w && !marked; ++i)
            marked = std::strchr(can->words[i], '<') || std::strchr(can->words[i], '>');
        if (!marked) {
            bool done = false;
            for (int i = w; i >= first && !done; --i) {
                char* t = can->words[i];
                for (size_t k = std::strlen(t); k-- > 0;)
                    if (IsRusVowel(static_cast<unsigned char>(t[k]))) {
                        InsertChar('>', t, kWordTextSize, k + 1);
                        done = true;
                        break;
                    }
            }
            if (!done) {
                char* t = can->words[w];
                if (std::strlen(t) < kWordTextMax) std::strcat(t, ">");
            }
        }
        first = w + 1;
    }
}

// Items leave in queue order through heldNext; a word's count only says how many go now. With
// `all` the remainder is sent and both counters return to 0 for the next sentence.
void SendHeldItems(int word, RusCan* can, bool all) {
    if (!can->held) return;
    if (all) {
        for (; can->heldNext < can->heldCount; ++can->heldNext)
            SycPut(can->task, &can->held[can->heldNext]);
        can->heldCount = can->heldNext = 0;
        return;
    }
    if (word < 0 || word > kMaxWords) return;
    WordAnalysis& a = can->analyses[word];
    for (; a.held > 0 && can->heldNext < can->heldCount; --a.held)
        SycPut(can->task, &can->held[can->heldNext++]);
    a.held = 0;
}

// The sound stages run on one word at a time, named by can->current, and the word's held items
// follow its phones. The closing call sends whatever no word has claimed.
void OutputSentence(RusCan* can) {
    const RusStages& s = Stages();
    SendHeldItems(0, can, false);
    if (s.startOutput) s.startOutput(can);
    for (int i = 1; i <= can->abzCount; ++i) {
        can->current = i;
        if (s.phonemes) s.phonemes(can);
        if (s.allophones) s.allophones(can);
        if (s.timing) s.timing(can);
        if (s.phones) s.phones(can);
        SendHeldItems(i, can, false);
    }
    SendHeldItems(0, can, true);
}

void AnalyseSentence(RusCan* can) {
    if (!can->words || !can->analyses) {
        can->length = 0;
        return;
    }
    const RusStages& s = Stages();
    for (int i = 0; i <= kMaxWords; ++i)
        clear_word(can, i);
    can->wordCount = 0;
    can->sentence[kSentenceMax] = 0;
    fill_words(can);
    // The last word's punctuation, when it holds a sentence end: what
    // follows the last word is mostly blanks, and the end found by the
    // task must not be lost to them.
    if (can->wordCount > 0 && std::strpbrk(can->analyses[can->wordCount].punct, ".;?!"))
        std::snprintf(can->endPunct, 6, "%s", can->analyses[can->wordCount].punct);
    // These steps change the number and text of the words, so they precede the final lookups. The
    // closing punctuation is saved above because lone_dashes may remove the record that holds it.
    line_end_hyphens(can);
    hyphenated_words(can);
    lone_dashes(can);
    user_marks(can);
    for (int w = 1; w <= can->wordCount; ++w) {
        if (look_up(can, w, can->words[w])) continue;
        if (SpellCapitals(can, w)) continue;
        if (!has_marks(can->userMarks[w])) {
            // A capital only at the start (a sentence's first word) is no
            // acronym: the letter rules keep an upper-case О unreduced.
            char* t = can->words[w];
            bool laterCapital = false;
            for (const char* p = t + (t[0] ? 1 : 0); *p; ++p)
                laterCapital = laterCapital || IsRusUpper(static_cast<unsigned char>(*p));
            if (IsRusUpper(static_cast<unsigned char>(t[0])) && !laterCapital) ToLowerText(t);
            DefaultStress(t, kWordTextSize);
        } else {
            // With count at 0, marks_back puts the user's own marks into this word, in place of a
            // rule stress.
            can->analyses[w].count = 0;
        }
    }
    marks_back(can);
    NormaliseAnalyses(can);
    if (s.chooseReadings) s.chooseReadings(can);
    for (int w = 0; w <= can->wordCount; ++w)
        can->linkMark[w] = ' ';
    if (s.expandNumbers) s.expandNumbers(can);
    if (s.phrasing) s.phrasing(can);
    if (s.accents) s.accents(can);
    EnsurePhraseAccent(can);
    if (!BuildLetterRecords(can)) {
        // Without letter records nothing can be spoken: the sentence goes,
        // its held items still in their order.
        SendHeldItems(0, can, true);
        can->length = 0;
        return;
    }
    if (s.sentenceType) s.sentenceType(can);
    if (s.intonationMarks) s.intonationMarks(can);
    OutputSentence(can);
    // The sentence's items go downstream now: the voice starts on the first
    // sentence, not after every sentence already in the input is analysed.
    if (can->task) SykSegmentEnd(can->task);
    can->length = 0;
}

} // namespace rus

namespace rus {

RusStages& Stages() {
    static RusStages stages;
    return stages;
}

} // namespace rus
