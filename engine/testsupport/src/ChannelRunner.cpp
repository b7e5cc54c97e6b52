// The channel runner: a one-channel plan handed to SykRun by its loaders,
// a master that acknowledges the run's commands and stops it at the end.
#include "sonaro_test/ChannelRunner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "RunMaster.h"
#include "stad/SycStatic.h"
#include "syk/SykRun.h"

namespace sonaro_test {
namespace {

// Runs a list of tasks as one channel between two plain item files and returns the run's status,
// its output lines and its trace. RunChannel writes the input file and leaves the plan in gPlan;
// SykRun then calls LoadPlan, which copies it out, as that loader is given no pointer to the spec.
// Because the plan is shared by the whole file, two runs must not overlap. The output and trace
// are read after SykRun returns and before the temporary files are removed.
SykChannelPlan gPlan;

bool LoadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = gPlan;
    return true;
}
void FinishStatic() {
    SycFreeInitStatic();
}
void ReleaseStatic() {
    VoiceReset();
    SycResetResources();
    SycFreeInitStatic();
    SycFreeExecStatic();
}

// The "null" sets at both ends carry the file names, and the set between them holds the tasks in
// the spec's order.
SykChannelPlan MakePlan(const ChannelSpec& spec, const std::string& in, const std::string& out) {
    SykChannelPlan p;
    p.sets[SYK_SET_IN].scheduling = SYK_SCHED_EXTERN;
    p.sets[SYK_SET_IN].taskCount = 1;
    p.sets[SYK_SET_IN].moduleIds[0] = SycModuleId("null");
    p.sets[SYK_SET_IN].lineMethod = SYC_ITF_PLAIN;
    p.sets[SYK_SET_IN].lineName = in;
    p.sets[SYK_SET_SYN].scheduling = SYK_SCHED_STANDARD;
    p.sets[SYK_SET_SYN].taskCount = static_cast<int>(spec.tasks.size());
    for (size_t i = 0; i < spec.tasks.size(); ++i) {
        p.sets[SYK_SET_SYN].moduleIds[i] = SycModuleId(spec.tasks[i]);
        // Each id is stored twice, in the set's task list and in the plan's module rows. Both use
        // the index i, which also picks the row of moduleVoices, so the three must stay in step.
        p.moduleIds[i] = SycModuleId(spec.tasks[i]);
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            p.moduleVoices[i][v] = v == 0 ? 1 : 2;
    }
    p.moduleRows = static_cast<int>(spec.tasks.size());
    // These are the same flags as in the module rows above: 1 for voice 0 and 2 for the others.
    for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
        p.sets[SYK_SET_SYN].voiceFlags[v] = v == 0 ? 1 : 2;
    p.sets[SYK_SET_SYN].hasParams = !spec.taskParams.empty();
    p.sets[SYK_SET_SYN].params = spec.taskParams;
    p.sets[SYK_SET_OUT].scheduling = SYK_SCHED_EXTERN;
    p.sets[SYK_SET_OUT].taskCount = 1;
    p.sets[SYK_SET_OUT].moduleIds[0] = SycModuleId("null");
    p.sets[SYK_SET_OUT].lineMethod = SYC_ITF_PLAIN;
    p.sets[SYK_SET_OUT].lineName = out;
    return p;
}

} // namespace

std::string TempName(const char* stem) {
    std::string name = std::string("/tmp/sonaro_test_") + stem + "XXXXXX";
    // mkstemp replaces the X's in place and creates the file, which keeps the name taken after the
    // descriptor is closed. If it fails, the name is returned without a file behind it.
    const int fd = mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    return name;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

ChannelResult RunChannel(const ChannelSpec& spec) {
    const std::string in = TempName("in"), out = TempName("out"), tr = TempName("trace");
    // The unnamed stream is closed at the end of this statement, so the input is completely
    // written before the run opens it.
    std::ofstream(in, std::ios::binary) << spec.input;
    gPlan = MakePlan(spec, in, out);

    SykRunConfig cfg;
    cfg.modules = spec.table;
    cfg.loaders.loadStatic = LoadStaticOnly;
    cfg.loaders.loadResources = SycResourcesLoader;
    cfg.loaders.loadVoices = VoiceLoader;
    cfg.loaders.loadChannels = LoadPlan;
    cfg.loaders.finishStatic = FinishStatic;
    cfg.loaders.releaseStatic = ReleaseStatic;
    cfg.master.input = AckAndStopMaster;
    std::vector<std::string> args = {"VUDU32", "/e", tr, "/g", "2", "/v", spec.voices};
    if (!spec.resources.empty()) args.insert(args.end(), {"/r", spec.resources});
    if (!spec.moduleArgs.empty()) {
        args.push_back("/m");
        args.insert(args.end(), spec.moduleArgs.begin(), spec.moduleArgs.end());
    }
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until SykRun returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // The closing null is not counted in the argument count, which comes from args.
    argv.push_back(nullptr);
    ChannelResult r;
    r.status = SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0,
                      SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0);
    r.trace = ReadAll(tr);
    std::istringstream os(ReadAll(out));
    for (std::string l; std::getline(os, l);)
        if (!l.empty()) r.lines.push_back(l);
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(tr.c_str());
    return r;
}

// A run of spaces becomes one and trailing spaces go, but a leading run still leaves one: "  a   b
// " gives " a b".
std::vector<std::string> Compact(const std::vector<std::string>& lines) {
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

} // namespace sonaro_test
