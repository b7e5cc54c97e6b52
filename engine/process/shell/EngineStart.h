// The engine's start and the request handlers behind kestraCall: the voice
// selector of REQ_INIT, the settings it reads, the argument vector of the
// synthesis task, the synthesis thread that runs the pipeline, and the
// handlers of close, speak, status, speed, pitch, gain, pause, resume,
// purge and wake. The handlers run on the main thread and work on the
// client text link (engine/FRONT/WININ/ClientLink.h) under its lock.
//
// Synthesis thread:
//   REQ_INIT --EngineInit--> state 0 (init phase)
//     --init fails--> state -1, MSG_STATUS (0, 3), thread ends
//     --init done--> state 1, MSG_STATUS (0, 2) --exec, close--> MSG_STATUS (1, 1)
// A REQ_INIT while a thread is still alive is refused with MSG_STATUS
// (0, -5) and leaves the running pipeline alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GLOBAL/PROCESS/wire/engine_init_block.h"

constexpr int TASK_ARGS_MAX = 20;
constexpr int TASK_ARG_SIZE = 260;
constexpr int SPLIT_LINE_MAX = 1024;
constexpr int VOICE_SECTION_MAX = 48; // longer selectors keep the previous section
constexpr const char* TASK_NAME = "VUDU32";

// Init refused before a thread is started (MSG_STATUS (0, this)).
constexpr int32_t INIT_REFUSED_BUSY = -5;

// What REQ_INIT resolved, kept from one REQ_INIT to the next.
struct EngineStartSettings {
    std::string voiceSection;
    std::string dataDir;
    std::string customCmdLine;
    std::string errorFile;
    bool dicoFreq16 = false;
};

enum class TaskLineResult {
    Ok,
    NoVoiceMode, // a form-1 selector whose number names no row
    NoRoom,      // a custom line too long for the 20 entries with what /d needs
};

// Splits a command line in place as the engine always has (blanks, tabs,
// double quotes; see the .cpp); at most `maximum` words.
int SplitCommandLine(const char* line, std::vector<std::string>& words, int maximum);

// Steps 1 to 6 of EngineInit: the argument vector of the synthesis task
// for this init block (`block.valid` false: no valid block) and init flags.
// `cwd` is the directory of form-1 voice modes.
TaskLineResult BuildTaskCommandLine(const sonaro::wire::EngineInitBlock& block, uint32_t initFlags,
                                    const std::string& cwd, EngineStartSettings& settings,
                                    std::vector<std::string>& out);

// Status dispatcher of the synthesis thread: forwards MSG_STATUS (code,
// result) to the client thread.
using StatusDispatcher = void (*)(int32_t code, int32_t result);

// REQ_INIT. Returns 1; the thread (or the refusal) reports to the client.
int EngineInit(int64_t clientWindow, const sonaro::wire::EngineInitBlock& block, uint32_t initFlags,
               StatusDispatcher status);
// Ends the process's synthesis thread: the close is signalled and the
// thread joined when it ends within `wait_ms`; false when it is still
// running afterwards.
bool EngineStopThread(int wait_ms);
// The last argument vector EngineInit started a thread with (tests).
std::vector<std::string> EngineLastTaskLine();

// Request handlers. Each takes the client's instance value first, unused.
int EngineClose(uint32_t instance);
int SpeakText(uint32_t instance, const char* text, size_t length);
int GetEngineStatus(uint32_t instance);
int PushEngineCommand(uint32_t instance, int character, int32_t value);
int GetSpeed(uint32_t instance);
int SetSpeed(uint32_t instance, int32_t value);
int GetPitch(uint32_t instance);
int SetPitch(uint32_t instance, int32_t value);
int GetGain(uint32_t instance);
int SetGain(uint32_t instance, int32_t value);
int PauseSpeech(uint32_t instance);
int ResumeSpeech(uint32_t instance);
int PurgeSpeech(uint32_t instance);
int WakeEngine(uint32_t instance);

// Thread state: 0 starting, 1 init done, -1 init failed.
int EngineThreadState();
bool EngineThreadActive();
