// The verb-group, question and exclamation rules of the marker stage:
// VerbGroupMarkers runs during the walk on a word of condition 678;
// QuestionMarkers and ExclamationMarkers run once per sentence before the
// walk and mark the head of the question or exclamation, telling the walk
// where to resume (q). Called by Markers.cpp; every index they compute is
// read through MarkerRun, which gives nothing outside the sentence.
#include "file2sp/Markers.h"

namespace f2s {
namespace {

// These rules walk over short runs of words, tested by condition numbers, and write a marker on
// the word that ends each run. QuestionMarkers comes first in a question: it leaves the positions
// b1, b2, b3 and bk, the resume index q and the first markers. VerbBranches later reads b2 and
// looks for markers 10, 29 and 30 just before the verb, so its choice depends on that earlier
// pass. VerbGroupMarkers then adjusts the result for position and length and hands the end of the
// run back through w.
constexpr auto V = MarkerRun::kVerb;
constexpr auto Qs = MarkerRun::kQuestion;
constexpr auto X = MarkerRun::kExclamation;

bool QuestionWord(const MarkerRun& r, int w) {
    return r.C(633, w, Qs) || r.textIn(w, {"comment", "combien"});
}

// Returns the index of the word that ends the verb run beginning at w0. The condition met by w0
// selects one of three branches; a word that meets none is returned without a new marker. F and L
// are the first and last words of group g, and plus is the marker used when no special case
// applies.
int VerbBranches(MarkerRun& r, int F, int L, int g, bool fs, int plus, int w0) {
    const int prev_code = g > 0 ? r.group(g - 1).code : -1;
    if (r.C(444, w0, V)) {
        int x = w0;
        if (r.flags(w0) & 0x08) {
            x = w0 + 1;
            if (w0 + 2 <= L && r.phon(w0 + 2, {'p', 0xAE})) x = w0 + 2;
            while (x + 1 <= L && r.C(557, x + 1, V))
                ++x;
        }
        if (r.Q) {
            if (g > 0 && (prev_code == 2 || prev_code == 20 || prev_code == 27)) r.M(x) = 16;
            else if ((w0 > 0 && r.Mv(w0 - 1) == 10) || (w0 > 0 && x + 1 < L && r.Mv(w0 - 1) == 30) ||
                     (w0 >= 2 && r.Mv(w0 - 2) == 10))
                r.M(x) = 22;
            else if (w0 > 0 && r.Mv(w0 - 1) == 29) r.M(x) = 24;
            else r.M(x) = 3;
        } else if (x < 3) {
            if (x + 1 <= L && r.C(106, x + 1, V)) ++x;
            r.M(x) = 13;
        } else {
            r.M(x) = plus;
        }
        // v remembers the word just marked, because the steps below move on but still ask which
        // marker it received.
        const int v = x;
        if (x + 1 <= L && r.C(103, x + 1, V)) {
            if (r.C(562, x, V)) r.M(x) = 55;
            int y = x + 1;
            while (y <= L && r.C(103, y + 1, V))
                ++y;
            // If x met condition 562 its marker has already become 55, so this first test fails
            // and the choice falls to length or to what follows.
            if (r.Mv(v) == 22 || r.Mv(v) == 13) r.M(y) = 15;
            else if (r.Syl(F, L) > 14) r.M(y) = 51;
            else if ((y + 1 <= L && r.C(564, y + 1, V)) || r.b2 != -1) r.M(y) = 4;
            else r.M(y) = plus;
            return y;
        }
        int z = x;
        const bool auxiliary = r.variant ? (r.C(562, z, V) && r.syl(z) < 3) || r.text(z, "a") || r.phon(z, {'i', 'l', 'a'})
                                         : r.C(562, z, V) && r.syl(z) < 3;
        if (auxiliary) {
            if (z + 1 <= L && r.phon(z + 1, {'e', 't', 'e'})) ++z;
            r.M(z) = 55;
        }
        // Words that may extend the run. Condition 413 counts only while no question word was
        // found (b2 is -1) and the word has at most two syllables; condition 106 needs a single
        // syllable.
        const auto takes = [&](int n) {
            return r.C(557, n, V) || (r.b2 == -1 && r.C(413, n, V) && r.syl(n) <= 2) || r.C(316, n, V) ||
                   r.C(256, n, V) || (r.C(106, n, V) && r.syl(n) == 1) || r.phon(n, {'d', 0xB3, 'k'});
        };
        while (z + 1 <= L && takes(z + 1))
            ++z;
        // Inside the group the loop above has already taken such words, so this step can only take
        // one beyond L.
        if (r.C(106, z + 1, V) && r.syl(z + 1) == 1) ++z;
        // If the run did not grow and v already has a marker, that marker stands, including a 55
        // set for the auxiliary case.
        if (z > v || r.Mv(v) == 0) {
            if (r.C(271, z, V) && r.C(579, z - 1, V)) r.M(z - 1) = 55;
            if (z + 1 <= L && !fs && r.C(629, z + 1, V) && z - 1 >= F && r.C(633, z - 1, V)) r.M(z) = 55;
            else if ((z + 1 <= L && r.C(564, z + 1, V)) || r.b2 != -1) r.M(z) = 4;
            else if (r.C(255, z, V) && plus == 3 && z != L) r.M(z) = 13;
            else r.M(z) = plus;
        }
        // Placed last so that in a question the marker before the verb overrides the choice above:
        // 10 leads to 22, 29 to 24.
        if (r.Q) {
            if ((v > 0 && r.Mv(v - 1) == 10) || (v >= 2 && r.Mv(v - 2) == 10)) r.M(z) = 22;
            else if (v > 0 && r.Mv(v - 1) == 29) r.M(z) = 24;
        }
        return z;
    }
    if (r.C(106, w0, V) || r.C(316, w0, V)) {
        const int x = r.C(106, w0 + 1, V) ? w0 + 1 : w0;
        if (r.Syl(F, L) > 13) r.M(x) = 51;
        else if (x + 1 <= L && (r.C(564, x + 1, V) || r.C(316, x + 1, V)))
            r.M(x) = x > F && r.C(375, x - 1, V) ? 34 : 4;
        else r.M(x) = plus;
        // Two neighbours with the same marker are not kept: if both hold 4, the earlier one
        // becomes 64.
        if (x > F && r.Mv(x) == r.Mv(x - 1)) r.M(x - 1) = 64;
        return x;
    }
    if (r.C(275, w0, V)) {
        if (r.C(274, w0, V)) {
            r.M(w0) = 55;
        } else if (w0 + 1 <= L) {
            if (r.C(316, w0 + 1, V)) r.M(w0) = 55;
            else if (r.cat(w0 + 1) == 74) {
                r.M(w0 + 1) = 55;
                return w0 + 1;
            } else if (r.C(564, w0 + 1, V)) r.M(w0) = 4;
            else if (r.C(273, w0 + 1, V)) r.M(w0) = 51;
            else r.M(w0) = plus;
        } else if (w0 == L) {
            r.M(w0) = plus;
        }
    }
    return w0;
}

} // namespace

// w is both input, the word to start from, and output, the last word of the run. A w outside the
// sentence leaves everything untouched.
void VerbGroupMarkers(MarkerRun& r, int F, int L, int g, bool fs, int plus, int& w) {
    if (w < 0 || w >= r.W) return;
    int e = VerbBranches(r, F, L, g, fs, plus, w);
    // The branches can step past the last word, so the index is brought back before it is used or
    // returned.
    if (e >= r.W) e = r.W - 1;
    const int m = r.Mv(e);
    if (e == 0 && r.questionStart() && m != 55 && m != 51) {
        r.M(0) = 66;
    } else if (m != 55 && m != 51 && e < 3 && r.questionStart() && (r.C(240, 0, V) || r.C(516, 0, V))) {
        // The tests form a chain in which the first match ends the matter. Once e == F is accepted
        // below, for example, the syllable and fs adjustments are not tried, even if no 75 is
        // written.
        r.M(e) = 39;
    } else if (e == F && m != 55 && !r.C(275, e, V)) {
        if (g > 0 && r.group(g - 1).pause != 0) r.M(e) = 75;
    } else if (m == 3 || m == 13 || m == 4) {
        if (r.Syl(F, L) > 14) {
            // A long group gets 51 only with three more words ahead in it, none of condition 106.
            if (e + 3 <= L && !r.C(106, e + 1, V) && !r.C(106, e + 2, V) && !r.C(106, e + 3, V)) r.M(e) = 51;
        } else if (fs) {
            r.M(e) = m == 4 ? 64 : 63;
        }
    }
    w = e;
}

void QuestionMarkers(MarkerRun& r, int L0) {
    const int W = r.W;
    // K is 0 for "no position found", so phase 4 treats a match at word 0 like no match.
    int K = 0;
    // Phase 1: the question word.
    for (int i = 0; i < W - 1 && r.b2 == -1;) {
        if (r.C(635, i, Qs) && QuestionWord(r, i + 1)) {
            r.b1 = i;
            ++i;
            r.b2 = i;
        }
        if (QuestionWord(r, i)) r.b2 = i;
        bool end_search = false;
        if ((r.C(261, i, Qs) || r.C(516, i, Qs)) && (r.C(265, i + 1, Qs) || r.C(636, i + 1, Qs))) {
            K = i;
            end_search = true;
        }
        // When the question word ends the first group at word 0 or 1, a second one is sought two
        // places on and kept in b3: with i = 1 the search looks at word 3.
        if (r.b2 == i && i < 2 && i == L0) {
            i += 2;
            if (r.C(635, i, Qs) && QuestionWord(r, i + 1)) {
                r.b1 = i;
                ++i;
                r.b3 = i;
            } else if (QuestionWord(r, i)) {
                r.b3 = i;
            }
        } else {
            if (i > 0 && i + 1 < W - 1 && r.b2 == i &&
                (r.C(245, i + 1, Qs) || r.C(240, i + 1, Qs) || r.C(568, i + 1, Qs))) {
                r.bk = i;
                if (r.C(245, i + 1, Qs) && i + 2 == L0 && r.group(0).pause == 0) r.group(0).pause = 13;
            }
            // Takes the find back if the words before it do not allow it. With b2 at -1 again the
            // loop goes on searching.
            if (r.b2 == i) {
                const int j = r.b1 != -1 ? r.b1 : i;
                if ((j > 0 && r.C(270, j, Qs)) || (j > 1 && !r.C(568, j - 1, Qs) && r.cat(j - 1) != 80))
                    r.b1 = r.b2 = -1;
            }
        }
        ++i;
        if (end_search) break;
    }
    if (r.b2 != -1 && r.b2 != W - 2) r.sub1 = true;
    // Phase 2: "si".
    if (r.C(273, 0, Qs) && r.phon(1, {'s', 'i'})) {
        r.M(1) = 10;
        // With q set, phase 5 is skipped, though phase 4 may still replace the value.
        r.q = 2;
        r.sub1 = true;
    }
    // Phase 3: the sentence head.
    int i = 0;
    if (r.C(273, 0, Qs)) {
        r.M(0) = 6;
        i = 1;
    }
    if (r.elided(0)) ++i;
    if (r.cat(i) == 81 && !r.C(391, i + 1, Qs)) {
        ++i;
    } else if (r.C(391, i, Qs) && !r.C(516, i, Qs)) {
        const int s = i;
        while (i + 1 <= L0 && r.C(391, i + 1, Qs))
            ++i;
        // An elided word does not carry the 29 here; the word before it does, provided the run has
        // more than one word.
        if (!r.elided(i)) r.M(i) = 29;
        else if (i != s) r.M(i - 1) = 29;
        ++i;
    }
    // Phase 4: the head word.
    if (r.C(407, i, Qs)) {
        int t = 0;
        if (r.flags(i + 1) & 0x10) {
            ++i;
            t = i;
        }
        int s = i;
        if (K != 0) {
            i = K;
            r.M(i) = 30;
        } else {
            while (i + 1 <= L0 && (r.C(556, i + 1, Qs) || r.phon(i + 1, {'p', 'a'}) ||
                                   r.phon(i + 1, {'d', 'e', 0xB7, 'a'}) || r.phon(i + 1, {'d', 0xB3, 'k'})))
                ++i;
            r.M(i) = i == s || t != 0 ? 13 : 30;
            // s now points at the marked head word, so that its marker can be changed to 14 if a
            // run of condition 261 follows.
            s = i;
            if (i + 1 <= L0 && r.C(529, i + 1, Qs)) {
                ++i;
                r.M(i) = 29;
            }
            if (i + 1 <= L0 && r.C(261, i + 1, Qs)) {
                ++i;
                if (i + 1 <= L0 && r.C(368, i + 1, Qs)) ++i;
                while (i + 1 <= L0 && r.C(261, i + 1, Qs))
                    ++i;
                if (!r.elided(i)) r.M(i) = 29;
                else r.M(i - 1) = 29;
                r.M(s) = 14;
            }
            if (i + 1 <= L0 && r.C(106, i + 1, Qs)) {
                ++i;
                while (i + 1 <= L0 && r.C(106, i + 1, Qs))
                    ++i;
                r.M(i) = 15;
            }
            if (i + 1 <= L0 && r.cat(i + 1) == 74) {
                ++i;
                while (i + 1 <= L0 && r.C(648, i + 1, Qs))
                    ++i;
                r.M(i) = 33;
            }
        }
        r.type_question = false;
        r.q = i + 1;
    }
    // Phase 5: a question word at the start, or a head of condition 669.
    if (r.q == -1) {
        if (r.C(635, 0, Qs)) i = 1;
        if (r.b2 == 0 || r.b2 == 1) {
            i = r.b2;
            r.continuation = false;
            r.sub1 = true;
            if (i + 1 <= L0 && (r.phon(i + 1, {0xAB, 's', 0xB0}) || r.phon(i + 1, {'d', 0xB3, 'k'}))) ++i;
            if (r.elided(0) && r.C(629, i + 1, Qs)) {
                ++i;
                r.M(i) = 29;
            } else {
                r.M(i) = 10;
            }
            if (i + 1 <= L0 && r.C(529, i + 1, Qs)) {
                ++i;
                r.M(i) = 29;
            }
            r.q = i + 1;
        } else if (r.C(669, i, Qs)) {
            r.sub1 = true;
            if (r.C(444, i + 1, Qs)) {
                ++i;
                if (L0 >= 4 && r.C(636, i + 1, Qs) && r.C(119, i + 2, Qs) && r.C(644, i + 3, Qs)) i += 2;
                r.M(i) = 11;
            } else if (r.syl(i + 1) == 1) {
                ++i;
                r.M(i) = 20;
                r.sub2 = true;
                r.sub1 = false;
            } else {
                r.M(i) = 10;
            }
            r.continuation = false;
            r.q = i + 1;
        }
    }
    // Phase 6: closing.
    if (r.q > L0) --r.q;
    if (r.q > 0) {
        const int m = r.Mv(r.q - 1);
        if (m == 13 || m == 10 || m == 15) {
            GroupMark& g0 = r.group(0);
            if (g0.code > 153 && g0.code != 240) g0.code = 205, g0.pause = 14;
            if (r.b2 == L0) g0.code = 105;
        }
    }
    // Clearing b2 also affects the later walk, where VerbBranches chooses marker 4 more readily
    // while b2 is set. It must follow the comparison of b2 with L0.
    if (r.q != -1 && r.q == L0 && r.Mv(r.q) == 13) r.b1 = r.b2 = r.b3 = -1;
}

// Leaves q unchanged and writes no marker if the first word fails condition 407. Categories 77 and
// 3 at the start set q to 3, also without a marker.
void ExclamationMarkers(MarkerRun& r, int L0) {
    if (r.cat(0) == 77 && r.cat(1) == 3) {
        r.q = 3;
        return;
    }
    if (!r.C(407, 0, X)) return;
    int i = (r.flags(1) & 0x10) && r.C(368, 1, X) ? 1 : 0;
    r.M(i) = 14;
    if (r.C(261, i + 1, X) || r.C(629, i + 1, X)) {
        int j = i + 1;
        if (j <= L0) {
            if (r.C(368, j + 1, X)) ++j;
            while (j <= L0 && r.C(261, j + 1, X))
                ++j;
        }
        if (!r.elided(j)) r.M(j) = 29;
        else r.M(j - 1) = 29;
        i = j;
    }
    if (i + 1 <= L0 && r.C(106, i + 1, X)) {
        while (i + 1 <= L0 && r.C(106, i + 1, X))
            ++i;
        // 52 instead of 15 needs three things together: breath_last is 0, a word of condition 647
        // follows within the group, and the first group has more than 15 syllables.
        r.M(i) = r.c->breath_last == 0 && i + 1 <= L0 && r.C(647, i + 1, X) && r.Syl(r.first(0), r.last(0)) > 15 ? 52
                                                                                                                 : 15;
    }
    r.q = i + 1;
}

} // namespace f2s
