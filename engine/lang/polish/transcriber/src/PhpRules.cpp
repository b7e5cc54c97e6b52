// The transcription of one Polish word (see PhpRules.h): the two lexicons,
// then the letter rules, one letter after the other, each looking at up to
// four letters before and after it. The word sits 8 bytes into a blank
// buffer, so every look-back and look-ahead falls on the buffer.
#include "polish/PhpRules.h"

#include <cstring>

#include "syk/SycMessage.h"

namespace pol {
namespace {

using uc = unsigned char;

// ISO 8859-2 letters of the rules.
constexpr uc kA = 0xB1, kC = 0xE6, kE = 0xEA, kL = 0xB3, kN = 0xF1, kO = 0xF3, kS = 0xB6,
             kZx = 0xBC, kZz = 0xBF;
// Blanks kept on both sides of the word. The rules look at most four letters away, so 8 is enough
// for the first and the last letter.
constexpr int kLead = 8;

// The test for zero is needed because strchr finds the terminator of the set when asked for a zero
// byte.
bool in(uc c, const char* set) {
    return c && std::strchr(set, static_cast<char>(c));
}

bool word_end(uc c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0;
}

// Holds the state of one word's transcription. Letters must be given from left to right, because
// letter_r leaves a flag that letter_z reads on the very next letter; an object must not be reused
// for another word, as start and length are fixed.
class Rules {
  public:
    Rules(const uc* w, int start, int length, const PolClasses& cl) : w_(w), start_(start), length_(length), cl_(cl) {}

    // The phonemes of the letter at index i (absolute in the buffer).
    int letter(int i, uc* out) {
        // A call writes none, one or two phonemes, so the caller's two bytes are enough. A digraph
        // is mostly written by its first letter, and the second then finds it through the
        // look-back and stays silent.
        i_ = i;
        const uc c = w_[i];
        int n = 0;
        auto put = [&](uc p) { out[n++] = p; };
        switch (c) {
        case 'a': case 'e': case 'j': case 'l': case 'm': case 'o': case 'p':
            put(c);
            break;
        case 'b':
            put(blank_or_vl(nx(1)) ? 'p' : 'b');
            break;
        case 'c':
            // Nothing is written for the c of "ch"; the h that follows gives the single x.
            if (nx(1) == 'h') break;
            put(nx(1) == 'i' ? kPhCi : nx(1) == 'z' ? kPhCz : 'c');
            break;
        case kC:
            put(kPhCi);
            break;
        case 'd':
            // The order matters: the forms before a blank or a voiceless letter come before the
            // general ones. In "widz" the d sees z and then a blank and gives 'c', and letter_z
            // drops the z because a d precedes it.
            if (nx(1) == 'z' && blank_or_vl(nx(2))) put('c');
            else if (nx(1) == 'z' && nx(2) == 'i') put(kPhDzi);
            else if (nx(1) == 'z') put(kPhDz);
            else if (nx(1) == kZx && blank_or_vl(nx(2))) put(kPhCi);
            else if (nx(1) == kZx) put(kPhDzi);
            else if (nx(1) == kZz && blank_or_vl(nx(2))) put(kPhCz);
            else if (nx(1) == kZz) put(kPhDzh);
            else put(blank_or_vl(nx(1)) ? 't' : 'd');
            break;
        case 'f':
            // A doubled f sounds once: the second one sees the first and writes nothing.
            if (pv(1) != 'f') put('f');
            break;
        case 'g':
            put(blank_or_vl(nx(1)) ? 'k' : nx(1) == 'i' ? kPhGPal : 'g');
            break;
        case 'h':
            put('x');
            break;
        case 'i':
            letter_i(put);
            break;
        case 'k':
            put(nx(1) == 'i' || nx(1) == 'j' ? kPhKPal : 'k');
            break;
        case kL:
            // The second of two such letters sounds only before a vowel, so the pair gives two w
            // there and one elsewhere.
            if (pv(1) == kL && vowel(nx(1))) put('w');
            else if (pv(1) != kL) put('w');
            break;
        case 'n':
            // The n softens before a consonant that is itself softened, either by an i after it or
            // by its own accent; the two-letter contexts must be tested before the plain ones.
            if (in(nx(1), "cnsz") && nx(2) == 'i') put(kPhNi);
            else if (in(nx(1), "cnsz")) put('n');
            else if (nx(1) == 'd' && (nx(2) == kZx || (nx(2) == 'z' && nx(3) == 'i'))) put(kPhNi);
            else if (nx(1) == 'd') put('n');
            else if (nx(1) == 'i' || nx(1) == kC || nx(1) == kS || nx(1) == kZx) put(kPhNi);
            else put('n');
            break;
        case kN:
            put(kPhNi);
            break;
        case kO:
            put('u');
            break;
        case 'r':
            put(letter_r());
            break;
        case 's':
            put(letter_s());
            break;
        case kS:
            put(kPhSi);
            break;
        case 't':
            // A doubled t at the end of a word sounds once: in "watt" the first t is written and
            // the second, before the blank, is not.
            if (!(pv(1) == 't' && nx(1) == ' ')) put('t');
            break;
        case 'u':
            put(letter_u());
            break;
        case 'w':
            put(letter_w());
            break;
        case 'y':
            // At the start of a word the y is a consonant only before a vowel; inside a word it is
            // one after a vowel.
            if (pv(1) == ' ' && vowel(nx(1))) put('j');
            else if (pv(1) == ' ') put('I');
            else put(vowel(pv(1)) ? 'j' : 'I');
            break;
        case 'z':
            if (uc z = letter_z()) put(z);
            break;
        case kZx:
            // After a d the digraph has already been written by the case of d; the next case works
            // the same way.
            if (pv(1) != 'd') put(blank_or_vl(nx(1)) ? kPhSi : kPhZi);
            break;
        case kZz:
            if (pv(1) != 'd') put(blank_or_vl(nx(1)) ? 'S' : 'Z');
            break;
        case kA:
        case kE:
            nasal(c == kA ? 'o' : 'e', c == kE, put);
            break;
        default:
            // An unknown byte becomes a blank, which later stages take for a word boundary.
            put(' ');
            break;
        }
        return n;
    }

