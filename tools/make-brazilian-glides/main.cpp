// make-brazilian-glides LIST OUT.cpp: the Brazilian transcriber's table of
// words whose "qu"/"gu" before e or i is said with its /w/ glide. They are
// the words a word list in the spelling before 2009 writes with the trema
// (cinqüenta, freqüente, tranqüilo, agüentar); each is keyed by its present
// spelling without the trema and maps to the trema form, which the letter
// rules read with the glide. The list is UTF-8; the table is the engine's
// Windows-1252, lower case.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "Latin1.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-brazilian-glides WORD_LIST OUT.cpp\n";
        return 2;
    }
    std::map<std::string, std::string> glides; // plain spelling -> trema spelling
    if (std::string(argv[1]) != "-") {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "make-brazilian-glides: cannot read " << argv[1] << "\n";
            return 1;
        }
        std::string line, word;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!wordlists::ToLatin1(line, &word)) continue;
            word = wordlists::LowerLatin1(word);
            std::string plain = word;
            bool glide = false;
            for (size_t i = 1; i < plain.size(); ++i)
                if (plain[i] == '\xFC' && (plain[i - 1] == 'q' || plain[i - 1] == 'g')) {
                    plain[i] = 'u';
                    glide = true;
                }
            if (glide && plain.find('\xFC') == std::string::npos) glides.emplace(plain, word);
        }
    }
    std::ofstream out(argv[2]);
    out << "// Made at build time by make-brazilian-glides from " << argv[1]
        << "; not to be edited.\n#include \"BrzGlideWords.h\"\n\nnamespace brz {\n\n"
           "const GlideWord kGlideWords[] = {\n";
    for (const auto& [plain, trema] : glides)
        out << "    {" << wordlists::CLiteral(plain) << ", " << wordlists::CLiteral(trema) << "},\n";
    if (glides.empty()) out << "    {\"\", \"\"},\n";
    out << "};\nconst size_t kGlideWordCount = " << glides.size() << ";\n\n} // namespace brz\n";
    out.close();
    if (!out) {
        std::cerr << "make-brazilian-glides: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "make-brazilian-glides: " << glides.size() << " words\n";
    return 0;
}
