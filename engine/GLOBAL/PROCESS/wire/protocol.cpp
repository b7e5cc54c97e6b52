// Request names for traces and for the client's diagnostics.
#include "engine/GLOBAL/PROCESS/wire/protocol.h"

#include <array>

namespace sonaro::wire {

namespace {

// Looks up request names in a table whose index is the request code, so the order of entries
// matters. request_has_handler only asks whether the name is non-empty: filling a slot also
// declares that code handled.
constexpr std::array<std::string_view, kRequestCodeCount> kNames = {
    "REQ_INIT",
    "REQ_CLOSE",
    "REQ_SPEAK",
    "",
    "REQ_GET_SPEED",
    "REQ_SET_SPEED",
    "REQ_GET_PITCH",
    "REQ_SET_PITCH",
    "REQ_GET_GAIN",
    "REQ_SET_GAIN",
    "REQ_PAUSE",
    "REQ_RESUME",
    "REQ_PURGE",
    "",
    "",
    "",
    "",
    "",
    "REQ_STATUS",
    "REQ_WAKE",
};

} // namespace

std::string_view request_name(std::uint32_t code) {
    return code < kRequestCodeCount ? kNames[code] : std::string_view{};
}

bool request_has_handler(std::uint32_t code) {
    return !request_name(code).empty();
}

} // namespace sonaro::wire
