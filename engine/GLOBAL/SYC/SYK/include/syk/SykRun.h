// The task run: process options, init of the module table and the channel,
// the set scheduler with its periodic work and the master's commands, and
// close. One run per engine process, on the synthesis thread.
//
// The run takes everything outside the kernel through SykRunConfig: the
// module table (a constexpr array of SycModule rows, "null" last), the
// loaders of static data, resources, voices and the channel definition, and
// the master. The engine passes its real table (engine/GLOBAL/MODULES) and
// loaders; tests pass tables and masters of their own.
//
// Set states:  0 idle --SykOpenIn--> 1 independent / 2 most downstream
//              positive --task exit or STOP/FLUXM--> negative (stopped)
//              negative --REPRISE or MODE--> positive
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "syk/SycMessage.h"
#include "syk/SykTask.h"

constexpr int MAX_SYC_MODULE = 64;
constexpr int SYK_MAX_TASKS = 32; // per set
constexpr int SYK_MAX_TASK_ARGS = 16;

// Scheduling values of a set.
constexpr int SYK_SCHED_STANDARD = -1;
constexpr int SYK_SCHED_PASS = -2;
constexpr int SYK_SCHED_EXTERN = 0; // a positive value is a period in ms

// Phase bits of SykRun.
constexpr int SYK_PHASE_INIT = 1;
constexpr int SYK_PHASE_EXEC = 2;
constexpr int SYK_PHASE_CLOSE = 4;

// 32-bit module id of a task name: h = h * 32 + c over its (signed) bytes.
int32_t SycModuleId(const char* taskName);

// Process options read from the synthesis task's argument vector.
struct SykOptions {
    std::string processPath;    // /P
    std::string processPartner; // /p
    std::string resources;      // /r
    std::string channels;       // /c
    std::string voices;         // /v
    bool image = false;         // /d given
    std::string imageName;      // /d value ("shm" with two ids)
    long shmIds[2] = {0, 0};
    bool staticData = false; // /s given
    std::string staticFile;  // /s value
    long staticSizes[2] = {0, 0};
    std::string inputName;   // /i
    std::string outputName;  // /o
    bool versions = false;   // /w
    bool traceGiven = false; // /e
    std::string traceName;
    std::string masterA, masterU; // /a, /u
    int moduleArgc = 0;           // what follows /m (or the first non-option)
    char** moduleArgv = nullptr;
};

// One set of the parsed channel description.
struct SykSetPlan {
    int scheduling = SYK_SCHED_STANDARD;
    int taskCount = 0;
    int32_t moduleIds[SYK_MAX_TASKS] = {};
    std::string lineName; // input name for IN, output name for OUT
    int lineMethod = SYC_ITF_SYC;
    uint8_t voiceFlags[SYK_VOICE_FLAGS] = {};
    bool hasParams = false;
    std::string params; // parameter text of the set's tasks
};

// The parsed channel description the run executes.
struct SykChannelPlan {
    SykSetPlan sets[3];
    // Module-by-voice table: the voice flags each module's global init gets.
    int moduleRows = 0;
    int32_t moduleIds[MAX_SYC_MODULE] = {};
    uint8_t moduleVoices[MAX_SYC_MODULE][SYK_VOICE_FLAGS] = {};
};

// Loaders of the run's init (step by step as the run calls them). A null
// hook is a step that succeeds with nothing to do, except loadChannels,
// which a run cannot do without.
struct SykLoaderHooks {
    // Static data from /d, /s; sets *imageBuild in image-building mode.
    bool (*loadStatic)(const SykOptions& opts, bool* imageBuild) = nullptr;
    bool (*loadResources)(const SykOptions& opts) = nullptr;
    bool (*loadVoices)(const SykOptions& opts) = nullptr;
    // Fills `plan` from /p and /c (and builds the module version list).
    bool (*loadChannels)(const SykOptions& opts, std::span<const SycModule> modules,
                         SykChannelPlan* plan) = nullptr;
    void (*printVersions)() = nullptr; // /w
    void (*finishStatic)() = nullptr;  // end of the init
    bool (*saveImage)() = nullptr;     // exec in image-building mode
    void (*releaseStatic)() = nullptr; // close
    // Index of a voice name in the voice list, -1 when unknown (PURGE).
    int (*voiceFind)(const char* name) = nullptr;
};

// The master command machine as the kernel sees it.
struct SykMasterHooks {
    void* ctx = nullptr;
    // Connects at the start of exec (input and output line names). Non-zero: ok.
    int (*connect)(void* ctx, const char* inName, const char* outName) = nullptr;
    // Receives the kernel's requests (SycRequest) and acknowledgements (SycAck).
    void (*input)(void* ctx, SycMasterMessage* msg) = nullptr;
    // Reads the master's own link before the kernel flips its queue.
    void (*poll)(void* ctx) = nullptr;
    // Closes the master link's endpoints after the exec loop.
    void (*disconnect)(void* ctx) = nullptr;
};

struct SykRunConfig {
    std::span<const SycModule> modules; // the table, "null" row last
    SykLoaderHooks loaders;
    SykMasterHooks master;
    // Step run first by every SykGo (the audio output's queued sends).
    int (*scrute)(int flags) = nullptr;
    // Called once exec runs (SykRunning() true), before the first task.
    void (*onRunning)() = nullptr;
    bool tickEnabled = false; // master tick (period at most 100 ms)
    int tickPeriodMs = 100;
};

// The run: phases SYK_PHASE_* in one call or several. Init returns 1 on
// failure (trace file closed); otherwise 0. `config` must outlive the run.
int SykRun(const SykRunConfig* config, int argc, char** argv, int64_t clientWindow, int phases,
           int clientLink);
// Opens and wires the channel's streams; null names default to the sets'
// line names. 1 on success.
int SykOpenIn(const char* inputName, const char* outputName);

// State the rest of the engine reads.
bool SykRunning(); // set during exec
int64_t SykClientWindow();
int SykClientLinkFlag();
const SykOptions* SykRunOptions();
// The running tasks, for traces and tests (null when absent).
SykTask* SykRunTask(int set, int position);
int SykRunTaskCount(int set);
int SykSetState(int set);
// The run's copy of the module table (hooks completed by the run).
std::span<const SycModule> SykRunModules();

// The master hands a command to the kernel (copied into the current
// buffer of the double queue; DBGIT and DEBUG are handled at once).
void SykMasterSend(const SycMasterMessage* msg);
// Sets the master hooks outside a run (tests of the streams' requests).
void SykSetMaster(const SykMasterHooks* hooks);
// One round of the periodic work (run by every SykGo).
void SykPeriodicWork();
// The kernel's handling of one command ("RQT") or returned message
// ("RAK"); the periodic work calls it for each queued message. Returns the
// running flag.
bool SykHandleCommand(SycMasterMessage* msg);
// Trace of the task table (at the trace levels of the commands).
void SykTraceTaskTable();
