// End to end through the engine process on the synthetic Spanish voice that
// make-test-voice writes: the client's Windows-1252 text goes through the
// Spanish channel (text input, pre-processing up to spps, the main task
// sorb, unit matching, regulation, synthesis, audio output) and the audio
// test client receives a WAV that is not silent, with the phonemes of the
// text in order and one end of data.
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

TEST(SpanishVoiceEndToEnd, TextBecomesSpeechWithItsPhonemes) {
    SyntheticEngine e;
    e.language = {"spanish", "spa", "Spanish"};
    ASSERT_NO_FATAL_FAILURE(e.Start("spanish", "regr"));
    // Windows-1252: 0xF3 is o acute.
    WavContent wav;
    std::string trace;
    ASSERT_NO_FATAL_FAILURE(e.SpeakOnceAndClose("\\alpha{cp1252}La canci\xf3n, 21 casas.", wav, trace));
    AudioSink& sink = *e.sink;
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
    // "la canci\xf3n" as one prosodic word with its stressed O: and the
    // semivowel of "ci\xf3" (named I), the comma's pause, then spps's
    // "veintiuna" (agreeing with casas) stressed on its U:, and the pauses
    // and silences of the phrase ends.
    EXPECT_EQ(phonemes, "PA L  A  K  A  N  Z  I  O: N  #  #  #  PA B  E  I  N  T  I  U: N  A  "
                        "K  A: S  A  S  #  #  # ")
        << trace;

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
