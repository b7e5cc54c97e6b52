// The audio library as the reader loads it: Audrel.so from the program's
// folder, its factory, and the WAV output that a setting names (the sound
// card is not used by tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "AudioDest.h"
#include "platform/sapi/library.h"

namespace fs = std::filesystem;
using namespace platform::sapi;

namespace {

class AudioLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("audrel_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        wave_ = dir_ / "out.wav";
        std::ofstream(dir_ / "Audrel.ini") << "[Output]\nWaveFile=" << wave_.string() << "\n";
        ::setenv("SONARO_CONFIG_DIR", dir_.c_str(), 1);
        ASSERT_TRUE(lib_.load(program_folder(), "Audrel.so")) << lib_.error();
        get_ = reinterpret_cast<DllGetClassObjectFn>(lib_.symbol(kGetClassObjectName));
        ASSERT_NE(get_, nullptr);
    }
    void TearDown() override {
        ::unsetenv("SONARO_CONFIG_DIR");
        fs::remove_all(dir_);
    }

    IAudioDest* Create() {
        Ref<IClassFactory> f;
        EXPECT_EQ(get_(&CLSID_AudioDest, &IID_IClassFactory, f.put_void()), S_OK);
        IAudioDest* d = nullptr;
        EXPECT_EQ(f->CreateInstance(nullptr, IID_IAudioDest, reinterpret_cast<void**>(&d)), S_OK);
        return d;
    }

    static std::vector<unsigned char> Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
               static_cast<std::uint32_t>(b[at + 3]) << 24;
    }

    fs::path dir_, wave_;
    Library lib_;
    DllGetClassObjectFn get_ = nullptr;
};

TEST_F(AudioLibrary, RefusesOtherClassesAndAggregation) {
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(get_(&CLSID_EngineEnum, &IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    Ref<IClassFactory> f;
    ASSERT_EQ(get_(&CLSID_AudioDest, &IID_IClassFactory, f.put_void()), S_OK);
    void* d = nullptr;
    EXPECT_EQ(f->CreateInstance(reinterpret_cast<IUnknown*>(f.get()), IID_IAudioDest, &d),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(f->CreateInstance(nullptr, IID_ITTSEnumA, &d), E_NOINTERFACE);
}

TEST_F(AudioLibrary, WritesTheSamplesAsAWaveFileWithSizesAtEachDrain) {
    IAudioDest* d = Create();
    ASSERT_NE(d, nullptr);
    DWORD room = 0;
    EXPECT_EQ(d->FreeSpace(&room, nullptr), E_FAIL); // nothing open yet
    ASSERT_EQ(d->WaveFormatSet(WaveFormat{16000, 1, 16}), S_OK);
    ASSERT_EQ(d->FreeSpace(&room, nullptr), S_OK);
    EXPECT_EQ(room, sonaro::audio::kFileRoomBytes);
    const std::int16_t samples[4] = {1, -2, 300, -32768};
    ASSERT_EQ(d->DataSet(samples, sizeof samples), S_OK);
    EXPECT_EQ(d->DataSet(samples, 3), E_INVALIDARG); // half a sample
    ASSERT_EQ(d->Drain(), S_OK);
    auto b = Read(wave_);
    ASSERT_EQ(b.size(), 44u + 8u);
    EXPECT_EQ(U32(b, 4), 36u + 8u);
    EXPECT_EQ(U32(b, 24), 16000u);
    EXPECT_EQ(U32(b, 40), 8u);
    EXPECT_EQ(b[44], 1);
    EXPECT_EQ(b[50], 0x00);
    EXPECT_EQ(b[51], 0x80);
    ASSERT_EQ(d->DataSet(samples, 4), S_OK);
    d->Release(); // the end brings the header up to date as well
    b = Read(wave_);
    EXPECT_EQ(U32(b, 40), 12u);
}

TEST_F(AudioLibrary, ALaterObjectOfTheRunGoesOnAfterWhatTheFileHolds) {
    // A second voice, or a restarted engine, makes a new object: what the
    // first one wrote stays, and a format the file does not hold starts
    // it again.
    const std::int16_t samples[4] = {1, 2, 3, 4};
    for (int i = 0; i < 2; ++i) {
        IAudioDest* d = Create();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->WaveFormatSet(WaveFormat{16000, 1, 16}), S_OK);
        ASSERT_EQ(d->DataSet(samples, sizeof samples), S_OK);
        d->Release();
    }
    auto b = Read(wave_);
    ASSERT_EQ(b.size(), 44u + 16u);
    EXPECT_EQ(U32(b, 40), 16u);
    EXPECT_EQ(U32(b, 4), 36u + 16u);
    EXPECT_EQ(b[52], 1);

    IAudioDest* d = Create();
    ASSERT_EQ(d->WaveFormatSet(WaveFormat{8000, 1, 16}), S_OK);
    ASSERT_EQ(d->DataSet(samples, 2), S_OK);
    d->Release();
    b = Read(wave_);
    ASSERT_EQ(b.size(), 44u + 2u);
    EXPECT_EQ(U32(b, 24), 8000u);
}

// At playback speed the file holds what a listener heard: room for one
// second ahead of the playing, a Flush leaves out what was not yet played,
// a Drain returns once the last sample has played.
TEST_F(AudioLibrary, AtPlaybackSpeedAFlushLeavesOutWhatWasNotHeard) {
    std::ofstream(dir_ / "Audrel.ini")
        << "[Output]\nWaveFile=" << wave_.string() << "\nPlaybackSpeed=1\n";
    IAudioDest* d = Create();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->WaveFormatSet(WaveFormat{8000, 1, 16}), S_OK);
    const std::vector<std::int16_t> second(8000, 1000); // one second
    ASSERT_EQ(d->DataSet(second.data(), 16000), S_OK);
    DWORD room = 1;
    ASSERT_EQ(d->FreeSpace(&room, nullptr), S_OK);
    EXPECT_LT(room, 16000u); // the second ahead is taken
    ASSERT_EQ(d->Flush(), S_OK);
    auto b = Read(wave_);
    // Well under the second: only what played before the Flush is kept.
    EXPECT_LT(U32(b, 40), 8000u);
    EXPECT_EQ(b.size(), 44u + U32(b, 40));
    const std::uint32_t kept = U32(b, 40);
    ASSERT_EQ(d->DataSet(second.data(), 800), S_OK); // 50 ms
    ASSERT_EQ(d->Drain(), S_OK);
    b = Read(wave_);
    EXPECT_EQ(U32(b, 40), kept + 800u); // drained: all of it played
    d->Release();
}

TEST(WaveHeader, StereoAlignment) {
    unsigned char h[44];
    sonaro::audio::wave_header(WaveFormat{8000, 2, 16}, 100, h);
    EXPECT_EQ(h[32], 4);                                // block alignment
    EXPECT_EQ(h[28] | h[29] << 8 | h[30] << 16, 32000); // bytes per second
}

} // namespace
