// The rgl task (row 15 of the module table): the pitch and duration
// regulator between the unit matcher and tds. It stores the phone targets
// (SYC_PHO) of the next unit list, fetches the pieces of every unit
// (SYC_UAC_ID) from the voice's segmentation files, turns targets into
// samples and periods through the voice's prosody and the in-text
// parameters, spreads each phone's target over the analysis periods of the
// two pieces that realise it, and sends tds one SYC_UAC_FAC per piece,
// preceded by a SYC_UAC_REF whenever the way to the signal changes. Parts
// of pauses are absorbed by the neighbouring pieces; the rest goes on as
// SYC_SIL.
//
// States:   no voice --init / SYC_VOX / SYC_INT_RESET: RglSelectVoice--> voice
//           within a voice:  no list --SYC_UAC_ID (after a SYC_PHO)--> list
//           stored; list --SYC_UAC_ID: RglUnitStep, the new list stored-->
//           list; list --SYC_SIL/SYC_VOX/SYC_SGM/SYC_FLUSH/SYC_NIP/SYC_FIN:
//           RglUnitStep, list forgotten--> no list.
// Options (upper case): /@ name  speech-signal file read by the task itself
// (large files stay on disk), /C [n] parts whose signal tds keeps (6 without
// a number), /H start without a voice, /Q ignore the targets.
//
// Signal references: type 0 frames carry in `signalAt` the offset of the
// piece's first signal byte in static-data zone 0 (the engine keeps offsets,
// never addresses); type 2 frames the byte offset in the part's signal; type
// 4 references carry the piece's bytes. Synthesis thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stad/SycStatic.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"
#include "syndico/SynDict.h"

constexpr int RGL_EXIT = 1760;
constexpr int RGL_EXIT_BUFFER = 1776;
constexpr int RGL_MAX_PHONES = 16;
constexpr int RGL_MAX_PARTS = 10;
constexpr int RGL_MAX_MARKS = 1000;
constexpr int RGL_LIST_BYTES = 204;
constexpr int RGL_MAX_LIST = 50;
constexpr int RGL_QUEUE_SLOTS = 21;
constexpr int RGL_MAX_VOICES = 36;
constexpr int RGL_SEG_RECORD = 2112;

// A dictionary of the task (one per descriptor file).
struct RglDict {
    SynDescriptor desc;
    std::string path;
    bool onDemand = true;
    int32_t per10ms = 0, per100ms = 0;
    SycStad seg[5];
    SycStad signal[5]; // parts the task reads itself (none below residentParts)
};

// Prosody of one handled voice.
struct VoiceProsody {
    RglDict* dict = nullptr;
    double durPhone = 1, durPause = 1, aUpper = 1, aLower = 1, bUpper = 0, bLower = 0;
    int32_t breakpoint = -1;
};

struct PhoneTarget {
    int points = 0;                   // parts + 1, 0 for none
    int32_t dur[RGL_MAX_PARTS];       // ms, then samples
    int32_t pitch[RGL_MAX_PARTS + 1]; // Hz, then periods in samples (0 unvoiced)
    char code[3] = {' ', ' ', 0};
    bool converted = false;
};

struct UnitPiece {
    bool none = true;
    int32_t offset = 0, length = 0; // signal bytes
    int part = 0;
    int n = 0, k = 0;
    std::vector<int32_t> marks;
    std::vector<int16_t> voiced;
    std::vector<float> durFactor, pitchFactor; // per analysis period
    int32_t firstFrame = 0;
    int skip = 0;
    void clear() {
        none = true;
        n = k = 0;
        marks.clear();
        voiced.clear();
        durFactor.clear();
        pitchFactor.clear();
    }
};

struct RglContext;
using RglPutHook = int (*)(RglContext* ctx, SycItem* item);

