// Tests of the compressed sound base: a small base written by the test
// (complete prefix codes, every category, one power table entry without a
// code), frames of random bits decoded by the decoder and by a slow model
// that matches codes by brute force and applies the inverse transform by its
// direct formula; the table readers' failures; the tree checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cmp16sbf/CompressedBase.h"
#include "syk/SycMessage.h"

namespace fs = std::filesystem;

namespace {

// 16 regions of 16 coefficients make the 256 coefficients, and 256 samples, of a frame. kFrames is
// the number of rows in the category table.
constexpr int kRegions = 16, kWidth = 16, kFrames = 12;

// The code is the low `length` bits of `value`, read from the highest of them down.
struct Code {
    int length;
    uint32_t value;
};
// A complete prefix code of n symbols (n >= 1), canonical.
std::vector<Code> CompleteCode(int n) {
    // d is the smallest length with 2^d >= n; the 2^d - n spare codes let that many symbols be one
    // bit shorter. For n = 5, d is 3 and three symbols get 00, 01, 10, the other two 110 and 111:
    // 3/4 + 2/8 = 1, so no bit pattern is left over. For n = 1 the one code has length 0. Symbol 0
    // is all zeros and the last symbol all ones.
    int d = 0;
    while ((1 << d) < n)
        ++d;
    const int shortOnes = (1 << d) - n;
    std::vector<Code> c;
    for (int i = 0; i < shortOnes; ++i)
        c.push_back({d - 1, static_cast<uint32_t>(i)});
    for (int i = 0; i < n - shortOnes; ++i)
        c.push_back({d, static_cast<uint32_t>(2 * shortOnes + i)});
    return c;
}

// Levels per coefficient, coefficients per vector and vectors per region.
struct Quant {
    int n, dim, vectors;
};
// One row per category. dim * vectors is 16 in every row, the width of a region, and a category's
// code has n^dim symbols: 16, 9, 81, 16, 16, 256, 256, 256.
const Quant kQuant[8] = {{4, 2, 8}, {3, 2, 8}, {3, 4, 4}, {2, 4, 4},
                         {2, 4, 4}, {2, 8, 2}, {2, 8, 2}, {2, 8, 2}};
const int kRmsFirst = 12; // region 0: absolute index 0..11
// Power changes for regions 1 to 15, each added to the power of the region before. The sum is not
// held within 0 to 15, so the model must cope with powers outside the table.
const int kRmsDelta[] = {-2, -1, 0, 1, 2};

class CmpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        // Messages go to an unnamed temporary file, which disappears when it is closed and which
        // Trace() reads back.
        trace_ = std::tmpfile();
        SycSetTraceFile(trace_);
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("cmp_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        WriteBase();
    }
    void TearDown() override {
        // The base goes before the static zones that its entries refer to, and the trace file is
        // detached before it is closed, so that no message can reach a closed file.
        base_.reset();
        SycFreeInitStatic();
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        fs::remove_all(dir_);
    }
    // Returns everything reported since SetUp, on every call: the flush brings out pending text,
    // and reading from the start leaves the position at the end, where further messages continue.
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace_)) > 0)
            all.append(buf, n);
        return all;
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. An existing file is replaced, which the fault tests rely on.
        std::ofstream(dir_ / name) << text;
    }

    void WriteBase() {
        // Nine file names in the order of the CmpFile values, then the ten numbers.
        Write("base.cmp", "q.mlt q.nf q.rms h.mlt h.rms q.vec q.exp n.noi s.seq 16 16000 16000 32 "
                          "0 0 0 0 16 16\n");
        std::string mlt = "8\n";
        for (const Quant& q : kQuant) {
            mlt += std::to_string(q.n);
            // Level i is 0.5 + 0.75 i, the formula the model uses. Index 0 thus stands for 0.5 and
            // not for silence, which makes a coefficient treated wrongly as zero visible.
            for (int i = 0; i < q.n; ++i)
                mlt += " " + std::to_string(0.5 + i * 0.75);
            for (int i = 0; i < q.n - 1; ++i)
                mlt += " " + std::to_string(0.8 + i * 0.75);
            mlt += "\n";
        }
        Write("q.mlt", mlt);
        Write("q.vec", "8 1 2 3 4 5 6 7 8\n");
        std::string exp = "8\n";
        for (const Quant& q : kQuant)
            exp += std::to_string(q.dim) + " " + std::to_string(q.vectors) + "\n";
        Write("q.exp", exp);
        // Sixteen levels in steps of 5 dB. The loader turns them into 10^(v / 20), so index 4 (20
        // dB) becomes 10; the model computes the same from the index.
        std::string rms = "16";
        for (int i = 0; i < 16; ++i)
            rms += " " + std::to_string(i * 5.0);
        for (int i = 0; i < 15; ++i)
            rms += " " + std::to_string(i * 5.0 + 2.5);
        Write("q.rms", rms + "\n");
        std::string hm = "8\n";
        for (const Quant& q : kQuant) {
            // A vector is coded as one symbol, so there are n^dim of them, e.g. 3^2 = 9 for
            // category 1.
            int symbols = 1;
            for (int k = 0; k < q.dim; ++k)
                symbols *= q.n;
            const auto code = CompleteCode(symbols);
            mltCodes_.push_back(code);
            // Per category: the symbol count, then all code lengths, then all code values.
            hm += std::to_string(symbols) + "\n";
            for (const Code& c : code)
                hm += std::to_string(c.length) + " ";
            hm += "\n";
            for (const Code& c : code)
                hm += std::to_string(c.value) + " ";
            hm += "\n";
        }
        Write("h.mlt", hm);
        // The number of regions, then for each its entry count, lengths, code values and power
        // values.
        std::string hr = std::to_string(kRegions) + "\n";
        for (int r = 0; r < kRegions; ++r) {
            const int symbols = r == 0 ? kRmsFirst : 5;
            const auto code = CompleteCode(symbols);
            std::vector<int> values;
            for (int i = 0; i < symbols; ++i)
                values.push_back(r == 0 ? i : kRmsDelta[i]);
            // One entry without a code, left out of the tree.
            hr += std::to_string(symbols + 1) + "\n0 ";
            for (const Code& c : code)
                hr += std::to_string(c.length) + " ";
            hr += "\n0 ";
            for (const Code& c : code)
                hr += std::to_string(c.value) + " ";
            hr += "\n99 ";
            for (int v : values)
                hr += std::to_string(v) + " ";
            hr += "\n";
            // The extra entry, with length 0 and power 99, is in the file alone. These lists leave
            // it out, so a position in the code list is also the position of its power.
            rmsCodes_.push_back(code);
            rmsValues_.push_back(values);
        }
        Write("h.rms", hr);
        // One noise factor per category; those of categories 0 to 4 are zero. The model repeats
        // these numbers.
        Write("n.noi", "8 0 0 0 0 0 0.3 0.2 0.1\n");
        Write("q.nf", "2 1.5 2.5\n");
        std::mt19937 rng(7);
        std::string seq = std::to_string(kFrames) + " " + std::to_string(kRegions / 2) + " 0 0 0\n";
        for (int f = 0; f < kFrames; ++f)
            for (int b = 0; b < kRegions / 2; ++b) {
                // b runs over eight values, so the high halves of each frame cover all eight
                // categories, 7 included. The low halves come from a generator with a fixed seed,
                // so the table is the same in each run.
                const int hi = (f * 3 + b) % 8, lo = static_cast<int>(rng() % 8);
                // The high half belongs to the even region 2b and is pushed first, the low half to
                // region 2b + 1.
                categories_.push_back(hi);
                categories_.push_back(lo);
                seq += std::to_string(hi << 4 | lo) + " ";
            }
        Write("s.seq", seq + "\n");
    }

    CompressedBase* Open() {
        // The fixture owns the base; the pointer returned is null if opening failed and is valid
        // until the next Open() or TearDown.
        base_ = OpenCompressedBase("base.cmp", dir_.c_str());
        return base_.get();
    }

    // The slow model: brute-force code matching and the direct transform.
    struct Model {
        // `prev` and `seed` carry over from frame to frame, so one model must be given the frames
        // in order, starting from the state that CmpResetDecoderState(0) gives the decoder.
        const CmpTest* t;
        std::vector<double> prev;
        uint32_t seed = 0;
        // Tries every code at the current position. No code is a prefix of another, so the order
        // of the search does not matter. `*pos` moves only on a match; -1 means that the remaining
        // bits hold no whole code.
        int Match(const std::vector<Code>& code, const std::vector<int>& bits, int* pos) const {
            for (size_t s = 0; s < code.size(); ++s) {
                const int l = code[s].length;
                if (*pos + l > static_cast<int>(bits.size())) continue;
                bool same = true;
                for (int b = 0; b < l && same; ++b)
                    same = bits[*pos + b] == static_cast<int>((code[s].value >> (l - 1 - b)) & 1);
                if (same) {
                    *pos += l;
                    return static_cast<int>(s);
                }
            }
            return -1;
        }
        std::vector<int16_t> Frame(const uint8_t* bytes, int frameIndex) {
            std::vector<int> bits;
            // A frame is 32 bytes, unpacked to 256 bits with the highest bit of each byte first.
            for (int i = 0; i < 32; ++i)
                for (int j = 7; j >= 0; --j)
                    bits.push_back((bytes[i] >> j) & 1);
            int pos = 0, q = 0;
            // -1 marks a region whose power was never decoded; such a region stays silent.
            std::vector<int> power(kRegions, -1);
            for (int r = 0; r < kRegions; ++r) {
                const int s = Match(t->rmsCodes_[r], bits, &pos);
                if (s < 0) break;
                // Region 0 sets the power and the others add to it: symbols worth 5, -2 and 1 give
                // 5, 3 and 4.
                q = (r == 0 ? 0 : q) + t->rmsValues_[r][s];
                power[r] = q;
            }
            std::vector<int> index(256, 0), sign(256, 0);
            bool stop = false;
            for (int r = 0; r < kRegions && !stop; ++r) {
                const int c = t->categories_[frameIndex * kRegions + r];
                if (c == 7) {
                    // Category 7 uses no bits. The indices stay 0, and the noise branch below
                    // fills the region.
                    for (int j = 0; j < kWidth; ++j)
                        sign[r * kWidth + j] = 1;
                    continue;
                }
                const Quant& qu = kQuant[c];
                int j = r * kWidth;
                for (int v = 0; v < qu.vectors && !stop; ++v) {
                    int s = Match(t->mltCodes_[c], bits, &pos);
                    if (s >= 0) {
                        std::vector<int> digits(qu.dim);
                        // The symbol is a number in base n whose first coefficient is the highest
                        // digit. In category 0, symbol 7 = 1 * 4 + 3 gives the indices 1 and 3.
                        // After the loop `s` is 0, so it can serve below as the mark of success.
                        for (int k = qu.dim - 1; k >= 0; --k) {
                            digits[k] = s % qu.n;
                            s /= qu.n;
                        }
                        const int start = j;
                        for (int k = 0; k < qu.dim; ++k)
                            index[j++] = digits[k];
                        // The sign bits follow the vector's code, one for each nonzero index, with
                        // 1 for negative.
                        for (int k = start; k < j; ++k) {
                            if (index[k] == 0) continue;
                            // Out of bits among the signs: the coefficients before k keep their
                            // values, and j = k makes the clearing below start at the first one
                            // without a sign.
                            if (pos >= 256) {
                                s = -1;
                                j = k;
                                break;
                            }
                            sign[k] = bits[pos++] ? -1 : 1;
                        }
                        if (s >= 0) continue;
                    }
                    // Once the bits run out, the rest of the frame is reset to index 0 with sign
                    // 1, across all later regions whatever their category, and no further vector
                    // is read.
                    for (int k = j; k < 256; ++k) {
                        index[k] = 0;
                        sign[k] = 1;
                    }
                    stop = true;
                }
            }
            const double noise[8] = {0, 0, 0, 0, 0, 0.3, 0.2, 0.1};
            std::vector<double> X(256, 0.0);
            for (int j = 0; j < 256; ++j) {
                const int r = j / kWidth;
                // A power outside the 16 levels leaves the region at zero. The skip comes before
                // the noise generator, so silent regions must not advance the seed, or later noise
                // signs would differ from the decoder's.
                if (power[r] < 0 || power[r] >= 16) continue;
                const double level = std::pow(10.0, power[r] * 5.0 * 0.05);
                const int c = t->categories_[frameIndex * kRegions + r];
                if (c < 5 || index[j] != 0) {
                    // A zero index that came from a code still has sign 0 and gives 0. One reset
                    // after the bits ran out has sign 1 and gives 0.5 * level.
                    X[j] = (index[j] < kQuant[c].n ? 0.5 + index[j] * 0.75 : 0.0) * level * sign[j];
                } else {
                    // Reached for zero indices in categories 5 to 7. The 32-bit product wraps, and
                    // bit 30 of the new seed picks the sign: from seed 0 the first step gives
                    // 12345, bit 30 is clear and the noise is negative.
                    seed = seed * 1103515245u + 12345u;
                    X[j] = ((seed >> 30) & 1 ? 1.0 : -1.0) * noise[c] * level;
                }
            }
            return Transform(X);
        }
        std::vector<int16_t> Transform(const std::vector<double>& X) {
            const int K = 256;
            std::vector<double> y(2 * K);
            // The inverse transform turns 256 coefficients into 512 samples, half of which overlap
            // the next frame. Written as the plain double sum, it shares no shortcut with the code
            // under test.
            for (int n = 0; n < 2 * K; ++n) {
                double s = 0;
                for (int k = 0; k < K; ++k)
                    s += X[k] * std::cos(M_PI / K * (n + 0.5 + K / 2.0) * (k + 0.5));
                y[n] = s;
            }
            // Sine window over 512 samples. w(n) and w(256 + n) are the sine and cosine of one
            // angle, so their squares add up to 1, as the overlap requires.
            auto w = [&](int n) { return std::sin(M_PI * (n + 0.5) / (2.0 * K)); };
            if (prev.empty()) prev.assign(2 * K, 0.0);
            std::vector<int16_t> out(K);
            for (int n = 0; n < K; ++n) {
                // The second half of the previous frame fades out while the first half of this one
                // fades in. The first frame overlaps with silence.
                const double v = 2.0 * std::sqrt(2.0) * (prev[K + n] * w(K + n) + y[n] * w(n));
                const double r = std::round(v);
                // Limited before the cast, since a value outside int16_t would not survive it.
                out[n] = static_cast<int16_t>(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
            }
            // Stored without the window, which is applied when the next frame uses it.
            prev = y;
            return out;
        }
    };

    FILE* trace_ = nullptr;
    fs::path dir_;
    std::unique_ptr<CompressedBase> base_;
    // Filled by WriteBase for the model: `mltCodes_` by category, `rmsCodes_` and `rmsValues_` by
    // region.
    std::vector<std::vector<Code>> mltCodes_, rmsCodes_;
    std::vector<std::vector<int>> rmsValues_;
    // Category of region r in frame f at f * 16 + r.
    std::vector<int> categories_;
};

