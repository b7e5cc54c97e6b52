// Phone payload access and the pitch operations with which the matcher
// smooths the pitch where two phones of a sentence meet.
#include <cstring>

#include "appr/ApprPhone.h"

// Turns raw bytes into a phone payload and evens out the pitch where neighbouring phones meet.
// load cuts the part count to what the copied bytes can hold. SmoothJoins compares a phone's
// StartPitch with its predecessor's EndPitch and chooses one of three repairs: interpolate, meet
// halfway or inherit. Besides a plain pitch, the pitch field can carry an offset that marks one
// side as unknown; the two readers report such a side as 0.
bool PhonePayload::load(const uint8_t* data, int size) {
    b.fill(0);
    if (data == nullptr || size < PHO_OFF_PART) return false;
    const int copy = size < PHO_PAYLOAD_SIZE ? size : PHO_PAYLOAD_SIZE;
    std::memcpy(b.data(), data, static_cast<size_t>(copy));
    int n = i16(PHO_OFF_PARTS);
    const int fit = (copy - PHO_OFF_PART) / 4;
    if (n < 0) n = 0;
    if (n > fit) n = fit;
    setParts(n);
    return true;
}

// A part takes 4 bytes, and n must fit the payload. Whatever lies behind the last part is cleared,
// so no old part data remains.
void PhonePayload::setParts(int n) {
    set16(PHO_OFF_PARTS, n);
    for (int i = PHO_OFF_PART + 4 * n; i < PHO_PAYLOAD_SIZE; ++i)
        b[static_cast<size_t>(i)] = 0;
}

int StartPitch(const PhonePayload& p) {
    // A phone without parts gives -1, to keep it apart from 0 for an unknown pitch.
    if (p.parts() == 0) return -1;
    const int v = p.pitch();
    if (v > PITCH_START_UNKNOWN && v < 0x4000) return 0;
    if (v >= 0x4000) return v - PITCH_END_UNKNOWN;
    return v;
}

int EndPitch(const PhonePayload& p) {
    const int v = p.pitch();
    if (v >= 0x4000) return 0;
    int sum = 0;
    for (int i = 0; i < p.parts(); ++i)
        sum += p.pitchChange(i);
    return (v >= PITCH_START_UNKNOWN ? v - PITCH_START_UNKNOWN : v) + sum;
}

void ShiftStartPitch(PhonePayload& p, int m) {
    // Has to be taken before setPitch overwrites the old start.
    const int delta = m - p.pitch();
    for (int i = 0; i < p.parts(); ++i)
        p.setPitchChange(i, ClampChange(p.pitchChange(i) - delta));
    p.setPitch(m);
}

void SetEndPitch(PhonePayload& p, int m) {
    const int n = p.parts();
    if (n == 0) return;
    // The last part takes up the whole difference: with start 100, changes 10 and 5 and m = 120,
    // the last change becomes 10.
    int others = p.pitch();
    for (int i = 0; i < n - 1; ++i)
        others += p.pitchChange(i);
    p.setPitchChange(n - 1, ClampChange(m - others));
}

void InheritStartPitch(PhonePayload& p, int d) {
    p.setPitch(PITCH_END_UNKNOWN + d);
}

void InterpolateToPitch(PhonePayload& p, int c) {
    if (p.pitch() == 0) {
        p.setPitch(PITCH_START_UNKNOWN + c);
        return;
    }
    const int n = p.parts();
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += p.duration(i);
    if (total == 0) return; // nothing to spread the change over
    int start = p.pitch();
    if (start >= PITCH_END_UNKNOWN) start -= PITCH_END_UNKNOWN;
    p.setPitch(start);
    const double slope = static_cast<double>(c - start) / total;
    int elapsed = 0;
    int previous = start;
    for (int i = 0; i < n; ++i) {
        elapsed += p.duration(i);
        // Each point is computed from the start, so rounding errors do not add up: parts of 25 and
        // 75 on the way from 100 to 120 pass through 105.
        const int point = start + static_cast<int>(slope * elapsed);
        const int change = ClampChange(point - previous);
        p.setPitchChange(i, change);
        previous += change;
    }
}

void SmoothJoins(std::vector<PhoneSlot>& phones) {
    const int n = static_cast<int>(phones.size());
    for (int k = 1; k <= n - 2; ++k) {
        PhonePayload& cur = phones[static_cast<size_t>(k)].unit->payload;
        PhonePayload& prev = phones[static_cast<size_t>(k - 1)].unit->payload;
        if (cur.parts() == 0) continue;
        const int c = StartPitch(cur);
        const int d = EndPitch(prev);
        // Also skips a join where both sides are unknown, since both are then 0.
        if (c == d) continue;
        if (d == 0) {
            InterpolateToPitch(prev, c);
        } else if (c != 0) {
            // Both sides are known and meet halfway: an end of 100 and a start of 120 aim at 110.
            const int m = (c + d) / 2;
            ShiftStartPitch(cur, m);
            SetEndPitch(prev, m);
        } else {
            InheritStartPitch(cur, d);
        }
    }
}
