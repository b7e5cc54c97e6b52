// Tests of the synthesis dictionary: the 8-bit codings at their ends, the
// unit decoding by coding (a compressed unit of whole frames shifted by its
// skip, codes past the raw bytes, an unknown coding), the descriptor found
// through the resource directory and the phoneme synchronisation data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "dico/DicoFiles.h"
#include "syk/SycMessage.h"
#include "syndico/SynDict.h"
#include "SynNoiseBase.h"

namespace fs = std::filesystem;

namespace {

// Runs the dictionary functions against small files written on the spot and compares samples,
// descriptor fields and message texts with known results. The fixture gives each test fresh static
// zones, resources and voice state, a temporary directory and a trace file that collects the
// messages. SetUp must finish before any file is looked up, since look-ups depend on that shared
// state, and TearDown undoes it for the next test. The code-by-code cases use no shared state and
// run without the fixture.
class SynTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        // Installed before the static zones are loaded, so that messages from the loading are
        // captured too.
        trace_ = std::tmpfile();
        SycSetTraceFile(trace_);
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        SycResetResources();
        VoiceReset();
        // The process number keeps test programs running at the same time out of each other's
        // files. Tests within one process reuse the name, which is why TearDown removes the
        // directory.
        dir_ = fs::temp_directory_path() / ("syndico_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The base holds a descriptor entry, so it is released while the static zones still exist.
        base_.reset();
        VoiceReset();
        SycResetResources();
        SycFreeInitStatic();
        SycFreeExecStatic();
        // Detached before the file is closed, so that no later message is written to a closed
        // stream.
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        fs::remove_all(dir_);
    }
    // Returns all messages since SetUp, not just those of the last call, so a text found may come
    // from an earlier one. The stream is flushed and repositioned because C requires it between
    // writing and reading; the final seek lets later messages append.
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace_)) > 0)
            all.append(buf, n);
        std::fseek(trace_, 0, SEEK_END);
        return all;
    }
    // The temporary stream closes at the end of its statement, so the file is complete when its
    // path is returned. A subdirectory in the name must already exist.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    // A base whose every frame is noise at a fixed level.
    CompressedBase* NoiseBase() {
        // The fixture keeps ownership: the returned pointer lasts until TearDown or another call.
        // Null means that opening or loading failed, with any message in the trace.
        WriteNoiseBase(dir_, "b.cmp");
        base_ = OpenCompressedBase("b.cmp", dir_.c_str());
        if (!base_ || !SynLoadCompressed(base_.get(), 0)) return nullptr;
        return base_.get();
    }
    FILE* trace_ = nullptr;
    fs::path dir_;
    std::unique_ptr<CompressedBase> base_;
};

struct LawCase {
    int coding;
    uint8_t code;
    int16_t sample;
};
class SynLawTest : public ::testing::TestWithParam<LawCase> {};
TEST_P(SynLawTest, DecodesTheCode) {
    const LawCase& c = GetParam();
    // Any coding other than 1 is taken as A-law here.
    EXPECT_EQ(c.coding == 1 ? SynMuLawSample(c.code) : SynALawSample(c.code), c.sample);
}
// Covers both ends of each half and one step inside. A-law has no zero: 0x55 and 0xD5 invert to
// 0x00 and 0x80, which give -8 and +8.
INSTANTIATE_TEST_SUITE_P(Codes, SynLawTest,
                         ::testing::Values(LawCase{1, 0, -32256}, LawCase{1, 127, 0},
                                           LawCase{1, 128, 32256}, LawCase{1, 255, 0},
                                           LawCase{1, 16, -16062}, LawCase{2, 0, -5504},
                                           LawCase{2, 128, 5504}, LawCase{2, 0x55, -8},
                                           LawCase{2, 0xD5, 8}, LawCase{2, 0x2A, -32256}));

