// End to end through the engine process on the synthetic Russian voice that
// make-test-voice writes: the client's Windows-1251 text goes through the
// Russian channel (text input, pre-processing up to rppr, the main task
// daravel with its data files made by the Russian data writer, unit
// matching, regulation, synthesis, audio output) and the audio test client
// receives a WAV that is not silent, with the phones of the text in order
// and one end of data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "SyntheticVoiceEngine.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"

namespace {

using namespace synthetic_voice;

TEST(RussianVoiceEndToEnd, TextBecomesSpeechWithItsPhones) {
    SyntheticEngine e;
    e.language = {"russian", "rus", "Russian"};
    ASSERT_NO_FATAL_FAILURE(e.Start("russian", "regr"));
    EngineClient& c = *e.client;
    AudioSink& sink = *e.sink;
    sink.textSent();
    // Windows-1251: "мама, мама."
    auto spoken = c.speak("\\alpha{cp1251}\xec\xe0\xec\xe0, \xec\xe0\xec\xe0.", kWait);
    ASSERT_TRUE(spoken.ok());
    ASSERT_EQ(spoken.value, 1);
    EXPECT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(e.dir / "trace.txt");
    ASSERT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
    EXPECT_TRUE(c.wait_status(1, kWait).ok());
    EXPECT_TRUE(c.shutdown(kWait).ok());
    ASSERT_TRUE(sink.close());
    const std::string trace = ReadAll(e.dir / "trace.txt");

    WavContent wav;
    ASSERT_TRUE(ReadWav((e.dir / "out.wav").string(), wav));
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));
    const size_t samples = wav.samples.size() / 2;
    EXPECT_GT(samples, static_cast<size_t>(kRate)) << trace; // well over a second
    int peak = 0;
    for (size_t i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(wav.samples[2 * i]) |
                                            static_cast<uint8_t>(wav.samples[2 * i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 500) << trace;

    std::string phonemes;
    for (const SinkEvent& ev : sink.events()) {
        if (ev.message != wire::WM_COPYDATA_MSG || ev.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(ev.data)));
        ASSERT_TRUE(r.has_value());
        if (r->phoneme[0] == 0) continue; // the second record of a stretch
        phonemes += (phonemes.empty() ? "" : " ") + std::string(r->phoneme.data(), 2);
    }
    // The start's pause, then each мама with its default stress on the
    // first а (the phrase accent) and the reduced last а, each phrase end's
    // pause phone and silences.
    EXPECT_EQ(phonemes, "#  m  a0 m  a4 #  #  #  m  a0 m  a4 #  #  # ") << trace;

    int ends = 0;
    for (const SinkEvent& ev : sink.events())
        if (ev.message == wire::MSG_AUDIO_END) {
            ++ends;
            EXPECT_EQ(ev.samplesBefore, wav.samples.size());
        }
    EXPECT_EQ(ends, 1);
    if (!HasFailure()) fs::remove_all(e.dir);
}

} // namespace
