// The synthesis against its formulas: the window table's layout and shared
// windows, period planning (extreme pitch, skipped periods, long
// durations), the overlap-add of one period against the direct formula
// with saturation, the pause records, and whole phrases whose samples are
// exactly the ones their synchronisation records describe.
#include "TdsTestSupport.h"
#include "tds/Tds.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

// Reads the little-endian 32-bit entry for one window length. The entries follow an 8-byte header,
// one per length from TDS_WINDOW_MIN upwards, so `length` must not be below that minimum.
uint32_t Offset(const uint8_t* table, int length) {
    const uint8_t* p = table + 8 + 4 * (length - TDS_WINDOW_MIN);
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

TEST_F(TdsTest, WindowTableHoldsSeventeenWindows) {
    // SetUp points the reporting at the trace file before it builds the table, which is why the
    // build's own messages can be checked here.
    EXPECT_NE(Trace().find("\t         \t\t17 fenetres pre-calculees\n"), std::string::npos)
        << Trace();
    EXPECT_NE(Trace().find("\t         \t\t11328 octets\n"), std::string::npos);
    const uint8_t* t = ctx_.windowEntry.data();
    // The first two bytes of the table hold its total size, the same figure the trace reports in
    // octets.
    EXPECT_EQ(t[0] | t[1] << 8, 11328);
    EXPECT_EQ(t[4], 2);
    EXPECT_EQ(ctx_.windowSamples.size(), 2449u);
    // 21 and 22 share the second sample of the 24-sample window, 23 its first.
    EXPECT_EQ(Offset(t, 21), Offset(t, 24) + 4);
    // Offsets count bytes, so 4 is one float further on.
    EXPECT_EQ(Offset(t, 22), Offset(t, 24) + 4);
    EXPECT_EQ(Offset(t, 23), Offset(t, 24));
    TdsWindow w20 = GetWindow(&ctx_, 20), w21 = GetWindow(&ctx_, 21);
    EXPECT_EQ(w20.w[0], 1.0f);
    for (int j = 1; j < 20; ++j)
        EXPECT_LT(w20.w[j], w20.w[j - 1]) << j;
    EXPECT_EQ(w21.w[0], 1.0f);
    // The window handed out for 21 is the 20-sample window behind one extra leading 1.0. As
    // w20.w[0] is also 1.0, its first two weights are equal, and a strict decrease could not be
    // asserted for it.
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(w21.w[j + 1], w20.w[j]) << j;
    // A null `owned` marks a window that belongs to the context's table, while one computed for
    // the period carries its own buffer until ReleaseWindow.
    EXPECT_EQ(w20.owned, nullptr);
    // 400 and longer are computed for the period.
    TdsWindow w400 = GetWindow(&ctx_, 400);
    EXPECT_NE(w400.owned, nullptr);
    EXPECT_EQ(w400.w[0], 1.0f);
    EXPECT_NEAR(w400.w[399], 0.0f, 1e-6);
    ReleaseWindow(w400);
    EXPECT_EQ(GetWindow(&ctx_, 0).w, nullptr);
}

namespace {

// One call of PlanPeriods: the first six numbers are its arguments in order, the rest is the
// expected plan, and `tooLow` says whether the warning must appear in the trace.
struct PlanCase {
    const char* name;
    int a;
    float b, c;
    int a2;
    float b2, carry;
    int count, period;
    float carryOut;
    bool tooLow;
};

class Plan : public TdsTest, public ::testing::WithParamInterface<PlanCase> {};

} // namespace

TEST_P(Plan, PeriodsAndCarry) {
    const PlanCase& k = GetParam();
    PeriodPlan p;
    PlanPeriods(k.a, k.b, k.c, k.a2, k.b2, k.carry, &p);
    EXPECT_EQ(p.count, k.count);
    EXPECT_EQ(p.period, k.period);
    EXPECT_FLOAT_EQ(p.carry, k.carryOut);
    EXPECT_EQ(Trace().find("\tATTENTION      \ttds: pitch trop bas\n") != std::string::npos,
              k.tooLow)
        << Trace();
}

// In these cases the period is a / b, as in 100 / 0.5 = 200, and a x c plus the carry is the
// duration to fill. "doubleLength" fills 200 samples with two periods of 100, "halfPitch" with one
// of 200. "skipped" has 100 x 0.5 + 10 = 60, and 60 x 1.33 is about 80, below 100, so the count is
// 0 and all 60 are carried. "extremePitch" would give 400 / 0.1 = 4000, but the period is held at
// 3200, the warning is traced and the carry of 7 comes back untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, Plan,
    ::testing::Values(
        PlanCase{"extremePitch", 400, 0.1f, 1.0f, 400, 0.1f, 7.0f, 1, 3200, 7.0f, true},
        PlanCase{"identity", 100, 1.0f, 1.0f, 100, 1.0f, 0.0f, 1, 100, 0.0f, false},
        PlanCase{"doubleLength", 100, 1.0f, 2.0f, 100, 1.0f, 0.0f, 2, 100, 0.0f, false},
        // T x 1.33 below P: nothing now, the duration is carried.
        PlanCase{"skipped", 100, 1.0f, 0.5f, 100, 1.0f, 10.0f, 0, 100, 60.0f, false},
        PlanCase{"halfPitch", 100, 0.5f, 2.0f, 100, 0.5f, 0.0f, 1, 200, 0.0f, false}),
    [](const ::testing::TestParamInfo<PlanCase>& i) { return std::string(i.param.name); });

