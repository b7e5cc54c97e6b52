// The disambiguation passes of file2sp (Disambiguate): a word whose
// category is an ambiguity class is resolved by the first rule of its
// class whose semantic-field test and context conditions pass; the rule's
// table entry gives the category and the pronunciation to keep. Variant 1
// runs pass 2 after its analysis; variant 0 runs pass 1 before and pass 2
// after it, with fixed corrections after each word (DisambFixes.cpp) and
// the discourse marks that outlive the sentence.
//
// Every rule, table entry and field number read from the data is checked:
// the search never goes past the last rule, a rule naming no table entry
// is passed over, and a field beyond the table counts no word.
#include <algorithm>
#include <iterator>

#include "file2sp/Analysis.h"
#include "file2sp/DisambFixes.h"

namespace f2s {
namespace {

// Resolves ambiguous words in one left-to-right walk over the sentence. A category above the
// pass's threshold is turned into an index, the index into a first rule number, and rules are
// tried from there, first on semantic-field counts and then on neighbouring words. The rule that
// passes names a table entry, whose two bytes replace the category and pick one spoken
// alternative. The tests read focus_word, so it has to be set before they run. In variant 0 the
// discourse marks are updated after the walk and feed later rule tests.
constexpr int kFirstClass = 209;

// Entry i is the 1-based number of the first rule of class 209 + i, and the next entry ends that
// class. Here class 209 owns rules 1 and 2, since class 210 starts at 3. The numbers must stay
// ascending and in step with the rule data.
constexpr int16_t kClassRules1[] = {1,   3,   8,   12,  16,  18,  22,  24,  45,  47,  52,  61,
                                    66,  68,  132, 134, 148, 168, 171, 175, 179, 184, 186, 202,
                                    215, 221, 223, 229, 258, 266, 280, 291, 296, 298, 300, 318,
                                    381, 398, 400, 411, 415, 417, 420, 484, 492, 494, 497};
constexpr int16_t kClassRules0[] = {
    1,     3,     8,     12,    16,    18,    22,    24,    28,    30,    32,    41,    46,
    48,    110,   113,   126,   143,   146,   150,   155,   160,   162,   178,   193,   200,
    202,   208,   236,   245,   258,   269,   274,   276,   278,   297,   360,   377,   379,
    389,   393,   395,   398,   460,   469,   471,   474,   476,   655,   869,   1087,  1326,
    1504,  1526,  1669,  1907,  2120,  2337,  2515,  2758,  2777,  2822,  2873,  2899,  2939,
    2991,  3175,  3192,  3459,  3616,  3759,  3794,  3817,  3958,  4006,  4056,  4170,  4211,
    4249,  4299,  4385,  4424,  4466,  4567,  4662,  4852,  5083,  5312,  5545,  5773,  6009,
    6299,  6301,  6523,  6716,  6718,  6956,  6958,  7226,  7440,  7442,  7444,  7814,  7816,
    8034,  8036,  8247,  8516,  8518,  8601,  8673,  8675,  8677,  8679,  8681,  8721,  8809,
    8894,  8978,  9025,  9052,  9054,  9081,  9123,  9125,  9152,  9165,  9217,  9254,  9280,
    9291,  9499,  9702,  9795,  9989,  10003, 10083, 10098, 10100, 10170, 10172, 10188, 10190,
    10192, 10194, 10302, 10304, 10306, 10308, 10310, 10312, 10498, 10757, 10759, 10772, 10785};
// The entry after the last field is the end of the table.
constexpr int16_t kFieldPatterns1[] = {1,   18,  34,  58,  62,  80,  91,  128, 154, 165, 166, 180,
                                       182, 192, 218, 226, 234, 243, 251, 265, 398, 515, 516, 521,
                                       539, 550, 555, 592, 624, 636, 671, 690, 735, 757, 758};
// Field 1 covers patterns 1 to 17, as field 2 starts at 18. The last field holds just pattern
// 1326; 1327 is the exclusive end.
constexpr int16_t kFieldPatterns0[] = {
    1,   18,  34,  58,  62,  80,   91,   128,  154,  165,  166,  180,  191,  226,  234,
    243, 251, 265, 401, 521, 522,  527,  545,  582,  614,  626,  661,  706,  813,  838,
    857, 907, 933, 982, 999, 1056, 1133, 1177, 1210, 1261, 1307, 1309, 1325, 1326, 1327};

struct Span {
    const int16_t* first;
    int count;
};
Span ClassRules() {
    if (Variant1()) return {kClassRules1, static_cast<int>(std::size(kClassRules1))};
    return {kClassRules0, static_cast<int>(std::size(kClassRules0))};
}
Span FieldPatterns() {
    if (Variant1()) return {kFieldPatterns1, static_cast<int>(std::size(kFieldPatterns1))};
    return {kFieldPatterns0, static_cast<int>(std::size(kFieldPatterns0))};
}

// A leading '*' compares the form with the n - 1 bytes after it. Without it the pattern is a
// prefix: three bytes match a longer form that starts with the same three. An empty pattern
// matches any form that is not null.
bool PatternMatches(const uint8_t* pattern, const uint8_t* form) {
    if (form == nullptr) return false;
    const int n = pattern[0] > 11 ? 11 : pattern[0];
    if (n >= 1 && pattern[1] == '*') return pcompare_bytes(form, pattern + 2, n - 1) == 0;
    return form[0] >= n && std::equal(pattern + 1, pattern + 1 + n, form + 1);
}

bool SpecialClass(int c) {
    return c == 256 || c == 257 || c == 258 || c == 267 || c == 306;
}

// Mark a follows the last word of set 48 or 49; mark b follows the last word of set 50 or 51 and
// keeps its earlier value when the sentence has neither. Kinds 6 to 9 of TestSemanticKind read
// them.
void DiscourseMarks(F2sContext* c) {
    int counted = 0;
    for (int i = 0; i < c->word_count; ++i) {
        const int cat = c->words[i].category;
        // The first two words cannot raise the mark, and they are not counted for the test at the
        // last word either.
        if (InSet(cat, 48) && i > 1) {
            c->context_mark_a = 1;
            ++counted;
        } else if (InSet(cat, 49)) {
            c->context_mark_a = 0;
            ++counted;
        }
        if (i == c->word_count - 1 && counted == 0) c->context_mark_a = 0;
        // A set 48 word more than ten places from the end clears the mark it has just set: among
        // 15 words, index 4 clears it and index 5 leaves it at 1.
        if (InSet(cat, 48) && i < c->word_count - 10) c->context_mark_a = 0;
        if (InSet(cat, 50))
            c->context_mark_b = 0;
        else if (InSet(cat, 51))
            c->context_mark_b = 1;
    }
}

} // namespace

int ClassTableSize() {
    return ClassRules().count;
}
int FieldTableSize() {
    return FieldPatterns().count;
}

// Rule numbers start at 1, so 0 means that the class has no entry. The variant is the caller's,
// not the global setting.
int ClassFirstRule(int cls, int variant) {
    const int16_t* first = variant == 1 ? kClassRules1 : kClassRules0;
    const int count = variant == 1 ? static_cast<int>(std::size(kClassRules1))
                                   : static_cast<int>(std::size(kClassRules0));
    const int index = cls - kFirstClass;
    return index >= 0 && index < count ? first[index] : 0;
}

// With field equal to the entry count this returns the closing end value, which lets a caller get
// the end of the last field.
int FieldFirstPattern(int field, int variant) {
    const int16_t* first = variant == 1 ? kFieldPatterns1 : kFieldPatterns0;
    const int count = variant == 1 ? static_cast<int>(std::size(kFieldPatterns1))
                                   : static_cast<int>(std::size(kFieldPatterns0));
    return field >= 1 && field <= count ? first[field - 1] : 0;
}

// Keeps the stem before '-' and adds the k-th of the ';' alternatives after it. "ab-c;d" with k =
// 2 becomes "ab-c;d;", leaves "ab" in form, splits the rest into "c" and "d", and ends as "abd".
// Without a dash the whole form is taken as alternatives. The work is done on a copy because form
// is overwritten before the alternatives are read.
void SelectPronunciation(PStr form, int k) {
    PField<256> copy;
    pcopy(copy.p(), 256, form);
    PStr t = copy.p();
    // The added ';' closes the last alternative, so that the split below finds it like the others.
    pappend_char(t, ';', 49);
    if (pchar(t, 1) == ';') pdelete(t, 1, 1);
    const int dash = pfindchar(t, '-', 1);
    if (dash > 0) {
        psub(form, 256, t, 1, dash - 1);
        pdelete(t, 1, dash);
    } else {
        form[0] = 0;
    }
    const int alternatives = Variant1() ? 3 : 4;
    PField<21> chosen;
    for (int a = 1; a <= alternatives; ++a) {
        PField<21> alt;
        const int semi = pfindchar(t, ';', 1);
        if (semi > 0) {
            pstrncpy2(alt.p(), 20, t, 1, semi - 1);
            pdelete(t, 1, semi);
        }
        if (a == k) chosen = alt;
    }
    pappend(form, chosen.p(), kStrLimit);
}

// Counts pattern hits in the current sentence, then in the two stored lists of earlier forms. The
// windowed count works in variant 0 alone and lets old hits lapse.
int CountSemanticField(int field, bool windowed, const F2sContext* c) {
    const Span fields = FieldPatterns();
    const F2sTable& patterns = Tables().semFields;
    if (c->trace_l) F2sTrace("\n   Champs s\x82mantiques %d...", field);
    // The last table entry is just an end mark, so a field needs an entry after its own.
    if (field < 1 || field >= fields.count) return 0;
    const int from = fields.first[field - 1], to = fields.first[field];
    const bool v0 = !Variant1();
    int total = 0, gap = 0, scanned = 0;
    // One list of forms; `base` is the scan count the reset test adds to
    // the gap, `early` whether the last form may end the count.
    auto scan = [&](const uint8_t* const* forms, int count, int skip, int base, bool early,
                    bool traced, bool* done) {
        for (int i = 0; i < count; ++i) {
            if (i == skip) continue;
            for (int p = from; p < to; ++p) {
                if (p < 1 || p > patterns.count) break;
                const uint8_t* pattern = patterns.rec(p - 1);
                if (traced && c->trace_l) F2sTrace("%d-%s ", i + 1, pstr_text(pattern).c_str());
                if (PatternMatches(pattern, forms[i])) {
                    // There is no break after a hit: a form that matches two patterns of the field
                    // adds 2.
                    ++total;
                    gap = 0;
                }
            }
            // Variant 1 stops here, so its scan counters stay 0 and it reads all the lists.
            if (!v0) continue;
            ++scanned;
            ++gap;
            if (!windowed) continue;
            // Take six words with the focus left out and no hit: base is 5 and gap is 5 on
            // entering the previous list. Its third word without a hit gives 5 + 8 = 13, and the
            // total is zeroed.
            if (base + gap > 12) {
                total = 0;
            } else if (early && i == count - 1 && total > 0) {
                *done = true;
                return;
            }
        }
    };
    // Gathers the form pointers so that one scan serves both this sentence and the stored lists.
    const uint8_t* current[kMaxWords];
    for (int i = 0; i < c->word_count && i < kMaxWords; ++i)
        current[i] = c->words[i].data;
    bool done = false;
    // Skipping the focus word keeps it from being evidence for its own meaning.
    scan(current, c->word_count < kMaxWords ? c->word_count : kMaxWords, c->focus_word, 0, true,
         false, &done);
    if (!done) {
        // Taken before the scan, as the base must stay fixed while scanned grows inside the list.
        const int s1 = scanned;
        if (c->prev_words != nullptr && c->prev_count > 0)
            scan(c->prev_words, c->prev_count < kContextWords ? c->prev_count : kContextWords, -1,
                 s1, true, true, &done);
    }
    if (!done) {
        const int s2 = scanned;
        if (c->prev_words2 != nullptr && c->prev_count2 > 0)
            scan(c->prev_words2, c->prev_count2 < kContextWords ? c->prev_count2 : kContextWords,
                 -1, s2, false, true, &done);
    }
    if (c->trace_l) F2sTrace("Total=%d ", total);
    return total;
}

// Byte 19 of the rule picks the test, and bytes 20 and 21 are its fields. Kinds 5 to 9 fail in
// variant 1, 255 asks for no field at all, and an unknown kind fails the rule.
bool TestSemanticKind(int rule, F2sContext* c) {
    const F2sTable& rules = Tables().disambRule;
    if (rule < 1 || rule > rules.count) return false;
    const uint8_t* rec = rules.rec(rule - 1);
    const int kind = rec[19], a = rec[20], b = rec[21];
    const bool v0 = !Variant1();
    auto n = [&](int field) { return CountSemanticField(field, false, c); };
    switch (kind) {
    case 0:
        return n(a) >= 1;
    case 1: {
        const int nb = n(b);
        // Also true when neither field has a hit, unlike kind 2, which needs a strict majority.
        return n(a) >= nb;
    }
    case 2: {
        const int nb = n(b);
        return n(a) > nb;
    }
    case 3:
        return n(a) >= 2;
    case 4:
        return n(a) >= 1 && n(b) >= 1;
    case 5:
        return v0 && CountSemanticField(a, true, c) >= 1;
    case 6:
        return v0 && n(a) == 0 && c->context_mark_a == 1;
    case 7:
        return v0 && n(a) == 0 && c->context_mark_a == 0;
    case 8:
        return v0 && n(a) == 0 && c->context_mark_b == 1;
    case 9:
        return v0 && n(a) == 0 && c->context_mark_b == 0;
    case 255:
        return true;
    default:
        return false;
    }
}

// The record holds two-byte conditions: offsets 8 down to 0 for words f - 1 to f - 5, and 10 up to
// 16 for f + 1 to f + 4. Byte 18 is the condition on the focus word itself. A zero ends its side,
// so conditions must be filled from the focus outwards.
bool TestRuleContext(int rule, F2sContext* c) {
    const F2sTable& rules = Tables().disambRule;
    if (rule < 1 || rule > rules.count) return false;
    const uint8_t* rec = rules.rec(rule - 1);
    const int f = c->focus_word;
    if (c->trace_l) F2sTrace("\nr\x8Agle %5d", rule);
    bool ok = rec[18] == 0 || TestCondition(rec[18], f, c);
    for (int k = 1; k <= 5 && ok; ++k) {
        const int cond = Le16(rec + 10 - 2 * k);
        if (cond == 0) break;
        ok = TestCondition(cond, f - k, c);
    }
    for (int k = 1; k <= 4 && ok; ++k) {
        const int cond = Le16(rec + 8 + 2 * k);
        if (cond == 0) break;
        ok = TestCondition(cond, f + k, c);
    }
    if (!ok && c->trace_l) F2sTrace(" non ");
    return ok;
}

void Disambiguate(int pass, F2sContext* c) {
    // Pass 1 takes categories from 256 up, pass 2 those from 209 up.
    const int threshold = pass == 1 ? 255 : 208;
    const bool v0 = !Variant1();
    const Span classes = ClassRules();
    const F2sTable& rules = Tables().disambRule;
    const F2sTable& table = Tables().disambTable;
    if (c->trace_l) F2sTrace("\nD\x82sambigu\x8Bsation, passe %d\n", pass);
    for (int f = 0; f < c->word_count; ++f) {
        c->focus_word = f;
        F2sWord& w = c->words[f];
        const int cls = v0 ? w.category : (w.category & 0xFF);
        if (cls <= threshold) continue;
        // Must be worked out before a rule overwrites the category, since the fixes need to know
        // the class the word came from.
        const bool special = v0 && SpecialClass(cls);
        if (v0 && c->trace_l)
            F2sTrace(" D\x82sambigu\x8Bsation de %s ...\n", pstr_text(w.text.p()).c_str());
        const int index = cls - kFirstClass;
        if (index >= 0 && index < classes.count) {
            const int first = classes.first[index];
            // Exclusive end; the last class runs to the end of the rule table.
            const int classEnd =
                index + 1 < classes.count ? classes.first[index + 1] : rules.count + 1;
            // Pass 1 of variant 0 leaves the class's last rule (its default) to pass 2.
            const int last = v0 && pass == 1 ? classEnd - 2 : rules.count;
            // For class 256 in variant 0 the rules are 476 to 654, and pass 1 stops at 653. In the
            // other cases the bound is the table's end, not the class's.
            for (int r = first; r <= last && r <= rules.count; ++r) {
                if (!TestSemanticKind(r, c) || !TestRuleContext(r, c)) continue;
                const int entry = rules.rec(r - 1)[22];
                if (entry < 1 || entry > table.count) continue;
                const uint8_t* e = table.rec(entry - 1);
                // One byte, so a resolved word no longer qualifies for pass 1. Words further right
                // see the new category as their left context.
                w.category = e[0];
                if (w.data != nullptr) SelectPronunciation(w.data, e[1]);
                if (c->trace_l)
                    F2sTrace(" %s LB1=%d\n ", w.data != nullptr ? pstr_text(w.data).c_str() : "",
                             w.category);
                break;
            }
        }
        if (v0) FixDisambiguatedWord(f, special, c);
    }
    if (c->trace_l) F2sTrace("\n");
    // Runs once the categories of the whole sentence are settled for this pass, so pass 2 tests
    // the marks left by pass 1.
    if (v0) DiscourseMarks(c);
}

} // namespace f2s
