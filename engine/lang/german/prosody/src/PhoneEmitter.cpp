// The phone items' arithmetic (see PhoneEmitter.h). A part that would not
// fit its 8-bit fields (only when more than 10 parts were needed) is kept
// at 255 ms and at -128 to 127 Hz of change.
#include "dpro/PhoneEmitter.h"

#include <cstdlib>
#include <string>

#include "syk/SycMessage.h"

// Cuts one phone with a linear pitch move into parts meant for byte-sized fields, then packs them
// as bytes. CutPhone picks the number of parts from both duration and pitch change, and asks
// Interp for the pitch at each cut. PhonePayload writes the resulting parts behind an 8-byte
// header and clamps what a byte cannot hold.
#define SYC_SOURCE "lang/german/prosody/PhoneEmitter.cpp"

namespace dpro {

// Rounds to the nearest integer, halves away from zero, so a falling line needs its own branch:
// from 100 to 90 over 0 to 4, c = 1 gives d = -10 and 100 - (2 + 10) / 4 = 97.
int Interp(int s, int e, int a, int b, int c) {
    const long w = e - s;
    if (w == 0) return b;
    const long d = static_cast<long>(c - s) * (b - a);
    return static_cast<int>(d >= 0 ? a + (d + w / 2) / w : a - (w / 2 - d) / w);
}

std::vector<PhonePart> CutPhone(std::string_view code, int duration, int p0, int p1) {
    const int D = duration < 0 ? 0 : duration;
    const int delta = std::abs(p1 - p0);
    int parts = (D + 254) / 255;
    const int byPitch = (delta + 126) / 127;
    if (byPitch > parts) parts = byPitch;
    if (parts < 1) parts = 1;
    if (parts > kPartsMax) {
        SycMessage(SYC_ATTENTION, "more than %d parts required to split phoneme %.*s [%d] %d [%d]\n",
                   kPartsMax, static_cast<int>(code.size()), code.data(), p0, D, p1);
        parts = kPartsMax;
    }
    // Rounded up, so the last part takes what is left: 10 ms in 3 parts gives 4, 4 and 2.
    const int each = (D + parts - 1) / parts;
    std::vector<PhonePart> out;
    int time = 0, pitch = p0;
    for (int i = 0; i < parts; ++i) {
        const int len = i + 1 < parts ? (each < D - time ? each : D - time) : D - time;
        time += len;
        // The last part ends on p1 itself, so the changes add up to p1 - p0 whatever the rounding.
        const int end = i + 1 < parts ? Interp(0, D, p0, p1, time) : p1;
        out.push_back({len, end - pitch});
        pitch = end;
    }
    return out;
}

std::vector<uint8_t> PhonePayload(std::string_view code, int p0, const std::vector<PhonePart>& parts) {
    std::vector<uint8_t> b(8 + 4 * parts.size(), 0);
    const size_t n = parts.size();
    b[0] = static_cast<uint8_t>(n);
    b[1] = static_cast<uint8_t>(n >> 8);
    b[2] = static_cast<uint8_t>(code.size() > 0 ? code[0] : ' ');
    b[3] = static_cast<uint8_t>(code.size() > 1 ? code[1] : ' ');
    // Low byte first: 300 is stored as 44, 1.
    const uint16_t start = static_cast<uint16_t>(p0);
    b[4] = static_cast<uint8_t>(start);
    b[5] = static_cast<uint8_t>(start >> 8);
    for (size_t i = 0; i < n; ++i) {
        const int d = parts[i].duration > 255 ? 255 : parts[i].duration;
        const int c = parts[i].change > 127 ? 127 : parts[i].change < -128 ? -128 : parts[i].change;
        b[8 + 4 * i] = static_cast<uint8_t>(d);
        b[9 + 4 * i] = static_cast<uint8_t>(static_cast<int8_t>(c));
    }
    return b;
}

} // namespace dpro
