// Transcription of one word (ConvertToSpeech): numbers, the hour sign, the
// proper-name, idiom and word lexicons, spelling, and otherwise roots,
// prefixes, endings and final s followed by the letter rules and the
// transformation rules. The result is stored in a heap block owned by the
// word (5 bytes to spare for the liaison edits). Called by the frame for
// every word with a text, in word order.
#include <cstdlib>
#include <cstring>

#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"
#include "syk/SycMessage.h"

namespace f2s {
namespace {

// ConvertToSpeech builds the phonemes of one word in the shared buffer trans_text, then copies
// them into a block the word owns. ClassifyWord helps choose the path: an hour sign after a
// number, a number, or LexiconsAndRules, which tries stored forms before cutting the word up.
// trans_start marks where the part after a prefix begins, so later steps can leave settled
// phonemes alone. An idiom can swallow following words, which it empties while moving cur_word on.
// prev_class carries one word's class to the next call, so the calls must follow word order.
void TraceP(const F2sContext* c, const char* format, const char* arg) {
    if (c->trace_p) F2sTrace(format, arg);
}

std::string Text(CPStr s) {
    return pstr_text(s);
}

// Bisection over `count` keys; key(i) gives the length-prefixed key of i.
template <class Key> int Bisect(int count, CPStr word, Key key) {
    // lo and hi stand just outside the open range: keys up to lo sort before the word, keys from
    // hi on sort after it, so the table must ascend in pcompare order. With count 5 the first mid
    // is 2; with count 0 the loop is skipped.
    int lo = -1, hi = count;
    while (lo < hi - 1) {
        const int mid = (lo + hi) / 2;
        const int cmp = pcompare(key(mid), word);
        if (cmp == 0) return mid;
        if (cmp < 0) lo = mid;
        else hi = mid;
    }
    return -1;
}

bool Contains(CPStr s, uint8_t ch) {
    return pfindchar(s, ch, 1) != 0;
}

// Run after a lexicon or idiom hit. Without a prefix (trans_start 1) the stored transcription
// stands as it is; with one, rules 7 to 10 adjust the joined string.
void TailRules(F2sContext* c) {
    if (c->trans_start == 1) return;
    if (c->trace_p) F2sTrace("\n");
    TransformRule7(c);
    TransformRule8(c);
    TransformRule9(c);
    TransformRule10(c);
}

// The first two calls change the text and must precede ApplyLetterRules, which turns it into
// phonemes. Rule 9 turns some of the kPhEe codes written by rules 7 and 8 back into 'e', so it has
// to follow them. Rule 11 comes last because backslashes keep neighbouring codes apart until then.
void LetterRules(F2sWord& w, F2sContext* c) {
    DeleteSilentH(w.text.p());
    VoiceIntervocalicS(w.text.p());
    ApplyLetterRules(w.text.p(), c);
    if (c->trace_p) F2sTrace("\n");
    TransformRule1(c);
    TransformRule2_3(c);
    TransformRule4(c);
    TransformRule5(c);
    TransformRule6(c);
    TransformRule7(c);
    TransformRule8(c);
    TransformRule9(c);
    TransformRule10(c);
    TransformRule11(c);
}

bool LookupLexicon(F2sWord& w, F2sContext* c, bool names) {
    const F2sTables& t = Tables();
    TraceP(c, names ? "Lexique Nom Propre: %s" : "Lexique individuel: %s", Text(w.text.p()).c_str());
    const int o = LexiconFind(names ? t.jumpNP : t.jump, names ? t.npLexicon : t.wordLexicon, w.text.p());
    if (o < 0) {
        TraceP(c, "%s", " non\n");
        return false;
    }
    const uint8_t* blob = (names ? t.npLexicon : t.wordLexicon).data;
    // An entry is a length-prefixed key, a length-prefixed transcription and a 16-bit category.
    // With o = 100, a key of 4 and a transcription of 3, T starts at 105 and the category at 109.
    const uint8_t* T = blob + o + 1 + blob[o];
    const int cat = Le16(T + 1 + T[0]);
    PStr out = c->trans_text.p();
    if (Contains(T, ';') && !(T[0] == 2 && T[1] == 'i' && T[2] == ';') && c->trans_start > 1) {
        const uint8_t semi[2] = {1, ';'};
        insert(out, semi, 1, kStrLimit);
        pappend_char(out, '-', kStrLimit);
    }
    pappend(out, T, kStrLimit);
    // A category from 1 to 109 set earlier wins over the lexicon's, so the 54 given by
    // FixSpecialWords survives.
    if (w.category == 0 || w.category > 109) w.category = static_cast<uint16_t>(cat);
    if (c->trace_p) {
        if (names) F2sTrace(" oui     (g%3d;o%3d)\n", w.category, w.flags);
        else F2sTrace(" oui \n");
    }
    return true;
}

bool LookupIdiom(int wi, F2sContext* c) {
    const F2sTables& t = Tables();
    F2sWord& w = c->words[wi];
    TraceP(c, "Lexique idiomatique: %s ", Text(w.text.p()).c_str());
    const int head = InitialFind(w.text.p());
    if (head < 0) {
        TraceP(c, "%s", "non\n");
        return false;
    }
    const int first = Le16(t.initial.rec(head) + kInitialFirst); // 1..count, checked at load
    int taken = -1, n = 0;
    if (t.idiom.rec(first - 1)[0] == 0) {
        taken = first - 1;
    } else {
        // cand[0] stays empty and stands for the head word alone; cand[k] joins the next k words
        // with spaces. Followers "a" and "b" give "a" and "a b". An empty word or the sentence end
        // stops the building.
        PField<256> cand[6];
        int nmax = 0;
        for (int k = 1; k <= 5; ++k) {
            const int j = wi + k;
            if (j >= c->word_count || c->words[j].text.len() == 0) break;
            pcopy(cand[k].p(), 256, cand[k - 1].p());
            if (k > 1) pappend_char(cand[k].p(), ' ', 255);
            pappend(cand[k].p(), c->words[j].text.p(), 255);
            nmax = k;
        }
        // Table order decides between several matches, not their length.
        for (int e = first - 1; e < t.idiom.count && taken < 0; ++e)
            for (int k = 0; k <= nmax; ++k)
                if (pequal(t.idiom.rec(e), cand[k].p())) {
                    taken = e;
                    n = k;
                    break;
                }
    }
    if (taken < 0) {
        TraceP(c, "%s", "non\n");
        return false;
    }
    const uint8_t* rec = t.idiom.rec(taken);
    PField<256> T;
    pcopy(T.p(), 256, rec + kIdiomTransOff);
    PStr out = c->trans_text.p();
    if (n == 0 && Contains(T.p(), ';')) {
        const uint8_t semi[2] = {1, ';'}, dash[2] = {1, '-'};
        insert(out, semi, 1, kStrLimit);
        if (c->trans_start > 1) insert(T.p(), dash, 1, Globals().rule_variant == 1 ? kIdiomTrans - 1 : kStrLimit);
    }
    pappend(out, T.p(), kStrLimit);
    w.category = static_cast<uint16_t>(Le16(rec + kIdiomCat));
    // The swallowed words lose their text, so RemoveEmptyWords drops them later.
    for (int k = 1; k <= n; ++k)
        c->words[wi + k].text.b[0] = 0;
    if (n > 0) {
        F2sWord& last = c->words[wi + n];
        last.flags &= 0x1F;
        // The head keeps its own bits 5 to 7 but takes liaison class, bit 3 and bit 4 from the
        // last word, since that is where the idiom now ends: 0x41 and 0x0B give 0x4B.
        w.flags = static_cast<uint16_t>((w.flags & 0xE0) | (last.flags & 0x1F));
    }
    c->cur_word += n;
    if (c->trace_p) F2sTrace("%d mot(s) transcrit(s) /%s/\n", n + 1, ShowPhonemes(out).c_str());
    return true;
}

bool HasSpellMark(CPStr s) {
    return s[0] >= 2 && s[1] == kSpellMark && s[2] == kSpellMark;
}

bool IsHourWord(CPStr s) {
    if (pmatch_text(s, "h", 1) && s[0] == 1) return true;
    if (pmatch_text(s, ":", 1) && s[0] == 1) return true;
    if (Globals().rule_variant == 1) return s[0] == 7 && pmatch_text(s, "hhhashs", 1);
    return s[0] == 9 && HasSpellMark(s) && pmatch_text(s, "hhhashs", 3);
}

// A word outside the sentence or without leading digits gives 0, so an hour sign at the sentence
// end passes the test for less than 60. The cap stops the value at 999999 at most.
int LeadingNumber(int index, const F2sContext* c) {
    PField<36> t;
    GetWordText(index, c, t.p());
    long v = 0;
    for (int i = 1; i <= t.len() && t.b[i] >= '0' && t.b[i] <= '9' && v < 100000; ++i)
        v = v * 10 + (t.b[i] - '0');
    return static_cast<int>(v);
}

void LexiconsAndRules(int wi, F2sContext* c) {
    F2sWord& w = c->words[wi];
    const bool variant1 = Globals().rule_variant == 1;
    if ((!variant1 || (w.flags & 0x60) != 0) && LookupLexicon(w, c, true)) return;
    // Each round after a prefix shortens the word; the bound is the field.
    for (int round = 0; round < 40; ++round) {
        // Whole forms are looked up first in each round, so a stored word is not cut into prefix
        // and ending. LookupIdiom goes before the lexicon because it can take several words.
        if (LookupIdiom(wi, c) || LookupLexicon(c->words[wi], c, false)) return TailRules(c);
        F2sWord& v = c->words[wi];
        if (HasSpellMark(v.text.p())) {
            if (v.text.len() > 2) {
                SpellWord(v);
                v.category = 165;
                return LetterRules(v, c);
            }
            pset(v.text.p(), 36, "/");
            continue;
        }
        if (RewriteRoot(v.text.p(), c)) {
            if (!RewriteEnding(v, c) && DetachFinalS(v, c)) RewriteEnding(v, c);
            return LetterRules(v, c);
        }
        // The prefix is already in trans_text; the next round treats the shortened word as a new
        // one, lexicons included.
        if (TranscribePrefix(v.text.p(), c)) continue;
        if (RewriteEnding(v, c)) {
            if (LookupLexicon(v, c, false)) return TailRules(c);
            return LetterRules(v, c);
        }
        if (!DetachFinalS(v, c)) return LetterRules(v, c);
        if (LookupIdiom(wi, c) || LookupLexicon(c->words[wi], c, false)) return TailRules(c);
        F2sWord& u = c->words[wi];
        if (!RewriteEnding(u, c)) return LetterRules(u, c);
        if (LookupLexicon(u, c, false)) return TailRules(c);
        return LetterRules(u, c);
    }
}

} // namespace

// Returns the byte offset of the entry in the blob, not its index in jump, or -1 when the key is
// absent.
int LexiconFind(const F2sTable& jump, const F2sTable& blob, CPStr key) {
    const int i = Bisect(jump.count, key, [&](int m) { return blob.data + Le32(jump.rec(m)); });
    return i < 0 ? -1 : Le32(jump.rec(i));
}

int InitialFind(CPStr head) {
    const F2sTable& t = Tables().initial;
    return Bisect(t.count, head, [&](int m) { return t.rec(m); });
}

bool IdiomEntryMatches(int entry, CPStr text) {
    const F2sTable& t = Tables().idiom;
    if (entry < 1 || entry > t.count) return false;
    return pequal(t.rec(entry - 1), text);
}

bool IdiomKnows(CPStr text) {
    for (int e = 1; e <= Tables().idiom.count; ++e)
        if (IdiomEntryMatches(e, text)) return true;
    return false;
}

void GetWordText(int index, const F2sContext* c, PStr out) {
    if (index < 0 || index > c->word_count - 1) {
        out[0] = 0;
        return;
    }
    pcopy(out, 36, c->words[index].text.p());
}

void SpellWord(F2sWord& w) {
    PField<36> out;
    const F2sTable& t = Tables().letterReplace;
    CPStr s = w.text.p();
    for (int i = 3; i <= s[0]; ++i) {
        if (s[i] < 'a' || s[i] > 'z') continue;
        const int at = (s[i] - 'a') * kLetterReplaceRecord;
        // For this table count is a number of bytes, as the comparison with the byte offset shows.
        if (at + kLetterReplaceRecord > t.count) continue;
        pappend(out.p(), t.data + at, 30);
    }
    pcopy(w.text.p(), 36, out.p());
}

void ConvertToSpeech(int wi, F2sContext* c) {
    PStr T = c->trans_text.p();
    T[0] = 0;
    int cls = ClassifyWord(wi, c);
    if (c->roman_numerals == 0 && cls == 1) cls = 0;
    F2sWord& w = c->words[wi];
    if (c->prev_class == 2 && IsHourWord(w.text.p()) && (w.flags & 0x40) == 0 && LeadingNumber(wi + 1, c) < 60) {
        PField<36> before;
        GetWordText(wi - 2, c, before.p());
        std::string ph;
        // In "10:20:30" the first colon has no word two places before it and is said as the hour;
        // the second finds a colon there and is said as minutes.
        if (before.len() == 1 && before.b[1] == ':') {
            ParsePhonemes("minyt{e?}", &ph);
        } else {
            ParsePhonemes("{oe}r{e?}", &ph);
            w.category = 10;
        }
        pappend_text(T, ph, kStrLimit);
    } else if (cls == 1 || cls == 2) {
        if (cls == 1) RomanToArabic(wi, c);
        SayNumber(wi, T, c);
    } else {
        LexiconsAndRules(wi, c);
    }
    c->prev_class = cls;
    F2sWord& stored = c->words[wi];
    // Storing over an existing block would leak it, so the word is refused with exit code 16.
    if (stored.data != nullptr) {
        malloc_error("transcri, ConvertToSpeech (pas libre)");
        c->exit_code = 16;
        return;
    }
    // One length byte, T[0] codes and 5 spare bytes: 3 codes take a block of 9.
    stored.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(T[0]) + 6));
    if (stored.data == nullptr) {
        malloc_error("transcri, ConvertToSpeech (alloc)");
        c->exit_code = 16;
        return;
    }
    stored.data_size = static_cast<int16_t>(T[0] + 6);
    std::memcpy(stored.data, T, static_cast<size_t>(T[0]) + 1);
}

// Grows the block only when the new string does not fit, again with 5 bytes to spare. If realloc
// fails, the old block and its content stay valid and owned by the word.
bool SetWordData(F2sWord& w, CPStr t) {
    const int need = t[0] + 1;
    if (w.data == nullptr || w.data_size < need) {
        uint8_t* block = static_cast<uint8_t*>(std::realloc(w.data, static_cast<size_t>(need) + 5));
        if (block == nullptr) {
            malloc_error("SetWordData");
            return false;
        }
        w.data = block;
        w.data_size = static_cast<int16_t>(need + 5);
    }
    std::memmove(w.data, t, static_cast<size_t>(need));
    return true;
}

} // namespace f2s
