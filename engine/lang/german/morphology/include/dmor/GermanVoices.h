// Which voices of the channel are German, for the German sentence tasks
// (dmor, dpar, dpro): from the voice states the kernel hands a task-init
// hook (1 the channel's starting voice, 2 and 3 other voices in use), a
// German flag per voice (language id 2) and the starting voice (the
// kernel's default voice when none is marked).
#pragma once

#include <array>
#include <cstdint>

#include "APPL/VOX/Voice.h"

namespace dmor {

struct GermanVoices {
    std::array<uint8_t, MAX_SYC_VOX> german{};
    int32_t voice = -1;

    void open(const uint8_t* voiceFlags);
    bool isGerman(int v) const {
        return v >= 0 && v < MAX_SYC_VOX && german[static_cast<size_t>(v)] != 0;
    }
    bool current() const { return isGerman(voice); }
};

} // namespace dmor
