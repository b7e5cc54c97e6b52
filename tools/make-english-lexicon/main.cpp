// make-english-lexicon: reads lexicon lines (word and entry, see
// EnglishLexiconWriter.h) from a file or standard input and writes the
// four files of the English compressed lexicon into a folder.
//   make-english-lexicon OUT-DIR [INPUT]
#include <cstdio>
#include <fstream>
#include <iostream>

#include "EnglishLexiconWriter.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-english-lexicon OUT-DIR [INPUT]\n");
        return 2;
    }
    std::ifstream file;
    if (argc == 3) {
        file.open(argv[2]);
        if (!file) {
            std::fprintf(stderr, "make-english-lexicon: cannot read %s\n", argv[2]);
            return 1;
        }
    }
    std::vector<englex::SourceEntry> entries;
    englex::LexiconImage image;
    std::string error;
    if (!englex::parse_source(argc == 3 ? static_cast<std::istream&>(file) : std::cin, entries, error) ||
        !englex::build_lexicon(entries, image, error) ||
        !englex::write_lexicon_files(image, argv[1], error)) {
        std::fprintf(stderr, "make-english-lexicon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
