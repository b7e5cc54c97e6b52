// See StaticFile.h.
#include "engcommon/StaticFile.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engcommon/PrebuiltBlock.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace eng {

// Brings text files into the static memory of a zone and records the outcome on a SycStad entry.
// load_encoded_file maps the text, asks for a prebuilt block first and runs the caller's encoder
// only when there is none to take; the encoded bytes are then copied into the zone, and an offset
// of 0 means failure from the allocation up to the entry. read_whole_file stands apart from that
// path and replaces a string's content with a file's.
bool read_whole_file(const char* path, std::string& text) {
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    text.clear();
    // One allocation of the file's size, not a doubling string: the rules
    // are megabytes and every fresh page costs a fault.
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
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

namespace {

// Sets handle and state together, so an entry marked loaded here has a nonzero handle. On offset 0
// the entry keeps the state it came with.
int keep_block_at(SycStad entry, uint32_t off, const char* where) {
    if (off == 0) {
        SycMessage(SYC_ATTENTION, "%s (line %d): malloc failed\n", where, __LINE__);
        return 0;
    }
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

} // namespace

int keep_static_block(int zone, SycStad entry, const std::vector<uint8_t>& block, const char* where) {
    return keep_block_at(entry, store_static_block(zone, block), where);
}

int load_encoded_file(int zone, SycStad entry, std::string_view tag, const char* where,
                      const BlockEncoder& encode) {
    // Failed until proven loaded: the early returns below need not set the state themselves.
    entry.setState(SYC_STAD_FAILED);
    // Mapped, not read: with a good prebuilt block the text is not parsed.
    MappedText file;
    if (!file.open(entry.name())) {
        SycMessage(SYC_ATTENTION, "%s (line %d): cannot open \"%s\"\n", where, __LINE__, entry.name());
        return 0;
    }
    // Zero is an answer too and ends the load; only a negative result goes on to the encoder.
    if (const int pre = load_prebuilt_entry(zone, entry, file.text(), tag); pre >= 0) return pre;
    std::vector<uint8_t> block;
    std::string error;
    if (!encode(file.text(), block, error)) {
        SycMessage(SYC_ATTENTION, "%s (line %d): \"%s\" %s\n", where, __LINE__, entry.name(), error.c_str());
        return 0;
    }
    return keep_static_block(zone, entry, block, where);
}

} // namespace eng
