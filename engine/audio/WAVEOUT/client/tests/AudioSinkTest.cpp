// The test client's audio window: its playback buffer drains at the sample
// rate, its replies, the WAV file it writes, and the whole audio protocol
// over a real ipc channel with the waveout task on the other end, paced in
// real time, the client waking the waiting engine.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "AudioSink.h"
#include "Waveout.h"
#include "WaveoutTestSupport.h"
#include "platform/ipc/sync.h"
#include "syk/SycItemRing.h"
#include "syk/SykTask.h"

namespace {

using platform::ipc::Message;

Message Sent(uint32_t message) {
    Message m;
    m.message = message;
    m.reply_seq = 1;
    return m;
}

Message Block(uint32_t kind, size_t bytes, uint8_t fill = 0) {
    Message m = Sent(wire::WM_COPYDATA_MSG);
    m.lparam = kind;
    m.data.assign(bytes, std::byte{fill});
    return m;
}

std::string TempPath(const char* name) {
    return "/tmp/e9wave_" + std::to_string(::getpid()) + "_" + name;
}

TEST(Sink, RoomShrinksWithSamplesAndComesBackAtThePaceOfPlayback) {
    int64_t t = 1000;
    SinkOptions o;
    o.rate = 8000;
    o.bufferBytes = 8000; // half a second
    AudioSink sink(o, {}, [&t] { return t; });
    EXPECT_EQ(sink.handle(Sent(wire::MSG_AUDIO_STATE)), wire::kClientAcceptsData);
    EXPECT_EQ(sink.handle(Sent(wire::MSG_AUDIO_ROOM)), wire::room_reply(8000, 2));
    // Each block is answered with the room after it, as the query would be.
    EXPECT_EQ(sink.handle(Block(wire::COPYDATA_SAMPLES, 8000)), wire::room_reply(0, 2));
    EXPECT_EQ(sink.room(), 0u);
    t += 125; // 2000 bytes played
    EXPECT_EQ(sink.room(), 2000u);
    EXPECT_EQ(sink.handle(Block(wire::COPYDATA_SAMPLES, 1500)), wire::room_reply(500, 2));
    EXPECT_EQ(sink.room(), 500u);
    t += 1000; // all played: the buffer is empty
    EXPECT_EQ(sink.handle(Sent(wire::MSG_AUDIO_ROOM)), wire::room_reply(8000, 2));
    t += 5000; // an idle gap does not count as played audio later
    EXPECT_EQ(sink.handle(Block(wire::COPYDATA_SAMPLES, 4500)), wire::room_reply(3500, 2));
    EXPECT_EQ(sink.room(), 3500u);
    EXPECT_EQ(sink.sampleBytes(), 14000u);
}

// Unpaced (a file or a pipe), the sink keeps the time of the first samples
// and of each end, and reads the clock for nothing else: not for each of
// the blocks and records of a page.
TEST(Sink, AnUnpacedSinkReadsTheClockOnlyForTheTimesItKeeps) {
    int reads = 0;
    SinkOptions o;
    o.rate = 16000;
    o.bufferBytes = 6 * 16000;
    o.paced = false;
    o.keepEvents = false;
    AudioSink sink(o, {}, [&reads] { return 1000 + ++reads; });
    EXPECT_EQ(sink.handle(Sent(wire::MSG_AUDIO_ROOM)), wire::room_reply(6 * 16000, 2));
    for (int i = 0; i < 50; ++i) {
        // Nothing plays: a block's room is back by the next message.
        EXPECT_EQ(sink.handle(Block(wire::COPYDATA_SAMPLES, 320)), wire::room_reply(6 * 16000 - 320, 2));
        sink.handle(Block(wire::COPYDATA_PHONEME_SYNC, 16));
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(sink.firstSampleMs(), 1001);
    sink.handle(Sent(wire::MSG_AUDIO_END));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(sink.lastEndMs(), 1002);
    EXPECT_EQ(sink.sampleBytes(), 50u * 320u);
}

TEST(Sink, KeepsRecordsEndsAndAnswersThePing) {
    AudioSink sink(SinkOptions{});
    sink.handle(Block(wire::COPYDATA_SAMPLES, 100));
    sink.handle(Block(wire::COPYDATA_NOTIFY, 12, 1));
    EXPECT_EQ(sink.handle(Sent(wire::MSG_PING)), 1);
    sink.handle(Sent(wire::MSG_AUDIO_END));
    EXPECT_EQ(sink.ends(), 1);
    auto ev = sink.events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, wire::COPYDATA_NOTIFY);
    EXPECT_EQ(ev[0].samplesBefore, 100u);
    EXPECT_EQ(ev[0].data, std::vector<uint8_t>(12, 1));
    EXPECT_EQ(ev[1].message, wire::MSG_AUDIO_END);
}

TEST(Sink, WavFileHoldsTheSamplesWithTheirFormat) {
    SinkOptions o;
    o.rate = 16000;
    o.wavPath = TempPath("format.wav");
    AudioSink sink(o);
    ASSERT_TRUE(sink.open());
    sink.handle(Block(wire::COPYDATA_SAMPLES, 6, 0x11));
    sink.handle(Block(wire::COPYDATA_SAMPLES, 4, 0x22));
    ASSERT_TRUE(sink.close());
    WavContent w;
    ASSERT_TRUE(ReadWav(o.wavPath, w));
    std::remove(o.wavPath.c_str());
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 16000u);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.samples, std::string(6, '\x11') + std::string(4, '\x22'));
}

