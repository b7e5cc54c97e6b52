// Sentences from the message catalogues (see ProsodySentences.h).
#include "ProsodySentences.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "ClosedClassWords.h"
#include "dpar/PhraseTables.h"

namespace germanwords {

namespace {

// Cuts translated strings into sentences, keeps the plain ones, and splits a sentence into words
// with their class and punctuation mark. CatalogueSentences divides each string at NULs, line ends
// and sentence marks, filters the pieces through Plain, then sorts them and removes repeats.
// SentenceWords takes one sentence at a time and asks WordClassOf for each word's class. Plain and
// SentenceWords both find marks with PunctIndex, so they agree on what counts as one.
constexpr size_t kMinWords = 3;
constexpr size_t kMaxWords = 24;

// Capital umlauts are two bytes in UTF-8, C3 followed by 84, 96 or 9C. The length test comes
// first, so a lone C3 at the end is not read past.
bool IsUpperUmlaut(std::string_view s, size_t i) {
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xC3 &&
           (static_cast<unsigned char>(s[i + 1]) == 0x84 || static_cast<unsigned char>(s[i + 1]) == 0x96 ||
            static_cast<unsigned char>(s[i + 1]) == 0x9C);
}
// Also accepts sharp s (C3 9F), which has no partner in the capital test.
bool IsLowerUmlaut(std::string_view s, size_t i) {
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xC3 &&
           (static_cast<unsigned char>(s[i + 1]) == 0xA4 || static_cast<unsigned char>(s[i + 1]) == 0xB6 ||
            static_cast<unsigned char>(s[i + 1]) == 0xBC || static_cast<unsigned char>(s[i + 1]) == 0x9F);
}

// The result is the table index that SentenceWord::punct stores, so reordering the table changes
// the meaning of stored values.
int PunctIndex(char c) {
    for (size_t i = 0; i < dpar::kPunctuation.size(); ++i)
        if (dpar::kPunctuation[i][0] == c) return static_cast<int>(i);
    return -1;
}

// A sentence worth keeping: a capital first, small letters after it in
// every word, words of two letters or more, blanks only between words,
// marks only after words, the last one ending it.
bool Plain(std::string_view s) {
    if (s.empty() || (s.back() != '.' && s.back() != '?' && s.back() != '!')) return false;
    size_t words = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t start = i;
        size_t letters = 0;
        // A capital counts only as a word's first character, so "McDonald" stops at "D" and then
        // fails the blank test below. An umlaut moves on two bytes but counts as one letter.
        while (i < s.size()) {
            const char c = s[i];
            const bool first = i == start;
            if ((c >= 'a' && c <= 'z') || IsLowerUmlaut(s, i)) {
                i += c >= 'a' && c <= 'z' ? 1 : 2;
            } else if (first && ((c >= 'A' && c <= 'Z') || IsUpperUmlaut(s, i))) {
                i += c >= 'A' && c <= 'Z' ? 1 : 2;
            } else {
                break;
            }
            ++letters;
        }
        // Rejects single letters and anything that does not start with a letter: "E-Mail" stops at
        // the hyphen with one letter read.
        if (letters < 2) return false;
        if (words == 0 && !((s[start] >= 'A' && s[start] <= 'Z') || IsUpperUmlaut(s, start))) return false;
        ++words;
        // Takes at most one mark after a word, so "Bitte warten..." fails on its second dot.
        if (i < s.size() && PunctIndex(s[i]) >= 0) ++i;
        if (i == s.size()) break;
        if (s[i] != ' ') return false;
        ++i;
        if (i == s.size() || s[i] == ' ') return false;
    }
    return words >= kMinWords && words <= kMaxWords;
}

} // namespace

std::vector<std::string> CatalogueSentences(const std::vector<std::string>& translations) {
    std::vector<std::string> out;
    for (const std::string& t : translations) {
        // plural forms are NUL-separated; lines are pieces of their own
        std::string piece;
        auto cut = [&](std::string_view p) {
            size_t a = 0;
            // Runs one step past the last character, so the text after the last sentence mark is
            // also handed on.
            for (size_t i = 0; i <= p.size(); ++i) {
                const bool end = i == p.size();
                // A mark ends a sentence only when a blank follows, which keeps "z.B." in one
                // piece. "Ja. Nein." gives "Ja." and " Nein."; the blank is trimmed, and Plain
                // then drops both for having too few words.
                if (end || ((p[i] == '.' || p[i] == '?' || p[i] == '!') && i + 1 < p.size() && p[i + 1] == ' ')) {
                    std::string_view s = p.substr(a, (end ? i : i + 1) - a);
                    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
                    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
                    if (Plain(s)) out.emplace_back(s);
                    a = i + 1;
                }
            }
        };
        size_t a = 0;
        for (size_t i = 0; i <= t.size(); ++i)
            if (i == t.size() || t[i] == '\0' || t[i] == '\n') {
                cut(std::string_view(t).substr(a, i - a));
                a = i + 1;
            }
    }
    // unique removes only neighbours that are equal, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<SentenceWord> SentenceWords(const std::string& sentence) {
    std::vector<SentenceWord> words;
    std::string w;
    auto flush = [&] {
        // A blank after a mark finds the word already stored, and without this test it would add
        // an empty one.
        if (w.empty()) return;
        words.push_back({w, WordClassOf(w), -1});
        w.clear();
    };
    for (char c : sentence) {
        const int p = PunctIndex(c);
        if (c == ' ' || p >= 0) {
            flush();
            // The mark goes to the word just stored. A later mark replaces it, and a mark before
            // the first word is ignored.
            if (p >= 0 && !words.empty()) words.back().punct = p;
        } else {
            w += c;
        }
    }
    // Stores a last word that no blank or mark follows.
    flush();
    return words;
}

int WordClassOf(const std::string& word) {
    static const std::map<std::string, int> classes = [] {
        std::map<std::string, int> m;
        for (const ClosedClass& c : ClosedClasses()) {
            // A class name not found in the phrasing table leaves index 0.
            int index = 0;
            for (size_t i = 0; i < dpar::kWordClasses.size(); ++i)
                if (std::string_view(dpar::kWordClasses[i]) == c.wordClass) index = static_cast<int>(i);
            // emplace keeps an existing entry, so a word listed under two classes gets the one
            // that comes first in ClosedClasses().
            for (std::string_view w : c.words) m.emplace(std::string(w), index);
        }
        return m;
    }();
    std::string lower = word;
    // Lowers the first letter only. For an umlaut the second byte moves by 0x20, from C3 84 to C3
    // A4 for example.
    if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    else if (lower.size() > 1 && IsUpperUmlaut(lower, 0)) lower[1] = static_cast<char>(lower[1] + 0x20);
    // The word as written is tried before its lowered form, so an entry with a capital wins.
    for (const std::string& k : {word, lower})
        if (const auto it = classes.find(k); it != classes.end()) return it->second;
    static const int open = [] {
        for (size_t i = 0; i < dpar::kWordClasses.size(); ++i)
            if (std::string_view(dpar::kWordClasses[i]) == "%A") return static_cast<int>(i);
        return 0;
    }();
    return open;
}

} // namespace germanwords
