// build-voice: converts a free speech source into an engine voice.
//     build-voice FRONTEND SOURCE --map MAP --out DIR --name NAME ... (see Options.h)
#include <cstdio>
#include <cstring>

#include "buildvoice/Options.h"

// Picks a front end by exact match of the first argument and passes it the arguments after that
// name; its return value becomes the exit status. Without a match, or without arguments, the usage
// and the list of front ends go to stderr and the status is 2. The list comes from the same table
// the lookup uses.
int main(int argc, char** argv) {
    if (argc >= 2)
        for (const buildvoice::FrontEnd& f : buildvoice::FrontEnds())
            if (std::strcmp(argv[1], f.name) == 0)
                return f.run(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
    std::fprintf(stderr, "usage: build-voice FRONTEND SOURCE --map FILE --out DIR --name NAME "
                         "--lang FIELD --dict-lang WORD --notice FILE [--sex M|F] "
                         "[--pitch MIN,MED,MAX] [--voice-pitch MIN,MED,MAX] [--prosody-pitch MIN,MED,MAX] "
                         "[--level-db DB] [--gain peak|loudness] [--prosody WORD] "
                         "[--source TEXT] [--stem STEM] [--coding linear|mulaw|alaw] "
                         "[--segmentation fixed|packed] [--rate HZ] [--also-rate HZ:DIR ...]\nfront ends:\n");
    for (const buildvoice::FrontEnd& f : buildvoice::FrontEnds())
        std::fprintf(stderr, "  %s %s\n", f.name, f.help);
    return 2;
}
