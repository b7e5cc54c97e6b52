// Letter-to-phoneme conversion (RusPhonemes.h). Phone letters are the
// capitals А..Я of CP866 and ч ц щ х for the voiced Ч Ц Щ Х. A letter's
// context is the letter before it, itself and up to ten after it, taken
// across words (soft and hard signs skipped); the letters after stop at a
// phrase mark or the sentence end.
#include "russian/RusPhonemes.h"

#include <cstring>

#include "russian/RusAllophones.h"
#include "russian/RusText.h"

namespace rus {
namespace {

// Turns the letters of one word into phone groups that carry flags, energy, duration and, for
// vowels, pitch. BuildWordPhonemes first lets reduction_positions rewrite the vowels' distances
// from the stress, then walks the letters, gathers a window of neighbours around each and hands it
// to vowel or consonant. Both fill a Result, and both may also change the letter records, so later
// letters see what earlier ones left behind and the walk must go left to right. The softness count
// S runs from letter to letter and can->carry from word to word, which makes the order of the
// words matter too.
constexpr int kWindow = 12; // previous, the letter, ten after

// CP866 capitals used by the rules.
enum : unsigned char {
    A = 0x80, B = 0x81, V = 0x82, G = 0x83, D = 0x84, E = 0x85, ZH = 0x86, Z = 0x87, I = 0x88,
    J = 0x89, K = 0x8A, L = 0x8B, M = 0x8C, N = 0x8D, O = 0x8E, P = 0x8F, R = 0x90, ES = 0x91,
    T = 0x92, U = 0x93, F = 0x94, H = 0x95, C = 0x96, CH = 0x97, SH = 0x98, SHCH = 0x99,
    Y = 0x9B, EE = 0x9D, YU = 0x9E, YA = 0x9F, YO = 0xF0,
    c_ = 0xE6, ch_ = 0xE7, shch_ = 0xE9,
};

// The test for zero is needed because strchr also finds the terminator: without it a missing
// neighbour, which reads as letter 0, would belong to every set.
bool in(const char* set, unsigned char c) {
    return c && std::strchr(set, static_cast<char>(c)) != nullptr;
}
constexpr const char* kSoftening = "\x9F\x85\xF0\x88\x9E\x9C"; // ЯЕЁИЮЬ
constexpr const char* kSoftVowels = "\x9F\x85\xF0\x88\x9E";  // ЯЕЁИЮ
// Words that lean on the next word; "для", "конечно", "немного" and the
// prepositions that keep a final voiced consonant.
constexpr const char* kProclitics =
    "\xA8 \xAD\xA0 \xAD\xA5 \xA1\xA5\xA7 \xA4\xAB\xEF \xAE\xA1 \xA4\xAE \xA8\xA7 \xAE\xE2 \xE3 "
    "\xE1\xAE \xAF\xAE \xAA\xAE \xA2\xAE \xA7\xA0 \xAE \xAF\xAE\xA4 \xAF\xE0\xAE \xAD\xA0\xA4 "
    "\xAF\xE0\xA8 \xAE\xE2\xAE \xAF\xAE\xA4\xAE "; // и на не без для об до из от у со по ко во за о под про над при ото подо
constexpr const char* kDlya = "\xA4\xAB\xEF";                       // для
constexpr const char* kKonechno = "\xAA\xAE\xAD\xA5\xE7\xAD\xAE";   // конечно
constexpr const char* kNemnogo = "\xAD\xA5\xAC\xAD\xAE\xA3\xAE";    // немного
// The hyphen is part of the match, so this finds compounds that begin with the pronoun; it is
// searched for inside the word, while the other lists are searched for the word.
constexpr const char* kKogo = "\xAA\xAE\xA3\xAE-";                  // кого-
constexpr const char* kKeepVoice =
    "\xA1\xA5\xA7 \xA8\xA7 \xAF\xAE\xA4 \xE7\xA5\xE0\xA5\xA7 \xAD\xA0\xA4 \xAF\xA5\xE0\xA5\xA4 \xAE\xA1"; // без из под через над перед об

// Kind 2 after a consonant softens it, while kind 8 blocks the softening by the next vowel;
// neither is a letter of its own for the window.
bool is_sign(const LetterRecord& r) {
    return r.kind == 2 || r.kind == 8;
}

// Words count from 1 and the index counts raw records, signs included. A default Pos is invalid
// and stands for "no such letter".
struct Pos {
    int word = 0, index = -1;
    bool valid() const { return index >= 0; }
};

struct Builder {
    RusCan* can;
    int word;
    char text[kWordTextSize]; // the word without marks
    // Indexes of the main stress and of the secondary accent, -1 when the word has none.
    int stressed = -1, accent = -1;
    // Lengths of the phrase marks on either side of the word; nonzero means a phrase boundary
    // there.
    int before = 0, after = 0;

