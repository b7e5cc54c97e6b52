// See MorphImage.h.
#include "dmor/MorphImage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "stad/ImageBytes.h"

namespace dmor {
namespace {

using stad::image_get;
using stad::image_put;

// Loops because write may take fewer bytes than it was given. A call interrupted by a signal is
// repeated; a result of 0 counts as failure, so the loop cannot spin without progress.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

uint64_t MorphHash(const uint8_t* data, size_t size, uint64_t seed) {
    return stad::image_hash(data, size, seed);
}

// Folds one source file into the running fingerprint: the hash so far is the seed for this file,
// so the same files in another order give another hash. On failure sources is left as it was.
bool AddMorphSource(const char* path, MorphSources* sources) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
    const auto size = ok ? static_cast<size_t>(st.st_size) : 0;
    const uint8_t* bytes = nullptr;
    void* map = MAP_FAILED;
    // mmap refuses a length of 0, so an empty file is not mapped; it goes into the hash as zero
    // bytes and still counts as read.
    if (ok && size > 0) {
        map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ok = map != MAP_FAILED;
        if (ok) bytes = static_cast<const uint8_t*>(map);
    }
    ::close(fd);
    if (!ok) return false;
    sources->hash = MorphHash(bytes, size, sources->hash);
    sources->size += size;
    if (map != MAP_FAILED) ::munmap(map, size);
    return true;
}

// Sorts an image into good, stale (made from other inputs or in another layout) and damaged. The
// block pointer stays null unless the result is Good, and then points into the caller's image,
// which must outlive it.
MorphImageState CheckMorphImage(std::span<const uint8_t> image, const MorphSources& sources,
                                const uint8_t** block) {
    *block = nullptr;
    const uint8_t* p = image.data();
    // The size test comes first so that the header reads below stay inside the span.
    if (image.size() < kMorphImageHeaderSize || std::memcmp(p, kMorphImageMagic, 6) != 0)
        return MorphImageState::Damaged;
    // Another format, block layout or build of the block: made again.
    if (std::memcmp(p, kMorphImageMagic, 8) != 0 || image_get(p + 8, 4) != kMorphDataSize ||
        image_get(p + 12, 4) != kMorphImageVersion)
        return MorphImageState::Stale;
    // Checked after the layout fields, so an image written with another block size is stale and
    // not damaged.
    if (image.size() != kMorphImageHeaderSize + kMorphDataSize) return MorphImageState::Damaged;
    if (image_get(p + 16, 8) != sources.size || image_get(p + 24, 8) != sources.hash)
        return MorphImageState::Stale;
    const uint8_t* b = p + kMorphImageHeaderSize;
    if (image_get(p + 32, 8) != MorphHash(b, kMorphDataSize, 0)) return MorphImageState::Damaged;
    *block = b;
    return MorphImageState::Good;
}

bool WriteMorphImage(const std::string& path, const uint8_t* block, const MorphSources& sources,
                     std::string* error) {
    // The fields must follow the offsets CheckMorphImage reads: magic at 0, block size at 8,
    // version at 12, source size at 16, source hash at 24, block hash at 32.
    std::vector<uint8_t> head(kMorphImageMagic, kMorphImageMagic + 8);
    image_put(head, kMorphDataSize, 4);
    image_put(head, kMorphImageVersion, 4);
    image_put(head, sources.size, 8);
    image_put(head, sources.hash, 8);
    image_put(head, MorphHash(block, kMorphDataSize, 0), 8);
    // Beside the target and renamed over it: an engine that maps the old
    // image meanwhile keeps its pages, and no engine sees half a file.
    const std::string part = path + ".part" + std::to_string(::getpid());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot write " + part + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, head.data(), head.size()) && WriteAll(fd, block, kMorphDataSize);
    // The close stands before the && so that the descriptor is released after a failed write too;
    // an error that shows only at close also keeps the file from being renamed.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(part.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(part.c_str());
    }
    return ok;
}

} // namespace dmor
