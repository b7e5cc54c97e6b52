// Numbers and roman numerals of file2sp: ClassifyWord says whether a word
// is a number, a roman numeral or an ordinary word; RomanToArabic rewrites
// a numeral as digits; SayNumber writes a number's phonemes straight into
// the transcription (groups of three digits up to thousands of milliards,
// the three dialects of 70 to 99, the ordinal forms 2e, 3ème), and sets the
// word's category and liaison class. Called by ConvertToSpeech.
#include <cstring>
#include <string>

#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {
namespace {

// Expands phoneme notation into the code string the rest of the code compares and joins. Each
// braced name must become a single byte, since later tests take the last two bytes and match them
// against pairs such as v{in}.
std::string Ph(const char* text) {
    std::string s;
    ParsePhonemes(text, &s);
    return s;
}

// The built-in number words 0 to 20.
const std::string& Word(int n) {
    // Entry 0 is empty so that a round ten adds nothing: 30 is Tens(3) + Word(0). The list runs
    // past 10 because 75 may be said as 60 + 15. Indexes outside the range fall back to the empty
    // entry.
    static const std::string kWords[21] = {
        "",          Ph("e{un}"),     Ph("d{eu}"),   Ph("trw{aa}"), Ph("katr{e?}"), Ph("s{in}"),
        Ph("si"),    Ph("s{ee}t"),    Ph("{hu}i"),   Ph("n{oe}f"),  Ph("di"),       Ph("e{on}z"),
        Ph("duz"),   Ph("tr{ee}z"),   Ph("kat{oo}rz"), Ph("k{in}z"), Ph("s{ee}z"),  Ph("diss{ee}t"),
        Ph("diz{hu}i"), Ph("dizn{oe}f"), Ph("v{in}t"),
    };
    return kWords[n < 0 || n > 20 ? 0 : n];
}

// Entries 0 and 1 are empty because Group takes everything up to 20 from Word.
const std::string& Tens(int t) {
    static const std::string kTens[10] = {"", "", Ph("v{in}t"), Ph("tr{an}t"), Ph("kar{an}t"),
                                          Ph("s{in}k{an}t"), Ph("swas{an}t"), Ph("s{ee}pt{an}t"),
                                          Ph("{hu}it{an}t"), Ph("non{an}t")};
    return kTens[t < 0 || t > 9 ? 0 : t];
}

// Made at the first number, not at the start of every engine whatever its
// language.
struct NumberWords {
    std::string hundred = Ph("s{an}"), zero = Ph("zero"), thousand = Ph("mil"),
                million = Ph("milj{on}"), milliard = Ph("miljar"), ordinal = Ph("j{ee}m{e?}"),
                fourScore = Ph("katr{e+}v{in}");
};

const NumberWords& W() {
    static const NumberWords w;
    return w;
}

// The size test must come first: with a tail longer than s the unsigned subtraction would wrap
// round.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Needs no size test, since compare clamps the length when s is shorter than head.
bool StartsWith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

// A character that is no digit counts as 0, so stray text inside a number still fills a place.
int Digit(char ch) {
    return ch >= '0' && ch <= '9' ? ch - '0' : 0;
}

bool IsDigit(uint8_t ch) {
    return ch >= '0' && ch <= '9';
}

// Says one group of one to three digits. An empty result means either 000 or a bare 1 before
// "thousand", and SayNumber has to tell the two apart. Joined forms keep the linking e of Word(1):
// 21 is v{in}t + e{un}.
std::string Group(const std::string& digits, bool beforeThousand, int dialect) {
    std::string out, d = digits;
    bool hundreds = false;
    if (d.size() == 3) {
        const int h = Digit(d[0]);
        if (h == 1) out += W().hundred;
        else if (h == 4) out += Ph("katr{e+}") + W().hundred;
        else if (h != 0) out += Word(h) + W().hundred;
        // Set for every three-digit group, even when its first digit is 0. That keeps 000 silent
        // instead of "zero", and makes 001 return {un} where a lone 1 before "thousand" returns
        // nothing.
        hundreds = true;
        d.erase(0, 1);
    }
    int u = 0;
    for (const char ch : d)
        u = u * 10 + Digit(ch);
    if (u == 0) {
        if (!beforeThousand && !hundreds) out += W().zero;
    } else if (u <= 20) {
        std::string w = Word(u);
        // Drops the linking e, which belongs only after a ten as in 21: a plain 1 is just {un}.
        if (u == 1) w.erase(0, 1);
        if (u == 11) {
            // An 11 that opens the group gets the mark ' in place of its linking e. After
            // hundreds, or before "thousand", the e simply goes.
            if (!beforeThousand && !hundreds) w[0] = '\'';
            else w.erase(0, 1);
        }
        // The final t of v{in}t is kept for 21 to 29, which use Tens(2), but not for 20 itself.
        if (u == 20) w.pop_back();
        out += w;
    } else if (u < 60) {
        out += Tens(u / 10) + Word(u % 10);
    } else if (u < 70) {
        out += Tens(6) + Word(u - 60);
    } else if (u < 80) {
        // Dialect 1789 counts on from sixty, so 75 is Tens(6) + Word(15); the others say Tens(7) +
        // Word(5).
        out += dialect == 1789 ? Tens(6) + Word(u - 60) : Tens(7) + Word(u - 70);
    } else if (u < 90) {
        out += dialect == 2002 ? Tens(8) + Word(u - 80) : W().fourScore + Word(u - 80);
    } else {
        // Dialect 1789 counts on from four-score, so 95 is fourScore + Word(15); the others say
        // Tens(9) + Word(5).
        out += dialect == 1789 ? W().fourScore + Word(u - 80) : Tens(9) + Word(u - 90);
    }
    if (u == 1 && beforeThousand && !hundreds) out.clear();
    // Removes the linking e that 21 keeps: fourScore + e{un} loses its second-last byte and ends
    // in {in}{un}. The next line does the same for 91, whose e{on}z is three bytes long.
    if (u == 81 && dialect != 2002 && out.size() >= 2) out.erase(out.size() - 2, 1);
    if (u == 91 && dialect == 1789 && out.size() >= 3) out.erase(out.size() - 3, 1);
    return out;
}

// Replaces the low three bits, the liaison class, and leaves the higher flag bits as they were.
void SetClass(F2sWord& w, unsigned bits) {
    w.flags = static_cast<uint16_t>((w.flags & ~7u) | bits);
}

// Reads the end of the finished phonemes rather than the digits, so one rule serves 5, 25 and
// 1005. It may also lengthen o, and MakeOrdinal depends on the consonants added here.
void FinishNumber(int wi, std::string& o, F2sContext* c) {
    F2sWord& w = c->words[wi];
    const std::string l2 = o.size() >= 2 ? o.substr(o.size() - 2) : o;
    const uint8_t last = o.empty() ? 0 : static_cast<uint8_t>(o.back());
    if (o.size() > 2 && l2 == W().hundred && o[o.size() - 3] != 'l') {
        // A multiplied hundred: 200 is d{eu}s{an}, longer than two bytes. A bare 100 is exactly
        // s{an} and goes on to category 89.
        w.category = 90;
        SetClass(w, 1);
    } else if (EndsWith(o, Ph("{e+}v{in}")) || last == kPhEu || last == kPhAa) {
        // 80 must be caught here, before the v{in} test below, or it would get the category and
        // class of 20.
        w.category = 86;
        SetClass(w, 1);
    } else if (l2 == Ph("v{in}") || l2 == W().hundred) {
        w.category = 89;
        SetClass(w, 3);
    } else if (last == kPhUn) {
        w.category = 87;
        SetClass(w, 4);
    } else if (l2 == Ph("s{in}")) {
        w.category = 88;
        // The final consonant is added only where the number ends: 5 gains k here, while the five
        // in 500 was already written without it. 6 and 10 gain s and 8 gains t in the same way.
        o += 'k';
    } else if (l2 == "si" || l2 == "di") {
        w.category = 88;
        o += 's';
    } else if (l2 == Ph("{hu}i")) {
        w.category = 88;
        o += 't';
    } else {
        w.category = 86;
    }
    // l2 and last still describe the ending before any consonant was added. This gives the final e
    // to numbers such as 30, 11 and 1000.
    if (l2 == Ph("{an}t") || last == 'z' || last == 'l') o += static_cast<char>(kPhE);
    // Before certain unit words a final {un} turns into yn, so 21 followed by h ends in eyn. next
    // is a length-prefixed string, so next[0] == 1 means a one-letter word.
    if (last == kPhUn && wi + 1 < c->word_count) {
        CPStr next = c->words[wi + 1].text.p();
        const bool unit = (next[0] == 1 && (next[1] == 'h' || next[1] == 's')) ||
                          (next[0] == 4 && next[1] == kSpellMark && next[2] == kSpellMark && next[3] == 'm' &&
                           next[4] == 'n');
        if (unit) {
            o.pop_back();
            o += "yn";
            w.flags = 0;
        }
    }
}

// Must run after FinishNumber: it overrides the category and flags set there and matches the
// endings left there, such as sis for 6.
void MakeOrdinal(int wi, std::string& o, F2sContext* c) {
    F2sWord& w = c->words[wi];
    w.category = 24;
    w.flags = 0;
    const uint8_t last = o.empty() ? 0 : static_cast<uint8_t>(o.back());
    auto dropLast = [&o] {
        if (!o.empty()) o.pop_back();
    };
    // A compound ending in 1, such as 21, 81 or 101, swaps {un} for yn before the ordinal ending.
    // A plain 1 has only the mark ' before its {un} and takes the next branch.
    if (EndsWith(o, Ph("e{un}")) || EndsWith(o, Ph("{in}{un}")) || EndsWith(o, Ph("{an}{un}")) ||
        EndsWith(o, Ph("l{un}"))) {
        dropLast();
        o += "yn" + W().ordinal;
    } else if (last == kPhUn) {
        o += static_cast<char>(kPhEKept);
    } else if (EndsWith(o, Ph("d{eu}")) || EndsWith(o, Ph("trw{aa}"))) {
        o += "z" + W().ordinal;
    } else if (EndsWith(o, Ph("katr{e?}"))) {
        dropLast();
        o += "i" + W().ordinal;
    } else if (EndsWith(o, "sis") || EndsWith(o, "dis")) {
        // The s that FinishNumber added becomes z: 6 goes from sis to siz plus the ending.
        dropLast();
        o += "z" + W().ordinal;
    } else if (EndsWith(o, Ph("n{oe}f"))) {
        dropLast();
        o += "v" + W().ordinal;
    } else if (EndsWith(o, Ph("v{in}")) || EndsWith(o, W().hundred)) {
        o += "t" + W().ordinal;
    } else if (EndsWith(o, W().milliard)) {
        o += "d" + W().ordinal;
    } else if (EndsWith(o, W().million)) {
        dropLast();
        o += Ph("{oo}n") + W().ordinal;
    } else if (last == 'k' || last == 't') {
        // 5 and 8 arrive here with the k or t from FinishNumber, and 7 with its own t, so nothing
        // is dropped.
        o += W().ordinal;
    } else {
        // Mostly removes the final e that FinishNumber added: 30 loses it and becomes tr{an}t plus
        // the ending.
        dropLast();
        o += W().ordinal;
    }
}

// Index -1 yields 1, which is below the 0xE0 limit in ClassifyWord, so the first word of a
// sentence is not turned down for lack of a left neighbour.
int WordFlagsByte(int i, const F2sContext* c) {
    if (i < 0 || i > c->word_count) return 1;
    return c->words[i].flags & 0xFF;
}

// Words spelled wholly with numeral letters that must stay words. The literals are split after
// \xFE where a c or d follows, because a hex escape would swallow that letter as another digit.
bool InExclusionList(CPStr s) {
    static const char* const kDefault[] = {"midi", "\xFE\xFEvx", "\xFE\xFE" "div", "ici", "mimi", "dix",
                                           "\xFE\xFE" "dm", "vil"};
    static const char* const kOther[] = {"il", "mi", "ci", "id", "midi", "\xFE\xFEvx", "ici", "\xFE\xFE" "cc",
                                         "mimi", "dix", "\xFE\xFE" "dm", "vil", "div", "\xFE\xFE" "div"};
    const bool variant1 = Globals().rule_variant == 1;
    const char* const* list = variant1 ? kDefault : kOther;
    const size_t n = variant1 ? std::size(kDefault) : std::size(kOther);
    for (size_t i = 0; i < n; ++i)
        if (s[0] == std::strlen(list[i]) && std::memcmp(s + 1, list[i], s[0]) == 0) return true;
    return false;
}

int Count(CPStr s, uint8_t ch) {
    int n = 0;
    for (int i = 1; i <= s[0]; ++i)
        n += s[i] == ch;
    return n;
}

// Judges a numeral by its shape alone: at least three letters besides spell marks, no repeated v,
// l or d, and no two smaller letters before a larger one.
bool AlternativeRoman(CPStr s) {
    int letters = 0;
    for (int i = 1; i <= s[0]; ++i)
        letters += s[i] != kSpellMark;
    if (letters < 3) return false;
    if (Count(s, 'v') > 1 || Count(s, 'l') > 1 || Count(s, 'd') > 1) return false;
    for (const char* run : {"ii", "iii"}) {
        const int p = pfind_text(s, run, 1);
        // Rejects forms such as iix. The test against 0 is needed because strchr also finds the
        // terminating zero of its string.
        if (p != 0 && std::strchr("xlcdm", pchar(s, p + static_cast<int>(std::strlen(run)))) != nullptr &&
            pchar(s, p + static_cast<int>(std::strlen(run))) != 0)
            return false;
    }
    const char order[] = "ivxlcdm";
    for (int k = 2; k < 7; ++k) {
        const int p = pfindchar(s, static_cast<uint8_t>(order[k]), 1);
        // With p at 3 or more, both s[p - 1] and s[p - 2] are letters and not the length byte. vix
        // fails here: v and i both stand before the larger x.
        if (p < 3) continue;
        auto before = [&](uint8_t ch) {
            const char* at = std::strchr(order, ch);
            return ch != 0 && at != nullptr && at - order < k;
        };
        if (before(s[p - 1]) && before(s[p - 2])) return false;
    }
    return true;
}

int RomanValue(uint8_t ch) {
    switch (ch) {
    case 'i': return 1;
    case 'v': return 5;
    case 'x': return 10;
    case 'l': return 50;
    case 'c': return 100;
    case 'd': return 500;
    case 'm': return 1000;
    default: return 0;
    }
}

} // namespace

