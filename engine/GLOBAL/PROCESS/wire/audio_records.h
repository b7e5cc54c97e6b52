// Records and packed values of the client audio protocol: the WM_COPYDATA
// blocks of kinds 2, 3 and 4 (kind 1 is raw samples, kind 5 the 48-byte
// prosody payload unchanged), the room reply and the gain notification.
//
//   kind 2, COPYDATA_PHONEME_SYNC, 24 bytes
//     0 2 phoneme code   2 u16 length in samples   4 u16 first code
//     6 u16 second code  8 2 x u32 first code's data  16 2 x u32 second's
//   kind 3, COPYDATA_NOTIFY, 12 bytes
//     0 u32 type (0 or 2)   4 i32 value   8 u32 queued position in bytes
//   kind 4, COPYDATA_PHONEME_POS, 28 bytes
//     0 2 phoneme code   2 u16 length in samples   4 u16 sync code   6 u16 0
//     8 u32 data 0   12 u32 data 1   16 8 zero bytes   24 u32 byte position
//
// All little-endian. Used by the audio output and by the client library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sonaro::wire {

inline constexpr std::size_t kPhonemeSyncSize = 24;
inline constexpr std::size_t kNotifyRecordSize = 12;
inline constexpr std::size_t kPhonemePosSize = 28;
inline constexpr std::size_t kProsodyRecordSize = 48;
static_assert(8 + 2 * 8 == kPhonemeSyncSize);
static_assert(4 + 4 + 4 == kNotifyRecordSize);
static_assert(24 + 4 == kPhonemePosSize);

struct PhonemeSyncRecord {
    std::array<char, 2> phoneme{};
    std::uint16_t lengthSamples = 0;
    std::array<std::uint16_t, 2> syncCode{};
    std::array<std::array<std::uint32_t, 2>, 2> syncData{};
};

struct NotifyRecord {
    std::uint32_t type = 0;
    std::int32_t value = 0;
    std::uint32_t queuedPosition = 0;
};

struct PhonemePosRecord {
    std::array<char, 2> phoneme{};
    std::uint16_t lengthSamples = 0;
    std::uint16_t syncCode = 0;
    std::array<std::uint32_t, 2> data{};
    std::uint32_t position = 0;
};

void encode_phoneme_sync(const PhonemeSyncRecord& r, std::span<std::byte, kPhonemeSyncSize> out);
std::optional<PhonemeSyncRecord> decode_phoneme_sync(std::span<const std::byte> in);
void encode_notify(const NotifyRecord& r, std::span<std::byte, kNotifyRecordSize> out);
std::optional<NotifyRecord> decode_notify(std::span<const std::byte> in);
void encode_phoneme_pos(const PhonemePosRecord& r, std::span<std::byte, kPhonemePosSize> out);
std::optional<PhonemePosRecord> decode_phoneme_pos(std::span<const std::byte> in);

// MSG_AUDIO_ROOM's reply: low 24 bits the free room in bytes, high 8 bits
// the flags of MSG_AUDIO_STATE.
inline constexpr std::uint32_t room_reply(std::uint32_t room_bytes, std::uint32_t flags) {
    return (room_bytes & 0xFFFFFFu) | ((flags & 0xFFu) << 24);
}
inline constexpr std::uint32_t room_bytes(std::uint32_t reply) {
    return reply & 0xFFFFFFu;
}
inline constexpr std::uint32_t room_flags(std::uint32_t reply) {
    return reply >> 24;
}

// MSG_AUDIO_NOTIFY's lparam for a gain report (wparam 4): the gain taken as
// a signed 16-bit value, widened to 32 bits, in both halves.
inline constexpr std::uint32_t kGainNotifyType = 4;
inline constexpr std::uint32_t gain_lparam(std::int32_t gain) {
    auto w = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(gain)));
    return (w << 16) | w;
}

} // namespace sonaro::wire
