// Fuzz target of the engine's kernel files as the run's init reads them:
// the resource file, the voice file and the channel file, given in one
// input as three parts separated by a line "--". Each is loaded into plain
// static data, then everything the run asks of them is asked: resources by
// key, every voice record, the channel plan. Beyond "no crash": a channel
// plan never has more tasks than its table holds, and every voice loaded is
// found again by its name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "APPL/CHAN/Channels.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

int GInitOne(const uint8_t*, int, char**, void*) { return 1; }
void* OpenInNull(SykTask*, const char*, const char*) { return nullptr; }
SycItem GetNull(SykTask*, void*) { return SycItem{}; }

// The table of the channel tests: front-end and Brazilian tasks, an output.
const SycModule kModules[] = {
    {.ginit = GInitOne, .name = "wininput"},
    {.ginit = GInitOne, .name = "predoc  1.0\t05/27/99 (document pre-processing)"},
    {.ginit = GInitOne, .name = "ini"},
    {.ginit = GInitOne, .name = "abrev 1.0 03/02/99 (abbreviations)"},
    {.ginit = GInitOne, .name = "waveout", .openIn = OpenInNull},
    {.ginit = GInitOne, .name = "bppb   1.0     03/02/99 (pre-processing - brazilian)"},
    {.name = "null", .openIn = OpenInNull, .get = GetNull},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    std::string_view parts[3];
    vantor::fuzz::SplitParts(data, size, parts, 3);
    auto& scratch = vantor::fuzz::Scratch();
    const std::string rsrc = scratch.write("rsrc.dsc", parts[0]);
    const std::string voices = scratch.write("voix.dsc", parts[1]);
    const std::string channels = scratch.write("canaux.dsc", parts[2]);

    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    SycResetResources();
    VoiceReset();
    if (SycLoadResources(rsrc.c_str())) {
        char dir[SYC_PATH_MAX];
        for (const char* key : {"Syc", "CanauxDsc", "VoxDsc", "Morenda", "Lexique"})
            (void)GetResource(dir, "Syc", key, nullptr);
        (void)GetResource(nullptr, nullptr);
    }
    if (VoiceLoad(voices.c_str())) {
        SycVoice v;
        for (int i = 0; i < VoiceCount(); ++i) {
            if (!VoiceRecord(i, &v)) abort();
            if (VoiceFind(VoiceGet(i)) < 0) abort(); // every voice is found by its name
        }
        (void)VoiceDirectory();
    }
    const bool sections = parts[2].find("PROCES") != std::string_view::npos;
    const uint8_t* desc = SycLoadChannels(sections ? "VUDU32" : nullptr, channels.c_str(), kModules);
    if (desc != nullptr) {
        SykChannelPlan plan;
        SycChannelPlanFrom(desc, &plan);
        for (const SykSetPlan& set : plan.sets)
            if (set.taskCount < 0 || set.taskCount > SYK_MAX_TASKS) abort();
    }
    VoiceReset();
    SycResetResources();
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}
