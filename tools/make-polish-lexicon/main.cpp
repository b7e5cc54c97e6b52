// make-polish-lexicon: writes php_dict.dat or php_dips.dat of the Polish
// transcriber from a text description (see PolishLexiconWriter.h).
//   make-polish-lexicon dict|dips DESCRIPTION OUTPUT
// With an empty description it writes the empty lexicon the Polish voices
// ship with.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "PolishLexiconWriter.h"

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "dict" && std::string(argv[1]) != "dips")) {
        std::fprintf(stderr, "usage: make-polish-lexicon dict|dips DESCRIPTION OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make-polish-lexicon: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto kind = std::string(argv[1]) == "dict" ? polish_lexicon::Kind::Dict : polish_lexicon::Kind::Dips;
    if (!polish_lexicon::WriteLexicon(kind, text.str(), argv[3], &error)) {
        std::fprintf(stderr, "make-polish-lexicon: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
