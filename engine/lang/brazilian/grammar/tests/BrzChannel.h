// Test fixture of the Brazilian grammar and prosody tasks: runs a channel
// of tasks through a real task run (SykRun), between the "null" row's plain
// input and output files. The plain input cannot carry word records or
// exception items, so a small feeder task of the tests ("brzfeed") turns
// text lines into them:
//   "#BRZ word|phonemes|syllables|stress|class"  -> SYC_BRZ_HLP record
//   "#EXC ortho|phone"                           -> SYC_EXCEPT item
// and passes every other item on. The master stops the run when the end of
// the channel is acknowledged. Shared by the grammar and prosody tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "bgra/BrzHlpRecord.h"
#include "itemtext/ItemText.h"
#include "stad/SycStatic.h"
#include "syk/SykRun.h"

namespace brz_test {

inline SykChannelPlan gPlan;

inline std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// The feeder's conversion of one text line; false when the line is plain text.
inline bool FeedLine(SykTask* t, const std::string& line, SycItem* out) {
    std::string l = line;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
        l.pop_back();
    if (l.rfind("#BRZ ", 0) == 0) {
        std::vector<std::string> f = Split(l.substr(5), '|');
        f.resize(5);
        SycItem rec;
        rec.kind = SYC_BRZ_HLP;
        rec.length = BRZ_HLP_SIZE;
        if (SycTake(t, &rec) < 0) return false;
        BrzHlpFill(rec.data, f[0], f[1], f[2], std::atoi(f[3].c_str()),
                   f[4].empty() ? 13 : std::atoi(f[4].c_str()));
        *out = rec;
        return true;
    }
    if (l.rfind("#EXC ", 0) == 0) {
        std::vector<std::string> f = Split(l.substr(5), '|');
        f.resize(2);
        *out = ExceptMake(t, "", f[1].c_str(), "", f[0].c_str(), "");
        return true;
    }
    return false;
}

inline int FeedExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
                break;
            }
            if (it.kind == SYC_FIN) {
                SykExit(t, static_cast<int>(it.value));
                break;
            }
            if (it.length != 0 && it.data == nullptr) SycKeep(t, &it);
            SycItem made;
            if (it.kind == SYC_TXT &&
                FeedLine(t,
                         std::string(reinterpret_cast<const char*>(it.data),
                                     static_cast<size_t>(it.length < 0 ? -it.length : it.length)),
                         &made)) {
                SycRelease(t, &it);
                SycPut(t, &made);
            } else {
                SycPut(t, &it);
            }
            if (it.kind == SYC_FLUSH) SykSegmentEnd(t);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

inline int FeedInit(SykTask*, const uint8_t*, int, char**, void*) {
    return 1;
}

constexpr SycModule FeederRow() {
    SycModule m;
    m.init = FeedInit;
    m.exec = FeedExec;
    m.name = "brzfeed 1.0 (test feeder)";
    return m;
}

constexpr SycModule NullRow() {
    SycModule m;
    m.name = "null";
    m.openIn = fopen_nos_in;
    m.closeIn = fclose_nos_in;
    m.get = fread_nos_item;
    m.read = fread_nos_data;
    m.openOut = fopen_nos_out;
    m.closeOut = fclose_nos_out;
    m.put = fwrite_nos_item;
    return m;
}

inline bool LoadStatic(const SykOptions&, bool* build) {
    *build = false;
    return SycLoadStatic(nullptr, nullptr, 0, 0) == 1;
}
inline bool LoadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = gPlan;
    return true;
}
inline void FinishStatic() {
    SycFreeInitStatic();
}
inline void ReleaseStatic() {
    VoiceReset();
    SycResetResources();
    SycFreeInitStatic();
    SycFreeExecStatic();
}
inline void MasterInput(void*, SycMasterMessage* m) {
    if (m->msgClass == SYC_CLASS_CMD) {
        SycMasterMessage cmd = *m;
        cmd.msgClass = SYC_CLASS_RQT;
        cmd.replyWanted = 0;
        SykMasterSend(&cmd);
    } else if (m->msgClass == SYC_CLASS_ACK && m->kind == SYC_RQ_MODE) {
        SycMasterMessage stop;
        stop.msgClass = SYC_CLASS_RQT;
        stop.kind = SYC_RQ_STOP;
        stop.routeA = 1;
        SykMasterSend(&stop);
    }
}

