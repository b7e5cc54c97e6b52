// SycMaster, the master command machine: the engine's control authority
// over the channel of tasks. It turns the client's command characters
// (taken from the client text link's command ring) into master messages,
// routes requests and acknowledgements between the application side and
// the kernel, and keeps for each of its three route slots a path whose
// state machine carries out replay ("retour"), spelling ("epellation"),
// notification marks, mode ends and the channel switch.
//
// Path states and the usual walks (the tables in SycMaster.cpp hold every
// transition):
//
//   INIT --CFLUX/FLUXM ack--> BASE
//   BASE --back/PARAM (Rpmrk)--> REPLAY_1 --MARK ack (Rpmem)--> REPLAY_2
//        --MEMO ack (Rpmod)--> REPLAY --MODE ack (Finmd)--> BASE
//   BASE --spell (Spmrk)--> SPELL_1 --MARK ack (Spmem)--> SPELL_2
//        --MEMO ack (Spmod)--> SPELL --MODE ack (FinSp)--> REPLAY_2 ...
//   BASE --notification mark (Gdmrk)--> NO_FACLT --MARK ack (Ntfmk)--> kept state
//   BASE --MODE ack of a flow's end (Finmd)--> FIN --FLUXM ack (Finch)--> path dropped,
//        STOP to the kernel when no path is left
//   any failure --> the saved state
//
// Runs on the synthesis thread only, from the run's periodic work (the
// kernel's SykMasterHooks); its state is global to the process.
#pragma once

#include <cstdint>

#include "syk/SycMessage.h"
#include "syk/SykRun.h"

// Path states.
enum MasterState : int32_t {
    MST_INIT = 0,
    MST_BASE = 1,
    MST_REPLAY = 2,
    MST_SPELL = 3,
    MST_HOLD = 4,
    MST_REPLAY_1 = 5,
    MST_SPELL_1 = 6,
    MST_REPLAY_2 = 7,
    MST_SPELL_2 = 8,
    MST_GUIDE = 9,
    MST_NO_FACLT = 10,
    MST_FIN = 11,
};
constexpr int MASTER_STATE_COUNT = 12;

// Path modes.
enum MasterMode : int32_t {
    MMD_FREE = 0,
    MMD_HOLD = 1,
    MMD_STANDARD = 2,
    MMD_PASS = 3,
    MMD_PAUSE = 4,
    MMD_REPLAY = 5,
    MMD_JUMP = 6,
    MMD_RAPIDE_AV = 7,
    MMD_RAPIDE_AR = 8,
    MMD_EPELLATION = 9,
    MMD_REPLAY_AFTER = 10,
};
constexpr int MASTER_MODE_COUNT = 11;

// Request kinds the master knows beyond the kernel's (SycMessage.h).
constexpr int SYC_RQ_BACK = 18;
constexpr int SYC_RQ_SPELL = 22;
constexpr int SYC_RQ_NOTIF_MARK = 23;
constexpr int SYC_RQ_MODE_END = 29; // the answer to the originator of a finished mode
constexpr int MASTER_KIND_COUNT = 29;

// Parameter ids of PARAM messages.
constexpr int MASTER_PARAM_PITCH = 10;
constexpr int MASTER_PARAM_DURATION = 11;
constexpr int MASTER_PARAM_GAIN = 12;
constexpr int MASTER_PARAM_ABS_DURATION = 16;
constexpr int MASTER_PARAM_ABS_SPEED = 17;
constexpr int MASTER_PARAM_ABS_PITCH = 18;
constexpr int MASTER_PARAM_ABS_GAIN = 20;

// Position units of marks and memo steps.
constexpr int MASTER_UNIT_WORD = 20;
constexpr int MASTER_UNIT_SPELL_FIRST = 24;
constexpr int MASTER_UNIT_SPELL_LAST = 25;
constexpr int MASTER_UNIT_GROUP = 40;

constexpr int MASTER_SLOTS = 3;
constexpr int MASTER_NAME_SIZE = 128;
constexpr int MASTER_DESCRIPTOR_WORDS = 11;

struct MasterPath {
    int16_t routeA = 0;     // the slot it answers to
    int16_t replyRoute = 0; // its creator: where and with which value it is told of its end
    int16_t replyValue = 0;
    int32_t inName = -1, outName = -1; // name table indexes
    int32_t previous = -1;             // the slot's earlier path, -1 none
    int32_t state = MST_INIT;
    int32_t mode = MMD_HOLD;
    SycTimeStamp markStamp{};
    int32_t memo = 0;
    int32_t spellMemo = 0;
    int32_t savedState = MST_BASE;
    int16_t savedRouteB = 0;
    int16_t savedReply = 0;
    SycTimeStamp notifStamp{};
    int32_t notifState = MST_BASE;
    int32_t notifValue = 0;
    int32_t doubleCount = 0;
    int32_t memoUsable = 0;
    int16_t pendingSeq = 0;
    int32_t paused = 0;
    int32_t switchState = 0; // 0 none, 1 a SWITCH1 is stored, 2 the FLUSW is out
    SycMasterMessage storedSwitch{};
};

// Mode descriptors (MODE request payloads) and the mode that follows each.
extern const int32_t kMasterModeDescriptor[MASTER_MODE_COUNT][MASTER_DESCRIPTOR_WORDS];
extern const int32_t kMasterNextMode[MASTER_MODE_COUNT];

// Empties the slots and name tables, records the channel's line names and
// creates the path of slot 2 in BASE with mode STANDARD. 1, or 0 when the
// path cannot be made.
int MasterInit(const char* inName, const char* outName);
int PathCreate(int replyRoute, int slot, const char* inName, const char* outName, int replyValue,
               int awaitedSeq);
int PathPop(int slot);
int ActivePaths();
// Takes one command from the command source and runs it.
void MasterPoll();
void MasterCommand(int character, int routeA, int routeC, const SycTimeStamp& stamp, int32_t value);
void MasterDispatch(SycMasterMessage* msg);

// The hooks the run calls (SykRunConfig::master).
SykMasterHooks SycMasterHooks();

// Where the master's messages go. The engine sends kernel-bound messages to
// SykMasterSend (the default), client-bound ones to the client text link
// (NotifyParam), and takes its commands from TakeCommand; tests put their
// own recorders here.
using MasterSink = void (*)(const SycMasterMessage* msg);
using MasterCommandSource = int (*)(int32_t* value);
void MasterSetTaskSink(MasterSink sink);
void MasterSetClientSink(MasterSink sink);
void MasterSetCommandSource(MasterCommandSource source);

// The current path of a slot, or null (tests, traces).
const MasterPath* MasterCurrentPath(int slot);
// The last sequence number handed out.
int MasterLastSequence();
// Whether the process has a numeric master link endpoint (option a);
// without one the end of the last path stops the run.
void MasterSetNumericEndpoint(bool numeric);
