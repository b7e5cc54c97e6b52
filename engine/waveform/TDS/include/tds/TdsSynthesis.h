// The PSOLA synthesis of the tds task: its context (TdsContext), the window
// table, the planning of synthesis periods, the overlap-add of one period,
// the output blocks with their phoneme-synchronisation ring, the piece
// synthesis with its joins, the unit intake (signal references and unit
// frames) and the task's sound dictionaries.
//
// The task (TdsTask.cpp) drives it from its go loop; tests and the
// benchmark drive it directly with a context of their own and a `put` hook
// that collects what the task would send downstream.
//
// Items sent: SYC_SIG blocks of at most 16,000 16-bit samples, SYC_C_SIG
// (SignalFormat, 28 bytes), SYC_PHO_SYNC (PhoneSync, 28 bytes), each record
// just before the samples it describes. Every sample read from a unit's
// signal is bounds-checked (reads outside it give 0), because marks and
// offsets come from items. Synthesis thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stad/SycStatic.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"
#include "syndico/SynDict.h"

constexpr int TDS_EXIT = SYN_EXIT;
constexpr int TDS_BLOCK_SAMPLES = 16000;
constexpr int TDS_SYNC_RING = 128;
constexpr int TDS_MAX_PERIOD = 3200;
constexpr int TDS_WINDOW_MIN = 20;
constexpr int TDS_WINDOW_MAX = 400;
constexpr int TDS_MAX_VOICES = 36;
constexpr const char* TDS_WINDOW_ENTRY = "Fenetres_de_Hanning";

// UnitSignalRef (SYC_UAC_REF) reference types. Type 0: a frame's signalAt
// is the offset in zone 0 of its first signal byte, inside a speech signal
// of the dictionary loaded there (by rgl, without /C).
constexpr int TDS_REF_ADDRESS = 0;
constexpr int TDS_REF_PART = 2;
constexpr int TDS_REF_INLINE = 4;
constexpr int TDS_REF_HEADER = 8; // inline signal starts here

// UnitFrame (SYC_UAC_FAC) offsets; n marks.
constexpr int FAC_OFF_SIGNAL_AT = 0;
constexpr int FAC_OFF_PART = 4;
constexpr int FAC_OFF_LINK = 5;
constexpr int FAC_OFF_MARKS = 6;
constexpr int FAC_OFF_FIRST_FRAME = 8;
constexpr int FAC_OFF_SKIP = 12;
constexpr int FAC_OFF_HAS_BOUNDARY = 14;
constexpr int FAC_OFF_FACTORS = 16;
inline int FacLength(int n, bool boundary) {
    return 14 * n + (boundary ? 14 : 12);
}

// SignalFormat and PhoneSync records (28 bytes each).
constexpr int TDS_SIGNAL_FORMAT_SIZE = 28;
constexpr int SYNC_OFF_CODE = 0;
constexpr int SYNC_OFF_SAMPLES = 2;
constexpr int SYNC_OFF_CODES = 4;
constexpr int SYNC_OFF_VALUES = 8;
constexpr int SYNC_OFF_FOLLOWING = 24;
constexpr int SYNC_OFF_CUT = 26;
constexpr int TDS_PHONE_SYNC_SIZE = 28;

// The window table in static data ("Fenetres_de_Hanning"), little-endian:
// total size, the index (2) of the first offset, one byte offset per length
// from min to max, then the float samples of the pre-computed windows.
int BuildWindowTable(int zone, SycStad entry, void* range); // range: int[2] {min, max}

// Period plan of one analysis period.
struct PeriodPlan {
    int16_t index = 0;  // the analysis period
    int16_t count = 0;  // synthesis periods to make
    int16_t period = 0; // the first one, in samples
    float step = 0;     // added per further period
    float carry = 0;    // duration carried to the next analysis period
};
// Plans analysis period (a samples, pitch factor b, duration factor c), the
// next one being a2 samples with pitch factor b2; `carry` comes in.
void PlanPeriods(int a, float b, float c, int a2, float b2, float carry, PeriodPlan* plan);

