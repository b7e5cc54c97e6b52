// End to end through the engine process on the synthetic Italian voice of
// make-test-voice: the client's text goes through the Italian channel
// (text input, pre-processing, tagger, transcriber, prosody, unit matching,
// regulation, synthesis, audio output) and the audio test client receives
// a WAV that is not silent, with the text's phonemes in order and one end
// of data after the last sample byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "AudioSink.h"
#include "TestVoice.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 30000;
constexpr int kRate = 16000;

using test_voice::ReadAll;

TEST(ItalianVoiceEndToEnd, TextBecomesSpeechWithItsPhonemesAndOneEnd) {
    test_voice::VoiceEngine e;
    ASSERT_NO_FATAL_FAILURE(e.Start("itvoice", "Italian", "ita", {"--lang", "italian"}));
    const fs::path dir = e.dir;
    EngineClient& c = *e.client;
    AudioSink& sink = *e.sink;
    const std::string wavPath = (dir / "out.wav").string();

    sink.textSent();
    auto spoken = c.speak("La casa, perch\xe9 no.", kWait);
    ASSERT_TRUE(spoken.ok());
    ASSERT_EQ(spoken.value, 1);
    EXPECT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
    ASSERT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
    EXPECT_TRUE(c.wait_status(1, kWait).ok());
    EXPECT_TRUE(c.shutdown(kWait).ok());
    ASSERT_TRUE(sink.close());
    const std::string trace = ReadAll(dir / "trace.txt");

    WavContent wav;
    ASSERT_TRUE(ReadWav(wavPath, wav));
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));
    const size_t samples = wav.samples.size() / 2;
    EXPECT_GT(samples, static_cast<size_t>(kRate / 2)) << trace;
    EXPECT_GT(test_voice::PeakOf(wav), 500) << trace;

    std::string phonemes;
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::WM_COPYDATA_MSG || e.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
        ASSERT_TRUE(r.has_value());
        if (r->phoneme[0] == 0) continue;
        phonemes += (phonemes.empty() ? "" : "|") + std::string(r->phoneme.data(), 2);
    }
    // "la casa", the comma's pause, "perch\xe9 no", in order.
    const size_t words = phonemes.find("l |a |k |a |s |a |# ");
    const size_t more = phonemes.find("p |E |r |k ", words);
    EXPECT_NE(words, std::string::npos) << phonemes << "\n" << trace;
    EXPECT_NE(more, std::string::npos) << phonemes;
    EXPECT_NE(phonemes.find("n |o ", more), std::string::npos) << phonemes;

    // One end of data, after the last sample byte.
    EXPECT_EQ(test_voice::AudioEnds(sink), std::vector<uint64_t>{wav.samples.size()});
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
