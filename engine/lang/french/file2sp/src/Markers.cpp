// The prosodic marker stage (see Markers.h): the sentence type from the
// closing punctuation word, the group closes, the walk over each group's
// words (rules D1 to D5), each group's end and the sentence's end. The
// variant-0 condition numbers are the tables below.
#include "file2sp/Markers.h"

#include <cstring>

#include "file2sp/BreathGroups.h"
#include "file2sp/F2sStages.h"
#include "file2sp/F2sTables.h"
#include "file2sp/WordConditions.h"

namespace f2s {
namespace {

// v1 is the condition number written in the code, v0 the number that replaces it under rule
// variant 0.
struct Pair {
    int16_t v1, v0;
};
// The tables are separate because one number can map differently by rule set: 562 becomes 808 here
// and 579 in kVerbMap.
constexpr Pair kWalkMap[] = {{529, 598}, {554, 800}, {561, 807}, {562, 808}, {582, 828}, {590, 836},
                             {598, 844}, {602, 848}, {611, 857}, {614, 860}, {620, 866}, {629, 875},
                             {630, 876}, {633, 879}, {635, 881}, {647, 893}, {678, 926}};
constexpr Pair kVerbMap[] = {{240, 923}, {516, 675}, {557, 803}, {562, 579},
                             {564, 810}, {579, 825}, {629, 875}, {633, 879}};
constexpr Pair kQuestionMap[] = {{368, 738}, {516, 675}, {529, 598}, {556, 802}, {568, 814}, {629, 875},
                                 {633, 879}, {635, 881}, {636, 882}, {644, 890}, {648, 894}, {669, 915}};
constexpr Pair kExclamationMap[] = {{368, 738}, {629, 875}, {647, 893}};

// A single pass with no chaining: in the walk map 529 gives 598 and stops there, although 598 has
// an entry of its own. A number without an entry is used as it is in both variants.
template <size_t N> int Lookup(const Pair (&map)[N], int n) {
    for (const Pair& p : map)
        if (p.v1 == n) return p.v0;
    return n;
}

// The eight one-consonant forms an elision leaves.
bool ElidedForm(const uint8_t* d, int size) {
    // The transcription must be one code long. The count 8 leaves the terminating zero of the
    // literal out of the search.
    if (d == nullptr || size < 2 || d[0] != 1) return false;
    return std::memchr("d\xB7lmnstk", d[1], 8) != nullptr;
}

// Looks at the two characters in front of the last one, without checking the last itself. In a
// text of length 4 these are characters 2 and 3.
int TwoBefore(CPStr s, char ch) {
    const int n = s[0];
    return n >= 3 && s[n - 1] == ch && s[n - 2] == ch;
}

} // namespace

// A closing punctuation word: one character doubled (".." "??" "::" "(("
// and the guillemets).
bool ClosingWord(const F2sContext* c) {
    if (c->word_count < 1) return false;
    const auto& t = c->words[c->word_count - 1].text;
    return t.len() == 2 && t.b[1] == t.b[2] && (std::strchr(".,;:!?()[]\"", t.b[1]) != nullptr || t.b[1] == 0xA8 || t.b[1] == 0xA9);
}

// L is the index of the closing punctuation word, or W when there is none, so L - 1 is the last
// spoken word either way. With five words the last of which closes, L is 4; without a closing word
// it is 5 and text(L, ...) is false.
MarkerRun::MarkerRun(F2sContext* c)
    : c(c), variant(Globals().rule_variant), W(c->word_count < kMaxWords ? c->word_count : kMaxWords),
      closing_word(ClosingWord(c)), L(closing_word ? W - 1 : W) {}

// Callers give the variant-1 number and name the table to translate it with. An index outside the
// sentence gives false, which is why the rules can ask about w + 1 or w - 1 without a test of
// their own.
bool MarkerRun::C(int n, int w, Set set) const {
    if (w < 0 || w >= W) return false;
    if (variant == 0) {
        switch (set) {
        case kWalk: n = Lookup(kWalkMap, n); break;
        case kVerb: n = Lookup(kVerbMap, n); break;
        case kQuestion: n = Lookup(kQuestionMap, n); break;
        case kExclamation: n = Lookup(kExclamationMap, n); break;
        }
    }
    return TestCondition(n, w, c);
}

bool MarkerRun::InSetV1(int record, int value) const {
    // Marker sets are renumbered five lower in variant 0: 60 to 55, 61 to 56 and 66 to 61.
    if (variant == 0) record = record == 60 ? 55 : record == 61 ? 56 : record == 66 ? 61 : record;
    return InSet(value, record);
}

// A write outside the sentence lands in the shared scratch entry and is lost. Reads should go
// through Mv, which gives 0 there, because the scratch entry holds whatever was last written.
int& MarkerRun::M(int w) {
    return w < 0 || w >= W ? scratch.marker : c->markers[w].marker;
}
uint8_t& MarkerRun::P(int w) {
    return w < 0 || w >= W ? scratch.pause : c->markers[w].pause;
}
int MarkerRun::Mv(int w) const {
    return w < 0 || w >= W ? 0 : c->markers[w].marker;
}
int MarkerRun::Syl(int a, int b) const {
    return SyllableSum(a, b < W ? b : W - 1, c);
}
int MarkerRun::syl(int w) const {
    return w < 0 || w >= W ? 0 : c->words[w].syllables;
}
int MarkerRun::cat(int w) const {
    return w < 0 || w >= W ? 0 : c->words[w].category;
}
int MarkerRun::flags(int w) const {
    return w < 0 || w >= W ? 0 : c->words[w].flags;
}
bool MarkerRun::text(int w, const char* s) const {
    if (w < 0 || w >= W) return false;
    const auto& t = c->words[w].text;
    const size_t n = std::strlen(s);
    return static_cast<size_t>(t.len()) == n && n < sizeof t.b && std::memcmp(t.b + 1, s, n) == 0;
}
bool MarkerRun::textIn(int w, std::initializer_list<const char*> l) const {
    for (const char* s : l)
        if (text(w, s)) return true;
    return false;
}
// Compares the whole transcription, not a prefix, and checks the block size before reading the
// codes.
bool MarkerRun::phon(int w, std::initializer_list<uint8_t> bytes) const {
    if (w < 0 || w >= W) return false;
    const F2sWord& word = c->words[w];
    if (word.data == nullptr || static_cast<int>(bytes.size()) >= word.data_size || word.data[0] != bytes.size())
        return false;
    return std::memcmp(word.data + 1, bytes.begin(), bytes.size()) == 0;
}
bool MarkerRun::elided(int w) const {
    return w >= 0 && w < W && ElidedForm(c->words[w].data, c->words[w].data_size);
}
bool MarkerRun::questionStart() const {
    return W > 0 && (c->words[0].flags & 0x40) != 0;
}

namespace {

// First and last phoneme of a word (0 when it has none).
int FirstPhone(const MarkerRun& r, int w) {
    if (w < 0 || w >= r.W) return 0;
    const F2sWord& word = r.c->words[w];
    return word.data != nullptr && word.data_size > 1 && word.data[0] > 0 ? word.data[1] : 0;
}
// `back` counts from the end: with four codes, back 2 gives code 2. A word with too few codes
// gives 0, and a length byte larger than the block is cut to what the block holds.
int LastPhone(const MarkerRun& r, int w, int back = 0) {
    if (w < 0 || w >= r.W) return 0;
    const F2sWord& word = r.c->words[w];
    if (word.data == nullptr || word.data_size < 2) return 0;
    const int n = word.data[0] < word.data_size ? word.data[0] : word.data_size - 1;
    return n - back >= 1 ? word.data[n - back] : 0;
}
bool Vowel(int ph) {
    // Zero stands for a missing phoneme in FirstPhone and LastPhone, so it is ruled out before the
    // set is asked.
    return ph != 0 && InSet(ph, 0);
}

// Turns the closing punctuation into flags that the group rules and SentenceEnd read later. The
// first match wins: a bracket or quote just before the closing word sets quoted_close, and the
// tests for a period, exclamation or question mark are then not reached.
void SentenceType(MarkerRun& r) {
    const int L = r.L;
    CPStr work = r.c->work_text.p();
    if (r.textIn(L, {",,", "::"})) {
        r.continuation = true;
    } else if (r.textIn(L, {"((", "\"\"", "[["})) {
        r.opening = true;
    } else if (r.textIn(L, {"))", "]]"})) {
        r.closing = true;
    } else if (r.textIn(L - 1, {")", "\"", "]"})) {
        r.quoted_close = true;
    } else if (r.text(L, "\xA8\xA8")) {
        r.guillemet_open = true;
    } else if (r.text(L, "\xA9\xA9")) {
        r.guillemet_close = true;
    } else if (r.text(L, "..")) {
        // The closing word is «..» for one period as well as for three, so the original text
        // decides. A plain period sets no flag and ends as the default in SentenceEnd.
        r.ellipsis = TwoBefore(work, '.');
    } else if (r.text(L, "!!")) {
        // Short means a single word before the mark, or up to three when the first meets condition
        // 629. A text ending in several exclamation marks gets kind 1, which SentenceEnd marks
        // differently.
        if (L == 1 || (L < 4 && r.C(629, 0))) {
            r.short_excl = true;
            r.excl_kind = TwoBefore(work, '!') ? 1 : 2;
        } else {
            r.long_excl = true;
            ExclamationMarkers(r, r.last(0));
        }
    } else if (r.text(L, "??")) {
        // s2 is nonzero only when the sentence has exactly two breath groups. A question without
        // an opening question word is therefore treated as a continuation just when its two groups
        // reach 16 syllables together.
        if (r.questionStart() || r.s2 < 16) {
            r.type_question = r.Q = true;
            r.continuation = false;
            QuestionMarkers(r, r.last(0));
        } else {
            r.continuation = true;
        }
    }
}

constexpr const char* kPrepositions1[] = {"diy", "de", "du", "des", "\x85", "au", "aux", "en", "zxo"};
constexpr const char* kPrepositions0[] = {"diy", "de", "du", "des", "a", "au", "aux", "en", "zxo"};

bool InPrepositionList(const MarkerRun& r, int w) {
    // In variant 0 a one-syllable «des» is held back from the list and falls to the general
    // function-word markers.
    if (r.variant == 0 && r.text(w, "des") && r.syl(w) == 1) return false;
    for (const char* s : r.variant ? kPrepositions1 : kPrepositions0)
        if (r.text(w, s)) return true;
    return false;
}

bool AtQuestionStart(MarkerRun& r, int w) {
    return r.questionStart() && (w == 0 || (w == 1 && r.C(629, 0)));
}

// Rule D5b: a run of determiners gets one marker, on its last word.
void DeterminerRun(MarkerRun& r, int& w, int g, int plus) {
    const int L = r.last(g);
    if (r.text(w, "de") && r.cat(w + 1) == 109) {
        if (Vowel(FirstPhone(r, w + 1))) {
            F2sWord& de = r.c->words[w];
            // Shortening the length byte leaves the first code alone, so the vowel of «de» is
            // dropped before a word that starts with a vowel. The word gets no marker.
            if (de.data != nullptr && de.data_size > 1 && de.data[0] > 1) de.data[0] = 1;
        } else {
            r.M(w) = 6;
        }
        return;
    }
    const int x = w > 0 && r.InSetV1(60, r.Mv(w - 1)) ? 29 : 6;
    const int start = w;
    // w is the caller's loop variable, so the words of the run are consumed here and the walk
    // resumes after the last one.
    while (r.C(629, w + 1) && w < L)
        ++w;
    // An elided form cannot carry the marker, so it moves to the word before it in the run; an
    // elided word on its own gets none.
    if (r.elided(w)) {
        if (w != start) r.M(w - 1) = x;
    } else if (r.C(221, w) && L >= w + 2 && r.C(263, w + 2)) {
        if (w > 0) r.M(w - 1) = x;
        r.M(w) = plus == 4 ? 8 : 43;
    } else {
        r.M(w) = x;
    }
    // One word remains in the group after the run; a group close of 1 is then changed to 44.
    if (w + 1 == L && r.group(g).code == 1) r.group(g).code = 44;
}

// Rule D5c: function words.
void FunctionWord(MarkerRun& r, int w, int g) {
    if (r.C(413, w) && ((r.Q && w > r.first(g) && r.Mv(w - 1) == 13) || (r.guillemet_open && w == r.first(g)))) {
        r.M(w) = 45;
    } else if (InPrepositionList(r, w)) {
        r.M(w) = AtQuestionStart(r, w) ? 76 : 77;
    } else {
        // The markers of function words at a question start are 61 instead of 40, and a word with
        // flag 0x08 starts from 0.
        r.M(w) = (r.flags(w) & 0x08) ? 0 : AtQuestionStart(r, w) ? 61 : 40;
        // Condition 255 raises the marker by one, so 40 becomes 41. When two such words follow
        // each other, the first loses its 41 and the last keeps it.
        if (r.C(255, w)) {
            r.M(w) += 1;
            if (w > 0 && r.Mv(w - 1) == 41) r.M(w - 1) = 0;
        }
    }
}

// Rules D1 to D5 for word w; w may advance.
void WordRule(MarkerRun& r, int& w, int g, bool full_stop, int plus) {
    const int F = r.first(g), L = r.last(g);
    if (r.C(678, w)) {
        VerbGroupMarkers(r, F, L, g, full_stop, plus, w);
        return;
    }
    bool d3 = false;
    // On reaching b1 the walk jumps to b3, or to b2 when b3 is -1, and the words in between keep
    // marker 0. A marker 6 left just before b1 is removed in the b3 case.
    if (w == r.b1 && r.b1 != -1) {
        if (r.b3 != -1) {
            if (r.b1 > 0 && r.Mv(r.b1 - 1) == 6) r.M(r.b1 - 1) = 0;
            w = r.b3;
        } else {
            w = r.b2;
        }
        d3 = true;
    }
    if (d3 || (w != -1 && (w == r.b2 || w == r.b3))) {
        if (w < 0 || w >= r.W) return;
        r.continuation = false;
        // When the next word has this exact transcription it is drawn in, and the marker goes on
        // it instead.
        if (r.phon(w + 1, {0xAB, 's', 0xB0})) ++w;
        if (r.bk == -1) {
            r.M(w) = 30;
            if (r.b1 != -1) r.P(w) = 13;
        } else {
            r.M(w) = 32;
        }
        // The positions are cleared so that the rule does not fire again later in the sentence.
        // GroupEnd tests them too and from here on sees none pending.
        r.b1 = r.b2 = r.b3 = -1;
        return;
    }
    if (r.textIn(w, {"aucun", "aucune"})) {
        if (w > 0 && r.C(444, w - 1)) r.M(w) = 80;
        if (w == 0) r.M(0) = 66;
        return;
    }
    if (w == 0 && r.questionStart()) {
        if (r.C(209, 0)) {
            r.M(0) = 66;
            return;
        }
        if (r.C(633, 0) || r.textIn(0, {"comment", "combien"})) {
            r.M(0) = 10;
            return;
        }
        // A word meeting condition 635 before the question word stays unmarked: the walk moves to
        // word 1 and the marker 10 goes there.
        if (r.C(635, 0) && (r.C(633, 1) || r.textIn(1, {"comment", "combien"}))) {
            w = 1;
            r.M(1) = 10;
            return;
        }
    }
    if (r.C(629, w)) {
        DeterminerRun(r, w, g, plus);
        return;
    }
    if (r.C(582, w) || r.C(590, w) || r.C(602, w) || r.C(611, w) || r.C(255, w)) {
        FunctionWord(r, w, g);
        return;
    }
    DefaultWordMarker(r, w, F, L, full_stop, plus);
}

// Settles the close and the pause of group g from its last spoken word e, its length a and the
// syllables b up to the next pause. For the last group a and b stay 0. A close code above 100 is
// provisional, and most branches bring it back below 100.
void GroupEnd(MarkerRun& r, int g, int e) {
    const int G = r.c->breath_last;
    GroupMark& gm = r.group(g);
    int a = 0, b = 0;
    if (g < G) {
        a = GroupSyllables(r, g);
        b = SyllablesToPause(r, g, 1);
        const int u = LastPhone(r, e), v = FirstPhone(r, r.first(g + 1));
        // Two vowels meeting across the group boundary with no pause between them get one, if the
        // vowels are equal, a single syllable follows, or both sides are long. 0xB0 does not count
        // as a final vowel here.
        if (gm.pause == 0 && Vowel(u) && u != 0xB0 && Vowel(v)) {
            if (gm.code >= 101 && (u == v || b == 1)) {
                gm.code -= 100;
                gm.pause = 12;
            } else if (a > 7 && b > 7) {
                gm.code = 57;
                gm.pause = 12;
            }
        }
    }
    const int m = r.Mv(e);
    if (m == 22) r.closing22 = true;
    // With -2 the last group can match neither a real position nor the -1 that means none.
    const int next_first = g < G ? r.first(g + 1) : -2;
    if (g < G && ((r.b1 != -1 && next_first == r.b1) || (r.b2 != -1 && next_first == r.b2))) {
        gm.code = m == 15 ? 31 : m;
        gm.pause = 0;
    } else if (m == 20 || m == 30) {
        gm.code = m;
        gm.pause = a < 6 ? 0 : 13;
    } else if (m == 10 || m == 32) {
        // The code is chosen from the old pause, so this must stay ahead of the line that
        // overwrites it.
        gm.code = gm.pause == 0 ? m : 31;
        gm.pause = a > 6 ? 13 : 0;
    } else if (m == 13) {
        gm.code = 31;
        gm.pause = a > 7 ? 13 : 0;
    } else if (gm.code > 100) {
        if (e > 0 && r.Mv(e - 1) == 10) {
            gm.code = 31;
        } else {
            gm.code -= 100;
            // Outside questions the pause depends on balance: 8 syllables before and 6 after get
            // one, as do 4 before and 11 after. Without a new or existing pause the close becomes
            // 67 or 27.
            const bool pause12 =
                !r.Q && ((g == 0 && r.cat(0) == 109) || (g < G && r.first(g + 1) == r.last(g + 1)) ||
                         (a > 7 && b > 5) || (a > 12 && b < 5) || (a > 3 && b > 10) ||
                         (e > 0 && r.C(562, e + 1) && g < G && r.last(g + 1) >= e + 2 && r.C(647, e + 2)));
            if (pause12) gm.pause = 12;
            else if (gm.pause == 0) gm.code = m == 39 || m == 66 || r.Mv(e - 1) == 66 ? 67 : 27;
        }
    } else if ((gm.code == 7 || gm.code == 8) && gm.pause != 0) {
        if (r.C(529, e)) {
            gm.code = 9;
        } else if (gm.pause == 3) {
            if (r.cat(e) == 106 || r.C(598, e)) {
                gm.pause = 13;
            } else if (g == 0 && r.C(561, e)) {
                gm.code = 48;
                gm.pause = 0;
            } else if (g < G && (r.syl(e) < 4 || r.syl(r.first(g + 1)) < 4)) {
                gm.pause = 0;
                int last = LastPhone(r, e);
                // A final 0xB0 is looked through to the code before it, unless the code two places
                // before it is in set 1; then it counts as the ending itself.
                if (last == 0xB0 && !InSet(LastPhone(r, e, 2), 1)) last = LastPhone(r, e, 1);
                if (!InSet(FirstPhone(r, r.first(g + 1)), 1) && !InSet(last, 1)) gm.code = 8;
                else gm.code = g > 0 && r.group(g - 1).code == 74 ? 8 : 74;
            } else {
                gm.pause = 12;
            }
        }
    } else if (gm.code == 7 || gm.code == 8) {
        // Length alone brings a pause here: 9 and 9 syllables, 7 and 9, or, in the first group, 5
        // and 10.
        if ((a > 8 && b > 8) || (a + b > 15 && a > 6) || (g == 0 && a + b > 14 && a > 4)) {
            gm.code = 9;
            gm.pause = 12;
        } else if (r.C(529, e)) {
            gm.code = 43;
        } else if (gm.code == 7) {
            if (g == 0 && (r.guillemet_open || m == 39 || m == 66 || r.Mv(e - 1) == 66)) {
                gm.code = 48;
                if (r.guillemet_open) gm.pause = 13;
            } else {
                gm.code = 43;
            }
        } else if (r.last(g) - r.first(g) < 2 && (g == 0 || r.group(g - 1).pause != 0)) {
            gm.code = 74;
            if (e > 0 && r.Mv(e - 1) == 5) r.M(e - 1) = r.syl(e) == 1 ? 0 : 25;
        }
    }
    // A marker 5 on a one-syllable word is cleared before another one-syllable word and otherwise
    // becomes 25, unless the marker before it is 25, 70 or 36.
    if (e > 0 && r.Mv(e - 1) == 5 && r.syl(e - 1) == 1) {
        if (r.syl(e) == 1) r.M(e - 1) = 0;
        else if (!(e >= 2 && (r.Mv(e - 2) == 25 || r.Mv(e - 2) == 70 || r.Mv(e - 2) == 36))) r.M(e - 1) = 25;
    }
    if (gm.code == 71 && r.syl(e) == 1) gm.pause = 4;
}

// Marks the last spoken word, L - 1, from the flags gathered before. The first flag that is set
// decides, so the order of the tests is their priority. It must run after GroupEnd for the last
// group, because it replaces markers and looks at those just before it.
void SentenceEnd(MarkerRun& r) {
    const int L = r.L;
    if (L < 1) return;
    const int G = r.c->breath_last;
    int& m = r.M(L - 1);
    uint8_t& p = r.P(L - 1);
    if (r.mark_a) {
        m = 21, p = 1;
    } else if (r.closing22) {
        m = 28, p = 1;
    } else if (r.long_excl) {
        m = 23, p = 90;
    } else if (r.short_excl && r.excl_kind == 1) {
        m = 56;
    } else if (r.short_excl) {
        m = 53, p = 1;
    } else if (r.guillemet_open) {
        m = 49, p = 90;
    } else if (r.guillemet_close) {
        m = 50, p = 1;
    } else if (r.sub1) {
        m = 46, p = 1;
    } else if (r.sub2) {
        m = m == 20 ? 46 : 18, p = 90;
    } else if (r.type_question) {
        m = 19, p = 90;
    } else if (r.Q) {
        m = 12, p = 90;
    } else if (r.opening) {
        m = 1, p = 5;
        // A bracket word is marked as well as the word before it; the two markers of the opening
        // case, 1 and 44, change places in the closing case.
        r.M(L) = 44, r.P(L) = 4;
    } else if (r.closing) {
        m = 44, p = 5;
        r.M(L) = 1, r.P(L) = 4;
    } else if (r.continuation && r.text(L, "::")) {
        m = 69, p = 3;
    } else if (r.continuation && r.short_question_end) {
        m = r.Mv(L - 2) == 66 || r.Mv(L - 2) == 61 ? 44 : 26, p = 4;
    } else if (r.continuation && r.short_cont_end) {
        m = 44, p = 4;
    } else if (r.continuation) {
        // The old marker is read before it is replaced: 13 gives 43, and otherwise the preceding
        // marker decides between 9 and 1.
        m = m == 13 ? 43 : r.Mv(L - 2) == 6 || r.Mv(L - 2) == 40 ? 9 : 1;
        const int span = r.last(G) - r.first(0);
        // The pause code falls as the distance between the first and last word index grows: 4
        // gives 3, 7 gives 2, and 8 gives 1.
        p = span < 5 ? 3 : span < 8 ? 2 : 1;
    } else if (r.text(L, ";;")) {
        m = 42;
    } else if (r.ellipsis) {
        m = 54;
        if (G > 0 && r.last(G - 1) == L - 2 && r.group(G - 1).pause == 0 && L >= 2) r.M(L - 2) = 1, r.P(L - 2) = 3;
    } else {
        m = 90;
    }
    if (L > 1) {
        if (r.Mv(L - 2) == 5 && r.InSetV1(66, r.Mv(L - 1)) && r.Mv(L - 3) != 25) {
            r.M(L - 2) = 25;
        } else if (r.Mv(L - 2) == 36 && (r.continuation || r.short_question_end)) {
            r.M(L - 2) = 5;
            if (r.Mv(L - 3) == 5) r.M(L - 3) = 25;
        }
        // L - 1 is the bracket or quote itself, so the word before it takes the marker. This comes
        // last and overrides the adjustments above.
        if (r.quoted_close) r.M(L - 2) = 44, r.P(L - 2) = 5;
    }
}

} // namespace

void DefaultWordMarker(MarkerRun& r, int w, int first, int last, bool full_stop, int plus) {
    if (w < 0 || w >= r.W) return;
    int& m = r.M(w);
    if (w == 0 && (r.C(192, 0) || r.C(263, 0) || (r.questionStart() && (r.C(529, 0) || r.C(554, 0))))) {
        m = 66;
    } else if (r.C(554, w) && !full_stop && r.questionStart() &&
               ((w == 1 && r.C(629, 0)) || (w == 2 && r.C(629, 0) && r.Mv(1) != 39))) {
        // Which marker the question phrase gets depends on the word after it: 48 if that word
        // meets condition 273 and is not the last of the group, else 39.
        m = w + 1 < last && r.C(273, w + 1) ? 48 : 39;
    } else if (r.C(529, w) && r.syl(w) > 3) {
        m = 43;
    } else if (w + 1 <= last && r.C(630, w + 1)) {
        if (w - 1 >= first && r.Mv(w - 1) == 5 && r.syl(w) == 1) r.M(w - 1) = 0;
        if (w == first + 1 && full_stop) {
            m = 35;
        } else {
            const int by_plus = plus == 4 ? 34 : 35;
            // Inside a group the previous marker decides: a member of set 60 gives 35, one of set
            // 61 gives 34, and `plus` settles the rest.
            if (w > first) m = r.InSetV1(60, r.Mv(w - 1)) ? 35 : r.InSetV1(61, r.Mv(w - 1)) ? 34 : by_plus;
            else m = by_plus;
            if (w - 1 > first && plus == 4 && r.Mv(w - 1) == 0 && r.Mv(w - 2) == 34) r.M(w - 2) = 35;
            // This turns 34 into 64 and 35 into 65, so with full_stop set the next line can only
            // choose 43.
            if (full_stop) m += 30;
            if (w + 1 < last && r.C(273, w + 1)) m = m == 34 ? 8 : 43;
        }
    } else if (w + 1 <= last && r.C(614, w + 1) && !r.C(620, w)) {
        m = w < 2 ? 74 : 47;
    } else if ((w == 0 || !r.C(192, w)) && (r.syl(w) != 1 || !r.C(554, w) || w + 2 > last || !r.C(554, w + 1))) {
        // What is left for the branch after this one is a one-syllable word with another word of
        // condition 554 behind it, or a later word meeting condition 192.
        m = r.C(263, w) ? 70 : 5;
    } else if (!r.phon(w, {'k', 0xAB, 'l', 'k', 0xB0})) {
        m = 36;
    }
    // Placed last so that it cancels whatever marker was chosen above: a word of up to three
    // syllables stays unmarked before a word with flag 0x10, unless condition 375 holds.
    if (w + 1 <= last && (r.flags(w + 1) & 0x10) && r.syl(w) < 4 && !r.C(375, w + 1)) m = 0;
}

void AssignProsodicMarkers(F2sContext* c) {
    MarkerRun r(c);
    const int G = c->breath_last < kMaxWords ? c->breath_last : kMaxWords - 1;
    for (int g = 0; g <= G; ++g)
        c->group_marks[g] = GroupMark{0, c->breath_groups[g].boundary, 0};
    // SentenceType reads this sum for questions, so it has to be set first.
    r.s2 = G == 1 ? SyllableSum(r.first(0), r.last(1), c) : 0;
    // Clearing runs through index kMaxWords and comes before the early return, so a call without
    // words leaves no old markers behind.
    for (int k = 0; k <= kMaxWords; ++k)
        c->markers[k] = WordMarker{};
    if (r.W < 1) return;
    SentenceType(r);
    GroupBoundaryMarkers(r);
    for (int g = 0; g <= G; ++g) {
        const GroupMark& gm = r.group(g);
        const int F = r.first(g), L = r.last(g) < r.W ? r.last(g) : r.W - 1;
        int plus = 4;
        bool full_stop = false;
        if (gm.mark != '+') {
            plus = 3;
            // Despite its name the flag also needs a group after the first that does not begin
            // with flag 0x40, or a last word index below 4.
            full_stop = gm.mark == '.' && ((g > 0 && !(r.flags(F) & 0x40)) || L < 4);
        }
        if (g == G && r.continuation) {
            if (g == 0 && r.questionStart()) {
                if (L - F <= 2) r.short_question_end = true;
            } else if ((g == 0 || c->breath_groups[g - 1].boundary < 98) && L - F <= 6) {
                full_stop = true;
                r.short_cont_end = true;
            }
        }
        int w = F;
        // A first word meeting condition 475 is stepped over and keeps marker 0.
        if (r.C(475, w)) ++w;
        // Each round handles a word and moves on; the bound guards a resume
        // word that would send the walk back.
        for (int rounds = 0; w <= L && rounds < 4 * kMaxWords; ++rounds) {
            bool resumed = false;
            // A pending resume position overrides where the walk stands. It is cleared after one
            // round, and if it is the last word of the group that word gets no rule.
            if (r.q != -1) {
                w = r.q;
                r.continuation = false;
                resumed = true;
            }
            if (w > L) break;
            if (!(resumed && w == L)) WordRule(r, w, g, full_stop, plus);
            if (resumed) r.q = -1;
            ++w;
        }
        // A rule may carry w past the group, so the end is clamped to L; the closing punctuation
        // word is then excluded, since GroupEnd needs a spoken word.
        int e = w - 1 > L ? L : w - 1;
        if (g == G && r.closing_word) --e;
        if (e < 0) e = 0;
        GroupEnd(r, g, e);
        const int last_word = r.last(g);
        // The last group's marker comes from SentenceEnd, so its group code is not copied. For
        // group gp the code is stored with 100 added and 8 treated as 7, giving 107.
        if (g == G) SentenceEnd(r);
        else if (g == r.gp) r.M(last_word) = (gm.code == 8 ? 7 : gm.code) + 100;
        else r.M(last_word) = gm.code, r.P(last_word) = gm.pause;
    }
}

void SetMarkers(F2sContext* c) {
    AssignProsodicMarkers(c);
}

} // namespace f2s