// A pulse of a signal: sample(j) is base[at + j], 0 outside [0, length).
struct TdsPulse {
    const int16_t* base = nullptr;
    int32_t length = 0;
    int64_t at = 0;
    int16_t operator()(int64_t j) const {
        const int64_t i = at + j;
        return (i >= 0 && i < length) ? base[i] : 0;
    }
};
// Writes out[0, P): the right half of `left` under wl (Lg samples) and the
// left half of the pulse after `right` (right.at is Ld samples before it)
// under wr read backwards; sums are truncated and saturated to 16 bits.
// wrReversed, when given, is wr's Ld samples backwards: the right half is
// then read forwards, which the compiler vectorises (same sums, same order).
void OverlapAddPeriod(int16_t* out, const TdsPulse& left, const TdsPulse& right, int P,
                      const float* wl, int Lg, const float* wr, int Ld,
                      const float* wrReversed = nullptr);

// One reference slot (the SYC_UAC_REF in force for the frames after it).
struct TdsRefSlot {
    SycItem item{SYC_NOP};
    int refType = 0;
    int coding = 0;
    int32_t rate = 0;
    bool releaseWithFrame = false;
    bool empty() const { return item.kind == SYC_NOP; }
};

// One unit frame (a piece of a unit) as held by the task.
struct TdsFrame {
    SycItem item{SYC_NOP};
    TdsRefSlot* ref = nullptr;
    int prevLink = 0;
    int link = 0;
    int n = 0;
    int32_t signalAt = 0;
    int part = 0;
    int32_t firstFrame = 0;
    int skip = 0;
    std::vector<float> duration, pitch;
    std::vector<int32_t> marks;
    std::vector<uint8_t> voiced; // per mark, 1 voiced
    bool hasBoundary = false;
    int boundary = 0;
    char firstCode[2] = {' ', ' '};
    char secondCode[2] = {' ', ' '};
    const int16_t* signal = nullptr; // the piece's 16-bit signal
    int32_t signalLength = 0;        // samples readable from `signal`
    std::vector<int16_t> own;        // when the signal is the frame's own copy
    bool empty() const { return item.kind == SYC_NOP; }
    int32_t mark(int k) const { return marks[static_cast<size_t>(k < 0 ? 0 : k >= n ? n - 1 : k)]; }
    int32_t a(int k) const {
        k = k < 0 ? 0 : k > n - 2 ? n - 2 : k;
        return marks[static_cast<size_t>(k) + 1] - marks[static_cast<size_t>(k)];
    }
    TdsPulse pulse(int64_t at) const { return TdsPulse{signal, signalLength, at}; }
    // Analysis period k lies in noise: both its marks are unvoiced.
    bool unvoiced(int k) const {
        if (voiced.size() != marks.size() || n < 2) return false;
        k = k < 0 ? 0 : k > n - 2 ? n - 2 : k;
        return voiced[static_cast<size_t>(k)] == 0 && voiced[static_cast<size_t>(k) + 1] == 0;
    }
};

// One entry of the phoneme-synchronisation ring.
struct TdsSyncEntry {
    char code[2] = {' ', ' '};
    int16_t samples = 0;
    uint16_t syncCodes[2] = {0, 0};
    uint8_t values[16] = {};
    char following[2] = {' ', ' '};
    int16_t cut = 0;
    int32_t endAt = 0; // 0 once sent
};

// The output block and the piece bookkeeping.
struct SampleBlock {
    SycItem item{SYC_SIG};
    int16_t* samples = nullptr;
    int capacity = TDS_BLOCK_SAMPLES;
    int32_t sinceSync = 0;
    int32_t madeTotal = 0;
    char currentCode[3] = {' ', ' ', 0};
    char followingCode[2] = {' ', ' '};
    int32_t write = 0, lastStart = 0, prevStart = 0;
    int32_t savedWrite = 0, savedLastStart = 0, savedPrevStart = 0;
    PeriodPlan plans[2];
    PeriodPlan* cur = &plans[0];
    PeriodPlan* prev = &plans[1];
    float carry = 0;
    int32_t syncPosition = 0;
    int32_t cutFlag = 0;
    int lastUsed = 0, skipped = 0, prevLastUsed = 0, prevSkipped = 0, tailUsed = 0, tailSkipped = 0;
    int fromCurrent = 1, pendingPrevSync = 0, boundaryDone = 0;
    int32_t shift = 0; // samples dropped from the front by the last partial flush
};

// A sound dictionary of the task (one per descriptor file). The descriptor
// values, the compressed base (coding 80) and the unit decoding are the
// synthesis dictionary's (syndico), shared with rgl.
struct TdsVoiceDict {
    SynDescriptor desc;
    std::string path; // the descriptor's full path
    bool onDemand = true;
    // Speech signal of each part: the resident ones (below /C) the task
    // loads; the others are rgl's, found only to bound references of type 0.
    SycStad signal[5];
    SycStad phonemes;
    std::unique_ptr<CompressedBase> base; // coding 80 only
    const uint8_t* phonemeTable() const;
};
struct TdsContext;
using TdsPutHook = int (*)(TdsContext* ctx, SycItem* item);

