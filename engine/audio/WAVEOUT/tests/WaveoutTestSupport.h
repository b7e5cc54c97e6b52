// Helpers of the audio output's tests: a client window that records what
// the engine sends it and answers room and state queries as told, a test
// clock for the pacing on shared objects of the test's own names, and a
// trace file captured in memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AudioOut.h"
#include "AudioPacing.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/mapping.h"
#include "syk/SycMessage.h"

namespace wire = sonaro::wire;

// Routes reports into a temporary file for the life of the object.
class TraceCapture {
  public:
    TraceCapture() {
        SycResetReporting();
        file_ = std::tmpfile();
        SycSetTraceFile(file_);
    }
    ~TraceCapture() {
        SycSetTraceFile(nullptr);
        std::fclose(file_);
        SycResetReporting();
    }
    std::string text() {
        std::fflush(file_);
        long end = std::ftell(file_);
        std::string s(static_cast<size_t>(end), '\0');
        std::rewind(file_);
        size_t n = std::fread(s.data(), 1, s.size(), file_);
        s.resize(n);
        std::fseek(file_, 0, SEEK_END);
        return s;
    }

  private:
    FILE* file_;
};

// What the client window got, in order.
struct Received {
    uint32_t message = 0; // WM_COPYDATA (74) for a block
    int64_t wparam = 0;
    int64_t lparam = 0;
    uint32_t kind = 0; // the block's kind
    std::vector<uint8_t> data;
};

// The client window as a set of host hooks.
struct FakeClient {
    static constexpr int64_t kWindow = 0x57000001;
    int64_t window = kWindow;
    uint32_t roomReply = wire::room_reply(1 << 20, wire::kClientAcceptsData);
    uint32_t stateReply = wire::kClientAcceptsData;
    int sendError = 0; // non-zero: every plain send fails with it
    int copyError = 0; // non-zero: every block fails with it
    uint32_t reported = 0; // non-zero: the room the client has reported (a room reply)
    std::vector<Received> got;
    int waits = 0;
    int drops = 0;
    std::function<void()> onWait; // what a wait for the client lets happen

    AudioOutHost host(AudioPacing* pacing) {
        AudioOutHost h;
        h.ctx = this;
        h.clientWindow = [](void* c) { return static_cast<FakeClient*>(c)->window; };
        h.sendMessage = [](void* c, int64_t, uint32_t message, int64_t wparam, int64_t lparam, int,
                           int64_t* reply) {
            auto* f = static_cast<FakeClient*>(c);
            if (f->sendError != 0) return f->sendError;
            f->got.push_back({message, wparam, lparam, 0, {}});
            *reply = message == wire::MSG_AUDIO_ROOM    ? f->roomReply
                     : message == wire::MSG_AUDIO_STATE ? f->stateReply
                                                        : 1;
            return 0;
        };
        h.copyData = [](void* c, int64_t, uint32_t kind, const uint8_t* data, uint32_t size, int) {
            auto* f = static_cast<FakeClient*>(c);
            if (f->copyError != 0) return f->copyError;
            f->got.push_back({wire::WM_COPYDATA_MSG, 0, 0, kind, {data, data + size}});
            return 0;
        };
        h.waitForClient = [](void* c) {
            auto* f = static_cast<FakeClient*>(c);
            ++f->waits;
            if (f->onWait) f->onWait();
        };
        h.dropText = [](void* c) { ++static_cast<FakeClient*>(c)->drops; };
        h.reportedRoom = [](void* c, uint32_t* reply) {
            auto* f = static_cast<FakeClient*>(c);
            *reply = f->reported;
            return f->reported != 0;
        };
        h.pacing = pacing;
        return h;
    }