    AbzEntry& entry(int w) const { return can->abz[w]; }
    LetterRecord* rec(Pos p) const { return p.valid() ? &can->abz[p.word].par[p.index] : nullptr; }

    Pos next(Pos p) const {
        // The phrase mark is tested after a word's letters run out, so a mark stops the step into
        // the next word but not one inside the word.
        for (int w = p.word, i = p.index + 1; w <= can->abzCount; ++w, i = 0) {
            for (; i < entry(w).count; ++i)
                if (!is_sign(entry(w).par[i])) return {w, i};
            if (can->phraseMark[w][0]) break;
        }
        return {};
    }
    // Unlike next, this crosses phrase marks; a caller that cares must test the mark itself, as
    // hard_consonant_before does.
    Pos prev(Pos p) const {
        for (int w = p.word, i = p.index - 1; w >= 1; --w) {
            for (; i >= 0; --i)
                if (!is_sign(entry(w).par[i])) return {w, i};
            if (w > 1) i = entry(w - 1).count - 1;
        }
        return {};
    }
    bool marked(int w, int i) const {
        const LetterRecord& r = entry(w).par[i];
        return (r.flags & kLetterStressed) || (r.flags2 & kLetterAccented);
    }
};

int first_vowel(const AbzEntry& e) {
    for (int i = 0; i < e.count; ++i)
        if (e.par[i].flags & kLetterVowel) return i;
    // A word such as "в" has no vowel, so callers must test for -1 before they index.
    return -1;
}
int last_vowel(const AbzEntry& e) {
    for (int i = e.count - 1; i >= 0; --i)
        if (e.par[i].flags & kLetterVowel) return i;
    return -1;
}

// Step 1: the stress distances of the word's vowels.
void reduction_positions(Builder& b) {
    // Distances are negative before the stress, 0 on it and positive after it. A word without
    // stress borrows its distances from a neighbour: a proclitic or phrase-initial word from the
    // next one, others from the one before. If neither neighbour serves, or the word has a stress,
    // the general rules below apply.
    AbzEntry& e = b.entry(b.word);
    const int n = b.can->abzCount;
    if (b.stressed < 0 && b.accent < 0) {
        bool forward = ContainsText(kProclitics, b.text) || b.before != 0;
        // Two tries let each direction fall back on the other once; a word that fails both ways
        // leaves the loop for the general rules instead of switching for ever.
        for (int tries = 0; tries < 2; ++tries) {
            if (forward) {
                // A word that should lean forward but ends its phrase or the sentence has nothing
                // to lean on.
                if (b.after != 0 || b.word >= n) break; // general rules
                // The next word's first vowel; an unstressed one passes on
                // to the word after it.
                int d = 0;
                bool none = false;
                for (int w = b.word + 1;; ++w) {
                    if (w > n) {
                        none = true;
                        break;
                    }
                    const int v = first_vowel(b.entry(w));
                    // A word without vowels ends the search with d still 0, as if a stressed vowel
                    // followed.
                    if (v < 0) break;
                    if (b.entry(w).par[v].distance == 0 && !b.marked(w, v)) continue;
                    d = b.entry(w).par[v].distance;
                    break;
                }
                if (none) {
                    forward = false;
                    continue;
                }
                // Counting runs backwards from the next word's vowel. With d = 0, "подо" gets -1
                // on its last О and -2 on the first.
                int k = d;
                for (int i = e.count - 1; i >= 0; --i)
                    if (e.par[i].flags & kLetterVowel) e.par[i].distance = static_cast<int8_t>(--k);
                // An initial vowel is set to -1 however far it stands from the stress: "ото" would
                // otherwise get -2 there.
                if (e.count && (e.par[0].flags & kLetterVowel)) e.par[0].distance = -1;
                return;
            }
            int d = 0;
            if (b.word > 1) {
                const AbzEntry& p = b.entry(b.word - 1);
                const int v = last_vowel(p);
                if (v >= 0) {
                    // The word before is itself leaning forward at its end, so this one leans the
                    // same way.
                    if (p.par[v].distance < 0) {
                        forward = true;
                        continue;
                    }
                    // At least 1, so after a stressed last vowel (distance 0) this word's vowels
                    // count 2, 3 and so on, and none can pass for the stressed one.
                    d = p.par[v].distance < 1 ? 1 : p.par[v].distance;
                }
            }
            int k = d;
            for (int i = 0; i < e.count; ++i)
                if (e.par[i].flags & kLetterVowel) e.par[i].distance = static_cast<int8_t>(++k);
            // Written without a test for a vowel; on a consonant the value is not read by the
            // vowel rules.
            if (e.count) e.par[0].distance = 5;
            return;
        }
    }
    // General rules.
    if (e.count && (e.par[0].flags & kLetterVowel) && !b.marked(b.word, 0)) e.par[0].distance = -1;
    int last = last_vowel(e);
    if (last >= 0 && !b.marked(b.word, last)) {
        // Trailing soft signs do not count, so the comparison below tells an open last syllable
        // from a closed one.
        int lastLetter = e.count - 1;
        while (lastLetter > 0 && e.par[lastLetter].kind == 2)
            --lastLetter;
        int walk = last;
        // An open end gets 4 and a closed one 5. When two vowels end the word, the last gets 4 and
        // the one before it 5, and the count goes on from there.
        if (last == lastLetter) {
            e.par[last].distance = 4;
            if (last > 0 && (e.par[last - 1].flags & kLetterVowel)) {
                e.par[last - 1].distance = 5;
                walk = last - 1;
            }
        } else {
            e.par[last].distance = 5;
        }
        int k = e.par[walk].distance;
        // In "комната" the final А has 4, the А before it gets 3, and the walk stops at the
        // stressed О. Vowels before the stress keep the distance they came with, and index 0 is
        // left alone because it was set above.
        for (int i = walk - 1; i >= 1; --i) {
            if (!(e.par[i].flags & kLetterVowel)) continue;
            if (b.marked(b.word, i)) break;
            e.par[i].distance = static_cast<int8_t>(--k);
        }
    }
    // Puts back 0 where the steps above wrote over a stressed vowel: in "шея" the Е before the
    // final Я was given 5.
    if (b.stressed >= 0)
        for (int i = 0; i < e.count; ++i)
            if (b.marked(b.word, i)) e.par[i].distance = 0;
}

struct Letter {
    Builder& b;
    Pos pos;
    const LetterRecord* w[kWindow] = {}; // [0] previous, [1] the letter, [2..] after
    Pos at[kWindow];

