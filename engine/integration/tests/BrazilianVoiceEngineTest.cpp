// End to end through the engine process on the synthetic Brazilian voice
// that make-test-voice writes: the client's Windows-1252 text goes through
// the whole Brazilian channel (text input, pre-processing, grammar,
// phonetics, prosody, unit matching, regulation, synthesis, audio output)
// and the audio test client must receive a WAV of plausible length that is
// not silent, the phoneme positions, and the end of data after the last
// sample byte.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "SyntheticVoiceEngine.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

extern char** environ;

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

using namespace synthetic_voice;
using BrazilianEngine = SyntheticEngine;

// The rules model uses the parameters only; the hybrid one also the F0
// patterns and the pitch network the tool writes.
class BrazilianVoiceEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(BrazilianVoiceEndToEnd, TextBecomesSpeechWithPhonemePositionsAndOneEnd) {
    BrazilianEngine e;
    ASSERT_NO_FATAL_FAILURE(e.Start(std::string("e2e_") + GetParam(), GetParam()));
    const fs::path dir = e.dir;
    EngineClient& c = *e.client;
    AudioSink& sink = *e.sink;
    SinkOptions so;
    so.wavPath = (dir / "out.wav").string();

    // Windows-1252: 0xE3 is a with tilde.
    const int64_t spokeAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
    sink.textSent();
    auto spoken = c.speak("\\alpha{cp1252}Conta 123. Emiss\xe3o em Lisboa.", kWait);
    ASSERT_TRUE(spoken.ok());
    ASSERT_EQ(spoken.value, 1);
    EXPECT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
    // The first samples follow the speak as soon as the first sentence is
    // made, not after a wait for the client (which took 5 s). The bound
    // leaves room for a sanitized build on a busy machine; the benchmark
    // measures the latency itself.
    EXPECT_LT(sink.firstSampleMs() - spokeAtMs, 1000);
    ASSERT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
    auto ended = c.wait_status(1, kWait);
    EXPECT_TRUE(ended.ok());
    auto code = c.shutdown(kWait);
    EXPECT_TRUE(code.ok());
    ASSERT_TRUE(sink.close());
    const std::string trace = ReadAll(dir / "trace.txt");

    WavContent wav;
    ASSERT_TRUE(ReadWav(so.wavPath, wav));
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));
    // The same text gives the same samples every time (about 3.6 s); the
    // models differ only in pitch, which moves the periods.
    const size_t samples = wav.samples.size() / 2;
    EXPECT_EQ(samples, std::string(GetParam()) == "regr" ? 59937u : 60026u) << trace;
    int peak = 0;
    for (size_t i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(wav.samples[2 * i]) |
                                            static_cast<uint8_t>(wav.samples[2 * i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 500) << trace;

    // Phoneme positions, each within the stream and announced before its
    // samples.
    std::string phonemes;
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::WM_COPYDATA_MSG || e.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
        ASSERT_TRUE(r.has_value());
        EXPECT_LE(e.samplesBefore, r->position);
        EXPECT_LE(r->position, wav.samples.size());
        if (r->phoneme[0] == 0) continue; // the second record of a stretch
        phonemes += (phonemes.empty() ? "" : " ") + std::string(r->phoneme.data(), 2);
    }
    // The text from its first phoneme to its last, "Emiss\xe3o" with its
    // a-tilde (read in another code page the byte gives no nasal vowel), and
    // the code-page tag not spoken.
    // Every phoneme in order ("cento e vinte e tr\xeas", the flap of "tr\xeas").
    // Each sentence's closing pause and the second one's leading pause are
    // heard, each with its position.
    EXPECT_EQ(phonemes, "## kk o~ tt aa ss e~ tt uu ii vv i~ tS ii ii tt r^ ee ss ## ## ## ## "
                        "e~ mm ii ss a~ uu e~ ll ii zz bb oo aa ## ##");

    // One end of data, after the last sample byte.
    int ends = 0;
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::MSG_AUDIO_END) continue;
        ++ends;
        EXPECT_EQ(e.samplesBefore, wav.samples.size());
    }
    EXPECT_EQ(ends, 1);
    if (!HasFailure()) fs::remove_all(dir);
}

