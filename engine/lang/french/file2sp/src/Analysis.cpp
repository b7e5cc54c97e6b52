// The linguistic analysis of rule variant 1 (AnalyseWords): fixed
// word-pattern corrections, the LB1 rules and default categories, then
// the agreement rules between neighbours that test their plural endings;
// and FinalCorrections, run by F2sAnalyse after disambiguation pass 2 in
// both variants (the variant-0 branch is in AnalysisN.cpp). Category and
// condition numbers are those of the variant-1 data files; every test on
// a word outside the sentence fails.
#include "file2sp/Analysis.h"
#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {

// Corrects word categories, and a few phonetic forms, by looking at each word with its neighbours.
// AnalyseWords makes one pass for fixed patterns, hands over to the rule engine and the default
// categories, then makes a second pass for agreement. Both passes run left to right and write
// straight into the shared word array, so a change to a following word is seen when the loop
// reaches it. OpenFinalUn, MonsieurLePresident, MoinsAndPlus and TraceAnalysis also serve the
// variant-0 analysis. FinalCorrections runs later and hands variant 0 to its own routine.
void FinalCorrectionsN(F2sContext* c); // AnalysisN.cpp

namespace {

// Reads the low three flag bits as one number: 1 and 2 count as plural, other values and indexes
// outside the sentence do not.
bool Plural(const F2sContext* c, int i) {
    if (i < 0 || i >= c->word_count) return false;
    const int cls = c->words[i].flags & 7;
    return cls == 1 || cls == 2;
}
bool OneOf(int v, std::initializer_list<int> list) {
    for (int x : list)
        if (v == x) return true;
    return false;
}
bool Set(int category, int k) {
    return CategoryInSet(category, k);
}

} // namespace

// «un» before «heure», «minute», «seconde» and the like: the nasal vowel
// opens into «une».
bool OpenFinalUn(int w, F2sContext* c, bool byCategory) {
    // The index is used unchecked, so w must lie inside the sentence; just the look at w + 1 may
    // fall outside.
    F2sWord& word = c->words[w];
    if (word.data == nullptr || word.data[0] == 0 || word.data[word.data[0]] != kPhUn) return false;
    static const uint8_t kHeure[] = {kPhOe, 0x72, kPhE};
    static const uint8_t kMinute[] = {'m', 'i', 'n', 'y', 't', kPhE};
    static const uint8_t kSeconde[] = {0x73, kPhE, 0x67, 0xB3, 0x64, kPhE};
    auto next = [&](const uint8_t* t, size_t n) {
        return FormIs(c, w + 1, std::string_view(reinterpret_cast<const char*>(t), n));
    };
    // With byCategory set the caller has already decided from the categories, and the next word's
    // form no longer matters.
    if (!byCategory && !next(kHeure, 3) && !next(kMinute, 6) && !next(kSeconde, 6)) return false;
    PField<256> form;
    pcopy(form.p(), 256, word.data);
    // The last byte is replaced and two are appended, so the form grows by two: 0x27 kPhUn becomes
    // 0x27 y n kPhE. The work is done on a copy because the word's own block may have to grow.
    form.b[form.b[0]] = 'y';
    pappend_char(form.p(), 'n', kStrLimit);
    pappend_char(form.p(), kPhE, kStrLimit);
    SetWordData(word, form.p());
    word.category = 31;
    return true;
}

// «monsieur le président»: «le» is then an article of the title.
bool MonsieurLePresident(int w, const F2sContext* c) {
    // The first word is compared by its phonetic form, the next two by their spelling, with or
    // without the accent on président.
    static const uint8_t kMonsieur[] = {0x6D, kPhEKept, 0x73, 0x6A, kPhEu};
    return FormIs(c, w, std::string_view(reinterpret_cast<const char*>(kMonsieur), 5)) &&
           WordIs(c, w + 1, "le") &&
           (WordIs(c, w + 2, "president") || WordIs(c, w + 2, "pr\x82sident"));
}

