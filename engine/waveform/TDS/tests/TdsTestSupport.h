// Fixture of the synthesis tests: static data in plain mode with the window
// table built, a synthesis context whose `put` hook collects every item the
// task would send downstream, a 16 kHz linear dictionary, and builders of
// the SYC_UAC_REF and SYC_UAC_FAC payloads as the regulator lays them out.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "stad/SycStatic.h"
#include "syk/SycMessage.h"
#include "tds/TdsSynthesis.h"

// A copy of one item sent downstream, still readable after the item itself has been released. The
// accessors read little-endian values and check no bounds, so a test must know that the payload
// reaches past `off`.
struct Collected {
    int kind = 0;
    uint32_t value = 0;
    std::vector<uint8_t> bytes;
    int16_t i16(int off) const { return static_cast<int16_t>(bytes[off] | bytes[off + 1] << 8); }
    int32_t i32(int off) const {
        return static_cast<int32_t>(bytes[off] | bytes[off + 1] << 8 | bytes[off + 2] << 16 |
                                    static_cast<uint32_t>(bytes[off + 3]) << 24);
    }
};

// Where CollectPut stores its items. SetUp points it at the running test's `out_` and TearDown
// clears it, so the hook may only be called between the two.
inline std::vector<Collected>* gCollected = nullptr;

inline int CollectPut(TdsContext* ctx, SycItem* it) {
    Collected c;
    c.kind = it->kind;
    c.value = it->value;
    // A negative length marks an item that owns its data, and its magnitude is the byte count in
    // both cases.
    const int n = it->length < 0 ? -it->length : it->length;
    if (n > 0 && it->data) c.bytes.assign(it->data, it->data + n);
    gCollected->push_back(std::move(c));
    // The hook takes the item over as a real receiver would, so the bytes have to be copied before
    // this release.
    SycRelease(ctx->task, it);
    return n;
}

// The Put helpers overwrite bytes in place, low byte first, and never grow the vector, which must
// already have its final size.
inline void Put16(std::vector<uint8_t>& v, size_t at, int x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}
inline void PutF(std::vector<uint8_t>& v, size_t at, float f) {
    uint32_t b;
    // Copies the bit pattern, so the payload holds the float itself and not a converted integer.
    std::memcpy(&b, &f, 4);
    Put32(v, at, b);
}

// An owned item holding `bytes`.
inline SycItem OwnedItem(int kind, const std::vector<uint8_t>& bytes) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    // The negative length hands the allocated block over with the item: whoever accepts the item
    // must release it.
    it.length = static_cast<int16_t>(-static_cast<int>(bytes.size()));
    it.data = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(it.data, bytes.data(), bytes.size());
    return it;
}

// SYC_UAC_REF carrying its 16-bit signal inline.
inline std::vector<uint8_t> InlineRef(int32_t rate, const std::vector<int16_t>& signal) {
    // The layout is the reference kind at 0, the coding at 2, the rate at 4 and the samples from
    // 8. They are copied in the host's byte order, which matches the little-endian fields only on
    // a little-endian machine.
    std::vector<uint8_t> v(8 + 2 * signal.size());
    Put16(v, 0, TDS_REF_INLINE);
    Put16(v, 2, 3);
    Put32(v, 4, static_cast<uint32_t>(rate));
    std::memcpy(v.data() + 8, signal.data(), 2 * signal.size());
    return v;
}

// SYC_UAC_FAC for marks with one duration and pitch factor for every period.
inline std::vector<uint8_t> Frame(const std::vector<int32_t>& marks, float duration, float pitch,
                                  int link, const char* codes, int boundary = -1) {
    const int n = static_cast<int>(marks.size());
    // Bytes not written below stay zero, including the n 16-bit values at 12n + 8, which a test
    // sets to 1 for voiced periods. FacLength must be given the same boundary condition as the
    // writes below, or the codes would not fit exactly.
    std::vector<uint8_t> v(static_cast<size_t>(FacLength(n, boundary >= 0)));
    v[4] = 5;
    v[5] = static_cast<uint8_t>(link);
    Put16(v, 6, n);
    Put16(v, 14, boundary >= 0 ? 1 : 0);
    // n marks enclose n - 1 periods, so there is one duration and one pitch fewer than marks. For
    // n = 12 the durations start at 16, the pitches at 60, the marks at 104, the 16-bit values at
    // 152 and the tail at 176.
    for (int i = 0; i < n - 1; ++i) {
        PutF(v, 16 + 4 * i, duration);
        PutF(v, 16 + 4 * (n - 1) + 4 * i, pitch);
    }
    for (int i = 0; i < n; ++i)
        Put32(v, 8 * n + 8 + 4 * i, static_cast<uint32_t>(marks[i]));
    size_t at = 14 * n + 8;
    // A boundary of 0 is a real one, and only negative values mean none. When present, it pushes
    // the codes back by two bytes.
    if (boundary >= 0) {
        Put16(v, at, boundary);
        at += 2;
    }
    // Exactly four characters are copied, so `codes` must hold at least that many.
    std::memcpy(v.data() + at, codes, 4);
    return v;
}

