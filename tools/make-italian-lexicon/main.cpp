// make-italian-lexicon DESCRIPTION OUT: writes the Italian tagger's
// function-word lexicon OUT ("fw.dat") from the description file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ItalianLexiconWriter.h"

// Holds the whole description and the whole result in memory. Exit code 2 means a wrong argument
// count, 1 a failed read, conversion or write.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-italian-lexicon DESCRIPTION OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make-italian-lexicon: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text, error;
    if (!tools::ItalianLexiconText(ss.str(), &text, &error)) {
        std::fprintf(stderr, "make-italian-lexicon: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Opened only after the conversion has succeeded, since opening empties an existing file.
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    // Flushing pushes the buffered text out, so a write error shows before success is returned.
    if (!out.flush()) {
        std::fprintf(stderr, "make-italian-lexicon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
