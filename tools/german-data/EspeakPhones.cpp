// espeak-ng phonemes to the German codes (see EspeakPhones.h).
#include "EspeakPhones.h"

#include <map>

namespace germanwords {

namespace {

// One row of the vowel table. MapEspeakPhones writes plain, or glottal when a glottal marker came
// before, and then second after either one: UR gives U." and AR", or HU" and AR" after a marker.
struct Vowel {
    const char* plain;
    const char* glottal; // after a glottal onset
    const char* second;  // a second code (the r after U), or nullptr
};

// std::less<> lets find and count take a string_view without building a std::string for each
// lookup.
const std::map<std::string, Vowel, std::less<>>& Vowels() {
    static const std::map<std::string, Vowel, std::less<>> v = {
        {"i:", {"i.", "Hi", nullptr}}, {"i", {"i.", "Hi", nullptr}},   {"i2", {"i.", "Hi", nullptr}},
        {"I", {"I.", "HI", nullptr}},  {"I2", {"I.", "HI", nullptr}},  {"e:", {"e.", "He", nullptr}},
        {"e", {"e.", "He", nullptr}},  {"E", {"E.", "HE", nullptr}},   {"E2", {"E.", "HE", nullptr}},
        {"E:", {"ae", "HF", nullptr}}, {"y:", {"y.", "Hy", nullptr}},  {"y", {"Y.", "HY", nullptr}},
        {"Y:", {"oe", "Hq", nullptr}}, {"W", {"OE", "HQ", nullptr}},   {"u:", {"u.", "Hu", nullptr}},
        {"u", {"u.", "Hu", nullptr}},  {"U", {"U.", "HU", nullptr}},   {"o:", {"o.", "Ho", nullptr}},
        {"o", {"o.", "Ho", nullptr}},  {"O", {"O.", "HO", nullptr}},   {"O:", {"o.", "Ho", nullptr}},
        {"A:", {"a.", "Ha", nullptr}}, {"aa", {"a.", "Ha", nullptr}},  {"a", {"A.", "HA", nullptr}},
        {"A", {"A.", "HA", nullptr}},  {"a#", {"A.", "HA", nullptr}},  {"@", {"@.", "@.", nullptr}},
        {"@-", {"@.", "@.", nullptr}}, {"3", {"R.", "R.", nullptr}},   {"aI", {"AI", "ai", nullptr}},
        {"aU", {"AU", "au", nullptr}}, {"OY", {"OY", "oy", nullptr}},  {"OI", {"OY", "oy", nullptr}},
        {"A~", {"an", "AN", nullptr}}, {"O~", {"on", "ON", nullptr}},  {"W~", {"en", "EN", nullptr}},
        {"UR", {"U.", "HU", "AR"}},
    };
    return v;
}

// Consonants: one or two codes ("" for none).
const std::map<std::string, std::pair<const char*, const char*>, std::less<>>& Consonants() {
    static const std::map<std::string, std::pair<const char*, const char*>, std::less<>> c = {
        {"p", {"p.", ""}},  {"b", {"b.", ""}},   {"m", {"m.", ""}},   {"t", {"t.", ""}},
        {"d", {"d.", ""}},  {"n", {"n.", ""}},   {"k", {"k.", ""}},   {"g", {"g.", ""}},
        {"N", {"ng", ""}},  {"f", {"f.", ""}},   {"v", {"v.", ""}},   {"w", {"v.", ""}},
        {"s", {"s.", ""}},  {"z", {"z.", ""}},   {"S", {"sh", ""}},   {"Z", {"jj", ""}},
        {"C", {"ch", ""}},  {"j", {"j.", ""}},   {"x", {"X.", ""}},   {"h", {"h.", ""}},
        {"R", {"r.", ""}},  {"l", {"l.", ""}},   {"pF", {"pf", ""}},  {"ts", {"ts", ""}},
        {"tS", {"t.", "sh"}}, {"dZ", {"d.", "jj"}}, {"@L", {"L.", ""}},
    };
    return c;
}

// Tokens still carry their stress marks here, so 'a has to be looked up as a. The view is a copy,
// and the caller's token stays whole.
bool IsVowelToken(std::string_view t) {
    while (!t.empty() && (t[0] == '\'' || t[0] == ',')) t.remove_prefix(1);
    return Vowels().count(t) > 0;
}

// Every code in the tables has two characters, so each unit ends up three long with its quote. The
// glide step in MapEspeakPhones and the scan in CodesOf both count on that width.
void Put(std::string& out, const char* code) {
    out += code;
    out += '"';
}

} // namespace

std::vector<std::string> PhonemeTokens(std::string_view espeak) {
    std::vector<std::string> t;
    size_t i = 0;
    while (i < espeak.size()) {
        while (i < espeak.size() && (espeak[i] == ' ' || espeak[i] == '\n' || espeak[i] == '\t')) ++i;
        size_t j = i;
        while (j < espeak.size() && espeak[j] != ' ' && espeak[j] != '\n' && espeak[j] != '\t') ++j;
        // Trailing blanks leave j equal to i, and without this test they would add an empty token.
        if (j > i) t.emplace_back(espeak.substr(i, j - i));
        i = j;
    }
    return t;
}

// Appends the codes token by token, carrying only the pending glottal onset from one to the next.
// The tokens _! 'a n give ^HA"n.": the marker writes nothing, the vowel takes its H form with ^ in
// front, and the consonant follows.
bool MapEspeakPhones(const std::vector<std::string>& tokens, std::string& out) {
    out.clear();
    bool glottal = false;
    for (size_t k = 0; k < tokens.size(); ++k) {
        std::string_view t = tokens[k];
        if (t == "_!" || t == "_|") {
            glottal = true;
            continue;
        }
        if (t == ";") {
            // a non-syllabic i before a vowel (Studio): the j
            const std::string tail = "I.\"";
            const std::string tense = "i.\"";
            if (out.size() >= 3 && (out.compare(out.size() - 3, 3, tail) == 0 ||
                                    out.compare(out.size() - 3, 3, tense) == 0))
            {
                // The new unit is as long as the old one, so a stress mark still sits four
                // characters from the end: ^I." becomes ^j." and then j.". After any other unit
                // the token is dropped without failing the word.
                out.replace(out.size() - 3, 3, "j.\"");
                // a glide carries no stress
                if (out.size() > 3 && (out[out.size() - 4] == '^' || out[out.size() - 4] == ','))
                    out.erase(out.size() - 4, 1);
            }
            continue;
        }
        std::string stress;
        while (!t.empty() && (t[0] == '\'' || t[0] == ',')) {
            stress = t[0] == '\'' ? "^" : ",";
            t.remove_prefix(1);
        }
        // Vowels are looked up with their marks off, and the mark goes before the code, where the
        // lexicon form wants it.
        if (const auto v = Vowels().find(t); v != Vowels().end()) {
            out += stress;
            Put(out, glottal ? v->second.glottal : v->second.plain);
            if (v->second.second) Put(out, v->second.second);
            glottal = false;
            continue;
        }
        // A consonant uses up the marker, else a vowel later in the word would wrongly get its H
        // form.
        glottal = false;
        if (t == "r") {
            // the consonant before a vowel, the vocalic r elsewhere
            Put(out, k + 1 < tokens.size() && IsVowelToken(tokens[k + 1]) ? "r." : "AR");
            continue;
        }
        const auto c = Consonants().find(t);
        if (c == Consonants().end()) return false;
        Put(out, c->second.first);
        if (*c->second.second) Put(out, c->second.second);
    }
    // A word without codes counts as failed, so no caller stores an empty form.
    return !out.empty();
}

// Compares with the values of the table, not its keys. The second code is left out, so AR does not
// count as a vowel, while @. and R. do.
bool IsVowelCode(std::string_view code) {
    for (const auto& [token, v] : Vowels())
        if (code == v.plain || code == v.glottal) return true;
    return false;
}

std::vector<std::string> CodesOf(std::string_view form) {
    std::vector<std::string> codes;
    for (size_t d = 0; d < form.size();) {
        // A quote two places on marks the start of a code; otherwise the character is a stress
        // mark and is stepped over. In ^HA"n." the scan skips ^, takes HA, and jumps three to n.
        if (d + 2 < form.size() && form[d + 2] == '"') {
            codes.emplace_back(form.substr(d, 2));
            d += 3;
        } else {
            ++d;
        }
    }
    return codes;
}

} // namespace germanwords
