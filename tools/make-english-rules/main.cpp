// make-english-rules: reads a rules description (see EnglishRulesWriter.h)
// from a file or standard input and writes the English letter-to-sound
// rules file.
//   make-english-rules OUT-FILE [INPUT]
#include <cstdio>
#include <fstream>
#include <iostream>

#include "EnglishRulesWriter.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-english-rules OUT-FILE [INPUT]\n");
        return 2;
    }
    std::ifstream file;
    if (argc == 3) {
        file.open(argv[2]);
        if (!file) {
            std::fprintf(stderr, "make-english-rules: cannot read %s\n", argv[2]);
            return 1;
        }
    }
    engrules::RulesSource src;
    std::string text, error;
    if (!engrules::parse_source(argc == 3 ? static_cast<std::istream&>(file) : std::cin, src, error) ||
        !engrules::write_rules_text(src, text, error)) {
        std::fprintf(stderr, "make-english-rules: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "make-english-rules: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
