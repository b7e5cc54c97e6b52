// Helpers of the kernel's tests: a trace file captured in memory, a master
// that records what the kernel sends it, and task records wired by hand.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "syk/SycItemRing.h"
#include "syk/SycMessage.h"
#include "syk/SykRun.h"
#include "syk/SykTask.h"

// Routes reports into a temporary file for the life of the object.
class TraceCapture {
  public:
    TraceCapture() {
        SycResetReporting();
        file_ = std::tmpfile();
        SycSetTraceFile(file_);
        SycSetProcessName("sonaro");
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

// Records every message the kernel hands to the master.
struct RecordingMaster {
    std::vector<SycMasterMessage> got;
    SykMasterHooks hooks;
    RecordingMaster() {
        hooks.ctx = this;
        hooks.input = [](void* ctx, SycMasterMessage* m) {
            static_cast<RecordingMaster*>(ctx)->got.push_back(*m);
        };
        SykSetMaster(&hooks);
    }
    ~RecordingMaster() { SykSetMaster(nullptr); }
    int count(int kind) const {
        int n = 0;
        for (const auto& m : got)
            n += m.kind == kind;
        return n;
    }
};

inline int payloadLe32(const SycMasterMessage& m, int off) {
    return static_cast<int>(static_cast<uint32_t>(m.payload[off]) |
                            (static_cast<uint32_t>(m.payload[off + 1]) << 8) |
                            (static_cast<uint32_t>(m.payload[off + 2]) << 16) |
                            (static_cast<uint32_t>(m.payload[off + 3]) << 24));
}
inline int payloadLe16(const SycMasterMessage& m, int off) {
    return static_cast<int16_t>(static_cast<uint16_t>(m.payload[off] | (m.payload[off + 1] << 8)));
}
