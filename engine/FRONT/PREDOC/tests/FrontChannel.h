// Test fixture of the front-end tasks: runs tasks of the engine's module
// table as the SYN set of a real task run, between the "null" row's plain
// input (each text line becomes a SYC_TXT item; "SYC_..." lines are items)
// and its plain output, whose item lines the test reads back. Voices and
// resources come from fixture files; the master stops the run when the
// channel's end is acknowledged, as it does for a finished text.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "modules/SonaroModules.h"
#include "stad/SycStatic.h"
#include "syk/SykRun.h"

namespace front_test {

inline SykChannelPlan gPlan;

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
    std::string name = std::string("/tmp/e6front_") + stem + "XXXXXX";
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

struct RunOptions {
    std::string voices = "voix.dsc";     // in the component's tests/data
    std::string resources;               // "" for none
    std::string taskParams;              // "prm" text of the SYN set
    std::vector<std::string> moduleArgs; // what follows /m
};

} // namespace front_test

class FrontChannel : public ::testing::Test {
  protected:
    using Options = front_test::RunOptions;

    // Runs `tasks` on `input` (the plain input file's text). Returns the
    // output's item lines; the run's trace stays in trace_.
    std::vector<std::string> Run(const std::vector<const char*>& tasks, const std::string& input,
                                 const Options& o = Options{}) {
        using namespace front_test;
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
        p.sets[SYK_SET_SYN].hasParams = !o.taskParams.empty();
        p.sets[SYK_SET_SYN].params = o.taskParams;
        p.sets[SYK_SET_OUT].scheduling = SYK_SCHED_EXTERN;
        p.sets[SYK_SET_OUT].taskCount = 1;
        p.sets[SYK_SET_OUT].moduleIds[0] = SycModuleId("null");
        p.sets[SYK_SET_OUT].lineMethod = SYC_ITF_PLAIN;
        p.sets[SYK_SET_OUT].lineName = out;
        gPlan = p;

        SykRunConfig cfg;
        cfg.modules = SonaroModuleTable();
        cfg.loaders.loadStatic = LoadStatic;
        cfg.loaders.loadResources = SycResourcesLoader;
        cfg.loaders.loadVoices = VoiceLoader;
        cfg.loaders.loadChannels = LoadPlan;
        cfg.loaders.finishStatic = FinishStatic;
        cfg.loaders.releaseStatic = ReleaseStatic;
        cfg.master.input = MasterInput;
        std::vector<std::string> args = {"VUDU32", "/e", tr, "/g", "2", "/v", Data(o.voices)};
        if (!o.resources.empty()) args.insert(args.end(), {"/r", Data(o.resources)});
        if (!o.moduleArgs.empty()) {
            args.push_back("/m");
            args.insert(args.end(), o.moduleArgs.begin(), o.moduleArgs.end());
        }
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        runResult_ = SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0,
                            SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0);
        trace_ = ReadAll(tr);
        std::vector<std::string> lines;
        std::istringstream os(ReadAll(out));
        for (std::string l; std::getline(os, l);)
            if (!l.empty()) lines.push_back(l);
        std::remove(in.c_str());
        std::remove(out.c_str());
        std::remove(tr.c_str());
        return lines;
    }

    static std::string Data(const std::string& name) {
        return std::string(VANTOR_TEST_DATA) + "/" + name;
    }

    // The lines of one kind only (by the name column).
    static std::vector<std::string> OfKinds(const std::vector<std::string>& lines,
                                            std::vector<std::string> kinds) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            for (const std::string& k : kinds)
                if (l.compare(0, k.size(), k) == 0 && (l.size() == k.size() || l[k.size()] == ' '))
                    out.push_back(l);
        return out;
    }

    // Lines with their runs of blanks made single ("SYC_PTM_WORD {a}").
    static std::vector<std::string> Compact(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            std::string c;
            for (char ch : l)
                if (!(ch == ' ' && !c.empty() && c.back() == ' ')) c += ch;
            while (!c.empty() && c.back() == ' ')
                c.pop_back();
            out.push_back(c);
        }
        return out;
    }

    int runResult_ = -1;
    std::string trace_;
};

// One task wired by hand between two rings, for inputs the plain input
// cannot carry (bytes 0 to 5, bookmarks): the items put upstream are read
// by one activation of the task's exec hook, which runs until its input
// is dry or it has exited; Take() then gives what it put, one text per item
// ("KIND=value" or "KIND:payload").
class WiredTask : public ::testing::Test {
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
        if (row_.close != nullptr && opened_) row_.close(&task_);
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
    // Loads the fixture files and opens the task of `row` for voice 0.
    void Open(const SycModule& row, const char* voices, const char* resources = nullptr) {
        if (resources != nullptr) {
            ASSERT_EQ(SycLoadResources(Data(resources).c_str()), 1);
        }
        ASSERT_EQ(VoiceLoad(Data(voices).c_str()), 1);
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
        uint8_t flags[SYK_VOICE_FLAGS] = {1};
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
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string s;
        char b[512];
        for (size_t n; (n = std::fread(b, 1, sizeof b, trace_)) > 0;)
            s.append(b, n);
        std::fseek(trace_, 0, SEEK_END);
        return s;
    }
    static std::string Data(const std::string& name) {
        return std::string(VANTOR_TEST_DATA) + "/" + name;
    }

    FILE* trace_ = nullptr;
    SycModule row_{};
    bool opened_ = false;
    SykTask up_, task_, down_;
};
