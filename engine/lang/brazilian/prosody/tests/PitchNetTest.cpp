// The pitch network against its direct formula (double precision, both
// activation kinds), the clamp of the sums, the output range, the inputs
// of a syllable and the pitch points its outputs give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bpsd/PitchNet.h"

namespace {

// Writes the low byte first by shifting, so the block comes out the same whatever the byte order
// of the machine. The value 83 becomes 53 00 00 00 in hexadecimal.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The bits are copied with memcpy, as reading a float through an integer pointer is undefined in
// C++.
void PutF(std::vector<uint8_t>& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(b, u);
}

// Builds a synapse block as NetInit reads it: the four sizes and kind, the gain, then the weights.
// The first matrix has one row of nHid weights for each input, the second one row of nOut weights
// for each hidden unit. Nothing checks the vectors against the sizes, which lets a test build a
// block that is too short.
std::vector<uint8_t> Synapses(int nIn, int nOut, int nHid, int kind, float gain,
                              const std::vector<float>& w1, const std::vector<float>& w2) {
    std::vector<uint8_t> b;
    for (int v : {nIn, nOut, nHid, kind})
        Put32(b, static_cast<uint32_t>(v));
    PutF(b, gain);
    // Five zero words bring the header to ten words, 40 bytes, so that the weights start at the
    // right offset.
    for (int i = 0; i < 5; ++i)
        Put32(b, 0);
    for (float f : w1)
        PutF(b, f);
    for (float f : w2)
        PutF(b, f);
    return b;
}

// The reference activation. Kind 0 is the logistic function with the block's gain, between 0 and
// 1; the other kind runs from -1 to 1 with a fixed slope of 0.66 and ignores the gain. A sum of 0
// gives 0.5 for kind 0 and 0 for the other, which the tests with zero weights rely on.
double F(int kind, double gain, double s) {
    s = std::max(-2000.0, std::min(2000.0, s));
    return kind == 0 ? 1.0 / (1.0 + std::exp(-gain * s)) : 2.0 / (1.0 + std::exp(-0.66 * s)) - 1.0;
}

// The forward pass as written: hidden unit 0 stays 0.
std::vector<double> Direct(int nIn, int nOut, int nHid, int kind, double gain,
                           const std::vector<float>& w1, const std::vector<float>& w2,
                           const std::vector<float>& in) {
    std::vector<double> hid(static_cast<size_t>(nHid), 0.0), out(static_cast<size_t>(nOut));
    for (int h = 1; h < nHid; ++h) {
        double s = 0;
        // The weights of an input lie together, so with 7 hidden units the weight from input 2 to
        // unit 3 is at 2 x 7 + 3 = 17.
        for (int i = 0; i < nIn; ++i)
            s += w1[static_cast<size_t>(i * nHid + h)] * in[static_cast<size_t>(i)];
        hid[static_cast<size_t>(h)] = F(kind, gain, s);
    }
    for (int o = 0; o < nOut; ++o) {
        double s = 0;
        // Unit 0 is in the sum but its value is 0, so the first nOut weights of the second matrix
        // have no effect.
        for (int h = 0; h < nHid; ++h)
            s += w2[static_cast<size_t>(h * nOut + o)] * hid[static_cast<size_t>(h)];
        out[static_cast<size_t>(o)] = F(kind, gain, s);
    }
    return out;
}

PhoneEntry Phone(const char* code, int cls, int duration) {
    PhoneEntry p;
    p.code = code;
    p.cls = cls;
    p.timing.duration = duration;
    return p;
}

class Forward : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(Forward, AgreesWithTheDirectFormula) {
    const int kind = GetParam();
    const int nIn = 83, nOut = 5, nHid = 7;
    std::vector<float> w1, w2, in;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same weights on
    // every run, so a failure can be repeated.
    unsigned seed = 12345;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        // The remainder lies in 0 to 2000, so the result lies in -1 to 1 in steps of 0.001.
        return static_cast<float>((seed >> 16) % 2001) / 1000.0f - 1.0f;
    };
    for (int i = 0; i < nIn * nHid; ++i)
        w1.push_back(rnd() * 0.3f);
    for (int i = 0; i < nHid * nOut; ++i)
        w2.push_back(rnd() * 2.0f);
    // Input 0 is held at 1, as NetBuildInputs also sets it, so its weights act as a bias for the
    // hidden units.
    for (int i = 0; i < nIn; ++i)
        in.push_back(i == 0 ? 1.0f : rnd());
    std::vector<uint8_t> block = Synapses(nIn, nOut, nHid, kind, 0.8f, w1, w2);
    PitchNet net;
    ASSERT_EQ(NetInit(net, block.data(), block.size()), 1);
    float out[5];
    NetForward(net, in.data(), out);
    std::vector<double> ref = Direct(nIn, nOut, nHid, kind, 0.8, w1, w2, in);
    for (int o = 0; o < nOut; ++o)
        EXPECT_NEAR(out[o], ref[static_cast<size_t>(o)], 1e-5) << o;
    // The hidden values stay in the net after the pass. Unit 0 must be exactly 0 even though the
    // first matrix holds random weights for it.
    EXPECT_EQ(net.hidden[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Forward, ::testing::Values(0, 1));

TEST(PitchNet, HiddenSumIsClampedTo2000) {
    // One input of weight -5000 into hidden unit 1; its activation is read
    // through an output weight of 1 and a gain small enough to tell the sums apart.
    std::vector<float> w1 = {0.0f, -5000.0f}, w2 = {0.0f, 0.0f, 1.0f, 0.0f};
    std::vector<uint8_t> block = Synapses(1, 2, 2, 0, 0.001f, w1, w2);
    PitchNet net;
    ASSERT_EQ(NetInit(net, block.data(), block.size()), 1);
    const float in[1] = {1.0f};
    float out[2];
    NetForward(net, in, out);
    // With the clamp the exponent is 0.001 x 2000 = 2 and the unit gives about 0.119. Without it
    // the exponent would be 5 and the unit would give about 0.007.
    EXPECT_NEAR(net.hidden[1], 1.0 / (1.0 + std::exp(2.0)), 1e-6);
}

TEST(PitchNet, BadSizesFailTheBuild) {
    // The sizes call for 40 + 4 x (249 + 15) = 1096 bytes, but the block ends after the first
    // matrix at 1036.
    std::vector<uint8_t> block = Synapses(83, 5, 3, 0, 1.0f, std::vector<float>(83 * 3), {});
    PitchNet net;
    EXPECT_EQ(NetInit(net, block.data(), block.size()), 0); // second matrix missing
    std::vector<uint8_t> neg = Synapses(-1, 5, 3, 0, 1.0f, {}, {});
    EXPECT_EQ(NetInit(net, neg.data(), neg.size()), 0);
}

TEST(PitchNet, OutputsZeroAndOneGive101And600) {
    PitchNet zero; // kind 1 with no weights: every output is 0
    std::vector<uint8_t> b0 = Synapses(83, 5, 2, 1, 1.0f, std::vector<float>(83 * 2, 0.0f),
                                       std::vector<float>(2 * 5, 0.0f));
    ASSERT_EQ(NetInit(zero, b0.data(), b0.size()), 1);
    std::vector<PhoneEntry> syl = {Phone("aa", BRZ_PHONE_VOWEL, 100)};
    // The first matrix is zero, so neither the previous pitch 204 nor the word's context can reach
    // the outputs.
    EXPECT_EQ(NetInputs(zero, syl, 204, NetWordContext{}, 0), 101);
    EXPECT_EQ(syl[0].timing.points, (std::vector<int32_t>{101, 101, 101}));
    PitchNet one; // kind 0: hidden 0.5 times 4000 is clamped to 2000, the output is 1
    std::vector<float> w2(2 * 5, 0.0f);
    // Index 5 + o is the row of hidden unit 1. The row of unit 0 would do nothing, because that
    // unit stays 0.
    for (int o = 0; o < 5; ++o)
        w2[static_cast<size_t>(5 + o)] = 4000.0f;
    std::vector<uint8_t> b1 = Synapses(83, 5, 2, 0, 1.0f, std::vector<float>(83 * 2, 0.0f), w2);
    ASSERT_EQ(NetInit(one, b1.data(), b1.size()), 1);
    EXPECT_EQ(NetInputs(one, syl, 204, NetWordContext{}, 0), 600);
}

TEST(PitchNet, PointsOfASyllable) {
    const int32_t p[5] = {110, 120, 130, 140, 150};
    std::vector<PhoneEntry> ka = {Phone("kk", BRZ_PHONE_PLOSIVE, 50), Phone("aa", 0, 80)};
    // The five outputs run through the syllable from start to end. The consonant before the vowel
    // takes the first two, the vowel the middle three, and neighbours share the value at their
    // border, here 120, so the contour has no jump. Three points on the vowel split its duration
    // 80 into two halves.
    NetApplyOutputs(ka, p);
    EXPECT_EQ(ka[0].timing.points, (std::vector<int32_t>{110, 120}));
    EXPECT_EQ(ka[1].timing.points, (std::vector<int32_t>{120, 130, 140}));
    EXPECT_EQ(ka[1].timing.parts, (std::vector<int32_t>{40, 40}));
    std::vector<PhoneEntry> ais = {Phone("aa", 0, 80), Phone("ii", 0, 60),
                                   Phone("ss", BRZ_PHONE_FRICATIVE, 90)};
    // With two vowels the middle output 130 is the border between them, and each has two points.
    // No consonant precedes them, so the first output, 110, is not used.
    NetApplyOutputs(ais, p);
    EXPECT_EQ(ais[0].timing.points, (std::vector<int32_t>{120, 130}));
    EXPECT_EQ(ais[1].timing.points, (std::vector<int32_t>{130, 140}));
    EXPECT_EQ(ais[2].timing.points, (std::vector<int32_t>{140, 150}));
}

TEST(PitchNet, InputsOfASyllable) {
    std::vector<PhoneEntry> ka = {Phone("kk", BRZ_PHONE_PLOSIVE, 50), Phone("aa", 0, 80)};
    NetWordContext w;
    w.feature1 = 1;
    w.feature2 = -1;
    // Each value takes five inputs, lowest bit first, and -1 stands for no value and sets no bits.
    // The ten context values fill inputs 11 to 60: five before the syllable's word, then five
    // after it.
    w.before = {17, -1, -1, -1, -1};
    w.after = {-1, -1, -1, -1, -1};
    w.stressCode = 3;
    w.gramClass = 0;
    w.nucleus = true;
    float in[83];
    NetBuildInputs(ka, 100, w, -1, in);
    EXPECT_EQ(in[0], 1.0f);
    EXPECT_EQ(in[1], 1.0f); // feature 1: bit 0
    EXPECT_EQ(in[2], 0.0f);
    EXPECT_EQ(in[6] + in[7] + in[8] + in[9] + in[10], 0.0f); // -1 gives no bits
    EXPECT_EQ(in[11], 1.0f);                                 // 17 = 0b10001
    EXPECT_EQ(in[15], 1.0f);
    // This field and the class after it are stored plus one, so that 0 is kept for no value.
    EXPECT_EQ(in[61] + 2 * in[62] + 4 * in[63] + 8 * in[64], 4.0f); // code 3 + 1
    EXPECT_EQ(in[65], 1.0f);                                        // class 0 -> 1
    EXPECT_EQ(in[69], 1.0f);
    EXPECT_EQ(in[70], -1.0f);
    EXPECT_EQ(in[71] + 2 * in[72] + 4 * in[73] + 8 * in[74], 4.0f); // -1 + 5
    EXPECT_EQ(in[75], 0.0f);                                        // previous pitch 100
    EXPECT_EQ(in[76] + 2 * in[77] + 4 * in[78] + 8 * in[79] + 16 * in[80], 3.0f); // "aa"
    EXPECT_EQ(in[81], 1.0f); // the first phone is not a vowel
    // Pitch 600 maps to 1 as 100 maps to 0. The position -9 lies outside the range the offset of 5
    // can hold, as -9 + 5 is negative, and sets no bits.
    NetBuildInputs(ka, 600, w, -9, in);
    EXPECT_NEAR(in[75], 1.0f, 1e-6);
    EXPECT_EQ(in[71] + in[72] + in[73] + in[74], 0.0f);
}