TEST(TdsPlan, FurtherPeriodsFollowTheNextPitch) {
    PeriodPlan p;
    PlanPeriods(100, 1.0f, 4.0f, 120, 1.0f, 0.0f, &p);
    // The step only means something when there are further periods to spread it over, and the
    // division below needs a count above zero.
    ASSERT_GT(p.count, 1);
    // The period moves from 100 to 120 samples, and the difference of 20 is shared equally among
    // the planned periods.
    EXPECT_FLOAT_EQ(p.step, 20.0f / static_cast<float>(p.count));
}

// The direct formula of one synthesis period, in double precision.
static std::vector<int> Reference(const std::vector<int16_t>& l, int lat,
                                  const std::vector<int16_t>& r, int rat, int P, const float* wl,
                                  int Lg, const float* wr, int Ld) {
    std::vector<int> out(static_cast<size_t>(P));
    // The right window ends exactly with the period, so it starts at M. With P = 120, Lg = 50 and
    // Ld = 40, the left pulse covers 0 to 49, the right one 80 to 119, and 50 to 79 stay at zero.
    // The right weights are read backwards and reach wr[0] on the last sample, j = P - 1.
    const int M = P - Ld;
    for (int j = 0; j < P; ++j) {
        double v = 0;
        if (j < Lg) v += l[static_cast<size_t>(lat + j)] * static_cast<double>(wl[j]);
        if (j >= M)
            v += r[static_cast<size_t>(rat + j - M)] * static_cast<double>(wr[Ld - 1 - (j - M)]);
        // Truncation towards zero comes before the clamp, as in the sample-by-sample version
        // further down. Rounding to nearest would shift many samples by one.
        const double t = std::trunc(v);
        out[static_cast<size_t>(j)] = static_cast<int>(std::clamp(t, -32768.0, 32767.0));
    }
    return out;
}

TEST_F(TdsTest, OverlapAddMatchesTheDirectFormula) {
    // The fixed seed gives the same signal on every run, so a failing sample can be reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> sample(-20000, 20000);
    std::vector<int16_t> sig(2000);
    for (auto& s : sig)
        s = static_cast<int16_t>(sample(rng));
    struct Shape {
        int P, Lg, Ld;
    } shapes[] = {{100, 100, 100}, {120, 50, 40}, {80, 80, 30}, {64, 20, 20}, {200, 150, 199}};
    for (const Shape& s : shapes) {
        TdsWindow wl = GetWindow(&ctx_, s.Lg), wr = GetWindow(&ctx_, s.Ld);
        std::vector<int16_t> out(static_cast<size_t>(s.P));
        const TdsPulse left{sig.data(), static_cast<int32_t>(sig.size()), 500};
        // Starting at 900 - Ld makes the right stretch end at sample 900 whatever its window
        // length. Both stretches stay inside the 2000 samples, which Reference needs because it
        // indexes the vectors without bounds checks.
        const TdsPulse right{sig.data(), static_cast<int32_t>(sig.size()), 900 - s.Ld};
        OverlapAddPeriod(out.data(), left, right, s.P, wl.w, s.Lg, wr.w, s.Ld);
        const std::vector<int> want =
            Reference(sig, 500, sig, 900 - s.Ld, s.P, wl.w, s.Lg, wr.w, s.Ld);
        // A difference of 1 is allowed because the reference adds in double precision: a sum close
        // to a whole number can fall on either side of it before truncation.
        for (int j = 0; j < s.P; ++j)
            EXPECT_NEAR(out[static_cast<size_t>(j)], want[static_cast<size_t>(j)], 1)
                << s.P << " " << j;
        // A gap between the windows is silent.
        if (s.Lg + s.Ld < s.P) {
            for (int j = s.Lg; j < s.P - s.Ld; ++j)
                EXPECT_EQ(out[static_cast<size_t>(j)], 0);
        }
        ReleaseWindow(wl);
        ReleaseWindow(wr);
    }
}

