// The task record, the module table row, and every stream and scheduling
// call a task makes. A task's exec hook is a loop on SykGo:
//
//     int MyExec(SykTask* t) {
//         for (;;) {
//             switch (SykGo(t)) {
//             case SYK_GO_READ: {            // 0
//                 SycItem it = SycGet(t);
//                 switch (it.kind) {
//                 case SYC_NULL: SykNullSeen(t); break;
//                 case SYC_FLUSH: case SYC_NIP: SycPut(t, &it); SykSegmentEnd(t); break;
//                 case SYC_FIN: SykExit(t, SYK_EXIT_CODE | it.value); break;
//                 default: SycKeep(t, &it); SycPut(t, &it); break;
//                 }
//                 break;
//             }
//             case SYK_GO_NEXT: SykCallNext(t); break;   // 2
//             case SYK_GO_LEAVE: return SykStatus(t);    // 3
//             default: report "Unknown SykGo return value \n", SykExit(t, 48);
//             }
//         }
//     }
//
// SykGo answers with the task's mode number when the task may read
// (STANDARD 0, CONTINUE 1, PASS 2 ...): PASS coincides with "run downstream"
// and PAUSE with "leave"; a task that does not handle the other reading
// modes treats them as unknown results.
//
// Everything runs on the synthesis thread; nothing is locked. Pointers in
// the record are real pointers: the record lives in memory only.
#pragma once

#include <cstdint>

#include "syk/SycItem.h"

struct SykTask;
class SycItemRing;

// Transfer methods of a task's input and output.
constexpr int SYC_ITF_SYC = 0;    // item stream file, blocking
constexpr int SYC_ITF_NBLK = 2;   // item stream file, plain reads
constexpr int SYC_ITF_PLAIN = 10; // the module's own transfer hooks
constexpr int SYC_ITF_BUFT = 50;  // ring between two tasks
constexpr int SYC_ITF_NULL = 99;  // nothing read, nothing written

// Sets.
constexpr int SYK_SET_IN = 0;
constexpr int SYK_SET_SYN = 1;
constexpr int SYK_SET_OUT = 2;

// Reading modes (SykTask::mode); SykModeName gives their names.
constexpr int SYK_MODE_STANDARD = 0;
constexpr int SYK_MODE_CONTINUE = 1;
constexpr int SYK_MODE_PASS = 2;
constexpr int SYK_MODE_PAUSE = 3;
constexpr int SYK_MODE_REPETITION = 4;
constexpr int SYK_MODE_SAUT = 5;
constexpr int SYK_MODE_RAPIDE_AV = 6;
constexpr int SYK_MODE_RAPIDE_AR = 7;
constexpr int SYK_MODE_EPELLATION = 8;

// Results of SykGo besides the mode numbers.
constexpr int SYK_GO_READ = 0;
constexpr int SYK_GO_NEXT = 2;
constexpr int SYK_GO_LEAVE = 3;

// Transient scheduling requests (SykTask::transient).
constexpr int SYK_TRANSIENT_NONE = 0;
constexpr int SYK_TRANSIENT_RESUME = 1;
constexpr int SYK_TRANSIENT_DRAIN = 2;
constexpr int SYK_TRANSIENT_STOP = 3;

// Status bits (SykTask::status); 16 or more stops the task's stream work.
constexpr int SYK_ST_PURGE_SEEK = 0x10; // purge seek, or data not acquired
constexpr int SYK_ST_INPUT_LOST = 0x40;
constexpr int SYK_ST_INPUT_READ = 0x50;
constexpr int SYK_ST_OUTPUT = 0x60;
constexpr int SYK_ST_NO_MEMORY = 0x70;
constexpr int SYK_ST_FAILED = 16;

// Exit code of a task that met an unexpected SykGo result.
constexpr int SYK_EXIT_BAD_GO = 48;

// Open flags (SycOpen): which master interrupts the task takes.
constexpr int SYC_OPEN_SYNCHRO = 1; // synchro, pause, resume
constexpr int SYC_OPEN_MARK = 2;
constexpr int SYC_OPEN_MEMO = 4;
constexpr int SYC_OPEN_MODE = 8;

// Interrupt kinds of the interrupt hook.
constexpr int SYC_INT_SYNCHRO = 0;
constexpr int SYC_INT_MARK = 1;
constexpr int SYC_INT_PAUSE = 2;
constexpr int SYC_INT_REPRISE = 3;
constexpr int SYC_INT_PARAM = 4; // argument: 272-byte parameter block
constexpr int SYC_INT_MEMO = 5;
constexpr int SYC_INT_CLEAR = 6;  // argument: int* purge identifier, or null
constexpr int SYC_INT_RESET = 7;  // voice switch, between tasks
constexpr int SYC_INT_RETURN = 8; // argument: the returned SycMasterMessage*

// Number of voice flags per set and per module row.
constexpr int SYK_VOICE_FLAGS = 36;

