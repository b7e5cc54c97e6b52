// The text normalisation of file2sp (NormaliseText), run by F2sAnalyse
// after the apostrophe pass: thousands separators and decimal points,
// units after numbers, letters glued to numbers, hyphens between numbers,
// abbreviations before a period, «M.» and «MM.». Every change of work_text
// is mirrored in `sentence` at a position of its own (p): byte 2 there
// means one more analysed word from that written word. Inserts are
// bounded at 254 characters (refused and reported by PString).
#include <cstring>

#include "file2sp/Analysis.h"

namespace f2s {
namespace {

// A null v0 means both variants speak the unit with v1.
struct Unit {
    const char *abbr, *v1, *v0;
};

// "\x82" is é, "\x8A" è, "\xFD" ².
constexpr Unit kUnits[] = {
    {"mm2",
     "milim\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"mm\xFD",
     "milim\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"mm3",
     "milim\x8A"
     "trekube",
     nullptr},
    {"cm2",
     "sentim\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"cm\xFD",
     "sentim\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"cm3",
     "sentim\x8A"
     "trekube",
     nullptr},
    {"dm2",
     "d\x82"
     "cim\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"dm\xFD",
     "d\x82"
     "cim\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"dm3",
     "d\x82"
     "cim\x8A"
     "trekube",
     nullptr},
    {"hm2",
     "ektom\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"hm\xFD",
     "ektom\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"km2",
     "kilom\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"km\xFD",
     "kilom\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"m2",
     "m\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"m\xFD",
     "m\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"m3",
     "m\x8A"
     "trekube",
     nullptr},
    {"DM", "deutshmark", nullptr},
    {"Km2",
     "kilom\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"Km\xFD",
     "kilom\x8A"
     "trekar"
     "\x82",
     nullptr},
    {"dam",
     "d\x82"
     "kam\x8A"
     "tre",
     nullptr},
    {"dag",
     "d\x82"
     "kagrame",
     "d\x82"
     "kagramme"},
    {"dal",
     "d\x82"
     "kalitre",
     nullptr},
    {"sept", "septembre", nullptr},
    {"jan", "janvier", nullptr},
    {"ha", "ektare", nullptr},
    {"sec", "seconde", nullptr},
    {"FF", "franfransais", nullptr},
    {"mm",
     "milim\x8A"
     "tre",
     nullptr},
    {"hm",
     "ektom\x8A"
     "tre",
     nullptr},
    {"cm",
     "sentim\x8A"
     "tre",
     nullptr},
    {"dm",
     "d\x82"
     "cim\x8A"
     "tre",
     nullptr},
    {"km",
     "kilom\x8A"
     "tre",
     "kilomaitre"},
    {"Km",
     "kilom\x8A"
     "tre",
     "kilomaitre"},
    {"gr", "gramme", nullptr},
};

// Unit letters after a number and a blank.
constexpr const char* kUnitLetters = "Fhjmsg";
// Runs parallel to kUnitLetters: the position of the letter there selects the word, so «h», at
// index 1, takes the second entry. Both must be changed together.
constexpr const char* kUnitLetterWords[] = {"phrancs", "heurres", "jjourrs",
                                            "maitres", "seconde", "gramme"};
// Capital unit letters glued to a number.
constexpr const char* kGluedUnits = "AFHJMS";
// Parallel to kGluedUnits in the same way. These are searched with the letter raised to a capital,
// so both cases of a glued letter lead to the same word.
constexpr const char* kGluedUnitWords[] = {"hhhahhs", "heaiffs", "hhhashs",
                                           "jjhiees", "heaimms", "heeaiss"};

// Endings such as those of «1er» or «2e», which may stay glued to a number. They count just when
// the word ends right after them.
constexpr const char* kSuffixes1[] = {"e",
                                      "\x8A"
                                      "me",
                                      "ier",
                                      "eme",
                                      "er",
                                      "ere",
                                      "\x8A"
                                      "re",
                                      "bre",
                                      "\x8A"};
constexpr const char* kSuffixes0[] = {"e",
                                      "ier",
                                      "eme",
                                      "er",
                                      "ere",
                                      "\x8A"
                                      "re",
                                      "\x8A"
                                      "me",
                                      "bre",
                                      "EME",
                                      "ERE",
                                      "IER",
                                      "ER",
                                      "BRE"};

// Stored without their period, because MatchAbbreviation is called after the period has been
// deleted. Capitalised forms are separate entries.
constexpr const char* kAbbreviations1[] = {"amp",
                                           "arr",
                                           "art",
                                           "atm",
                                           "av",
                                           "bat",
                                           "boul",
                                           "cal",
                                           "cap",
                                           "chap",
                                           "cit",
                                           "col",
                                           "cont",
                                           "cos",
                                           "cour",
                                           "dag",
                                           "dal",
                                           "dam",
                                           "diam",
                                           "d\x82"
                                           "p",
                                           "div",
                                           "env",
                                           "ep",
                                           "etc",
                                           "ex",
                                           "fig",
                                           "ha",
                                           "ibid",
                                           "id",
                                           "lat",
                                           "loc",
                                           "log",
                                           "long",
                                           "ma",
                                           "max",
                                           "mat",
                                           "min",
                                           "mo",
                                           "no",
                                           "op",
                                           "prof",
                                           "sec",
                                           "sem",
                                           "sept",
                                           "sin",
                                           "tang",
                                           "var",
                                           "viz",
                                           "vol",
                                           "\x82"
                                           "dit",
                                           "Arr",
                                           "Art",
                                           "Av",
                                           "Bat",
                                           "Boul",
                                           "Chap",
                                           "Col",
                                           "D\x82"
                                           "p",
                                           "Div",
                                           "Etc",
                                           "Ex",
                                           "Fig",
                                           "Max",
                                           "Mat",
                                           "Min",
                                           "Mo",
                                           "No",
                                           "Prof",
                                           "Sept",
                                           "Vol",
                                           "Ed",
                                           "Edit"};
constexpr const char* kAbbreviations0[] = {"amp",
                                           "arr",
                                           "art",
                                           "atm",
                                           "av",
                                           "bat",
                                           "boul",
                                           "cal",
                                           "cap",
                                           "chap",
                                           "cit",
                                           "col",
                                           "cont",
                                           "cos",
                                           "cour",
                                           "dag",
                                           "dal",
                                           "dam",
                                           "diam",
                                           "dep",
                                           "div",
                                           "env",
                                           "ep",
                                           "ed",
                                           "etc",
                                           "ex",
                                           "fig",
                                           "ha",
                                           "ibid",
                                           "id",
                                           "lat",
                                           "loc",
                                           "log",
                                           "long",
                                           "ma",
                                           "mat",
                                           "max",
                                           "min",
                                           "mo",
                                           "no",
                                           "op",
                                           "prof",
                                           "sec",
                                           "sem",
                                           "sept",
                                           "sin",
                                           "tang",
                                           "var",
                                           "viz",
                                           "vol",
                                           "edit",
                                           "\x82"
                                           "dit",
                                           "d\x82"
                                           "p",
                                           "\x82"
                                           "p",
                                           "\x82"
                                           "d",
                                           "D\x82"
                                           "p",
                                           "Arr",
                                           "Art",
                                           "Av",
                                           "Bat",
                                           "Boul",
                                           "Chap",
                                           "Col",
                                           "Dep",
                                           "Div",
                                           "Etc",
                                           "Ex",
                                           "Fig",
                                           "Max",
                                           "Mat",
                                           "Min",
                                           "Mo",
                                           "No",
                                           "Prof",
                                           "Sept",
                                           "Vol",
                                           "Ed",
                                           "Edit"};

// Two of these bytes in front of a word mark it as an abbreviation whose period was removed.
constexpr uint8_t kMark2[] = {kLetterMark, kLetterMark};

bool Letter(uint8_t ch) {
    return InSet(ch, 14);
}
bool Digit(uint8_t ch) {
    return InSet(ch, 20);
}
bool Ends(uint8_t ch) {
    return InSet(ch, 15) || ch == ' ' || ch == 10;
}
bool Breaks(uint8_t ch) {
    return ch == ' ' || ch == '-' || ch == '_' || ch == 10;
}
// Returns false when the result would pass kStrLimit, and the caller can then leave its position
// alone.
bool Insert(PStr s, std::string_view t, int p) {
    return insert_bytes(s, reinterpret_cast<const uint8_t*>(t.data()), static_cast<int>(t.size()),
                        p, kStrLimit);
}
// The position in `sentence` is tracked separately from the one in work_text, so it is checked
// against the length before the write.
void PutAt(PStr s, int p, uint8_t ch) {
    if (p >= 1 && p <= s[0]) s[p] = ch;
}
// The letter after a digit or blank is not a unit when a letter (set 26)
// follows it, directly or after a mark of set 15.
bool LoneLetter(CPStr w, int f) {
    // f is the digit or blank, f + 1 the letter in question and f + 2 what follows. In «5 mm» the
    // second m stands at f + 2, so the first is not taken as a unit by itself and the table of
    // longer units gets its turn.
    return !InSet(pchar(w, f + 2), 26) &&
           !(InSet(pchar(w, f + 2), 15) && InSet(pchar(w, f + 3), 26));
}

} // namespace

int NormaliseUnitCount() {
    return static_cast<int>(std::size(kUnits));
}
int AbbreviationCount(int variant) {
    return variant == 1 ? static_cast<int>(std::size(kAbbreviations1))
                        : static_cast<int>(std::size(kAbbreviations0));
}
int SuffixCount(int variant) {
    return variant == 1 ? static_cast<int>(std::size(kSuffixes1))
                        : static_cast<int>(std::size(kSuffixes0));
}

// p is the position just in front of a possible word, not its first letter; 0 stands for the start
// of the text.
bool IsWordStart(CPStr s, int p) {
    return p == 0 || pchar(s, p) == ' ' || pchar(s, p) == 10;
}

// `period` is the place where the period was, one past the last letter of the word. The table
// entries are compared backwards from there, and *start is written only on success.
bool MatchAbbreviation(CPStr s, int period, int* start) {
    const bool v1 = Variant1();
    const int n = AbbreviationCount(v1 ? 1 : 0);
    for (int k = 0; k < n; ++k) {
        const std::string_view a = v1 ? kAbbreviations1[k] : kAbbreviations0[k];
        // With period at 8 and «etc», from is 5. A start below 1 means the entry is longer than
        // the text in front.
        const int from = period - static_cast<int>(a.size());
        if (from < 1 || !pmatch_text(s, a, from)) continue;
        const uint8_t before = pchar(s, from - 1);
        // The entry must begin the word, otherwise the end of a longer word would be taken for an
        // abbreviation.
        if (from == 1 || before == ' ' || before == 13 || before == 10) {
            *start = from;
            return true;
        }
    }
    return false;
}

// Spaces out letters first to last so that they are spoken one by one, and returns the number of
// blanks added. The caller must add that number to its own position in work_text; *p is moved
// here. A single letter needs no blank and returns 0.
int SpaceOutLetters(PStr s, int first, int last, int* p, F2sContext* c) {
    if (last <= first) return 0;
    const int n = last - first + 1;
    // Going from the back keeps the positions still to be handled unchanged: for letters 3 to 5
    // the blanks go in at 5 and then at 4.
    for (int k = last; k > first; --k)
        Insert(s, " ", k);
    // One mark goes into `sentence` for each blank, so the written word accounts for all the
    // analysed words it now gives. They are equal bytes, so inserting them at the same place is
    // enough.
    for (int k = 1; k < n; ++k)
        insert_bytes(c->sentence.p(), &kMoreWords, 1, *p, kStrLimit);
    *p += n - 1;
    return n - 1;
}

// Makes one pass with f in work_text and p in `sentence`. A branch that changes the text leaves f
// on the last character it has dealt with and p on the matching place, and the loop step moves
// both past it; `continue` takes that step too.
void NormaliseText(F2sContext* c) {
    PStr w = c->work_text.p();
    PStr s = c->sentence.p();
    const bool v1 = Variant1();
    // Set after a decimal point, so that a later period in the same number is not taken for a
    // thousands separator. Digits leave it on, while letters and hyphens clear it.
    bool decimal = false;
    int f = 1, p = 1;
    // The length is read again in each round because the text grows and shrinks. The last
    // character is not visited unless it is the whole text, so a final period stays.
    for (; f < w[0] || (f == 1 && w[0] == 1); ++f, ++p) {
        const uint8_t ch = w[f];
        const uint8_t prev = pchar(w, f - 1), next = pchar(w, f + 1);
        if (ch == ' ') {
            bool done = false;
            if (Digit(prev) && Letter(next) && LoneLetter(w, f)) {
                const char* u = std::strchr(kUnitLetters, next);
                // strchr also finds the terminating zero, so a next character of 0 has to be
                // excluded.
                if (next != 0 && u != nullptr) {
                    const std::string_view word = kUnitLetterWords[u - kUnitLetters];
                    // The letter becomes a second blank and the word goes in after it. For «5 h» f
                    // is 2, the word fills positions 4 to 10, and f becomes 10, its last letter.
                    w[f + 1] = ' ';
                    Insert(w, word, f + 2);
                    ++p;
                    f += 1 + static_cast<int>(word.size());
                    done = true;
                }
            }
            if (!done && Digit(prev)) {
                for (const Unit& unit : kUnits) {
                    const std::string_view a = unit.abbr;
                    const int n = static_cast<int>(a.size());
                    // The unit must be followed by an end character, so «km» is not cut out of a
                    // longer word such as «kmx».
                    if (!pmatch_text(w, a, f + 1) || !Ends(pchar(w, f + 1 + n))) continue;
                    const std::string_view e = !v1 && unit.v0 != nullptr ? unit.v0 : unit.v1;
                    pdelete(w, f + 1, n);
                    Insert(w, e, f + 1);
                    ++p;
                    // f now stands on the last letter of the inserted word, since the blank it
                    // started from is kept.
                    f += static_cast<int>(e.size());
                    break;
                }
            }
        } else if (ch == '-' || ch == '_') {
            decimal = false;
            // No digit is needed in front, so the hyphen is spoken before a number wherever it
            // stands, also when a blank separates the two.
            if (Digit(next) || (next == ' ' && Digit(pchar(w, f + 2)))) {
                pdelete(w, f, 1);
                Insert(w,
                       " tr\x8A"
                       "dunion ",
                       f);
                if (p >= 1 && p <= s[0]) {
                    pdelete(s, p, 1);
                    Insert(s, " - ", p);
                }
                p += 2;
                // The inserted text has 11 characters, so adding 10 puts f on its closing blank.
                // In `sentence` the hyphen became three characters, hence the step of 2 above.
                f += 10;
            }
        } else if (ch == '.') {
            bool thousands = false;
            // A thousands separator has a digit before it and exactly three digits after it, as in
            // «12.500», which becomes «12500».
            if (Digit(next) && Digit(pchar(w, f + 2)) && Digit(pchar(w, f + 3)) &&
                !Digit(pchar(w, f + 4)) && Digit(prev) && !decimal) {
                // A number of up to three digits that begins with 0 is not a count of thousands:
                // «0.500» keeps its period here and is read as a decimal below. The three tests
                // cover one, two and three digits before the period.
                const bool lead1 = IsWordStart(w, f - 2) && prev == '0';
                const bool lead2 = IsWordStart(w, f - 3) && pchar(w, f - 2) == '0' && Digit(prev);
                const bool lead3 = IsWordStart(w, f - 4) && pchar(w, f - 3) == '0' &&
                                   Digit(pchar(w, f - 2)) && Digit(prev);
                thousands = !lead1 && !lead2 && !lead3;
            }
            if (thousands) {
                // The period goes from work_text but stays in `sentence`, so p takes one extra
                // step while f does not.
                pdelete(w, f, 1);
                ++p;
            } else if (Digit(next) || (Digit(prev) && Letter(next))) {
                pdelete(w, f, 1);
                // «3.14» becomes «3 poin 14». A period between a digit and a letter is spoken in
                // the same way.
                Insert(w, " poin ", f);
                if (p >= 1 && p <= s[0]) {
                    // The marks on both sides of the period record the two additional words that
                    // the replacement makes out of one written number.
                    const uint8_t mirror[] = {kMoreWords, '.', kMoreWords};
                    pdelete(s, p, 1);
                    insert_bytes(s, mirror, 3, p, kStrLimit);
                }
                p += 2;
                decimal = true;
                f += 5;
                continue;
            }
            // Two letters in front are required, which leaves single initials to the block below.
            // The period is read from the text again because the thousands branch may have deleted
            // it.
            if (Letter(prev) && Letter(pchar(w, f - 2)) && pchar(w, f) == '.') {
                if (Letter(next) || Breaks(next)) {
                    pdelete(w, f, 1);
                    ++p;
                    int start = 0;
                    if (MatchAbbreviation(w, f, &start)) {
                        insert_bytes(w, kMark2, 2, start, kStrLimit);
                        // The two marks shift the rest of the text, so f moves along with it.
                        f += 2;
                    }
                }
            }
            if (pchar(w, f) == '.') {
                const uint8_t after = pchar(w, f + 1);
                if (Letter(prev) && (Letter(after) || Breaks(after))) {
                    pdelete(w, f, 1);
                    ++p;
                    int start = f - 1;
                    // Walks back to the first letter of the word; besides blanks, a hyphen, an
                    // underscore or an apostrophe ends the search.
                    while (start > 1) {
                        const uint8_t b = w[start - 1];
                        if (b == 10 || b == ' ' || b == '-' || b == '_' || b == '\'') break;
                        --start;
                    }
                    // A word that already carries the pair is not given another.
                    const bool marked =
                        pchar(w, start) == kLetterMark && pchar(w, start + 1) == kLetterMark;
                    // A word whose first byte is 0x80 or above, such as an accented letter, loses
                    // its period but gets no mark.
                    if (!marked && w[start] < 0x80) {
                        if (insert_bytes(w, kMark2, 2, start, kStrLimit)) f += 2;
                    }
                } else if (!Letter(prev)) {
                    pdelete(w, f, 1);
                    ++p;
                }
            }
        } else if (ch == '/') {
            if (Letter(prev) && Letter(next)) {
                // The slash becomes a blank only with at least two letters on both sides, so the
                // one in «km/h», with a single letter after it, stays.
                if (!InSet(prev, 29) && !InSet(next, 29) && Letter(pchar(w, f - 2)) &&
                    Letter(pchar(w, f + 2))) {
                    w[f] = ' ';
                    PutAt(s, p, ' ');
                }
            } else if (Digit(prev) && Letter(next)) {
                w[f] = ' ';
                PutAt(s, p, ' ');
            }
        } else if (ch == 'M') {
            decimal = false;
            const bool starts = f == 1 || prev == ' ' || prev == 10;
            if (f + 1 <= w[0] && starts &&
                (next == '.' || (next == 'M' && pchar(w, f + 2) == '.'))) {
                // «M. » becomes «Mhha » and «MM. » becomes «MMhha ». The blank is required, so a
                // period followed directly by a letter is left for the period branch on the next
                // round.
                if (next == '.' && pchar(w, f + 2) == ' ') {
                    pdelete(w, f + 1, 1);
                    Insert(w, "hha", f + 1);
                    ++p;
                    f += 3;
                } else if (next == 'M' && pchar(w, f + 3) == ' ') {
                    pdelete(w, f + 2, 1);
                    Insert(w, "hha", f + 2);
                    ++p;
                    f += 3;
                }
            }
        } else if (Digit(ch)) {
            // Under variant 0 a capital A right before a digit is replaced before the letter test,
            // so the letter split off below is already the new one.
            if (!v1 && f - 1 >= 1 && w[f - 1] == 'A') w[f - 1] = 0x86;
            // A number glued to letters is separated, and the letters are then spaced out too. For
            // «AB12» f is 3; the text becomes «AB 12» and then «A B 12», and f ends at 4, the
            // blank before the number.
            if (Letter(pchar(w, f - 1))) {
                Insert(w, " ", f);
                insert_bytes(s, &kMoreWords, 1, p, kStrLimit);
                ++p;
                int start = f - 1;
                while (start > 1 && !IsWordStart(w, start - 1))
                    --start;
                const int extra = SpaceOutLetters(w, start, f - 1, &p, c);
                f += extra; // the blank before the digit; the digit comes next
                continue;
            }
            const uint8_t l = pchar(w, f + 1);
            if (Letter(l)) {
                // Subtracting 32 raises an ASCII letter to its capital; other bytes pass
                // unchanged.
                const uint8_t up = l >= 'a' && l <= 'z' ? static_cast<uint8_t>(l - 32) : l;
                const char* u = up != 0 ? std::strchr(kGluedUnits, up) : nullptr;
                if (u != nullptr && LoneLetter(w, f)) {
                    const std::string_view word = kGluedUnitWords[u - kGluedUnits];
                    // The letter is replaced by a blank and its word, which starts at f + 2. For a
                    // digit at 1 and a seven-letter word, the word fills 3 to 9 and f becomes 9.
                    pdelete(w, f + 1, 1);
                    Insert(w, " ", f + 1);
                    Insert(w, word, f + 2);
                    insert_bytes(s, &kMoreWords, 1, p, kStrLimit);
                    p += 2;
                    f += 1 + static_cast<int>(word.size());
                    continue;
                }
                bool glued = false;
                const int n = SuffixCount(v1 ? 1 : 0);
                for (int k = 0; k < n && !glued; ++k) {
                    const std::string_view x = v1 ? kSuffixes1[k] : kSuffixes0[k];
                    // The end test keeps «e» from matching the start of a longer run of letters,
                    // which must be split from the number instead.
                    glued = pmatch_text(w, x, f + 1) &&
                            Ends(pchar(w, f + 1 + static_cast<int>(x.size())));
                }
                if (glued) continue;
                Insert(w, " ", f + 1);
                // The mark goes in after the digit, at p + 1, where the new word begins; the glued
                // units above put theirs in front of the digit.
                insert_bytes(s, &kMoreWords, 1, p + 1, kStrLimit);
                p += 2;
                const int first = f + 2;
                int last = first;
                while (last < w[0] && Letter(w[last + 1]))
                    ++last;
                // When another digit follows the letters, f stays on the first digit. The letters
                // are then spaced out by the branch for letters before a number when the walk gets
                // there, not twice.
                if (Digit(pchar(w, last + 1))) {
                    f = first - 2;
                } else {
                    // For «12AB» with f at 2 the text becomes «12 AB», first is 4 and last is 5.
                    // One more blank makes it «12 A B», and f ends at 6, on the B.
                    f = last + SpaceOutLetters(w, first, last, &p, c);
                }
            }
        } else {
            decimal = false;
        }
    }
}

} // namespace f2s
