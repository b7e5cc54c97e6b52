// german-morph-image: builds the German morphology's block from a voice's
// files, as the engine's first init does, and saves it beside them
// (MorphData.img), so that the voices ship with it and no engine parses
// the files.
//     german-morph-image VOICE_FOLDER/rsrc.dsc
#include <cstdio>

#include "APPL/RSRC/Resources.h"
#include "dmor/Dmor.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: german-morph-image RESOURCES\n");
        return 2;
    }
    SycSetProcessName("german-morph-image");
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1 || SycLoadResources(argv[1]) != 1 ||
        ger::LoadMorphData(nullptr, 0, nullptr, nullptr) != 1) {
        std::fprintf(stderr, "german-morph-image: the morphology of %s did not load\n", argv[1]);
        return 1;
    }
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}
