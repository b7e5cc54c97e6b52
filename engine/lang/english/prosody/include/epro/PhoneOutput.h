// The prosody output: one phoneme of the sentence becomes a phone item
// (SYC_PHO: parts, unit code, start pitch, then per part a duration and a
// pitch change) and, for pauses at the sentence's edges and long pauses
// inside it, pause items (SYC_SIL, the ms in the data word). The items are
// built here as values; the task writes them. Used by the prosody task.
#pragma once

#include <cstdint>
#include <vector>

#include "epro/Sentence.h"

namespace eng {

constexpr int PHONE_PARTS_MAX = 10;

struct PhonePart {
    int duration = 0; // ms, 0-255
    int change = 0;   // Hz
};

struct OutItem {
    int kind;                     // SYC_PHO or SYC_SIL
    uint32_t value = 0;           // SYC_SIL: ms
    std::vector<uint8_t> payload; // SYC_PHO: 8 + 4 x parts bytes
};

// The SYC_PHO payload of a code, start pitch and parts.
std::vector<uint8_t> phone_payload(const char code[2], int startPitch, const std::vector<PhonePart>& parts);

// The items of one phoneme (none when it is not well defined, after the
// report); `first`/`last`: the phoneme opens/closes the sentence.
std::vector<OutItem> phoneme_items(const Phoneme& p, bool first, bool last, int prosodyKind);
// The same into `out` (replaced), whose items' payload room is reused.
void phoneme_items(const Phoneme& p, bool first, bool last, int prosodyKind, std::vector<OutItem>& out);

} // namespace eng