  private:
    uc nx(int k) const { return w_[i_ + k]; }
    // The guard returns a blank below the start of the buffer, so a look-back there reads as the
    // start of a word.
    uc pv(int k) const { return i_ - k >= 0 ? w_[i_ - k] : ' '; }
    // In the letter table class 1 is a vowel and class 2 a voiceless consonant; the rules use no
    // other class.
    bool vowel(uc c) const { return cl_.letter[c] == 1; }
    bool voiceless(uc c) const { return cl_.letter[c] == 2; }
    bool blank_or_vl(uc c) const { return c == ' ' || voiceless(c); }
    bool word_is(const char* t) const {
        // The lengths must agree, so "si" does not match the beginning of "sial".
        const int n = static_cast<int>(std::strlen(t));
        return n == length_ && std::memcmp(w_ + start_, t, static_cast<size_t>(n)) == 0;
    }

    // Before a letter that is not a vowel the i is itself a vowel. Before a vowel it is either
    // silent, because the consonant has already been written soft, or a j: "pies" gives p, j, e,
    // s. The word "sial" must stay paired with letter_s, which keeps its s hard while the i gives
    // the j.
    template <class Put> void letter_i(Put& put) {
        const uc p = pv(1);
        if (!vowel(nx(1))) put('i');
        else if (in(p, "cnz")) return;
        else if (p == 's' && word_is("sial")) put('j');
        else if (p == 's') return;
        else if (in(p, "bdfhmprtw")) put('j');
        else if ((p == 'g' || p == 'k') && nx(1) == 'e') return;
        else if (p == 'g' || p == 'k') put('j');
        else if (p == 'l' && pv(2) == 'k' && nx(1) == 'e') {
            put('i');
            put('j');
        } else if (p == 'l') put('j');
        else put('i');
    }

