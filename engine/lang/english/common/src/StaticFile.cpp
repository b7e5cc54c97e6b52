// See StaticFile.h.
#include "engcommon/StaticFile.h"

#include <cstdio>
#include <cstring>

#include "stad/SycStatic.h"

namespace eng {

bool read_whole_file(const char* path, std::string& text) {
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    text.clear();
    char buf[4096];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, got);
    std::fclose(f);
    return true;
}

uint32_t store_static_block(int zone, const std::vector<uint8_t>& block) {
    const uint32_t off = SycStaticDataMalloc(zone, block.size());
    if (off != 0) std::memcpy(SycStaticPtr(zone, off), block.data(), block.size());
    return off;
}

} // namespace eng
