// The hunspell reader and form expansion (HunspellForms.h).
#include "HunspellForms.h"

#include <algorithm>
#include <sstream>

namespace rudata {
namespace {

// Returns false for callers that return bool; ParseAffixes discards that value with a comma and
// returns nullopt instead.
bool Fail(std::string* error, int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// "[^абв]" "[абв]" "а" or "." one after the other.
bool ParseCondition(const std::u32string& c, std::vector<SuffixRule::Slot>* out) {
    // A lone dot leaves the condition without slots, so it demands nothing of the word, not even
    // one letter.
    if (c == U".") return true;
    for (size_t i = 0; i < c.size();) {
        SuffixRule::Slot s;
        if (c[i] == U'[') {
            const size_t close = c.find(U']', i + 1);
            if (close == std::u32string::npos) return false;
            size_t from = i + 1;
            if (from < close && c[from] == U'^') {
                s.negated = true;
                ++from;
            }
            s.chars = c.substr(from, close - from);
            // Empty brackets are refused: [] could match no letter, and [^] would accept any.
            if (s.chars.empty()) return false;
            i = close + 1;
        } else if (c[i] == U'.') {
            s.negated = true; // nothing excluded: any character
            ++i;
        } else if (c[i] == U']' || c[i] == U'^') {
            // A bracket or caret outside a set means a malformed condition, not a letter to match.
            return false;
        } else {
            s.chars = c.substr(i, 1);
            ++i;
        }
        out->push_back(s);
    }
    return true;
}

// Tests the word as it stands before stripping: it must end with the strip text, and the
// condition's slots must fit its last letters.
bool Matches(const std::u32string& w, const SuffixRule& r) {
    if (w.size() < r.strip.size() || w.compare(w.size() - r.strip.size(), r.strip.size(), r.strip) != 0)
        return false;
    if (r.condition.size() > w.size()) return false;
    // Slots are lined up with the end of the word, so the last slot tests the last letter.
    const size_t from = w.size() - r.condition.size();
    for (size_t k = 0; k < r.condition.size(); ++k) {
        const auto& s = r.condition[k];
        const bool in = s.chars.find(w[from + k]) != std::u32string::npos;
        // Each slot passes when membership and negation differ. With the condition [^гк]а, мама
        // passes because м is not in the negated set and а is in the plain one, while нога fails
        // at г.
        if (in == s.negated) return false;
    }
    return true;
}

} // namespace

// Never fails: what cannot be decoded becomes a question mark, and reading goes on.
std::u32string FromUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += U'?';
            ++i;
            continue;
        }
        // The lead byte keeps its payload bits and each following byte adds six: D0 B0 gives 0x10,
        // then 0x430, the letter а.
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            ok = ok && (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        out += ok ? cp : U'?';
        // After a bad sequence only one byte is skipped, so a valid character starting inside it
        // is still found.
        i += ok ? len : 1;
    }
    return out;
}