// Returns 2 for a number, 1 for a roman numeral and 0 for an ordinary word. A digit-led word with
// one of the listed endings, such as 1er, does not return 2 but goes on to the later tests.
int ClassifyWord(int wi, F2sContext* c) {
    CPStr s = c->words[wi].text.p();
    const int n = s[0];
    if (n > 0 && IsDigit(s[1])) {
        const bool variant1 = Globals().rule_variant == 1;
        const bool suffixed = (n >= 2 && pmatch_text(s, "er", n - 1)) ||
                              (n >= 3 && (pmatch_text(s, "ere", n - 2) || pmatch_text(s, "bre", n - 2) ||
                                          (variant1 && pmatch_text(s, "\x8Are", n - 2)) ||
                                          (!variant1 && pmatch_text(s, "ERE", n - 2))));
        if (!suffixed) return 2;
    }
    if (InExclusionList(s)) return 0;
    const int from = n >= 2 && s[1] == kSpellMark && s[2] == kSpellMark ? 3 : 1;
    for (int i = from; i <= n; ++i)
        if (!InSet(s[i], 19)) return 0;
    // Variant 0 decides by shape only. Other variants ignore the shape and ask that the word's
    // flags reach 0xE0 while those of both neighbours stay below it.
    if (Globals().rule_variant == 0) return AlternativeRoman(s) ? 1 : 0;
    if (c->words[wi].flags < 0xE0) return 0;
    if (WordFlagsByte(wi - 1, c) >= 0xE0 || WordFlagsByte(wi + 1, c) >= 0xE0) return 0;
    if (wi > 0 && c->words[wi - 1].text.len() > 0 && InSet(plast(c->words[wi - 1].text.p()), 20)) return 0;
    if (wi + 1 < c->word_count && c->words[wi + 1].text.len() > 0 && InSet(c->words[wi + 1].text.b[1], 20))
        return 0;
    return 1;
}