// A text's audio does not depend on what was spoken before it: the same
// text gives the same samples every time.
TEST(BrazilianVoiceRepeat, TheSameTextGivesTheSameSamplesEveryTime) {
    BrazilianEngine e;
    ASSERT_NO_FATAL_FAILURE(e.Start("repeat", "regr"));
    std::vector<uint64_t> sizes;
    uint64_t before = 0;
    for (int i = 1; i <= 4; ++i) {
        e.sink->textSent();
        auto spoken = e.client->speak("\\alpha{cp1252}Conta 123.", kWait);
        ASSERT_TRUE(spoken.ok());
        ASSERT_EQ(spoken.value, 1);
        ASSERT_TRUE(e.sink->waitForEnds(i, kWait)) << i;
        sizes.push_back(e.sink->sampleBytes() - before);
        before = e.sink->sampleBytes();
    }
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], sizes[0]) << "text " << i + 1;
    e.client->shutdown(kWait);
    fs::remove_all(e.dir);
}

// A damaged voice file is refused when the voice is loaded at init (with a
// message naming what does not fit), not found by the first text that
// reaches the damaged unit.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* message;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// Writes `bytes` over `file` at `at`.
void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class BrazilianVoiceDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(BrazilianVoiceDamaged, IsRefusedAtInit) {
    BrazilianEngine e;
    ASSERT_NO_FATAL_FAILURE(e.Start(std::string("damaged_") + GetParam().name, "regr",
                                    GetParam().apply, wire::kInitFailed));
    EXPECT_NE(ReadAll(e.dir / "trace.txt").find(GetParam().message), std::string::npos)
        << ReadAll(e.dir / "trace.txt");
    e.client->shutdown(kWait);
    fs::remove_all(e.dir);
}

// The synthetic voice: ana.axm has 4-byte cells (type, unit number), ana1.seg
// one 2,112-byte record per unit (signal start and end at bytes 16 and 20).
INSTANTIATE_TEST_SUITE_P(
    Files, BrazilianVoiceDamaged,
    ::testing::Values(Damage{"SignalCut",
                             [](const fs::path& d) {
                                 fs::resize_file(d / "ana1.ana", fs::file_size(d / "ana1.ana") / 2);
                             },
                             "hors du signal"},
                      Damage{"SignalEndAltered",
                             [](const fs::path& d) {
                                 Overwrite(d / "ana1.seg", 2112 * 5 + 20,
                                           std::string("\xff\xff\xff\x7f", 4));
                             },
                             "hors du signal"},
                      Damage{"SegmentationCut",
                             [](const fs::path& d) {
                                 fs::resize_file(d / "ana1.seg", fs::file_size(d / "ana1.seg") / 2);
                             },
                             "hors de la segmentation"},
                      Damage{"AccessUnitNumberAltered",
                             [](const fs::path& d) {
                                 Overwrite(d / "ana.axm", 4 * 7 + 2, std::string("\xff\x7f"));
                             },
                             "hors de la segmentation"},
                      Damage{"AccessUnitPartAltered",
                             [](const fs::path& d) {
                                 Overwrite(d / "ana.axm", 4 * 3, std::string("\x02\x00"));
                             },
                             "hors de la segmentation"}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(ProsodyModels, BrazilianVoiceEndToEnd, ::testing::Values("regr", "hibr"));

// Every run writes the same voice, byte for byte.
TEST(MakeTestVoice, WritesTheSameFilesEveryRun) {
    const fs::path base =
        fs::temp_directory_path() / ("v1voice_twice_" + std::to_string(::getpid()));
    fs::remove_all(base);
    ASSERT_EQ(MakeVoice(base / "one"), 0);
    ASSERT_EQ(MakeVoice(base / "two"), 0);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(base / "one")) {
        ++files;
        const fs::path other = base / "two" / e.path().filename();
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_TRUE(ReadAll(e.path()) == ReadAll(other)) << e.path().filename();
    }
    EXPECT_GE(files, 15u);
    fs::remove_all(base);
}

} // namespace
