// The linguistic analysis of rule variant 0 (AnalyseWordsN), run by
// F2sAnalyse between disambiguation passes 1 and 2; KeepFirstPronunciation
// after pass 2; and the variant-0 branch of FinalCorrections. Most tests
// are category sets of the "n" data files (condition records read with
// InCategorySet, 9-bit categories); a word outside the sentence has no
// category and satisfies none.
#include "file2sp/Analysis.h"
#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {

// Does for variant 0 what AnalyseWords does for variant 1, with most conditions read as set
// lookups on plain numbers. AnalyseWordsN applies the word patterns, runs the rules and defaults,
// then settles agreement between neighbours. KeepFirstPronunciation later reduces forms with
// alternatives to one, and FinalCorrectionsN makes the last word-specific changes. All of them
// write categories, flags and forms in the shared word array from left to right, so the order of
// the tests is part of the result.
void FinalCorrectionsN(F2sContext* c);

namespace {

// The arguments are swapped against InCategorySet: set first, value second. The value need not be
// a category; masked flag bits are looked up the same way.
bool Cs(int set, int value) {
    return InCategorySet(value, set);
}
// Gives the low three flag bits, or -1 outside the sentence, which differs from every real value 0
// to 7.
int Liaison(const F2sContext* c, int i) {
    return i >= 0 && i < c->word_count ? c->words[i].flags & 7 : -1;
}
int FlagsOf(const F2sContext* c, int i, int mask) {
    return i >= 0 && i < c->word_count ? c->words[i].flags & mask : -1;
}
void SetForm(F2sWord& w, std::initializer_list<uint8_t> bytes) {
    // Byte 0 takes the length, which leaves room for seven phonetic bytes; a longer list would
    // write past the array. The longest list used here has four.
    uint8_t form[8] = {static_cast<uint8_t>(bytes.size())};
    int k = 1;
    for (uint8_t b : bytes)
        form[k++] = b;
    SetWordData(w, form);
}
bool Form(const F2sContext* c, int i, std::initializer_list<uint8_t> bytes) {
    // The view points into the caller's temporary list, which lives until the call ends, so it
    // must not be stored.
    return FormIs(c, i,
                  std::string_view(reinterpret_cast<const char*>(bytes.begin()), bytes.size()));
}

} // namespace

