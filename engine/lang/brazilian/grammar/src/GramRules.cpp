// The grammar rules of the Brazilian classification task (see GramRules.h):
// ending tables, rewrites, the first pass over the lexicon and the context
// rules of the second pass.
#include "bgra/GramRules.h"

#include <array>
#include <span>

namespace {

// Gives each word of a sentence one grammar class number by narrowing bit sets in two passes.
// GraAnalyse copies the words into records, GraClassify fills in each record's text and candidate
// set from the lexicon, the rewrites and the ending tables, and GraContextRules then drops
// candidates by comparing neighbours. The second pass reads the text and sets left by the first,
// so their order is fixed. At the end GraClassNumber reduces each set to its lowest bit. The
// ending tables are searched from the top and the first match wins, so the order of their entries
// is part of the rules.
struct Rewrite {
    std::string_view ending;
    std::string_view replacement;
};

struct Ending {
    std::string_view ending;
    GramClassSet set;
};

// Longer endings must stand before shorter ones they contain: "eis" becomes "il" only after
// "'veis" and "e'is" have failed, and "s" is last because all the other endings finish with it.
// "as" changes gender as well as number, so "casas" becomes "caso".
constexpr Rewrite kPlural[] = {
    {"a~os", "a~o"},   {"a~s", "a~"},   {"o~es", "a~o"}, {"ais", "al"},   {"a~es", "a~o"},
    {"'veis", "'vel"}, {"e'is", "el"},  {"o'is", "ol"},  {"uis", "ul"},   {"uns", "um"},
    {"ins", "im"},     {"ens", "em"},   {"ans", "am"},   {"ons", "om"},   {"eis", "il"},
    {"is", "il"},      {"es", ""},      {"oras", "ora"}, {"e'ias", "eu"}, {"oas", "a~o"},
    {"onas", "a~o"},   {"esas", "e^s"}, {"umas", "um"},  {"as", "o"},     {"s", ""},
};

constexpr Rewrite kFeminine[] = {
    {"ona", "a~o"}, {"a~", "a~o"},  {"ora", "or"}, {"oa", "a~o"},
    {"esa", "e^s"}, {"e'ia", "eu"}, {"uma", "um"}, {"a", "o"},
};

// "zinho" has to precede "inho": "cafezinho" then yields 1, while "livrinhos" falls through to
// "inhos" and yields 5.
constexpr Ending kDerived[] = {
    {"a~os", 5},     {"zinho", 1},    {"zinha", 1},   {"zinhos", 1},   {"zinhas", 1},
    {"inho", 5},     {"inha", 5},     {"inhos", 5},   {"inhas", 5},    {"acho", 1},
    {"ebre", 1},     {"ejo", 1},      {"eta", 1},     {"isco", 1},     {"ulo", 1},
    {"ac,a", 1},     {"arra", 1},     {"ona", 1},     {"uc,a", 1},     {"achos", 1},
    {"ebres", 1},    {"ejos", 1},     {"etas", 1},    {"iscos", 1},    {"ulos", 1},
    {"ac,as", 1},    {"arras", 1},    {"onas", 1},    {"uc,as", 1},    {"i'ssimo", 4},
    {"e'rrimo", 4},  {"i'limo", 4},   {"i'ssima", 4}, {"e'rrima", 4},  {"i'lima", 4},
    {"i'ssimos", 4}, {"e'rrimos", 4}, {"i'limos", 4}, {"i'ssimas", 4}, {"e'rrimas", 4},
    {"i'limas", 4},
};

// The size must equal the number of words listed. A shorter list would be padded with empty views,
// and an empty text would then count as a determiner.
constexpr std::string_view kDeterminers[48] = {
    "o",    "os",    "a",     "as",     "um",    "uma",    "uns",    "umas",   "este",    "estes",
    "esta", "estas", "esse",  "essa",   "esses", "essas",  "aquele", "aquela", "aqueles", "aquelas",
    "meu",  "meus",  "minha", "minhas", "teu",   "teus",   "tua",    "tuas",   "seu",     "seus",
    "sua",  "suas",  "nosso", "nossos", "nossa", "nossas", "vosso",  "vossos", "vossa",   "vossas",
    "do",   "dos",   "da",    "das",    "no",    "nos",    "na",     "nas",
};

bool EndsWith(std::string_view w, std::string_view e) {
    // The size test comes first because the unsigned subtraction would wrap for a short word. A
    // word equal to the ending matches too, so "a" can become "o".
    return e.size() <= w.size() && w.substr(w.size() - e.size()) == e;
}

std::string ApplyRewrites(std::string_view w, std::span<const Rewrite> table) {
    for (const Rewrite& r : table)
        if (EndsWith(w, r.ending)) {
            // One replacement is made and the result is not run through the table again.
            std::string out(w.substr(0, w.size() - r.ending.size()));
            out += r.replacement;
            return out;
        }
    return std::string(w);
}

bool Upper(char c) {
    return c >= 'A' && c <= 'Z';
}

std::string Lower(std::string_view w) {
    std::string out(w);
    for (char& c : out)
        if (Upper(c)) c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsPunctStart(char c) {
    return c == ',' || c == '.' || c == ';' || c == '?' || c == '!' || c == '-' || c == ':' ||
           c == '"';
}

// "h" after "e" or "o" (in the text as given) is dropped from the second character on.
std::string DropSilentH(std::string_view w) {
    std::string out;
    for (size_t i = 0; i < w.size(); ++i) {
        // The test looks at the input, not at the output built so far, so in "ehh" only the first
        // "h" goes. The first character is kept, hence a non-empty word stays non-empty.
        if (i > 0 && w[i] == 'h' && (w[i - 1] == 'e' || w[i - 1] == 'o')) continue;
        out += w[i];
    }
    return out;
}

} // namespace

int GraClassNumber(GramClassSet set) {
    // The lowest bit wins when several candidates remain: 6 gives 1, and 0x2800 gives 11. Bits
    // from 13 up are ignored, so 0x2000 counts as no class.
    for (int n = 0; n < 13; ++n)
        if (set & (1u << n)) return n;
    return GRA_CLASS_NONE;
}

std::string GraAccentsToAscii(std::string_view word) {
    std::string out;
    // The byte must be unsigned: as a signed char 0xC0 would be negative and match no case.
    for (unsigned char c : word) {
        const char* s = nullptr;
        switch (c) {
        case 0xC0:
            s = "A`";
            break;
        case 0xC1:
            s = "A'";
            break;
        case 0xC2:
            s = "A^";
            break;
        case 0xC3:
            s = "A~";
            break;
        case 0xC7:
            s = "C,";
            break;
        case 0xC9:
            s = "E'";
            break;
        case 0xCA:
            s = "E^";
            break;
        case 0xCD:
            s = "I'";
            break;
        case 0xD3:
            s = "O'";
            break;
        case 0xD4:
            s = "O^";
            break;
        case 0xD5:
            s = "O~";
            break;
        case 0xDA:
            s = "U'";
            break;
        case 0xDC:
            s = "U\"";
            break;
        case 0xE0:
            s = "a`";
            break;
        case 0xE1:
            s = "a'";
            break;
        case 0xE2:
            s = "a^";
            break;
        case 0xE3:
            s = "a~";
            break;
        case 0xE7:
            s = "c,";
            break;
        case 0xE9:
            s = "e'";
            break;
        case 0xEA:
            s = "e^";
            break;
        case 0xED:
            s = "i'";
            break;
        case 0xF3:
            s = "o'";
            break;
        case 0xF4:
            s = "o^";
            break;
        case 0xF5:
            s = "o~";
            break;
        case 0xFA:
            s = "u'";
            break;
        case 0xFC:
            s = "u\"";
            break;
        default:
            break;
        }
        if (s != nullptr)
            out += s;
        else
            out += static_cast<char>(c);
    }
    return out;
}

int GraIsDeterminer(std::string_view word) {
    const std::string w = Lower(word);
    for (std::string_view d : kDeterminers)
        if (w == d) return 1;
    return 0;
}

std::string GraPluralToSingular(std::string_view word) {
    return ApplyRewrites(word, kPlural);
}

std::string GraDropLastLetter(std::string_view word) {
    return std::string(word.substr(0, word.empty() ? 0 : word.size() - 1));
}

std::string GraFeminineToMasculine(std::string_view word) {
    return ApplyRewrites(word, kFeminine);
}

std::string GraAugmentativeToBase(std::string_view word) {
    static constexpr Rewrite kAugmentative[] = {{"a~o", "o"}};
    return ApplyRewrites(word, kAugmentative);
}

GramClassSet GraDerivedEnding(std::string_view word) {
    for (const Ending& e : kDerived)
        if (EndsWith(word, e.ending)) return e.set;
    return 0;
}

GramClassSet GraSuffixDefault(std::string_view w) {
    static constexpr Ending kFirst[] = {
        {"'vel", 4}, {"'veis", 4}, {"am", 2},   {"mos", 2}, {"ei", 2},
        {"ou", 2},   {"ra'", 2},   {"ra's", 2}, {"sse", 2},
    };
    for (const Ending& e : kFirst)
        if (EndsWith(w, e.ending)) return e.set;
    // The size test guards the index and lets the bare word "em" through as 2. With "g" before it
    // the word falls to the next line, so "falem" gives 2 and "viagem" gives 1.
    if (EndsWith(w, "em") && !(w.size() >= 3 && w[w.size() - 3] == 'g')) return 2;
    if (EndsWith(w, "gem")) return 1;
    if (EndsWith(w, "mente")) return 64;
    if (EndsWith(w, "mento") || EndsWith(w, "mentos")) return 1;
    static constexpr std::string_view kLast[] = {"ista", "istas", "ico", "icos", "ica",
                                                 "icas", "do",    "dos", "da",   "das"};
    for (std::string_view e : kLast)
        if (EndsWith(w, e)) return 5;
    return 0;
}

void GraClassify(const GramLexicon& lex, std::vector<GraRecord>& records) {
    bool first = true;
    for (GraRecord& r : records) {
        if (r.original.empty()) {
            r.text.clear();
            r.set = 0;
            continue;
        }
        const std::string w = DropSilentH(r.original);
        // Empty records do not use up the first place, but a punctuation word does: a capitalised
        // word after an opening quote is already inside the sentence.
        const bool firstWord = first;
        first = false;
        if (IsPunctStart(w[0])) {
            r.text = w;
            r.set = GRA_PUNCTUATION;
            continue;
        }
        if (Upper(w[0]) && !firstWord) {
            r.text = w;
            r.set = GRA_CAPITALISED;
            continue;
        }
        // Lexicon look-ups and ending tables use the two-character accent notation, so the
        // conversion has to come before them all.
        const std::string t = GraAccentsToAscii(Lower(w));
        GramClassSet set = LexiconLookup(lex, t);
        if (EndsWith(t, "s")) {
            // The masks keep only the candidates a derived form may inherit, and neither lets bit
            // value 2 through. For "casas" the table gives "caso" and the dropped letter gives
            // "casa"; if "casa" holds 6, the second look-up adds 4.
            set |= LexiconLookup(lex, GraPluralToSingular(t)) & 0x15;
            set |= LexiconLookup(lex, GraDropLastLetter(t)) & 0x41D;
        }
        // When no feminine ending fits, the word itself is looked up again, which adds nothing new
        // to the set.
        set |= LexiconLookup(lex, GraFeminineToMasculine(t)) & 0x35;
        if (EndsWith(t, "a~o")) set |= LexiconLookup(lex, GraAugmentativeToBase(t)) & 5;
        const GramClassSet d = GraDerivedEnding(t);
        // A derived ending adds to what the lexicon found, whereas the suffix defaults are a last
        // resort for words with neither.
        if (set != 0 || d != 0)
            set |= d;
        else
            set = GraSuffixDefault(t);
        r.text = t;
        r.set = set;
    }
}

void GraContextRules(std::vector<GraRecord>& rs) {
    const size_t count = rs.size();
    // Loop A: every word but the last, against the word after it.
    for (size_t i = 0; i + 1 < count; ++i) {
        // Both are references into the records. A change to n is therefore what the next step sees
        // as w, and the loop must run from left to right. Each continue ends the rules for this
        // pair only.
        GramClassSet& w = rs[i].set;
        GramClassSet& n = rs[i + 1].set;
        const std::string& text = rs[i].text;
        const bool isSe = text == "se";
        const bool det = GraIsDeterminer(text) == 1;
        // The tests cite these rules by position, this being A1 and the next A2, so inserting a
        // rule shifts their numbers. The capital is read from the original because the text has
        // been lowered.
        if (!rs[i].original.empty() && Upper(rs[i].original[0]) && w == 0) w = GRA_CAPITALISED;
        if ((w & 8) && n == 0) {
            w = 8;
            continue;
        }
        if ((w & 2) && (n & 8)) {
            w = 2, n = 8;
            continue;
        }
        if ((w & 2) && (n & 64) && !(n & 128)) {
            w = 2, n = 64;
            continue;
        }
        if ((w & 64) && !(w & 128) && (n & 2)) {
            w = 64, n = 2;
            continue;
        }
        // There is no continue here: w is settled, but n may still be narrowed by the rules below.
        if ((w & 128) && (n & 2) && !isSe) w = 128;
        if ((w & 2) && GraIsDeterminer(rs[i + 1].text) == 1 && !(n & 1024) && !(n & 256)) {
            w = 2;
            continue;
        }
        if (det && (n & 0x35)) n &= 0x35;
        // Only a set of exactly 5 is decided here, and the first group has precedence. After a
        // word of set 1 it becomes 4; if w has no bit of either group it stays 5 for the second
        // loop.
        if (n == 5) {
            if (w & 0x138)
                n = 1;
            else if (w & 0x83)
                n = 4;
        }
        if ((w & 8) && (n & 0x35)) w = 8, n &= 0x35;
        if ((w & 2) && (n & 8)) {
            w = 2, n = 8;
            continue;
        }
        if ((w & 128) && !isSe) {
            w = 128;
            continue;
        }
        if ((w & 1024) && (n & 1)) {
            w = 1024, n = 1;
            continue;
        }
        if ((w & 64) && (n & 4)) {
            w = 64, n = 4;
            continue;
        }
        if ((w & 16) && !(w & 8) && (n & 2)) {
            w = 16, n = 2;
            continue;
        }
        // n must be exactly 2, so a following word with other candidates left does not turn w into
        // 256.
        if ((w & 0x108) && n == 2) {
            w = 256;
            continue;
        }
        if (w == 0x410 && n == 2) {
            w = 16;
            continue;
        }
        if (n == 17) n = det ? 1 : 16;
    }
    // Loop B: every word but the first, between its settled neighbour
    // before and its neighbour after (itself for the last word).
    for (size_t i = 1; i < count; ++i) {
        GramClassSet& w = rs[i].set;
        const GramClassSet p = rs[i - 1].set;
        // The last word stands in as its own neighbour. With set 3, n & 17 is then 1, so the word
        // before it alone decides between 2 and 1.
        const GramClassSet n = i + 1 < count ? rs[i + 1].set : w;
        if (rs[i].text == "\xEB") w = 2;
        if (w == 0x410) w = ((p & 2) || (n & 2)) ? 16 : 1024;
        if (w == 3) w = ((p & 17) && (n & 17)) ? 2 : 1;
        // Next to a word with bit value 2 the set stays 0x90, and its lowest bit later gives class
        // 4 instead of 7.
        if (w == 0x90 && !(p & 2) && !(n & 2)) w = 128;
        if (w == 5) w = (p == 1 || n == 1) ? 4 : 1;
    }
}

int GraAnalyse(const GramLexicon& lex, std::vector<BrzWord>& words) {
    std::vector<GraRecord> records;
    records.reserve(words.size());
    for (const BrzWord& w : words) {
        // All words are checked before any class is written, so a failure leaves the caller's
        // words as they were.
        if (w.text.empty()) return GRA_WORD_EMPTY;
        if (w.text.size() > BRZ_WORD_MAX) return GRA_WORD_TOO_LONG;
        records.push_back({w.text, {}, 0});
    }
    GraClassify(lex, records);
    GraContextRules(records);
    for (size_t i = 0; i < words.size(); ++i)
        words[i].gramClass = GraClassNumber(records[i].set);
    return GRA_OK;
}
