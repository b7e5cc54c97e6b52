// IAudioOut: the engine's one audio output object. It owns the sample FIFO,
// decides how much to send and when, paces every block of samples against
// real time (AudioPacing.h), and speaks the client audio protocol: samples
// and notification records by WM_COPYDATA, room and state queries, the end
// of data and gain reports by blocking sends with a 5000 ms time-out, all
// to the client window.
//
// One instance per process, created by the waveout task's init
// (CreateAudioOut) and reached through the functions below. Two callers
// drive it, both on the synthesis thread: the waveout task on item arrival
// (PushItem, Notif, DrainStep) and the scheduling step run by every SykGo
// (ScruteWindows -> PopSigToWaveOut), so that samples keep flowing while the
// rest of the channel computes. Nothing here is locked.
//
// What the object needs from the engine process (the sends to the client
// window, the client link's WaitForClient and DropText, the pacing) comes
// through AudioOutHost; the process installs it once (AudioOutUseChannel
// fills the sends over its ipc channel to the client).
//
// States:
//   idle --PushItem--> filling --sends--> idle
//   any --Notif(type 3)--> end pending --FIFO empty--> MSG_AUDIO_END, positions 0
//   any --FlushAudioOut--> idle (FIFO discarded, positions 0)
//   any --DestroyAudioOut--> gone, after draining while the client accepts data
#pragma once

#include <cstdint>

#include "SampleFifo.h"
#include "syk/SycItem.h"

class AudioPacing;
namespace platform::ipc {
class Channel;
}

constexpr uint32_t AUDIO_E_FAIL = 0x80004005u;
constexpr int AUDIO_FORMAT_PCM16 = 1; // the only format code
constexpr int AUDIO_ERROR_NO_MEMORY = -2;
constexpr int AUDIO_TRACE_MAX = 500;

// Notification types of Notif.
constexpr int AUDIO_NOTIF_VALUE = 0;    // an inline SYC_NOTIF value
constexpr int AUDIO_NOTIF_PHO_SYNC = 1; // phoneme synchronisation payload
constexpr int AUDIO_NOTIF_BOOKMARK = 2; // a "KT:" bookmark number
constexpr int AUDIO_NOTIF_END = 3;      // end of data (sets end pending, never sent)
constexpr int AUDIO_NOTIF_PROSODY = 5;  // a SYC_PHO_PROSO payload

// The tuning read once at creation (registry "WAVEOUT" and "Server
// Configuration" under the SAPI engine key), with their defaults.
struct AudioOutSettings {
    int bookmarkExt = 1;
    int dBufSize = 32768;
    int fifoSize = -1;
    int debug = 0;
    int cyclFifo = 1;
    int fifoFill = 0;
    int ctrlPhoSync = 0;
    int optimDataSet = 0;
    // 1: sample blocks are paced against real time; 0: sent as fast as the
    // client takes them (tools that write files). SONARO_PACING=0 or 1 in
    // the environment overrides the setting for one process.
    int pacing = 1;
    // -1: the engine paces against a clock of its own; 0 to 9: against the
    // clock it shares with every engine of that channel number.
    int pacingChannel = -1;
};
AudioOutSettings ReadAudioOutSettings();

// The engine process around the object. A null hook: sends fail (no client
// reachable), the client window is the run's (SykClientWindow), a wait for
// the client sleeps briefly, DropText does nothing, pacing is the process's.
struct AudioOutHost {
    void* ctx = nullptr;
    int64_t (*clientWindow)(void* ctx) = nullptr;
    // SendMessageTimeout to `window`: 0 with *reply set, or a system error code.
    int (*sendMessage)(void* ctx, int64_t window, uint32_t message, int64_t wparam, int64_t lparam,
                       int timeoutMs, int64_t* reply) = nullptr;
    // WM_COPYDATA of `size` bytes of kind `kind`: 0 or a system error code.
    int (*copyData)(void* ctx, int64_t window, uint32_t kind, const uint8_t* data, uint32_t size,
                    int timeoutMs) = nullptr;
    // The client link's WaitForClient (at most 5000 ms) and ForgetText.
    void (*waitForClient)(void* ctx) = nullptr;
    void (*dropText)(void* ctx) = nullptr;
    AudioPacing* pacing = nullptr;
    // The client's room as it last reported it, less the sample bytes sent
    // since (a MSG_AUDIO_ROOM reply): false when no report stands.
    bool (*reportedRoom)(void* ctx, uint32_t* reply) = nullptr;
};
// Installs the host (copied); null restores the empty host.
void SetAudioOutHost(const AudioOutHost* host);
const AudioOutHost& AudioOutHostInUse();
// Fills the host's sends with blocking sends over `channel` (the engine
// process's channel to its client); the other hooks stay as they are.
void AudioOutUseChannel(platform::ipc::Channel* channel);
// A room report of the client (MSG_AUDIO_ROOM_REPORT), from the channel's
// reader thread: `taken` sample bytes received so far, `reply` its room then.
void AudioOutRoomReport(uint32_t taken, uint32_t reply);