    // Decides whether "rz" is one sound or two. For one sound S or Z is returned here and letter_z
    // drops the z; for two, r is returned and rzSplit_ makes letter_z write the z. In "marzł" the
    // n2 is ł and a blank follows, so the result is r and then z; in "lekarz" the blank after the
    // z gives a single S.
    uc letter_r() {
        // Cleared at each r, so a flag from an earlier one cannot reach a later z.
        rzSplit_ = false;
        const uc n2 = nx(2), n3 = nx(3);
        if (nx(1) != 'z') return 'r';
        const bool lln = n2 == 'l' || n2 == kL || n2 == 'n';
        if (n2 == 'i' || (n2 == kL && (n3 == ' ' || n3 == 'b')) ||
            (lln && vowel(n3) && pv(1) == 'a' && pv(2) == 'm') ||
            (lln && vowel(n3) && pv(1) == 'e' && pv(2) == 'i' && pv(3) == 'm')) {
            rzSplit_ = true;
            return 'r';
        }
        // Comes before the voiceless test, so l, ł or n after the digraph gives Z even when a
        // voiceless letter stands before it.
        if (lln) return 'Z';
        if (voiceless(pv(1)) || blank_or_vl(n2)) return 'S';
        return 'Z';
    }

    // Before i the s is soft by default; the tests in between pick out the beginnings and words
    // where it stays hard. They are tried in order and the first hit decides.
    uc letter_s() {
        const uc n2 = nx(2), n3 = nx(3), n4 = nx(4);
        if (nx(1) == 'z') return 'S';
        if (nx(1) != 'i') return 's';
        if (word_is("si")) return 's';
        if (pv(1) == ' ' && (n2 == 'm' || n2 == 's')) return 's';
        if (word_is("sial")) return 's';
        // Matches just "taksi" and "maksi": a blank, t or m, then "ak" before the s, and the end
        // of the word after the i.
        if (pv(4) == ' ' && (pv(3) == 't' || pv(3) == 'm') && pv(2) == 'a' && pv(1) == 'k' && n2 == ' ')
            return 's';
        if (pv(3) == ' ' && pv(2) == 'k' && pv(1) == 'o' && n2 == 'n' && n3 == 'u') return 's';
        if (n2 == 'l' && pv(1) != ' ') return kPhSi;
        // Word-initial "sil" stays hard at the word's end, before a vowel other than i, or before
        // "ik": "silos" and "silikon" give s, while "silnik" falls through to the soft phoneme.
        if (n2 == 'l' && pv(1) == ' ' &&
            (n3 == ' ' || (vowel(n3) && n3 != 'i') || (n3 == 'i' && n4 == 'k')))
            return 's';
        if (n2 == 'n' && pv(1) == ' ' && (n3 == 'u' || (n3 == 'o' && n4 == 'l'))) return 's';
        return kPhSi;
    }

    // After a or e the u is normally the glide w, as in "auto"; the exceptions are words where the
    // two letters belong to different syllables.
    uc letter_u() {
        const uc p1 = pv(1), p2 = pv(2), p3 = pv(3), p4 = pv(4);
        if (p1 == 'a') {
            // Each pair is read backwards from the a: first the letter just before it, then the
            // one before that. So "rp" stands for "pra", and "n " for "na" at the start of a word,
            // which keeps the u in "nauka".
            static const char* const kPairs[] = {"rp", "nd", "nu", "ne", "ze", "no", "na", "ny", "n "};
            bool pair = p2 == 'z' && p3 == 'o' && p4 == 'p';
            for (const char* q : kPairs)
                pair = pair || (p2 == static_cast<uc>(q[0]) && p3 == static_cast<uc>(q[1]));
            if (pair) return 'u';
            // Initial "zau" keeps its vowel except before t: "zaufać" gives u, "zautomatyzować"
            // gives w.
            if (p2 == 'z' && p3 == ' ' && nx(1) != 't') return 'u';
            return 'w';
        }
        if (p1 == 'e') {
            // Endings and beginnings that keep the vowel: "muzeum" has "eum" before a blank and
            // gives u, while "Europa" meets none of them and gives w.
            if ((p2 == 'z' && p3 == 'r') || p2 == 'i' || (nx(1) == 's' && nx(2) == ' ') ||
                (nx(1) == 'm' && nx(2) == ' ') || (nx(1) == 's' && nx(2) == 'z'))
                return 'u';
            return 'w';
        }
        return 'u';
    }

