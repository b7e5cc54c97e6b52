// Window-system message numbers that the ipc stand-in itself gives meaning
// to, and registered message numbers. The engine protocol's own numbers
// (1283 request, 1157 ping, ...) live with its wire layouts.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::ipc {

inline constexpr std::uint32_t kWmClose = 16;
inline constexpr std::uint32_t kWmQuit = 18;
inline constexpr std::uint32_t kWmCopyData = 74; // lparam: kind, data: the block
inline constexpr std::uint32_t kWmTimer = 275;   // wparam: timer id

// RegisterWindowMessage: a number from 0xC000 to 0xFFFF that every process
// computes alike for the same name, letters compared without case.
std::uint32_t register_message(std::string_view name);

} // namespace platform::ipc
