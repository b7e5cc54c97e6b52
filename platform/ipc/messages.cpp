// Registered message numbers: a hash of the name folded to ASCII lower case,
// so the engine and its client agree without a shared registry.
#include "platform/ipc/messages.h"

namespace platform::ipc {

std::uint32_t register_message(std::string_view name) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        h = (h ^ c) * 16777619u;
    }
    return 0xC000u + (h % 0x4000u);
}

} // namespace platform::ipc
