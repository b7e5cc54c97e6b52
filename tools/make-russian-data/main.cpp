// make-russian-data DESCRIPTION FOLDER: writes the Russian main task's 27
// data files into FOLDER from a text description (see
// RussianDataWriter.h).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "RussianDataWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-russian-data DESCRIPTION FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make-russian-data: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!rus_data::WriteRussianData(text.str(), argv[2], &error)) {
        std::fprintf(stderr, "make-russian-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
