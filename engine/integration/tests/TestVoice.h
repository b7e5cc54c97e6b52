// What the engine's end-to-end tests on a synthetic voice share: running
// make-test-voice on a folder, reading a file (the engine's trace) whole,
// and the engine process on such a voice with its audio test client.
// Header only, for the integration test binaries.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

extern char** environ;

namespace test_voice {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// make-test-voice DIR OPTIONS...; its exit status (-1 when it did not run).
inline int MakeTestVoice(const std::filesystem::path& dir, std::vector<std::string> options) {
    std::vector<std::string> words = {MAKE_TEST_VOICE_PATH, dir.string()};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The largest absolute sample of a 16-bit WAV.
inline int PeakOf(const WavContent& wav) {
    int peak = 0;
    for (size_t i = 0; i + 1 < wav.samples.size(); i += 2) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(wav.samples[i]) |
                                            static_cast<uint8_t>(wav.samples[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// The ends of data the client was told of: the sample bytes before each.
inline std::vector<uint64_t> AudioEnds(AudioSink& sink) {
    std::vector<uint64_t> ends;
    for (const SinkEvent& e : sink.events())
        if (e.message == sonaro::wire::MSG_AUDIO_END) ends.push_back(e.samplesBefore);
    return ends;
}

// The engine on a synthetic voice made in `dir`, its test client writing
// to out.wav in `dir`.
struct VoiceEngine {
    static constexpr int kWait = 30000;
    static constexpr int kRate = 16000;

    std::filesystem::path dir;
    std::unique_ptr<platform::ipc::client::EngineClient> client;
    std::unique_ptr<AudioSink> sink;

    // Makes the voice in a folder named after `name` with make-test-voice
    // `options` (then `damage` runs on its folder), starts the engine with
    // the settings section `section` (process prefix `prefix`) and inits
    // it, which must answer `initAnswer`; a failure is a fatal test failure
    // of the caller.
    void Start(const std::string& name, const std::string& section, const std::string& prefix,
               const std::vector<std::string>& options,
               const std::function<void(const std::filesystem::path&)>& damage = {},
               int32_t initAnswer = sonaro::wire::kInitDone) {
        namespace fs = std::filesystem;
        using platform::ipc::client::EngineClient;
        dir = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_EQ(MakeTestVoice(dir, options), 0);
        if (damage) damage(dir);
        {
            std::ofstream ini(dir / "Orvane TTS Tools.ini");
            ini << "[KestraPath]\nError=null\n[" << section << "]\nCustomCmdLine=/c "
                << (dir / "canaux.dsc").string() << " /v " << (dir / "voix.dsc").string() << " /r "
                << (dir / "rsrc.dsc").string() << " /P " << prefix << " /e "
                << (dir / "trace.txt").string() << " /m\n";
        }
        platform::ipc::client::StartOptions o;
        o.engine_path = SONARO_PATH;
        o.env = {"SONARO_CONFIG_DIR=" + dir.string()};
        auto started = EngineClient::start(o);
        ASSERT_TRUE(started.ok());
        client = std::move(started.value);
        EngineClient& c = *client;
        SinkOptions so;
        so.rate = kRate;
        so.bufferBytes = 32000; // one second of playback buffer
        so.wavPath = (dir / "out.wav").string();
        sink = std::make_unique<AudioSink>(so, [&c] { c.post_request(sonaro::wire::REQ_WAKE); });
        ASSERT_TRUE(sink->open());
        AudioSink& k = *sink;
        c.set_window_handler([&k](const platform::ipc::Message& m) { return k.handle(m); });
        ASSERT_EQ(c.attach(), platform::ipc::Status::Ok);
        auto connected = c.connect(kWait);
        ASSERT_TRUE(connected.ok());
        auto init = c.init(section, 0, kWait);
        ASSERT_TRUE(init.ok());
        ASSERT_EQ(init.value, initAnswer) << ReadAll(dir / "trace.txt");
    }
    ~VoiceEngine() {
        if (client) client->shutdown(kWait);
        client.reset();
        sink.reset();
    }
};

} // namespace test_voice