class IAudioOut {
  public:
    // The object's fields, in the order the protocol describes them.
    int32_t endPending = 0;
    int32_t rate = 8000;
    int32_t error = 0;
    SampleFifo fifo;
    int32_t fillBound = 0;
    int32_t popCounter = 0;
    uint32_t queuedPos = 0;
    uint32_t announcedPos = 0;
    uint32_t sentPos = 0;
    uint32_t holdThreshold = 0;
    int32_t ctrlPhoSync = 0;
    uint32_t largestRoom = 0;
    uint32_t clientFlags = 0;
    struct {
        uint16_t formatTag = 1;
        uint16_t channels = 1;
        uint32_t samplesPerSec = 8000;
        uint32_t avgBytesPerSec = 16000;
        uint16_t blockAlign = 2;
        uint16_t bitsPerSample = 16;
        uint16_t extraBytes = 0;
    } format;
    int32_t bookmarkExt = 1;
    uint32_t lastSendResult = 0;
    int32_t sendTimeoutMs = 5000;
    int32_t pacing = 1;
    int32_t pacingChannel = -1;
    // A wait for an empty FIFO without an end of text (SYC_NIP, sound
    // files): the rest is sent whatever the hold threshold.
    int32_t drainAll = 0;
    int32_t debug = 0;

    // Sets fields 6 to 9 (pop counter and the three positions) to 0.
    void clearPositions();
};

// The process's object, or null.
IAudioOut* AudioOut();

// Creates the process's object for 16-bit mono PCM at `rate`: 1, or 0 (the
// object's error code traced). The settings variant is for tests.
int CreateAudioOut(int rate, int formatCode);
int CreateAudioOutWith(int rate, int formatCode, const AudioOutSettings& settings);
// Drains while the client accepts data, then frees the object.
void DestroyAudioOut();

// FIFO size of an item: a payload's byte count, or for an inline pause of
// v ms v x bytes per second / 1000, made even, 4 when that gives 0.
uint32_t AudioItemSize(const IAudioOut& out, const SycItem& item);
// A SYC_SIG block (payload at item.data) or an inline SYC_SIL pause: 1
// queued, 0 refused (no room and no growth).
int PushItem(const SycItem& item);
int PopToWaveOut(bool fromScheduler);
// The scheduler's entry (through ScruteWindows): 1 when samples were sent.
int PopSigToWaveOut();
// ScruteWindows's audio part, for a run without the client link.
int WaveoutScrute(int flags);
// Notification: `value` for types 0 and 2, the payload for 1 and 5.
int Notif(int type, int32_t value, const uint8_t* payload, int length);
void SendGain(int gain);
void WaitDrained(uint32_t threshold, bool wait);
int FlushAudioOut();
// The audio sent so far was thrown away by the client (a purge): the pacing
// of this process starts again from now.
void RestartAudioPacing();
// Asks that the FIFO drain whole (see IAudioOut::drainAll).
void AudioOutDrainAll();
int DrainStep();
uint32_t SafeSendMessage(int64_t window, uint32_t message, int64_t wparam, int64_t lparam,
                         int64_t* reply);
uint32_t SafeCopyDataMsg(int64_t window, uint32_t kind, const uint8_t* data, uint32_t size);