TEST(Sink, UnclosedWavIsNotTakenForComplete) {
    const std::string path = TempPath("open.wav");
    {
        WavWriter w;
        ASSERT_TRUE(w.open(path, 8000));
        const uint8_t b[4] = {1, 2, 3, 4};
        ASSERT_TRUE(w.append(b));
        WavContent c;
        EXPECT_FALSE(ReadWav(path, c));
    }
    WavContent c;
    EXPECT_TRUE(ReadWav(path, c)); // the destructor closed it
    EXPECT_EQ(c.samples.size(), 4u);
    std::remove(path.c_str());
}

// A stream: each block is out at once; a pipe keeps the streaming header,
// a file behind the stream gets its sizes at close.
TEST(Sink, AStreamedWavHasEveryBlockOutAsItComes) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    FILE* out = ::fdopen(fds[1], "wb");
    ASSERT_NE(out, nullptr);
    WavWriter w;
    ASSERT_TRUE(w.openStream(out, 8000));
    const uint8_t b[4] = {1, 2, 3, 4};
    ASSERT_TRUE(w.append(b));
    // Read while the writer is still open: header and block are there.
    std::string got(kWavHeaderSize + 4, '\0');
    size_t n = 0;
    while (n < got.size()) {
        const ssize_t r = ::read(fds[0], got.data() + n, got.size() - n);
        ASSERT_GT(r, 0);
        n += static_cast<size_t>(r);
    }
    EXPECT_EQ(got.substr(0, 4), "RIFF");
    EXPECT_EQ(got.substr(4, 4), std::string(4, '\xFF'));
    EXPECT_EQ(got.substr(36, 4), "data");
    EXPECT_EQ(got.substr(kWavHeaderSize), std::string("\x01\x02\x03\x04"));
    EXPECT_TRUE(w.close());
    std::fclose(out); // the stream stays the caller's
    ::close(fds[0]);

    const std::string path = TempPath("stream.wav");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(w.openStream(file, 8000));
    ASSERT_TRUE(w.append(b));
    EXPECT_TRUE(w.close());
    std::fclose(file);
    WavContent c;
    ASSERT_TRUE(ReadWav(path, c));
    EXPECT_EQ(c.samples, std::string("\x01\x02\x03\x04"));
    std::remove(path.c_str());
}

