// The phone item payload as the matcher appr reads and writes it (SYC_PHO
// and the SYC_PHO_PROSO copy), the PhoneUnit that follows each phone of a
// sentence through the rules and the unit choice, and the pitch operations
// of the phone smoothing.
//
// Payload (little-endian, packed): part count n (i16, 0..10), phoneme code
// (2 bytes), start pitch (i16), start of the second contour (i16), then per
// part: duration ms (u8), pitch change (i8), second-contour change (i16).
// A PhonePayload always holds the full 48 bytes; bytes past 8 + 4n are 0.
// Start pitch ranges: below 0x2000 plain, 0x2000..0x5FFF start unknown,
// 0x6000 and above end unknown.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int PHO_PAYLOAD_SIZE = 48;
constexpr int PHO_MAX_PARTS = 10;
constexpr int PHO_OFF_PARTS = 0;
constexpr int PHO_OFF_CODE = 2;
constexpr int PHO_OFF_PITCH = 4;
constexpr int PHO_OFF_CONTOUR = 6;
constexpr int PHO_OFF_PART = 8; // + 4i: duration, pitch change, contour change
static_assert(PHO_OFF_PART + 4 * PHO_MAX_PARTS == PHO_PAYLOAD_SIZE);

constexpr int PITCH_START_UNKNOWN = 0x2000;
constexpr int PITCH_END_UNKNOWN = 0x6000;

constexpr int UAC_ID_SIZE = 204;
constexpr int UAC_MAX_SEGMENTS = 50;
constexpr uint8_t UNIT_WILDCARD = 255;

// A 48-byte phone payload with field access at the fixed offsets.
struct PhonePayload {
    std::array<uint8_t, PHO_PAYLOAD_SIZE> b{};

    // From an item's payload of `size` bytes: the part count is cut to what
    // the bytes and the 10-part limit hold; false when fewer than 8 bytes.
    bool load(const uint8_t* data, int size);
    int parts() const { return i16(PHO_OFF_PARTS); }
    void setParts(int n);
    int pitch() const { return i16(PHO_OFF_PITCH); }
    void setPitch(int v) { set16(PHO_OFF_PITCH, v); }
    int contour() const { return i16(PHO_OFF_CONTOUR); }
    void setContour(int v) { set16(PHO_OFF_CONTOUR, v); }
    int duration(int i) const { return b[PHO_OFF_PART + 4 * i]; }
    void setDuration(int i, int v) { b[PHO_OFF_PART + 4 * i] = static_cast<uint8_t>(v); }
    int pitchChange(int i) const { return static_cast<int8_t>(b[PHO_OFF_PART + 4 * i + 1]); }
    void setPitchChange(int i, int v) { b[PHO_OFF_PART + 4 * i + 1] = static_cast<uint8_t>(v); }
    int contourChange(int i) const { return i16(PHO_OFF_PART + 4 * i + 2); }
    void setContourChange(int i, int v) { set16(PHO_OFF_PART + 4 * i + 2, v); }
    int usedBytes() const { return PHO_OFF_PART + 4 * parts(); }

    int i16(int off) const {
        return static_cast<int16_t>(static_cast<uint16_t>(b[off] | b[off + 1] << 8));
    }
    void set16(int off, int v) {
        b[off] = static_cast<uint8_t>(v);
        b[off + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
    }
};

// One phone of a sentence. Phones that rules insert after it hang on
// `next`, in order. phoneme -1 marks a phone deleted by a rule.
struct PhoneUnit {
    int16_t unitLength = 0; // phones of the unit starting here, 0: none
    int16_t unitType = -1;
    std::array<int32_t, UAC_MAX_SEGMENTS> positions{};
    std::vector<uint8_t> key; // the unit's phoneme indices, 255 wildcard
    int16_t phoneme = 0;
    PhonePayload payload;
    std::unique_ptr<PhoneUnit> next;
};

// An entry of the phone array: phoneme index (-1 unknown) and the phone.
struct PhoneSlot {
    int32_t phoneme = -1;
    PhoneUnit* unit = nullptr;
};

// Pitch operations of the smoothing at phone joins.
int StartPitch(const PhonePayload& p);
int EndPitch(const PhonePayload& p);
void ShiftStartPitch(PhonePayload& p, int m);
void SetEndPitch(PhonePayload& p, int m);
void InheritStartPitch(PhonePayload& p, int d);
void InterpolateToPitch(PhonePayload& p, int c);
// Smooths every join of phones k-1 and k for k = 1 to n-2.
void SmoothJoins(std::vector<PhoneSlot>& phones);

inline int ClampChange(int v) {
    return v < -128 ? -128 : v > 127 ? 127 : v;
}