// Hooks of a module table row.
using SycGInitHook = int (*)(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
using SycInitHook = int (*)(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv,
                            void* reserved);
using SycExecHook = int (*)(SykTask* task);
using SycCloseHook = int (*)(SykTask* task);
using SycGCloseHook = void (*)(int row);
using SycIntrHook = int (*)(SykTask* task, int kind, void* arg);
// Transfer hooks (SYC_ITF_PLAIN); handles are the module's own objects.
using SycOpenInHook = void* (*)(SykTask* task, const char* name, const char* options);
using SycCloseInHook = void (*)(SykTask* task, void* handle);
using SycGetHook = SycItem (*)(SykTask* task, void* handle);
using SycReadHook = int (*)(SykTask* task, void* handle, int count, void* buffer);
using SycOpenOutHook = void* (*)(SykTask* task, const char* name);
using SycCloseOutHook = void (*)(SykTask* task, void* handle);
using SycPutHook = int (*)(SykTask* task, void* handle, SycItem* item);

// One row of the module table. Tables are constexpr arrays of rows, the
// "null" row last (see SykRun.h and engine/GLOBAL/MODULES).
struct SycModule {
    SycGInitHook ginit = nullptr; // null: treated as a function returning 1
    SycInitHook init = nullptr;
    SycExecHook exec = nullptr;
    SycCloseHook close = nullptr;
    SycGCloseHook gclose = nullptr; // null: nothing to do
    SycIntrHook intr = nullptr;
    const char* name = ""; // "name version date (description)"
    SycOpenInHook openIn = nullptr;
    SycCloseInHook closeIn = nullptr;
    SycGetHook get = nullptr;
    SycReadHook read = nullptr;
    SycOpenOutHook openOut = nullptr;
    SycCloseOutHook closeOut = nullptr;
    SycPutHook put = nullptr;
};

// The record of a running task; allocated and filled by the run.
struct SykTask {
    void* privateData = nullptr; // SycOpen
    const SycModule* module = nullptr;
    const char* taskName = ""; // the row's name text
    int32_t openFlags = 0;     // SYC_OPEN_* bits
    int32_t set = SYK_SET_IN;
    int32_t channel = 0;
    int32_t position = 0;
    int32_t* pauseFlag = nullptr; // the run's global pause flag
    int32_t inputDry = 0;
    int32_t getCount = 0;
    int32_t putCount = 0;
    int32_t goCount = 0;
    int32_t nextCalls = 0;
    int32_t maxGo = 0;
    int32_t maxNext = 0;
    int32_t segmentEnds = 0;
    int32_t nullSeen = 0;
    int32_t exits = 0;
    int32_t status = 0;
    int32_t freeRun = 0;
    int32_t mode = SYK_MODE_STANDARD;
    int32_t transient = SYK_TRANSIENT_NONE;
    int32_t smodOnEmpty = 0;
    int32_t inMethod = SYC_ITF_NULL;
    void* inStream = nullptr; // SycFileIn*, module handle or SycItemRing*
    int32_t inPending = -1;   // -1 while the input is closed
    int32_t outMethod = SYC_ITF_NULL;
    void* outStream = nullptr;    // SycFileOut*, module handle or the downstream ring
    int32_t outState = -1;        // -1 closed, 0 open
    SycExecHook nextGo = nullptr; // downstream exec hook; null for the last task
    SykTask* next = nullptr;      // downstream record
};

// Private data.
void* SycOpen(SykTask* task, int size, int flags);
void* SycGetPrivateData(SykTask* task);
int SycFreePrivateData(SykTask* task); // also the close hook of most modules
int SycSetInputMethod(SykTask* task, int flag);

// Stream calls. -1 is failure unless said otherwise.
SycItem SycGet(SykTask* task);
int SycRead(SykTask* task, void* buffer, int n);
int SycKeep(SykTask* task, SycItem* item);
int SycRelease(SykTask* task, SycItem* item);
int SycTake(SykTask* task, SycItem* item);
int SycTrunc(SykTask* task, SycItem* item, int n);
int SycPut(SykTask* task, SycItem* item);
int SycPurge(SykTask* task, int level);

// Opening and closing a task's streams by its methods (used by the run;
// tests may use them to wire tasks by hand). 1 on success, 0 on failure.
int SycOpenInput(SykTask* task, const char* name);
int SycCloseInput(SykTask* task);
int SycOpenOutput(SykTask* task, const char* name);
int SycCloseOutput(SykTask* task);
// Makes `upstream` write into `downstream`'s ring (downstream input must be
// an open SYC_ITF_BUFT stream).
void SykWireRing(SykTask* upstream, SykTask* downstream);

// Scheduling calls of the exec hook.
int SykGo(SykTask* task); // task may be null: periodic work only
void SykCallNext(SykTask* task);
void SykExit(SykTask* task, int code);
void SykNullSeen(SykTask* task);
void SykSegmentEnd(SykTask* task);
void SykClearCounts(SykTask* task);
int SykStatus(SykTask* task);

// Option reader: arguments beginning with '/'; a group of letters yields
// them one by one. Returns the letter (a blank for a lone "/"), or 0 at the
// end with *index set to argc. The value of an option is argv[*index + 1].
int SycGetOpt(int argc, char** argv, int* index);

// Names for traces.
const char* SykModeName(int mode); // "STANDARD" ... else "MODE INCONNU"
const char* SykSetName(int set);   // " in", "syn", "out"
