// Shared memory standing in for file mappings.
//
// The client's parameter mapping is an anonymous memfd (mode 0600) whose
// size is sealed, handed to the engine with SCM_RIGHTS and mapped whole on
// both sides; sealing means the peer cannot shrink it under the engine's
// feet. Named mappings shared by all engine processes of one user (the
// pacing clock) are POSIX shared-memory objects whose names carry the user
// id, refused when another user owns them or when others may open them.
//
// Invariant: every access through range(), read_u32(), write_u32() and
// cstring() lies inside the mapping; anything else is OutOfRange. Data the
// peer may change while it is read must be copied out once, then checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ipc/status.h"
#include "platform/ipc/unique_fd.h"

namespace platform::ipc {

class SharedMapping {
  public:
    SharedMapping() = default;
    SharedMapping(SharedMapping&& o) noexcept;
    SharedMapping& operator=(SharedMapping&& o) noexcept;
    SharedMapping(const SharedMapping&) = delete;
    SharedMapping& operator=(const SharedMapping&) = delete;
    ~SharedMapping();

    // A new anonymous mapping of `size` bytes (zero-filled), its size sealed.
    static Result<SharedMapping> create(std::string_view name, std::size_t size);
    // Maps a descriptor received from a peer. Refuses anything but a regular
    // memory file of non-zero size whose shrinking is sealed.
    static Result<SharedMapping> map(UniqueFd fd);
    // Opens the per-user named object `name`, creating it with `size` bytes
    // when missing; `created` tells which (the creator fills it in). One that
    // is not sized within a second of its creation is refused. Names are
    // letters, digits, '_', '-' and '.'.
    static Result<SharedMapping> open_named(std::string_view name, std::size_t size, bool& created);
    static Status unlink_named(std::string_view name);

    bool valid() const { return base_ != nullptr; }
    std::size_t size() const { return size_; }
    int fd() const { return fd_.get(); }
    std::span<std::byte> bytes() { return {base_, size_}; }

    Result<std::span<std::byte>> range(std::uint64_t offset, std::uint64_t length);
    Result<std::uint32_t> read_u32(std::uint64_t offset) const;
    Status write_u32(std::uint64_t offset, std::uint32_t value);
    // The bytes from `offset` up to, not including, the first zero byte, which
    // must lie inside the mapping and within `max_len` bytes of `offset`.
    Result<std::span<const std::byte>> cstring(std::uint64_t offset, std::size_t max_len) const;

  private:
    SharedMapping(UniqueFd fd, std::byte* base, std::size_t size)
        : fd_(std::move(fd)), base_(base), size_(size) {}
    void unmap();

    UniqueFd fd_;
    std::byte* base_ = nullptr;
    std::size_t size_ = 0;
};

// The system name of a per-user named object, "/sonaro.<uid>.<name>", or
// empty when `name` holds a character outside the allowed set.
std::string named_object_path(std::string_view name);

} // namespace platform::ipc
