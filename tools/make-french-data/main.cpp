// make-french-data: writes file2sp's five data files from a text
// description (see FrenchDataWriter.h).
//   make-french-data DESCRIPTION OUTDIR [a|n]
#include <cstdio>
#include <fstream>
#include <sstream>

#include "FrenchDataWriter.h"

// Reads the whole description into memory and leaves building and writing to WriteFrenchData. Exit
// code 2 means a bad command line, 1 a failed read, build or write.
int main(int argc, char** argv) {
    // Only the first character of the variant is tested and passed on, so "abc" counts as "a".
    if (argc < 3 || argc > 4 || (argc == 4 && argv[3][0] != 'a' && argv[3][0] != 'n')) {
        std::fprintf(stderr, "usage: make-french-data DESCRIPTION OUTDIR [a|n]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make-french-data: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!frdata::WriteFrenchData(text.str(), argv[2], argc == 4 ? argv[3][0] : 'a', &error)) {
        std::fprintf(stderr, "make-french-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