// A voiced test signal: one pulse every `period` samples.
inline std::vector<int16_t> PulseTrain(int periods, int period, int amplitude) {
    // One period more than asked for is generated, so 40 periods of 100 give 4100 samples and
    // marks up to 4000 still have signal after them.
    std::vector<int16_t> s(static_cast<size_t>(periods * period + period));
    for (size_t i = 0; i < s.size(); ++i) {
        const int phase = static_cast<int>(i % static_cast<size_t>(period));
        // With an amplitude of 8000 the pulse falls from 8000 to 1000 in steps of 1000 over eight
        // samples, then a ripple between -80 and 80 fills the rest of the period.
        s[i] = static_cast<int16_t>(phase < 8 ? amplitude - phase * (amplitude / 8)
                                              : (phase % 5) * 40 - 80);
    }
    return s;
}

// Marks(12, 100, 100) gives 100, 200 up to 1200, which is eleven periods or 1100 samples of
// signal.
inline std::vector<int32_t> Marks(int count, int period, int first = 0) {
    std::vector<int32_t> m;
    for (int i = 0; i < count; ++i)
        m.push_back(first + i * period);
    return m;
}

class TdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        // The trace file is set before the window table is built, so the messages of the build are
        // in it too.
        SycSetTraceFile(trace_);
        SycSetProcessName("VUDU32");
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        gCollected = &out_;
        task_.taskName = "tds";
        ctx_.task = &task_;
        ctx_.put = CollectPut;
        SycStad w = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, TDS_WINDOW_ENTRY, nullptr);
        ASSERT_TRUE(w);
        int range[2] = {TDS_WINDOW_MIN, TDS_WINDOW_MAX};
        ASSERT_EQ(SycLoadStad(BuildWindowTable, SYC_ZONE_EXEC, w, range), 1);
        // The context can only attach the windows once the entry has been loaded by the call
        // above.
        ASSERT_TRUE(TdsAttachWindows(&ctx_, w));
        dict_.desc.rate = 16000;
        dict_.desc.coding = 3;
        ctx_.currentDict = &dict_;
        ctx_.voiceReady = 1;
        ctx_.currentVoice = 0;
        std::memcpy(ctx_.silenceCode, "##", 2);
        ASSERT_TRUE(TdsTakeBlock(&ctx_));
    }
    void TearDown() override {
        // Whatever the test left pending goes back first, while the static data and the trace file
        // still exist.
        TdsReleaseFrame(&ctx_, ctx_.newFrame);
        TdsReleaseFrame(&ctx_, ctx_.prevFrame);
        TdsReleaseSlot(&ctx_, ctx_.curRef);
        TdsReleaseSlot(&ctx_, ctx_.prevRef);
        SycRelease(&task_, &ctx_.blk.item);
        gCollected = nullptr;
        SycFreeInitStatic();
        SycFreeExecStatic();
        // The reporting must let go of the file before it is closed, or a later message would
        // write to a closed stream.
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
    }
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace_)) > 0)
            all.append(buf, n);
        // Going back to the end makes later messages append to the trace instead of overwriting
        // it, and C requires a reposition between reading and writing the same stream.
        std::fseek(trace_, 0, SEEK_END);
        return all;
    }
    int Feed(int kind, const std::vector<uint8_t>& payload) {
        SycItem it = OwnedItem(kind, payload);
        // Any kind other than SYC_UAC_REF is treated as a unit frame. The item is not released
        // here, and the return value is the handler's own.
        return kind == SYC_UAC_REF ? AcceptSignalRef(&ctx_, &it) : AcceptUnitFrame(&ctx_, &it);
    }
    int SamplesOut() const {
        int n = 0;
        for (const Collected& c : out_)
            if (c.kind == SYC_SIG) n += static_cast<int>(c.bytes.size() / 2);
        return n;
    }
    // The samples announced by the records. They equal SamplesOut for spoken phrases but exceed it
    // after a pause, which has records and no samples.
    int SyncSamples() const {
        int n = 0;
        for (const Collected& c : out_)
            if (c.kind == SYC_PHO_SYNC) n += c.i16(SYNC_OFF_SAMPLES);
        return n;
    }

    FILE* trace_ = nullptr;
    SykTask task_;
    // Holds pointers to `task_` and `dict_`, so all three must live equally long.
    TdsContext ctx_;
    TdsVoiceDict dict_;
    std::vector<Collected> out_;
};
