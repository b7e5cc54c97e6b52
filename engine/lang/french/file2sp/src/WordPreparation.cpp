// The fixed corrections of the analysed words around transcription, run by
// F2sAnalyse: FixSpecialWords over the sentence, then for each word the
// user dictionary, NormaliseLetters, SetLiaisonClass, MarkUnpronounceable
// and FixWordForms; after transcription RemoveEmptyWords. Also the small
// word helpers the other analysis stages share (Analysis.h).
//
// Texts stay within their 35 characters (inserts bounded); words outside
// the sentence are never read or written.
#include <cstdlib>
#include <cstring>

#include "file2sp/Analysis.h"

namespace f2s {
namespace {

// The functions rewrite w.text into spellings the transcription can read and set category and flag
// bits along the way. FixSpecialWords passes over the whole sentence first, since its cases depend
// on neighbours; the per-word steps then run in a fixed order. NormaliseLetters settles the last
// letter before SetLiaisonClass reads it, and FixWordForms tests the resulting class. A word to be
// spelled out gets two kLetterMark bytes in front, which later steps check for. RemoveEmptyWords
// closes the gaps that multi-word idioms leave after transcription.
constexpr const char* kVerbStarts[] = {"sav",   "sais",   "sait",   "aim",   "croi",
                                       "croy",  "veut",   "voul",   "veux",  "veulen",
                                       "voudr", "veuill", "fallai", "faudra"};
// Compared as whole words with the word three places before "bien", unlike kVerbStarts, which
// holds beginnings.
constexpr const char* kBeforeBien[] = {
    "mais", "et",   "ou",   "pourtant", "puis", "cependant", "donc",  "que",  "or",
    "kiy",  "mlle", "mhha", "mme",      "mmes", "mlles",     "mmhha", "mon",  "car",
    "ton",  "son",  "ma",   "ta",       "sa",   "notre",     "votre", "leur", "le",
    "la",   "liy",  "les",  "ce",       "cet",  "cette",     "ces"};
// Word beginnings that MarkUnpronounceable accepts. Three letters suffice by themselves; a pair
// from kGroups2 also needs a third letter of set 5.
constexpr const char* kGroups3[] = {"chl", "chr", "cht", "khm", "phl", "phr", "pht",
                                    "thl", "thr", "sch", "scl", "scr", "sgn", "sgr",
                                    "shr", "sph", "spl", "spr", "str", "tch"};
constexpr const char* kGroups2[] = {
    "bl", "br", "ck", "cl", "cn", "cr", "cs", "ct", "cz", "dj", "dr", "dw", "dz", "fj", "fl", "fr",
    "gl", "gn", "gr", "gs", "gw", "kl", "kn", "kr", "ks", "kv", "kw", "ll", "mn", "pf", "pl", "pn",
    "pr", "ps", "pt", "rw", "sb", "sc", "sf", "sg", "sk", "sl", "sm", "sn", "sp", "sq", "sr", "st",
    "sv", "sw", "tc", "tm", "tr", "ts", "tw", "tz", "vl", "vr", "wl", "wr", "zl", "zw"};

constexpr uint16_t kBit3 = 8, kBit4 = 0x10, kBit5 = 0x20, kBit6 = 0x40, kBit7 = 0x80;

void Put(F2sWord& w, std::string_view t) {
    pset(w.text.p(), 36, t);
}
bool Starts(CPStr s, std::string_view t) {
    return pmatch_text(s, t, 1);
}
// Digits and the byte 0xFD count; an empty text is no numeral.
bool Numeral(CPStr s) {
    if (s[0] == 0) return false;
    for (int i = 1; i <= s[0]; ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || s[i] == 0xFD)) return false;
    return true;
}
template <size_t N> bool OneOf(CPStr s, const char* const (&list)[N]) {
    for (const char* t : list)
        if (TextIs(s, t)) return true;
    return false;
}

} // namespace

int VerbStartCount() {
    return static_cast<int>(std::size(kVerbStarts));
}
int BeforeBienCount() {
    return static_cast<int>(std::size(kBeforeBien));
}
int ConsonantGroupCount(int letters) {
    return letters == 3 ? static_cast<int>(std::size(kGroups3))
                        : static_cast<int>(std::size(kGroups2));
}

