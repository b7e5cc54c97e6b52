// make-german-data: writes the German morphology's eleven files from a
// description file (see GermanMorphWriter.h) into a folder, and prints the
// resource lines that point the engine at them.
#include <fstream>
#include <iostream>
#include <sstream>

#include "GermanMorphWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-german-data DESCRIPTION OUTPUT-DIR\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string resources, error;
    if (!germandata::WriteMorphFiles(text.str(), argv[2], resources, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << resources;
    return 0;
}
