// End to end with the engine process: a channel that reads a plain item
// file of pauses and ends of text and runs waveout; the test client answers
// the room and state queries, takes the samples at the pace of playback and
// writes them to a WAV file, whose length must match the pauses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioSink.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 20000;

TEST(EngineRun, PauseItemsBecomeAWavFileOfTheirLengthAndEachTextEnds) {
    const fs::path dir =
        fs::temp_directory_path() / ("e9wave_engine_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = VANTOR_TEST_DATA;
    {
        std::ofstream ch(dir / "canaux_wave.dsc");
        ch << "// plain items in, the audio output last\n"
              "IN  standard\nmdl  null\ni/o  plain  "
           << data << "/pauses.txt\nSYN  pass\nmdl  waveout\nOUT  pass\nmdl  null\ni/o  null\n";
        std::ofstream ini(dir / "Orvane TTS Tools.ini");
        ini << "[KestraPath]\nError=null\n[WaveVoice]\nCustomCmdLine=/c "
            << (dir / "canaux_wave.dsc").string() << " /v " << data << "/voix.dsc /e "
            << (dir / "trace.txt").string() << " /m\n";
    }
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string()};
    auto started = EngineClient::start(o);
    ASSERT_TRUE(started.ok());
    EngineClient& c = *started.value;

    SinkOptions so;
    so.rate = 8000;
    so.bufferBytes = 8000; // half a second of playback buffer
    so.wavPath = (dir / "out.wav").string();
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    ASSERT_TRUE(sink.open());
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });

    ASSERT_EQ(c.attach(), Status::Ok);
    auto connected = c.connect(kWait);
    ASSERT_TRUE(connected.ok());
    EXPECT_EQ(connected.value, 1);
    auto init = c.init("WaveVoice", 0, kWait);
    ASSERT_TRUE(init.ok());
    ASSERT_EQ(init.value, wire::kInitDone) << std::ifstream(dir / "trace.txt").rdbuf();

    EXPECT_TRUE(sink.waitForEnds(2, kWait)) << std::ifstream(dir / "trace.txt").rdbuf();
    auto code = c.shutdown(kWait);
    EXPECT_TRUE(code.ok());
    ASSERT_TRUE(sink.close());

    WavContent w;
    ASSERT_TRUE(ReadWav(so.wavPath, w));
    EXPECT_EQ(w.rate, 8000u);
    // 250 + 700 ms, then 300 ms, 16 bytes a millisecond, all silence.
    EXPECT_EQ(w.samples.size(), (250u + 700u + 300u) * 16u);
    EXPECT_EQ(w.samples, std::string(w.samples.size(), '\0'));
    EXPECT_EQ(sink.ends(), 2);
    // 1250 ms of audio through a 500 ms buffer, taken at the pace of playback.
    EXPECT_GE(sink.lastEndMs() - sink.firstSampleMs(), 650);
    // Each end of text comes after its own samples.
    auto events = sink.events();
    int ends = 0;
    for (const SinkEvent& e : events) {
        if (e.message != wire::MSG_AUDIO_END) continue;
        EXPECT_EQ(e.samplesBefore, ends == 0 ? 950u * 16u : 1250u * 16u);
        ++ends;
    }
    fs::remove_all(dir);
}

} // namespace
