// The agreement rules that score a word's readings (RusChoice.h): nominal
// classes against adjectives, prepositions, numerals and verbs around
// them; finite verbs against the pronouns and person forms of their
// windows; the other verbal classes. Windows reach five words on each side;
// a stretch is a window cut at punctuation. Codes are the sentence-wide
// codes of NormaliseAnalyses.
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "russian/RusChoice.h"
#include "russian/RusCodeSets.h"
#include "russian/RusText.h"

namespace rus {
namespace {

using Test = std::function<bool(const Analysis&)>;

// One reading being scored, with its surroundings. a points into the sentence itself, so a change
// to the score is stored at once; k and s are copies taken by ScoreAnalysis.
struct Ctx {
    RusCan* can;
    int w;      // the current word
    int n;      // words of the sentence
    Analysis* a;
    int k;      // its code
    int s;      // its sub-code
};

const WordAnalysis& word(const Ctx& x, int i) {
    return x.can->analyses[i];
}

// Positions outside the sentence give false, so callers may pass w - 1 or w + 1 at either edge.
// Readings are numbered from 1.
bool any(const Ctx& x, int i, const Test& t) {
    if (i < 1 || i > x.n) return false;
    const WordAnalysis& wa = word(x, i);
    for (int e = 1; e <= wa.count; ++e)
        if (t(wa.entries[e])) return true;
    return false;
}

// Counts readings, not words: a neighbour with three matching readings weighs three times as much
// as one with a single match.
int count(const Ctx& x, int i, const Test& t) {
    if (i < 1 || i > x.n) return 0;
    const WordAnalysis& wa = word(x, i);
    int c = 0;
    for (int e = 1; e <= wa.count; ++e)
        c += t(wa.entries[e]);
    return c;
}

// punct is what follows word i, and the whole string must match. A comma with anything beside it
// is not equal to ",".
bool punct_is(const Ctx& x, int i, const char* p) {
    return i >= 1 && i <= x.n && std::strcmp(word(x, i).punct, p) == 0;
}

// The smaller of w + 5 and n: with w = 3 the end is 8 in a sentence of 20 words and 6 in one of 6.
int right_end(const Ctx& x) {
    return x.w + (x.n - x.w < 5 ? x.n - x.w : 5);
}
// The larger of w - 5 and 1: w = 9 gives 4, w = 3 gives 1.
int left_end(const Ctx& x) {
    return x.w - (x.w - 1 < 5 ? x.w - 1 : 5);
}
// The stretches: the right one stops before a word whose preceding word
// has punctuation; the left one at a word that has punctuation itself.
int right_stretch_end(const Ctx& x) {
    // If word 4 has the first punctuation after w = 2, the loop breaks at 5 and the result is 4.
    // Punctuation right after the current word gives w, and the callers' loops then do not run.
    int i = x.w + 1;
    for (; i <= right_end(x); ++i)
        if (!punct_is(x, i - 1, " ")) break;
    return i - 1;
}
int left_stretch_end(const Ctx& x) {
    // If the word before the current one is followed by punctuation, the result is w, which again
    // leaves the callers' loops empty.
    int i = x.w - 1;
    for (; i >= left_end(x); --i)
        if (!punct_is(x, i, " ")) break;
    return i + 1;
}

// The blanks added around the word make the search match whole entries only, so "о" is not found
// inside "до". Case counts, which is why the lists hold capitalised forms too.
bool in_list(const Ctx& x, int i, const char* list) {
    if (i < 1 || i > x.n || !list[0]) return false;
    char key[kWordTextSize + 2];
    std::snprintf(key, sizeof key, " %s ", x.can->words[i]);
    return std::strstr(list, key) != nullptr;
}

bool code_in(const Analysis& b, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
        if (b.code >= lo && b.code <= hi) return true;
    return false;
}

// Holds the codes verb_agreement can reward and also 61, 62, 64, 65, 71 and 72, which earn nothing
// there but still end a scan.
bool blocking(const Analysis& b) {
    return code_in(b, {{46, 49}, {61, 72}, {74, 81}});
}

// Whether a word between i and the current word blocks a match at i.
bool blocked_between(const Ctx& x, int i) {
    // Both ends are left out: for w = 5 the range is 3 to 4 when i is 2, and 6 to 7 when i is 8.
    // Adjacent words give an empty range, so they are never blocked.
    const int lo = i < x.w ? i + 1 : x.w + 1;
    const int hi = i < x.w ? x.w - 1 : i - 1;
    for (int j = lo; j <= hi; ++j)
        if (any(x, j, blocking)) return true;
    return false;
}

// Nearest first on the left, then on the right: the first reading that
// matches and is not blocked gives `score` and ends that side.
void nearest_match(Ctx& x, const Test& match, int score) {
    // Each side can give the score once, so a reading may gain it twice. After a blocked match the
    // walk goes on without effect, because the same blocker also lies before every farther word.
    for (int side = 0; side < 2; ++side) {
        const int from = side == 0 ? x.w - 1 : x.w + 1;
        const int to = side == 0 ? left_end(x) : right_end(x);
        const int step = side == 0 ? -1 : 1;
        for (int i = from; side == 0 ? i >= to : i <= to; i += step)
            if (any(x, i, match) && !blocked_between(x, i)) {
                x.a->score += score;
                break;
            }
    }
}

// Step 3 of the nouns: the verbs and short forms that agree with a
// subject in the nominative.
int verb_agreement(int found, int k, int s) {
    // Sub-codes 7 and 8 set both m and f, so such a noun agrees with the forms of either group.
    const bool m = InSet(s, {1, 4, 7, 8}), f = InSet(s, {2, 5, 7, 8}), nt = InSet(s, {3, 6});
    if (InSet(found, {46, 74, 78})) return k == 1 && m ? 4 : 0;
    if (InSet(found, {47, 75, 79})) return k == 1 && f ? 4 : 0;
    if (InSet(found, {48, 76, 80})) return k == 1 && nt ? 4 : 0;
    if (InSet(found, {49, 77, 81})) return k == 9 ? 4 : 0;
    // Codes 63 and 66 to 70 weigh 6, the ones above 4. Codes without a line here give 0.
    if (found == 63) return k == 1 ? 6 : 0;
    if (found == 66 || found == 70) return k == 9 ? 6 : 0;
    if (found == 67) return k == 1 && m ? 6 : 0;
    if (found == 68) return k == 1 && f ? 6 : 0;
    if (found == 69) return k == 1 && nt ? 6 : 0;
    return 0;
}

// Walks away from the current word and ends at the first word with a blocking reading, after
// adding up all that word's readings. With k 1 and s 1, a next word that can be 67 or 74 gives 6 +
// 4 = 10. Punctuation does not stop the walk.
void scan_verbs(Ctx& x, bool right) {
    const int from = right ? x.w + 1 : x.w - 1;
    const int to = right ? right_end(x) : left_end(x);
    for (int i = from; right ? i <= to : i >= to; i += right ? 1 : -1) {
        const WordAnalysis& wa = word(x, i);
        bool end = false;
        for (int e = 1; e <= wa.count; ++e) {
            const Analysis& b = wa.entries[e];
            // Another possible subject ends the whole scan at once. Readings listed before it in
            // the same word have already been scored, so their order matters.
            if (InSet(b.code, {1, 9, 100})) return;
            if (!blocking(b)) continue;
            // To the left only these six codes earn points, but any other blocking code still ends
            // the scan there.
            if (right || InSet(b.code, {63, 66, 67, 68, 69, 70}))
                x.a->score += verb_agreement(b.code, x.k, x.s);
            end = true;
        }
        if (end) return;
    }
}

void score_class0(Ctx& x) {
    // This assigns instead of adding, so it must come before the additions below, which can still
    // raise the score.
    if (x.w < x.n && x.k == 87 && any(x, x.w + 1, [](const Analysis& b) { return b.code == 82; }))
        x.a->score = -100;
    const int k = x.k;
    const Test same = [k](const Analysis& b) { return b.code == k; };
    x.a->score += 100 * count(x, x.w - 1, same) + 100 * count(x, x.w + 1, same);
    // The set's number is 30 + k: a reading with code 5 looks in set 35, which holds codes 1 to 8.
    // Only words to the right are searched, and each matching reading there gives 100.
    const Test governed = [k](const Analysis& b) {
        return InCodeSet(CodeSetTable::GovernmentSets, 30 + k, b.code);
    };
    for (int i = x.w + 1; i <= right_end(x); ++i)
        x.a->score += 100 * count(x, i, governed);
}

// Adds up independent evidence: an adjective to the left, a preposition, agreeing verbs for codes
// 1 and 9, and numerals on either side. Each step has its own loop, so the weights can be changed
// separately.
void score_noun(Ctx& x) {
    const int k = x.k;
    const Test adjective = [k](const Analysis& b) {
        return InCodeSet(CodeSetTable::NounToAdjective, k, b.code);
    };
    for (int i = x.w - 1; i >= left_end(x); --i)
        if (any(x, i, adjective)) {
            x.a->score += 20;
            break;
        }
    // The nearest preposition of the case, unless a noun or pronoun
    // between takes it.
    for (int i = x.w - 1; i >= left_end(x); --i) {
        // Codes 1 and 9 have empty lists, so they never gain from a preposition.
        if (!in_list(x, i, PrepositionList(k))) continue;
        bool taken = false;
        // A noun or pronoun between takes the preposition if the list for its own code has it too.
        // After "без", a word with a class 1 reading of code 2 takes it, and the words behind get
        // no 50.
        for (int j = i + 1; j < x.w && !taken; ++j)
            taken = any(x, j, [&x, i](const Analysis& b) {
                return (b.cls == 1 || b.cls == 2 || b.cls == 11) &&
                       in_list(x, i, PrepositionList(b.code));
            });
        if (!taken) x.a->score += 50;
        // Only the nearest fitting preposition is considered; if it is taken, no farther one is
        // tried.
        break;
    }
    // Only codes 1 and 9 can earn points in verb_agreement, so the other codes skip the scans. The
    // two directions add up.
    if (k == 1 || k == 9) {
        scan_verbs(x, true);
        scan_verbs(x, false);
    }
    const Test numeral = [k](const Analysis& b) {
        return InCodeSet(CodeSetTable::NounToNumeral, k, b.code);
    };
    for (int i = x.w - 1; i >= left_end(x); --i)
        if (any(x, i, numeral)) {
            x.a->score += 20;
            break;
        }
    // A numeral directly after the noun counts 5 for each matching reading, but only if none of
    // words w + 2 to w + 6 can be one. This reach is one word longer than the usual window.
    if (x.w < x.n) {
        bool later = false;
        for (int i = x.w + 2; i <= x.w + 6 && i <= x.n && !later; ++i)
            later = any(x, i, numeral);
        if (!later) x.a->score += 5 * count(x, x.w + 1, numeral);
    }
}

void score_short_adjective(Ctx& x) {
    if (any(x, x.w - 1, [](const Analysis& b) { return b.cls == 10; })) x.a->score += 5;
    const int k = x.k;
    // Sub-codes 7 and 8 support both 46 and 47, and code 9 supports 49. With a match on both sides
    // the gain is 10, besides the 5 above.
    nearest_match(x,
                  [k](const Analysis& b) {
                      if (b.code == 9) return k == 49;
                      if (b.code != 1) return false;
                      return (InSet(b.subCode, {1, 4}) && k == 46) ||
                             (InSet(b.subCode, {2, 5}) && k == 47) ||
                             (InSet(b.subCode, {3, 6}) && k == 48) ||
                             (InSet(b.subCode, {7, 8}) && (k == 46 || k == 47));
                  },
                  5);
}

void score_comparative(Ctx& x) {
    // The last word has nothing after it to compare with, so it gets a token point. The return
    // also guarantees that word w + 1 exists below.
    if (x.w == x.n) {
        x.a->score += 1;
        return;
    }
    if (punct_is(x, x.w, ",") && std::strcmp(x.can->words[x.w + 1], "\xE7\xA5\xAC") == 0) // чем
        x.a->score += 100;
    // Each matching reading of the next word adds 20, so an ambiguous neighbour can add more than
    // once.
    x.a->score += 20 * count(x, x.w + 1, [](const Analysis& b) {
                      return InSet(b.code, {2, 3, 10, 83, 21, 28, 34, 40, 101});
                  });
}

// Gives 20 once however many nouns fit, and punctuation does not stop the search. Class 3 and
// participles with codes 20 to 45 share it.
void first_adjective_to_noun(Ctx& x) {
    const int k = x.k;
    for (int i = x.w + 1; i <= right_end(x); ++i)
        if (any(x, i, [k](const Analysis& b) {
                return InCodeSet(CodeSetTable::AdjectiveToNoun, k, b.code);
            })) {
            x.a->score += 20;
            return;
        }
}

void score_nominal(Ctx& x) {
    switch (x.a->cls) {
    case 12:
        // Class 12 drops every reading of the word: the scoring loop of ChooseAnalyses ends,
        // neighbours scored later find nothing here, and apply keeps the typed text.
        x.can->analyses[x.w].count = 0;
        score_class0(x);
        break;
    case 0: score_class0(x); break;
    case 1:
    case 2: score_noun(x); break;
    case 3: first_adjective_to_noun(x); break;
    case 4: score_short_adjective(x); break;
    case 5: score_comparative(x); break;
    default: break;
    }
}

bool prev_has_class10(const Ctx& x) {
    return any(x, x.w - 1, [](const Analysis& b) { return b.cls == 10; });
}

// Searches the full windows, across punctuation. One hit is enough, so callers add their bonus
// once.
bool window_in_list(const Ctx& x, const char* list) {
    for (int i = x.w + 1; i <= right_end(x); ++i)
        if (in_list(x, i, list)) return true;
    for (int i = x.w - 1; i >= left_end(x); --i)
        if (in_list(x, i, list)) return true;
    return false;
}

// The list gives 50 once, test gives c for every matching word of the windows, and each rival word
// within the stretches costs 50. For code 61, a listed pronoun, one other word that passes test
// and one rival make 50 - 10 - 50 = -10.
void agreement_window(Ctx& x, const char* list, const Test& test, int c, const Test& codes) {
    if (window_in_list(x, list)) x.a->score += 50;
    for (int i = x.w + 1; i <= right_end(x); ++i)
        if (any(x, i, test)) x.a->score += c;
    for (int i = x.w - 1; i >= left_end(x); --i)
        if (any(x, i, test)) x.a->score += c;
    for (int i = x.w + 1; i <= right_stretch_end(x); ++i)
        if (any(x, i, codes)) x.a->score -= 50;
    for (int i = x.w - 1; i >= left_stretch_end(x); --i)
        if (any(x, i, codes)) x.a->score -= 50;
    if (prev_has_class10(x)) x.a->score += 20;
}

// Unlike agreement_window, this works on stretches apart from the list search. It rewards the
// absence of a test word on the right, charges c1 only for the nearest one on the left, and weighs
// rivals by c2 on the right but by a fixed -50 on the left.
void agreement_window2(Ctx& x, const char* list, const Test& test, const Test& codes, int c1,
                       int c2) {
    if (window_in_list(x, list)) x.a->score += 20;
    bool right = false;
    for (int i = x.w + 1; i <= right_stretch_end(x); ++i)
        right = right || any(x, i, test);
    if (!right) x.a->score += 20;
    for (int i = x.w - 1; i >= left_stretch_end(x); --i)
        if (any(x, i, test)) {
            x.a->score += c1;
            break;
        }
    for (int i = x.w + 1; i <= right_stretch_end(x); ++i)
        if (any(x, i, codes)) x.a->score += c2;
    for (int i = x.w - 1; i >= left_stretch_end(x); --i)
        if (any(x, i, codes)) x.a->score -= 50;
    if (prev_has_class10(x)) x.a->score += 20;
}

// The limits are captured by value because the returned test outlives this call.
Test code_range_except(int lo, int hi, int except) {
    return [=](const Analysis& b) { return b.code >= lo && b.code <= hi && b.code != except; };
}

// The sub-codes are copied into a vector, since the array behind an initializer_list does not live
// as long as the returned test. An empty list accepts every sub-code.
Test code_is(int c, std::initializer_list<int> subs = {}) {
    std::vector<int> s(subs);
    return [c, s](const Analysis& b) {
        if (b.code != c) return false;
        if (s.empty()) return true;
        for (int v : s)
            if (b.subCode == v) return true;
        return false;
    };
}

// Used with a c of -10 for forms 61, 62 and 64: each word that can have code 1 or 9 speaks against
// them.
const Test kNom1or9 = [](const Analysis& b) { return b.code == 1 || b.code == 9; };

// The pronoun rows of the person forms 61..70 (65 has none).
struct PersonRow {
    // k selects the row. A listed pronoun earns its bonus once for the windows, while c is added
    // for each word that passes test.
    int k;
    const char* pronouns; // CP866, blanks around every word
    Test test;
    int c;
};

// The table is static, so the returned pointer stays valid. Codes without a row give null.
const PersonRow* person_row(int k) {
    // я Я ты Ты он она оно Он Она Оно мы Мы они Они вы Вы in CP866.
    static const PersonRow rows[] = {
        {61, " \xEF \x9F ", kNom1or9, -10},
        {62, " \xE2\xEB \x92\xEB ", kNom1or9, -10},
        {63, " \xAE\xAD \xAE\xAD\xA0 \xAE\xAD\xAE \x8E\xAD \x8E\xAD\xA0 \x8E\xAD\xAE ", code_is(1), 10},
        {64, " \xAC\xEB \x8C\xEB ", kNom1or9, -10},
        {66, " \xAE\xAD\xA8 \x8E\xAD\xA8 ", code_is(9), 10},
        {67, " \xEF \x9F \xE2\xEB \x92\xEB \xAE\xAD \x8E\xAD ", code_is(1, {1, 4, 7, 8}), 10},
        {68, " \xEF \x9F \xE2\xEB \x92\xEB \xAE\xAD\xA0 \x8E\xAD\xA0 ", code_is(1, {2, 5, 7, 8}), 10},
        {69, " \xAE\xAD\xAE \x8E\xAD\xAE ", code_is(1, {3, 6}), 10},
        {70, " \xAC\xEB \x8C\xEB \xA2\xEB \x82\xEB \xAE\xAD\xA8 \x8E\xAD\xA8 ", code_is(9), 10},
    };
    for (const PersonRow& r : rows)
        if (r.k == k) return &r;
    return nullptr;
}

void score_person_form(Ctx& x) {
    // Code 60 has no pronoun row; only the class of the word directly before it counts.
    if (x.k == 60) {
        if (any(x, x.w - 1, [](const Analysis& b) { return b.cls == 6 || b.cls == 7 || b.cls == 10; }))
            x.a->score += 5;
        return;
    }
    const PersonRow* r = person_row(x.k);
    // Code 65 ends here and keeps a score of 0.
    if (!r) return;
    // Every other person form of 61..72 counts against.
    agreement_window(x, r->pronouns, r->test, r->c, code_range_except(61, 72, x.k));
}

// Shared by classes 6 and 7. Without a comma before it a reading loses 20, which a class 10 word
// directly before makes good again: -20 + 20 = 0.
void score_73(Ctx& x) {
    if (x.w == 1) {
        x.a->score += 1;
        return;
    }
    if (!punct_is(x, x.w - 1, ",")) x.a->score -= 20;
    if (prev_has_class10(x)) x.a->score += 20;
}

void score_other_verb_form(Ctx& x) {
    // Codes 69 and 70 are not among the rivals of 71, whereas 72 below counts all of 61 to 71.
    if (x.k == 71) {
        agreement_window2(x, " \xE2\xEB \x92\xEB ", code_is(1),
                          [](const Analysis& b) {
                              return (b.code >= 61 && b.code <= 68) || b.code == 72;
                          },
                          -10, -10);
    } else if (x.k == 72) {
        agreement_window2(x, " \xA2\xEB \x82\xEB ", code_is(9),
                          [](const Analysis& b) { return b.code >= 61 && b.code <= 71; }, -20,
                          -50);
    } else if (x.k == 73) {
        score_73(x);
    }
}

// A code outside 60 to 73 passes through both tests and keeps its score.
void score_finite_verb(Ctx& x) {
    if (x.k >= 60 && x.k <= 70) score_person_form(x);
    else if (x.k >= 71 && x.k <= 73) score_other_verb_form(x);
}

void score_participle(Ctx& x) {
    const int k = x.k;
    if (k >= 20 && k <= 45) {
        first_adjective_to_noun(x);
        // A comma before the word is strong support, and its absence costs one point. The first
        // word of a sentence gets neither.
        if (x.w > 1) x.a->score += punct_is(x, x.w - 1, ",") ? 50 : -1;
    } else if (k >= 74 && k <= 81) {
        if (prev_has_class10(x)) x.a->score += 20;
        nearest_match(x,
                      [k](const Analysis& b) {
                          // Codes 9 and 100 support only 77 and 81. Code 1 goes by its sub-code,
                          // with 7 and 8 supporting the forms of both groups, 74 and 78 as well as
                          // 75 and 79.
                          if (b.code == 9 || b.code == 100) return k == 77 || k == 81;
                          if (b.code != 1) return false;
                          return (InSet(b.subCode, {1, 4}) && InSet(k, {74, 78})) ||
                                 (InSet(b.subCode, {2, 5}) && InSet(k, {75, 79})) ||
                                 (InSet(b.subCode, {3, 6}) && InSet(k, {76, 80})) ||
                                 (InSet(b.subCode, {7, 8}) && InSet(k, {74, 75, 78, 79}));
                      },
                      5);
    } else if (k == 73) {
        score_73(x);
    }
}

// Classes 8, 9 and 11 get fixed scores whatever stands around them, so against each other 11 beats
// 9 and 9 beats 8.
void score_verbal(Ctx& x) {
    switch (x.a->cls) {
    case 8: x.a->score += 1; break;
    case 9: x.a->score += 50; break;
    case 11: x.a->score += 100; break;
    case 10:
        // Class 10 counts only when a blank alone separates it from a word with one of these codes
        // or another class 10 word.
        if (x.w < x.n && punct_is(x, x.w, " ") &&
            any(x, x.w + 1, [](const Analysis& b) {
                return (b.code >= 20 && b.code <= 49) || (b.code >= 60 && b.code <= 81) ||
                       b.cls == 10;
            }))
            x.a->score += 100;
        break;
    case 7: score_participle(x); break;
    default: break;
    }
}

} // namespace

// "все" typed with е: the plural все before the words it goes with (все
// документы, все пришли); всё at a phrase's end or before a neuter short
// form (всё готово, всё равно). "всё" typed with ё has no е reading.
static void all_or_everything(RusCan* can, int w) {
    // The test wants "все" with a small or capital first letter, ending there or at a blank. A
    // typed ё has another byte in third place and fails it.
    const char* t = can->words[w];
    WordAnalysis& wa = can->analyses[w];
    if ((t[0] != '\xA2' && t[0] != '\x82') || std::strncmp(t + 1, "\xE1\xA5", 2) != 0 ||
        (t[3] && t[3] != ' ') || !AnalysesDiffer(can, w))
        return;
    // The last word gets an empty next text; phraseEnd is already true for it.
    const char* next = w < can->wordCount ? can->words[w + 1] : "";
    const size_t len = std::strcspn(next, " ");
    // Empty punctuation is treated as a blank, so it does not end the phrase.
    const bool phraseEnd = w == can->wordCount || !std::strchr(" ", wa.punct[0] ? wa.punct[0] : ' ');
    // The next word is measured up to its first blank. "готово" ends in о and selects the ё
    // readings, "документы" does not. The length test keeps the single letter "о" from counting.
    const bool everything = phraseEnd || (len > 1 && next[len - 1] == '\xAE'); // ...о
    // Every reading of the chosen group gets 100, so the earlier scores still decide within the
    // group.
    for (int e = 1; e <= wa.count && e <= kMaxAnalyses; ++e)
        if ((wa.entries[e].yo != 0) == everything) wa.entries[e].score += 100;
}

// Comparing with the first reading is enough: if any two differ, one of them differs from the
// first. Readings that differ only in code or dictionary entry count as alike, since their ё and
// stress marks are the same.
bool AnalysesDiffer(const RusCan* can, int w) {
    const WordAnalysis& wa = can->analyses[w];
    if (wa.count < 2) return false;
    const Analysis& f = wa.entries[1];
    for (int e = 2; e <= wa.count && e <= kMaxAnalyses; ++e) {
        const Analysis& b = wa.entries[e];
        if (b.yo != f.yo || b.stress != f.stress || b.secondary != f.secondary) return true;
    }
    return false;
}

// Scores reading a, counted from 1, of the word at can->current, which the caller must set first.
// Points are added to the present score, so it has to be cleared before a new run.
void ScoreAnalysis(RusCan* can, int a) {
    Analysis& an = can->analyses[can->current].entries[a];
    Ctx x{can, can->current, can->wordCount, &an, an.code, an.subCode};
    if (an.cls == 6) score_finite_verb(x);
    else if (an.cls >= 7 && an.cls <= 11) score_verbal(x);
    else if (an.cls <= 5 || an.cls == 12) score_nominal(x);
}

// The phases must keep this order: clear, score every word, settle "все", and only then change the
// text.
void ChooseAnalyses(RusCan* can) {
    for (int w = 0; w <= can->wordCount; ++w)
        for (int e = 1; e <= can->analyses[w].count && e <= kMaxAnalyses; ++e)
            can->analyses[w].entries[e].score = 0;
    for (int w = 1; w <= can->wordCount; ++w) {
        can->current = w;
        WordAnalysis& wa = can->analyses[w];
        if (AnalysesDiffer(can, w)) {
            // The count is read again on each pass because scoring a class 12 reading sets it to
            // 0.
            for (int e = 1; e <= wa.count && e <= kMaxAnalyses; ++e)
                ScoreAnalysis(can, e);
        } else {
            // With equal scores ApplyBestAnalysis takes the first reading, which is enough where ё
            // and stress agree.
            for (int e = 1; e <= wa.count && e <= kMaxAnalyses; ++e)
                wa.entries[e].score = 1;
        }
    }
    for (int w = 1; w <= can->wordCount; ++w)
        all_or_everything(can, w);
    // This comes last because the rules compare neighbouring words with plain lists, and a word
    // with stress marks already written in would no longer match.
    ApplyBestAnalysis(can);
}

} // namespace rus
