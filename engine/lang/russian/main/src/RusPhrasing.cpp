// Links, phrase ends and accents of a sentence (RusPhrasing.h). Links:
// ',' a break, '+' a proclitic bound to the next word, '=' a clitic link,
// '_' a grammatical link, '-' a word of a number bound to the next;
// phrase marks: "///" the sentence end, "//" a break at punctuation, "/"
// a minor and "(/)" a weak phrase end placed near the middle of long runs.
#include <cstring>

#include "russian/RusCodeSets.h"
#include "russian/RusData.h"
#include "russian/RusNumbers.h"
#include "russian/RusPhraseLists.h"
#include "russian/RusPhrasing.h"
#include "russian/RusText.h"

namespace rus {
namespace {

bool in_range(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Whether reading a of a word is grammatically linked to reading b of the
// next one.
bool linked(const Analysis& a, const Analysis& b) {
    switch (a.cls) {
    case 0:
        return (b.cls == 0 && (b.code == a.code || a.code == 87)) ||
               ((b.cls == 1 || b.cls == 2) &&
                InCodeSet(CodeSetTable::GovernmentSets, 30 + a.code, b.code)) ||
               ((b.cls == 3 || b.cls == 7) && in_range(a.code, 20, 45) &&
                InCodeSet(CodeSetTable::GovernmentSets, 22 + a.code, b.code));
    case 1:
    case 2:
        if ((b.cls == 1 || b.cls == 2) && !InSet(b.code, {1, 5, 7, 8, 9, 12})) return true;
        return in_range(b.code, 20, 45) && InCodeSet(CodeSetTable::NounToAdjective, a.code, b.code);
    case 3:
    case 7:
        return ((b.cls == 1 || b.cls == 2) && in_range(a.code, 20, 45) &&
                InCodeSet(CodeSetTable::AdjectiveToNoun, a.code, b.code)) ||
               ((b.cls == 3 || b.cls == 7) && b.code == a.code);
    case 4: return b.cls == 6 && b.code == 60;
    case 10: return InSet(b.cls, {3, 4, 5, 6, 7, 10});
    default: return false;
    }
}

void set_if_blank(char& link, char to) {
    if (link == ' ') link = to;
}

void analysis_links(RusCan* can, int i) {
    const WordAnalysis& wa = can->analyses[i];
    const WordAnalysis& next = can->analyses[i + 1];
    for (int e = 1; e <= wa.count && e <= kMaxAnalyses; ++e) {
        const Analysis& a = wa.entries[e];
        if (a.cls == 6) {
            if (!InWordList(can->words[i + 1], kConjAfterVerb, true))
                set_if_blank(can->linkMark[i], '=');
            continue;
        }
        for (int f = 1; f <= next.count && f <= kMaxAnalyses; ++f)
            if (linked(a, next.entries[f])) set_if_blank(can->linkMark[i], '_');
    }
}

// Whether a word's letters, stress marks aside, are a table text.
bool same_letters(const char* word, const char* text) {
    if (!text || !text[0]) return false;
    const char* t = text;
    const char* const end = text + strnlen(text, kDigitSlot - 1);
    for (const char* w = word;; ++w, ++t) {
        while (*w == '<' || *w == '>') ++w;
        while (t < end && (*t == '<' || *t == '>')) ++t;
        if (t == end || !*w) return t == end && (!*w || *w == ' ');
        if (*w != *t) return false;
    }
}

// Whether a word's letters, stress marks aside, begin with `letters`.
bool begins_with(const char* word, const char* letters) {
    for (const char* w = word; *letters; ++w) {
        if (*w == '<' || *w == '>') continue;
        if (*w != *letters++) return false;
    }
    return true;
}

// A cardinal's word in any case, as the digit tables and the scale words
// write it: the pre-processor's years and ordinals are made of them too.
bool cardinal_word(const char* w) {
    for (int c = 0; c < kDigitCases; ++c) {
        for (char d = '1'; d <= '9'; ++d) {
            if (same_letters(w, HundredsWord(d, c)) || (d >= '2' && same_letters(w, TensWord(d, c))))
                return true;
            for (int v = 0; v < kDigitVariants; ++v)
                if (same_letters(w, UnitWord(d, c, v))) return true;
        }
        for (int t = 2; t < 20; ++t)
            if (same_letters(w, TeenWord(t, c))) return true;
        for (int scale = 1; scale <= 4; ++scale)
            for (int set = 0; set < 3; ++set)
                if (same_letters(w, ScaleWord(scale, set, c))) return true;
    }
    return false;
}

bool has_stress(const char* t) {
    return std::strchr(t, '<') != nullptr;
}

// The end of the run after word `from`: the first word from `from` on with
// a phrase mark, or the last word.
int run_end(const RusCan* can, int from) {
    int j = from;
    while (j < can->wordCount && !can->phraseMark[j][0])
        ++j;
    return j;
}

// Places `mark` near the middle of the long runs of unmarked words.
// The run starts at word i + start; its words after the first count.
void split_runs(RusCan* can, int start, int minimum, char link, const char* mark) {
    const int n = can->wordCount;
    for (int i = 1; i <= n - 1; ++i) {
        for (;;) {
            const int j = run_end(can, i + start);
            int count = 0;
            for (int w = i + start + 1; w <= j; ++w)
                if (has_stress(can->words[w]) || can->analyses[w].count == 0) ++count;
            if (count < minimum) break;
            const int m = (i + j) / 2;
            const auto free = [&](int w) { return !can->phraseMark[w][0] && can->linkMark[w] == link; };
            int q1 = 0, q2 = 0;
            for (int w = m; w >= i && !q1; --w)
                if (free(w)) q1 = w;
            for (int w = m; w <= j && !q2; ++w)
                if (free(w)) q2 = w;
            const int q = q2 && q2 - m < m - q1 ? q2 : q1;
            if (!q) break;
            std::strcpy(can->phraseMark[q], mark);
        }
    }
}

} // namespace

void RaiseAccent(char* word, const char* mark) {
    const char which = std::strchr(word, '<') ? '<' : (std::strchr(word, '>') ? '>' : 0);
    if (!which) return;
    const int first = CharIndex(word, which);
    size_t n = 0;
    for (size_t i = 0; word[i]; ++i)
        if (word[i] != which) word[n++] = word[i];
    word[n] = 0;
    InsertText(mark, word, kWordTextSize, static_cast<size_t>(first));
}

void PhraseSentence(RusCan* can) {
    const int n = can->wordCount;
    if (n < 1) return;
    can->linkMark[n] = ',';
    for (int i = 1; i <= n - 1; ++i) {
        const char* punct = can->analyses[i].punct;
        const char p = punct[0];
        const char* w = can->words[i];
        if (!p || std::strchr(",_:()", p)) {
            if (!((p == ',' || !p) && InWordList(w, kConjBeforeComma))) {
                can->linkMark[i] = ',';
                continue;
            }
        }
        if (InWordList(w, kPrepSet1) || InWordList(w, kPrepSet2)) {
            can->linkMark[i] = '+';
            continue;
        }
        if (InWordList(w, kEnclitics) && i > 1) set_if_blank(can->linkMark[i - 1], '=');
        if (InWordList(w, kPersonalPronouns)) {
            if (i > 1) set_if_blank(can->linkMark[i - 1], '=');
            set_if_blank(can->linkMark[i], '=');
            continue;
        }
        analysis_links(can, i);
    }
    // A number is said in one breath, up to its noun; a year's ordinal
    // with its год.
    for (int i = 1; i <= n - 1; ++i) {
        if (can->linkMark[i] != ' ' && can->linkMark[i] != '_') continue;
        const bool year = i > 1 && can->linkMark[i - 1] == '-' &&
                          begins_with(can->words[i + 1], "\xA3\xAE\xA4"); // год
        if (year || cardinal_word(can->words[i])) can->linkMark[i] = '-';
    }
    std::strcpy(can->phraseMark[n], "///");
    for (int i = 1; i < n; ++i)
        std::strcpy(can->phraseMark[i], can->linkMark[i] == ',' ? "//" : "");
    split_runs(can, 1, 4, ' ', "/");
    split_runs(can, 0, 7, '_', "(/)");
}

void PlaceEmphasis(RusCan* can) {
    const int n = can->wordCount;
    for (int s = 1; s <= n;) {
        int e = s;
        while (e < n && !can->phraseMark[e][0])
            ++e;
        for (int w = s; w < e; ++w) {
            if (!InWordList(can->words[w], kEmphasisParticles, true)) continue;
            int v = w + 1;
            while (v < e && !has_stress(can->words[v]))
                ++v;
            if (has_stress(can->words[v])) RaiseAccent(can->words[v], "<<<");
            break;
        }
        int w = e;
        while (w > s && (!has_stress(can->words[w]) || InWordList(can->words[w], kObjectPronouns)))
            --w;
        if (has_stress(can->words[w])) RaiseAccent(can->words[w], "<<");
        s = e + 1;
    }
}

} // namespace rus