inline std::string TempName(const char* stem) {
    std::string name = std::string("/tmp/brz_") + stem + "XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    return name;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace brz_test

class BrzChannel : public ::testing::Test {
  protected:
    // Runs `tasks` (names of rows of `table`) on the plain input text with
    // the fixture voices and resources; returns the output's item lines
    // with runs of blanks made single.
    std::vector<std::string> Run(std::span<const SycModule> table,
                                 const std::vector<const char*>& tasks, const std::string& input,
                                 const std::string& resources = "rsrc.dsc",
                                 const std::string& voices = "voix.dsc") {
        using namespace brz_test;
        const std::string in = TempName("in"), out = TempName("out"), tr = TempName("trace");
        std::ofstream(in, std::ios::binary) << input;
        SykChannelPlan p;
        p.sets[SYK_SET_IN].scheduling = SYK_SCHED_EXTERN;
        p.sets[SYK_SET_IN].taskCount = 1;
        p.sets[SYK_SET_IN].moduleIds[0] = SycModuleId("null");
        p.sets[SYK_SET_IN].lineMethod = SYC_ITF_PLAIN;
        p.sets[SYK_SET_IN].lineName = in;
        p.sets[SYK_SET_SYN].scheduling = SYK_SCHED_STANDARD;
        p.sets[SYK_SET_SYN].taskCount = static_cast<int>(tasks.size());
        for (size_t i = 0; i < tasks.size(); ++i) {
            p.sets[SYK_SET_SYN].moduleIds[i] = SycModuleId(tasks[i]);
            p.moduleIds[i] = SycModuleId(tasks[i]);
            for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
                p.moduleVoices[i][v] = v == 0 ? 1 : 2;
        }
        p.moduleRows = static_cast<int>(tasks.size());
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            p.sets[SYK_SET_SYN].voiceFlags[v] = v == 0 ? 1 : 2;
        p.sets[SYK_SET_OUT].scheduling = SYK_SCHED_EXTERN;
        p.sets[SYK_SET_OUT].taskCount = 1;
        p.sets[SYK_SET_OUT].moduleIds[0] = SycModuleId("null");
        p.sets[SYK_SET_OUT].lineMethod = SYC_ITF_PLAIN;
        p.sets[SYK_SET_OUT].lineName = out;
        gPlan = p;

        SykRunConfig cfg;
        cfg.modules = table;
        cfg.loaders.loadStatic = LoadStatic;
        cfg.loaders.loadResources = SycResourcesLoader;
        cfg.loaders.loadVoices = VoiceLoader;
        cfg.loaders.loadChannels = LoadPlan;
        cfg.loaders.finishStatic = FinishStatic;
        cfg.loaders.releaseStatic = ReleaseStatic;
        cfg.master.input = MasterInput;
        std::vector<std::string> args = {"VUDU32", "/e", tr, "/g", "2", "/v", Data(voices)};
        if (!resources.empty()) args.insert(args.end(), {"/r", Data(resources)});
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        runResult_ = SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0,
                            SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0);
        trace_ = ReadAll(tr);
        std::vector<std::string> lines;
        std::istringstream os(ReadAll(out));
        for (std::string l; std::getline(os, l);) {
            std::string c;
            for (char ch : l)
                if (!(ch == ' ' && !c.empty() && c.back() == ' ')) c += ch;
            while (!c.empty() && c.back() == ' ')
                c.pop_back();
            if (!c.empty()) lines.push_back(c);
        }
        std::remove(in.c_str());
        std::remove(out.c_str());
        std::remove(tr.c_str());
        return lines;
    }

    static std::string Data(const std::string& name) {
        return std::string(VANTOR_TEST_DATA) + "/" + name;
    }

    int runResult_ = -1;
    std::string trace_;
};

// One task wired by hand between two rings, for what a channel run cannot
// reach (interrupts between items): Put() items upstream, Exec() runs the
// exec hook until its input is dry, Take() gives what it put, one text per
// item ("KIND=value" or "KIND:payload").
class BrzWired : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        SycSetTraceFile(trace_);
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        SycResetResources();
        VoiceReset();
    }
    void TearDown() override {
        if (opened_) row_.close(&task_);
        if (row_.gclose != nullptr && opened_) row_.gclose(0);
        SycCloseInput(&down_);
        SycCloseInput(&task_);
        VoiceReset();
        SycResetResources();
        SycFreeInitStatic();
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        SycResetReporting();
    }
    // Loads the fixture files and opens the task for voice 0 (others served).
    void Open(const SycModule& row) {
        ASSERT_EQ(SycLoadResources(Data("rsrc.dsc").c_str()), 1);
        ASSERT_EQ(VoiceLoad(Data("voix.dsc").c_str()), 1);
        row_ = row;
        for (SykTask* t : {&task_, &down_}) {
            t->inMethod = SYC_ITF_BUFT;
            ASSERT_EQ(SycOpenInput(t, ""), 1);
        }
        up_.outMethod = SYC_ITF_BUFT;
        task_.outMethod = SYC_ITF_BUFT;
        SykWireRing(&up_, &task_);
        SykWireRing(&task_, &down_);
        task_.module = &row_;
        task_.taskName = row_.name;
        uint8_t flags[SYK_VOICE_FLAGS];
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            flags[v] = v == 0 ? 1 : 2;
        if (row_.ginit) {
            ASSERT_EQ(row_.ginit(flags, 0, nullptr, nullptr), 1);
        }
        ASSERT_EQ(row_.init(&task_, flags, 0, nullptr, nullptr), 1);
        opened_ = true;
    }
    void Put(int kind, const std::string& payload) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.length = static_cast<int16_t>(payload.size());
        it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(payload.data()));
        ASSERT_GT(SycPut(&up_, &it), 0);
    }
    void PutInline(int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        ASSERT_GT(SycPut(&up_, &it), 0);
    }
    void Exec() {
        task_.maxGo = task_.maxNext = -1;
        task_.goCount = 0;
        row_.exec(&task_);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (;;) {
            SycItem it = SycGet(&down_);
            if (it.kind == SYC_NULL) break;
            std::string s = std::to_string(it.kind);
            if (it.length == 0) {
                out.push_back(s + "=" + std::to_string(it.value));
                continue;
            }
            const int n = SycKeep(&down_, &it);
            out.push_back(s + ":" +
                          std::string(reinterpret_cast<const char*>(it.data),
                                      n > 0 ? static_cast<size_t>(n) : 0));
            SycRelease(&down_, &it);
        }
        return out;
    }
    static std::string Data(const std::string& name) {
        return std::string(VANTOR_TEST_DATA) + "/" + name;
    }
    // A word record as the feeder makes it.
    static std::string Record(const std::string& word, const std::string& phonemes,
                              const std::string& syllables, int stress, int cls) {
        std::string r(BRZ_HLP_SIZE, '\0');
        BrzHlpFill(reinterpret_cast<uint8_t*>(r.data()), word, phonemes, syllables, stress, cls);
        return r;
    }

    FILE* trace_ = nullptr;
    SycModule row_{};
    bool opened_ = false;
    SykTask up_, task_, down_;
};
