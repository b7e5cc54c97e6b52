// The client text link: the one piece of state that the engine's main
// thread (the client's request handlers) and the synthesis thread (wininput,
// the master, the audio output) share. It holds the client's last text and
// how far the pipeline has taken it, the ring of commands for the master,
// the pitch, speed and gain as the client sees them, the close and purge
// flags, the poll flag and the status word, under one mutex, with one
// auto-reset event that wakes the synthesis thread.
//
// Invariants:
//   a text waits      <=> readPos >= 0 and text[0] != 0
//   ring empty        <=> readIndex == writeIndex; one slot always stays
//                         empty, so at most 49 commands wait
//   purge set         => GetCommand answers '<' until DropText clears it
// Every field is read and written with the mutex held (or after a lock wait
// that timed out). No operation holds the mutex while it waits on the event
// or posts to the client window.
//
// Posts to the client window go through a poster hook that the engine
// process installs (its channel to the client); with no hook or no client
// window nothing is posted.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/ipc/sync.h"

struct SycMasterMessage;

constexpr int CLIENT_RING_SIZE = 50;
constexpr int CLIENT_TEXT_PIECE = 512; // wininput's GetText buffer
constexpr int CLIENT_STATUS_TEXT = 4;  // status bit: a text is being processed
constexpr int CLIENT_POLL_EMPTY = 2;   // poll flag: the master found the ring empty
constexpr int32_t CLIENT_NO_VALUE = -1;

// Messages the link posts to the client window.
constexpr uint32_t LINK_MSG_PARAM_CHANGED = 1130;
constexpr uint32_t LINK_MSG_NEED_TEXT = 1154;
constexpr uint32_t LINK_MSG_PURGED = 1159;

struct ClientCommand {
    int32_t character = 0;
    int32_t value = CLIENT_NO_VALUE;
};

struct ClientLink {
    char* text = nullptr; // the client's last text, zero-terminated; owned
    size_t textSize = 0;  // allocated bytes of `text`
    long readPos = -1;    // index of the first character not handed out; -1 none
    ClientCommand ring[CLIENT_RING_SIZE];
    int readIndex = 0;
    int writeIndex = 0;
    bool purge = false;
    bool synEngFlg = false; // the client closed the engine
    int pollFlag = CLIENT_POLL_EMPTY;
    uint32_t status = 0;
    int32_t pitch = 100;
    int32_t speed = 100; // the client's rate value
    int32_t lastSpeed = 100;
    int32_t gain = 100;
};

// Posts (window, message, wparam, lparam) to the client; installed by the
// engine process. The result is ignored.
using ClientPoster = void (*)(int64_t window, uint32_t message, int64_t wparam, int64_t lparam);

// The link's state; callers hold the lock (LockShared) while they touch it.
ClientLink& ClientLinkState();

// Waits at most 1,000 ms for the mutex: 1 when obtained, else 0.
int LockShared();
// Releases when `locked` is 1; 1 when nothing was to be released.
int UnlockShared(int locked);

// Global init of wininput: the event exists from here on, pitch, speed and
// gain are 100 and the ring is empty. Returns 1.
int InitShared();
// Global close of wininput: the event is gone.
void CloseShared();
// Whether InitShared has made the event (and CloseShared not yet removed it).
bool SharedEventExists();
// Sets the event when it exists.
void SetSharedEvent();

// Ring operations; the caller holds the lock. PutCommand is never given '<'.
int PutCommand(const ClientCommand& command);
int GetCommand(ClientCommand* out);
// The master's command source: the next command character, or 0.
int TakeCommand(int32_t* value);
// A command was given (call with the lock held, after the ring or the purge
// flag took it).
void NoteCommandGiven();
// Lock-free, for the kernel's every round: true from a command's arrival
// until the master has read the ring after it (a purge counts once).
bool ClientCommandWaiting();

// Hands out the next piece of the text (see the Part of wininput): -1 the
// client closed the engine, 0 nothing, 1 the last piece, 2 more to come.
int GetText(char* buffer, int length);
// Forgets the rest of the text; ends a pending purge with MSG_PURGED.
// Text input calls it when it is cleared: of a purge it is the last task
// the kernel clears, so the client may give its next text on the report.
void DropText();
// Forgets the rest of the text and leaves a pending purge pending. The audio
// output's reset calls it: the audio output is cleared first, and a report
// sent from there would let the client's next text arrive before text input
// is cleared, which would then drop it.
void ForgetText();
// Whether the client's purge waits to be carried out (takes the lock).
bool PurgePending();
// Waits at most 5,000 ms for the client, unless a command waits.
void WaitForClient();
// Reports a parameter change or a notification from the master.
int NotifyParam(const SycMasterMessage* message);
// The step run by every SykGo: lets the audio output send its queued
// samples when bit 0 of `flags` is set. Returns 0.
int ScruteWindows(int flags);

// Wiring by the engine process (and by tests).
void ClientLinkSetPoster(ClientPoster poster);
void ClientLinkSetWindow(int64_t window);
int64_t ClientLinkWindow();
void ClientLinkSetNotifyMessage(uint32_t message); // KESTRA_NOTIF's number
void ClientLinkSetAudioPump(int (*pump)());        // PopSigToWaveOut
// Back to the state of a fresh process (tests).
void ClientLinkReset();

// The kernel's rate conversions used in the parameter reports.
// RateToPercent: rate clamped to 20..1000, 10000 / rate - 100, truncated.
int RateToPercent(int rate);
// PercentToRate: 1 / ((percent + 100) x 0.01) x 100, truncated.
int PercentToRate(int percent);
