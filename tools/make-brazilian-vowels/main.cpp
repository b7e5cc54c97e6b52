// make-brazilian-vowels LIST OUT.cpp: the words whose stressed e or o
// Brazilian Portuguese opens (sete, nove, pode, nota), which the letter
// rules read closed. Every word of the list (UTF-8, one a line) without an
// accent that fixes its stress or its vowel (á é í ó ú â ê ô ã õ) goes
// through libespeak-ng's Brazilian voice; where its stressed vowel (the
// primary stress, else the secondary one of a function word) is espeak-ng's
// open E or O, the word is kept with that vowel. The table is the engine's
// Windows-1252, lower case, sorted. Prints how many words were read and
// how many kept.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Latin1.h"
#include "espeakphonemes/Transcriber.h"

namespace {

// espeak-ng's stressed vowel ("_"-separated phonemes): its first letter, 0
// when no vowel carries a stress mark.
char StressedVowel(const std::string& phonemes) {
    char primary = 0, secondary = 0;
    std::stringstream ss(phonemes);
    for (std::string t; std::getline(ss, t, '_');) {
        bool p = false, s = false;
        while (!t.empty() && (t[0] == '\'' || t[0] == ',')) {
            (t[0] == '\'' ? p : s) = true;
            t.erase(0, 1);
        }
        if (t.empty() || !std::strchr("aeiouAEIOU&@", t[0])) continue;
        if (p && !primary) primary = t[0];
        if (s && !secondary) secondary = t[0];
    }
    return primary ? primary : secondary;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-brazilian-vowels WORD_LIST OUT.cpp\n";
        return 2;
    }
    std::map<std::string, char> open; // Windows-1252 word -> 'E' or 'O'
    long read = 0;
    if (std::string(argv[1]) != "-") {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "make-brazilian-vowels: cannot read " << argv[1] << "\n";
            return 1;
        }
        const espeakphonemes::Transcriber espeak("pt-br", '_', ' ');
        if (!espeak.ok()) {
            std::cerr << "make-brazilian-vowels: libespeak-ng has no Brazilian voice\n";
            return 1;
        }
        for (std::string line, latin; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line.find_first_of(" '-.") != std::string::npos) continue;
            if (!wordlists::ToLatin1(line, &latin)) continue;
            latin = wordlists::LowerLatin1(latin);
            if (latin.find_first_of("\xE1\xE9\xED\xF3\xFA\xE2\xEA\xF4\xE3\xF5") != std::string::npos) continue;
            if (latin.find_first_of("eo") == std::string::npos || open.count(latin)) continue;
            ++read;
            const char v = StressedVowel(espeak.Phonemes(line));
            if (v == 'E' || v == 'O') open[latin] = v;
        }
    }
    std::ofstream out(argv[2]);
    out << "// Made at build time by make-brazilian-vowels from " << argv[1]
        << " with libespeak-ng's Brazilian voice; not to be edited.\n"
           "#include \"BrzOpenVowels.h\"\n\nnamespace brz {\n\n"
           "const OpenVowelWord kOpenVowelWords[] = {\n";
    for (const auto& [word, v] : open)
        out << "    {" << wordlists::CLiteral(word) << ", '" << v << "'},\n";
    if (open.empty()) out << "    {\"\", 0},\n";
    out << "};\nconst size_t kOpenVowelWordCount = " << open.size() << ";\n\n} // namespace brz\n";
    out.close();
    if (!out) {
        std::cerr << "make-brazilian-vowels: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::printf("make-brazilian-vowels: %ld words with an unaccented e or o, %zu with it open\n",
                read, open.size());
    return 0;
}
