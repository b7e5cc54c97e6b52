// The fixed corrections of rule variant 0 after each word of a
// disambiguation pass (FixDisambiguatedWord): unstable e made full in
// comparisons and participles, «des avant», «du courant», «des» before a
// day, «a lui-même». Called by Disambiguate for every word it handles,
// whether a rule passed or not. Words outside the sentence satisfy
// nothing; forms are only edited in place or through SetWordData.
#include <cstring>

#include "file2sp/Analysis.h"
#include "file2sp/DisambFixes.h"
#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {
namespace {

// Patches one word by testing its category, written text, spoken form and neighbours, then
// rewriting the category or bytes of the form. The tests run in a fixed order, and later ones see
// what earlier ones wrote. The two form helpers do nothing on a null or empty form. Two of the
// tests also set the category of a word further right, before the pass reaches it.
bool EndsIn(const F2sWord& w, uint8_t b) {
    return w.data != nullptr && w.data[0] >= 1 && w.data[w.data[0]] == b;
}
void SetLast(F2sWord& w, uint8_t b) {
    if (w.data != nullptr && w.data[0] >= 1) w.data[w.data[0]] = b;
}
bool Cs(int set, const F2sContext* c, int i) {
    return InCategorySet(CategoryOf(c, i), set);
}
bool PlusOrMoins(const F2sContext* c, int i) {
    return WordIs(c, i, "plus") || WordIs(c, i, "moins");
}
// Text shorter than the ending fails first, so the start position is at least 1: "luimeme" (7)
// against "meme" (4) is compared from position 4.
bool EndsWith(CPStr s, std::string_view t) {
    const int n = static_cast<int>(t.size());
    return s[0] >= n && pmatch_text(s, t, s[0] - n + 1);
}

} // namespace

void FixDisambiguatedWord(int f, bool special, F2sContext* c) {
    if (f < 0 || f >= c->word_count) return;
    F2sWord& w = c->words[f];
    CPStr t = w.text.p();
    if (special) {
        if ((w.category == 104 || w.category == 22) && EndsIn(w, kPhE)) SetLast(w, 'e');
        // With f = 7 this wants "autant" at word 1, "plus" or "moins" at 2 and the four sets at
        // words 3 to 6.
        if (EndsIn(w, kPhE) && w.category == 5 && PlusOrMoins(c, f - 5) &&
            WordIs(c, f - 6, "autant") && Cs(200, c, f - 4) && Cs(270, c, f - 3) &&
            Cs(521, c, f - 2) && Cs(631, c, f - 1)) {
            w.category = 104;
            SetLast(w, 'e');
        }
        // Same pattern with one more word in between. It cannot fire after the test above has,
        // since the category is then 104.
        if (EndsIn(w, kPhE) && w.category == 5 && PlusOrMoins(c, f - 6) &&
            WordIs(c, f - 7, "autant") && Cs(200, c, f - 5) && Cs(270, c, f - 4) &&
            Cs(189, c, f - 3) && Cs(119, c, f - 2) && Cs(631, c, f - 1)) {
            w.category = 104;
            SetLast(w, 'e');
        }
    }
    if (w.data != nullptr && w.data[0] >= 3) {
        // d covers the last three bytes; at length 3 it starts at the first one. This has to
        // follow the block above, because a final 'e' written there makes the form eligible here.
        uint8_t* d = w.data + w.data[0] - 2;
        if (d[0] == kPhEe && d[2] == 'e' && (d[1] == 0x74 || d[1] == 0xB6 || d[1] == 0x73))
            d[0] = 'e';
    }
    if (TextIs(t, "des") && WordIs(c, f + 1, "avant") && Cs(263, c, f + 2)) w.category = 53;
    // The word changed is three to the right; category 7 is below the threshold of both passes, so
    // the walk will then pass over it.
    if (FormIs(c, f, "dy") && w.category == 104 && Cs(610, c, f + 1) && Cs(520, c, f + 2) &&
        Cs(107, c, f + 3))
        c->words[f + 3].category = 7;
    if (TextIs(t, "du") && WordIs(c, f + 2, "courant") && Cs(263, c, f + 1)) w.category = 40;
    if (TextIs(t, "des") && w.category == 54) {
        static constexpr const char* kDays[] = {"lundi",  "mardi",    "mercredi", "jeudi",
                                                "samedi", "dimanche", "demain",   "vendredi"};
        for (const char* day : kDays) {
            if (!WordIs(c, f + 1, day)) continue;
            w.category = 53;
            // Length byte first, then the two bytes of the form.
            const uint8_t form[] = {2, 0x64, kPhEe};
            SetWordData(w, form);
            break;
        }
    }
    if (FormIs(c, f, "a") && Cs(614, c, f + 2) &&
        (WordIs(c, f + 1, "luimeme") || WordIs(c, f + 1, "ellmeme"))) {
        w.category = 6;
        c->words[f + 1].category = 84;
    }
    if (FormIs(c, f, "a") && Cs(614, c, f + 1) &&
        (WordIs(c, f - 1, "luimeme") || WordIs(c, f - 1, "soimeme")))
        w.category = 6;
    // f >= 1 must be tested before words[f - 1] is indexed directly.
    if (EndsIn(w, kPhE) && w.category == 5 && Cs(697, c, f - 2) && f >= 1 &&
        (EndsWith(c->words[f - 1].text.p(), "meme") ||
         EndsWith(c->words[f - 1].text.p(), "memes"))) {
        SetLast(w, 'e');
        w.category = 104;
    }
    if (TextIs(t, "charge") && w.category == 5 &&
        (WordIs(c, f + 1, "de") || WordIs(c, f + 1, "du") || WordIs(c, f + 1, "diy") ||
         WordIs(c, f + 1, "des")) &&
        Cs(200, c, f - 1)) {
        w.category = 104;
        SetLast(w, 'e');
    }
}

} // namespace f2s