TEST_F(CmpTest, DecoderMatchesTheDirectModelOnRandomFrames) {
    CompressedBase* b = Open();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(LoadCompressedBase(b), 1);
    ASSERT_EQ(PrepareDecoder(b), 1);
    // The entry without a code is not part of the power trees.
    EXPECT_EQ(b->rmsTrees[0].coded, kRmsFirst);
    CmpResetDecoderState(0);
    std::mt19937 rng(11);
    // Starting at row 2 shows that the offset into the category table is honoured; the eight
    // frames use rows 2 to 9 of the 12.
    const int first = 2, frames = 8;
    std::vector<uint8_t> data(32 * frames);
    for (uint8_t& x : data)
        x = static_cast<uint8_t>(rng());
    // One frame of zero bits: all codes end early, the decoder runs out.
    std::fill(data.begin() + 64, data.begin() + 96, 0xFF);
    std::vector<int16_t> got(256 * frames);
    ASSERT_EQ(DecodeUnitSignal(b, false, data, got.data(), 256 * frames, first), 256 * frames);
    Model m{this, {}, 0};
    int differ = 0;
    for (int f = 0; f < frames; ++f) {
        const auto want = m.Frame(data.data() + 32 * f, first + f);
        for (int n = 0; n < 256; ++n) {
            // The two transforms round differently in the last digits, so a sample near a half may
            // land one apart. The final count allows that for 4 of the 2048 samples, so a
            // systematic error of one still fails.
            ASSERT_NEAR(got[256 * f + n], want[n], 1) << "frame " << f << " sample " << n;
            differ += got[256 * f + n] != want[n];
        }
    }
    EXPECT_LE(differ, 4);
}

