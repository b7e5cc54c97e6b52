// Phone durations, pitch targets and energies (RusTiming.h). Factors are
// products in double precision of the stored floats; trunc is toward zero.
#include "russian/RusTiming.h"

#include <cstring>

#include "russian/RusAllophones.h"
#include "russian/RusData.h"
#include "russian/RusSettings.h"
#include "russian/RusText.h"
#include "syk/SycMessage.h"

namespace rus {
namespace {

// A word's punctuation; the last word's is the sentence end, which the
// sentence keeps apart (so "Да!" alone is an exclamation).
const char* WordPunct(const RusCan* can, int w) {
    const char* p = can->analyses[w].punct;
    if (w == can->wordCount && p[0] == ' ' && can->endPunct[0]) return can->endPunct;
    return p;
}

// да нет ох ух эх ах о хо а эй ага ну ура ой ай
constexpr const char* kInterjections =
    "\xA4\xA0 \xAD\xA5\xE2 \xAE\xE5 \xE3\xE5 \xED\xE5 \xA0\xE5 \xAE \xE5\xAE \xA0 \xED\xA9 "
    "\xA0\xA3\xA0 \xAD\xE3 \xE3\xE0\xA0 \xAE\xA9 \xA0\xA9";
constexpr double kThird = 0.3333333333333333;

// Read from the settings at each use, so a changed factor acts from the next phone on.
double pp(int i) {
    return Settings().prosody[i];
}
bool on(int s) {
    return SwitchValue(s) != 0;
}

// Size of a signed four-bit number: 0xF is -1 and gives 1, 0x8 gives 8, 3 stays 3.
int magnitude(int nibble) {
    return nibble & 8 ? 8 - (nibble & 7) : nibble;
}

bool is_consonant(const Phone& p) {
    return p.letter != ' ' && !(p.flags & kPhoneVowel);
}

int base_pitch() {
    return Settings().basePitch;
}

// Percent is an offset from the base pitch: with base 200, -25 gives 150 and 0 gives 200.
int hz(int percent) {
    return static_cast<int>(base_pitch() + base_pitch() * 0.01 * percent);
}

} // namespace

// Finds the first row whose two leading bytes equal the code and returns the 32-bit number at
// offset 4. name serves only the message; an unknown code is reported and lasts 0.
int AllophoneDuration(const char code[2], const char* name) {
    // The rows lie one after another: looked up once, not once a row (this
    // runs for every phone).
    const int count = DurationCount();
    const uint8_t* rows = count > 0 ? DurationRow(0) : nullptr;
    for (int i = 0; rows && i < count; ++i) {
        const uint8_t* row = rows + static_cast<size_t>(i) * kDurationRowSize;
        if (row[0] == static_cast<uint8_t>(code[0]) && row[1] == static_cast<uint8_t>(code[1])) {
            int32_t v;
            // Copied bytewise because a row need not be aligned for a 32-bit read.
            std::memcpy(&v, row + 4, sizeof v);
            return v;
        }
    }
    char latin[kWordTextSize];
    ToLatinLetters(name, latin, sizeof latin);
    SycMessage(SYC_ATTENTION, "Allophon [%c%c] is't found in %s\n", code[0], code[1], latin);
    return 0;
}

// Looks from the given group on for the first phone with a nonzero first pitch and returns it in
// hertz, or the base pitch if there is none. It reads pitches as percentages, so it may only be
// pointed at groups TimePhones has not converted yet.
int NextPitchTarget(const RusCan* can, int group, int* count) {
    *count = 0;
    const int groups = can->groupCount < kPhoneGroups ? can->groupCount : kPhoneGroups;
    for (int g = group < 0 ? 0 : group; g < groups; ++g) {
        const PhoneGroup& pg = can->groups[g];
        for (int i = 0; i < kGroupPhones && pg.phones[i]; ++i) {
            // Counts the phone that holds the target too; with no target, it counts every phone
            // scanned.
            ++*count;
            if (pg.pitch[i][0] != 0)
                return static_cast<int>((pg.pitch[i][0] / 100.0 + 1) * base_pitch());
        }
    }
    return base_pitch();
}

// Works on the current word's groups in order and overwrites percentages with hertz and duration
// offsets with durations. A second run over the same groups would take the results for
// percentages.
void TimePhones(RusCan* can) {
    const int G = can->groupCount < kPhoneGroups ? can->groupCount : kPhoneGroups;
    const int w = can->current;
    int E0 = 0;
    bool C = false;
    // Searches from the last group back for a stressed vowel; its group's first energy becomes the
    // reference for the whole word. Without one, E0 stays 0 and C false.
    for (int g = G - 1; g >= 0 && !C; --g)
        for (int i = 0; i < kGroupPhones && can->groups[g].phones[i]; ++i)
            if ((can->groups[g].flags[i] & kPhoneVowel) && (can->groups[g].flags[i] & 0x0F)) {
                E0 = can->groups[g].energy[0];
                C = true;
                break;
            }
    // F runs from pp(7) through pp(12) at the middle towards pp(17). With six groups, half is 3:
    // three steps of step1 bring F to pp(12) at g = 3, then step2 takes over. The zero test guards
    // the division when there are no groups.
    const double half = G * 0.5;
    const double step1 = half == 0 ? 0 : (pp(12) - pp(7)) / half;
    const double step2 = half == 0 ? 0 : (pp(17) - pp(12)) / half;
    double F = pp(7);
    bool second = false;
    const int tc = w >= 0 && w <= kMaxWords ? can->tune[w] : 0;
    // P is the pitch gliding through voiced consonants after a stressed vowel; Q is the pitch held
    // by later unstressed vowels. 0 means neither is active.
    int P = 0, Q = 0;
    bool B = false;
    char bare[kWordTextSize] = "";
    for (int g = 0; g < G; ++g) {
        if (!second && g + 1 > half) second = true;
        PhoneGroup& pg = can->groups[g];
        for (int i = 0; i < kGroupPhones && pg.phones[i]; ++i) {
            // PrevPhone and NextPhone move the indices they are given, so each direction has its
            // own copies, and the second neighbour starts from where the first was found.
            int pg1 = g, pi1 = i, pg2, pi2, ng1 = g, ni1 = i, ng2, ni2;
            const Phone prev1 = PrevPhone(can, &pg1, &pi1);
            pg2 = pg1, pi2 = pi1;
            const Phone prev2 = prev1.letter != ' ' ? PrevPhone(can, &pg2, &pi2) : Phone{};
            const Phone next1 = NextPhone(can, &ng1, &ni1);
            ng2 = ng1, ni2 = ni1;
            const Phone next2 = next1.letter != ' ' ? NextPhone(can, &ng2, &ni2) : Phone{};
            const unsigned char c = static_cast<unsigned char>(pg.phones[i]);
            const int32_t f = pg.flags[i];
            int32_t* t = pg.pitch[i];
            if (f & kPhoneVowel) {
                const bool A = (f & 0x0F) != 0;
                const int d = magnitude((f >> 4) & 0x0F);
                double x, e = E0;
                if (A) {
                    B = true;
                    char lower[kWordTextSize];
                    StripStressMarks(lower, sizeof lower, can->words[w]);
                    CopyLower(bare, sizeof bare, lower);
                    const double base = AllophoneDuration(pg.code[i], bare);
                    // The stored duration is a percentage on top of the table's: 100 with 50 gives
                    // 150.
                    x = static_cast<int>(base + base * 0.01 * pg.duration[i]);
                    if (f & 0x08) x *= pp(21);
                    // Applies to a word with punctuation of its own, unless it closes a sentence
                    // of two or more words. A one-word sentence is therefore stretched, as is the
                    // first of three words before a comma.
                    if (WordPunct(can, w)[0] != ' ' && ContainsText(kInterjections, bare) &&
                        !(w == can->wordCount && can->wordCount >= 2))
                        x *= 2.5;
                } else {
                    x = AllophoneDuration(pg.code[i], bare);
                    // An unstressed vowel gets a share of the stressed one's energy, chosen by
                    // whether its signed nibble is 1 or -1.
                    e = (d == 1 ? pp(2) : pp(4)) * E0;
                }
                if (on(kVowelRules)) {
                    if (!A && on(kReduceUnstressed)) x *= d == 1 ? pp(11) : pp(16);
                    if (on(kWordDeclination) && G > 5) x *= F;
                    if (on(kAfterObstruent) && is_consonant(prev1) &&
                        !std::strchr("\x8D\x8C\x8B\x90", prev1.letter))
                        x *= pp(13);
                    if (on(kLongWordRule) && G > 5) x *= pp(15);
                    // The word must have a stressed vowel and the loop must have reached it; B is
                    // set above, so the stressed vowel itself qualifies.
                    if (C && B) {
                        // In the run Uc Jc Uc each phone has its own factor: pp(25) for the first,
                        // pp(27) for the last, and pp(26) for the middle one in the consonant
                        // branch.
                        const unsigned char Jc = 0x89, Ic = 0x88, Uc = 0x93;
                        if (static_cast<unsigned char>(prev1.letter) == Jc && c == Ic) x *= pp(23);
                        if (c == Uc && static_cast<unsigned char>(next1.letter) == Jc &&
                            static_cast<unsigned char>(next2.letter) == Uc)
                            x *= pp(25);
                        if (static_cast<unsigned char>(prev2.letter) == Uc &&
                            static_cast<unsigned char>(prev1.letter) == Jc && c == Uc)
                            x *= pp(27);
                    }
                }
                bool contour = false;
                if (A) {
                    // Equal steps make a straight line, which one target can stand for: 0, 5, 10
                    // becomes 10. For 0, 10, 5 all three targets stay and the duration is cut to a
                    // third. This must come before the conversion to hertz, whose truncation could
                    // make equal steps unequal.
                    if (t[1] - t[0] == t[2] - t[1]) t[0] = t[2];
                    else {
                        contour = true;
                        x *= kThird;
                    }
                }
                pg.energy[i] = static_cast<uint8_t>(static_cast<int>(e + 0.5));
                pg.duration[i] = static_cast<int32_t>(x);
                for (int k = 0; k < 3; ++k)
                    t[k] = hz(t[k]);
                // Cleared after the conversion, since hz would turn a 0 into the base pitch.
                if (!contour) t[1] = t[2] = 0;
                if (!A) {
                    if (Q != 0) t[0] = Q;
                    // An unstressed vowel ends the glide, so consonants after it do not continue
                    // it.
                    P = 0;
                } else if (tc == 12 || tc == 7) {
                    // t[2] is 0 unless the vowel kept its contour, so only a contour starts a
                    // glide.
                    P = t[2];
                } else if (tc == 13 || tc == 4 || tc == 8) {
                    // Without a contour the single target in t[0] is held instead.
                    Q = t[2] != 0 ? t[2] : t[0];
                }
            } else {
                if ((IsVoicedPhone(c) || IsSonorantPhone(c)) && c != 0x90) {
                    if (P != 0) {
                        int k = 0;
                        // Starts at the next group, whose pitches are still percentages. P covers
                        // 1/(k + 1) of the gap: from 130 to 100 with k = 2 it drops 10, to 120.
                        int n = NextPitchTarget(can, g + 1, &k);
                        // A target of -100 percent comes out as 0, which would also read as no
                        // glide.
                        if (n == 0) n = base_pitch();
                        P = P - static_cast<int>(static_cast<double>(P - n) / (k + 1));
                        t[0] = P;
                    } else {
                        t[0] = -1;
                    }
                } else {
                    t[0] = -2;
                    t[1] = t[2] = 0;
                }
                double x = AllophoneDuration(pg.code[i], "2");
                // Stored before the rules, so the table's duration stands when they are switched
                // off.
                pg.duration[i] = static_cast<int32_t>(x);
                if (on(kConsonantRules)) {
                    if (on(kWordDeclination) && G > 5) x *= F;
                    if (on(kLongWordRule) && G > 5) x *= pp(15);
                    if (on(kClusterRule)) {
                        if (is_consonant(prev1) || is_consonant(next1)) x *= pp(14);
                        if (f & kPhoneMerged) x *= pp(18);
                    }
                    const unsigned char Rc = 0x90;
                    // One such neighbour or two, the factor applies once.
                    if (static_cast<unsigned char>(prev1.letter) == Rc ||
                        static_cast<unsigned char>(next1.letter) == Rc)
                        x *= pp(22);
                    if (C && B && static_cast<unsigned char>(prev1.letter) == 0x93 && c == 0x89 &&
                        static_cast<unsigned char>(next1.letter) == 0x93)
                        x *= pp(26);
                    pg.duration[i] = static_cast<int32_t>(x);
                }
            }
        }
        // Stepped per group, not per phone, so all phones of a group share one F.
        F += second ? step2 : step1;
    }
}

} // namespace rus