TEST_F(SynTest, EightBitUnitsDecodeUpToTheLastMarkWithMissingBytesAsZero) {
    const std::vector<uint8_t> raw = {0, 255, 128};
    std::vector<int16_t> out;
    // Last mark 4 asks for five samples from three bytes, so two zeros follow.
    ASSERT_EQ(SynDecodeUnit(1, raw, 4, 0, 0, nullptr, false, &out), 0);
    EXPECT_EQ(out, (std::vector<int16_t>{-32256, 0, 32256, 0, 0}));
    // Here the mark, not the bytes, sets the length: the third byte is ignored. Code 255 inverts
    // to 0xAA, exponent 2 and mantissa 10, so (160 + 264) << 1 = 848.
    ASSERT_EQ(SynDecodeUnit(2, raw, 1, 0, 0, nullptr, false, &out), 0);
    EXPECT_EQ(out, (std::vector<int16_t>{-5504, 848}));
    EXPECT_EQ(SynDecodeUnit(99, raw, 1, 0, 0, nullptr, false, &out), SYN_EXIT);
    EXPECT_NE(Trace().find("Codage du dico non reconnu\n"), std::string::npos);
    EXPECT_EQ(SynDecodeUnit(1, raw, -1, 0, 0, nullptr, false, &out), SYN_EXIT);
}