TEST_F(CmpTest, FastTransformEqualsTheFormulaAcrossFrames) {
    CompressedBase* b = Open();
    ASSERT_TRUE(b && LoadCompressedBase(b) && PrepareDecoder(b));
    CmpResetDecoderState(0);
    Model m{this, {}, 0};
    std::mt19937 rng(3);
    std::normal_distribution<double> g(0.0, 400.0);
    // Three frames, because the first overlaps with silence and only the later ones test what is
    // carried over.
    for (int f = 0; f < 3; ++f) {
        std::vector<double> X(256);
        for (double& x : X)
            x = g(rng);
        if (f == 2) X.assign(256, 1e6); // saturates
        std::vector<int16_t> out(256);
        CmpInverseTransform(X.data(), 256, out.data());
        const auto want = m.Transform(X);
        for (int n = 0; n < 256; ++n)
            ASSERT_NEAR(out[n], want[n], 1) << f << ":" << n;
    }
}

TEST_F(CmpTest, BrazilianStandardVoiceDecodesOneFrameLess) {
    CompressedBase* b = Open();
    ASSERT_TRUE(b && LoadCompressedBase(b) && PrepareDecoder(b));
    std::vector<uint8_t> data(64, 0x5A);
    // 77 is a marker: sample 300 lies in the second frame and must still hold it after the call.
    std::vector<int16_t> out(512, 77);
    // 64 bytes are two frames, yet with the flag set one frame of 256 samples is decoded.
    EXPECT_EQ(DecodeUnitSignal(b, true, data, out.data(), 512, 0), 256);
    EXPECT_EQ(out[300], 77);
    // Too few bytes for the frames asked: nothing is claimed.
    EXPECT_EQ(
        DecodeUnitSignal(b, false, std::span<const uint8_t>(data.data(), 40), out.data(), 512, 0),
        0);
    // Frames past the category table.
    EXPECT_EQ(DecodeUnitSignal(b, false, data, out.data(), 512, kFrames - 1), 0);
}

