// Byte swaps, rounding, alignment, the Windows-1252 lower-case mapping and
// time-stamp arithmetic of the kernel's standard unit. Pure functions but
// TimeNow, which reads the wall clock.
#include "sycstd/SycStandard.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

// n counts 16-bit words, so the block must hold 2 * n bytes. Access goes byte by byte, so the
// block needs no alignment, and a second call restores the first state.
void SwapBytes16(void* block, size_t n) {
    auto* p = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < n; ++i, p += 2) {
        uint8_t t = p[0];
        p[0] = p[1];
        p[1] = t;
    }
}

// Here n counts 4-byte groups. The first two bytes are saved because the copies from the far end
// overwrite them.
void SwapBytes32(void* block, size_t n) {
    auto* p = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < n; ++i, p += 4) {
        uint8_t t0 = p[0], t1 = p[1];
        p[0] = p[3];
        p[1] = p[2];
        p[2] = t1;
        p[3] = t0;
    }
}

// Halves go away from zero: -2.5 becomes ceil(-3.0) = -3. The rounded value must fit an int, since
// the cast is undefined beyond that range.
int RoundToInt(double x) {
    return x > 0 ? static_cast<int>(std::floor(x + 0.5)) : static_cast<int>(std::ceil(x - 0.5));
}

// Adding 3 wraps above 0xFFFFFFFC, so 0xFFFFFFFD gives 0.
void AlignUp4(uint32_t& count) {
    count = (count + 3u) & ~3u;
}

unsigned char LowerCharAnsi(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE))
        return static_cast<unsigned char>(c + 32);
    // These four capitals lie outside the ranges that are 32 below their small letters.
    switch (c) {
    case 0x8A:
        return 0x9A; // S caron
    case 0x8C:
        return 0x9C; // OE
    case 0x8E:
        return 0x9E; // Z caron
    case 0x9F:
        return 0xFF; // Y diaeresis
    default:
        return c;
    }
}

// Widening the first operand makes the whole sum 64-bit, so distant seconds cannot overflow.
int64_t TimeDiffMs(const SycTimeStamp& a, const SycTimeStamp& b) {
    return (static_cast<int64_t>(a.seconds) - b.seconds) * 1000 + a.milliseconds - b.milliseconds;
}

// Division truncates towards zero, so 5 ms plus -950 gives carry 0 and rest -945; the correction
// turns this into carry -1 and rest 55.
void TimeAddMs(SycTimeStamp& stamp, int64_t ms) {
    int64_t total = static_cast<int64_t>(stamp.milliseconds) + ms;
    int64_t carry = total / 1000;
    int64_t rest = total % 1000;
    if (rest < 0) { // keep the milliseconds in 0..999 for negative steps
        rest += 1000;
        carry -= 1;
    }
    stamp.seconds = static_cast<int32_t>(stamp.seconds + carry);
    stamp.milliseconds = static_cast<uint16_t>(rest);
}

// The fields are subtracted separately, without a borrow: 10 s 5 ms less 9 s 900 ms gives 1 s and
// 64641 ms, which is -895 modulo 65536.
void TimeDiff(SycTimeStamp& out, const SycTimeStamp& a, const SycTimeStamp& b) {
    out.seconds = a.seconds - b.seconds;
    out.milliseconds = static_cast<uint16_t>(a.milliseconds - b.milliseconds);
    out.timezone = 0;
    out.dstflag = 0;
}

void TimeNow(SycTimeStamp& out) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    time_t t = ts.tv_sec;
    localtime_r(&t, &local);
    out.seconds = static_cast<int32_t>(ts.tv_sec);
    out.milliseconds = static_cast<uint16_t>(ts.tv_nsec / 1000000);
    out.timezone = static_cast<int16_t>(-local.tm_gmtoff / 60); // minutes west, as ftime
    out.dstflag = static_cast<int16_t>(local.tm_isdst > 0 ? 1 : 0);
}

namespace {
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

void TimeStampStore(uint8_t* out, const SycTimeStamp& s) {
    auto sec = static_cast<uint32_t>(s.seconds);
    put16(out, static_cast<uint16_t>(sec));
    put16(out + 2, static_cast<uint16_t>(sec >> 16));
    put16(out + 4, s.milliseconds);
    put16(out + 6, static_cast<uint16_t>(s.timezone));
    put16(out + 8, static_cast<uint16_t>(s.dstflag));
    put16(out + 10, 0);
}

SycTimeStamp TimeStampLoad(const uint8_t* in) {
    SycTimeStamp s;
    // The upper half is widened before the shift, as a promoted int could be shifted into its sign
    // bit.
    s.seconds = static_cast<int32_t>(get16(in) | (static_cast<uint32_t>(get16(in + 2)) << 16));
    s.milliseconds = get16(in + 4);
    s.timezone = static_cast<int16_t>(get16(in + 6));
    s.dstflag = static_cast<int16_t>(get16(in + 8));
    return s;
}