// Compares the transcription, not the text, so it is false for a word that has no data yet.
bool FormIs(const F2sContext* c, int i, std::string_view t) {
    if (i < 0 || i >= c->word_count || c->words[i].data == nullptr) return false;
    return TextIs(c->words[i].data, t);
}

// Returns -1 outside the sentence, a value no stored category can have.
int CategoryOf(const F2sContext* c, int i) {
    return i >= 0 && i < c->word_count ? c->words[i].category : -1;
}

bool HasLetterMark(CPStr s) {
    return s[0] >= 2 && s[1] == kLetterMark && s[2] == kLetterMark;
}

// Does not look for an existing mark: callers test HasLetterMark first, otherwise the word would
// get four mark bytes.
void MarkForLetters(F2sWord& w) {
    const uint8_t mark[] = {kLetterMark, kLetterMark};
    insert_bytes(w.text.p(), mark, 2, 1, 35);
    w.category = kLetterCategory;
}

void FixSpecialWords(F2sContext* c) {
    const bool v1 = Variant1();
    const int n = c->word_count;
    bool seenBit6 = false;
    for (int i = 0; i < n; ++i) {
        F2sWord& w = c->words[i];
        // t points into the word itself, so tests further down see what Put has written. An "x"
        // turned into the multiplication word no longer matches the later test for 'x'.
        CPStr t = w.text.p();
        if (i > 0 && i < n - 1 && TextIs(t, "bien") &&
            (WordIs(c, i + 1, "que") || WordIs(c, i + 1, "kiy"))) {
            bool verb = false;
            for (const char* v : kVerbStarts)
                verb = verb || Starts(c->words[i - 1].text.p(), v);
            // In "mais je sais bien que" the word three places back is "mais", which is in the
            // list. With fewer than three words before "bien" there is nothing to check and the
            // verb is enough.
            if (verb && (i < 3 || OneOf(c->words[i - 3].text.p(), kBeforeBien))) Put(w, "bixwz");
        }
        if (TextIs(t, "x") && i > 0 && i < n - 1 && Numeral(c->words[i - 1].text.p()) &&
            Numeral(c->words[i + 1].text.p()))
            Put(w, "multipli\x82par");
        if (!v1) {
            if (TextIs(t, "ou") && (WordIs(c, i + 1, "sil") || WordIs(c, i + 1, "sils")))
                Put(w, "o\x81");
            if (TextIs(t, "ou") && WordIs(c, i + 1, "non") && (c->words[i + 1].flags & kBit3) == 0)
                Put(w, "o\x81");
            if (n == 2 && i == 0 && WordIs(c, 1, "::")) {
                if (TextIs(t, "tel"))
                    Put(w, "t\x89l");
                else if (TextIs(t, "ex"))
                    Put(w, "\x89x");
                else if (TextIs(t, "signe"))
                    Put(w, "sign\x89");
                else if (TextIs(t, "resume"))
                    Put(w, "resum\x89");
            }
            if (TextIs(t, "des") && WordIs(c, i + 2, "heures") &&
                (WordIs(c, i + 3, "que") || WordIs(c, i + 3, "kiy"))) {
                Put(w, "d\x82s");
                w.category = 54;
            }
        }
        // Tests the last three letters: in a text of length 5 the match starts at position 3. Such
        // words are exempt from letter marking.
        const bool hha = t[0] >= 3 && pmatch_text(t, "hha", t[0] - 2);
        if (!HasLetterMark(t) && !hha) {
            const bool consonants = t[0] > 1 && all_in_set8(t);
            const bool capitals =
                v1 && (w.flags & kBit7) != 0 && (w.flags & kBit6) == 0 && pchar(t, 2) != '\'';
            if (consonants || capitals) MarkForLetters(w);
        }
        if ((w.flags & kBit6) != 0 && !seenBit6) {
            // Set whether or not the word is rewritten, so only the first word with bit 6 can
            // become "\x85".
            seenBit6 = true;
            if (TextIs(t, v1 ? "zxo" : "a") && i + 1 < n &&
                Starts(c->words[i + 1].text.p(), "qu")) {
                Put(w, "\x85");
                w.category = 57;
            }
        }
        if ((w.flags & (kBit6 | kBit7)) != 0 && i > 0 && c->words[i - 1].text.len() > 1 &&
            (c->words[i - 1].flags & 0xE0) == kBit6 &&
            !(i + 1 < n && (c->words[i + 1].flags & (kBit5 | kBit6)) == (kBit5 | kBit6))) {
            // The length 3 form is the same single letter after the step above has put two marks
            // before it in this pass.
            if (t[0] == 1 || (t[0] == 3 && HasLetterMark(t))) {
                if (plast(t) == 'v')
                    Put(w, "cinkk");
                else if (plast(t) == 'x')
                    Put(w, "diss");
            }
        }
        // In variant 1, LexiconsAndRules consults the proper-name lexicon only for words with bit
        // 5 or 6; clearing bit 6 can therefore keep these words out of it.
        if (TextIs(t, "diz\x8Ame") || TextIs(t, "premiaire") || TextIs(t, "premi\x82r") ||
            TextIs(t, "cink\x8Ame") || TextIs(t, "dessambre"))
            w.flags &= static_cast<uint16_t>(~kBit6);
        if (Numeral(t) && i < n - 1) {
            // The unit is rewritten before its own turn in the loop, where a text made up of set 8
            // letters would be marked for spelling.
            F2sWord& u = c->words[i + 1];
            if (TextIs(u.text.p(), "ns"))
                Put(u, "nano\x80"
                       "egondes");
            else if (TextIs(u.text.p(), "mo"))
                Put(u, "m\x82gaoctets");
        }
    }
}