// The overlap-add as it was written sample by sample, with every bound
// checked in the loop: the passes that replace it give the same bytes.
static void SampleBySample(int16_t* out, const TdsPulse& left, const TdsPulse& right, int P,
                           const float* wl, int Lg, const float* wr, int Ld) {
    // A missing window counts as length 0, so that side adds nothing and the other pulse is still
    // written alone.
    if (wl == nullptr) Lg = 0;
    if (wr == nullptr) Ld = 0;
    // M goes negative when the window is longer than the period. For P = 90 and Ld = 150 it is
    // -60: the right pulse is then read from its sample 60, with weights from wr[89] down to
    // wr[0].
    const int M = P - Ld;
    for (int j = 0; j < P; ++j) {
        float v = 0.0f;
        if (j < Lg) v += static_cast<float>(left(j)) * wl[j];
        if (j >= M && j - M < Ld) v += static_cast<float>(right(j - M)) * wr[Ld - 1 - (j - M)];
        const float t = std::trunc(v);
        // The limits are compared while the value is still a float, because converting a float
        // outside the int16_t range is undefined behaviour.
        out[j] = t >= 32767.0f ? 32767 : t <= -32768.0f ? -32768 : static_cast<int16_t>(t);
    }
}

TEST_F(TdsTest, OverlapAddGivesTheSameBytesAsSampleBySample) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<int16_t> sig(600);
    for (auto& s : sig)
        s = static_cast<int16_t>(sample(rng));
    // One array serves both sides: left windows start at 0 and are at most 150 long, right ones
    // start at 200 and are at most 300 long, so they never overlap and end before 600.
    std::vector<float> wins(600);
    std::uniform_real_distribution<float> weight(0.0f, 1.6f); // loud enough to saturate
    for (auto& w : wins)
        w = weight(rng);
    // The signal has 600 samples. The shape with -100 and 700 reads wholly outside it on both
    // sides, 598 leaves two samples inside, and 599 takes the very last one. Lengths of 0 switch
    // off one side, and 120 and 150 exceed their period of 90.
    struct Shape {
        int P, Lg, Ld;
        int64_t leftAt, rightAt; // pulses partly or wholly outside the signal
    } shapes[] = {{100, 100, 100, 50, 200},  {120, 50, 40, -30, 580},  {80, 80, 30, 560, -20},
                  {64, 20, 20, -100, 700},   {200, 150, 199, 0, 0},    {90, 120, 150, 10, 10},
                  {1, 1, 1, 0, 599},         {300, 0, 300, 5, 5},       {50, 50, 0, 598, 3}};
    for (const Shape& s : shapes) {
        const TdsPulse left{sig.data(), static_cast<int32_t>(sig.size()), s.leftAt};
        const TdsPulse right{sig.data(), static_cast<int32_t>(sig.size()), s.rightAt};
        std::vector<int16_t> got(static_cast<size_t>(s.P)), want(static_cast<size_t>(s.P));
        OverlapAddPeriod(got.data(), left, right, s.P, wins.data(), s.Lg, wins.data() + 200,
                         s.Ld);
        SampleBySample(want.data(), left, right, s.P, wins.data(), s.Lg, wins.data() + 200, s.Ld);
        EXPECT_EQ(got, want) << s.P << " " << s.Lg << " " << s.Ld;
        // The right window given backwards as well: read forwards, same bytes.
        std::vector<float> reversed(wins.begin() + 200, wins.begin() + 200 + s.Ld);
        std::reverse(reversed.begin(), reversed.end());
        // Without this reset, a call that wrote nothing would still pass on the result of the
        // previous one.
        std::fill(got.begin(), got.end(), 0);
        OverlapAddPeriod(got.data(), left, right, s.P, wins.data(), s.Lg, wins.data() + 200, s.Ld,
                         reversed.data());
        SampleBySample(want.data(), left, right, s.P, wins.data(), s.Lg, wins.data() + 200, s.Ld);
        EXPECT_EQ(got, want) << "reversed right window " << s.P << " " << s.Lg << " " << s.Ld;
        OverlapAddPeriod(got.data(), left, right, s.P, nullptr, s.Lg, wins.data() + 200, s.Ld);
        SampleBySample(want.data(), left, right, s.P, nullptr, s.Lg, wins.data() + 200, s.Ld);
        EXPECT_EQ(got, want) << "without a left window";
    }
}