void AnalyseWordsN(F2sContext* c) {
    if (c->trace_l) F2sTrace("\nAnalyse linguistique ...\n");
    const int n = c->word_count;
    auto cat = [&](int i) { return CategoryOf(c, i); };
    // «sans» after a verb form: the preposition, said /s{an}s/.
    auto sans = [&](int i) {
        if (WordIs(c, i + 1, "sans") && Cs(492, cat(i + 2))) {
            SetForm(c->words[i + 1], {0x73, 0xB4, 0x73});
            c->words[i + 1].category = 109;
        }
    };
    for (int i = 0; i < n; ++i) {
        F2sWord& w = c->words[i];
        if (Cs(578, w.flags & 0xC0)) {
            // The first word has its own set, 549, as it has no word before it; the others use
            // 550.
            if (Cs(i == 0 ? 549 : 550, w.category)) w.category = 109;
        }
        if (Cs(551, w.category) && Cs(52, FlagsOf(c, i + 1, 0xE0)) && Cs(263, cat(i + 1)))
            c->words[i + 1].category = 109;
        if (w.category == 106 && Cs(380, cat(i + 1)) && Cs(492, cat(i + 2)))
            c->words[i + 1].category = 109;
        // If this «en» has category 106, the 108 written here is picked up by the category 106
        // block below, which makes it 109 when the word after belongs to set 492.
        if (TextIs(w.text.p(), "en") && (w.flags & 0x10) == 0 && WordIs(c, i + 1, "maintenant"))
            c->words[i + 1].category = 108;
        if (TextIs(w.text.p(), "lez")) w.flags |= 8;
        if ((i == 0 || !TestCondition(189, i - 1, c)) && MonsieurLePresident(i, c))
            c->words[i + 1].category = 45;
        OpenFinalUn(i, c,
                    w.category == 87 && !Cs(436, cat(i + 1)) &&
                        (Cs(798, cat(i + 1)) || Cs(798, cat(i + 2))));
        if (w.category == 106) {
            if (cat(i + 1) == 108 && Cs(492, cat(i + 2))) c->words[i + 1].category = 109;
            if (w.category == 106 && WordIs(c, i + 1, "sa") && Cs(492, cat(i + 2)))
                c->words[i + 1].category = 109;
            if (w.category == 106) sans(i);
        }
        if (Cs(39, w.category) && Cs(578, FlagsOf(c, i + 1, 0xE0))) sans(i);
        // Tested once per sentence, at its start: words 0 to 2 are checked by category and word 3
        // by its form, which is then replaced by the two bytes t y.
        if (i == 0 && Cs(653, cat(0)) && Cs(343, cat(1)) && Cs(638, cat(2)) &&
            Form(c, 3, {0x74, 0xB5, 0x65}))
            SetForm(c->words[3], {'t', 'y'});
        if (Cs(222, w.category) && WordIs(c, i + 1, "franco") && (c->words[i + 1].flags & 8) == 0)
            c->words[i + 1].category = 109;
        // The mask keeps all sixteen bits, so the word after «francs» must have the flag value 1
        // exactly; one more flag blocks the change.
        if (Cs(263, w.category) && WordIs(c, i + 1, "francs") && TestCondition(614, i + 2, c) &&
            FlagsOf(c, i + 2, 0xFFFF) == 1)
            c->words[i + 1].category = 10;
        if (TestCondition(107, i, c) && TestCondition(189, i + 1, c) &&
            TestCondition(129, i + 2, c) && TestCondition(756, i + 3, c) &&
            TestCondition(129, i + 4, c) && cat(i + 5) == 162 && TestCondition(677, i + 6, c))
            c->words[i + 5].category = 104;
    }
    RunAnalysisRules(c);
    AssignDefaultCategories(c);

    for (int i = 0; i < n; ++i) {
        F2sWord& w = c->words[i];
        uint16_t& cc = w.category;
        // Set 556 is applied to the low flag bits, in the role Plural has in variant 1. The flag
        // changes below leave those bits alone, so the value holds for the iteration.
        const bool l0 = Cs(556, Liaison(c, i));
        if (i + 1 < n) {
            uint16_t& nx = c->words[i + 1].category;
            const bool l1 = Cs(556, Liaison(c, i + 1));
            if (Cs(553, cc) && Cs(567, nx)) nx = 12;
            if (TextIs(w.text.p(), "franco") && cc == 24 && (w.flags & 8) == 0) cc = 109;
            // A word set to 12 by its left neighbour's rules can still become 109 here on its own
            // turn, if bit 6 is set and bit 7 clear. The last word of the sentence does not get
            // this test.
            if (cc == 12 && (w.flags & 0xC0) == 0x40) cc = 109;
            // The second round sees what the first wrote, so a neighbour already turned into 204
            // or 193 is looked up under its new number.
            for (int k : {554, 160}) {
                if (Cs(k, cc) && Cs(555, nx) && l1) nx = 204;
                if (Cs(k, cc) && Cs(557, nx) && l1) nx = 193;
            }
            // This and the next test mirror each other: whichever of the two agreeing words is in
            // set 555 becomes 10, provided the other is in set 151.
            if (Cs(151, cc) && l0 && Cs(555, nx) && l1) nx = 10;
            if (Cs(555, cc) && l0 && Cs(151, nx) && l1) cc = 10;
            if (Cs(559, cc) && Cs(555, nx)) nx = 10;
            if (Cs(551, cc) && Cs(555, nx) && Cs(578, FlagsOf(c, i + 1, 0xE0))) nx = 109;
            if (Cs(555, cc) && l0 && Cs(560, nx)) cc = 10;
            if (Cs(561, cc) && Cs(562, nx)) cc = 21;
            if (Cs(572, cc) && Cs(561, nx)) nx = 21;
            if (Cs(564, cc) && Cs(565, nx)) cc = 18;
            if (Cs(568, cc) && Cs(564, nx)) nx = 18;
            if (Cs(569, cc) && l0 && Cs(570, nx)) cc = 21;
            if (Cs(571, cc) && l0 && Cs(570, nx)) cc = 23;
            if (Cs(572, cc) && Cs(571, nx)) nx = 23;
            if (Cs(573, cc) && Cs(575, nx)) nx = 109;
            // The spelling compared here is «etes» without accent, where variant 1 tests it with
            // the circumflex.
            if ((TextIs(w.text.p(), "sommes") || TextIs(w.text.p(), "etes")) && cc == 17 &&
                ((nx >= 18 && nx <= 24) || nx == 103 || nx == 104))
                w.flags = static_cast<uint16_t>(w.flags + 8);
        }
        if (i + 2 < n) {
            uint16_t& nx = c->words[i + 1].category;
            uint16_t& m = c->words[i + 2].category;
            if (Cs(566, cc) && Cs(561, m)) m = 21;
            if (Cs(566, cc) && Cs(555, m)) m = 10;
            if (Cs(566, cc) && Cs(564, m)) m = 18;
            // The first two words must pass the set 556 test, the third need only be in set 151;
            // the middle one changes.
            if (Cs(151, cc) && l0 && Cs(151, nx) && Cs(556, Liaison(c, i + 1)) && Cs(151, m))
                nx = 10;
            if (Cs(566, cc) && Cs(571, m)) m = 23;
            // The category of the third word is tested as the lines above left it, not as it was
            // when the iteration began.
            MoinsAndPlus(i, c, Cs(263, m));
            if (Cs(557, cc) && Cs(557, nx) && Cs(557, m)) nx = 12;
        }
        // Runs after the neighbour tests, which may still need the old number. Here 193 ends as
        // 22, while variant 1 makes it 24.
        if (Cs(576, cc) && Cs(556, Liaison(c, i))) {
            if (cc == 104)
                cc = 103;
            else if (cc == 193)
                cc = 22;
            else if (cc == 204)
                cc = 12;
        }
    }
    if (c->trace_l) TraceAnalysis(c);
}

