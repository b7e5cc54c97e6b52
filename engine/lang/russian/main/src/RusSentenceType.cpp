// The sentence type and the tune classes of the phrase ends
// (ClassifySentence, RusPhrasing.h): 1 statement, 2 statement with an
// emphatic accent, 3 question with a question word, 4 and 5 other ends,
// 6 a trailing "...", 7 and 8 questions without a question word (with and
// without a finite verb form); 9..13 the phrase ends by their punctuation.
#include <cstring>

#include "russian/RusPhraseLists.h"
#include "russian/RusPhrasing.h"

namespace rus {
namespace {

bool question_word(const char* w) {
    return InWordList(w, kQuestionWords1) || InWordList(w, kQuestionWords2) ||
           InWordList(w, kQuestionWords3);
}

// The first word none of whose readings is of class 8.
int first_not_class8(const RusCan* can) {
    for (int w = 1; w <= can->wordCount; ++w) {
        const WordAnalysis& a = can->analyses[w];
        bool eight = false;
        for (int e = 1; e <= a.count && e <= kMaxAnalyses && !eight; ++e)
            eight = a.entries[e].cls == 8;
        if (!eight) return w;
    }
    return can->wordCount + 1;
}

bool finite_verb_anywhere(const RusCan* can) {
    for (int w = 1; w <= can->wordCount; ++w) {
        const WordAnalysis& a = can->analyses[w];
        for (int e = 1; e <= a.count && e <= kMaxAnalyses; ++e) {
            const int c = a.entries[e].code;
            if ((c >= 61 && c <= 72) || (c >= 74 && c <= 81)) return true;
        }
    }
    return false;
}

int sentence_type(const RusCan* can) {
    const int n = can->wordCount;
    const char* end = can->endPunct;
    if (!std::strcmp(end, ".") || !std::strcmp(end, ";")) {
        // The last clause: after the last punctuated word before the last.
        int from = 1;
        for (int w = n - 1; w >= 1; --w)
            if (std::strcmp(can->analyses[w].punct, " ") != 0) {
                from = w + 1;
                break;
            }
        for (int w = from; w <= n; ++w)
            if (std::strstr(can->words[w], "<<<")) return 2;
        return 1;
    }
    const int q = first_not_class8(can);
    if (std::strchr(end, '?')) {
        if (q < n && question_word(can->words[q])) return 3;
        return finite_verb_anywhere(can) ? 7 : 8;
    }
    if (!std::strcmp(end, "...")) return 6;
    return q < n && question_word(can->words[q]) ? 5 : 4;
}

const char* punct(const RusCan* can, int w) {
    return can->analyses[w].punct;
}

// The nearest punctuated word before (step -1) or after (step 1) word i,
// within words 1..n-1; 0 when there is none.
int nearest_punctuated(const RusCan* can, int i, int step) {
    for (int w = i + step; w >= 1 && w < can->wordCount; w += step)
        if (std::strcmp(punct(can, w), " ") != 0) return w;
    return 0;
}

int phrase_end_class(const RusCan* can, int i) {
    const char* p = punct(can, i);
    if (!std::strcmp(p, ":") || !std::strcmp(p, ")")) return 10;
    if (!std::strcmp(p, ",") || !std::strcmp(p, "(")) return 12;
    if (!std::strcmp(p, "_")) {
        const int before = nearest_punctuated(can, i, -1);
        if (before && !std::strcmp(punct(can, before), "_")) return 10;
        const int after = nearest_punctuated(can, i, 1);
        return after && !std::strcmp(punct(can, after), "_") ? 12 : 11;
    }
    if (!std::strcmp(p, ",_")) {
        const int after = nearest_punctuated(can, i, 1);
        return after && !std::strcmp(punct(can, after), ",_") ? 11 : 9;
    }
    if (!std::strcmp(p, " ")) return 13;
    // Other punctuation: by its first sign, else as an unpunctuated end.
    if (p[0] == ':' || p[0] == ')') return 10;
    if (p[0] == ',' || p[0] == '(') return 12;
    return 13;
}

} // namespace

void ClassifySentence(RusCan* can) {
    const int n = can->wordCount;
    if (n < 1) return;
    can->tune[n] = sentence_type(can);
    for (int i = 1; i < n; ++i)
        can->tune[i] = can->phraseMark[i][0] ? phrase_end_class(can, i) : 0;
}

} // namespace rus