// Table windows (made on first use, never moved) and computed ones come
// with their samples backwards, which the overlap-add reads forwards.
TEST_F(TdsTest, WindowsComeWithTheirReversedSamples) {
    std::vector<TdsWindow> held;
    // 21 is asked for twice, early and last, so that the final request can be compared with the
    // window handed out before all the others.
    for (int length : {20, 21, 24, 150, 399, 400, 19, 1000, 21}) {
        TdsWindow w = GetWindow(&ctx_, length);
        ASSERT_NE(w.reversed, nullptr) << length;
        ASSERT_EQ(w.usable, length);
        for (int j = 0; j < length; ++j)
            ASSERT_EQ(w.reversed[j], w.w[length - 1 - j]) << length << " " << j;
        // The windows are released only after the last check, since the computed ones must stay
        // readable until then.
        held.push_back(w);
    }
    // Earlier windows are still where they were handed out.
    EXPECT_EQ(held[1].reversed, held.back().reversed);
    EXPECT_EQ(held[0].reversed[0], held[0].w[19]);
    for (TdsWindow& w : held)
        ReleaseWindow(w);
}

TEST_F(TdsTest, OverlapAddSaturatesInsteadOfWrapping) {
    std::vector<int16_t> loud(400, 30000), quiet(400, -30000);
    // Flat weights of 1 make every output sample the plain sum of both pulses: 30000 + 30000 =
    // 60000, which must stop at 32767 and would be -5536 if it wrapped to 16 bits.
    const float ones[100] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<int16_t> out(100);
    OverlapAddPeriod(out.data(), TdsPulse{loud.data(), 400, 0}, TdsPulse{loud.data(), 400, 0}, 100,
                     ones, 100, ones, 100);
    for (int16_t s : out)
        EXPECT_EQ(s, 32767);
    OverlapAddPeriod(out.data(), TdsPulse{quiet.data(), 400, 0}, TdsPulse{quiet.data(), 400, 0},
                     100, ones, 100, ones, 100);
    for (int16_t s : out)
        EXPECT_EQ(s, -32768);
}

TEST_F(TdsTest, LongPauseIsCutIntoRecordsOfAtMost32767) {
    std::memcpy(ctx_.blk.currentCode, "##", 2);
    // 5000 ms at the fixture's 16000 Hz are 80000 samples. Two records of 32767, the largest value
    // a signed 16-bit count can hold, leave 80000 - 65534 = 14466 for the third.
    TdsAccountPause(&ctx_, 5000);
    std::vector<int> counts, cuts;
    for (const Collected& c : out_)
        if (c.kind == SYC_PHO_SYNC) {
            counts.push_back(c.i16(SYNC_OFF_SAMPLES));
            cuts.push_back(c.i16(SYNC_OFF_CUT));
        }
    EXPECT_EQ(counts, (std::vector<int>{32767, 32767, 14466}));
    // Each record that is continued by another carries the cut flag, and the last one closes the
    // pause with 0.
    EXPECT_EQ(cuts, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(SamplesOut(), 0); // the audio output makes the silence
}
