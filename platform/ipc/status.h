// Result codes of the ipc stand-in. Everything that comes from the peer, the
// kernel or a mapping can fail; callers get one of these, never an exception.
// Used by every file under platform/ipc and by the engine process shell.
#pragma once

#include <cstdint>
#include <utility>

namespace platform::ipc {

enum class Status : std::uint8_t {
    Ok,
    TimedOut,   // the wait ended before the peer answered
    HangUp,     // the peer closed its end or exited
    ShortWrite, // the kernel took fewer bytes than the frame holds
    BadFrame,   // a frame that is truncated, oversized or out of sequence
    TooLarge,   // a message larger than the channel carries
    OutOfRange, // an offset or length outside a mapping
    Refused,    // a peer or descriptor that fails a check
    NotFound,   // a named object that does not exist
    Io,         // any other system error (errno kept by the caller)
};

const char* status_name(Status s);

// A value or the reason there is none.
template <class T> struct Result {
    Status status = Status::Io;
    T value{};

    bool ok() const { return status == Status::Ok; }
    static Result good(T v) { return Result{Status::Ok, std::move(v)}; }
    static Result bad(Status s) { return Result{s, T{}}; }
};

} // namespace platform::ipc
