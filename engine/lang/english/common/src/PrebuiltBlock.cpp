// See PrebuiltBlock.h. The file is mapped read-only, checked and copied
// once into the zone's block; it is never parsed.
#include "engcommon/PrebuiltBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "stad/ImageBytes.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

// Keeps the ready-made binary form of a text in a file beside it, and loads that form in place of
// parsing when it still belongs to the text. The writer puts a header with tag, source length and
// source hash before the block; the loader maps the file, has those fields checked against the
// text in hand, and yields a zone offset. A stale image counts as absent, so the caller can parse
// the text, while a damaged one is reported as such.
constexpr const char* kWhere = "ENGLISH/PREBUILT";

using stad::image_get;
using stad::image_put;

// The field is always 8 bytes, short tags being filled up with zeros, so the header fields behind
// it keep their places.
void put_tag(std::vector<uint8_t>& out, std::string_view tag) {
    for (size_t i = 0; i < 8; ++i)
        out.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : 0);
}

bool tag_matches(const uint8_t* p, std::string_view tag) {
    for (size_t i = 0; i < 8; ++i)
        if (p[i] != (i < tag.size() ? static_cast<uint8_t>(tag[i]) : 0)) return false;
    // A tag longer than the field is refused even when its first 8 bytes agree.
    return tag.size() <= 8;
}

} // namespace

