// Numeral final consonants and liaisons of file2sp: on neighbouring words
// inside one breath group, the final consonant of six, huit, dix, neuf and
// rien is fixed, and the 62 liaison rules (first match in table order) put a
// liaison consonant at the start of the next word's transcription and
// rewrite a few adjectives' own endings. Called by the phonetic stage after
// the markers; edits go through SetWordData, which grows a block when an
// edit needs more than its spare bytes.
#include <cstring>
#include <initializer_list>
#include <string>

#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {
namespace {

// The value selects which further neighbours ApplyLiaisonRules tests: kBefore2 looks at words i-1
// and i-2, kBefore3 adds i-3, and kAfter2 looks at word i+2. kNone asks for nothing beyond the
// pair itself.
enum Extra { kNone, kBefore3, kBefore2, kAfter2 };

// word and next are LiaisonTest codes for words i and i+1. A rule with consonant 0 still counts as
// a match, so it ends the search and keeps later rules from adding a liaison.
struct LiaisonRule {
    int8_t word, next;
    char consonant; // 0: none
    Extra extra;
    const char* rewrite; // "" none, "=ee" last code becomes {ee}, else the new transcription
};

// Order carries meaning here. For codes 16 and 39 the first row gives Z when three preceding words
// fit, the second gives nothing when two fit, and the third gives Z otherwise; swapping them would
// change the outcome. The position plus one is the number that ApplyLiaisonRules traces and
// returns.
constexpr LiaisonRule kRules[62] = {
    {22, 45, 'Z', kNone, ""},    {59, 45, 'T', kNone, ""},    {60, 45, 'N', kNone, ""},
    {16, 39, 'Z', kBefore3, ""}, {16, 39, 0, kBefore2, ""},   {16, 39, 'Z', kNone, ""},
    {17, 39, 'N', kBefore3, ""}, {17, 39, 0, kBefore2, ""},   {17, 39, 'N', kNone, ""},
    {18, 55, 0, kNone, ""},      {19, 55, 0, kNone, ""},      {20, 55, 0, kNone, ""},
    {61, 41, 'Z', kNone, ""},    {62, 41, 'N', kNone, ""},    {63, 42, 'P', kNone, ""},
    {34, 42, 'T', kNone, ""},    {33, 41, 'N', kNone, ""},    {56, 42, 'Z', kNone, ""},
    {57, 43, 'T', kNone, ""},    {30, 44, 'Z', kNone, ""},    {31, 50, 0, kNone, ""},
    {46, 43, 'T', kNone, ""},    {47, 43, 'Z', kNone, ""},    {52, 51, 'Z', kNone, ""},
    {54, 58, 'Z', kNone, ""},    {49, 52, 'Z', kNone, ""},    {57, 36, 'T', kNone, ""},
    {1, 51, 'N', kNone, "=ee"},  {2, 51, 'N', kNone, "b{oo}"}, {3, 51, 'N', kNone, "s{ee}rt{ee}"},
    {4, 51, 'N', kNone, "divi"}, {5, 51, 'N', kNone, "mwaj{ee}"}, {6, 51, 'N', kNone, "pl{ee}"},
    {7, 51, 'N', kNone, "pr{oo}{ch}{ee}"}, {8, 51, 'N', kNone, "v{ee}"}, {9, 51, 'N', kNone, "vil{ee}"},
    {21, 38, 'Z', kNone, ""},    {23, 38, 'T', kNone, ""},    {24, 38, 'N', kNone, ""},
    {25, 38, 'R', kNone, ""},    {26, 38, 'G', kNone, ""},    {21, 50, 'Z', kAfter2, ""},
    {21, 50, 'Z', kAfter2, ""},  {23, 50, 'T', kAfter2, ""},  {24, 50, 'N', kAfter2, ""},
    {25, 50, 'R', kAfter2, ""},  {26, 50, 'G', kAfter2, ""},  {27, 55, 'T', kNone, ""},
    {28, 65, 'Z', kNone, ""},    {28, 65, 'Z', kNone, ""},    {29, 37, 'Z', kNone, ""},
    {29, 37, 'Z', kNone, ""},    {10, 55, 'N', kNone, ""},    {11, 55, 'N', kNone, ""},
    {12, 55, 'N', kNone, "b{oo}"}, {13, 55, 'N', kNone, "n{oo}"}, {14, 55, 'N', kNone, "pl{ee}"},
    {15, 55, 'N', kNone, "mwaj{ee}"}, {66, 67, 'Z', kNone, ""}, {22, 32, 'Z', kNone, ""},
    {59, 32, 'T', kNone, ""},    {60, 32, 'N', kNone, ""},
};

// Indexed by LiaisonTest code, with entry 0 as filler because codes below 1 are rejected. Words
// such as «bon» stand twice, at 2 and 12: the later code asks for different flag bits and is
// paired with another condition on the next word.
constexpr const char* kCodeWords[16] = {"",      "ancien", "bon",   "certain", "divin", "moyen",
                                        "plein", "prochain", "vain", "vilain", "en",   "bien",
                                        "bon",   "non",   "plein", "moyen"};

const uint8_t kEmpty[1] = {0};

// Gives a readable length-prefixed string in all cases: a bad index or a word without data yields
// length 0. Code that reads t[0] therefore needs no null test.
CPStr TOf(const F2sContext* c, int i) {
    if (i < 0 || i >= c->word_count || c->words[i].data == nullptr) return kEmpty;
    return c->words[i].data;
}

// pmatch_text compares at position 1 and would accept a longer word that begins with the text, so
// the length test is what makes this an equality.
bool TextIs(const F2sWord& w, const char* text) {
    return w.text.len() == static_cast<int>(std::strlen(text)) && pmatch_text(w.text.p(), text, 1);
}

// LiaisonTest code 51 and the early filter in ApplyLiaisons both take the set from here, so they
// agree on which initials allow a liaison.
int InitialSet() {
    return Globals().rule_variant == 1 ? 40 : 31;
}

int CategorySet() {
    return Globals().rule_variant == 1 ? 56 : 47;
}

// Rule texts are written in a readable notation with names such as {ee} in braces, and must pass
// through here before they are compared with or stored as phoneme codes.
std::string Ph(const char* text) {
    std::string s;
    ParsePhonemes(text, &s);
    return s;
}

bool TIs(CPStr t, const char* text) {
    const std::string s = Ph(text);
    return t[0] == s.size() && std::memcmp(t + 1, s.data(), s.size()) == 0;
}

// The last three codes (all when shorter).
std::string LastThree(CPStr t) {
    const int n = t[0] < 3 ? t[0] : 3;
    // With five codes n is 3 and the copy starts at t + 3, giving codes 3 to 5; with two codes it
    // starts at t + 1 and takes both.
    return std::string(reinterpret_cast<const char*>(t + 1 + t[0] - n), static_cast<size_t>(n));
}

// Since SetWordData may grow the block, a pointer taken with TOf for this word must be fetched
// again after an edit.
void Edit(F2sWord& w, const std::string& bytes) {
    PField<256> t;
    pset(t.p(), 256, bytes);
    SetWordData(w, t.p());
}

bool TextIsOneOf(const F2sWord& w, std::initializer_list<const char*> texts) {
    for (const char* t : texts)
        if (TextIs(w, t)) return true;
    return false;
}

bool StartsWithDigit(const F2sWord& w) {
    CPStr t = w.text.p();
    return t[0] > 0 && t[1] >= '0' && t[1] <= '9';
}

// Number words written in letters that join as one number: the x of «dix»
// in «dix-sept» (s), «dix-huit», «dix-neuf» (z), the t of «vingt» before
// «et un» and the units of 22 to 29 (none in «quatre-vingt-un»). Says
// whether the word was edited.
bool JoinNumberWords(F2sContext* c, int i) {
    F2sWord& w = c->words[i];
    const F2sWord& next = c->words[i + 1];
    std::string t = pstr_text(TOf(c, i));
    if (TextIs(w, "dix") && !t.empty() && t.back() == 's') {
        // True is returned without an edit on purpose of the caller's flow: ApplyNumeralRules then
        // skips the word, so its rule that drops the last code of «dis» is not reached and the s
        // stays.
        if (TextIs(next, "sept")) return true;
        if (!TextIsOneOf(next, {"huit", "neuf"})) return false;
        t.back() = 'z';
        Edit(w, t);
        return true;
    }
    const bool fourScore = i > 0 && TextIs(c->words[i - 1], "quatre");
    if (TextIs(w, "vingt") && fourScore && TextIsOneOf(next, {"un", "une", "onze"})) {
        // ApplyLiaisons passes over words whose low three flag bits are 0, so the numeral rules
        // have to run before the liaisons for this to take effect.
        w.flags = static_cast<uint16_t>(w.flags & ~7u); // no liaison inside the number
        return true;
    }
    // The test on the last code keeps a second t from being added when the transcription already
    // has one.
    if (TextIs(w, "vingt") && !fourScore && !t.empty() && t.back() != 't' &&
        TextIsOneOf(next, {"et", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"})) {
        Edit(w, t + "t");
        return true;
    }
    return false;
}

} // namespace

// Whether word i meets condition `code`. The written word or its category is checked first, then
// the transcription, then the flags; failing one stage is final. Indexes below 0 give false, so
// rules can look back past the sentence start. The index word_count is accepted, and its
// transcription reads as empty.
bool LiaisonTest(int code, int i, const F2sContext* c) {
    if (i < 0 || i > c->word_count || code < 1 || code > 67) return false;
    const F2sWord& w = c->words[i];
    if (code <= 15) {
        if (!TextIs(w, kCodeWords[code])) return false;
    } else if (!InSecondCondition(w.category, code)) {
        return false;
    }
    CPStr t = TOf(c, i);
    const uint8_t last = t[0] ? t[t[0]] : kEndMark, first = pchar(t, 1);
    // This switch can only reject. A case that breaks has passed its extra test and goes on to the
    // flag test below.
    switch (code) {
    case 18: if (!TextIs(w, "court")) return false; break;
    case 19: if (!TextIs(w, "lourd")) return false; break;
    case 20: if (!TextIs(w, "fort")) return false; break;
    // A word that already ends in a sounded t is refused, since the rules with code 23 would put
    // another T right after it. Code 25 does the same for r.
    case 23: if (last == 't') return false; break;
    case 25: if (last == 'r') return false; break;
    case 29: if (!InSet(last, 0) || last == kPhE) return false; break;
    case 40: if (!InSet(first, 1) && first != '\'') return false; break;
    case 46: {
        CPStr s = w.text.p();
        // Position s[0] - 2 is where the last three letters begin: in a seven-letter word it is 5,
        // so «ean» is matched at letters 5 to 7.
        if (plast(s) == 'd' || (s[0] >= 3 && pmatch_text(s, "ean", s[0] - 2))) return false;
        if (i + 1 <= c->word_count && (c->words[i + 1].flags & 0x10)) return false;
        break;
    }
    case 51: if (!InSet(first, InitialSet()) || first == 'w') return false; break;
    default: break;
    }
    // `four` is `cls` with bit 0x08 added, so 9 and 10 are classes 1 and 2 with that bit set, 11
    // is class 3 and 12 is class 4. Where a rule's first code tests the class, it agrees with the
    // consonant of the rule: 1 or 2 with Z, 3 with T, 4 with N, 5 with R, 6 with G.
    const int four = w.flags & 0xF, cls = w.flags & 7;
    switch (code) {
    case 10: case 11: case 12: case 13: case 14: case 15: return four == 12;
    case 16: case 17: return (w.flags & 0x10) == 0;
    case 18: case 19: case 20: return (w.flags & 0x08) == 0;
    case 21: case 22: case 30: case 47: case 49: case 52: return cls == 1 || cls == 2;
    case 23: case 34: case 46: return cls == 3;
    case 25: return cls == 5;
    case 26: return cls == 6;
    case 27: return four == 11;
    case 28: case 29: return four == 9 || four == 10;
    case 32: return (w.flags & 0x08) != 0;
    case 33: return cls == 4;
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 24: return cls == 4;
    default: return true;
    }
}

// Applies the first rule that fits the pair i, i+1 and returns its number from 1, or 0 when none
// fits.
int ApplyLiaisonRules(int i, F2sContext* c) {
    for (int r = 0; r < 62; ++r) {
        const LiaisonRule& rule = kRules[r];
        if (!LiaisonTest(rule.word, i, c) || !LiaisonTest(rule.next, i + 1, c)) continue;
        bool extra = true;
        if (rule.extra == kBefore3)
            extra = LiaisonTest(53, i - 1, c) && LiaisonTest(35, i - 2, c) && LiaisonTest(64, i - 3, c);
        else if (rule.extra == kBefore2)
            extra = LiaisonTest(53, i - 1, c) && LiaisonTest(35, i - 2, c);
        else if (rule.extra == kAfter2)
            extra = LiaisonTest(48, i + 2, c);
        // A failed extra condition moves on to later rows, which lets a row with the same two
        // codes and no extra act as the fallback.
        if (!extra) continue;
        if (c->trace_l) F2sTrace("[R\x8Agle %d]", r + 1);
        if (rule.consonant != 0 && i + 1 < c->word_count) {
            const std::string next = std::string(1, rule.consonant) + pstr_text(TOf(c, i + 1));
            Edit(c->words[i + 1], next);
        }
        // Here the stem is kept and just the last code is replaced, so one row serves whatever the
        // rest of the transcription is; the other rewrites replace it whole.
        if (std::strcmp(rule.rewrite, "=ee") == 0) {
            std::string own = pstr_text(TOf(c, i));
            if (!own.empty()) own.back() = static_cast<char>(kPhEe);
            Edit(c->words[i], own);
        } else if (rule.rewrite[0] != 0) {
            Edit(c->words[i], Ph(rule.rewrite));
        }
        return r + 1;
    }
    return 0;
}

// Goes over neighbouring pairs inside a breath group; the last word of a group is never paired
// with the first of the next, so a pause blocks these changes.
void ApplyNumeralRules(F2sContext* c) {
    if (c->trace_l) F2sTrace("\nR\x8Agles pour 5,6,8,10...\n");
    for (int g = 0; g <= c->breath_last && g < kMaxWords; ++g)
        for (int i = c->breath_groups[g].first; i < c->breath_groups[g].last && i + 1 < c->word_count; ++i) {
            F2sWord& w = c->words[i];
            std::string t = pstr_text(TOf(c, i));
            // `e` keeps the ending as it was on entry, while `t` follows the edits. Later tests
            // thus judge the original form but build on the current one.
            const std::string e = LastThree(TOf(c, i));
            // This pointer stays valid through the round because the edits below replace the block
            // of word i, not that of word i+1.
            CPStr next = TOf(c, i + 1);
            if (JoinNumberWords(c, i)) continue;
            // A number before another keeps its consonant: the groups of a
            // telephone number each stand alone («78 62»).
            if (w.category == 88 && !TIs(next, "pw{in}") && !StartsWithDigit(c->words[i + 1])) {
                // Before an initial of set 1, or an apostrophe, the final consonant goes: «sis»
                // becomes «si». Before an initial that allows a liaison, the next branch turns it
                // into «siz».
                if (LiaisonTest(40, i + 1, c) && (e == Ph("{hu}it") || e == "sis" || e == "dis")) {
                    t.pop_back();
                    Edit(w, t);
                } else if (LiaisonTest(51, i + 1, c) && (e == "dis" || e == "sis")) {
                    t.back() = 'z';
                    Edit(w, t);
                }
            }
            // «neuf ans» as well as «neuf an»: the plural is the form met.
            if (e == Ph("n{oe}f") && (TIs(next, "{oe}r{e?}") || TextIs(c->words[i + 1], "an") ||
                                      TextIs(c->words[i + 1], "ans"))) {
                t.back() = 'v';
                Edit(w, t);
            }
            // The n is added when the next word has category 57 and the one after it has category
            // 7 or sounds like this word; it needs two following words in the sentence.
            if (TIs(TOf(c, i), "rj{in}") && c->words[i + 1].category == 57 && i + 2 < c->word_count &&
                (c->words[i + 2].category == 7 || TIs(TOf(c, i + 2), "rj{in}")))
                Edit(w, t + "n");
        }
    if (c->trace_l) F2sTrace("\n");
}

void ApplyLiaisons(F2sContext* c) {
    if (c->trace_l) F2sTrace("R\x8Agles pour liaisons... ");
    for (int g = 0; g <= c->breath_last && g < kMaxWords; ++g)
        for (int i = c->breath_groups[g].first; i < c->breath_groups[g].last && i + 1 < c->word_count; ++i) {
            const F2sWord& w = c->words[i];
            CPStr t = TOf(c, i);
            // Read afresh for each word, because the rule applied to the previous pair may have
            // changed the start of this one.
            const uint8_t last = t[0] ? t[t[0]] : kEndMark, before = pchar(t, t[0] - 1);
            const bool kept = (w.flags & 0x08) != 0;
            const bool inSet = InCategorySet(w.category, CategorySet());
            // The final consonant of such a word is already sounded, so a liaison would add a
            // second one. The line below treats a final kPhE after a consonant of set 1 the same
            // way. Bit 0x08 exempts a word from both.
            if (InSet(last, 1) && !kept && inSet) continue;
            if (InSet(before, 1) && last == kPhE && !kept && inSet) continue;
            if ((w.flags & 7) == 0 || last == '\'') continue;
            if (!InSet(pchar(TOf(c, i + 1), 1), InitialSet())) continue;
            if (c->trace_l)
                F2sTrace("\n   %s - %s ", ShowPhonemes(t).c_str(), ShowPhonemes(TOf(c, i + 1)).c_str());
            ApplyLiaisonRules(i, c);
        }
    if (c->trace_l) F2sTrace("\n");
}

} // namespace f2s
