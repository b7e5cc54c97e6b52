// End to end through the engine process: the test writes a binary item
// stream of unit references carrying their signal inline (a sine), their
// unit frames and pauses, a channel reads it and runs tds then waveout, and
// the audio test client takes the samples at the pace of playback and
// writes them to a WAV file. The WAV must hold exactly what the frames'
// durations and the pauses make, speech where the frames are and silence
// where the pauses are, and the end of data must reach the client once,
// after the last sample.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "ItemStreamWriter.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using e2e_test::StreamWriter;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 20000;
constexpr int kRate = 16000;
constexpr int kPeriod = 100; // samples between pitch marks of the test signal
constexpr int kInline = 4;   // reference type: the signal follows in the item
constexpr int kLinear16 = 3; // coding of the signal

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}
void PutF(std::vector<uint8_t>& v, size_t at, float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    Put32(v, at, b);
}

// A sine of one period every kPeriod samples: a voiced sound whose pitch
// marks lie on its crests (25 + k x kPeriod).
std::vector<int16_t> Sine(int samples) {
    std::vector<int16_t> s(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        s[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(9000.0 * std::sin(2.0 * M_PI * i / kPeriod)));
    return s;
}

// SYC_UAC_REF payload: type, coding, rate, then the signal.
std::vector<uint8_t> InlineRef(const std::vector<int16_t>& signal) {
    std::vector<uint8_t> v(8 + 2 * signal.size());
    Put16(v, 0, kInline);
    Put16(v, 2, kLinear16);
    Put32(v, 4, kRate);
    for (size_t i = 0; i < signal.size(); ++i)
        Put16(v, 8 + 2 * i, static_cast<uint16_t>(signal[i]));
    return v;
}

// SYC_UAC_FAC payload of a piece with `durations.size() + 1` marks and a
// boundary index (the mark where its first phoneme ends): signal offset 0,
// part 5 (inline), the link, the mark count, the duration and pitch
// factors, the marks, the voicing flags, the boundary and the two phoneme
// codes.
std::vector<uint8_t> UnitFrame(int firstMark, const std::vector<float>& durations, float pitch,
                               int link, int boundary, const char* codes) {
    const int n = static_cast<int>(durations.size()) + 1;
    std::vector<uint8_t> v(static_cast<size_t>(14 * n + 14));
    v[4] = 5;
    v[5] = static_cast<uint8_t>(link);
    Put16(v, 6, static_cast<uint32_t>(n));
    Put16(v, 14, 1);
    for (int i = 0; i < n - 1; ++i) {
        PutF(v, static_cast<size_t>(16 + 4 * i), durations[static_cast<size_t>(i)]);
        PutF(v, static_cast<size_t>(16 + 4 * (n - 1) + 4 * i), pitch);
    }
    for (int i = 0; i < n; ++i) {
        Put32(v, static_cast<size_t>(8 * n + 8 + 4 * i),
              static_cast<uint32_t>(firstMark + i * kPeriod));
        Put16(v, static_cast<size_t>(12 * n + 8 + 2 * i), 1);
    }
    Put16(v, static_cast<size_t>(14 * n + 8), static_cast<uint32_t>(boundary));
    std::memcpy(v.data() + 14 * n + 10, codes, 4);
    return v;
}

// What the stream says, span by span, and how many samples each span makes.
struct Span {
    bool voiced;
    int samples;
};

// A stretch of one phoneme as the synchronisation records must give it,
// with the phoneme's two synchronisation codes from the voice's file.
struct Stretch {
    const char* code;
    int samples;
    uint16_t sync[2];
};
constexpr uint16_t kPause[2] = {0x11, 0x22};
constexpr uint16_t kA[2] = {0xaa, 0xbb};
constexpr uint16_t kO[2] = {0xcc, 0xdd};

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(EngineEndToEnd, InlineUnitsThroughTdsAndWaveoutBecomeAWavOfTheirDurations) {
    const fs::path dir = fs::temp_directory_path() / ("e12e2e_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = VANTOR_TEST_DATA;
    const fs::path items = dir / "units.syc";

    // Every analysis period is kPeriod samples long. A piece that ends its
    // phrase makes each period as long as its duration factor asks, except
    // the last, made once at its own pitch; a piece that goes on into the
    // next piece of its unit leaves its last period to the join, which
    // makes it in full. A piece's first phoneme lasts up to its boundary
    // mark, the rest of a phrase's last piece belongs to the pause after
    // it. Pauses are made by waveout at 16 samples a ms.
    const std::vector<int16_t> sine = Sine(12 * kPeriod);
    std::vector<Span> spans;
    std::vector<Stretch> stretches;
    {
        StreamWriter w(items.string());
        ASSERT_TRUE(w.ok());
        w.inlineItem(SYC_C_UAC, 3);
        // Plain: 6 periods at their own length, "a" for the first 3.
        w.payload(SYC_UAC_REF, InlineRef(sine));
        w.payload(SYC_UAC_FAC, UnitFrame(125, {1, 1, 1, 1, 1, 1}, 1.0f, 0, 3, "a ##"));
        spans.push_back({true, 6 * kPeriod});
        stretches.push_back({"a ", 300, {kA[0], kA[1]}});
        stretches.push_back({"##", 300, {kPause[0], kPause[1]}});
        w.inlineItem(SYC_SIL, 120);
        spans.push_back({false, 120 * kRate / 1000});
        stretches.push_back({"##", 1920, {kPause[0], kPause[1]}});
        // Stretched: 5 periods made twice, the last once.
        w.payload(SYC_UAC_REF, InlineRef(sine));
        w.payload(SYC_UAC_FAC, UnitFrame(125, {2, 2, 2, 2, 2, 1}, 1.0f, 0, 3, "o ##"));
        spans.push_back({true, 5 * 2 * kPeriod + kPeriod});
        stretches.push_back({"o ", 600, {kO[0], kO[1]}});
        stretches.push_back({"##", 500, {kPause[0], kPause[1]}});
        w.inlineItem(SYC_SIL, 80);
        spans.push_back({false, 80 * kRate / 1000});
        stretches.push_back({"##", 1280, {kPause[0], kPause[1]}});
        // An octave up: each period becomes two of half the length, the
        // last one period of half the length.
        w.payload(SYC_UAC_REF, InlineRef(sine));
        w.payload(SYC_UAC_FAC, UnitFrame(125, {1, 1, 1, 1, 1, 1}, 2.0f, 0, 3, "a ##"));
        spans.push_back({true, 5 * kPeriod + kPeriod / 2});
        stretches.push_back({"a ", 300, {kA[0], kA[1]}});
        stretches.push_back({"##", 250, {kPause[0], kPause[1]}});
        w.inlineItem(SYC_SIL, 50);
        spans.push_back({false, 50 * kRate / 1000});
        stretches.push_back({"##", 800, {kPause[0], kPause[1]}});
        // One unit in two pieces under one reference: 4 + 4 periods; "o"
        // runs from the first piece's boundary to the second's.
        w.payload(SYC_UAC_REF, InlineRef(sine));
        w.payload(SYC_UAC_FAC, UnitFrame(125, {1, 1, 1, 1}, 1.0f, 2, 2, "a o "));
        w.payload(SYC_UAC_FAC, UnitFrame(525, {1, 1, 1, 1}, 1.0f, 0, 2, "o ##"));
        spans.push_back({true, 8 * kPeriod});
        stretches.push_back({"a ", 200, {kA[0], kA[1]}});
        stretches.push_back({"o ", 400, {kO[0], kO[1]}});
        stretches.push_back({"##", 200, {kPause[0], kPause[1]}});
        w.inlineItem(SYC_SIL, 30);
        spans.push_back({false, 30 * kRate / 1000});
        stretches.push_back({"##", 480, {kPause[0], kPause[1]}});
        // "b" has no synchronisation codes in the voice's file: its stretch
        // gives no record, and the positions after it stay in step.
        w.payload(SYC_UAC_REF, InlineRef(sine));
        w.payload(SYC_UAC_FAC, UnitFrame(125, {1, 1, 1, 1, 1, 1}, 1.0f, 0, 2, "b ##"));
        spans.push_back({true, 6 * kPeriod});
        stretches.push_back({"b ", 200, {0, 0}});
        stretches.push_back({"##", 400, {kPause[0], kPause[1]}});
        w.inlineItem(SYC_FLUSH, 1); // the end of the text
        ASSERT_TRUE(w.ok());
    }
    {
        std::ofstream ch(dir / "canaux_e2e.dsc");
        ch << "// the units from an item stream, synthesis and audio output\n"
              "IN  standard\nmdl  null\ni/o  syc  "
           << items.string()
           << "\nSYN  pass\nmdl  tds waveout\nprm  /n 16000\nOUT  pass\nmdl  null\ni/o  null\n";
        std::ofstream ini(dir / "Orvane TTS Tools.ini");
        ini << "[KestraPath]\nError=null\n[WaveVoice]\nCustomCmdLine=/c "
            << (dir / "canaux_e2e.dsc").string() << " /v " << data << "/voix.dsc /e "
            << (dir / "trace.txt").string() << " /m\n";
    }
    platform::ipc::client::StartOptions o;
    o.engine_path = SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string()};
    auto started = EngineClient::start(o);
    ASSERT_TRUE(started.ok());
    EngineClient& c = *started.value;

    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 8000; // a quarter of a second of playback buffer
    so.wavPath = (dir / "out.wav").string();
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    ASSERT_TRUE(sink.open());
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });

    ASSERT_EQ(c.attach(), Status::Ok);
    auto connected = c.connect(kWait);
    ASSERT_TRUE(connected.ok());
    auto init = c.init("WaveVoice", 0, kWait);
    ASSERT_TRUE(init.ok());
    ASSERT_EQ(init.value, wire::kInitDone) << ReadAll(dir / "trace.txt");

    EXPECT_TRUE(sink.waitForEnds(1, kWait)) << ReadAll(dir / "trace.txt");
    auto code = c.shutdown(kWait);
    EXPECT_TRUE(code.ok());
    ASSERT_TRUE(sink.close());
    const std::string trace = ReadAll(dir / "trace.txt");

    WavContent wav;
    ASSERT_TRUE(ReadWav(so.wavPath, wav));
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(kRate));
    size_t total = 0;
    for (const Span& s : spans)
        total += static_cast<size_t>(s.samples);
    ASSERT_EQ(wav.samples.size(), 2 * total) << trace;

    // Speech where the frames are, exact silence where the pauses are.
    auto sample = [&wav](size_t i) {
        return static_cast<int16_t>(static_cast<uint8_t>(wav.samples[2 * i]) |
                                    static_cast<uint8_t>(wav.samples[2 * i + 1]) << 8);
    };
    size_t at = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
        int peak = 0;
        for (size_t i = at; i < at + static_cast<size_t>(spans[k].samples); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(sample(i))));
        if (spans[k].voiced)
            EXPECT_GT(peak, 4000) << "span " << k;
        else
            EXPECT_EQ(peak, 0) << "span " << k;
        at += static_cast<size_t>(spans[k].samples);
    }

    // The phoneme positions, two records a stretch (one per synchronisation
    // code, the length halved between them), none for a phoneme without
    // codes, each announced before its samples, at its byte position in the
    // stream.
    std::vector<wire::PhonemePosRecord> positions;
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::WM_COPYDATA_MSG || e.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
        ASSERT_TRUE(r.has_value());
        EXPECT_LE(e.samplesBefore, r->position);
        positions.push_back(*r);
    }
    size_t next = 0;
    uint32_t byte = 0;
    for (size_t k = 0; k < stretches.size(); ++k) {
        const Stretch& s = stretches[k];
        if (s.sync[0] != 0) {
            ASSERT_LT(next + 1, positions.size()) << "stretch " << k;
            const wire::PhonemePosRecord& first = positions[next++];
            const wire::PhonemePosRecord& second = positions[next++];
            EXPECT_EQ(std::string(first.phoneme.data(), 2), s.code) << "stretch " << k;
            EXPECT_EQ(first.lengthSamples, s.samples) << "stretch " << k;
            EXPECT_EQ(first.syncCode, s.sync[0]) << "stretch " << k;
            EXPECT_EQ(first.position, byte) << "stretch " << k;
            EXPECT_EQ(second.lengthSamples, 0) << "stretch " << k;
            EXPECT_EQ(second.syncCode, s.sync[1]) << "stretch " << k;
            EXPECT_EQ(second.position, byte + 2 * static_cast<uint32_t>(s.samples / 2))
                << "stretch " << k;
        }
        byte += 2 * static_cast<uint32_t>(s.samples);
    }
    EXPECT_EQ(next, positions.size());
    EXPECT_EQ(byte, 2 * total);

    // One end of data, after the last sample byte.
    EXPECT_EQ(sink.ends(), 1);
    int ends = 0;
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::MSG_AUDIO_END) continue;
        ++ends;
        EXPECT_EQ(e.samplesBefore, 2 * total);
    }
    EXPECT_EQ(ends, 1);
    // 508 ms of audio through a 250 ms buffer, taken at the pace of playback:
    // the last bytes cannot leave before about 258 ms have played.
    EXPECT_GE(sink.lastEndMs() - sink.firstSampleMs(), 200);
    fs::remove_all(dir);
}

} // namespace
