// End to end through the engine process on the synthetic German voice that
// make-test-voice writes (its phones are the German prosody's inventory,
// its morphology a small data set of the German data writer): the client's
// text goes through the whole German channel (text input, pre-processing,
// morphology, phrasing, prosody, unit matching, regulation, synthesis,
// audio output) and the audio test client receives a WAV that is not
// silent, with the German phones as phoneme positions.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

extern char** environ;

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 30000;
constexpr int kRate = 16000;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int MakeVoice(const fs::path& dir) {
    std::string exe = MAKE_TEST_VOICE_PATH, d = dir.string(), lang = "--lang", de = "german";
    char* argv[] = {exe.data(), d.data(), lang.data(), de.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(GermanVoiceEndToEnd, TextBecomesSpeechWithGermanPhonemes) {
    const fs::path dir = fs::temp_directory_path() / ("de_e2e_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(MakeVoice(dir), 0);
    {
        std::ofstream ini(dir / "Orvane TTS Tools.ini");
        ini << "[KestraPath]\nError=null\n[German]\nCustomCmdLine=/c "
            << (dir / "canaux.dsc").string() << " /v " << (dir / "voix.dsc").string() << " /r "
            << (dir / "rsrc.dsc").string() << " /P ger /e " << (dir / "trace.txt").string()
            << " /m\n";
    }
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string()};
    auto started = EngineClient::start(o);
    ASSERT_TRUE(started.ok());
    EngineClient& c = *started.value;
    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 32000;
    so.wavPath = (dir / "out.wav").string();
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    ASSERT_TRUE(sink.open());
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    ASSERT_EQ(c.attach(), Status::Ok);
    ASSERT_TRUE(c.connect(kWait).ok());
    auto init = c.init("German", 0, kWait);
    ASSERT_TRUE(init.ok());
    ASSERT_EQ(init.value, wire::kInitDone) << ReadAll(dir / "trace.txt");
    sink.textSent();
    // Windows-1252: 0xFC is u with diaeresis.
    auto spoken = c.speak("\\alpha{cp1252}Das Haus ist gut. Die T\xfcr.", kWait);
    ASSERT_TRUE(spoken.ok());
    EXPECT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
    EXPECT_TRUE(c.shutdown(kWait).ok());
    ASSERT_TRUE(sink.close());
    const std::string trace = ReadAll(dir / "trace.txt");

    WavContent wav;
    ASSERT_TRUE(ReadWav(so.wavPath, wav));
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));
    const size_t samples = wav.samples.size() / 2;
    int peak = 0;
    for (size_t i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(wav.samples[2 * i]) |
                                            static_cast<uint8_t>(wav.samples[2 * i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(samples, static_cast<size_t>(kRate / 2)) << trace;
    EXPECT_GT(peak, 500) << trace;

    // The phones as the client hears them, in order ("die" is no word of
    // the voice's lexicons and is left out).
    std::string heard;
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::WM_COPYDATA_MSG || e.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
        ASSERT_TRUE(r.has_value());
        if (r->lengthSamples == 0) continue;
        heard += std::string(r->phoneme.data(), 2) + " ";
    }
    EXPECT_NE(heard.find("d. a. s. h. AU s. I. s. t. g. u. t. "), std::string::npos) << heard;
    EXPECT_NE(heard.find("t. y. R. "), std::string::npos) << heard;
    if (!HasFailure()) fs::remove_all(dir);
}