struct RglContext {
    SykTask* task = nullptr;
    RglPutHook put = nullptr; // null: SycPut on the task
    int standardVoice = 0;
    int voiceHandled[RGL_MAX_VOICES] = {};
    int voiceReady = 0;
    int currentVoice = -1;
    RglDict* currentDict = nullptr;
    SycItem queue[RGL_QUEUE_SLOTS];
    int queueHead = 0, queueCount = 0;
    int32_t pendingPause = 0;
    uint8_t list[RGL_LIST_BYTES] = {};
    int listN = 0;
    PhoneTarget phones[RGL_MAX_LIST + 1]; // a slot per phone of the longest list; 16 stored at most
    int phoneCount = 0;
    UnitPiece pieces[2];
    UnitPiece* A = &pieces[0];
    UnitPiece* B = &pieces[1];
    bool refPending = true;
    std::vector<uint8_t> work;
    VoiceProsody prosody[RGL_MAX_VOICES];
    std::vector<std::unique_ptr<RglDict>> dictionaries;
    int residentParts = 0;
    bool ignoreTargets = false;
    std::string signalName;
    bool holdVoices = false;
    double durPhone = 1, durPause = 1;
    double aUpper = 1, aLower = 1, bUpper = 0, bLower = 0;
    int32_t breakpoint = -1;
    int applyVoiceProsody = 1;
    double pitchRef = 1, durRef = 1;
    double pitchRatio = 1, speedRatio = 1;
};

// Hooks.
int RglInit(SykTask* task, const uint8_t* voiceCodes, int argc, char** argv, void* reserved);
int RglExec(SykTask* task);
int RglClose(SykTask* task);
int RglInterrupt(SykTask* task, int kind, void* arg);

constexpr SycModule RglRow() {
    SycModule m;
    m.init = RglInit;
    m.exec = RglExec;
    m.close = RglClose;
    m.intr = RglInterrupt;
    m.name = "rgl 1.0.3 16/04/97 (pitch and duration regulator)";
    return m;
}

// Prosody (RglProsody.cpp).
// The voice's prosody from its voice record values and its descriptor.
void RglVoiceProsody(int32_t vMin, int32_t vMed, int32_t vMax, int32_t phoneRate, int32_t pauseRate,
                     const SynDescriptor& d, VoiceProsody* out);
void SetPitch(RglContext* ctx, double x);
void SetDuration(RglContext* ctx, double x);
int SetParam(RglContext* ctx, int id, int value, int persistent);
// Durations and pitch reset to the current voice, then scaled by the refs.
void RglResetProsody(RglContext* ctx);
// Converts the slots from the first not converted to n - 1.
void RglConvertTargets(RglContext* ctx, int n);
// Spreads `target` over a's periods from its k to its last mark and b's from
// its first mark to its k (either may be none).
void RglWarp(const PhoneTarget& target, UnitPiece* a, UnitPiece* b);

// Pieces and dictionaries (RglPieces.cpp).
RglDict* RglOpenDictionary(RglContext* ctx, const char* descriptorName);
int RglLoadVoice(RglContext* ctx, int voice);
int RglUnloadVoice(RglContext* ctx, int voice, int force);
// Piece i of a unit list (payload of a SYC_UAC_ID); 0, RGL_EXIT or
// RGL_EXIT_BUFFER after a message. A piece with fewer than 2 marks is none.
int RglFetchPiece(RglContext* ctx, const uint8_t* list, int i, UnitPiece* out);
// Unpacks a packed segmentation record of `size` bytes; false when it is
// malformed.
bool RglUnpackRecord(const uint8_t* rec, int size, int coding, int rate, int32_t* start,
                     int32_t* end, int32_t* first, int32_t* boundary, int32_t* last, int32_t* skip,
                     int32_t marks[256], int16_t voiced[256]);
// Where a packed segmentation does not fit its signal.
struct RglPackedFault {
    int part = 0;
    int32_t pos = 0, size = 0; // the record in the part's segmentation
    int64_t from = 0, to = 0;  // the signal bytes it names (0, 0: unreadable)
    bool unreadable = false;
};
// Walks the access cells (8 bytes each: record position, size, type =
// part, -1 none) and checks that every record of a part with a known
// signal size (sigBytes[part] >= 0) reads (`read` gives its bytes),
// unpacks and names signal bytes inside its part. False with the first
// fault. `parts` is at most 5.
using RglRecordReader = bool (*)(void* arg, int part, int64_t pos, int size, uint8_t* out);
bool RglPackedRecordsFit(const uint8_t* cells, size_t cellBytes, int parts, int coding, int rate,
                         const int64_t* sigBytes, RglRecordReader read, void* arg,
                         RglPackedFault* fault);

// The task (RglTask.cpp).
int RglSelectVoice(RglContext* ctx, int v);
void RglClear(RglContext* ctx);
int RglReset(RglContext* ctx, int v);
int RglPhoneIntake(RglContext* ctx, SycItem* item);
// The unit-list step for `item`; 0 or an exit code.
int RglUnitStep(RglContext* ctx, SycItem* item);
int RglPut(RglContext* ctx, SycItem* item);