struct TdsContext {
    SykTask* task = nullptr;
    TdsPutHook put = nullptr; // null: SycPut on the task
    int standardVoice = 0;
    int voiceHandled[TDS_MAX_VOICES] = {};
    int languageOfVoice[TDS_MAX_VOICES] = {};
    int voiceReady = 0;
    int currentVoice = -1;
    TdsVoiceDict* currentDict = nullptr;
    TdsRefSlot slots[2];
    TdsRefSlot* curRef = &slots[0];
    TdsRefSlot* prevRef = &slots[1];
    TdsFrame frames[2];
    TdsFrame* newFrame = &frames[0];
    TdsFrame* prevFrame = &frames[1];
    SampleBlock blk;
    std::vector<std::unique_ptr<TdsVoiceDict>> dictionaries;
    TdsVoiceDict* voiceDict[TDS_MAX_VOICES] = {};
    bool holdVoices = false;
    int residentParts = 0;
    int windowMin = TDS_WINDOW_MIN, windowMax = TDS_WINDOW_MAX;
    SycStad windowEntry;
    std::vector<float> windowSamples; // the table's windows, decoded
    std::vector<int32_t> windowStart; // per length, index into windowSamples
    // Each table window reversed, made on first use into room reserved for
    // all of them (so a window handed out never moves); -1 not made yet.
    std::vector<float> windowReversed;
    std::vector<int32_t> windowReversedAt;
    std::vector<int16_t> joinPulse; // the averaged pulse of a cross-fade join
    std::vector<int16_t> joinLeft, joinRight; // its two pulses where they pass a signal's ends
    std::vector<float> joinWeightsLeft, joinWeightsRight; // their windows forwards, when needed
    TdsSyncEntry ring[TDS_SYNC_RING];
    int ringWrite = 0, ringRead = 0;
    char silenceCode[3] = {'#', ' ', 0};
};

// Sends an item downstream (the put hook, or SycPut).
int TdsPut(TdsContext* ctx, SycItem* item);
// Puts a SignalFormat for `rate` (output coding 3).
int TdsPutSignalFormat(TdsContext* ctx, int32_t rate);

// Window table of the context: decodes the static-data table.
bool TdsAttachWindows(TdsContext* ctx, SycStad entry);
struct TdsWindow {
    const float* w = nullptr;
    const float* reversed = nullptr; // w read backwards, for the overlap-add's right half
    float* owned = nullptr;
    int usable = 0; // samples of w (less than asked for the fallback window)
};
TdsWindow GetWindow(TdsContext* ctx, int length);
void ReleaseWindow(TdsWindow& w);

// Output (TdsOutput.cpp).
bool TdsTakeBlock(TdsContext* ctx); // first block of the task
int FlushBlock(TdsContext* ctx, int final);
int EndOutput(TdsContext* ctx, int final);
void RegisterSync(TdsContext* ctx, const char* code, int32_t samples, const char* following);
void RegisterPending(TdsContext* ctx);
void TdsSendSyncs(TdsContext* ctx);
void TdsClipRing(TdsContext* ctx);
void TdsReleaseFrame(TdsContext* ctx, TdsFrame* f);
void TdsReleaseSlot(TdsContext* ctx, TdsRefSlot* s);

// Piece synthesis (TdsPiece.cpp): 1 when it made at least one period.
int SynthesizePiece(TdsContext* ctx, TdsFrame* previous, TdsFrame* frame);

// Unit intake (TdsUnits.cpp); 0 or TDS_EXIT.
int AcceptSignalRef(TdsContext* ctx, SycItem* item);
int AcceptUnitFrame(TdsContext* ctx, SycItem* item);
int GetUnitSignal(TdsContext* ctx, TdsFrame* frame);
// Fills a frame from a SYC_UAC_FAC payload; false when it is malformed.
bool TdsParseFrame(const uint8_t* payload, int length, TdsFrame* f);

// Dictionaries (TdsDictionary.cpp).
TdsVoiceDict* TdsOpenDictionary(TdsContext* ctx, const char* descriptorName);
int TdsLoadVoice(TdsContext* ctx, int voice);
int TdsUnloadVoice(TdsContext* ctx, int voice, int force);