    std::vector<const Received*> blocks(uint32_t kind) const {
        std::vector<const Received*> out;
        for (const auto& r : got)
            if (r.message == wire::WM_COPYDATA_MSG && r.kind == kind) out.push_back(&r);
        return out;
    }
    std::vector<uint8_t> samples() const {
        std::vector<uint8_t> out;
        for (const Received* r : blocks(wire::COPYDATA_SAMPLES))
            out.insert(out.end(), r->data.begin(), r->data.end());
        return out;
    }
    int count(uint32_t message) const {
        int n = 0;
        for (const auto& r : got)
            n += r.message == message;
        return n;
    }
    // Index of the first message `message` in `got`, or -1.
    int indexOf(uint32_t message) const {
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i].message == message) return static_cast<int>(i);
        return -1;
    }
};

// Pacing on objects named after this test process, with a clock that
// moves only when the pacing sleeps (or the test moves it).
struct TestPacing {
    SycTimeStamp now{};
    std::vector<int64_t> sleeps;
    PacingClockSource source;
    std::string mutexFormat, mappingFormat;
    std::unique_ptr<AudioPacing> pacing;

    TestPacing() {
        static int serial = 0;
        const std::string tag = std::to_string(::getpid()) + "." + std::to_string(++serial);
        mutexFormat = "wvotest.m%d." + tag;
        mappingFormat = "wvotest.c%d." + tag;
        now.seconds = 1700000000;
        source.ctx = this;
        source.now = [](void* c, SycTimeStamp* out) { *out = static_cast<TestPacing*>(c)->now; };
        source.sleepMs = [](void* c, int64_t ms) {
            auto* p = static_cast<TestPacing*>(c);
            p->sleeps.push_back(ms);
            p->advance(ms);
        };
        pacing = make();
    }
    ~TestPacing() {
        pacing.reset();
        for (int ch = 0; ch < PACING_CHANNELS; ++ch) {
            platform::ipc::SharedMapping::unlink_named(name(mutexFormat, ch));
            platform::ipc::SharedMapping::unlink_named(name(mappingFormat, ch));
        }
    }
    // Another process's view of the same objects.
    std::unique_ptr<AudioPacing> make() {
        auto p = std::make_unique<AudioPacing>(mutexFormat.c_str(), mappingFormat.c_str());
        p->setClockSource(&source);
        return p;
    }
    void advance(int64_t ms) {
        int64_t total = now.milliseconds + ms;
        now.seconds += static_cast<int32_t>(total / 1000);
        now.milliseconds = static_cast<uint16_t>(total % 1000);
    }
    static std::string name(const std::string& format, int channel) {
        char buf[128];
        std::snprintf(buf, sizeof buf, format.c_str(), channel);
        return buf;
    }
    // The process's own clock, in ms ahead of now.
    int64_t ownPendingMs() const {
        const auto& r = pacing->ownClock();
        return (static_cast<int64_t>(r.seconds) - now.seconds) * 1000 + r.milliseconds -
               now.milliseconds;
    }
    // The clock as stored in the shared mapping of `channel`, in ms ahead of now.
    int64_t pendingMs(int channel = 0) {
        bool created = false;
        auto m = platform::ipc::SharedMapping::open_named(name(mappingFormat, channel),
                                                          wire::kPacingClockSize, created);
        if (!m.ok()) return -1;
        auto r = wire::decode_pacing_clock(std::span<const std::byte, wire::kPacingClockSize>(
            m.value.bytes().data(), wire::kPacingClockSize));
        return (static_cast<int64_t>(r.seconds) - now.seconds) * 1000 + r.milliseconds -
               now.milliseconds;
    }
};

// A SYC_SIL item of `ms` and a SYC_SIG item over `bytes`.
inline SycItem PauseItem(uint32_t ms) {
    SycItem it;
    it.kind = SYC_SIL;
    it.value = ms;
    return it;
}
inline SycItem SamplesItem(std::vector<uint8_t>& bytes) {
    SycItem it;
    it.kind = SYC_SIG;
    it.length = static_cast<int16_t>(bytes.size());
    it.data = bytes.data();
    return it;
}

inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& values) {
    std::vector<uint8_t> out;
    for (int16_t v : values) {
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v)));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    return out;
}
inline int16_t SampleAt(const std::vector<uint8_t>& bytes, size_t i) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
}
