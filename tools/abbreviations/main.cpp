// make-abbreviations: writes a voice's abbreviation file from its list
// (see AbbreviationList.h):
//   make-abbreviations cp1252|iso8859-2|cp1251 LIST OUTPUT
// Run by the build for every installed language.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "AbbreviationList.h"

// Reads the whole list into memory, has MakeFile turn it into the file's bytes and writes them
// out. The output is opened only after the conversion succeeded, so a refused list leaves an
// existing file untouched. Wrong arguments end with status 2, a failed read, conversion or write
// with 1.
int main(int argc, char** argv) {
    abbreviations::CodePage page;
    if (argc != 4 || !abbreviations::CodePageByName(argv[1], page)) {
        std::fprintf(stderr, "usage: make-abbreviations cp1252|iso8859-2|cp1251 LIST OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make-abbreviations: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string name = argv[2];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    name = name.substr(name.find_last_of('/') + 1);
    std::string bytes, error;
    if (!abbreviations::MakeFile(text.str(), page, abbreviations::ListTitle(name),
                                 bytes, error)) {
        std::fprintf(stderr, "make-abbreviations: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make-abbreviations: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