// «moins», «plus de»: the fixed rules shared by both variants.
void MoinsAndPlus(int i, F2sContext* c, bool plusDe) {
    F2sWord& w = c->words[i];
    static const uint8_t kUnNasal[] = {0x27, kPhUn};
    if (TextIs(w.text.p(), "moins") &&
        FormIs(c, i + 1, std::string_view(reinterpret_cast<const char*>(kUnNasal), 2)) &&
        c->words[i + 1].category == 87) {
        // The first byte is the length. The two-byte form 0x27 kPhUn is thus cut to kPhUn alone,
        // and the category goes from 87 to 38.
        const uint8_t form[] = {1, kPhUn};
        SetWordData(c->words[i + 1], form);
        c->words[i + 1].category = 38;
    }
    // The caller supplies plusDe from its test of the word after «de», since each variant tests it
    // differently.
    if (TextIs(w.text.p(), "plus") && WordIs(c, i + 1, "de") && plusDe) {
        w.category = 68;
        const uint8_t form[] = {3, 'p', 'l', 'y'};
        SetWordData(w, form);
    }
}

void TraceAnalysis(const F2sContext* c) {
    F2sTrace("Analyse suppl\x82mentaire...\n");
    for (int i = 0; i < c->word_count; ++i) {
        const F2sWord& w = c->words[i];
        F2sTrace("   %s - %d\n", w.data != nullptr ? pstr_text(w.data).c_str() : "", w.category);
    }
}

