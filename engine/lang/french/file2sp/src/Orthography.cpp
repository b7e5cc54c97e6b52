// Orthographic rewriting before the letter rules: the root table (a
// word-initial root replaced by another spelling), the prefix table (a
// prefix transcribed straight into phonemes and removed), the ending table
// (an ending replaced, the word's category set) and the final s. The first
// record in table order that applies wins. Called by ConvertToSpeech on the
// word's text (at most 35 letters).
#include <string>

#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {
namespace {

// Counts letters without the length byte, so a full word fits the 36 bytes of the copy
// RewriteEnding keeps. insert() and pappend() refuse a result longer than this.
constexpr int kWordLimit = 35;

// First root record (1-based) of each letter a..z and the end, for the
// alternative data set.
constexpr int kRootIndex[27] = {1,    154,  215,  358,  471,  648,  701,  769,  811,
                                865,  873,  880,  913,  991,  1013, 1034, 1225, 1237,
                                1469, 1595, 1684, 1691, 1720, 1720, 1723, 1723, 1733};

void Trace(const F2sContext* c, const char* format, CPStr text) {
    if (c->trace_p) F2sTrace(format, pstr_text(text).c_str());
}

// An empty head matches whatever the word is, because zero bytes compare equal; both callers skip
// empty records before asking.
bool Begins(CPStr word, CPStr head) {
    return head[0] <= word[0] && pmatch_n(word, head, 1, head[0]);
}

} // namespace

// Returns true when a root was replaced in text. Variant 1 walks the whole table; otherwise just
// the records of the word's first letter are read, so the table order must agree with kRootIndex.
bool RewriteRoot(PStr text, F2sContext* c) {
    Trace(c, "Table des racines: %s", text);
    const F2sTable& t = Tables().root;
    const bool variant1 = Globals().rule_variant == 1;
    int from = 0, to = t.count;
    if (!variant1) {
        if (text[0] == 0 || text[1] < 'a' || text[1] > 'z') {
            if (c->trace_p) F2sTrace(" non\n");
            return false;
        }
        // The index is 1-based and the loop half-open: 'b' gives 154 and 215, hence records 153 to
        // 213 counted from 0. 'w' gives 1720 twice, an empty range.
        from = kRootIndex[text[1] - 'a'] - 1;
        to = kRootIndex[text[1] - 'a' + 1] - 1;
        if (to > t.count) to = t.count;
    }
    for (int r = from; r < to; ++r) {
        const uint8_t* rec = t.rec(r);
        if (rec[0] == 0 || !Begins(text, rec)) continue;
        const uint8_t after = pchar(text, rec[0] + 1);
        const int cond = rec[kRootCond];
        const bool ok = cond == 2 ? InSet(after, 8) : cond == 4 ? InSet(after, 5) : true;
        if (!ok) {
            // Variant 1 gives up at the first root that fits but fails its condition; otherwise a
            // later record may still apply.
            if (variant1) break;
            continue;
        }
        // The old root goes first, so that its letters do not count against the limit when the new
        // spelling is put in front of the rest.
        pdelete(text, 1, rec[0]);
        insert(text, rec + kRootRewriteOff, 1, kWordLimit);
        Trace(c, " oui\n     R\x82\x82" "crit: %s\n", text);
        return true;
    }
    if (c->trace_p) F2sTrace(" non\n");
    return false;
}

// Takes at most one prefix off per call. The record must leave three letters or more, so a
// two-letter prefix needs a word of five (2 < 5 - 2); ch and ch2 therefore lie inside the word.
bool TranscribePrefix(PStr text, F2sContext* c) {
    Trace(c, "Table des pr\x82" "fixes: %s", text);
    const F2sTable& t = Tables().prefix;
    const bool variant1 = Globals().rule_variant == 1;
    for (int r = 0; r < t.count; ++r) {
        const uint8_t* rec = t.rec(r);
        // An empty prefix would take nothing off the word.
        if (rec[0] == 0 || rec[0] >= text[0] - 2 || !Begins(text, rec)) continue;
        const uint8_t ch = pchar(text, rec[0] + 1), ch2 = pchar(text, rec[0] + 2);
        PField<16> T;
        pcopy(T.p(), 16, rec + kPrefixTransOff);
        bool ok = true;
        std::string replaced;
        // The condition tests the letters behind the prefix. A break here leaves the switch, not
        // the record loop. Cases 7 and 8 also choose the phonemes, which then replace those of the
        // record.
        switch (rec[kPrefixCond]) {
        case 1: ok = ch != 's'; break;
        case 2: ok = InSet(ch, 8) && ch != 'n'; break;
        case 3: ok = ch == 's' && InSet(ch2, 5); break;
        case 4: ok = InSet(ch, 6); break;
        case 5: ok = ch != 's' && InSet(ch, 8); break;
        case 6: ok = ch == (variant1 ? 0x82 : 'e'); break;
        case 7:
            ok = ch != 'n' && ch != 'h';
            if (ok) ParsePhonemes(InSet(ch, 5) ? "in" : "{in}", &replaced);
            break;
        case 8: ParsePhonemes(InSet(ch, 6) ? "tr{an}z" : "tr{an}s", &replaced); break;
        case 9: ok = !InSet(ch, 5); break;
        default: break;
        }
        if (!ok) {
            if (variant1) break;
            continue;
        }
        if (!replaced.empty()) pset(T.p(), 16, replaced);
        pappend(c->trans_text.p(), T.p(), kStrLimit);
        // First position behind the phonemes written so far, the prefix's own included.
        c->trans_start = c->trans_text.len() + 1;
        pdelete(text, 1, rec[0]);
        if (c->trace_p) F2sTrace(" oui\n     Transcrit /%s/  Mis en m\x82moire.\n", ShowPhonemes(T.p()).c_str());
        return true;
    }
    if (c->trace_p) F2sTrace(" non\n");
    return false;
}

// Returns whether the spelling changed, not whether a record applied: an ending replaced by itself
// sets the category and still gives false. Hence the copy taken before the search.
bool RewriteEnding(F2sWord& w, F2sContext* c) {
    PStr text = w.text.p();
    PField<36> kept;
    pcopy(kept.p(), 36, text);
    Trace(c, "Table des terminaisons: %s", text);
    const F2sTable& t = Tables().suffix;
    for (int r = 0; r < t.count; ++r) {
        const uint8_t* rec = t.rec(r);
        const int n = rec[0];
        if (n > text[0]) continue;
        // The whole word "ent" is not treated as an ending: the first three-letter record reached
        // stops the search and leaves the category alone.
        if (n == text[0] && pmatch_text(text, "ent", 1) && text[0] == 3) return false;
        // For a word of seven letters and an ending of three the comparison starts at 7 - 3 + 1 =
        // 5.
        if (!pmatch_n(text, rec, text[0] - n + 1, n)) continue;
        text[0] = static_cast<uint8_t>(text[0] - n);
        pappend(text, rec + kSuffixReplOff, kWordLimit);
        w.category = static_cast<uint16_t>(Le16(rec + kSuffixCat));
        Trace(c, " oui\n     R\x82\x82" "crit: %s\n", text);
        return !pequal(text, kept.p());
    }
    if (c->trace_p) F2sTrace(" non\n");
    return false;
}

// Shortens the word by lowering its length byte, one s per call, so "ss" keeps the first.
bool DetachFinalS(F2sWord& w, F2sContext* c) {
    PStr text = w.text.p();
    if (text[0] == 0 || text[text[0]] != 's') return false;
    --text[0];
    if (c->trace_p) F2sTrace("     S final d\x82tach\x82.\n");
    return true;
}

} // namespace f2s