TEST(Sink, AWaitingEngineIsWokenOnceHalfTheBufferHasPlayed) {
    std::atomic<int> wakes{0};
    SinkOptions o;
    o.rate = 8000;
    o.bufferBytes = 1600; // 100 ms
    AudioSink sink(o, [&] { ++wakes; });
    sink.handle(Sent(wire::MSG_NEED_TEXT)); // idle: nothing due, no wake
    sink.handle(Block(wire::COPYDATA_SAMPLES, 1600));
    const auto start = std::chrono::steady_clock::now();
    sink.handle(Sent(wire::MSG_NEED_TEXT));
    sink.handle(Sent(wire::MSG_NEED_TEXT)); // one wake for both
    while (wakes.load() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_GE(waited, std::chrono::milliseconds(45)); // 800 bytes had to play first
}

TEST(Sink, AnUnpacedSinkWakesAWaitingEngineAtOnce) {
    // The clock stands still: only a wake due now can go out.
    for (bool paced : {false, true}) {
        std::atomic<int> wakes{0};
        SinkOptions o;
        o.paced = paced;
        AudioSink sink(o, [&] { ++wakes; }, [] { return int64_t{1000}; });
        sink.textSent();
        sink.handle(Block(wire::COPYDATA_SAMPLES, 16));
        sink.handle(Sent(wire::MSG_NEED_TEXT));
        const auto start = std::chrono::steady_clock::now();
        while (wakes.load() == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::milliseconds(paced ? 100 : 5000))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(wakes.load(), paced ? 0 : 1) << (paced ? "paced" : "unpaced");
    }
}

// ---- the protocol over a real channel, with the waveout task ----

constexpr SycModule kWaveoutRow = WaveoutRow();
const SycModule kUpRow{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "up 1.0"};

// SignalFormat: rate, 2 bytes a sample, 1, 16 bits, 1, linear coding 3, 1.
std::vector<uint8_t> SignalFormat8k() {
    std::vector<uint8_t> p;
    for (uint32_t v : {8000u, 2u, 1u, 16u, 1u, 3u, 1u})
        for (int i = 0; i < 4; ++i)
            p.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return p;
}

// PhoneSync of one code: phoneme, sample count, sync code, zero data.
std::vector<uint8_t> Sync(char phoneme, uint16_t samples, uint16_t code) {
    std::vector<uint8_t> p(28, 0);
    p[0] = static_cast<uint8_t>(phoneme);
    p[1] = ' ';
    p[2] = static_cast<uint8_t>(samples);
    p[3] = static_cast<uint8_t>(samples >> 8);
    p[4] = static_cast<uint8_t>(code);
    return p;
}

std::unique_ptr<platform::ipc::Channel> gEngineEnd;
platform::ipc::AutoResetEvent gWake;

class OverChannel : public ::testing::Test {
  protected:
    TestPacing tp;
    std::unique_ptr<platform::ipc::Channel> clientEnd;
    std::thread pump;
    std::unique_ptr<AudioSink> sink; // outlives the pump that calls it
    SykTask up, down;

    void SetUp() override {
        int sv[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
        gEngineEnd = std::move(platform::ipc::Channel::adopt(platform::ipc::UniqueFd(sv[0])).value);
        clientEnd = std::move(platform::ipc::Channel::adopt(platform::ipc::UniqueFd(sv[1])).value);
        tp.pacing->setClockSource(nullptr); // real time
        AudioOutHost h;
        h.clientWindow = [](void*) -> int64_t { return FakeClient::kWindow; };
        // The client link's wait: tell the client, then wait for its wake.
        h.waitForClient = [](void*) {
            gEngineEnd->post(FakeClient::kWindow, wire::MSG_NEED_TEXT, 0, 0);
            gWake.wait(wire::kWaitForClientMs);
        };
        h.pacing = tp.pacing.get();
        SetAudioOutHost(&h);
        AudioOutUseChannel(gEngineEnd.get());

        up.taskName = "up";
        up.module = &kUpRow;
        down.taskName = "waveout";
        down.module = &kWaveoutRow;
        down.inMethod = SYC_ITF_BUFT;
        ASSERT_EQ(SycOpenInput(&down, ""), 1);
        SykWireRing(&up, &down);
        char name[] = "waveout";
        char* argv[] = {name};
        ASSERT_EQ(WaveoutInit(&down, nullptr, 1, argv, nullptr), 1);
    }
    void TearDown() override {
        WaveoutClose(&down);
        SycCloseInput(&down);
        SetAudioOutHost(nullptr);
        AudioOutUseChannel(nullptr);
        clientEnd->shut_down();
        if (pump.joinable()) pump.join();
        sink.reset();
        gEngineEnd.reset();
    }
    void serve(SinkOptions o) {
        sink = std::make_unique<AudioSink>(o, [] { gWake.set(); });
        ASSERT_TRUE(sink->open());
        pump = std::thread([this] {
            Message m;
            while (clientEnd->receive(m, -1) == platform::ipc::Status::Ok)
                clientEnd->reply(m, sink->handle(m));
        });
    }
    void put(int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        SycPut(&up, &it);
    }
    void putPayload(int kind, const std::vector<uint8_t>& bytes) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.length = static_cast<int16_t>(bytes.size());
        it.data = const_cast<uint8_t*>(bytes.data());
        SycPut(&up, &it);
    }
    void putSamples(const std::vector<uint8_t>& bytes) {
        SycItem it;
        it.kind = SYC_SIG;
        it.length = static_cast<int16_t>(bytes.size());
        it.data = const_cast<uint8_t*>(bytes.data());
        SycPut(&up, &it);
    }
    void runUntilDry() {
        down.goCount = 0;
        down.maxGo = -1;
        down.maxNext = -1;
        WaveoutExec(&down);
    }
};

TEST_F(OverChannel, SamplesReachTheWavFileAtThePaceOfPlayback) {
    SinkOptions o;
    o.rate = 8000;
    o.bufferBytes = 4000; // 250 ms
    o.wavPath = TempPath("channel.wav");
    serve(o);

    std::vector<int16_t> tone;
    for (int i = 0; i < 1600; ++i)
        tone.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.3)));
    const std::vector<uint8_t> toneBytes = Samples16(tone);
    // As the synthesis sends them: the signal format, then each stretch's
    // synchronisation record before its samples or its pause.
    putPayload(SYC_C_SIG, SignalFormat8k());
    putPayload(SYC_PHO_SYNC, Sync('#', 2400, 1));
    put(SYC_SIL, 300);
    putPayload(SYC_PHO_SYNC, Sync('a', 1600, 2));
    putPayload(SYC_SIG, toneBytes);
    putPayload(SYC_PHO_SYNC, Sync('#', 1600, 1));
    put(SYC_SIL, 200);
    put(SYC_FLUSH, 0);
    runUntilDry();
    ASSERT_TRUE(sink->waitForEnds(1, 10000));
    ASSERT_TRUE(sink->close());

    WavContent w;
    ASSERT_TRUE(ReadWav(o.wavPath, w));
    std::remove(o.wavPath.c_str());
    ASSERT_EQ(w.samples.size(), 4800u + 3200u + 3200u); // 300 ms, the tone, 200 ms
    EXPECT_EQ(w.samples.substr(0, 4800), std::string(4800, '\0'));
    EXPECT_EQ(w.samples.substr(4800, 3200),
              std::string(reinterpret_cast<const char*>(toneBytes.data()), toneBytes.size()));
    EXPECT_EQ(w.samples.substr(8000), std::string(3200, '\0'));
    EXPECT_EQ(sink->ends(), 1);
    // The phoneme positions fall where their samples lie in the stream.
    std::vector<std::pair<char, uint32_t>> positions;
    for (const SinkEvent& e : sink->events()) {
        if (e.kind != wire::COPYDATA_PHONEME_POS) continue;
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
        ASSERT_TRUE(r.has_value());
        positions.emplace_back(r->phoneme[0], r->position);
    }
    EXPECT_EQ(positions,
              (std::vector<std::pair<char, uint32_t>>{{'#', 0}, {'a', 4800}, {'#', 8000}}));
    // 700 ms of audio through a 250 ms buffer: the end cannot come before
    // about 450 ms of playback.
    EXPECT_GE(sink->lastEndMs() - sink->firstSampleMs(), 400);
}

TEST_F(OverChannel, AfterTheClientHangsUpSendsFailAndTheTaskGoesOn) {
    SinkOptions o;
    serve(o);
    clientEnd->shut_down();
    // Once the engine's end has seen it go (a record posted before that is
    // only queued, and its fault comes with the batch's send).
    for (int i = 0; i < 500 && !gEngineEnd->hung_up(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(gEngineEnd->hung_up());
    putSamples(std::vector<uint8_t>(20000, 1));
    put(SYC_NOTIF, 3);
    down.goCount = 0;
    down.maxGo = 4;
    down.maxNext = -1;
    WaveoutExec(&down);
    EXPECT_EQ(AudioOut()->lastSendResult, AUDIO_E_FAIL);
    EXPECT_EQ(AudioOut()->sentPos, 0u); // no room was ever reported
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(AudioOut()->fifo.count(), 0u);
}

} // namespace