void AnalyseWords(F2sContext* c) {
    if (c->trace_l) F2sTrace("Analyse linguistique ...\n");
    const int n = c->word_count;
    for (int w = 0; w < n; ++w) {
        F2sWord& word = c->words[w];
        if ((word.flags & 0xC0) == 0x40) {
            if (w == 0 ? OneOf(word.category, {0, 9, 12}) : Set(word.category, 31))
                word.category = 109;
        }
        // This sees a 109 set just above, and the loop then moves on to the word it changed, so
        // 109 can spread over a run of words with all three 0xE0 bits set, as long as each meets
        // condition 263.
        if (word.category == 109 && w + 1 < n && (c->words[w + 1].flags & 0xE0) == 0xE0 &&
            TestCondition(263, w + 1, c))
            c->words[w + 1].category = 109;
        if (TextIs(word.text.p(), "en") && (word.flags & 0x10) == 0 &&
            WordIs(c, w + 1, "maintenant"))
            c->words[w + 1].category = 108;
        if ((w == 0 || !TestCondition(189, w - 1, c)) && MonsieurLePresident(w, c))
            c->words[w + 1].category = 45;
        // Worked out before the call, because OpenFinalUn replaces category 87 by 31. On the last
        // word both 552 tests fail, so the result is false there.
        const bool byCategory = word.category == 87 && !TestCondition(475, w + 1, c) &&
                                (TestCondition(552, w + 1, c) || TestCondition(552, w + 2, c));
        OpenFinalUn(w, c, byCategory);
        if (TestCondition(272, w, c) && TestCondition(102, w + 1, c) &&
            TestCondition(222, w + 2, c) && TestCondition(102, w + 3, c) &&
            TestCondition(444, w + 4, c))
            word.category = 24;
        // The pattern spans seven words and changes the sixth; it needs word w + 6 to exist, so it
        // cannot fire nearer the end.
        if (TestCondition(107, w, c) && TestCondition(189, w + 1, c) &&
            TestCondition(129, w + 2, c) && TestCondition(518, w + 3, c) &&
            TestCondition(129, w + 4, c) && CategoryOf(c, w + 5) == 162 &&
            TestCondition(519, w + 6, c))
            c->words[w + 5].category = 104;
    }
    // The rules must see the categories corrected above, and the agreement pass below needs the
    // defaults filled in.
    RunAnalysisRules(c);
    AssignDefaultCategories(c);

    for (int i = 0; i < n; ++i) {
        F2sWord& w = c->words[i];
        uint16_t& cat = w.category;
        if (i + 1 < n) {
            uint16_t& nx = c->words[i + 1].category;
            // Both values can be kept for the block: the flag changes below add or set bit 3 and
            // leave the low three bits alone.
            const bool p0 = Plural(c, i), p1 = Plural(c, i + 1);
            if (Set(cat, 32) && nx == 91) nx = 12;
            if (TextIs(w.text.p(), "lez") || TextIs(w.text.p(), "l\x8As")) w.flags |= 8;
            if (Set(cat, 33) && OneOf(nx, {9, 12}) && p1) nx = 204;
            if (Set(cat, 33) && OneOf(nx, {19, 20, 22, 24}) && p1) nx = 193;
            if (cat == 193) {
                if (OneOf(nx, {9, 12}) && p1) nx = 204;
                if (cat == 193 && OneOf(nx, {19, 20, 22, 24}) && p1) nx = 193;
            }
            // The order of these tests matters, as each sees what the earlier ones wrote. If a
            // plural 20 is followed by a plural 9 at this point, the 9 becomes 10 here, and the
            // later test for 20 or 22 before 10 then turns the 20 into 21.
            if (cat >= 18 && cat <= 24 && p0 && OneOf(nx, {9, 12}) && p1) nx = 10;
            if (OneOf(cat, {9, 12}) && p0 && nx >= 18 && nx <= 24 && p1) cat = 10;
            if (Set(cat, 34) && OneOf(nx, {9, 12})) nx = 10;
            if (OneOf(cat, {9, 12}) && p0 && OneOf(nx, {10, 18, 21, 23})) cat = 10;
            if (OneOf(cat, {20, 22}) && OneOf(nx, {10, 11, 21, 23, 237})) cat = 21;
            if (Set(cat, 35) && OneOf(nx, {20, 22})) nx = 21;
            if (cat == 19 && OneOf(nx, {10, 11, 18, 236})) cat = 18;
            if (Set(cat, 36) && nx == 19) nx = 18;
            if (OneOf(cat, {22, 24}) && p0 && OneOf(nx, {10, 11, 18, 21, 23, 236, 237, 252}))
                cat = 23;
            if (Set(cat, 37) && nx == 24) nx = 23;
            if (cat == 106 && (c->words[i + 1].flags & 0xE0) == 0xE0 && nx <= 208) nx = 109;
            if ((TextIs(w.text.p(), "sommes") || TextIs(w.text.p(), "\x88tes")) && cat == 17 &&
                ((nx >= 18 && nx <= 24) || nx == 103 || nx == 104))
                w.flags = static_cast<uint16_t>(w.flags + 8);
        }
        if (i + 2 < n) {
            uint16_t& nx = c->words[i + 1].category;
            uint16_t& m = c->words[i + 2].category;
            // The results 21, 10, 18 and 23 are not inputs of any of these four tests, so m
            // changes at most once through them.
            if (Set(cat, 38) && OneOf(m, {20, 22})) m = 21;
            if (Set(cat, 38) && OneOf(m, {9, 12})) m = 10;
            if (Set(cat, 38) && m == 19) m = 18;
            if (cat >= 18 && cat <= 24 && Plural(c, i) && nx >= 18 && nx <= 24 &&
                Plural(c, i + 1) && m >= 18 && m <= 24)
                nx = 10;
            if (Set(cat, 38) && m == 24) m = 23;
            MoinsAndPlus(i, c, TestCondition(263, i + 2, c));
            if (Set(cat, 39) && Set(nx, 39) && Set(m, 39)) nx = 12;
        }
        // This comes last because 193 is still needed to mark the next word. With a plural 193 and
        // a plural 9 ending the sentence, the 9 becomes 204, the 193 becomes 24 here, and the 204
        // becomes 12 on its own turn.
        if (Plural(c, i)) {
            if (cat == 104)
                cat = 103;
            else if (cat == 193)
                cat = 24;
            else if (cat == 204)
                cat = 12;
        }
    }
    if (c->trace_l) TraceAnalysis(c);
}

void FinalCorrections(F2sContext* c) {
    if (!Variant1()) {
        FinalCorrectionsN(c);
        return;
    }
    for (int i = 0; i < c->word_count; ++i) {
        F2sWord& w = c->words[i];
        CPStr t = w.text.p();
        if ((w.category == 93 || w.category == 94) &&
            (TextIs(t, "\x85") || TextIs(t, "au") || TextIs(t, "en")))
            w.category = 91;
        // Category 99 is changed for «à» alone; «au» and «en» keep it.
        if (w.category == 99 && TextIs(t, "\x85")) w.category = 91;
    }
}

} // namespace f2s
