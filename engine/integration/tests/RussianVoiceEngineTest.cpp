// End to end through the engine process on the synthetic Russian voice of
// make-test-voice: the client's Windows-1251 text goes through the Russian
// channel (text input, pre-processing rppr, the main task daravel on the
// data files the Russian data writer made for the voice, unit matching,
// regulation, synthesis, audio output) and the audio test client receives
// a WAV that is not silent, with the text's phones in order and one end of
// data after the last sample byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SyntheticVoiceEngine.h"

namespace {

using namespace synthetic_voice;

TEST(RussianVoiceEndToEnd, TextBecomesSpeechWithItsPhonesAndOneEnd) {
    SyntheticEngine e;
    e.language = {"russian", "rus", "Russian"};
    ASSERT_NO_FATAL_FAILURE(e.Start("russian", "regr"));
    // Windows-1251: "мама, мама."
    WavContent wav;
    std::string trace;
    ASSERT_NO_FATAL_FAILURE(e.SpeakOnceAndClose("\\alpha{cp1251}\xec\xe0\xec\xe0, \xec\xe0\xec\xe0.", wav, trace));
    AudioSink& sink = *e.sink;
    EXPECT_GT(wav.samples.size() / 2, static_cast<size_t>(kRate / 4)) << trace;
    EXPECT_GT(PeakOf(wav), 500) << trace;

    // The start's pause, then each мама with its default stress on the
    // first а (the phrase accent) and the reduced last а, and each phrase
    // end's pause phone and silences (the pause it plans among them), and
    // the second phrase's leading pause.
    EXPECT_EQ(HeardPhonemes(sink, "|"), "# |m |a0|m |a4|# |# |# |# |m |a0|m |a4|# |# |# ") << trace;

    EXPECT_EQ(AudioEnds(sink), std::vector<uint64_t>{wav.samples.size()});
    if (!HasFailure()) fs::remove_all(e.dir);
}

} // namespace
