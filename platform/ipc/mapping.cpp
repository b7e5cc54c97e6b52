// memfd and POSIX shared-memory mappings with bounds-checked access.
#include "platform/ipc/mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ipc/frame.h"

namespace platform::ipc {

namespace {

Result<SharedMapping> fail(Status s) {
    return Result<SharedMapping>::bad(s);
}

// Bounds the sizing wait in open_named, which sleeps one millisecond per round.
constexpr int kSizeWaitMs = 1000;

// Compares by subtraction because `offset + length` could wrap in 64 bits. With size 4096 and
// offset 4094, a length of 4 fails since only 2 bytes remain. A zero length at the very end
// passes.
bool in_range(std::size_t size, std::uint64_t offset, std::uint64_t length) {
    return offset <= size && length <= size - offset;
}

} // namespace

// The source must lose its base, or both destructors would unmap the same pages.
SharedMapping::SharedMapping(SharedMapping&& o) noexcept
    : fd_(std::move(o.fd_)), base_(o.base_), size_(o.size_) {
    o.base_ = nullptr;
    o.size_ = 0;
}

// The old mapping is released before its base is overwritten, since nothing else remembers the
// address. The self check keeps `x = std::move(x)` from unmapping itself.
SharedMapping& SharedMapping::operator=(SharedMapping&& o) noexcept {
    if (this != &o) {
        unmap();
        fd_ = std::move(o.fd_);
        base_ = o.base_;
        size_ = o.size_;
        o.base_ = nullptr;
        o.size_ = 0;
    }
    return *this;
}

SharedMapping::~SharedMapping() {
    unmap();
}

// Clearing base and size makes a second call harmless and leaves the access methods answering
// OutOfRange.
void SharedMapping::unmap() {
    if (base_) ::munmap(base_, size_);
    base_ = nullptr;
    size_ = 0;
}

static Result<std::byte*> map_whole(int fd, std::size_t size) {
    // MAP_SHARED makes stores visible to every process that maps the same object. Failure is
    // MAP_FAILED, not null.
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return Result<std::byte*>::bad(Status::Io);
    return Result<std::byte*>::good(static_cast<std::byte*>(p));
}

Result<SharedMapping> SharedMapping::create(std::string_view name, std::size_t size) {
    if (size == 0) return fail(Status::OutOfRange);
    // Linux refuses memfd names above 249 bytes, so a long one is cut rather than failing. The
    // name is only a label and need not be unique.
    std::string n(name.substr(0, 200));
    UniqueFd fd(::memfd_create(n.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd) return fail(Status::Io);
    // The order matters: the size must be set before the grow and shrink seals forbid changing it,
    // and F_SEAL_SEAL then keeps the set of seals fixed. Writing stays unsealed, as both sides
    // store into the mapping.
    if (::fchmod(fd.get(), 0600) != 0 || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0 ||
        ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        return fail(Status::Io);
    auto base = map_whole(fd.get(), size);
    if (!base.ok()) return fail(base.status);
    return Result<SharedMapping>::good(SharedMapping(std::move(fd), base.value, size));
}

// Takes over the descriptor, and the size comes from the file itself, not from anything the peer
// says.
Result<SharedMapping> SharedMapping::map(UniqueFd fd) {
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0) return fail(Status::Refused);
    if (!S_ISREG(st.st_mode) || st.st_size <= 0) return fail(Status::Refused);
    int seals = ::fcntl(fd.get(), F_GET_SEALS);
    // Files without seal support make the fcntl fail and are refused too. If the file could
    // shrink, touching a page past its new end would raise SIGBUS.
    if (seals < 0 || !(seals & F_SEAL_SHRINK)) return fail(Status::Refused);
    auto size = static_cast<std::size_t>(st.st_size);
    auto base = map_whole(fd.get(), size);
    if (!base.ok()) return fail(base.status);
    return Result<SharedMapping>::good(SharedMapping(std::move(fd), base.value, size));
}

// An empty result means the name was refused, and callers test for that. Keeping '/' out leaves
// the leading slash as the only one, as shm_open expects. For user 1000, "clock" becomes
// "/sonaro.1000.clock".
std::string named_object_path(std::string_view name) {
    if (name.empty() || name.size() > 64) return {};
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return {};
    }
    return "/sonaro." + std::to_string(::geteuid()) + "." + std::string(name);
}

Result<SharedMapping> SharedMapping::open_named(std::string_view name, std::size_t size,
                                                bool& created) {
    created = false;
    std::string path = named_object_path(name);
    if (path.empty() || size == 0) return fail(Status::Refused);
    // O_EXCL lets exactly one of several racing processes become the creator; the others get
    // EEXIST and open the existing object below.
    UniqueFd fd(::shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd) {
        created = true;
    } else {
        if (errno != EEXIST) return fail(Status::Io);
        fd.reset(::shm_open(path.c_str(), O_RDWR | O_CLOEXEC, 0));
        // ENOENT here means the name was unlinked between the two opens.
        if (!fd) return fail(errno == ENOENT ? Status::NotFound : Status::Io);
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return fail(Status::Io);
    // Any group or other permission bit refuses the object: mode 0640 leaves 040 after the mask.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return fail(Status::Refused);
    if (created) {
        // On failure the name is removed again, or later openers would find an object that stays
        // at size zero.
        if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
            ::shm_unlink(path.c_str());
            return fail(Status::Io);
        }
        st.st_size = static_cast<off_t>(size);
    }
    // Another process may have created it and not sized it yet.
    for (int waited_ms = 0; st.st_size == 0 && waited_ms < kSizeWaitMs; ++waited_ms) {
        ::usleep(1000);
        if (::fstat(fd.get(), &st) != 0) return fail(Status::Io);
    }
    // A larger object is accepted and mapped whole, so size() may exceed the request: asking for
    // 4096 and finding 8192 gives 8192. One still at zero after the wait is refused here, because
    // `size` is at least 1.
    if (static_cast<std::size_t>(st.st_size) < size) return fail(Status::Refused);
    auto base = map_whole(fd.get(), static_cast<std::size_t>(st.st_size));
    if (!base.ok()) return fail(base.status);
    return Result<SharedMapping>::good(
        SharedMapping(std::move(fd), base.value, static_cast<std::size_t>(st.st_size)));
}

// Removes only the name. Processes that already mapped the object keep it, while a later
// open_named creates a fresh one.
Status SharedMapping::unlink_named(std::string_view name) {
    std::string path = named_object_path(name);
    if (path.empty()) return Status::Refused;
    if (::shm_unlink(path.c_str()) != 0) return errno == ENOENT ? Status::NotFound : Status::Io;
    return Status::Ok;
}

// The span points into the mapping and owns nothing, so it must not be used after the mapping is
// destroyed or assigned over.
Result<std::span<std::byte>> SharedMapping::range(std::uint64_t offset, std::uint64_t length) {
    using R = Result<std::span<std::byte>>;
    if (!base_ || !in_range(size_, offset, length)) return R::bad(Status::OutOfRange);
    return R::good({base_ + offset, static_cast<std::size_t>(length)});
}

Result<std::uint32_t> SharedMapping::read_u32(std::uint64_t offset) const {
    using R = Result<std::uint32_t>;
    // Bytes are assembled one at a time, so the offset need not be aligned, but the read is not
    // atomic against a concurrent writer.
    if (!base_ || !in_range(size_, offset, 4)) return R::bad(Status::OutOfRange);
    return R::good(get_u32(base_ + offset));
}

// Stores little-endian at any alignment, matching read_u32; it is not atomic either.
Status SharedMapping::write_u32(std::uint64_t offset, std::uint32_t value) {
    if (!base_ || !in_range(size_, offset, 4)) return Status::OutOfRange;
    put_u32(base_ + offset, value);
    return Status::Ok;
}

Result<std::span<const std::byte>> SharedMapping::cstring(std::uint64_t offset,
                                                          std::size_t max_len) const {
    using R = Result<std::span<const std::byte>>;
    if (!base_ || offset >= size_) return R::bad(Status::OutOfRange);
    std::size_t limit = size_ - static_cast<std::size_t>(offset);
    // The search stops at whichever comes first, the mapping's end or `max_len`: size 100, offset
    // 90 and `max_len` 64 search 10 bytes.
    if (max_len < limit) limit = max_len;
    const std::byte* p = base_ + offset;
    const void* z = std::memchr(p, 0, limit);
    // A missing terminator is an error, never a cut string. The zero counts towards `max_len`, so
    // a text of 5 bytes needs at least 6.
    if (!z) return R::bad(Status::OutOfRange);
    return R::good({p, static_cast<std::size_t>(static_cast<const std::byte*>(z) - p)});
}

} // namespace platform::ipc