// Entries are 32 bytes, sorted by key: a length-prefixed key at 0 and its replacement at 16, each
// limited to 15 characters. A null table or a count of 0 leaves the word alone.
bool ApplyUserDictionary(F2sWord& w, const uint8_t* userdic, int count) {
    if (userdic == nullptr || count <= 0) return false;
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const uint8_t* e = userdic + static_cast<size_t>(mid) * 32;
        const int klen = e[0] > 15 ? 15 : e[0];
        const int cmp = -pcompare_bytes(w.text.p(), e + 1, klen);
        if (cmp == 0) {
            const bool letters = w.category == kLetterCategory;
            const int rlen = e[16] > 15 ? 15 : e[16];
            psub(w.text.p(), 36, e + 16, 1, rlen);
            // A replacement without marks is no longer to be spelled, so the category and flags of
            // the spelled form are dropped. SetLiaisonClass fills in the class afterwards.
            if (letters && !HasLetterMark(w.text.p())) {
                w.category = 0;
                w.flags = 0;
            }
            return true;
        }
        if (cmp < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

void NormaliseLetters(F2sWord& w) {
    PStr t = w.text.p();
    if (TextIs(t, "&")) {
        Put(w, "et");
        return;
    }
    for (int i = 1; i <= t[0]; ++i) {
        switch (t[i]) {
        case 'g':
            // The bound guarantees that t[i + 2] exists: "ghi" has length 3, and at i = 1 the test
            // 2 < 3 holds, giving "gui".
            if (i + 1 < t[0] && t[i + 1] == 'h' && (t[i + 2] == 'i' || t[i + 2] == 'e'))
                t[i + 1] = 'u';
            break;
        case 0x87:
            t[i] = 0x80;
            break;
        case 0x8D:
        case 0xA1:
            t[i] = 'i';
            break;
        case 0x91:
            t[i] = 0x82;
            break;
        case 0x95:
        case 0xA2:
            t[i] = 'o';
            break;
        case 0xA3:
            t[i] = 'u';
            break;
        case 0xA4:
        case 200: {
            const char* pair = t[i] == 0xA4 ? "gn" : "oe";
            // The second letter is inserted before the first replaces the code, so a full text
            // keeps its original byte. Skipping one position avoids examining the inserted letter.
            if (insert_bytes(t, reinterpret_cast<const uint8_t*>(pair) + 1, 1, i + 1, 35)) {
                t[i] = static_cast<uint8_t>(pair[0]);
                ++i;
            }
            break;
        }
        default:
            break;
        }
    }
}

// Puts a class derived from the last letter into the low three bits and keeps the other flags. An
// empty text or an unlisted letter gives 0.
void SetLiaisonClass(F2sWord& w) {
    int cls = 0;
    if (w.text.len() > 0) {
        switch (plast(w.text.p())) {
        case 'd':
        case 't':
            cls = 3;
            break;
        case 'z':
            cls = 2;
            break;
        case 'n':
            cls = 4;
            break;
        case 'p':
            cls = 7;
            break;
        case 'g':
            cls = 6;
            break;
        case 'r':
            cls = 5;
            break;
        case 's':
        case 'x':
            cls = 1;
            break;
        default:
            break;
        }
    }
    w.flags = static_cast<uint16_t>((w.flags & ~7u) | static_cast<unsigned>(cls));
}

void MarkUnpronounceable(F2sWord& w) {
    CPStr t = w.text.p();
    if (HasLetterMark(t) || t[0] < 3) return;
    const bool v1 = Variant1();
    // 224 means that bits 5, 6 and 7 are all set; variant 1 examines no other words.
    if (v1 && (w.flags & 0xFF) < 224) return;
    if (!InSet(t[1], 8) || !InSet(t[2], 8)) return;
    if (t[2] == 'h' && InSet(t[3], 5)) return;
    if (!v1 && InSet(t[1], 20)) return;
    for (const char* g : kGroups3)
        if (pmatch_text(t, g, 1)) return;
    for (const char* g : kGroups2)
        if (pmatch_text(t, g, 1) && InSet(t[3], 5)) return;
    MarkForLetters(w);
}

void FixWordForms(F2sContext* c, int i) {
    if (i < 0 || i >= c->word_count) return;
    const bool v1 = Variant1();
    F2sWord& w = c->words[i];
    PStr t = w.text.p();
    // For "je" with bit 4 set after the verb. The words are handled in ascending order, so the
    // next word is still "je" here and becomes "xje" only at its own turn.
    if (t[0] >= 2 && plast(t) == (v1 ? 0x82 : 'e') && InSet(t[t[0] - 1], 8) &&
        WordIs(c, i + 1, "je") && (c->words[i + 1].flags & kBit4) != 0) {
        t[t[0]] = 0x8A;
        w.category = 5;
    }
    // Bits 1 and 2 together are class 3, which SetLiaisonClass gives for the final "t", so it has
    // to run before this test.
    constexpr uint16_t kSaint = 1 | 2 | kBit3 | kBit6;
    if (HasLetterMark(t) && t[0] == 4 && pmatch_text(t, "st", 3) && (w.flags & kSaint) == kSaint)
        Put(w, "saint");
    // 11 is class 3 plus bit 3; bit 6 is gone.
    if (TextIs(t, "saint") && (w.flags & kSaint) == kSaint) w.flags = 11;
    if ((w.flags & kBit4) != 0) {
        if (TextIs(t, "je"))
            Put(w, "xje");
        else if (TextIs(t, "ce"))
            Put(w, "xce");
    }
    // 17 is bit 4 plus class 1, the class SetLiaisonClass derives from the final "s" at that
    // word's turn.
    if (WordIs(c, i + 1, "bis") && (w.flags & kBit5) != 0) c->words[i + 1].flags = 17;
    if (v1) {
        if (TextIs(t, "jean") && (w.flags & kBit6) == 0) Put(w, "djinn");
        RestoreAccents(w);
    }
}

void RemoveEmptyWords(F2sContext* c) {
    int i = 0;
    while (i < c->word_count) {
        if (c->words[i].text.len() > 0) {
            ++i;
            continue;
        }
        std::free(c->words[i].data);
        // The structs move down with their data pointers, and the last slot is then reset so that
        // no block has two owners. i stays put, because the word now at i has not been examined;
        // two empty words in a row are both removed.
        for (int k = i; k + 1 < c->word_count; ++k)
            c->words[k] = c->words[k + 1];
        c->words[c->word_count - 1] = F2sWord{};
        // word_origin runs parallel to words and must lose the same entry, if it reaches that far.
        if (i < c->origin_count) {
            std::memmove(c->word_origin + i, c->word_origin + i + 1,
                         static_cast<size_t>(c->origin_count - i - 1));
            --c->origin_count;
        }
        --c->word_count;
    }
}

} // namespace f2s
