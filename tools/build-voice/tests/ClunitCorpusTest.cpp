// The cluster-unit corpus reader on small files written here (labels, an
// EST binary track, RIFF waveforms), its refusals of bad files, and the
// choice of pair tokens by the phones' median durations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "buildvoice/ClunitCorpus.h"

using namespace buildvoice;

namespace {

// Feeds the corpus parsers with files built in memory and checks both what they return and how
// they refuse. Put lays integers down low byte first, and Track and Riff build on it; both take a
// claimed size apart from the real contents, so a test can make a header promise more than
// follows. The refusal tests mostly look for a fragment of the message too, which shows that the
// intended check fired.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(v >> (8 * i));
}
void PutF(std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put(s, u, 4);
}

// `claimedFrames` reaches only the header, while the frames written follow `times`. Each frame is
// four floats: the time, the break value and the two channels.
std::string Track(const std::vector<float>& times, long claimedFrames) {
    std::string t = "EST_File Track\nDataType binary\nByteOrder 01\nNumFrames " +
                    std::to_string(claimedFrames) +
                    "\nNumChannels 2\nEqualSpace 0\nBreaksPresent true\nEST_Header_End\n";
    for (float time : times) {
        PutF(t, time);
        PutF(t, 1.0f);
        PutF(t, 0.5f);
        PutF(t, 0.25f);
    }
    return t;
}

// A RIFF file with a "LIST" chunk before the data, as recorders write it.
std::string Riff(int channels, int bits, const std::vector<int16_t>& samples, uint32_t dataSize) {
    // Only the channel count and the sample width vary; the samples are always written as 16 bits,
    // whatever `bits` says.
    std::string fmt;
    Put(fmt, 1, 2);
    Put(fmt, static_cast<uint32_t>(channels), 2);
    Put(fmt, 16000, 4);
    Put(fmt, 32000, 4);
    Put(fmt, 2, 2);
    Put(fmt, static_cast<uint32_t>(bits), 2);
    std::string body = "WAVEfmt ";
    Put(body, static_cast<uint32_t>(fmt.size()), 4);
    body += fmt + "LIST";
    // The size says 3 but four bytes follow. A reader that skips only 3 would look for the next
    // chunk one byte early and miss "data".
    Put(body, 3, 4);
    body += std::string("abc\0", 4); // odd size, padded
    body += "data";
    Put(body, dataSize, 4);
    for (int16_t v : samples)
        Put(body, static_cast<uint16_t>(v), 2);
    std::string riff = "RIFF";
    Put(riff, static_cast<uint32_t>(body.size()), 4);
    return riff + body;
}

TEST(ClunitLabels, PhonesStartWhereTheOneBeforeEnded) {
    std::string error;
    // A label line gives only an end time. The first phone therefore starts at 0, and the blank
    // line before "aa" must neither end the list nor break the chain.
    const auto l = ParseLabels("separator ;\nnfields 1\n#\n0.150 125 pau\n0.2 125 k\n\n0.35 125 aa\n", &error);
    ASSERT_TRUE(l) << error;
    ASSERT_EQ(l->size(), 3u);
    EXPECT_EQ((*l)[0].name, "pau");
    EXPECT_DOUBLE_EQ((*l)[0].start, 0.0);
    EXPECT_DOUBLE_EQ((*l)[1].start, 0.15);
    EXPECT_DOUBLE_EQ((*l)[2].start, 0.2);
    EXPECT_DOUBLE_EQ((*l)[2].end, 0.35);
}

TEST(ClunitLabels, RefusesBadFiles) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"0.1 125 a\n", "no \"#\" line"},
        {"#\n0.2 125 a\n0.2 125 b\n", "line 3: end time not after"},
        {"#\n0.2 125 a\n0.1 125 b\n", "line 3: end time not after"},
        {"#\n-0.1 125 a\n", "line 2: end time not after"},
        {"#\n0.2 125\n", "line 2: END COLOUR NAME"},
        {"#\n1e9 125 a\n", "line 2: end time not after"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseLabels(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ClunitTrack, FrameTimesOfABinaryTrack) {
    std::string error;
    const auto t = ParseTrackTimes(Track({0.01f, 0.018f, 0.027f}, 3), &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(*t, (std::vector<float>{0.01f, 0.018f, 0.027f}));
}

TEST(ClunitTrack, RefusesShortAndDisorderedTracks) {
    std::string error;
    // Three frames are claimed and two written.
    EXPECT_FALSE(ParseTrackTimes(Track({0.01f, 0.02f}, 3), &error));
    EXPECT_NE(error.find("runs past"), std::string::npos) << error;
    EXPECT_FALSE(ParseTrackTimes(Track({0.02f, 0.01f}, 2), &error));
    EXPECT_NE(error.find("not increasing"), std::string::npos) << error;
    EXPECT_FALSE(ParseTrackTimes("EST_File Track\nDataType ascii\nEST_Header_End\n", &error));
    EXPECT_FALSE(ParseTrackTimes("", &error));
}

TEST(ClunitWave, SamplesOfAMonoPcmFile) {
    std::string error;
    // Four samples of two bytes make the data size 8. The values come back as floats on the 16-bit
    // scale, not divided down to 1.
    const auto w = ParseWave(Riff(1, 16, {0, 1000, -32768, 32767}, 8), &error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->rate, 16000);
    EXPECT_EQ(w->samples, (std::vector<float>{0, 1000, -32768, 32767}));
}

TEST(ClunitWave, RefusesOtherCodingsAndCutFiles) {
    // The cut at 36 bytes falls right after the format chunk: 12 bytes up to "WAVE", 8 of chunk
    // header and 16 of format. The 400-byte case holds only 4 bytes of samples.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {Riff(2, 16, {0, 0}, 4), "one channel"},
        {Riff(1, 8, {0, 0}, 4), "16-bit"},
        {Riff(1, 16, {0, 0}, 400), "runs past"},
        {Riff(1, 16, {}, 0).substr(0, 36), "no data chunk"},
        {"RIFX", "not a RIFF"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseWave(c.bytes, &error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(ClunitIndex, NearestTheMediansFirst) {
    // a lasts 0.1 s at its median, b 0.05 s.
    auto utt = [](double a, double b) {
        return std::vector<LabelledPhone>{{"a", 0, a}, {"b", a, a + b}};
    };
    // The utterances count from 0. The last one has b before a: it adds to both medians but offers
    // no (a, b) pair, which leaves four candidates.
    const CorpusIndex idx({utt(0.1, 0.2), utt(0.1, 0.05), utt(0.3, 0.05), utt(0.1, 0.05),
                           {{"b", 0, 0.05}, {"a", 0.05, 0.15}}});
    EXPECT_DOUBLE_EQ(idx.median("a"), 0.1);
    EXPECT_DOUBLE_EQ(idx.median("b"), 0.05);
    EXPECT_EQ(idx.median("c"), 0);
    const auto c = idx.candidates("a", "b");
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].utterance, 1); // exact, first in corpus order
    EXPECT_EQ(c[1].utterance, 3);
    EXPECT_EQ(c[2].utterance, 2); // a three times its median: ln 3 < ln 4
    EXPECT_EQ(c[3].utterance, 0); // b four times its median
    // Order matters: only the last utterance has b followed by a.
    EXPECT_EQ(idx.candidates("b", "a").size(), 1u);
    EXPECT_TRUE(idx.candidates("a", "a").empty());
}

} // namespace
