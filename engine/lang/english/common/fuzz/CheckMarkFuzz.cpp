// Fuzz target of the check mark reader (CheckMark.h): the input is a kept
// mark's bytes, matched against the mark of four files as they are. Only
// the very bytes of that mark may match, read from the mark's file too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engcommon/CheckMark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string names[4];
    static const char* paths[4] = {};
    static eng::CheckMarkState files;
    if (files.mark.empty()) {
        for (int f = 0; f < 4; ++f) {
            names[f] =
                "/tmp/checkmark_fuzz_" + std::to_string(::getpid()) + "_" + std::to_string(f);
            FILE* out = std::fopen(names[f].c_str(), "w");
            if (!out) abort();
            std::fprintf(out, "%d\n", f);
            std::fclose(out);
            paths[f] = names[f].c_str();
        }
        if (!eng::check_mark_of(std::span<const char* const>(paths, 4), files) ||
            files.mark.size() != 8 + 4 * eng::kCheckMarkFileBytes)
            abort();
    }
    const bool same = size == files.mark.size() && std::memcmp(data, files.mark.data(), size) == 0;
    if (eng::check_mark_matches(std::span<const uint8_t>(data, size), files.mark) != same) abort();
    FILE* out = std::fopen(files.markPath.c_str(), "wb");
    if (!out) abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    if (eng::check_mark_taken(files) != same) abort();
    return 0;
}
