// The best reading written into the word (RusChoice.h): the fixed word
// pairs of the transfer tables first, then the dictionary form of the
// highest-scored reading (the first of equal scores) with its ё and its
// stress marks. Words beginning with a figure keep their text.
#include <cstdio>
#include <cstring>
#include <string>

#include "russian/RusChoice.h"
#include "russian/RusData.h"
#include "russian/RusLookup.h"
#include "russian/RusText.h"

namespace rus {
namespace {

// CP866 keeps ё and Ё apart from the rest of the alphabet, so apply tests for these two bytes
// separately.
constexpr unsigned char kYoSmall = 0xF1, kYoCapital = 0xF0;

// Letters that the stress numbers count: the vowels, Й and Ь.
bool counted(unsigned char c) {
    static const char kCounted[] = "\x80\x85\xF0\x88\x8E\x93\x9B\x9D\x9E\x9F"
                                   "\xA0\xA5\xF1\xA8\xAE\xE3\xEB\xED\xEE\xEF"
                                   "\x89\x9C";
    // The test of c comes first because strchr also finds the terminator, and a zero byte would
    // otherwise count as a letter.
    return c && std::strchr(kCounted, static_cast<char>(c)) != nullptr;
}

// One nonzero byte of the three is enough. MatchPhrase neither starts at such a word nor takes it
// as the second of a pair.
bool marked(const RusCan* can, int w) {
    const uint8_t* m = can->userMarks[w];
    return m[0] || m[1] || m[2];
}

// A table field may fill its whole size without a terminator, so the length is bounded. A null row
// becomes an empty string, which the callers read as no text.
std::string transfer(int table, int row, int which) {
    const char* t = TransferText(table, row, which);
    return t ? std::string(t, strnlen(t, kTransferTextSize)) : std::string();
}

void replace_word(RusCan* can, int w, const std::string& text) {
    std::snprintf(can->words[w], kWordTextSize, "%s", text.c_str());
}

bool key_matches(const std::string& key, const char* word) {
    char bare[kWordTextSize];
    StripStressMarks(bare, sizeof bare, word);
    // Both texts need a first character, since the comparison below starts at the second one and
    // would run past an empty string's end.
    if (key.empty() || !bare[0]) return false;
    const unsigned char k0 = static_cast<unsigned char>(key[0]);
    const unsigned char w0 = static_cast<unsigned char>(bare[0]);
    // A small first letter in the key also matches a capital in the word, but not the reverse. The
    // remaining letters must be equal byte for byte.
    return (k0 == w0 || ToUpperChar(k0) == w0) && std::strcmp(key.c_str() + 1, bare + 1) == 0;
}

void apply(RusCan* can, int w) {
    const WordAnalysis& wa = can->analyses[w];
    // Without readings the typed text stays. This includes words whose count score_nominal has set
    // to 0.
    if (wa.count == 0) return;
    int best = 1;
    for (int e = 2; e <= wa.count && e <= kMaxAnalyses; ++e)
        if (wa.entries[e].score > wa.entries[best].score) best = e;
    const Analysis& a = wa.entries[best];
    char* t = can->words[w];
    char form[kWordTextSize];
    if (DictionaryForm(a.block, a.entry, form, sizeof form)) {
        // Only letters present in both texts are replaced, so the word keeps its length. A ё of
        // the dictionary form is passed over; the reading's own yo position decides it below.
        for (size_t i = 0; form[i] && t[i]; ++i)
            if (static_cast<unsigned char>(form[i]) != kYoSmall &&
                static_cast<unsigned char>(form[i]) != kYoCapital)
                t[i] = form[i];
    }
    // yo is a position counted from 1, with 0 for none. It must be used before the stress marks go
    // in, as they shift the letters. For "все" with yo 3, t[2] is 0xA5 and becomes 0xF1.
    if (a.yo && a.yo <= std::strlen(t)) {
        unsigned char& c = reinterpret_cast<unsigned char&>(t[a.yo - 1]);
        if (c == 0x85) c = kYoCapital;
        else if (c == 0xA5) c = kYoSmall;
    }
    // Numbers are fixed before any insertion. "готово" gets 1, 2 and 3 at indices 1, 3 and 5, and
    // the other entries stay 0.
    int number[kWordTextSize] = {};
    int v = 0;
    const size_t n = std::strlen(t);
    for (size_t i = 0; i < n; ++i)
        if (counted(static_cast<unsigned char>(t[i]))) number[i] = ++v;
    // Working from the end keeps the indices of the letters still to be visited valid while marks
    // are inserted.
    for (size_t i = n; i-- > 0;) {
        if (!number[i]) continue;
        if (number[i] == a.secondary) InsertChar('>', t, kWordTextSize, i + 1);
        if (number[i] == a.stress) InsertChar('<', t, kWordTextSize, i + 1);
    }
}

} // namespace

int MatchPhrase(RusCan* can) {
    const int w = can->current;
    if (w < 1 || w > can->wordCount || marked(can, w)) return 0;
    const int rows = TransferCount();
    for (int i = 1; i <= rows; ++i) {
        const std::string key = transfer(1, i, 0);
        if (!key_matches(key, can->words[w])) continue;
        // A pair needs a following word joined by a blank and without user marks. Otherwise only
        // the one-word replacement below remains possible.
        const bool next = w < can->wordCount && can->analyses[w].punct[0] == ' ' &&
                          !marked(can, w + 1);
        // Rows with the same key must stand next to each other, because the scan stops at the
        // first different key and the outer loop never resumes after it.
        if (next)
            for (int j = i; j <= rows && transfer(1, j, 0) == key; ++j) {
                const std::string second = transfer(2, j, 0);
                char bare[kWordTextSize];
                StripStressMarks(bare, sizeof bare, can->words[w + 1]);
                // Unlike the first word, the second must match exactly, capitals included.
                if (second.empty() || second != bare) continue;
                replace_word(can, w, transfer(1, j, 1));
                replace_word(can, w + 1, transfer(2, j, 1));
                can->current = w + 1;
                return 1;
            }
        // The one-word replacement is taken only from the first row of the key, and only if its
        // second part is empty.
        if (transfer(2, i, 0).empty()) {
            replace_word(can, w, transfer(1, i, 1));
            return 1;
        }
        return 0;
    }
    return 0;
}

void ApplyBestAnalysis(RusCan* can) {
    for (int w = 1; w <= can->wordCount; ++w) {
        const unsigned char c = static_cast<unsigned char>(can->words[w][0]);
        if (c >= '0' && c <= '9') continue;
        can->current = w;
        if (MatchPhrase(can)) {
            // The loop goes on after the last word replaced. A pair at words 3 and 4 leaves
            // current at 4, so word 5 is next and apply does not overwrite the pair.
            w = can->current;
            continue;
        }
        apply(can, w);
    }
}

} // namespace rus