// Overwrites the word with its decimal digits. A letter smaller than its right neighbour is
// subtracted: xiv gives 10 - 1 + 5 = 14.
void RomanToArabic(int wi, F2sContext* c) {
    PStr s = c->words[wi].text.p();
    if (s[0] >= 2 && s[1] == kSpellMark && s[2] == kSpellMark) pdelete(s, 1, 2);
    long sum = 0;
    for (int i = 1; i <= s[0]; ++i) {
        const int v = RomanValue(s[i]);
        sum += i < s[0] && v < RomanValue(s[i + 1]) ? -v : v;
    }
    if (sum < 0) sum = 0;
    pset(s, 36, std::to_string(sum));
}

// Appends to what out already holds, whereas SayNumber clears its output first.
void SayNumberGroup(CPStr digits, bool beforeThousand, PStr out, int dialect) {
    pappend_text(out, Group(pstr_text(digits), beforeThousand, dialect), kStrLimit);
}

void SayNumber(int wi, PStr outStr, F2sContext* c) {
    std::string d = pstr_text(c->words[wi].text.p()), out;
    int zeros = 0;
    bool zerosMark = false;
    // Leading zeros are spoken one by one, with a separator after each pair; the last character
    // always stays. 007 becomes zero, zero, * and then 7.
    while (d.size() > 1 && d[0] == '0') {
        d.erase(0, 1);
        out += W().zero;
        zerosMark = true;
        if (++zeros == 2) {
            zeros = 0;
            out += d.size() > 1 ? static_cast<char>(kPhBreak) : '*';
        }
    }
    bool ordinal = false;
    if (EndsWith(d, "eme")) {
        d.erase(d.size() - 3);
        ordinal = true;
    } else if (!d.empty() && (d.back() == 'e' || static_cast<uint8_t>(d.back()) == 0x8A)) {
        d.pop_back();
        ordinal = true;
    }
    while (!d.empty() && !IsDigit(static_cast<uint8_t>(d.back())))
        d.pop_back();
    while (!d.empty()) {
        const int n = static_cast<int>(d.size());
        // The first group takes the odd digits so that the rest are full threes: 1234567 has n =
        // 7, so g = 1 and level = 2, followed by 234 at level 1 and 567 at level 0.
        const int g = n % 3 == 0 ? 3 : n % 3;
        const int level = (n - 1) / 3;
        if (level > 0 && zeros == 1) {
            out += '*';
            zeros = 0;
        }
        const std::string digits = d.substr(0, static_cast<size_t>(g));
        const std::string w = Group(digits, level == 1 || level == 4, c->number_dialect);
        const bool breakable = !out.empty() && !zerosMark;
        switch (level) {
        case 4:
            out += w + W().thousand + W().milliard;
            break;
        case 3:
            // An empty group after spoken ones adds nothing: for 1000000000000 level 4 has already
            // said both thousand and milliard.
            if (!(!out.empty() && w.empty())) out += w + W().milliard;
            zerosMark = false;
            break;
        case 2:
            if (!out.empty() && w.empty()) break;
            if (breakable) out += static_cast<char>(kPhBreak);
            zerosMark = false;
            out += w + W().million;
            break;
        case 1: {
            const uint8_t lastCode = out.empty() ? 0 : static_cast<uint8_t>(out.back());
            // An empty w is ambiguous here. After spoken groups it means 000 and is skipped, as in
            // 1000000. At the start, or after the separator that follows leading zeros, it is a 1,
            // so 1000 and 01000 still say "thousand".
            if (!out.empty() && lastCode != kPhBreak && lastCode != '*' && w.empty()) break;
            if (breakable) out += static_cast<char>(kPhBreak);
            zerosMark = false;
            // One byte can only be the {un} of a group 001, which is not spoken before "thousand":
            // 1001000 is one million, thousand.
            out += w.size() == 1 ? W().thousand : w + W().thousand;
            break;
        }
        case 0:
            if (d != "000" && !out.empty() && !zerosMark) out += '*';
            out += w;
            break;
        default: // beyond thousands of milliards: the group alone
            out += w;
            break;
        }
        d.erase(0, static_cast<size_t>(g));
    }
    // Group marks an 11 only when it does not stand before "thousand", so 11000 gets its ' here,
    // as do numbers opening with 8 or 1.
    if (StartsWith(out, Ph("{hu}i")) || StartsWith(out, Ph("{on}z")) ||
        (!out.empty() && static_cast<uint8_t>(out[0]) == kPhUn))
        out.insert(out.begin(), '\'');
    FinishNumber(wi, out, c);
    if (ordinal) MakeOrdinal(wi, out, c);
    outStr[0] = 0;
    // Cuts the phonemes to kStrLimit bytes, so a very long number loses its end.
    pappend_text(outStr, out.size() > kStrLimit ? out.substr(0, kStrLimit) : out, kStrLimit);
}

} // namespace f2s
