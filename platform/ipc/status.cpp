// Names of the ipc result codes, for traces and test messages.
#include "platform/ipc/status.h"

namespace platform::ipc {

// Each code maps to a string literal, so the pointer stays valid for the whole run and the caller
// frees nothing; a value outside the enumerators matches no case and gets "?" from the final
// return.
const char* status_name(Status s) {
    switch (s) {
    case Status::Ok:
        return "ok";
    case Status::TimedOut:
        return "timed out";
    case Status::HangUp:
        return "peer hung up";
    case Status::ShortWrite:
        return "short write";
    case Status::BadFrame:
        return "bad frame";
    case Status::TooLarge:
        return "message too large";
    case Status::OutOfRange:
        return "out of range";
    case Status::Refused:
        return "refused";
    case Status::NotFound:
        return "not found";
    case Status::Io:
        return "system error";
    }
    return "?";
}

} // namespace platform::ipc
