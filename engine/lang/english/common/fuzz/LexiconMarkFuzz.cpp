// Fuzz target of the lexicon's check mark reader: the input is the kept
// mark's bytes, matched against the mark of four files as they are. Only
// the very bytes of that mark may match.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engcommon/LexiconStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string names[4];
    static const char* paths[4] = {};
    static std::vector<uint8_t> mark;
    if (mark.empty()) {
        for (int f = 0; f < 4; ++f) {
            names[f] = "/tmp/lexmark_fuzz_" + std::to_string(::getpid()) + "_" + std::to_string(f);
            FILE* out = std::fopen(names[f].c_str(), "w");
            if (!out) abort();
            std::fprintf(out, "%d\n", f);
            std::fclose(out);
            paths[f] = names[f].c_str();
        }
        int64_t changed = 0;
        if (!eng::lex_mark_of(paths, mark, &changed) || mark.size() != eng::kLexMarkSize) abort();
        for (const std::string& n : names)
            std::remove(n.c_str());
    }
    const bool same = size == mark.size() && std::memcmp(data, mark.data(), size) == 0;
    if (eng::lex_mark_matches(std::span<const uint8_t>(data, size), mark) != same) abort();
    return 0;
}