    // The w devoices before a blank or a voiceless letter and also, when a vowel follows, after a
    // voiceless consonant. The returns are ordered: from the third test on, the next letter is
    // known to be a vowel.
    uc letter_w() {
        const uc p1 = pv(1), p2 = pv(2);
        if (blank_or_vl(nx(1))) return 'f';
        if (!vowel(nx(1))) return 'v';
        if (p1 == kC && p2 != 'r') return 'f';
        if (p1 != kC && voiceless(p1)) return 'f';
        const bool liquid = p1 == 'l' || p1 == kL || p1 == 'r';
        // The voiceless letter may stand one further back, behind l, ł or r, unless an n precedes
        // the group.
        if (liquid && voiceless(p2) && pv(3) != 'n') return 'f';
        if (liquid) return 'v';
        // The letter before is here the second half of a digraph, so the s or c in front of it
        // decides: in "czwarty" the z follows a c and the w gives f.
        if ((in(p1, "bdgz") || p1 == kZx || p1 == kZz) && (p2 == 's' || p2 == 'c')) return 'f';
        return 'v';
    }

    // Returns 0 when the letter before has already written the sound. Otherwise z gives s before a
    // blank or voiceless letter, z before other letters, and before i is soft apart from the
    // contexts listed.
    uc letter_z() {
        const uc p1 = pv(1), p2 = pv(2), p3 = pv(3), p4 = pv(4), n2 = nx(2);
        if (in(p1, "cds")) return 0;
        if (p1 == 'r') {
            // Must be asked right after letter_r, which decided whether this z sounds; the flag is
            // used up here.
            if (!rzSplit_) return 0;
            rzSplit_ = false;
            return nx(1) == 'i' ? kPhZi : 'z';
        }
        if (blank_or_vl(nx(1))) return 's';
        if (nx(1) != 'i') return 'z';
        // A prefix z before an i that starts the stem stays hard: "zignorować" has g after the i
        // and gives z, while "zima" has m and gives the soft phoneme.
        if (p1 == ' ' && (in(n2, "dglnrst") || n2 == kS)) return 'z';
        if (p1 == ' ') return kPhZi;
        if (p1 == 'e') {
            // Prefixes ending in z are recognised by the letters back to the blank: in
            // "dezinfekcja" the e, d and blank before the z keep it hard.
            if ((p2 == 'd' && p3 == ' ') || (p2 == 'd' && p3 == 'z' && p4 == ' ') ||
                (p2 == 'b' && p3 == ' ' && n2 != 'k') ||
                (p2 == 'i' && p3 == 'n' && p4 == ' ' && (n2 == 's' || n2 == 'd')) ||
                (p2 == 'b' && p3 == 'u' && p4 == ' ' && n2 == 'm'))
                return 'z';
            return kPhZi;
        }
        if (p1 == 'o' && p2 == 'r' && p3 == ' ') return 'z';
        return kPhZi;
    }

    // Writes the plain vowel and, in most contexts, a nasal consonant suited to the next letter.
    // The two letters differ at the word's end: "są" gives s, o, N, but a final ę gives e alone.
    template <class Put> void nasal(uc vowelPh, bool isE, Put& put) {
        const uc n1 = nx(1), n2 = nx(2), n3 = nx(3);
        put(vowelPh);
        if (n1 == 'c') put(n2 == 'i' ? kPhNi : 'N');
        else if (n1 == 'd') put(n2 == kZx || (n2 == 'z' && n3 == 'i') ? kPhNi : 'N');
        else if (!isE && (n1 == 'l' || n1 == 'm' || n1 == kL)) return;
        else if (isE && (n1 == 'l' || n1 == ' ' || n1 == kL)) return;
        else if (n1 == kC) put(kPhNi);
        else put('N');
    }

