// End to end through the engine process on the synthetic Polish voice of
// make-test-voice: the client's text goes through the whole Polish channel
// (text input, pre-processing pppp, transcriber pphp with the empty
// lexicons the voice ships, prosody pprp, unit matching, regulation,
// synthesis, audio output) and the audio test client receives a WAV that
// is not silent, with the text's phonemes in order and one end of data
// after the last sample byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SyntheticVoiceEngine.h"

namespace {

using namespace synthetic_voice;

TEST(PolishVoiceEndToEnd, TextBecomesSpeechWithItsPhonemesAndOneEnd) {
    SyntheticEngine e;
    e.language = {"polish", "pol", "Polish"};
    ASSERT_NO_FATAL_FAILURE(e.Start("polish", "dia"));
    WavContent wav;
    std::string trace;
    ASSERT_NO_FATAL_FAILURE(e.SpeakOnceAndClose("Chleb i ser.", wav, trace));
    AudioSink& sink = *e.sink;
    EXPECT_GT(wav.samples.size() / 2, static_cast<size_t>(kRate / 4)) << trace;
    EXPECT_GT(PeakOf(wav), 500) << trace;

    // "chleb", "i", "ser" in order, the r as the voice's "rr".
    const std::string phonemes = HeardPhonemes(sink, "|");
    EXPECT_NE(phonemes.find("x |l |e |p |i |s |e |rr"), std::string::npos) << phonemes << "\n" << trace;

    // One end of data, after the last sample byte.
    EXPECT_EQ(AudioEnds(sink), std::vector<uint64_t>{wav.samples.size()});
    if (!HasFailure()) fs::remove_all(e.dir);
}

} // namespace
