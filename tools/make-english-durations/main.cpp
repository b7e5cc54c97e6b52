// make-english-durations: reads a duration model description (see
// EnglishDurationsWriter.h) from a file or standard input and writes the
// English duration model file.
//   make-english-durations OUT-FILE [INPUT]
#include <cstdio>
#include <fstream>
#include <iostream>

#include "EnglishDurationsWriter.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-english-durations OUT-FILE [INPUT]\n");
        return 2;
    }
    std::ifstream file;
    if (argc == 3) {
        file.open(argv[2]);
        if (!file) {
            std::fprintf(stderr, "make-english-durations: cannot read %s\n", argv[2]);
            return 1;
        }
    }
    engdur::DurationsSource src;
    std::string text, error;
    if (!engdur::parse_source(argc == 3 ? static_cast<std::istream&>(file) : std::cin, src, error) ||
        !engdur::write_model_text(src, text, error)) {
        std::fprintf(stderr, "make-english-durations: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "make-english-durations: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
