// The engine process on a synthetic voice that make-test-voice writes, with
// the audio test client writing a WAV: the fixture of the end-to-end tests
// of each language's channel (BrazilianVoiceEngineTest,
// SpanishVoiceEngineTest, ItalianVoiceEngineTest, PolishVoiceEngineTest),
// and what they read off the client's WAV and events. Start() makes the
// voice, starts and inits the engine; the destructor shuts it down.
#pragma once

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

extern char** environ;

namespace synthetic_voice {

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

inline constexpr int kWait = 30000;
inline constexpr int kRate = 16000;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The language of the voice: make-test-voice's --lang, the channel's
// process section and the engine's settings section the client inits.
struct VoiceLanguage {
    std::string lang = "brazilian";
    std::string process = "brz";
    std::string section = "Brazilian";
};

// Runs make-test-voice on `dir` with the prosody model; its exit status.
inline int MakeVoice(const fs::path& dir, std::string prosody = "regr",
                     std::string lang = "brazilian") {
    std::string exe = MAKE_TEST_VOICE_PATH, d = dir.string(), opt = "--prosody", l = "--lang";
    char* argv[] = {exe.data(), d.data(), opt.data(), prosody.data(), l.data(), lang.data(),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The engine on the synthetic voice made in `dir` with the prosody model,
// its test client writing to out.wav in `dir`.
struct SyntheticEngine {
    VoiceLanguage language;
    fs::path dir;
    std::unique_ptr<EngineClient> client;
    std::unique_ptr<AudioSink> sink;

    // Makes the voice (then `damage` runs on its folder), starts the engine
    // and inits it, which must answer `init`; a failure is a fatal test
    // failure of the caller.
    void Start(const std::string& name, const char* prosody,
               const std::function<void(const fs::path&)>& damage = {},
               int32_t initAnswer = wire::kInitDone) {
        dir = fs::temp_directory_path() / ("v1voice_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_EQ(MakeVoice(dir, prosody, language.lang), 0);
        if (damage) damage(dir);
        {
            std::ofstream ini(dir / "Orvane TTS Tools.ini");
            ini << "[KestraPath]\nError=null\n[" << language.section << "]\nCustomCmdLine=/c "
                << (dir / "canaux.dsc").string() << " /v " << (dir / "voix.dsc").string() << " /r "
                << (dir / "rsrc.dsc").string() << " /P " << language.process << " /e " << (dir / "trace.txt").string()
                << " /m\n";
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
        sink = std::make_unique<AudioSink>(so, [&c] { c.post_request(wire::REQ_WAKE); });
        ASSERT_TRUE(sink->open());
        AudioSink& k = *sink;
        c.set_window_handler([&k](const platform::ipc::Message& m) { return k.handle(m); });
        ASSERT_EQ(c.attach(), Status::Ok);
        auto connected = c.connect(kWait);
        ASSERT_TRUE(connected.ok());
        auto init = c.init(language.section, 0, kWait);
        ASSERT_TRUE(init.ok());
        ASSERT_EQ(init.value, initAnswer) << ReadAll(dir / "trace.txt");
    }
    // Speaks one text, waits for its end of data, closes the engine and
    // reads what the client received: the WAV into `wav`, the engine's
    // trace into `trace`. A failure is a fatal test failure of the caller.
    void SpeakOnceAndClose(const std::string& text, WavContent& wav, std::string& trace) {
        EngineClient& c = *client;
        sink->textSent();
        auto spoken = c.speak(text, kWait);
        ASSERT_TRUE(spoken.ok());
        ASSERT_EQ(spoken.value, 1);
        EXPECT_TRUE(sink->waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
        ASSERT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
        EXPECT_TRUE(c.wait_status(1, kWait).ok());
        EXPECT_TRUE(c.shutdown(kWait).ok());
        ASSERT_TRUE(sink->close());
        trace = ReadAll(dir / "trace.txt");
        ASSERT_TRUE(ReadWav((dir / "out.wav").string(), wav));
        EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));
    }
    ~SyntheticEngine() {
        if (client) client->shutdown(kWait);
        client.reset();
        sink.reset();
    }
};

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

// The phonemes the client was told of, in order: the code of each
// stretch's first record, joined by `separator`.
inline std::string HeardPhonemes(AudioSink& sink, const std::string& separator) {
    std::string phonemes;
    for (const SinkEvent& ev : sink.events()) {
        if (ev.message != wire::WM_COPYDATA_MSG || ev.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(ev.data)));
        if (!r.has_value() || r->phoneme[0] == 0) continue;
        phonemes += (phonemes.empty() ? "" : separator) + std::string(r->phoneme.data(), 2);
    }
    return phonemes;
}

// The ends of data the client was told of: the sample bytes before each.
inline std::vector<uint64_t> AudioEnds(AudioSink& sink) {
    std::vector<uint64_t> ends;
    for (const SinkEvent& ev : sink.events())
        if (ev.message == wire::MSG_AUDIO_END) ends.push_back(ev.samplesBefore);
    return ends;
}

} // namespace synthetic_voice
