// The festival group-file reader on a small file written here (index, one
// EST binary track, one mu-law snd residual), and the residual-excited LPC
// resynthesis against its direct formula.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "buildvoice/FestivalGroup.h"

namespace fs = std::filesystem;
using namespace buildvoice;

namespace {

void PutF(std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(u >> (8 * i));
}
void PutBe(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        s += static_cast<char>(v >> (8 * i));
}

// One diphone "a-b": three frames (order 2) and a residual of 8 samples.
std::string GroupBytes() {
    std::string track = "EST_File Track\nDataType binary\nNumFrames 3\nByteOrder 01\n"
                        "NumChannels 3\nBreaksPresent true\nEST_Header_End\n";
    const float times[] = {0.0f, 0.00025f, 0.0005f}; // samples 0, 2, 4 at 8000 Hz
    for (int i = 0; i < 3; ++i) {
        PutF(track, times[i]);
        PutF(track, 1.0f);
        PutF(track, 100.0f);               // power
        PutF(track, i == 0 ? 0.0f : 0.5f); // a1
        PutF(track, 0.0f);                 // a2
    }
    std::string snd = ".snd";
    PutBe(snd, 24);
    PutBe(snd, 8);
    PutBe(snd, 1);
    PutBe(snd, 8000);
    PutBe(snd, 1);
    // Mu-law: 0x80 is +32124, 0xFF is 0.
    snd += std::string("\x80\xFF\xFF\xFF\x80\xFF\xFF\xFF", 8);
    const std::string index = "EST_File index\nDataType ascii\nNumEntries 1\nIndexName t\n"
                              "DataFormat grouped\nVersion 2\ntrack_file_format est_binary\n"
                              "sig_file_format snd\nEST_Header_End\na-b 0 " +
                              std::to_string(track.size()) + " 1\n";
    return index + track + snd;
}

TEST(FestivalGroup, ReadsIndexTrackAndResidual) {
    const fs::path p = fs::temp_directory_path() / ("group_" + std::to_string(::getpid()));
    std::ofstream(p, std::ios::binary) << GroupBytes();
    std::string error;
    auto g = ReadGroupFile(p, &error);
    ASSERT_TRUE(g) << error;
    ASSERT_EQ(g->entries.size(), 1u);
    EXPECT_EQ(g->entries[0].name, "a-b");
    EXPECT_EQ(g->entries[0].middleFrame, 1);
    LpcTrack t;
    ASSERT_TRUE(ReadTrack(*g, g->entries[0], &t, &error)) << error;
    ASSERT_EQ(t.times.size(), 3u);
    EXPECT_FLOAT_EQ(t.times[2], 0.0005f);
    EXPECT_FLOAT_EQ(t.coefs[1][1], 0.5f);
    std::vector<float> res;
    int rate = 0;
    ASSERT_TRUE(ReadResidual(*g, g->entries[0], &res, &rate, &error)) << error;
    EXPECT_EQ(rate, 8000);
    ASSERT_EQ(res.size(), 8u);
    EXPECT_EQ(res[0], 32124.0f);
    EXPECT_EQ(res[1], 0.0f);

    // Frame 0 (a1 0) covers samples 0..0 (mid-point with frame 1 at 1),
    // frame 1 samples 1..2, frame 2 (a1 0.5) the rest.
    const std::vector<float> y = LpcResynthesise(t, res, rate);
    const float want[] = {32124, 16062, 8031, 4015.5f, 32124 + 2007.75f, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        const float w = k < 5 ? want[k] : y[static_cast<size_t>(k - 1)] * 0.5f;
        EXPECT_FLOAT_EQ(y[static_cast<size_t>(k)], w) << k;
    }
    fs::remove(p);
}

TEST(FestivalGroup, RefusesAnIndexWhoseOffsetsRunPastTheFile) {
    std::string bytes = GroupBytes();
    bytes.resize(bytes.size() - 4); // the residual cut short
    const fs::path p = fs::temp_directory_path() / ("group_cut_" + std::to_string(::getpid()));
    std::ofstream(p, std::ios::binary) << bytes;
    std::string error;
    auto g = ReadGroupFile(p, &error);
    ASSERT_TRUE(g) << error;
    std::vector<float> res;
    int rate = 0;
    EXPECT_FALSE(ReadResidual(*g, g->entries[0], &res, &rate, &error));
    EXPECT_NE(error.find("bad snd header"), std::string::npos) << error;
    fs::remove(p);
}

} // namespace
