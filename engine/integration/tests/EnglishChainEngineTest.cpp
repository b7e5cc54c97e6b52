// End to end through the engine process on the synthetic English voice
// that make-test-voice writes (prosody "mrpa": the phones are the MRPA
// labels): the client's text goes through the whole English chain (text
// input, pre-processing, tagger, parser, transcriber, prosody, unit
// matching, regulation, synthesis, audio output) and the audio test client
// receives a WAV that is not silent, with the sentence's phonemes in order,
// each lasting what its phone item says, and one end of data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "SyntheticVoiceEngine.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"

namespace {

using namespace synthetic_voice;

TEST(EnglishVoiceEndToEnd, TextBecomesSpeechWithItsPhonemes) {
    SyntheticEngine e;
    e.language = {"english", "eng", "English"};
    ASSERT_NO_FATAL_FAILURE(e.Start("english", "mrpa"));
    WavContent wav;
    std::string trace;
    ASSERT_NO_FATAL_FAILURE(e.SpeakOnceAndClose("The dog barks.", wav, trace));
    AudioSink& sink = *e.sink;
    const size_t samples = wav.samples.size() / 2;
    EXPECT_GT(samples, static_cast<size_t>(kRate / 2)) << trace;
    int peak = 0;
    for (size_t i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(wav.samples[2 * i]) |
                                            static_cast<uint8_t>(wav.samples[2 * i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 500) << trace;

    std::string phonemes;
    std::vector<int> lengths;
    for (const SinkEvent& ev : sink.events()) {
        if (ev.message != wire::WM_COPYDATA_MSG || ev.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(ev.data)));
        ASSERT_TRUE(r.has_value());
        if (r->phoneme[0] == 0) {
            if (!lengths.empty()) lengths.back() += r->lengthSamples;
            continue;
        }
        phonemes += (phonemes.empty() ? "" : " ") + std::string(r->phoneme.data(), 2);
        lengths.push_back(r->lengthSamples);
    }

    // The 50 ms start pause, the lexicon's phones of "the dog barks", the
    // final pause's phone and silences.
    EXPECT_EQ(phonemes, "#  dh @  d  o  g  b  aa k  s  #  #  # ") << trace;
    // The speech phones last what their SYC_PHO items say, the voice's model
    // means (onset 70, open nucleus 110, closed 100, coda 60 ms), within the
    // two pitch periods the synthesis cuts at.
    const double kPhoneMs[] = {70, 110, 70, 100, 60, 70, 100, 60, 60};
    ASSERT_GE(lengths.size(), 10u);
    for (size_t i = 0; i < std::size(kPhoneMs); ++i)
        EXPECT_NEAR(lengths[i + 1] * 1000.0 / kRate, kPhoneMs[i], 12.5) << i;

    int ends = 0;
    for (const SinkEvent& ev : sink.events())
        if (ev.message == wire::MSG_AUDIO_END) ++ends;
    EXPECT_EQ(ends, 1);
    if (!HasFailure()) fs::remove_all(e.dir);
}

} // namespace