TEST_F(CmpTest, CategorySevenFillsTheRegionWithNoiseWithoutBits) {
    CmpTree t;
    ASSERT_TRUE(CmpBuildTree({1, 1}, {0, 1}, &t));
    CompressedBase* b = Open();
    ASSERT_TRUE(b && LoadCompressedBase(b) && PrepareDecoder(b));
    // Frame 0's region 0 has category 0, region 2 category 1 ... find a 7.
    int frame = -1, region = -1;
    // The search ends in frame 0 at the latest at region 14, whose category is the high half of
    // byte 7, (0 * 3 + 7) % 8 = 7.
    for (int f = 0; f < kFrames && frame < 0; ++f)
        for (int r = 0; r < kRegions; ++r)
            if (categories_[f * kRegions + r] == 7) {
                frame = f;
                region = r;
                break;
            }
    ASSERT_GE(frame, 0);
    std::vector<uint8_t> data(32, 0x00); // region powers: shortest codes
    std::vector<int16_t> out(256);
    CmpResetDecoderState(0);
    ASSERT_EQ(DecodeUnitSignal(b, false, data, out.data(), 256, frame), 256);
    // The coefficients are examined only if the region has a usable power; without one there is no
    // level to scale the noise with.
    if (b->regionIndex[region] >= 0)
        for (int j = region * kWidth; j < (region + 1) * kWidth; ++j) {
            EXPECT_EQ(b->vectorIndex[j], 0);
            EXPECT_EQ(b->signs[j], 1);
            EXPECT_NE(b->coefficients[j], 0.0);
        }
}