    const uc* w_;
    int start_, length_;
    const PolClasses& cl_;
    int i_ = 0;
    bool rzSplit_ = false;
};

// The transcription text of an exception line: after the key's blanks,
// blanks and tabs inside ignored.
int append_transcription(uc* ph, int pos, const char* t, int len) {
    // Stops at the end of the buffer, so a long line is cut and not written past it.
    for (int i = 0; i < len && pos < kPhpBuffer; ++i)
        if (t[i] != ' ' && t[i] != '\t') ph[pos++] = static_cast<uc>(t[i]);
    return pos;
}

void trace(const char* text) {
    SycMessage(SYC_TRACE, "%s", text);
}

} // namespace

// Must keep the same idea of a line as php_load_lines, so that a text passed here is taken whole
// by the loader. The checks run on one line at a time and the first failure is returned.
const char* php_lexicon_damage(const char* text, int width, int capacity) {
    const char* p = text ? text : "";
    int lines = 0;
    while (*p) {
        while (*p == '\r' || *p == '\n')
            ++p;
        if (!*p) break;
        size_t n = 0;
        while (p[n] && p[n] != '\r' && p[n] != '\n')
            ++n;
        if (p[0] == ' ' || p[0] == '\t') return "a line without its key";
        if (n >= static_cast<size_t>(width)) return "a line longer than the table's lines";
        // A last line without a line end counts as cut, although php_load_lines itself would
        // accept it.
        if (!p[n]) return "the last line is cut (no line end)";
        // A line is counted only after its other checks, and exactly `capacity` lines pass: with
        // 200 allowed, the 201st is refused.
        if (++lines > capacity) return "more lines than the table holds";
        p += n;
    }
    return nullptr;
}

int php_load_lines(PhpLexicon* t, const char* text) {
    t->count = 0;
    const char* p = text ? text : "";
    while (t->count < t->capacity) {
        while (*p == '\r' || *p == '\n')
            ++p;
        size_t n = 0;
        while (p[n] && p[n] != '\r' && p[n] != '\n')
            ++n;
        // Line ends were skipped above, so n is 0 only at the end of the text. The width test
        // leaves room for a zero: with a width of 81, at most 80 characters are copied.
        if (n == 0 || n >= static_cast<size_t>(t->width)) break;
        char* rec = t->lines + static_cast<size_t>(t->count) * t->width;
        std::memset(rec, 0, static_cast<size_t>(t->width));
        std::memcpy(rec, p, n);
        t->lengths[t->count++] = static_cast<int>(n);
        p += n;
    }
    return t->count;
}

// Later rules rely on this form: "taxi" becomes "taksi", which letter_s recognises as an
// exception. A letter that does not fit is dropped and the position stays.
int php_normalise_letter(unsigned char* letters, int position, unsigned char c) {
    auto put = [&](unsigned char b) {
        if (position < kPhpBuffer) letters[position++] = b;
    };
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0xA1: c = kA; break;
    case 0xC6: c = kC; break;
    case 0xCA: c = kE; break;
    case 0xA3: c = kL; break;
    case 0xD1: c = kN; break;
    case 0xD3: c = kO; break;
    case 0xA6: c = kS; break;
    case 0xAC: c = kZx; break;
    case 0xAF: c = kZz; break;
    default: break;
    }
    if (c == 'x') {
        put('k');
        put('s');
    } else if (c == 'q') {
        put('k');
    } else if (c == 'v') {
        put('w');
    } else {
        put(c);
    }
    return position;
}

