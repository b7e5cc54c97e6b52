// The voiced end of a vowel inside a unit: 150 ms of glottal pulses at
// 100 Hz with their marks, then a fading noise tail with marks at an even
// 10 ms fill, as festival's index leaves a phrase-final vowel.
#include <gtest/gtest.h>

#include <cmath>

#include "buildvoice/VoicedEnd.h"

namespace buildvoice {
namespace {

struct Unit {
    std::vector<float> x;
    std::vector<int32_t> marks;
    int firstTail = 0;
};

Unit VowelThenTail(double tailLevel) {
    Unit u;
    constexpr int kRate = 16000, kPeriod = 160;
    uint32_t seed = 12345;
    for (int i = 0; i < kRate * 3 / 10; ++i) {
        float v = 0;
        if (i < 2400) {
            const int k = i % kPeriod;
            v = static_cast<float>(8000 * std::exp(-k / 30.0) * std::sin(2 * 3.14159265 * k / 40.0));
        } else {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(tailLevel * (static_cast<double>(seed >> 8) / (1 << 24) - 0.5));
        }
        u.x.push_back(v);
    }
    for (int m = 0; m < 2400; m += kPeriod)
        u.marks.push_back(m);
    u.firstTail = static_cast<int>(u.marks.size());
    for (int m = 2400; m < 4400; m += 161)
        u.marks.push_back(m);
    return u;
}

TEST(VoicedEnd, TheVowelEndsAtItsLastPeriodicMark) {
    for (double level : {200.0, 2000.0}) {
        const Unit u = VowelThenTail(level);
        const int n = static_cast<int>(u.marks.size());
        // Within the last two periods (the 25 ms compared need pulses on
        // both sides), never in the tail.
        const int end = VoicedEnd(u.x, u.marks, 0, n, 16000);
        EXPECT_LE(end, u.firstTail) << level;
        EXPECT_GE(end, u.firstTail - 2) << level;
        // Only the periodic part asked about: all of it is voiced.
        EXPECT_EQ(VoicedEnd(u.x, u.marks, 0, u.firstTail - 2, 16000), u.firstTail - 2) << level;
        // Only the tail: none of it is.
        EXPECT_EQ(VoicedEnd(u.x, u.marks, u.firstTail, n, 16000), u.firstTail) << level;
    }
}

TEST(VoicedEnd, OutOfRangeMarksAndEmptyRunsAreSafe) {
    const Unit u = VowelThenTail(200);
    const int n = static_cast<int>(u.marks.size());
    EXPECT_EQ(VoicedEnd(u.x, u.marks, 5, 5, 16000), 5);
    EXPECT_EQ(VoicedEnd(u.x, u.marks, -3, n + 10, 16000), VoicedEnd(u.x, u.marks, 0, n, 16000));
    EXPECT_EQ(VoicedEnd({}, {}, 0, 4, 16000), 0);
    const std::vector<int32_t> far = {0, 100000, 200000};
    EXPECT_EQ(VoicedEnd(u.x, far, 0, 3, 16000), 0);
}

} // namespace
} // namespace buildvoice