// Units of every length around the decoder's blocks of eight, holding every
// code at every position of a block: each sample is its code's.
TEST_F(SynTest, EightBitUnitsOfAnyLengthDecodeEachCodeAsItsSample) {
    for (int coding : {1, 2}) {
        // The lengths fall just below, on and just above a multiple of eight; 263 is 32 blocks and
        // a tail of seven.
        for (size_t len : {0, 1, 7, 8, 9, 15, 16, 17, 263}) {
            for (size_t shift = 0; shift < 8; ++shift) {
                std::vector<uint8_t> raw(len);
                for (size_t i = 0; i < len; ++i)
                    raw[i] = static_cast<uint8_t>(i * 37 + shift * 5 + (i >> 3));
                std::vector<int16_t> out;
                // Asks for len + 3 samples, three more than there are bytes, so that each length
                // also checks the zeros after its end, even with no bytes at all.
                const int32_t lastMark = static_cast<int32_t>(len) + 2;
                ASSERT_EQ(SynDecodeUnit(coding, raw, lastMark, 0, 0, nullptr, false, &out), 0);
                ASSERT_EQ(out.size(), len + 3);
                for (size_t i = 0; i < out.size(); ++i) {
                    const int16_t want = i >= len       ? 0
                                         : coding == 1 ? SynMuLawSample(raw[i])
                                                       : SynALawSample(raw[i]);
                    ASSERT_EQ(out[i], want) << "coding " << coding << " length " << len << " at " << i;
                }
            }
        }
        // All 256 codes in one unit.
        std::vector<uint8_t> all(256);
        for (int c = 0; c < 256; ++c)
            all[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
        std::vector<int16_t> out;
        // Last mark 255 makes exactly 256 samples: 32 full blocks, with no tail and no missing
        // bytes.
        ASSERT_EQ(SynDecodeUnit(coding, all, 255, 0, 0, nullptr, false, &out), 0);
        for (int c = 0; c < 256; ++c)
            EXPECT_EQ(out[static_cast<size_t>(c)],
                      coding == 1 ? SynMuLawSample(static_cast<uint8_t>(c))
                                  : SynALawSample(static_cast<uint8_t>(c)));
    }
}

TEST_F(SynTest, CompressedUnitDecodesWholeFramesAndDropsItsSkip) {
    CompressedBase* b = NoiseBase();
    ASSERT_NE(b, nullptr) << Trace();
    const std::vector<uint8_t> raw(3 * 32, 0xA5);
    // Last mark 299, 10 samples to skip: (10 + 300) / 256 + 1 = 2 frames.
    CmpResetDecoderState(0);
    // The decoder called directly gives the reference signal. Its state is reset before each
    // decoding to be compared, since the samples match only when both start from the same state.
    std::vector<int16_t> direct(512);
    ASSERT_EQ(DecodeUnitSignal(b, false, raw, direct.data(), 512, 3), 512);
    CmpResetDecoderState(0);
    std::vector<int16_t> out;
    ASSERT_EQ(SynDecodeUnit(80, raw, 299, 10, 3, b, false, &out), 0) << Trace();
    ASSERT_EQ(out.size(), 512u);
    // Of 512 decoded samples the first 10 are dropped, so 502 remain, each ten places earlier than
    // in the reference.
    for (int i = 0; i < 502; ++i)
        ASSERT_EQ(out[i], direct[i + 10]) << i;
    for (int i = 502; i < 512; ++i)
        EXPECT_EQ(out[i], 0);
    // Guards the comparison above, which two silent signals would also pass.
    int nonzero = 0;
    for (int16_t s : out)
        nonzero += s != 0;
    EXPECT_GT(nonzero, 400);
    // A Brazilian standard voice decodes one frame less.
    CmpResetDecoderState(0);
    // One frame gives 256 samples, less the skip of 10: 246. The size is still 512, because it is
    // computed from the mark and skip, not from what was decoded.
    ASSERT_EQ(SynDecodeUnit(80, raw, 299, 10, 3, b, true, &out), 0);
    for (int i = 0; i < 246; ++i)
        ASSERT_EQ(out[i], direct[i + 10]) << i;
    for (int i = 246; i < 512; ++i)
        ASSERT_EQ(out[i], 0) << i;
    // Frames past the category table fail the unit.
    EXPECT_EQ(SynDecodeUnit(80, raw, 299, 10, 7, b, false, &out), SYN_EXIT);
}

TEST_F(SynTest, DescriptorIsFoundThroughTheResourceDirectory) {
    // The three numbers after FEM are the pitch values and 100 is the speed. No part count is
    // written: the two .seg and .ana pairs are what give parts = 2.
    const std::string dsc =
        "version Avril 92\nbr\nFEM\n60\n200\n320\n100\n3\ndiphone\nNON_COMPRESSE\n16000\n"
        "LINEAIRE\nINTEL\na.rgl\na.axm\na1.seg\na1.ana\na2.seg\na2.ana\nPHONEMES\n";
    fs::create_directories(dir_ / "dics");
    Write("dics/voice.dsc", dsc);
    Write("rsrc.dsc", "Syc.Synthe.DescDir : " + (dir_ / "dics").string() + "\n");
    SynDescriptor d;
    // The same call is made before and after the resource is loaded, so only the resource
    // directory can explain the second one's success.
    EXPECT_FALSE(SynFindDescriptor("voice.dsc", "", "rgl", &d));
    EXPECT_NE(Trace().find(" module rgl.\n"), std::string::npos);
    ASSERT_EQ(SycLoadResources((dir_ / "rsrc.dsc").c_str()), 1);
    ASSERT_TRUE(SynFindDescriptor("voice.dsc", "", "rgl", &d)) << Trace();
    EXPECT_EQ(d.rate, 16000);
    EXPECT_EQ(d.coding, DICO_CODING_LINEAR);
    EXPECT_EQ(d.pitchMin, 60);
    EXPECT_EQ(d.pitchMed, 200);
    EXPECT_EQ(d.pitchMax, 320);
    EXPECT_EQ(d.speed, 100);
    EXPECT_EQ(d.parts, 2);
    EXPECT_EQ(SynDirectory(d), (dir_ / "dics").string());
    // Parts count from 0, so part 1 is the second pair.
    EXPECT_STREQ(SynSegmentationName(d, 1), "a2.seg");
}

TEST_F(SynTest, PhoneSyncDataComesFromThePhonemeTable) {
    std::string pho =
        "version Avril 92\nbr\nFEM\n60\n200\n320\n100\n3\ndiphone\nNON_COMPRESSE\n16000\n"
        "LINEAIRE\nINTEL\na.rgl\na.axm\na1.seg\na1.ana\nPHONEMES\n"
        "a VO OR 4 7.0 1f 2a 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n";
    // Adds 24 phonemes, Bx to Yx, after "a". Their two-letter names match neither of the codes
    // looked up below.
    for (int i = 0; i < 24; ++i)
        pho += std::string{static_cast<char>('B' + i), 'x'} + " CO PS 1\n";
    const std::string path = Write("v.dsc.pho", pho);
    // Given by its full path and kept in the execution zone, which TearDown frees along with the
    // init zone.
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, path.c_str(), nullptr);
    ASSERT_EQ(SycLoadStad(ReadPhonemeFile, SYC_ZONE_EXEC, e, nullptr), 1) << Trace();
    const SynPhoneSync s = SynPhoneSyncData(e.data(), "a");
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(s.codes[0], 0x1f);
    EXPECT_EQ(s.codes[1], 0x2a);
    // The first and last values show that the copy starts at the right byte and covers all
    // sixteen.
    EXPECT_EQ(s.values[0], 1);
    EXPECT_EQ(s.values[15], 16);
    EXPECT_EQ(SynPhoneSyncData(e.data(), "zz").index, -1);
}

} // namespace
