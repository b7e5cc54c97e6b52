// make-italian-stress WORD_LIST EXTRA_WORDS OUT.cpp: the Italian stress
// exceptions, fitted at build time. Every word of the list (UTF-8, one a
// line) and of the extra list goes through the engine's own
// grapheme-to-phoneme and stress rules and through libespeak-ng's Italian
// voice; where the two stress a different vowel (counted from the word's
// end), the word's transcription is an exception with espeak-ng's place,
// and where they open or close its stressed e or o apart, with espeak-ng's
// quality too.
// Words whose vowels the two count differently are left to the rules.
// Prints how often the rules alone agree with espeak-ng.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "Latin1.h"
#include <vector>

#include "ItaPhonetics.h"
#include "ItaStressExceptions.h"
#include "espeakphonemes/Transcriber.h"

namespace {

bool IsVowel(char c) {
    return c != 0 && std::string("aeiouEO").find(c) != std::string::npos;
}

// The stressed vowel of a transcription counted from the end (1 the last),
// and its vowel count; 0 when it has no mark.
int MarkFromEnd(const std::string& xsc, int* vowels) {
    int count = 0, marked = -1;
    for (size_t i = 0; i < xsc.size(); ++i) {
        if (xsc[i] == '\'') marked = count;
        if (IsVowel(xsc[i])) ++count;
    }
    *vowels = count;
    return marked < 0 ? 0 : count - marked;
}

// The same from espeak-ng's phonemes separated by "_": a vowel token starts
// with a vowel letter, either case; "@-" (the r's glide vowel) and a token
// with ";" (non-syllabic) are no vowels; "'" before a token marks the main
// stress.
int EspeakMarkFromEnd(const std::string& phonemes, int* vowels, char* stressedVowel = nullptr) {
    std::vector<std::string> tokens;
    std::stringstream ss(phonemes);
    for (std::string t; std::getline(ss, t, '_');)
        if (!t.empty()) tokens.push_back(t);
    int count = 0, marked = -1;
    bool lastWasVowel = false;
    for (std::string t : tokens) {
        bool stress = false;
        while (!t.empty() && (t[0] == '\'' || t[0] == ',')) {
            stress = stress || t[0] == '\'';
            t.erase(0, 1);
        }
        if (t.empty()) continue;
        // A lone ";" makes the vowel before it non-syllabic (k_'O_p_i_;_a).
        if (t == ";") {
            if (lastWasVowel && count > 0) --count;
            lastWasVowel = false;
            continue;
        }
        // espeak-ng writes reduced vowels in capitals too (a final "I", "U").
        const bool vowel = std::strchr("aeiouAEIOU", t[0]) != nullptr && t.find(';') == std::string::npos;
        lastWasVowel = vowel;
        if (!vowel) continue;
        if (stress) {
            marked = count;
            if (stressedVowel) *stressedVowel = t[0];
        }
        ++count;
    }
    *vowels = count;
    return marked < 0 ? 0 : count - marked;
}

// Words whose stressed mid vowel espeak-ng's Italian opens where the
// standard language closes it (the month mese, the pronoun loro).
constexpr struct {
    const char* word;
    char vowel;
} kQualityByHand[] = {{"mese", 'e'}, {"mesi", 'e'}, {"loro", 'o'}};

// The vowel after a transcription's stress mark, 0 without one.
char MarkedVowel(const std::string& xsc) {
    const size_t at = xsc.find('\'');
    return at != std::string::npos && at + 1 < xsc.size() ? xsc[at + 1] : 0;
}

// espeak-ng's quality of a stressed mid vowel where the transcription's
// differs (e against E, o against O), else 0.
char QualityToSet(char ours, char espeak) {
    if (!std::strchr("eEoO", ours) || !std::strchr("eEoO", espeak) || ours == 0 || espeak == 0) return 0;
    if (std::tolower(static_cast<unsigned char>(ours)) != std::tolower(static_cast<unsigned char>(espeak))) return 0;
    return ours == espeak ? 0 : espeak;
}

std::string Literal(const std::string& w) {
    std::string s = "\"";
    for (char c : w) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-italian-stress WORD_LIST EXTRA_WORDS OUT.cpp\n";
        return 2;
    }
    std::vector<std::string> words;
    for (int f = 1; f <= 2; ++f) {
        std::ifstream in(argv[f]);
        if (!in) {
            std::cerr << "make-italian-stress: cannot read " << argv[f] << "\n";
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            if (line.find_first_of(" '-.") != std::string::npos) continue;
            words.push_back(line);
        }
    }
    const espeakphonemes::Transcriber espeak("it", '_', ' ');
    if (!espeak.ok()) {
        std::cerr << "make-italian-stress: libespeak-ng has no Italian voice\n";
        return 1;
    }
    struct Row {
        int fromEnd;
        char vowel;
    };
    std::map<std::string, Row> exceptions; // unstressed transcription -> its stress and quality
    std::map<std::string, int> seen;
    long agree = 0, compared = 0, requalified = 0;
    for (const std::string& utf8 : words) {
        std::string latin;
        if (!wordlists::ToLatin1(utf8, &latin)) continue;
        latin = wordlists::LowerLatin1(latin);
        char g2p[800] = {};
        char* end = ita::ita_g2p(latin.c_str(), g2p, 767);
        if (end == g2p) continue;
        const std::string xsc(g2p, static_cast<size_t>(end - g2p));
        if (xsc.find('\'') != std::string::npos || seen.count(xsc)) continue;
        // The rules' own word with two readings by its tag (capitano, c\xE0pitano).
        if (xsc.size() >= 8 && xsc.compare(xsc.size() - 8, 8, "kapitano") == 0) continue;
        // The rules read -ano, -ero, -ino words by their tag; the table,
        // looked up before them whatever the tag, keeps a word that any
        // tag's reading stresses elsewhere than espeak-ng, and one whose
        // stressed e or o the reading opens or closes otherwise.
        int ruleVowels = 0, espeakVowels = 0;
        char espeakVowel = 0;
        const int wanted = EspeakMarkFromEnd(espeak.Phonemes(utf8), &espeakVowels, &espeakVowel);
        for (const auto& hand : kQualityByHand)
            if (latin == hand.word) espeakVowel = hand.vowel;
        seen[xsc] = 1;
        bool agrees = true, counted = false;
        std::string plainReading;
        for (const char* given : {"", "CN", "CV"}) {
            char stressed[800] = {};
            std::string tag = given;
            end = ita::ita_stress(xsc.c_str(), stressed, *given ? &tag : nullptr, nullptr, 767);
            const std::string reading(stressed, static_cast<size_t>(end - stressed));
            const int rule = MarkFromEnd(reading, &ruleVowels);
            if (ruleVowels < 2 || ruleVowels != espeakVowels || wanted == 0) break;
            if (!*given) plainReading = reading;
            counted = true;
            agrees = agrees && rule == wanted;
        }
        if (!counted) continue;
        ++compared;
        const std::string ours = agrees ? plainReading : ita::MarkVowelFromEnd(xsc, wanted);
        const char quality = QualityToSet(MarkedVowel(ours), espeakVowel);
        if (agrees) ++agree;
        if (quality) ++requalified;
        if (!agrees || quality) exceptions[xsc] = {wanted, quality};
    }
    for (const auto& [xsc, row] : exceptions)
        if (xsc.size() >= ita::kStressXscBytes) {
            std::cerr << "make-italian-stress: the transcription " << xsc << " has "
                      << xsc.size() << " bytes, the table's rows room for "
                      << ita::kStressXscBytes - 1 << " (raise kStressXscBytes)\n";
            return 1;
        }
    std::ofstream out(argv[3]);
    out << "// Made at build time by make-italian-stress from " << argv[1] << " and " << argv[2]
        << " with libespeak-ng's Italian voice; not to be edited.\n"
           "#include \"ItaStressExceptions.h\"\n\nnamespace ita {\n\n"
           "const StressException kStressExceptions[] = {\n";
    for (const auto& [xsc, row] : exceptions) {
        out << "    {" << Literal(xsc) << ", " << row.fromEnd << ", ";
        if (row.vowel) out << "'" << row.vowel << "'";
        else out << "0";
        out << "},\n";
    }
    if (exceptions.empty()) out << "    {\"\", 0, 0},\n";
    out << "};\nconst size_t kStressExceptionCount = " << exceptions.size() << ";\n\n} // namespace ita\n";
    out.close();
    if (!out) {
        std::cerr << "make-italian-stress: cannot write " << argv[3] << "\n";
        return 1;
    }
    std::printf("make-italian-stress: %ld words compared, the rules agree with espeak-ng on %ld "
                "(%.1f %%), a stressed mid vowel of %ld takes espeak-ng's quality; %zu exceptions\n",
                compared, agree, compared ? 100.0 * agree / compared : 0.0, requalified,
                exceptions.size());
    return 0;
}