uint64_t prebuilt_source_hash(std::string_view text) {
    return stad::image_hash(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The fields take 8 + 8 + 8 + 8 + 8 + 4 + 4 = 48 bytes, so the block begins at 48.
// prebuilt_block_of reads them back at fixed positions (tag at 8, source size at 16, hash at 24,
// block size at 40) and wants the two zero fields still zero; a change of layout has to be made in
// both.
std::vector<uint8_t> prebuilt_image(std::string_view tag, std::string_view source,
                                    const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out(kPrebuiltMagic, kPrebuiltMagic + 8);
    put_tag(out, tag);
    image_put(out, source.size(), 8);
    image_put(out, prebuilt_source_hash(source), 8);
    image_put(out, 0, 8);
    image_put(out, block.size(), 4);
    image_put(out, 0, 4);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

bool write_prebuilt_block(const std::string& path, std::string_view tag, std::string_view source,
                          const std::vector<uint8_t>& block, std::string& error) {
    const std::vector<uint8_t> image = prebuilt_image(tag, source, block);
    // Written under another name and then renamed, so a failed write leaves an image already at
    // `path` as it was.
    const std::string part = path + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) {
        error = "cannot write " + part + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // fclose comes first so the file is closed even after a short write; its result counts because
    // buffered bytes may fail only when flushed.
    if (std::fclose(f) != 0 || !written || std::rename(part.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        std::remove(part.c_str());
        return false;
    }
    return true;
}

// There are three outcomes: false for a damaged image, true with a null block for a stale one,
// true with a block for one to use. The block points into `data` and lives no longer than it does.
bool prebuilt_block_of(const uint8_t* data, size_t size, std::string_view source,
                       std::string_view tag, const uint8_t** block, uint32_t* blockSize) {
    *block = nullptr;
    *blockSize = 0;
    // An image of an older build is stale, as one of another text is.
    if (size >= kPrebuiltHeaderSize && std::memcmp(data, kPrebuiltMagic, 6) == 0 &&
        data[6] >= '1' && data[6] < kPrebuiltMagic[6] && data[7] == '\n')
        return true;
    if (size < kPrebuiltHeaderSize || std::memcmp(data, kPrebuiltMagic, 8) != 0 ||
        !tag_matches(data + 8, tag) || image_get(data + 32, 8) != 0 || image_get(data + 44, 4) != 0)
        return false;
    const uint64_t n = image_get(data + 40, 4);
    // The size must agree three ways: for a 60-byte file with its 48-byte header, the header field
    // and the block's own first 4 bytes must both say 12.
    if (n < 4 || n != size - kPrebuiltHeaderSize || image_get(data + kPrebuiltHeaderSize, 4) != n)
        return false;
    // Lengths are compared first, so the text is hashed only when they are equal.
    if (image_get(data + 16, 8) != source.size() ||
        image_get(data + 24, 8) != prebuilt_source_hash(source))
        return true; // made from another text: not used
    *block = data + kPrebuiltHeaderSize;
    *blockSize = static_cast<uint32_t>(n);
    return true;
}

PrebuiltLoad load_prebuilt_block(int zone, const char* sourcePath, std::string_view source,
                                 std::string_view tag, uint32_t* offset) {
    *offset = 0;
    const std::string path = std::string(sourcePath) + kPrebuiltSuffix;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Any failure to open counts as absent and is not reported.
    if (fd < 0) return PrebuiltLoad::Absent;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > 0x7FFFFFF0ull) {
        ::close(fd);
        SycMessage(SYC_ATTENTION, "%s: \"%s\" is not a readable block file\n", kWhere, path.c_str());
        return PrebuiltLoad::Damaged;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // The whole file in the zone, read-only, so a good block is used where
    // it lies; else a private view, and the block copied into the zone.
    const uint32_t inZone = size > 0 ? SycStaticDataMapFile(zone, fd, size, 0) : 0;
    // An empty file goes straight to MAP_FAILED, as mmap refuses a length of zero. Either mapping
    // outlives the descriptor closed next.
    void* map = inZone != 0 ? static_cast<void*>(SycStaticPtr(zone, inZone))
                : size > 0  ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                            : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) {
        SycMessage(SYC_ATTENTION, "%s: \"%s\" is empty or cannot be mapped\n", kWhere, path.c_str());
        return PrebuiltLoad::Damaged;
    }
    const uint8_t* block = nullptr;
    uint32_t n = 0;
    PrebuiltLoad result = PrebuiltLoad::Absent;
    if (!prebuilt_block_of(static_cast<const uint8_t*>(map), size, source, tag, &block, &n)) {
        SycMessage(SYC_ATTENTION, "%s: \"%s\" is damaged (header, sizes or tag)\n", kWhere,
                   path.c_str());
        result = PrebuiltLoad::Damaged;
    } else if (block && inZone != 0) {
        *offset = inZone + static_cast<uint32_t>(block - static_cast<const uint8_t*>(map));
        // Returns before the release below, since the offset handed out lies inside this mapping.
        return PrebuiltLoad::Loaded;
    } else if (block) {
        const uint32_t off = SycStaticDataMalloc(zone, n);
        if (off == 0) {
            SycMessage(SYC_ATTENTION, "%s: no room for \"%s\"\n", kWhere, path.c_str());
            result = PrebuiltLoad::NoRoom;
        } else {
            std::memcpy(SycStaticPtr(zone, off), block, n);
            *offset = off;
            result = PrebuiltLoad::Loaded;
        }
    } else {
        SycMessage(SYC_ATTENTION,
                   "%s: \"%s\" is stale (made from another text or by an older build); the text is "
                   "parsed instead\n",
                   kWhere, path.c_str());
    }
    // Reached with a zone mapping only when its block is not used. A private view can go even
    // after success, the block having been copied.
    if (inZone != 0)
        SycStaticDataFree(zone, inZone);
    else
        ::munmap(map, size);
    return result;
}

// Returns 1 when loaded, -1 when the image is absent or stale, and 0 when it is damaged or finds
// no room. The entry is changed only on 1.
int load_prebuilt_entry(int zone, SycStad entry, std::string_view source, std::string_view tag) {
    uint32_t off = 0;
    switch (load_prebuilt_block(zone, entry.name(), source, tag, &off)) {
    case PrebuiltLoad::Loaded:
        entry.setHandle(off);
        entry.setState(SYC_STAD_LOADED);
        return 1;
    case PrebuiltLoad::Absent:
        return -1;
    default:
        return 0;
    }
}

} // namespace eng
