// The phone items of the German prosody task: interp (the rounded linear
// interpolation the pitch contour uses) and the cutting of one phoneme
// into parts of at most 255 ms and 127 Hz of change (at most 10 parts).
// Used by DproTask.cpp; kept apart so the arithmetic is tested directly.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace dpro {

constexpr int kPartsMax = 10;

int Interp(int s, int e, int a, int b, int c);

struct PhonePart {
    int duration = 0; // ms
    int change = 0;   // Hz over the part
};

// The parts of a phone of `duration` ms from pitch p0 to p1; reports and
// cuts to 10 parts when more are needed (code names it in the report).
std::vector<PhonePart> CutPhone(std::string_view code, int duration, int p0, int p1);

// The SYC_PHO payload: part count, code (two characters, blank-padded),
// start pitch, 0, then per part duration (8 bits), change (8 bits), 0.
std::vector<uint8_t> PhonePayload(std::string_view code, int p0, const std::vector<PhonePart>& parts);

} // namespace dpro
