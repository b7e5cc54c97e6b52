// End to end through the engine process on the synthetic Italian voice of
// make-test-voice: the client's text goes through the Italian channel
// (text input, pre-processing, tagger, transcriber, prosody, unit matching,
// regulation, synthesis, audio output) and the audio test client receives
// a WAV that is not silent, with the text's phonemes in order and one end
// of data after the last sample byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SyntheticVoiceEngine.h"

namespace {

using namespace synthetic_voice;

TEST(ItalianVoiceEndToEnd, TextBecomesSpeechWithItsPhonemesAndOneEnd) {
    SyntheticEngine e;
    e.language = {"italian", "ita", "Italian"};
    ASSERT_NO_FATAL_FAILURE(e.Start("italian", "regr"));
    // The alphabet first, as the engine library sends it: without it the
    // text input reads the bytes in its default code page, where 0xE9 is
    // no "\xe9".
    WavContent wav;
    std::string trace;
    ASSERT_NO_FATAL_FAILURE(e.SpeakOnceAndClose("\\alpha{cp1252}La casa, perch\xe9 no.", wav, trace));
    AudioSink& sink = *e.sink;
    EXPECT_GT(wav.samples.size() / 2, static_cast<size_t>(kRate / 2)) << trace;
    EXPECT_GT(PeakOf(wav), 500) << trace;

    // "la casa", the comma's pause, "perch\xe9 no", in order.
    const std::string phonemes = HeardPhonemes(sink, "|");
    const size_t words = phonemes.find("l |a |k |a |s |a |# ");
    const size_t more = phonemes.find("p |E |r |k |e ", words);
    EXPECT_NE(words, std::string::npos) << phonemes << "\n" << trace;
    EXPECT_NE(more, std::string::npos) << phonemes;
    EXPECT_NE(phonemes.find("n |o ", more), std::string::npos) << phonemes;

    // One end of data, after the last sample byte.
    EXPECT_EQ(AudioEnds(sink), std::vector<uint64_t>{wav.samples.size()});
    if (!HasFailure()) fs::remove_all(e.dir);
}

} // namespace