// The reverse of FromUtf8, choosing one to four bytes by the size of the code point: 0x430 becomes
// D0 B0.
std::string ToUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A header and a rule both start with SFX and a flag, so what a line means depends on how many
// rules that flag is still owed. The first malformed suffix line ends the parse with its line
// number.
std::optional<Affixes> ParseAffixes(const std::string& text, std::string* error) {
    Affixes a;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // Rules still owed to the last header, per flag.
    std::map<char32_t, int> owed;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream words(line);
        std::string kind, flag;
        // Everything but suffix lines is passed over, prefix rules and settings included.
        if (!(words >> kind) || kind != "SFX") continue;
        if (!(words >> flag)) return Fail(error, n, "SFX without a flag"), std::nullopt;
        const std::u32string f = FromUtf8(flag);
        // Flags are looked up one character at a time in Forms, so a longer flag could never be
        // matched.
        if (f.size() != 1) return Fail(error, n, "a flag is one character"), std::nullopt;
        std::vector<std::string> rest;
        for (std::string w; words >> w;)
            rest.push_back(w);
        // Nothing owed means a header. A flag whose rules have all been read may therefore open a
        // second block, which adds to its earlier rules.
        if (!owed.count(f[0]) || owed[f[0]] == 0) {
            // A header: SFX F Y|N COUNT
            if (rest.size() < 2 || (rest[0] != "Y" && rest[0] != "N"))
                return Fail(error, n, "SFX header is SFX FLAG Y|N COUNT"), std::nullopt;
            const std::string& c = rest[1];
            // Six digits at most keep std::stoi within int, so it cannot throw.
            if (c.empty() || c.size() > 6 || !std::all_of(c.begin(), c.end(), ::isdigit))
                return Fail(error, n, "bad rule count"), std::nullopt;
            owed[f[0]] = std::stoi(c);
            // Creates the flag's entry even when its count is 0.
            a.suffixes[f[0]];
            continue;
        }
        if (rest.size() < 3) return Fail(error, n, "SFX rule is SFX FLAG STRIP ADD CONDITION"), std::nullopt;
        SuffixRule r;
        // A lone 0 stands for nothing to strip, and likewise for nothing to add below. The flags
        // after the slash are cut first, so 0/X also adds nothing.
        r.strip = rest[0] == "0" ? U"" : FromUtf8(rest[0]);
        std::string add = rest[1];
        const size_t slash = add.find('/');
        if (slash != std::string::npos) add.resize(slash); // continuation flags: not used here
        r.add = add == "0" ? U"" : FromUtf8(add);
        if (!ParseCondition(FromUtf8(rest[2]), &r.condition))
            return Fail(error, n, "bad condition " + rest[2]), std::nullopt;
        a.suffixes[f[0]].push_back(r);
        --owed[f[0]];
    }
    // A count larger than the rules present shows only at the end of the text, so this error names
    // the flag instead of a line.
    for (const auto& [f, left] : owed)
        if (left > 0) {
            if (error) *error = "flag " + ToUtf8(std::u32string(1, f)) + ": " + std::to_string(left) +
                                " rules missing";
            return std::nullopt;
        }
    return a;
}

// Turns each line into a word and its flags, taking what follows the first slash as flags of one
// character each.
std::optional<std::vector<ListedWord>> ParseWordList(const std::string& text, std::string* error) {
    std::vector<ListedWord> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The count must be there and be digits, but it is not compared with the number of words
        // read.
        if (n == 1) {
            if (line.empty() || !std::all_of(line.begin(), line.end(), ::isdigit)) {
                if (error) *error = "line 1: the word count";
                return std::nullopt;
            }
            continue;
        }
        // Whatever follows the first blank or tab is dropped before the slash is looked for, so a
        // slash in that part cannot be taken for flags.
        const size_t end = line.find_first_of(" \t");
        if (end != std::string::npos) line.resize(end);
        if (line.empty()) continue;
        const size_t slash = line.find('/');
        ListedWord w;
        // Without a slash the position is npos and substr takes the whole line.
        w.word = FromUtf8(line.substr(0, slash));
        if (slash != std::string::npos) w.flags = FromUtf8(line.substr(slash + 1));
        if (w.word.empty()) continue;
        out.push_back(std::move(w));
    }
    return out;
}

// The listed word comes first, then its forms in the order of its flags and their rules. Each rule
// is applied to the listed word itself, never to a form already made.
std::vector<std::u32string> Forms(const ListedWord& w, const Affixes& a) {
    std::vector<std::u32string> out{w.word};
    for (char32_t f : w.flags) {
        const auto it = a.suffixes.find(f);
        // A flag without suffix rules is no error; it simply adds no forms.
        if (it == a.suffixes.end()) continue;
        for (const SuffixRule& r : it->second) {
            if (!Matches(w.word, r)) continue;
            // Matches has made sure the strip text is there, so the subtraction cannot wrap.
            // Stripping а and adding ы turns мама into мамы.
            std::u32string form = w.word.substr(0, w.word.size() - r.strip.size()) + r.add;
            // Different rules can give the same spelling, or the listed word again; each is kept
            // once, at its first place.
            if (!form.empty() && std::find(out.begin(), out.end(), form) == out.end())
                out.push_back(std::move(form));
        }
    }
    return out;
}

} // namespace rudata