int php_transcribe(unsigned char* ph, int pos, unsigned char* work, const unsigned char* letters,
                   int letterCount, const PolClasses& cl, const PhpLexicon& dict,
                   const PhpLexicon& dips) {
    // The whole buffer is blanked, so no letter of an earlier word can be seen by the look-ahead.
    std::memset(work, ' ', kPhpBuffer);
    // At most 1024 - 16 = 1008 letters, which leaves 8 blanks after the longest word.
    const int copy = letterCount < kPhpBuffer - 2 * kLead ? letterCount : kPhpBuffer - 2 * kLead;
    if (copy > 0) std::memcpy(work + kLead, letters, static_cast<size_t>(copy));
    // The position itself is cut back, so the caller goes on with a shorter string.
    if (pos > kPhpMaxPhonemes) {
        trace("Error : too many phonemes at the input of php_transcribe ! \n");
        return kPhpMaxPhonemes;
    }
    if (copy <= 0) return pos;
    const char* word = reinterpret_cast<const char*>(work + kLead);
    int length = 0;
    while (length < copy && !word_end(work[kLead + length]))
        ++length;

    // Function-word lexicon: a mark and a blank in front of the phonemes.
    for (int l = 0; l < dips.count; ++l) {
        const char* line = dips.line(l);
        // k is the length of the key and m the place of the mark behind the blanks.
        int k = 0;
        while (k < dips.lengths[l] && line[k] != ' ' && line[k] != '\t')
            ++k;
        int m = k;
        while (m < dips.lengths[l] && (line[m] == ' ' || line[m] == '\t'))
            ++m;
        bool match;
        // A star in front compares the word's end, a star behind its beginning, and a key without
        // one the whole word. With "*ego" k is 4, so the last 3 letters are compared; the length
        // test keeps memcmp inside the word.
        if (k > 0 && line[0] == '*')
            match = length >= k - 1 && std::memcmp(word + length - (k - 1), line + 1, static_cast<size_t>(k - 1)) == 0;
        else if (k > 0 && line[k - 1] == '*')
            match = length >= k - 1 && std::memcmp(word, line, static_cast<size_t>(k - 1)) == 0;
        else
            match = k == length && std::memcmp(word, line, static_cast<size_t>(k)) == 0;
        if (!match) continue;
        if (m < dips.lengths[l] && pos + 2 <= kPhpBuffer) {
            ph[pos++] = static_cast<uc>(line[m]);
            ph[pos++] = ' ';
        }
        if (pos > kPhpMaxPhonemes)
            trace("Warning : dictionary search (chinks n chunks) in php_transcribe has generated too many phonemes ! \n");
        // The first matching line wins, even one without a mark, so the order of the lines in the
        // file counts.
        break;
    }

    // Phonetic exception lexicon: a whole word, or a beginning and then the rules.
    int first = 0;
    for (int l = 0; l < dict.count; ++l) {
        const char* line = dict.line(l);
        const int ll = dict.lengths[l];
        int i = 0;
        bool whole = false, begin = false;
        // i may reach `length`, where the key's blank or star is expected. A key that ends there
        // without either matches nothing, and "kot*" also matches "kot" itself.
        for (; i <= length && i < ll; ++i) {
            const char k = line[i];
            if (i == length && (k == ' ' || k == '\t')) {
                whole = true;
                break;
            }
            if (k == '*') {
                begin = true;
                break;
            }
            if (i == length || k != word[i]) break;
        }
        if (!whole && !begin) continue;
        int t = i + (begin ? 1 : 0);
        while (t < ll && (line[t] == ' ' || line[t] == '\t'))
            ++t;
        pos = append_transcription(ph, pos, line + t, ll - t);
        if (pos > kPhpMaxPhonemes) {
            trace("Warning : dictionary search (exceptions) in php_transcribe has generated too many phonemes ! \n");
            return pos;
        }
        if (whole) return pos;
        // The rules go on after the letters covered by the key: with a line "auto* awto" the word
        // "autobus" takes "awto" from the line and starts the rules at the b. They still see the
        // earlier letters, as the whole word is in the buffer.
        first = i;
        break;
    }

    // Only the number of letters processed is reduced; Rules gets the full length for its
    // whole-word tests.
    int ruled = length;
    if (ruled > kPhpMaxPhonemes) {
        trace("Warning : php_transcribe has too big input : decreasing it ! \n");
        ruled = kPhpMaxPhonemes;
    }
    Rules rules(work, kLead, length, cl);
    for (int i = first; i < ruled; ++i) {
        uc out[2];
        const int n = rules.letter(kLead + i, out);
        for (int k = 0; k < n && pos < kPhpBuffer; ++k)
            ph[pos++] = out[k];
        // Tested after a letter's phonemes are written, so the result may pass kPhpMaxPhonemes
        // slightly but not kPhpBuffer.
        if (pos > kPhpMaxPhonemes) {
            trace("Warning : php_transcribe can generate too many phonemes : Forcing output from the grapheme to phoneme transcription loop ! \n");
            break;
        }
    }
    return pos;
}

} // namespace pol
