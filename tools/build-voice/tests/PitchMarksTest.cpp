// Pitch marks of a voice whose second harmonic outweighs its first (a
// woman's front vowel): with the default range the half period passes for
// the period; a range around the source's own pitch keeps the period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "buildvoice/PitchMarks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// 0.3 s at 16 kHz of f0 with a second harmonic `second` times as strong.
std::vector<float> Voice(double f0, double second) {
    std::vector<float> x;
    for (int i = 0; i < 4800; ++i) {
        const double t = i / 16000.0;
        x.push_back(static_cast<float>(3000 * std::sin(2 * kPi * f0 * t) +
                                       3000 * second * std::sin(2 * kPi * 2 * f0 * t + 0.4)));
    }
    return x;
}

// The median distance of consecutive voiced marks, in samples.
int MedianPeriod(const buildvoice::PitchMarks& pm) {
    std::vector<int> d;
    for (size_t i = 1; i < pm.marks.size(); ++i)
        if (pm.voiced[i] && pm.voiced[i - 1]) d.push_back(pm.marks[i] - pm.marks[i - 1]);
    if (d.empty()) return 0;
    std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() / 2), d.end());
    return d[d.size() / 2];
}

TEST(PitchMarks, ARangeAroundTheSourcePitchKeepsTheWholePeriod) {
    const std::vector<float> x = Voice(180, 8.0);
    EXPECT_NEAR(MedianPeriod(buildvoice::FindPitchMarks(x, 16000, 126, 252)), 89, 2);
    // The default range takes the strong harmonic's period: the fault the
    // narrow range mends.
    EXPECT_NEAR(MedianPeriod(buildvoice::FindPitchMarks(x, 16000)), 44, 2);
}

TEST(PitchMarks, AMansVoiceIsMarkedAlikeInEitherRange) {
    const std::vector<float> x = Voice(100, 0.5);
    EXPECT_NEAR(MedianPeriod(buildvoice::FindPitchMarks(x, 16000)), 160, 2);
    EXPECT_NEAR(MedianPeriod(buildvoice::FindPitchMarks(x, 16000, 70, 140)), 160, 2);
}

// Sound that repeats every 5 ms but lies wholly above 2 kHz (three
// harmonics of 200 Hz from 3 kHz, as a burst or frication may) is no voice:
// its marks stay unvoiced, so the synthesis treats it as noise.
TEST(PitchMarks, PeriodicSoundAboveTwoKilohertzIsUnvoiced) {
    std::vector<float> x;
    for (int i = 0; i < 4800; ++i) {
        const double t = i / 16000.0;
        x.push_back(static_cast<float>(2000 * std::sin(2 * kPi * 3000 * t) +
                                       2000 * std::sin(2 * kPi * 3200 * t + 0.3) +
                                       2000 * std::sin(2 * kPi * 3400 * t + 0.7)));
    }
    const buildvoice::PitchMarks pm = buildvoice::FindPitchMarks(x, 16000);
    ASSERT_GT(pm.marks.size(), 10u);
    EXPECT_EQ(std::count(pm.voiced.begin(), pm.voiced.end(), 1), 0);
}

} // namespace
