// The third stage of sorb's pipeline: break strengths from the word
// classes, phrases cut at strong breaks (and split when longer than 30
// vowels), phrase types, prosodic words (a content word with the function
// words before it) and the code string with each prosodic word's mark.
// Words count from 1 in the order of the word classes; strengths, vowel
// counts and classes are parallel. Number words (class 120) have no break
// row: they are given the break rows of an adjective (4320, the class the
// lexicon gives cero), and the verb classes 4360..4365 that the context
// pass leaves only when it was stopped the rows of a verb, so that every
// word has one break code.
#include <cstring>
#include <set>
#include <string>

#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "sorb/SorbTables.h"

namespace sorb {
namespace {

constexpr int32_t kPhraseThreshold = 6080;
constexpr int kPhraseVowelsMax = 30;
constexpr int32_t kGroupThreshold = 6020;

int Vowels(const SorbTask& s, int word) { // word counts from 1
    const int32_t v = s.vowelCounts[word - 1];
    return v == kEnd ? 0 : v - kVowelCountBase;
}

// Inserts value at index i of a 3002-ended list of kWordSlots.
bool InsertAt(int32_t* list, int i, int32_t value) {
    const int n = ListLength(list, kWordSlots);
    if (n + 1 >= kWordSlots) return false;
    for (int k = n + 1; k > i; --k)
        list[k] = list[k - 1];
    list[i] = value;
    return true;
}

// The letters of a word (counting from 1 in the order of the classes).
std::string WordText(const SorbTask& s, int word) {
    std::string text;
    int seen = 0;
    for (int i = 0; i < kCodeSlots && s.codes[i] != kEnd; ++i) {
        if (s.codes[i] == kWordStart) {
            if (++seen > word) break;
            continue;
        }
        if (seen == word && s.codes[i] == kWordEnd) break;
        if (seen == word && s.codes[i] > 0 && s.codes[i] < 256) text += static_cast<char>(s.codes[i]);
    }
    return text;
}

bool IsNumberWord(const std::string& w) {
    static const std::set<std::string> kWords = {
        "un", "uno", "una", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve",
        "diez", "once", "doce", "trece", "catorce", "quince", "veinte", "treinta", "cuarenta",
        "cincuenta", "sesenta", "setenta", "ochenta", "noventa", "cien", "ciento", "mil",
        "quinientos", "quinientas", "setecientos", "setecientas", "novecientos", "novecientas"};
    if (kWords.count(w)) return true;
    auto starts = [&w](const char* head) { return w.rfind(head, 0) == 0; };
    auto ends = [&w](const char* tail) {
        const size_t n = std::strlen(tail);
        return w.size() > n && w.compare(w.size() - n, n, tail) == 0;
    };
    return starts("dieci") || starts("veinti") || ends("cientos") || ends("cientas") ||
           starts("mill");
}

// A word a phrase may not end on when split for length: a number word
// before the rest of its amount or its noun (dos | mil, nueve | centimos)
// and the "y" inside an amount, an auxiliary before its participle
// (hemos | recibido), or a name before the rest of the name (María José |
// García).
bool HoldsToNext(const SorbTask& s, int word) { // word counts from 1
    const int32_t c = s.wordClasses[word - 1];
    if (c == kClassNumber || (c >= 4360 && c <= 4362)) return true;
    if (c == kClassProper && s.wordClasses[word] == kClassProper) return true;
    const std::string w = WordText(s, word);
    if (IsNumberWord(w)) return true;
    return w == "y" && word > 1 && IsNumberWord(WordText(s, word - 1));
}

// The split candidate among words first..last-1: the greatest code of a
// word whose next word has a vowel and that does not hold to its next; of
// equal codes the one nearest the middle of the phrase's vowels; 0 when
// none.
int Candidate(const SorbTask& s, int first, int last, int words, int vowels) {
    int best = 0, bestOff = 0, before = 0;
    for (int k = first; k < last && k < words; ++k) {
        before += Vowels(s, k);
        if (Vowels(s, k + 1) == 0 || HoldsToNext(s, k)) continue;
        const int off = before * 2 > vowels ? before * 2 - vowels : vowels - before * 2;
        if (best == 0 || s.strengths[k - 1] > s.strengths[best - 1] ||
            (s.strengths[k - 1] == s.strengths[best - 1] && off < bestOff)) {
            best = k;
            bestOff = off;
        }
    }
    return best;
}

void SplitPhrases(SorbTask& s, int words) {
    int n = 0;
    for (int k = 1; k <= words; ++k)
        if (s.strengths[k - 1] > kPhraseThreshold && n < kWordSlots - 1) {
            s.phraseEnds[n] = k;
            s.phraseTypes[n++] = kPhraseBase + s.strengths[k - 1] % 10;
        }
    // A sentence cut at its word limit may lack its closing mark.
    if ((n == 0 || s.phraseEnds[n - 1] != words) && words > 0 && n < kWordSlots - 1) {
        s.phraseEnds[n] = words;
        s.phraseTypes[n++] = kPhraseBase + 4;
    }
    s.phraseEnds[n] = kEnd;
    s.phraseTypes[n] = kEnd;
    for (int i = 0, first = 1; s.phraseEnds[i] != kEnd;) {
        const int last = s.phraseEnds[i];
        int sum = 0;
        for (int k = first; k <= last; ++k)
            sum += Vowels(s, k);
        const int c = sum > kPhraseVowelsMax ? Candidate(s, first, last, words, sum) : 0;
        if (c > 0 && InsertAt(s.phraseEnds, i, c) &&
            InsertAt(s.phraseTypes, i, kPhraseBase + s.strengths[c - 1] % 10)) {
            i = 0;
            first = 1;
            continue;
        }
        first = last + 1;
        ++i;
    }
}

// Prosodic words end at every phrase end and after every other word whose
// code is above 6020 and whose next word has a vowel.
void MarkProsodicWords(SorbTask& s, int words) {
    int g = 0, p = 0, first = 1;
    for (int k = 1; k <= words && g < kWordSlots - 1; ++k) {
        const bool phraseEnd = s.phraseEnds[p] == k;
        const bool groupEnd = k < words && s.strengths[k - 1] > kGroupThreshold && Vowels(s, k + 1) > 0;
        if (!phraseEnd && !groupEnd) continue;
        int sum = 0;
        for (int i = first; i <= k; ++i)
            sum += Vowels(s, i);
        s.groupEnds[g] = k;
        s.groupMarks[g] = phraseEnd ? kMarkFinal : kMarkInternal;
        s.groupVowels[g++] = sum;
        if (phraseEnd) ++p;
        first = k + 1;
    }
    s.groupEnds[g] = s.groupMarks[g] = s.groupVowels[g] = kEnd;
    for (int i = 0; i < g; ++i)
        if (s.groupMarks[i] == kMarkInternal && (i == 0 || s.groupMarks[i - 1] == kMarkFinal))
            s.groupMarks[i] = kMarkInitial;
}

// Copies codes word by word, each prosodic word's mark after its last
// word (exception-span codes before a word belong to it).
void InsertGroupMarks(SorbTask& s) {
    int w = 0, word = 0, g = 0;
    for (int i = 0; i < kCodeSlots && s.codes[i] != kEnd && w < kMergedSlots - 2; ++i) {
        s.merged[w++] = s.codes[i];
        if (s.codes[i] != kWordEnd) continue;
        ++word;
        if (s.groupEnds[g] != kEnd && s.groupEnds[g] == word) s.merged[w++] = s.groupMarks[g++];
    }
    s.merged[w] = kEnd;
}

} // namespace

void PhrasingPass(SorbTask& s) {
    const SorbTables& t = Tables();
    int32_t classes[kWordSlots];
    int words = 0;
    for (; words < kWordSlots - 1 && s.wordClasses[words] != kEnd; ++words) {
        const int32_t c = s.wordClasses[words];
        classes[words] = c == kClassNumber ? 4320 : (c >= 4360 && c <= 4365) ? 4330 : c;
    }
    classes[words] = kEnd;
    const int n = RulePass(classes, kWordSlots, s.strengths, kWordSlots, t.breaks);
    for (int k = n; k < words; ++k) // a class without a row: a plain content word
        s.strengths[k] = 6027;
    s.strengths[words] = kEnd;
    SplitPhrases(s, words);
    const int types = ListLength(s.phraseTypes, kWordSlots);
    int32_t adjusted[kWordSlots];
    if (RulePass(s.phraseTypes, kWordSlots, adjusted, kWordSlots, t.phraseType) == types)
        for (int i = 0; i <= types; ++i)
            s.phraseTypes[i] = adjusted[i];
    MarkProsodicWords(s, words);
    InsertGroupMarks(s);
}

} // namespace sorb
