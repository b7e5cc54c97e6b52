// One engine session on a real voice for the real-voice tests
// (ItalianRealVoiceTest, RussianRealVoiceTest): the engine started on a
// channel file and the voice's own voice and resource files, texts spoken
// one after the other, the client's WAV cut at each text's end.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "SyntheticVoiceEngine.h"

namespace synthetic_voice {

// The texts spoken one after the other by one engine on `canaux` and the
// voice's own voice and resource files (settings section `section`, channel
// process `process`): the WAV cut at each text's end, and
// the phonemes the client was told of.
struct Session {
    std::vector<WavContent> pieces;
    std::string heard;
};

inline Session Speak(const std::string& section, const char* process, const fs::path& voice, const fs::path& canaux, const fs::path& dir,
              const std::vector<std::string>& texts) {
    Session out;
    std::ofstream(dir / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[" << section << "]\nCustomCmdLine=/c " << canaux.string() << " /v "
        << (voice / "voix.dsc").string() << " /r " << (voice / "rsrc.dsc").string()
        << " /P " << process << " /e " << (dir / "trace.txt").string() << " /m\n";
    platform::ipc::client::StartOptions o;
    const char* engine = std::getenv("SONARO_ENGINE");
    o.engine_path = engine && engine[0] ? engine : SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string(), "SONARO_PACING=0"};
    auto started = EngineClient::start(o);
    EXPECT_TRUE(started.ok());
    if (!started.ok()) return out;
    EngineClient& c = *started.value;
    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 2 * kRate;
    so.wavPath = (dir / "out.wav").string();
    so.paced = false;
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    EXPECT_TRUE(sink.open());
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    EXPECT_EQ(c.attach(), Status::Ok);
    EXPECT_TRUE(c.connect(kWait).ok());
    auto init = c.init(section, 0, kWait);
    EXPECT_TRUE(init.ok() && init.value == wire::kInitDone) << ReadAll(dir / "trace.txt");
    bool spokeAll = init.ok() && init.value == wire::kInitDone;
    for (size_t i = 0; spokeAll && i < texts.size(); ++i) {
        sink.textSent();
        auto spoken = c.speak(texts[i], kWait);
        spokeAll = spoken.ok() && spoken.value == 1 &&
                   sink.waitForEnds(static_cast<int>(i) + 1, kWait);
        EXPECT_TRUE(spokeAll) << texts[i] << "\n" << ReadAll(dir / "trace.txt");
    }
    c.post_request(wire::REQ_CLOSE);
    c.wait_status(1, kWait);
    c.shutdown(kWait);
    EXPECT_TRUE(sink.close());
    WavContent wav;
    EXPECT_TRUE(ReadWav(so.wavPath, wav));
    const std::vector<uint64_t> ends = AudioEnds(sink);
    EXPECT_EQ(ends.size(), texts.size());
    uint64_t from = 0;
    for (uint64_t end : ends) {
        WavContent one;
        if (end >= from && end <= wav.samples.size())
            one.samples = wav.samples.substr(from, end - from);
        out.pieces.push_back(one);
        from = end;
    }
    out.heard = HeardPhonemes(sink, "");
    return out;
}

// The 16-bit samples of a piece of the client's WAV.
inline std::vector<float> Samples(const WavContent& w) {
    std::vector<float> x;
    for (size_t k = 0; k + 1 < w.samples.size(); k += 2)
        x.push_back(static_cast<int16_t>(static_cast<uint8_t>(w.samples[k]) |
                                         static_cast<uint8_t>(w.samples[k + 1]) << 8));
    return x;
}

} // namespace synthetic_voice