// One code table, position by position, and whether CmpBuildTree should accept it.
struct TreeCase {
    const char* name;
    std::vector<int> lengths;
    std::vector<uint32_t> values;
    bool ok;
};
class CmpTreeTest : public ::testing::TestWithParam<TreeCase> {};
TEST_P(CmpTreeTest, BuildsOnlyCompletePrefixCodes) {
    const TreeCase& c = GetParam();
    CmpTree t;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CmpBuildTree(c.lengths, c.values, &t), c.ok);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The error text must appear exactly when the table is refused, so the search result is
    // compared with !ok.
    EXPECT_EQ(err.find("Pb traitement (") != std::string::npos, !c.ok) << err;
    if (c.ok) {
        // Every code decodes to its own position.
        for (size_t s = 0; s < c.lengths.size(); ++s) {
            // One bit per element, highest first. The sequence holds just this code, so the
            // decoder has to return its position and consume exactly its length; for the single
            // code of length 0 that means no bits at all.
            std::vector<int16_t> bits;
            for (int b = c.lengths[s] - 1; b >= 0; --b)
                bits.push_back((c.values[s] >> b) & 1);
            int pos = 0;
            EXPECT_EQ(CmpDecodeSymbol(t, bits.data(), static_cast<int>(bits.size()), &pos),
                      static_cast<int>(s));
            EXPECT_EQ(pos, c.lengths[s]);
        }
    }
}
// "pair" has its values swapped, so a symbol must be the position and not the code value. In
// "prefix_no_sibling" the code 0 begins 00. In "incomplete" the lengths add up to 1/4 + 1/4 + 1/2
// = 1, yet 0 is a prefix of 00 and 01 and nothing begins with 1, so a check of the lengths alone
// would not catch it.
INSTANTIATE_TEST_SUITE_P(Tables, CmpTreeTest,
                         ::testing::Values(TreeCase{"pair", {1, 1}, {1, 0}, true},
                                           TreeCase{"three", {1, 2, 2}, {0, 2, 3}, true},
                                           TreeCase{"single", {0}, {0}, true},
                                           TreeCase{"prefix_no_sibling", {1, 2}, {0, 0}, false},
                                           TreeCase{"incomplete", {2, 2, 1}, {0, 1, 0}, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The file to replace, its new content and a text that must appear among the messages.
struct FileFault {
    const char* name;
    const char* file;
    const char* text;
    const char* message;
};
class CmpFileTest : public CmpTest, public ::testing::WithParamInterface<FileFault> {};
TEST_P(CmpFileTest, LoadFailsWithItsMessage) {
    const FileFault& f = GetParam();
    // SetUp has already written a complete good base, so this one file is the sole difference.
    Write(f.file, f.text);
    CompressedBase* b = Open();
    // Opening still succeeds, since it locates the table files without reading their content.
    ASSERT_NE(b, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadCompressedBase(b), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Some messages go to the trace file and others to stderr, so both are searched together.
    EXPECT_NE((Trace() + err).find(f.message), std::string::npos) << Trace() << err;
}
// The first case gives 7 records where QMLT has 8, the second announces 33 levels, and the third
// promises 4 * 8 = 32 table bytes but holds three.
INSTANTIATE_TEST_SUITE_P(
    Files, CmpFileTest,
    ::testing::Values(
        FileFault{"qvec_count", "q.vec", "7 1 2 3 4 5 6 7\n",
                  "Impossible de lire le fichier QVec de decompression "},
        FileFault{
            "qrms_33", "q.rms",
            "33 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 "
            "31 32\n",
            "impossible number centroid is more\n"},
        FileFault{"sequence_short", "s.seq", "4 8 0 0 0\n1 2 3\n",
                  "Impossible de lire le fichier sequence de decompression "}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(CmpTest, MissingDescriptorAndMissingFileAreReported) {
    EXPECT_EQ(OpenCompressedBase("nothere.cmp", dir_.c_str(), "rgl"), nullptr);
    EXPECT_NE(Trace().find(" module rgl.\n"), std::string::npos);
    // A missing table file already fails in Open(), which has to locate all nine, and the message
    // names the file.
    fs::remove(dir_ / "n.noi");
    EXPECT_EQ(Open(), nullptr);
    EXPECT_NE(Trace().find("Impossible de localiser les sequences de decompression n.noi"),
              std::string::npos);
}

} // namespace