void KeepFirstPronunciation(F2sContext* c) {
    for (int i = 0; i < c->word_count; ++i) {
        F2sWord& w = c->words[i];
        // The categories are mapped before the check for missing data, so a word without a form
        // gets its new category too.
        if (w.category == 147)
            w.category = 12;
        else if (w.category == 146)
            w.category = 109;
        else if (w.category == 144)
            w.category = 10;
        // The form «i;» is left out of the cut and keeps its semicolon.
        if (w.data == nullptr || TextIs(w.data, "i;")) continue;
        const int semi = pfindchar(w.data, ';', 1);
        // Shortening the length byte is enough to drop the rest: in ab;cd the semicolon is at
        // position 3, so the length goes from 5 to 2. The block keeps its size, and a form without
        // a semicolon gives 0 and stays unchanged.
        if (semi > 0) w.data[0] = static_cast<uint8_t>(semi - 1);
    }
}

// Each word goes through the tests in order, and a later one sees the category an earlier one set.
// Tests on the next word see it before its own turn: a following «celle» of category 12 still
// counts as 12, though it becomes 13 one step later.
void FinalCorrectionsN(F2sContext* c) {
    static const uint8_t kEconomique[] = {0x65, 0x6B, 0xAD, 0x6E, 0xAD,
                                          0x6D, 0x69, 0x6B, 0x6D, 0xB4};
    static const uint8_t kSinistre[] = {'s', 'i', 'n', 'i', 's', 't', 'r', kPhE};
    // The byte arrays have no terminator, so the views take their length from sizeof.
    const std::string_view economique(reinterpret_cast<const char*>(kEconomique),
                                      sizeof kEconomique);
    const std::string_view sinistre(reinterpret_cast<const char*>(kSinistre), sizeof kSinistre);
    for (int i = 0; i < c->word_count; ++i) {
        F2sWord& w = c->words[i];
        CPStr t = w.text.p();
        uint16_t& cc = w.category;
        const bool next = i + 1 < c->word_count;
        if (cc == 10 && TextIs(t, "celles")) cc = 11;
        static const uint8_t kLyne[] = {'l', 'y', 'n', kPhE};
        // The category 12 condition belongs to «celle» alone; «liy» with the form l y n kPhE
        // becomes 13 from any category.
        if ((cc == 12 && TextIs(t, "celle")) ||
            (TextIs(t, "liy") &&
             FormIs(c, i, std::string_view(reinterpret_cast<const char*>(kLyne), 4))))
            cc = 13;
        if (next && FormIs(c, i, economique) && FormIs(c, i + 1, sinistre)) {
            // The form has just matched eight bytes, so data is present and not empty; overwriting
            // its last byte keeps the length and needs no new block.
            uint8_t* d = c->words[i + 1].data;
            d[d[0]] = 'e';
        }
        if (cc == 106 && WordIs(c, i + 1, "cote") && Cs(492, CategoryOf(c, i + 2))) {
            SetForm(c->words[i + 1], {'k', 'o', 't', 'e'});
            c->words[i + 1].category = 109;
        }
        if (cc == 6) {
            if (TextIs(t, "avoir"))
                cc = 7;
            else if (TextIs(t, "ayant"))
                cc = 108;
            else if (TextIs(t, "eu"))
                cc = 104;
        }
        if (cc == 74 && !FormIs(c, i, "ete")) cc = 104;
        if ((cc == 93 || cc == 94) && (TextIs(t, "a") || TextIs(t, "au") || TextIs(t, "en")))
            cc = 91;
        // Comes after the change to 91, so a word «a» that was 93 or 94 is no longer a candidate
        // here.
        if (FormIs(c, i, "a") && cc == 12) cc = 49;
        if (next && FormIs(c, i, "tu") &&
            (c->words[i + 1].category == 13 || c->words[i + 1].category == 91))
            cc = 36;
        // The limit keeps the rule off the first four words, although the look back goes no
        // further than three.
        if (TestCondition(316, i, c) && i >= 4 &&
            (TestCondition(903, i - 2, c) || TestCondition(903, i - 3, c)) &&
            TestCondition(375, i + 1, c))
            cc = 22;
        if (cc == 42 && TextIs(t, "des")) cc = 54;
    }
}

} // namespace f2s
