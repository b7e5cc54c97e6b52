// The reader's voice tables: the 18 engine modes it knows (VoiceEntry,
// filled in by the engine wrapper's LoadEngine), the voice ids with their
// speaker names, flag pictures and rows, the voice menu's items, and the
// pitch and speed levels derived from a mode's probed values.
//
// Callers: SpeechEngine (rows), CliporaDialog (voice ids, levels),
// VoiceButton (menu items). VoiceEntry is the program's one mutable table
// and is touched only on the dialog's thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/sapi/sapi.h"

namespace clipora {

inline constexpr int kVoiceRows = 18;

struct VoiceEntry {
    std::int32_t group; // 1 English ... 8 Russian; read by no operation
    platform::sapi::GUID modeId;
    std::uint8_t installed;                // set by LoadEngine
    platform::sapi::TTSMODEINFOA modeInfo; // copied in by LoadEngine
};

// The table itself, in row order.
std::array<VoiceEntry, kVoiceRows>& voiceEntries();
// Back to the static state (installed 0, all-zero mode information).
void resetVoiceEntries();

struct VoiceId {
    int id;
    std::string_view speaker; // the engine's speaker name of the row's mode
    int flagBitmap;
    int row; // -1: no row offers it
};

// The entry of a voice id, none for ids without one (0, 16, 18, 20, 22...).
std::optional<VoiceId> findVoiceId(int id);
// The highest id with an entry.
inline constexpr int kMaxVoiceId = 21;

inline constexpr int kNoVoiceFlag = 265;

struct VoiceMenuItem {
    std::string_view caption;
    int command;
    int voice;
    int row; // whose availability flag enables it
};
inline constexpr int kVoiceMenuItems = 17;
const std::array<VoiceMenuItem, kVoiceMenuItems>& voiceMenuItems();

struct Levels {
    std::uint32_t pitchHigh, pitchBase, pitchLow;
    std::uint32_t speedFast, speedBase, speedSlow;
};
// From the current pitch p and speed s that the probe read.
constexpr Levels computeLevels(std::uint32_t p, std::uint32_t s) {
    return Levels{2 * p, p, p - p / 2, s + s / 3, s, s - s / 3};
}

} // namespace clipora
