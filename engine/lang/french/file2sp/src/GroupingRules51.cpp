// Bodies of grouping rules 51 to 100, one function each (see
// GroupingRules0.cpp for the conventions). Called through RunGroupingRule.
#include "file2sp/GroupingRules.h"

namespace f2s {
namespace {

using namespace std::string_view_literals;
using R = RuleCtx;

// Each rule tests a few positions around the current one through the shared RuleCtx and answers
// with Fire, No or Stop. The functions keep no state of their own: whatever a rule changes besides
// its answer (Skip, Label, Relabel, Undo, or a write to a context field) goes into that context.
// Skip, Label, Relabel and Undo are called just on paths that then fire, so a refusal leaves none
// of them behind. The table at the end ties each function to its number by position alone.
constexpr std::string_view kAussi = "\x6F\x73\x69"sv;
// kBienqu is kBienque without its last byte, and the rules that use them accept either form. Each
// byte has its own escape because a hex escape takes in every hex digit that follows: a plain e
// after \xAB would be read as part of the number.
constexpr std::string_view kBienque = "\x62\x6A\xB2\x6B\xAA"sv, kBienqu = "\x62\x6A\xB2\x6B"sv;
constexpr std::string_view kMeme = "\x6D\x88\x6D\x65"sv, kMemePhon = "\x6D\xAB\x6D\xB0"sv;
constexpr std::string_view kTelque = "\x74\xAB\x6C\x6B"sv, kTelle = "\x74\xAB\x6C\x6B\xAA"sv;

bool R51(R& r) {
    if (!r.in(3)) return r.No();
    if (r.S(578, 2)) return r.Fire();
    // Test 391 at offset 2 moves the 578 test one place on. The guard for offset 3 applies to both
    // forms, so a 578 at offset 2 is not enough by itself.
    if (r.S(391, 2)) return r.S(578, 3) ? r.Fire() : r.No();
    return r.No();
}

bool R52(R& r) {
    return r.in(-1) && r.S(444, -1) ? r.Fire() : r.No();
}

bool R53(R& r) {
    if (!(r.in(-1) && r.in(3) && r.S(444, -1) && r.S(673, 2))) return r.No();
    // Steps over a run of 391 of any length, so that 578 is tested on what follows it. With i0 = 4
    // and 391 holding at 6 and 7, j stops at 8; with no run, j stays at 6, which must then pass
    // both 673 and 578.
    int j = r.i0 + 2;
    while (j < r.c->word_count && r.SAt(391, j))
        ++j;
    return r.SAt(578, j) ? r.Fire() : r.No();
}

bool R54(R& r) {
    return r.in(-2) && r.S(129, -2) && r.S(656, -1) && !r.text(0, "avoir") ? r.Fire() : r.No();
}

bool R55(R& r) {
    if (r.flag(0, 4) || !(r.in(-1) && r.in(2) && r.S(604, 2) && r.S(270, -1))) return r.No();
    const int p = r.prev();
    // These three previous values need Undo before this rule fires; with any other value it fires
    // without Undo.
    if (p == 58 || p == 120 || p == 122) r.Undo();
    return r.Fire();
}

bool R56(R& r) {
    if (!r.in(-2)) return r.No();
    // Both alternatives depend on the two positions to the left, which is why the single guard on
    // -2 comes first. Either match calls Undo before firing.
    if ((r.textIn(-2, kDegreeWords) && r.S(270, -1)) ||
        ((r.phon(-1, kBienque) || r.phon(-1, kBienqu)) && r.phon(-2, kAussi))) {
        r.Undo();
        return r.Fire();
    }
    return r.No();
}

bool R57(R& r) {
    if (!(r.in(-1) && (r.S(578, 1) || (r.in(2) && r.S(391, 1) && r.S(673, 2))))) return r.No();
    // Test 413 at the current position selects the left context. Without it, 444 must hold at -1,
    // or at -2 with 573 between; with it, 444 is not consulted and 227 at -1 decides.
    if (!r.S(413, 0)) {
        if (r.S(444, -1)) return r.Fire();
        if (!(r.in(-2) && r.S(573, -1))) return r.No();
        return r.S(444, -2) ? r.Fire() : r.No();
    }
    // Once 227 matches, the answer is Fire or Stop, not No. With end = 9 and i0 = 7 the sum
    // reaches end, so the result is Stop whatever the category at offset 1.
    if (r.S(227, -1)) return r.i0 + 2 != r.end && r.cat(1) != 108 ? r.Fire() : r.Stop();
    return r.No();
}

bool R58(R& r) {
    return r.in(2) && r.text(2, "ce") ? r.Fire() : r.No();
}

bool R59(R& r) {
    if (!(r.in(-2) && r.in(2))) return r.No();
    if (!r.S(444, -1) && !r.S(119, -1) && !(r.S(441, -1) && r.S(444, -2))) return r.No();
    return r.S(578, 2) ? r.Fire() : r.No();
}

bool R60(R& r) {
    if (!(r.in(2) && (r.text(1, "tout") || r.text(1, "toute")))) return r.No();
    return r.S(164, 2) ? r.Fire() : r.No();
}

bool R61(R& r) {
    if (!(r.in(-1) && r.in(3))) return r.No();
    // A time unit at offset 2 commits the rule to this branch: if offset 3 then fails, the answer
    // is No and the test below is not tried.
    if (r.phonIn(2, kTimeUnitForms)) {
        if (!(r.phon(3, "\x75"sv) || r.S(639, 3))) return r.No();
        r.Skip(2);
        return r.Fire();
    }
    if (r.S(569, 0) && !r.S(657, -1) && r.S(581, 2) && r.cat(2) != 109) return r.S(54, 3) ? r.Fire() : r.No();
    return r.No();
}

bool R62(R& r) {
    if (r.S(657, -1) || !(r.in(-1) && r.in(3) && r.S(158, 2))) return r.No();
    return r.S(581, 3) ? r.Fire() : r.No();
}

bool R63(R& r) {
    return r.in(4) && r.S(256, 2) && r.S(151, 3) && r.S(102, 4) ? r.Fire() : r.No();
}

bool R64(R& r) {
    return r.in(2) && r.S(606, 2) ? r.Fire() : r.No();
}

bool R65(R& r) {
    return r.in(5) && r.in(-1) && r.S(256, 2) && r.S(119, -1) && r.S(151, 3) && r.S(164, 4) && r.S(604, 5)
               ? r.Fire()
               : r.No();
}

bool R66(R& r) {
    if (!(r.in(3) && r.phon(1, "\xB1\x70\xAA"sv) && r.S(624, 2))) return r.No();
    r.Skip(2);
    return r.Fire();
}

bool R67(R& r) {
    if (!r.in(3)) return r.No();
    const bool formeman = r.v0() ? r.phon(1, "\x6B\xB3\x66\xAD\x72\x6D\x65\x6D\xB4"sv)
                                 : r.text(1, "\x66\x6F\x72\x6D\x82\x6D\x61\x6E"sv);
    const bool queman = r.text(1, r.v0() ? "ikman" : "queman");
    // The flag is true when no word at offset 1 triggers the rule, so it is the negated value that
    // fires below. For "juste" with 637 at offset 2 the first clause is false and the rule fires;
    // without 637 that clause stays true.
    const bool all =
        ((!r.text(1, "juste") && !r.phon(1, "\x70\xAA\x74\xAB\x74\x72\xB0"sv) &&
          !r.phon(1, "\x70\x72\xAB\x73\x6B\xAF"sv) && !r.phon(1, "\x70\x72\xAB\x73\x6B"sv)) ||
         !r.S(637, 2)) &&
        !r.phon(1, "\xB7\x79\x73\x74\xB0\x6D\xB4"sv) && !formeman && !r.text(1, "notaman") && !queman &&
        (!r.phon(1, "\x6F\x6D\x77\xB2"sv) || !r.S(115, 2)) && !r.phon(1, "\x74\x75\x74\x6F\x6D\x77\xB2"sv);
    // "encore" and "toujours" count only with the right follower, 606 and 375 respectively, so
    // they are kept apart from the words that need none.
    if (!all || r.phon(1, "\x6F\x64\xAF\x6D\xAC\x72\xB4"sv) || (r.text(1, "encore") && r.S(606, 2)) ||
        (r.text(1, "toujours") && r.S(375, 2))) {
        r.Skip(2);
        return r.Fire();
    }
    return r.No();
}

bool R68(R& r) {
    if (!r.in(3)) return r.No();
    if (r.S(265, 2)) return r.Fire();
    int b = r.i0;
    // Test 3 pairs with 668 and test 139 with 667. The partner may stand at offset 2, or at 3 or 4
    // when 391 holds at 2; a match moves the base one position right.
    if ((r.S(3, 1) && (r.S(668, 2) || (r.S(391, 2) && (r.S(668, 3) || r.S(668, 4))))) ||
        (r.S(139, 1) && (r.S(667, 2) || (r.S(391, 2) && (r.S(667, 3) || r.S(667, 4))))))
        b = r.i0 + 1;
    // The moved position is stored before the last test, so it stays in the context even when the
    // rule answers No.
    r.i = b;
    // Test 151 at the base blocks the rule unless 129 holds just before it. At the start there is
    // no earlier position, so 151 alone blocks. With i0 = 4 and a moved base, b is 5 and skip
    // becomes 6.
    if (!r.SAt(151, b) || (b - 1 >= r.start && r.SAt(129, b - 1))) {
        r.skip = b + 1;
        return r.Fire();
    }
    return r.No();
}

bool R69(R& r) {
    if (r.in(-1) && !r.S(375, -1) && ((r.last(3) && r.S(648, 2)) || (r.last(4) && r.S(648, 3)))) return r.Fire();
    if (!(r.in(4) && r.textIn(2, kDegreeWords) && r.S(270, 4))) return r.No();
    r.Skip(3);
    // Only this longer form sets a label and a skip; the form above fires without either.
    r.Label(103);
    return r.Fire();
}

// Three forms are tried in order. Once the opening test of one of the first two matches, that form
// gives the final answer, so a failure inside it does not fall through to the next.
bool R70(R& r) {
    if (r.in(4) && r.phon(1, "\x6F"sv) && r.S(119, 2)) {
        if (!r.phonIn(2, kAuDeForms)) return r.No();
        if (!(r.text(3, "duquel") || r.S(270, 3) || r.cat(3) == 93)) return r.No();
        r.Skip(3);
        return r.Fire();
    }
    if (r.in(5) && r.phon(2, "\x70\x6C\x79"sv)) {
        if ((r.S(119, 3) || r.S(413, 3)) && (r.S(646, 4) || r.S(270, 4) || r.text(4, "duquel") || r.cat(4) == 93)) {
            r.Skip(4);
            return r.Fire();
        }
        if (!r.S(585, 3)) return r.No();
        r.Skip(3);
        return r.Fire();
    }
    if (!r.S(119, 0)) return r.No();
    // t is the position of the word that must confirm the match, or -1 for none. The second
    // assignment overrides the first: with i0 = 3, the short form gives 5, the long one 7, or 8
    // when "de" stands at offset 4.
    int t = r.S(585, 1) ? r.i0 + 2 : -1;
    if (r.in(5) && r.S(647, 2) && r.S(119, 3)) t = r.text(4, "de") ? r.i0 + 5 : r.i0 + 4;
    if (t < 0) return r.No();
    // Offset 4 arises only from the long form without "de", and it expects "duquel" or category
    // 93. The other two targets expect one of the four words listed first.
    const bool hit = t != r.i0 + 4
                         ? r.textAt(t) == "qui" || r.textAt(t) == "quoi" ||
                               r.phonAt(t) == "\x6C\x61\x6B\xAB\x6C\xB0"sv || r.phonAt(t) == "\x6B\xB4"sv
                         : r.textAt(t) == "duquel" || r.catAt(t) == 93;
    if (!hit) return r.No();
    // The skip ends just before the confirming word: t = 8 gives 7.
    r.skip = t - 1;
    return r.Fire();
}

bool R71(R& r) {
    return r.i0 + 3 < r.end && r.phonIn(0, kTimeAdverbForms) ? r.Fire() : r.No();
}

bool R72(R& r) {
    if (!(r.in(4) && (r.S(529, 2) || r.phon(2, "\x74\x75"sv)))) return r.No();
    if (r.S(606, 3) || r.S(151, 3) || (r.S(529, 3) && r.S(606, 4)) || (r.S(656, 3) && r.S(606, 4))) {
        r.Skip(2);
        return r.Fire();
    }
    return r.No();
}

bool R73(R& r) {
    if (!((r.S(119, 0) || r.text(0, "pas")) && r.in(-1) && r.in(4))) return r.No();
    // This must come before the firing tests, since a context that satisfies them could also
    // satisfy this one, and Stop has to win.
    if (!r.S(606, 2) && r.S(268, 4) && r.syl(4) > 1) return r.Stop();
    if (!r.text(-1, "si") && !r.phon(-1, kAussi) &&
        ((r.S(599, 2) && r.S(586, 3) && r.S(606, 4)) || (r.S(594, 2) && r.S(606, 3)))) {
        // The rule fires either way; 269 or 436 at offset 4 only suppresses the skip.
        if (!(r.S(269, 4) || r.S(436, 4))) r.Skip(3);
        return r.Fire();
    }
    return r.No();
}

bool R74(R& r) {
    if (!((r.S(119, 0) || r.text(0, "pas")) && r.in(-1) && r.in(5))) return r.No();
    // The counterpart of R73 with one more position: 268 with two or more syllables is now looked
    // for at offset 5, and it gives No here instead of Stop.
    if ((!r.S(268, 5) || r.syl(5) < 2) && !r.text(-1, "si") && r.S(599, 2) && r.S(586, 3) && r.S(561, 4))
        return r.S(606, 5) ? r.Fire() : r.No();
    return r.No();
}

bool R75(R& r) {
    if (r.in(-1) && r.S(411, -1) && r.S(648, 0) && r.in(2) && r.S(656, 2)) return r.Stop();
    if (r.cat(1) == 97) return r.No();
    // The left side must satisfy first(-1), or else have three positions that all fail 248. When
    // neither can be shown the rule refuses.
    if (!r.first(-1) && !(r.in(-3) && !r.S(248, -1) && !r.S(248, -2) && !r.S(248, -3))) return r.No();
    return r.in(5) && !r.textIn(-1, kDegreeWords) && (r.S(265, 2) || r.S(375, 2)) && !r.S(252, 3) ? r.Fire()
                                                                                                    : r.No();
}

bool R76(R& r) {
    if (r.q) return r.No();
    return r.in(2) && r.S(119, 2) ? r.Fire() : r.No();
}

bool R77(R& r) {
    if (r.q || !(r.in(3) && r.S(669, 2))) return r.No();
    return r.S(119, 3) ? r.Fire() : r.No();
}

bool R78(R& r) {
    // Firing is the default here: category 68 refuses every word but "combien", and the next test
    // stops.
    if (r.cat(1) == 68) return r.text(1, "combien") ? r.Fire() : r.No();
    if (r.in(3) && r.S(245, 1) && !r.S(533, 2)) return r.Stop();
    return r.Fire();
}

bool R79(R& r) {
    if (!(r.in(-1) && r.phon(0, kAussi))) return r.No();
    return r.S(597, -1) ? r.Fire() : r.No();
}

bool R80(R& r) {
    if (r.in(-1) && r.phon(-1, "\x6B\xB4\x74\x61"sv)) return r.Fire();
    // When 596 matches, this line settles the result, so the Stop for last(2) and the tests after
    // it are not reached.
    if (r.in(-1) && r.i0 + 2 < r.end && r.S(596, -1)) return r.S(263, 1) && !r.S(119, 2) ? r.Stop() : r.Fire();
    if (r.last(2)) return r.Stop();
    if (r.first(0)) return r.Fire();
    return r.in(-1) && r.S(119, -1) ? r.Fire() : r.No();
}

bool R81(R& r) {
    if (r.cat(0) == 3 || !r.in(3)) return r.No();
    if (!r.S(590, 2) && !(r.S(371, 2) && r.S(590, 3))) return r.No();
    r.Skip(2);
    return r.Fire();
}

bool R82(R& r) {
    return r.cat(0) != 3 && r.in(2) && r.S(619, 2) ? r.Fire() : r.No();
}

bool R83(R& r) {
    if (!(r.in(-2) && r.i0 + 2 < r.end && r.S(222, -2) && r.S(391, -1))) return r.No();
    // Flag 3 vetoes the position that matched 578. At offset 2 the veto still leaves the longer
    // form below to be tried; at offset 3 it is final.
    if (r.S(578, 2) && !r.flag(2, 3)) return r.Fire();
    if (r.S(391, 2) && r.S(578, 3)) return r.flag(3, 3) ? r.No() : r.Fire();
    return r.No();
}

bool R84(R& r) {
    if (!(r.in(-2) && r.in(3) && r.S(391, -1) && r.S(561, 2) && r.S(598, 3))) return r.No();
    // The alternatives look up to five positions left, each with its own bounds test when it goes
    // beyond the -2 already checked. The test that holds at the current position decides whether
    // 620 is wanted at -2 or at -3.
    return (r.S(106, 0) && r.S(620, -2)) || (r.in(-3) && r.S(444, 0) && r.S(620, -3)) ||
                   (r.in(-4) && r.S(624, -4)) || (r.in(-5) && r.S(624, -5))
               ? r.Fire()
               : r.No();
}

bool R85(R& r) {
    if (!r.in(3)) return r.No();
    if (((r.S(666, 1) || r.text(1, "peu") || r.phon(1, "\x74\x75\x64\xAF\x73\xB5\x69\x74\xB0"sv)) && r.S(664, 2)) ||
        (r.phon(1, kAussi) && r.S(413, 2) && r.S(637, 3)) || (r.S(666, 1) && r.S(413, 2) && r.S(647, 3))) {
        r.Skip(1);
        return r.Fire();
    }
    return r.No();
}

bool R86(R& r) {
    if (!r.in(2) || r.S(651, 0)) return r.No();
    return r.flag(2, 4) ? r.No() : r.Fire();
}

bool R87(R& r) {
    if (!(r.text(0, "ici") || r.phon(0, "\x6C\x61"sv))) return r.No();
    if (r.in(-1) && !r.S(245, -1) && r.S(221, 1)) return r.Fire();
    return r.S(620, 1) ? r.Fire() : r.No();
}

bool R88(R& r) {
    if (r.phonIn(0, kTimeUnitForms) && r.phonIn(1, kSequenceForms)) return r.Stop();
    if (r.in(3) && r.S(647, 2)) return r.S(119, 3) ? r.Fire() : r.No();
    return r.No();
}

bool R89(R& r) {
    // v0 selects phoneme or text comparison for both words. They act in opposite ways: the first
    // vetoes the rule, the second stands in for 270 at offset 3.
    const bool meme = r.v0() ? r.phon(0, kMemePhon) : r.text(0, kMeme);
    const bool ou = r.v0() ? r.phon(3, "\x75"sv) : r.text(3, "\x6F\x97"sv);
    if (r.in(3) && !r.text(0, "combien") && !meme && !r.phon(0, "\x62\x6F\x6B\x75"sv) &&
        !r.phon(0, "\x74\x75\xB7\x75\x72"sv) && (r.S(270, 3) || ou)) {
        r.Skip(2);
        return r.Fire();
    }
    return r.No();
}

bool R90(R& r) {
    if (r.i0 - 1 > 0 && r.in(2) && !r.text(0, "combien") && r.S(119, -1) &&
        ((r.S(647, 1) && r.S(119, 2)) || (r.S(529, 1) && r.S(598, 2))))
        return r.Fire();
    // Also reached when the longer condition above fails, so 106 on the left gives a second
    // chance.
    if (r.S(106, -1)) return r.S(567, 1) ? r.Fire() : r.No();
    return r.No();
}

bool R91(R& r) {
    return r.prev() == 104 && r.cat(0) != 13 && !r.S(606, 1) ? r.Fire() : r.No();
}

bool R92(R& r) {
    return r.in(-1) && r.in(2) && r.S(444, -1) && r.S(189, 2) ? r.Fire() : r.No();
}

bool R93(R& r) {
    if (!(r.in(3) && r.text(1, "tout") && r.S(295, 2) && (r.S(275, 3) || r.S(391, 3)))) return r.No();
    r.Skip(1);
    return r.Fire();
}

bool R94(R& r) {
    if (!(r.text(1, "comme") || r.phon(1, kTelque) || r.phon(1, kTelle))) return r.No();
    // These exceptions are tested before the bound on offset 4, so they can stop the rule even
    // where it has too little room to fire.
    if (r.phon(0, "\x6B\xAB\x6C\x6B\xB1"sv) || (r.in(2) && r.S(529, 0) && r.S(529, 2))) return r.Stop();
    if (!r.in(4)) return r.No();
    const int n = r.v0() ? 393 : 492; // the variant's own number
    // The wanted test slides right past what may stand before it: offset 2 directly, 3 after a
    // 119, 4 after 647 and 119.
    if (r.Sraw(n, 2) || (r.S(119, 2) && r.Sraw(n, 3))) return r.Fire();
    if (r.S(647, 2) && r.S(119, 3)) return r.Sraw(n, 4) ? r.Fire() : r.No();
    return r.No();
}

// Rules 95 and 98 fire whenever their trigger pair matches.
bool Always(R& r) {
    return r.Fire();
}

bool R96(R& r) {
    return r.in(2) && r.S(647, 2) ? r.Fire() : r.No();
}

bool R97(R& r) {
    if (r.prev() == 44) return r.No();
    // The answer for the refusing paths below. It turns true when the opening sequence matches,
    // and the base then moves two positions right.
    bool outcome = false;
    int b = r.i0;
    if (r.phon(0, kAussi) && (r.phon(1, kBienque) || r.phon(1, kBienqu)) && r.in(3) && r.S(597, 2) &&
        r.S(265, 3)) {
        b = r.i0 + 2;
        outcome = true;
    }
    r.i = b;
    if (r.SAt(106, b)) {
        if (r.prev() == 114) {
            r.Relabel(97);
            r.Label(113);
        }
        return r.Fire();
    }
    const bool meme = r.v0() ? r.phonAt(b) == kMemePhon : r.textAt(b) == kMeme;
    // An excepted word returns the stored outcome without calling Fire. The bound comes before the
    // two-word test, which needs b + 2: with b = 6 and end = 7, 8 exceeds 7 and the function
    // returns here.
    if (r.phonAt(b) == "\xAB"sv || meme || b + 2 > r.end || (r.textAt(b + 1) == "si" && r.textAt(b + 2) == "peu"))
        return outcome;
    // At the start there is no preceding word to object, so the rule fires.
    if (b != r.start) return r.textAt(b - 1) != "si" && r.textAt(b - 1) != "tellement" ? r.Fire() : outcome;
    return r.Fire();
}

bool R99(R& r) {
    // Six or more syllables fire at once. A shorter item also fires at once if 375 holds at -1,
    // 265 fails at -2 and the word is not "tout"; otherwise the previous value must be 70, which
    // is then set again as the label.
    if (r.syl(0) <= 5 && (!r.in(-2) || !r.S(375, -1) || r.S(265, -2) || r.text(0, "tout"))) {
        if (r.prev() != 70) return r.No();
        r.Label(70);
    }
    return r.Fire();
}

bool R100(R& r) {
    return r.in(-3) && r.S(600, -1) && r.S(600, -2) && r.S(375, -3) ? r.Fire() : r.No();
}

} // namespace

// Entry k is rule 51 + k, so entries 44 and 47 are rules 95 and 98. Keep the order and the count:
// with one name dropped the table still compiles, but later rules shift and the last entry is left
// empty.
const GroupingRule kGroupingRules51[50] = {
    R51, R52, R53, R54, R55, R56, R57, R58, R59, R60, R61, R62, R63, R64,    R65, R66, R67,
    R68, R69, R70, R71, R72, R73, R74, R75, R76, R77, R78, R79, R80, R81,    R82, R83, R84,
    R85, R86, R87, R88, R89, R90, R91, R92, R93, R94, Always, R96, R97, Always, R99, R100,
};

} // namespace f2s
