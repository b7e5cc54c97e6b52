// The Brazilian transcriber (see BrzTranscriber.h): the letter rules as one
// function per letter, each trying its contexts in order, then the
// boundary rules, stress and the right-to-left syllable state machine.
#include "brazilian/BrzTranscriber.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "BrzGlideWords.h"
#include "BrzOpenVowels.h"
#include "syk/SycMessage.h"

namespace brz {
namespace {

// Turns a sentence's spelled words into phonemes, stress and syllables. TranscribeWords
// lower-cases each word, restores its glide spelling and runs the letter rules, which write one
// space-separated line per word. The boundary rules then adjust neighbouring lines before each is
// split into a phoneme list. PlaceStress marks one phoneme, OpenStressedVowel may open it, and
// Syllabify cuts the list and counts the stressed syllable from the end. The order matters,
// because a leading "'" carries the stress from the letter rules through to the syllables.
const char kVowelLetters[] = "a\xE1\xE0\xE2\xE3"
                             "e\xE9\xEAi\xEDo\xF3\xF4\xF5u\xFA\xFCy";
const char kConsonantLetters[] = "bc\xE7"
                                 "dfghjklmnpqrstvwxz";

// strchr also finds the terminating zero, so without the first test a position outside the word
// would match every set.
bool in(const char* set, char c) {
    return c != 0 && std::strchr(set, c) != nullptr;
}

// The reading of one word: position, contexts and output.
struct Reader {
    const std::string& w;
    size_t i = 0;
    // Gives 0 outside the word, so the rules can look past either end without checking bounds.
    char at(int k) const {
        const long p = static_cast<long>(i) + k;
        return p >= 0 && p < static_cast<long>(w.size()) ? w[static_cast<size_t>(p)] : 0;
    }
    bool vowel(int k) const { return in(kVowelLetters, at(k)); }
    bool consonant(int k) const { return in(kConsonantLetters, at(k)); }
    // No letter from offset k on.
    bool endAt(int k) const { return i + static_cast<size_t>(k) >= w.size(); }
    // Only "s" letters from offset k on.
    bool finalAt(int k) const {
        // True as well when nothing is left, so a rule for a final vowel also covers its plural in
        // -s.
        for (size_t p = i + static_cast<size_t>(k); p < w.size(); ++p)
            if (w[p] != 's') return false;
        return true;
    }
    bool next(const char* s, int k = 1) const {
        const size_t p = i + static_cast<size_t>(k);
        // compare throws when the start lies beyond the end of the string, hence the test first; a
        // start exactly at the end is allowed.
        return p <= w.size() && w.compare(p, std::strlen(s), s) == 0;
    }
    bool before(const char* s, int k) const { // the letters at offset -k
        if (static_cast<long>(i) - k < 0) return false;
        return w.compare(i - static_cast<size_t>(k), std::strlen(s), s) == 0;
    }
};

// One rule's result: the phonemes and the letters used.
struct Rule {
    // nullptr means that no rule knows the character, while an empty string means a letter that is
    // silent.
    const char* out;
    // Counts consumed letters, not those looked at; it must be at least 1 or ApplyLetterRules
    // would never advance.
    int used;
};

// The contexts run from special to general, and the first match wins. "nh" must precede the rule
// for n before a consonant, because h counts as a consonant: otherwise "banho" would lose its
// "n^". A mark in the output, as in "'aa" for a final -ar or -az, tells PlaceStress where the
// stress falls.
Rule letter_a(const Reader& r) {
    if (r.next("nh")) return {"a~ n^", 3};
    if (r.next("iu")) return {"aa 'ii uu", 3};
    if (r.at(1) == 'm' && r.vowel(2) && r.finalAt(3)) return {"a~ mm", 2};
    if (r.at(1) == 'n' && r.vowel(2) && r.finalAt(3)) return {"a~ nn", 2};
    if (in("mn", r.at(1)) && r.consonant(2)) return {"a~", 2};
    if (r.at(1) == 'm' && r.endAt(2)) return {"a~ uu", 2};
    if (r.at(1) == 'n' && r.endAt(2)) return {"'a~", 2};
    if (in("rz", r.at(1)) && r.endAt(2)) return {"'aa", 1};
    return {"aa", 1};
}

Rule letter_e(const Reader& r) {
    if (r.next("nh")) return {"e~ n^", 3};
    if (in("mn", r.at(1)) && (r.consonant(2) || r.endAt(2))) return {"e~", 2};
    if (r.at(1) == 'h') return {"'EE", 2};
    if (r.before("el", 2) && r.next("tro")) return {"EE", 1};
    if (r.at(-1) == 'a' && r.next("ro")) return {"EE", 1};
    if (r.next("str") && in("eao", r.at(4)) && r.endAt(5)) return {"EE", 1};
    if ((r.next("gu") || r.next("qu")) && r.at(3) == 'e' && r.endAt(4)) return {"EE", 1};
    if ((r.next("rr") || r.next("ss") || r.next("sc") || r.next("ch")) && in("ae", r.at(3)) &&
        r.endAt(4))
        return {"EE", 1};
    // Covers a final -e or -es, and must follow the open-vowel contexts, which look further ahead.
    if (r.finalAt(1)) return {"ii", 1};
    if (in("rz", r.at(1)) && r.endAt(2)) return {"'ee", 1};
    if (r.at(1) == 'l' && r.endAt(2)) return {"EE", 1};
    if (r.at(1) == 'l' && r.consonant(2)) return {"'EE", 1};
    if (in("mn", r.at(1))) return {"e~", 1};
    return {"ee", 1};
}

Rule letter_i(const Reader& r, bool accent) {
    if (accent) {
        if (in("mn", r.at(1)) && r.consonant(2)) return {"'i~", 2};
        return {"'II", 1};
    }
    if (r.next("nh")) return {"i~ n^", 3};
    if (in("mn", r.at(1)) && r.consonant(2)) return {"i~", 2};
    if (r.at(1) == 'm' && r.endAt(2)) return {"'i~", 2};
    if (in("rz", r.at(1)) && r.endAt(2)) return {"'ii", 1};
    return {"ii", 1};
}

Rule letter_o(const Reader& r) {
    if (r.next("nh")) return {"o~ n^", 3};
    if (in("mn", r.at(1)) && (r.consonant(2) || r.endAt(2))) return {"o~", 2};
    if (r.at(1) == 'h') return {"OO", 2};
    if (r.next("sa") && r.endAt(3)) return {"OO", 1};
    if (r.finalAt(1)) return {"uu", 1};
    if (in("rz", r.at(1)) && r.endAt(2)) return {"'oo", 1};
    // A final -oo is two vowels, the first stressed (voo, enjoo, perdoo).
    if (r.at(1) == 'o' && r.finalAt(2)) return {"'oo", 1};
    // Elsewhere the first o of a pair gives nothing and the second is read alone, so "cooperar"
    // starts with a single "oo".
    if (r.at(1) == 'o') return {"", 1};
    return {"oo", 1};
}

Rule letter_u(const Reader& r) {
    if (r.next("iu")) return {"uu 'ii uu", 3};
    if (r.next("nh")) return {"u~ n^", 3};
    if (in("mn", r.at(1)) && r.consonant(2)) return {"u~", 2};
    if (in("mn", r.at(1)) && r.endAt(2)) return {"'u~", 2};
    if (r.at(1) == 'z' && r.endAt(2)) return {"'UU", 1};
    return {"uu", 1};
}

Rule letter_r(const Reader& r) {
    const bool first = r.i == 0;
    if (!first && r.at(1) == 'r' && r.vowel(2)) return {"RR", 2};
    // A single r before a vowel, as in "caro"; the double r of "carro" was taken by the line
    // above.
    if (!first && r.vowel(1)) return {"r^", 1};
    if (!first && r.vowel(-1) && r.consonant(1)) return {"rr", 1};
    if (r.before("on", 2) || r.before("en", 2)) return {"RR", 1};
    if (!r.endAt(1)) return {"RR", 1};
    // A word-final r stays "rr" here; ApplyBoundaryRules may still turn it into "r^" before a
    // vowel.
    return {"rr", 1};
}

Rule letter_s(const Reader& r) {
    if (r.at(1) == 'c' && in("ei", r.at(2))) return {"ss", 2};
    if (r.at(1) == 's') return {"ss", 2};
    if (r.at(1) == 'h') return {"SS", 2};
    if (r.vowel(-1) && r.vowel(1)) return {"zz", 1};
    // For "trans" before a vowel: with s at index 4, offset -4 is "tr", offset -2 the a and offset
    // -1 the n.
    if (r.before("tr", 4) && in("a\xE2\xE1", r.at(-2)) && r.at(-1) == 'n' && r.vowel(1))
        return {"zz", 1};
    if (in("bdgjlmnv", r.at(1))) return {"zz", 1};
    return {"ss", 1};
}

Rule letter_x(const Reader& r) {
    if (r.i == 1 && r.at(-1) == 'e' && r.vowel(1)) return {"zz", 1};
    if (r.at(-1) == 'e' && in("cpt", r.at(1))) return {"ss", 1};
    if (r.before("eh", 2) && r.vowel(1)) return {"kk ss", 1};
    if (!r.endAt(1)) return {"SS", 1};
    return {"kk ss", 1};
}

Rule rule_at(const Reader& r) {
    switch (r.at(0)) {
    case 'a':
        return letter_a(r);
    case '\xE0':
        // The crase is one open a ("\xE0 ordem", "\xE0s"), not two.
        return {"'AA", 1};
    case '\xE1':
        return {"'AA", 1};
    case '\xE2':
        if (r.at(1) == 'm' && r.vowel(2)) return {"'a~ mm", 2};
        if (r.at(1) == 'n' && r.vowel(2)) return {"'a~ nn", 2};
        if (in("mn", r.at(1)) && r.consonant(2)) return {"'a~", 2};
        return {"'a~", 1};
    case '\xE3':
        return {"'a~", 1};
    case 'b':
        return {"bb", 1};
    case 'c':
        if (r.at(1) == 'h') return {"SS", 2};
        if (in("a\xE1\xE2\xE3o\xF3\xF4u\xFArlntz", r.at(1))) return {"kk", 1};
        if (in("ei\xEA\xE9\xED", r.at(1))) return {"ss", 1};
        // Reached for a final c and before letters not listed above, such as the first c of
        // "fic\xE7\xE3o" written with two: a supporting "ii" is added.
        return {"kk ii", 1};
    case '\xE7':
        return {"ss", 1};
    case 'd':
        // Takes the e along with the d, so "tarde" ends in "dZ ii"; the s of "tardes" is left for
        // its own rule.
        if (r.at(1) == 'e' && r.finalAt(2)) return {"dZ ii", 2};
        if (in("iy", r.at(1))) return {"dZ", 1};
        return {"dd", 1};
    case 'e':
        return letter_e(r);
    case '\xE9':
        if ((r.at(1) == 'm' && r.endAt(2)) || r.at(1) == 'n') return {"'e~", 2};
        return {"'EE", 1};
    case '\xEA':
        if (r.at(1) == 'n' && r.vowel(2)) return {"'ee nn", 2};
        if (r.at(1) == 'm' && r.vowel(2)) return {"'ee mm", 2};
        if (r.at(1) == 'n' && r.consonant(2)) return {"'e~", 2};
        if (r.at(1) == 'm') return {"e~", 2};
        return {"'ee", 1};
    case 'f':
        return {"ff", 1};
    case 'g':
        // The u is silent here and is consumed with the g. Words that pronounce it arrive with a
        // trema from GlideForm and miss this test.
        if (r.at(1) == 'u' && in("e\xE9\xEAi\xED", r.at(2))) return {"gg", 2};
        if (r.endAt(1)) return {"gg ii", 1};
        // The trema's u is the glide, as after q (agu\xEAntar, lingu\xED\xE7a).
        if (r.at(1) == '\xFC') return {"gg uu", 2};
        if (in("e\xE9\xEAi\xED", r.at(1))) return {"ZZ", 1};
        return {"gg", 1};
    case 'h':
        // Reached when no earlier letter has consumed the h as part of a pair such as ch, lh or
        // nh.
        return {"", 1};
    case 'i':
    case 'y':
        return letter_i(r, false);
    case '\xED':
        return letter_i(r, true);
    case 'j':
        return {"ZZ", 1};
    case 'k':
        if (r.endAt(1)) return {"kk ii", 1};
        return {"kk", 1};
    case 'l':
        if (r.at(1) == 'h') return {"l^", 2};
        // An l that closes a syllable becomes a glide: "alto" gives "aa uu tt uu".
        if (r.endAt(1) || r.consonant(1)) return {"uu", 1};
        return {"ll", 1};
    case 'm':
        return {"mm", 1};
    case 'n':
        if (r.at(1) == 'h') return {"n^", 2};
        return {"nn", 1};
    case 'o':
        return letter_o(r);
    case '\xF3':
        return {"'OO", 1};
    case '\xF4':
        if (in("mn", r.at(1)) && r.consonant(2)) return {"'o~", 2};
        return {"'oo", 1};
    case '\xF5':
        return {"'o~", 1};
    case 'p':
        if (r.at(1) == 'h') return {"ff", 2};
        return {"pp", 1};
    case 'q':
        if (r.at(1) == 'u' && in("e\xE9\xEAi\xED", r.at(2))) return {"kk", 2};
        if (r.at(1) == '\xFC') return {"kk uu", 2};
        return {"kk", 1};
    case 'r':
        return letter_r(r);
    case 's':
        return letter_s(r);
    case 't':
        if (r.at(1) == 'e' && r.finalAt(2)) return {"tS ii", 2};
        if (r.at(1) == 'i') return {"tS", 1};
        return {"tt", 1};
    case 'u':
        return letter_u(r);
    case '\xFA':
        if (r.at(1) == 'n' && r.consonant(2)) return {"'u~", 2};
        return {"'UU", 1};
    case '\xFC':
        return {"ii", 1};
    case 'v':
    case 'w':
        return {"vv", 1};
    case 'x':
        return letter_x(r);
    case 'z':
        if (!r.endAt(1)) return {"zz", 1};
        // A final z is written "ss" so that the boundary rule for final s applies to it too.
        return {"ss", 1};
    default:
        return {nullptr, 1};
    }
}

enum PhoneClass { kVowel, kGlide, kLiquid, kObstruent, kVelar, kOther };

// Searches for the code inside the string, so that a leading stress mark does not matter. The
// capitals "II" and "UU" are vowels while "ii" and "uu" are glides, which is how stress changes
// the syllable cut. Nasals and the sibilants fall through to kOther.
PhoneClass class_of(const std::string& code) {
    static const char* const kVowels[] = {"aa", "AA", "a~", "ee", "EE", "e~", "II",
                                          "i~", "oo", "OO", "o~", "UU", "u~"};
    static const char* const kGlides[] = {"ii", "uu"};
    static const char* const kLiquids[] = {"ll", "l^", "rr", "RR", "r^"};
    static const char* const kObstruents[] = {"pp", "tt", "tS", "bb", "dd", "dZ", "ff", "vv"};
    static const char* const kVelars[] = {"gg", "kk"};
    for (const char* m : kVowels)
        if (code.find(m) != std::string::npos) return kVowel;
    for (const char* m : kGlides)
        if (code.find(m) != std::string::npos) return kGlide;
    for (const char* m : kLiquids)
        if (code.find(m) != std::string::npos) return kLiquid;
    for (const char* m : kObstruents)
        if (code.find(m) != std::string::npos) return kObstruent;
    for (const char* m : kVelars)
        if (code.find(m) != std::string::npos) return kVelar;
    return kOther;
}

bool is_vowelish(const std::string& code) {
    const PhoneClass c = class_of(code);
    return c == kVowel || c == kGlide;
}

// Raises aa, ii and uu to marked capitals; other codes just gain the mark if they lack it, so "ee"
// becomes "'ee" and stays closed.
void rewrite_stressed(std::string& code) {
    if (code.find("aa") != std::string::npos)
        code = "'AA";
    else if (code.find("ii") != std::string::npos)
        code = "'II";
    else if (code.find("uu") != std::string::npos)
        code = "'UU";
    else if (code[0] != '\'')
        code = "'" + code;
}

std::vector<std::string> split_output(const std::string& out) {
    std::vector<std::string> list;
    size_t i = 0;
    while (i < out.size()) {
        while (i < out.size() && out[i] == ' ')
            ++i;
        size_t j = i;
        while (j < out.size() && out[j] != ' ')
            ++j;
        if (j > i) {
            const std::string token = out.substr(i, j - i);
            // A lone punctuation mark ends the list, and whatever follows it is dropped.
            if (token.size() == 1 && std::strchr(".!?,;:", token[0])) break;
            list.push_back(token);
        }
        i = j;
    }
    return list;
}

} // namespace

std::string LowerWord(const std::string& word) {
    static const char kUpper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC1\xC0\xC2\xC3\xC4\xC9\xC8\xCA\xCB"
                                 "\xCD\xCC\xCE\xCF\xD3\xD2\xD4\xD5\xD6\xDA\xD9\xDB\xDC\xC7\xD1";
    static const char kLower[] = "abcdefghijklmnopqrstuvwxyz\xE1\xE0\xE2\xE3\xE4\xE9\xE8\xEA\xEB"
                                 "\xED\xEC\xEE\xEF\xF3\xF2\xF4\xF5\xF6\xFA\xF9\xFB\xFC\xE7\xF1";
    static_assert(sizeof kUpper == sizeof kLower);
    std::string s = word;
    // The test of c keeps a zero byte from matching the terminator of kUpper.
    for (char& c : s)
        if (const char* p = std::strchr(kUpper, c); p && c) c = kLower[p - kUpper];
    return s;
}

std::string GlideForm(const std::string& word) {
    const char* trema = GlideSpelling(word);
    return trema ? std::string(trema) : word;
}

// Walks the word from left to right, appending each rule's phonemes. The flag is set on a cut but
// never cleared, so one flag can serve a whole run of words.
std::string ApplyLetterRules(const std::string& word, bool* truncated) {
    std::string out;
    Reader r{word};
    while (r.i < word.size()) {
        Rule rule = rule_at(r);
        std::string phones = rule.out ? rule.out : std::string(1, word[r.i]);
        // Phoneme by phoneme, so that a cut falls between phonemes.
        for (const std::string& p : split_output(phones.empty() ? std::string() : phones + " ")) {
            // Counts the separating space too: at 247 characters a two-character phoneme just fits
            // with 250, at 248 it would need 251 and the word is cut.
            const size_t need = out.size() + (out.empty() ? 0 : 1) + p.size();
            if (need > static_cast<size_t>(BRZ_PHONEMES_MAX)) {
                *truncated = true;
                return out;
            }
            if (!out.empty()) out += ' ';
            out += p;
        }
        // split_output swallows a lone punctuation mark, so the loop above added nothing and the
        // mark is appended here.
        if (!rule.out && phones.size() == 1 && std::strchr(".!?,;:", phones[0])) {
            if (out.size() + 2 > static_cast<size_t>(BRZ_PHONEMES_MAX)) {
                *truncated = true;
                return out;
            }
            if (!out.empty()) out += ' ';
            out += phones;
        }
        r.i += static_cast<size_t>(rule.used);
    }
    return out;
}

void ApplyBoundaryRules(std::vector<std::string>& outputs) {
    for (size_t k = 0; k + 1 < outputs.size(); ++k) {
        std::string& o = outputs[k];
        const std::string& next = outputs[k + 1];
        size_t p = 0;
        // Skips a stress mark to reach the first character of the phoneme itself.
        while (p < next.size() && (next[p] == ' ' || next[p] == '\''))
            ++p;
        if (p >= next.size() || o.size() < 2) continue;
        const char first = next[p];
        const std::string tail = o.substr(o.size() - 2);
        // The set holds first characters of phoneme codes, not letters. "uu ss" before "aa"
        // becomes "uu zz"; the replacement has the same length, so the output limit still holds.
        if (tail == "ss" && in("AabdEegIilmnOoUuvZ", first))
            o.replace(o.size() - 2, 2, "zz");
        else if (tail == "rr" && in("AaEeIiOoUu", first))
            o.replace(o.size() - 2, 2, "r^");
    }
}

namespace {

// A stressed phone back to its plain code ('AA to aa, 'OO to OO).
void unstress(std::string& code) {
    // Undoes the capitals of rewrite_stressed, so that the phone is classed as an unstressed one
    // again.
    if (code == "'AA") code = "aa";
    else if (code == "'II") code = "ii";
    else if (code == "'UU") code = "uu";
    else if (!code.empty() && code[0] == '\'') code.erase(0, 1);
}

// An acute or circumflex accent written on a vowel of the word.
bool has_written_accent(const std::string& word) {
    // The tilde is left out on purpose of the search: its vowel gets a mark from the letter rules
    // and yields to a written accent elsewhere in the word.
    return word.find_first_of("\xE1\xE9\xED\xF3\xFA\xE2\xEA\xF4") != std::string::npos;
}

} // namespace

// Tries three sources in turn: a written accent, the last mark set by the letter rules, and the
// default of the next-to-last syllable.
int PlaceStress(std::vector<std::string>& ph, bool writtenAccent) {
    // The written accent is the stress (d\xF3lar, l\xEDder, b\xEAn\xE7\xE3o): its vowel, the
    // first marked, wins over the mark of a final -r, -l or -\xE3o.
    if (writtenAccent)
        for (size_t k = 0; k < ph.size(); ++k)
            if (ph[k].find('\'') != std::string::npos) {
                // In "d\xF3lar" the rules mark both "'OO" and the "'aa" of the final -ar; the
                // second is cleared and index 1 is returned.
                for (size_t other = k + 1; other < ph.size(); ++other)
                    if (ph[other].find('\'') != std::string::npos) unstress(ph[other]);
                rewrite_stressed(ph[k]);
                return static_cast<int>(k);
            }
    for (int k = static_cast<int>(ph.size()) - 1; k >= 0; --k)
        if (ph[static_cast<size_t>(k)].find('\'') != std::string::npos) {
            rewrite_stressed(ph[static_cast<size_t>(k)]);
            return k;
        }
    // Positions of the last syllable vowels counted from the end: found[0] is the last, found[1]
    // the next to last.
    int found[3] = {-1, -1, -1};
    int count = 0;
    for (int k = static_cast<int>(ph.size()) - 1; k >= 0 && count < 3; --k) {
        const std::string& c = ph[static_cast<size_t>(k)];
        if (!is_vowelish(c)) continue;
        // The "a~ uu" of a final -am is one syllable. In "falam" the uu is passed over, so the
        // stress falls on the first aa.
        if (c == "uu" && k > 0 && ph[static_cast<size_t>(k - 1)] == "a~") continue;
        // The glide of qu/gu before a vowel is no syllable of its own (tranquilo).
        if (c == "uu" && k > 0 && class_of(ph[static_cast<size_t>(k - 1)]) == kVelar &&
            k + 1 < static_cast<int>(ph.size()) && is_vowelish(ph[static_cast<size_t>(k + 1)]))
            continue;
        found[count++] = k;
    }
    // A word with a single syllable vowel and no mark stays unstressed.
    if (count < 2) return -1;
    int stressed = found[1];
    // When the next-to-last vowel is an ii or uu directly after another plain vowel, it is the
    // tail of a diphthong and the stress moves to its first part. "leite" is "ll ee ii tS ii" with
    // vowels at 4, 2 and 1, so index 1 is stressed instead of 2.
    if (count == 3 && found[2] == found[1] - 1) {
        const std::string& pen = ph[static_cast<size_t>(found[1])];
        const std::string& ante = ph[static_cast<size_t>(found[2])];
        if ((pen == "ii" || pen == "uu") &&
            (ante == "aa" || ante == "ee" || ante == "oo" || ante == "ii" || ante == "uu"))
            stressed = found[2];
    }
    rewrite_stressed(ph[static_cast<size_t>(stressed)]);
    return stressed;
}

// Reads the phonemes from right to left and records where syllables begin, then builds the
// syllables from left to right. For "ll 'ee ii tS ii" the one break is at 3, giving "ll 'ee ii"
// and "tS ii" with stress position 1.
int Syllabify(const std::vector<std::string>& ph, std::vector<std::vector<std::string>>& syl) {
    const int n = static_cast<int>(ph.size());
    syl.clear();
    if (n == 0) return 3;
    int stressed = -1;
    // Prefers a marked phoneme of vowel class; the second search accepts a mark on anything else.
    for (int k = n - 1; k >= 0 && stressed < 0; --k)
        if (ph[static_cast<size_t>(k)][0] == '\'' && class_of(ph[static_cast<size_t>(k)]) == kVowel)
            stressed = k;
    if (stressed < 0)
        for (int k = n - 1; k >= 0 && stressed < 0; --k)
            if (ph[static_cast<size_t>(k)].find('\'') != std::string::npos) stressed = k;
    std::vector<int> breaks; // boundary b: a syllable begins at phoneme b
    auto record = [&](int b) { breaks.push_back(b); };
    auto cls = [&](int k) {
        return k >= 0 && k < n ? class_of(ph[static_cast<size_t>(k)]) : kOther;
    };
    // State 1 waits for a syllable's vowel, and consonants met there close the syllable to their
    // left. State 2 has just read a vowel, 3 a glide before one, 4 a liquid that may belong to a
    // cluster, and 5 a glide that may itself be the syllable's vowel.
    int state = 1;
    for (int k = n - 1; k >= 0; --k) {
        const PhoneClass c = cls(k);
        // Keeps a velar, its glide and the vowel together. In "kk uu 'AA tt r^ uu" the glide
        // recorded a break at 2; reaching the kk takes it back, leaving "kk uu 'AA" and "tt r^
        // uu".
        if (c == kVelar && k + 2 < n && ph[static_cast<size_t>(k + 1)] == "uu" &&
            (cls(k + 2) == kVowel || cls(k + 2) == kGlide) && !breaks.empty())
            breaks.pop_back();
        switch (state) {
        case 1:
            state = c == kVowel ? 2 : c == kGlide ? 5 : 1;
            break;
        case 2:
            if (c == kVowel) {
                record(k + 1);
            } else if (c == kGlide) {
                // A glide before the stress is a syllable of its own, as in pi-a-no; after the
                // stress it joins the next vowel, as in the last syllable of "\xE1gua".
                if (stressed >= k) record(k + 1);
                state = 3;
            } else if (c == kLiquid) {
                state = 4;
            } else {
                record(k);
                state = 1;
            }
            break;
        case 3:
            if (c == kVowel || c == kGlide) {
                // A glide between two vowels goes with the left one, so the break falls after it:
                // "pp r^ 'AA ii aa" is cut at 4. The test avoids recording a break that state 2
                // has just set.
                if (breaks.empty() || breaks.back() != k + 2) record(k + 2);
                state = 2;
            } else if (c == kLiquid) {
                state = 4;
            } else {
                record(k);
                state = 1;
            }
            break;
        case 4:
            if (c == kVowel) {
                record(k + 1);
                state = 2;
            } else if (c == kGlide) {
                record(k + 1);
                state = 5;
            } else if (c == kLiquid) {
                record(k + 1);
                state = 1;
            } else if (c == kObstruent || c == kVelar) {
                // An obstruent or velar before a liquid opens the syllable with it, as "tt r^"
                // does; after other consonants the liquid begins the syllable alone.
                record(k);
                state = 1;
            } else {
                record(k + 1);
                state = 1;
            }
            break;
        case 5:
            if (c == kVowel) {
                state = 2;
            } else if (c == kGlide) {
                state = 3;
            } else if (c == kLiquid) {
                state = 4;
            } else {
                record(k);
                state = 1;
            }
            break;
        }
    }
    // A first consonant must not stand as a syllable by itself: "pp nn 'ee uu" records a break at
    // 1, which is removed so that the word stays whole.
    if (cls(0) == kObstruent)
        for (size_t b = 0; b < breaks.size(); ++b)
            if (breaks[b] == 1) {
                breaks.erase(breaks.begin() + static_cast<long>(b));
                break;
            }
    std::vector<bool> cut(static_cast<size_t>(n + 1), false);
    // Breaks at 0 or at the end would make empty syllables and are ignored; repeated breaks merge
    // into one flag.
    for (int b : breaks)
        if (b > 0 && b < n) cut[static_cast<size_t>(b)] = true;
    int stressSyllable = -1;
    syl.emplace_back();
    for (int k = 0; k < n; ++k) {
        if (k > 0 && cut[static_cast<size_t>(k)]) syl.emplace_back();
        syl.back().push_back(ph[static_cast<size_t>(k)]);
        if (k == stressed) stressSyllable = static_cast<int>(syl.size()) - 1;
    }
    if (stressSyllable < 0) return 3;
    // Stress further back than the third syllable from the end is reported as 3, the same value as
    // no stress.
    const int fromEnd = static_cast<int>(syl.size()) - 1 - stressSyllable;
    return fromEnd <= 2 ? fromEnd : 3;
}

// Works in blocks of BRZ_TRANSCRIBE_WORDS. An allocation failure can leave some words converted
// and others not, so the caller must discard the list when 1 is returned.
int TranscribeWords(std::vector<BrzWordEntry>& words) try {
    bool truncated = false;
    for (size_t start = 0; start < words.size(); start += BRZ_TRANSCRIBE_WORDS) {
        const size_t end = std::min(words.size(), start + BRZ_TRANSCRIBE_WORDS);
        std::vector<std::string> outputs;
        outputs.reserve(end - start);
        for (size_t k = start; k < end; ++k)
            outputs.push_back(ApplyLetterRules(GlideForm(LowerWord(words[k].text.substr(0, 50))), &truncated));
        // Needs the outputs of the whole block, so it cannot move into the loop below. The last
        // word of a block has no neighbour here and keeps its final sound.
        ApplyBoundaryRules(outputs);
        for (size_t k = start; k < end; ++k) {
            BrzWordEntry& w = words[k];
            w.phonemes = split_output(outputs[k - start]);
            const std::string lower = LowerWord(w.text);
            const bool accent = has_written_accent(lower);
            const int stressed = PlaceStress(w.phonemes, accent);
            // A written accent already fixes whether the vowel is open or closed, so the table is
            // not asked then.
            if (!accent) OpenStressedVowel(lower, w.phonemes, stressed);
            // Runs last, since it copies the final phoneme codes. Words of the excluded class, or
            // with syllables already present, keep their stressPos.
            if (w.gramClass != BRZ_NO_SYLLABLES_CLASS && w.syllables.empty())
                w.stressPos = Syllabify(w.phonemes, w.syllables);
        }
    }
    if (truncated) SycMessage(SYC_ATTENTION, "Transcription truncated.\n");
    return 0;
} catch (const std::bad_alloc&) {
    std::puts("Erro em alocacao de memoria");
    return 1;
}

} // namespace brz
