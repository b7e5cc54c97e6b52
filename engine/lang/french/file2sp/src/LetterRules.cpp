// Letter-to-sound rules of file2sp: the silent h, the voiced s between
// vowels, and the walk over the word that at each step takes the first rule
// of the current letter's group whose pattern and condition fit and appends
// its phonemes. Called by ConvertToSpeech when no lexicon knows the word.
//
// The walk is bounded: every step consumes at least one letter (the loader
// refuses rules that consume none), and a letter for which the scan reaches
// the end of the table without a match is passed over with a warning.
#include "file2sp/F2sPhonemes.h"
#include "file2sp/LetterGroups.h"
#include "file2sp/Transcribe.h"
#include "syk/SycMessage.h"

namespace f2s {
namespace {

bool Condition(int code, CPStr w, int plen, bool first) {
    auto at = [&](int k) { return pchar(w, plen + 1 + k); }; // c1, c2, c3
    const uint8_t c1 = at(1), c2 = at(2), c3 = at(3);
    const bool end = plen + 1 == w[0];
    switch (code) {
    case 0: return InSet(c1, 5);
    case 1: return InSet(c1, 7);
    case 2: return InSet(c1, 8);
    case 3: return InSet(c1, 10);
    case 4: return InSet(c1, 9) && InSet(c2, 10);
    case 5: return InSet(c1, 9) && InSet(c2, 8);
    case 6: return InSet(c1, 9) && InSet(c2, 9) && InSet(c3, 5);
    case 7: return end;
    case 8: return first;
    case 9: return first && end;
    case 10: return first && InSet(c1, 5);
    case 11: return InSet(c1, 9) && plen + 2 == w[0];
    case 12: return first && InSet(c1, 8) && InSet(c2, 5);
    case 13: return first && InSet(c1, 12) && InSet(c2, 11);
    case 14: return first && InSet(c1, 13) && c2 == 'h' && InSet(c3, 5);
    case 15: return first && InSet(c1, 13) && c2 == 'h' && InSet(c3, 11);
    case 16: return true;
    case 17: return first && InSet(c1, 8);
    case 18: return InSet(c1, 8) && InSet(c2, 5);
    case 19: return InSet(c1, 12) && InSet(c2, 11);
    case 20: return InSet(c1, 13) && c2 == 'h' && InSet(c3, 5);
    case 21: return InSet(c1, 13) && c2 == 'h' && InSet(c3, 11);
    default: return false;
    }
}

} // namespace

void DeleteSilentH(PStr text) {
    for (int p = 2; p <= text[0];) {
        if (text[p] == 'h') {
            const uint8_t before = text[p - 1], after = pchar(text, p + 1);
            if (!InSet(before, 13) && (InSet(before, 8) || InSet(after, 8) || p == text[0])) {
                pdelete(text, p, 1);
                continue;
            }
        }
        ++p;
    }
}

void VoiceIntervocalicS(PStr text) {
    for (int p = 2; p < text[0]; ++p)
        if (text[p] == 's' && InSet(text[p - 1], 5) && InSet(text[p + 1], 5)) text[p] = 'z';
}

void ApplyLetterRules(CPStr text, F2sContext* c) {
    PField<36> word;
    pcopy(word.p(), 36, text);
    PStr w = word.p();
    const F2sTable& t = Tables().rule;
    bool first = true;
    while (w[0] > 0) {
        if (w[1] == '|') {
            pappend_char(c->trans_text.p(), '|', kStrLimit);
            if (c->trace_p) F2sTrace(" Transcrit: %s > %s\n", "|", "|");
            pdelete(w, 1, 1);
            first = false;
            continue;
        }
        int r = LetterGroupStart(w[1]);
        for (; r < t.count; ++r) {
            const uint8_t* rec = t.rec(r);
            const int plen = rec[0];
            if (plen > 0 && (w[0] < plen + 1 || !pmatch_n(w, rec, 2, plen))) continue;
            if (Condition(rec[kRuleCond], w, plen, first)) break;
        }
        if (r >= t.count) {
            // The data give every group a closing rule; without one the letter is passed over.
            SycMessage(SYC_ATTENTION, "[X%d]file2sp, transcri : pas de regle pour la lettre %d\n", 10, w[1]);
            pdelete(w, 1, 1);
            first = false;
            continue;
        }
        const uint8_t* rec = t.rec(r);
        pappend(c->trans_text.p(), rec + kRuleOutputOff, kStrLimit);
        const int consumed = rec[kRuleConsumed] > w[0] ? w[0] : rec[kRuleConsumed];
        if (c->trace_p) {
            PField<36> letters;
            psub(letters.p(), 36, w, 1, consumed);
            F2sTrace(" Transcrit: %s > %s\n", pstr_text(letters.p()).c_str(),
                     ShowPhonemes(rec + kRuleOutputOff).c_str());
        }
        pdelete(w, 1, consumed);
        first = false;
    }
}

} // namespace f2s
