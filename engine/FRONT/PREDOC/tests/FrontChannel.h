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
inline void FinishStatic() { SycFreeInitStatic(); }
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
            for (int v = 0; v < SYK_VOICE_FLAGS; ++v) p.moduleVoices[i][v] = v == 0 ? 1 : 2;
        }
        p.moduleRows = static_cast<int>(tasks.size());
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v) p.sets[SYK_SET_SYN].voiceFlags[v] = v == 0 ? 1 : 2;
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
        for (auto& a : args) argv.push_back(a.data());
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

    static std::string Data(const std::string& name) { return std::string(VANTOR_TEST_DATA) + "/" + name; }

    // The lines of one kind only (by the name column).
    static std::vector<std::string> OfKinds(const std::vector<std::string>& lines, std::vector<std::string> kinds) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            for (const std::string& k : kinds)
                if (l.compare(0, k.size(), k) == 0 && (l.size() == k.size() || l[k.size()] == ' ')) out.push_back(l);
        return out;
    }

    // Lines with their runs of blanks made single ("SYC_PTM_WORD {a}").
    static std::vector<std::string> Compact(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            std::string c;
            for (char ch : l)
                if (!(ch == ' ' && !c.empty() && c.back() == ' ')) c += ch;
            while (!c.empty() && c.back() == ' ') c.pop_back();
            out.push_back(c);
        }
        return out;
    }

    int runResult_ = -1;
    std::string trace_;
};