    // The index k counts from the letter itself, so L(0) is the letter and L(1) the next one; the
    // arrays are shifted by one for the letter before. A missing neighbour gives 0 or false.
    unsigned char L(int k) const { return w[1 + k] ? w[1 + k]->letter : 0; }
    bool final_(int k) const { return w[1 + k] && (w[1 + k]->flags & kLetterLast); }
    bool consonant(int k) const { return w[1 + k] && (w[1 + k]->flags & kLetterConsonant); }
    bool sameWord(int k) const { return w[1 + k] && at[1 + k].word == pos.word; }
};

// The entries point at the live records, so a change made through them stays for the following
// letters. Once next finds nothing, the remaining entries stay null.
void window(Letter& l) {
    l.at[1] = l.pos;
    l.w[1] = l.b.rec(l.pos);
    l.at[0] = l.b.prev(l.pos);
    l.w[0] = l.b.rec(l.at[0]);
    Pos p = l.pos;
    for (int k = 2; k < kWindow; ++k) {
        p = p.valid() ? l.b.next(p) : Pos{};
        l.at[k] = p;
        l.w[k] = l.b.rec(p);
    }
}

// The record right after the letter in its word (soft and hard signs too).
const LetterRecord* raw_next(const Builder& b, Pos p, int ahead) {
    // Stays inside the word, unlike the window, and gives null past its end.
    const AbzEntry& e = b.entry(p.word);
    const int i = p.index + ahead;
    return i < e.count ? &e.par[i] : nullptr;
}

void set_phones(char* out, std::initializer_list<unsigned char> phones) {
    // Surplus phones are dropped, and the terminator always has room because the array is one
    // longer than kGroupPhones.
    size_t n = 0;
    for (unsigned char c : phones)
        if (n < kGroupPhones) out[n++] = static_cast<char>(c);
    out[n] = 0;
}

struct Result {
    char phones[kGroupPhones + 1] = {};
    int32_t flags[kGroupPhones] = {};
    int skip = 0; // following letters consumed
};

bool hard_consonant_before(const Letter& l) {
    // A hard consonant ending the previous word, no phrase mark between.
    return l.w[0] && l.at[0].word != l.pos.word && (l.w[0]->flags & kLetterConsonant) &&
           !(l.w[0]->flags & kLetterSoft) && !l.b.can->phraseMark[l.at[0].word][0];
}

// Picks the phones from the letter, its stress and the letter before, then packs the tone or the
// reduction class into the flags of the last phone. S nonzero means a sign or softness carried
// over, which brings in a Й.
void vowel(Builder& b, Letter& l, LetterRecord& r, Result& out, int& S) {
    const AbzEntry& e = b.entry(b.word);
    const int i = l.pos.index;
    if (i > 0 && is_sign(e.par[i - 1])) S = 1;
    const bool initial = i == 0;
    const int letters = e.count;
    // A word of one or two letters alone in its phrase counts as stressed. b.stressed was found
    // earlier and stays as it was, so such a vowel gets full phones but its flags still come from
    // the distance.
    if (letters <= 2 && b.after != 0 && (b.before != 0 || initial)) r.flags |= kLetterStressed;
    const bool isMarked = (r.flags & kLetterStressed) || (r.flags2 & kLetterAccented);
    const unsigned char c = r.letter;
    const unsigned char p = l.w[0] ? l.w[0]->letter : ' ';
    const bool afterVowel = l.w[0] && (l.w[0]->flags & kLetterVowel);
    const bool afterConsonant = l.w[0] && (l.w[0]->flags & kLetterConsonant);
    const bool prevSoft = l.w[0] && (l.w[0]->flags & kLetterSoft);
    const bool sameWordPrev = l.w[0] && l.at[0].word == l.pos.word;
    const bool wordStressed = b.stressed >= 0 || b.accent >= 0;
    const int dist = r.distance;
    const bool postTonic = dist > 0;
    if (isMarked) {
        const bool iot = S || afterVowel || initial;
        switch (c) {
        case YA: iot ? set_phones(out.phones, {J, A}) : set_phones(out.phones, {A}); break;
        case E:
            (S || (afterVowel && p != Y) || initial) ? set_phones(out.phones, {J, E})
                                                     : set_phones(out.phones, {E});
            break;
        case YU: iot ? set_phones(out.phones, {J, U}) : set_phones(out.phones, {U}); break;
        case YO: iot ? set_phones(out.phones, {J, O}) : set_phones(out.phones, {O}); break;
        case O: S ? set_phones(out.phones, {J, O}) : set_phones(out.phones, {O}); break;
        case I:
            // After Ж Ш Ц in the word, or after a hard consonant that ends the word before, И is
            // said as Ы.
            if ((sameWordPrev && (p == ZH || p == SH || p == C)) || (initial && hard_consonant_before(l)))
                set_phones(out.phones, {Y});
            else if (S && letters > 1 && !(l.w[0] && (l.w[0]->flags & kLetterLast)))
                set_phones(out.phones, {J, I});
            else
                set_phones(out.phones, {I});
            break;
        case EE: set_phones(out.phones, {E}); break;
        default: set_phones(out.phones, {c}); break;
        }
    } else if (p == CH && sameWordPrev && postTonic && c != U && c != YU) {
        set_phones(out.phones, {I});
    } else if (c == O && r.kind != 4) {
        // Unstressed О becomes А, except in records of kind 4, which fall through to the last
        // branch and stay О.
        set_phones(out.phones, {A});
    } else if (c == EE) {
        const bool soft = !l.w[0] || prevSoft || !afterConsonant;
        if (soft && (!wordStressed || postTonic)) set_phones(out.phones, {I});
        else set_phones(out.phones, {Y});
    } else if (c == A && sameWordPrev && afterConsonant && prevSoft) {
        // After a soft consonant unstressed А becomes И. The rule for -тся clears the soft flag of
        // its С to keep out of this branch.
        set_phones(out.phones, {I});
    } else if ((c == E || c == I) && sameWordPrev && (p == SH || p == ZH || p == C)) {
        set_phones(out.phones, {Y});
        // The record changes too, so the next letter sees Ы. In "нашего" the Г then finds Ы before
        // it, which its rule accepts along with О and Е.
        r.letter = Y;
    } else if (c == YA) {
        if (initial) set_phones(out.phones, {J, I});
        else if (afterConsonant && !S) {
            if (!wordStressed)
                (ContainsText(kDlya, b.text) && dist == 4) ? set_phones(out.phones, {E})
                                                           : set_phones(out.phones, {I});
            else if (postTonic) set_phones(out.phones, {E});
            else set_phones(out.phones, {I});
        } else {
            set_phones(out.phones, {J, E});
        }
    } else if (c == E || c == YO) {
        const bool wordFinal = (r.flags & kLetterLast) != 0;
        if (initial && hard_consonant_before(l)) {
            set_phones(out.phones, {Y});
            r.letter = Y;
        } else if (!postTonic || !wordStressed || !wordFinal) {
            // Away from the end of a stressed word Е and Ё weaken to И, with Й in front when S is
            // set; only the final vowel after the stress keeps Е.
            S ? set_phones(out.phones, {J, I}) : set_phones(out.phones, {I});
        } else {
            (afterConsonant && !S) ? set_phones(out.phones, {E}) : set_phones(out.phones, {J, E});
        }
    } else if (c == YU) {
        (afterConsonant && !S && !initial) ? set_phones(out.phones, {U}) : set_phones(out.phones, {J, U});
    } else if (c == I && initial && hard_consonant_before(l)) {
        set_phones(out.phones, {Y});
        r.letter = Y;
    } else {
        set_phones(out.phones, {c});
    }
    const int n = static_cast<int>(std::strlen(out.phones));
    for (int k = 0; k < n; ++k)
        if (static_cast<unsigned char>(out.phones[k]) == J) out.flags[k] |= kPhoneSoft;
    // The vowel's data goes on the last phone, since a Й may stand before it. Each branch above
    // sets at least one phone, so n - 1 is a valid index.
    int32_t& f = out.flags[n - 1];
    const int idx = l.pos.index;
    if (idx == b.stressed) {
        // The low four bits hold the stress value, bits 4 to 7 the reduction class of a vowel
        // without one.
        f |= static_cast<int32_t>(e.marks & 0x0F);
    } else if (idx == b.accent) {
        // Secondary accent is stored as the complement to 16: a mark of 3 gives 13.
        f |= (16 - static_cast<int32_t>((e.marks >> 4) & 0x0F)) & 0x0F;
    } else {
        // In four bits -1 becomes 15 and -2 becomes 14. For А the value 14 also covers everything
        // further from the stress, and У Ы И Е О get 15 for any distance up to 0.
        int cls = dist & 0x0F;
        const unsigned char last = static_cast<unsigned char>(out.phones[n - 1]);
        const bool uyieo = in("\x93\x9B\x88\x85\x8E", last);
        if (last == A && dist < -2) cls = 14;
        else if (uyieo && dist <= 0) cls = 15;
        else if (last == A && dist > 0 && l.w[2]) {
            const LetterRecord* nx = l.w[2];
            // А after the stress is split by what follows it: 5 before a consonant, Я or Ю, 4
            // before other letters. At the end of the phrase, with no next letter, it keeps its
            // distance.
            cls = (nx->flags & kLetterConsonant) || nx->letter == YA || nx->letter == YU ? 5 : 4;
        } else if (uyieo && dist > 0) {
            cls = 4;
        }
        f |= cls << 4;
    }
    f |= kPhoneVowel;
}

enum class Redo { No, Again };

// Step 5: the consonant rules; Again when the letter was devoiced or
// voiced and is to be processed once more.
Redo consonant(Builder& b, Letter& l, LetterRecord& r, Result& out, int& S, bool& changed) {
    // The rules run in a fixed order: softness into S, then clusters, then voicing. The chain of
    // clusters takes the first match, so the special cases must stay ahead of the general ones.
    const AbzEntry& e = b.entry(b.word);
    const unsigned char c = r.letter;
    const bool fin = (r.flags & kLetterLast) != 0;
    const LetterRecord* n1 = raw_next(b, l.pos, 1);
    const LetterRecord* n2 = raw_next(b, l.pos, 2);
    const bool S1 = n1 && n1->kind == 2;
    const bool S2 = n2 && n2->kind == 2;
    const bool initial = l.pos.index == 0;
    const bool voicedAhead = VoicedClusterAhead(l.w, kWindow) != 0;
    // The letter's own phone stands unless a rule below replaces it.
    set_phones(out.phones, {c});
    // 1. Softness from the next letter.
    if (S1) S = 1;
    // A soft vowel softens only within the word and without a hard sign between; the start of the
    // next word has no effect.
    if (in(kSoftening, l.L(1)) && l.sameWord(1) && !(n1 && n1->kind == 8) && !fin) {
        S = 1;
        r.flags |= kLetterSoft;
    }
    // The letter after the next may already belong to another word; this keeps its vowel from
    // softening a cluster that ends here.
    const bool l1NotFinal = !l.final_(1) || S2;
    const bool softAfter = in(kSoftVowels, l.L(2)) || S2;
    // 2, 3. Soft clusters.
    if ((c == ES || c == Z) && (!fin || e.count == 1) && l1NotFinal && softAfter &&
        ((c == ES && l.L(1) == T) || (c == Z && l.L(1) == D)))
        S = 2;
    if (in("\x91\x87\x8D\x92\x84", c) && !initial && !fin && l1NotFinal) {
        if (c == N && l.L(1) == CH) S = 2;
        if (softAfter) {
            const unsigned char x = l.L(1);
            if ((c == ES && x == N) || (c == Z && (x == T || x == N)) ||
                (c == N && in("\x92\x84\x91\x87\x99", x)) || ((c == T || c == D) && x == N))
                S = 2;
        }
    }
    // Letters after this one with signs skipped, possibly from the next word; 0 where there is
    // none.
    const unsigned char x1 = l.L(1), x2 = l.L(2), x3 = l.L(3);
    const auto voiced = [&](unsigned char plain, unsigned char v) { return voicedAhead ? v : plain; };
    if ((c == ES || c == Z) && !fin && (x1 == SH || x1 == ZH)) { // 4
        // The sibilant swallows the С or З before it: "сшить" starts with ШШ and "сжать" with ЖЖ.
        set_phones(out.phones, {x1, x1});
        out.skip = 1;
    } else if ((c == T || c == D) && x1 == CH) { // 5
        // The skip may consume the first letter of the next word, since this rule does not ask for
        // the same word; can->carry then reports it.
        set_phones(out.phones, {voiced(CH, ch_), voiced(CH, ch_)});
        out.skip = 1;
        out.flags[0] |= kPhoneMerged;
    } else if ((c == ES && !S1 && (x1 == CH || x1 == SHCH)) || (c == Z && x1 == CH) ||
               (c == ZH && !fin && x1 == CH)) { // 6
        set_phones(out.phones, {voiced(SHCH, shch_)});
        out.skip = 1;
        if (c != ZH) out.flags[0] |= kPhoneMerged;
    } else if (c == T && !fin && x1 == ES && x2 == YA && l.w[3] && l.sameWord(2)) { // 7: -тся -ться
        set_phones(out.phones, {C, C});
        out.skip = 1;
        // The С is taken into the hard ЦЦ: the ending's vowel follows no
        // soft consonant.
        const_cast<LetterRecord*>(l.w[2])->flags &= static_cast<uint8_t>(~kLetterSoft);
        // Changed through the window so that the next turn of the loop reads the ending as А.
        const_cast<LetterRecord*>(l.w[3])->letter = A;
    } else if (c == T && x1 == ES && !S1 && !S2 && x2 != CH && x2 != SHCH && !fin) {
        // Before a vowel Т turns into Ц and the С is still said by itself; before a consonant, as
        // in "детство", ЦЦ takes in the С.
        if (!l.consonant(2)) {
            set_phones(out.phones, {voiced(C, c_)});
        } else {
            set_phones(out.phones, {voiced(C, c_), voiced(C, c_)});
            out.skip = 1;
            out.flags[0] |= kPhoneMerged;
        }
    } else if (c == D && x1 == ES && !S2 && x2 != CH && x2 != SHCH) {
        // Д gives a single Ц in both cases, where Т gives ЦЦ before a consonant: "городской" has
        // one Ц that stands for ДС.
        set_phones(out.phones, {voiced(C, c_)});
        if (l.consonant(2) && !fin) {
            out.skip = 1;
            out.flags[0] |= kPhoneMerged;
        }
    } else if ((c == T || c == D) && x1 == C && !l.final_(1) && !S1) { // 8
        set_phones(out.phones, {voiced(C, c_), voiced(C, c_)});
        out.skip = 1;
        out.flags[0] |= kPhoneMerged;
    } else if (c == CH && ((x1 == T && x2 == O) || (x1 == N && ContainsText(kKonechno, b.text)))) { // 9
        set_phones(out.phones, {SH});
    } else if (c == G && x1 == O && ContainsText(b.text, kKogo)) { // 10
        set_phones(out.phones, {V});
    } else if (c == G && l.w[0] && in("\x8E\x85\x9B", l.w[0]->letter) && x1 == O && l.final_(1) &&
               l.sameWord(1) && !fin && r.kind != 4 && !ContainsText(kNemnogo, b.text)) {
        set_phones(out.phones, {V});
    } else if (x1 == c && l.w[2]) { // 11: doubled letters
        if (c == ES && !fin && l.consonant(2)) out.skip = 1;
        if (c == R && fin && !l.sameWord(1) && !(l.w[2]->flags & kLetterSoft)) {
            set_phones(out.phones, {R, R});
            out.skip = 1;
        }
        // Replaces the softness found above, as both letters share it: "ванна" gives 0, while
        // "Анне" gives 2, one for each Н. A final letter of a longer word keeps its own.
        if (!(fin && e.count > 1)) S = in(kSoftening, x2) ? 2 : 0;
    } else if (in("\x8B\x91\x82\x90", c) && !l.final_(1)) { // 12
        // Silent letters: "солнце" loses its Л, "сердце" its Д and "лестница" its Т. In the last,
        // С and Н come out as one group, softened by the И that follows.
        if (c == L && x1 == N && x2 == C) {
            set_phones(out.phones, {N});
            out.skip = 1;
        } else if (c == ES && x1 == T && (x2 == L || x2 == N)) {
            set_phones(out.phones, {ES, x2});
            out.skip = 2;
            if (in(kSoftening, x3)) S = 1;
        } else if (c == R && x1 == D && x2 == C) {
            set_phones(out.phones, {R});
            out.skip = 1;
        }
    }
    // One change of voice per letter: without this a letter just devoiced could be voiced again on
    // the second pass.
    if (changed) return Redo::No;
    // 13. Devoicing.
    if (r.flags & kLetterVoiced) {
        enum { Keep, Devoice, BeforeVoiceless } decision = fin && b.stressed >= 0 ? Devoice : Keep;
        bool voicedNoted = false;
        // The last obstruent of the following cluster decides, as later ones overwrite the
        // decision. В is passed over as a voiced letter, and a sonorant ends the search.
        for (int k = 1; k < kWindow - 1 && l.consonant(k); ++k) {
            const LetterRecord* x = l.w[1 + k];
            if (x->flags & kLetterVoiceless) decision = BeforeVoiceless;
            else if ((x->flags & kLetterVoiced) && x->letter != V) {
                decision = Keep;
                voicedNoted = true;
            }
            if (x->flags & kLetterSonorant) break;
        }
        // "под окном" has no consonant ahead, so Д is first set to be devoiced and then kept by
        // the preposition list. In "под столом" the С makes it BeforeVoiceless, which the list
        // cannot undo.
        if (fin) {
            if (decision == Keep && !voicedNoted && e.count > 1) decision = Devoice;
            if (b.after != 0) decision = decision == BeforeVoiceless ? BeforeVoiceless : Devoice;
            if (decision != BeforeVoiceless && ContainsText(kKeepVoice, b.text)) decision = Keep;
        }
        // The caller repeats the letter, so the cluster rules see its new value; a result of false
        // leaves the phones as they are.
        if (decision != Keep && DevoiceLetter(b.can, l.pos.word, l.pos.index)) {
            changed = true;
            return Redo::Again;
        }
    }
    // 14. Voicing.
    if ((r.flags & kLetterVoiceless) && (!fin || b.after == 0) && voicedAhead &&
        VoiceLetter(b.can, l.pos.word, l.pos.index)) {
        changed = true;
        return Redo::Again;
    }
    return Redo::No;
}

} // namespace

int BuildWordPhonemes(RusCan* can, int word) {
    // Words count from 1. The result is 0 here and after a full run, so it does not tell the two
    // apart.
    if (!can->abz || word < 1 || word > can->abzCount) return 0;
    Builder b{can, word, {}};
    StripStressMarks(b.text, sizeof b.text, can->words[word]);
    b.before = PhraseMarkLength(can, word, 1);
    b.after = PhraseMarkLength(can, word, 2);
    AbzEntry& e = can->abz[word];
    // The marks hold the stress value in the low four bits and the accent value in the high four.
    // An index is looked up only when its value is nonzero: the last stressed letter, but the
    // first accented one.
    if (e.marks & 0x0F)
        for (int i = e.count - 1; i >= 0 && b.stressed < 0; --i)
            if (e.par[i].flags & kLetterStressed) b.stressed = i;
    if ((e.marks >> 4) & 0x0F)
        for (int i = 0; i < e.count && b.accent < 0; ++i)
            if (e.par[i].flags2 & kLetterAccented) b.accent = i;
    reduction_positions(b);
    ClearPhoneGroups(can);
    // Number of letters still to be softened: 1 covers the current letter, 2 also the next. For
    // "стена" С sets 2, and the 1 that is left reaches Т.
    int S = 0;
    int consumedBeyond = 0;
    // Skips the letters that the word before has consumed. The value is limited to the length of
    // the word and cleared at once, so that it serves a single word.
    Pos pos{word, can->carry < e.count ? can->carry : e.count};
    can->carry = 0;
    // A word, or what is left of it, may begin with a sign; next moves on, and if that leads into
    // another word the loop below does not start.
    if (pos.index < e.count && is_sign(e.par[pos.index])) pos = b.next({word, pos.index});
    while (pos.valid() && pos.word == word && pos.index < e.count) {
        LetterRecord& r = e.par[pos.index];
        Letter l{b, pos, {}, {}};
        Result out;
        bool changed = false;
        // Vowels need one pass; a consonant gets a second after a change of voice. Result is
        // cleared each time, but S is kept.
        for (int pass = 0; pass < 2; ++pass) {
            window(l);
            out = Result{};
            if (r.flags & kLetterVowel) {
                vowel(b, l, r, out, S);
                break;
            }
            if (consonant(b, l, r, out, S, changed) == Redo::No) break;
        }
        // 6. Softness.
        const int n = static_cast<int>(std::strlen(out.phones));
        // Ч, Щ, their voiced forms and Й are soft whatever follows.
        for (int k = 0; k < n; ++k)
            if (in("\x97\xE7\x99\xE9\x89", static_cast<unsigned char>(out.phones[k])) && S == 0) S = 1;
        const unsigned char first = static_cast<unsigned char>(out.phones[0]);
        // Ж, Ш and Ц stay hard even when S is set, as in "-ться", where the soft sign has set it.
        // S is still counted down below.
        if (S && !in("\x86\x98\x96\xE6", first))
            for (int k = 0; k < n; ++k)
                out.flags[k] |= kPhoneSoft;
        // The last letter consumed gives the energy, length and targets.
        Pos last = pos;
        for (int k = 0; k < out.skip; ++k) {
            const Pos nx = b.next(last);
            if (!nx.valid()) break;
            last = nx;
        }
        // When the groups are full the phones are dropped, but the walk goes on so that the carry
        // comes out right.
        if (can->groupCount < kPhoneGroups && n > 0) {
            PhoneGroup& g = can->groups[can->groupCount++];
            std::memcpy(g.phones, out.phones, sizeof g.phones);
            // If the last letter consumed lies in the next word there is no source here, and
            // energy and duration become 0.
            const LetterRecord* src = last.word == word ? b.rec(last) : nullptr;
            for (int k = 0; k < n; ++k) {
                g.flags[k] = out.flags[k];
                g.energy[k] = src ? src->energy : 0;
                g.duration[k] = src ? static_cast<int8_t>(src->length) : 0;
                if (src && (out.flags[k] & kPhoneVowel))
                    for (int t = 0; t < 3; ++t)
                        g.pitch[k][t] = t < src->pitchCount ? src->pitch[t] : 0;
            }
        }
        if (S) --S;
        // Index plus one is the number of records used up: a Т that ends this word and takes the Ч
        // of the next leaves 1, so that word starts at its second letter.
        if (last.word != word) consumedBeyond = last.index + 1;
        pos = b.next(last);
    }
    can->carry = static_cast<uint8_t>(consumedBeyond);
    return 0;
}

void PhonemesOfCurrentWord(RusCan* can) {
    // Call this for the words in sentence order: each call uses the carry left by the one before.
    BuildWordPhonemes(can, can->current);
}

} // namespace rus
