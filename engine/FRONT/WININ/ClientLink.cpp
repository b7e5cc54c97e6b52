// The client text link's operations (see ClientLink.h). The mutex is one
// object for the life of the process, so the main thread's handlers always
// lock the same thing, before, during and after a run; the event is made by
// InitShared and removed by CloseShared, as the link's wake-up only has a
// meaning while wininput runs.
#include "ClientLink.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "syk/SycMessage.h"

namespace {

// Carries commands and text from the client to the reading side and posts notices back to the
// client's window. Commands go through a ring, from PutCommand to TakeCommand, and GetText hands
// out the text piece by piece; both live in gLink under the shared mutex. PutCommand and
// GetCommand take no lock themselves, so their caller must hold it. When TakeCommand finds nothing
// it sets the poll flag, on which WaitForClient asks for text and sleeps until SetSharedEvent or a
// time limit ends the wait.
constexpr int kLockWaitMs = 1000;
constexpr int kClientWaitMs = 5000;

ClientLink gLink;
platform::ipc::TimedMutex gMutex;
platform::ipc::AutoResetEvent gEvent;
std::atomic<bool> gEventExists{false};
std::atomic<ClientPoster> gPoster{nullptr};
std::atomic<int64_t> gWindow{0};
std::atomic<uint32_t> gNotifyMessage{0};
// Commands given, and how many of them the master had when it last found
// nothing more to read: apart, a command waits.
std::atomic<uint64_t> gCommandsGiven{0};
std::atomic<uint64_t> gCommandsSeen{0};
int (*gAudioPump)() = nullptr;

void Post(uint32_t message, int64_t wparam, int64_t lparam) {
    const int64_t window = gWindow.load();
    ClientPoster poster = gPoster.load();
    if (window == 0 || poster == nullptr) return;
    poster(window, message, wparam, lparam);
}

// GetText moves only readPos between pieces, so text[0] stays set until the last piece is taken; a
// readPos of -1 marks no text.
bool TextWaiting(const ClientLink& l) {
    return l.readPos >= 0 && l.text != nullptr && l.text[0] != '\0';
}

int32_t PayloadWord(const SycMasterMessage& m, int index) {
    int32_t v = 0;
    std::memcpy(&v, m.payload + 4 * index, sizeof v);
    return v;
}

} // namespace

ClientLink& ClientLinkState() {
    return gLink;
}

int LockShared() {
    return gMutex.lock(kLockWaitMs) ? 1 : 0;
}

// Takes LockShared's answer, so a lock that timed out is not released by a thread that never got
// it.
int UnlockShared(int locked) {
    if (locked != 1) return 1;
    gMutex.unlock();
    return 1;
}

int InitShared() {
    gEvent.reset();
    const int locked = LockShared();
    gEventExists = true;
    gLink.pitch = 100;
    gLink.speed = 100;
    gLink.lastSpeed = 100;
    gLink.gain = 100;
    gLink.readIndex = 0;
    gLink.writeIndex = 0;
    UnlockShared(locked);
    return 1;
}

void CloseShared() {
    // The flag falls first, so that later SetSharedEvent calls do nothing and the reset clears a
    // signal already given.
    gEventExists = false;
    gEvent.reset();
}

bool SharedEventExists() {
    return gEventExists.load();
}

void SetSharedEvent() {
    if (gEventExists.load()) gEvent.set();
}

// One slot stays free, since a full ring would otherwise look like an empty one: with 4 slots it
// would hold 3. On a full ring writeIndex does not move, so the command is not queued and the
// caller gets 0.
int PutCommand(const ClientCommand& command) {
    gLink.ring[gLink.writeIndex] = command;
    const int next = (gLink.writeIndex + 1) % CLIENT_RING_SIZE;
    if (next == gLink.readIndex) return 0;
    gLink.writeIndex = next;
    return 1;
}

int GetCommand(ClientCommand* out) {
    // A purge goes ahead of the ring and takes nothing from it, so each call answers '<' until the
    // flag is cleared, as DropText does.
    if (gLink.purge) {
        out->character = '<';
        out->value = 0;
        return 1;
    }
    if (gLink.readIndex == gLink.writeIndex) return 0;
    *out = gLink.ring[gLink.readIndex];
    gLink.readIndex = (gLink.readIndex + 1) % CLIENT_RING_SIZE;
    return 1;
}

void NoteCommandGiven() {
    gCommandsGiven.fetch_add(1, std::memory_order_release);
}

bool ClientCommandWaiting() {
    return gCommandsGiven.load(std::memory_order_acquire) !=
           gCommandsSeen.load(std::memory_order_relaxed);
}

int TakeCommand(int32_t* value) {
    const int locked = LockShared();
    // Read before the ring is looked at: if the count was 5 and a command is noted after the ring
    // was found empty, it becomes 6 while seen is 5, so ClientCommandWaiting still answers true.
    const uint64_t given = gCommandsGiven.load(std::memory_order_acquire);
    ClientCommand c;
    if (!GetCommand(&c)) {
        gLink.pollFlag = CLIENT_POLL_EMPTY;
        gCommandsSeen.store(given, std::memory_order_relaxed);
        UnlockShared(locked);
        return 0;
    }
    // The purge answers until the audio output's reset clears it: seen once,
    // it waits for the tick like any repeat, rather than purging every round.
    if (c.character == '<') gCommandsSeen.store(given, std::memory_order_relaxed);
    UnlockShared(locked);
    if (value != nullptr) {
        // Without a value, the caller's own *value is left alone, except for A, H and Q, which
        // hand over CLIENT_NO_VALUE itself.
        if (c.value != CLIENT_NO_VALUE)
            *value = c.value;
        else if (c.character == 'A' || c.character == 'H' || c.character == 'Q')
            *value = CLIENT_NO_VALUE;
    }
    return c.character;
}

// Answers 2 for a piece with more to follow, 1 for the last piece, 0 for no text and -1 for
// synEngFlg, which is cleared once reported.
int GetText(char* buffer, int length) {
    const int locked = LockShared();
    if (TextWaiting(gLink) && length > 1) {
        const char* rest = gLink.text + gLink.readPos;
        const size_t n = std::strlen(rest);
        int result;
        if (n >= static_cast<size_t>(length)) {
            // With length 10 and "one two three", cut walks back from 9 to the blank at 7: "one
            // two" goes out and " three" stays. With no blank or full stop to cut at, the piece is
            // length - 1 bytes, so readPos still moves.
            int cut = length - 1;
            while (rest[cut] != ' ' && rest[cut] != '.' && cut > 0)
                --cut;
            if (cut == 0) cut = length - 1;
            std::memcpy(buffer, rest, static_cast<size_t>(cut));
            buffer[cut] = '\0';
            gLink.readPos += cut;
            result = 2;
        } else {
            std::memcpy(buffer, rest, n + 1);
            gLink.readPos = -1;
            gLink.text[0] = '\0';
            result = 1;
        }
        gLink.status |= CLIENT_STATUS_TEXT;
        UnlockShared(locked);
        return result;
    }
    if (gLink.synEngFlg) {
        SycMessage(SYC_TRACE, "WININPUT : GetText() detects synEngFlg\n");
        gLink.synEngFlg = false;
        UnlockShared(locked);
        return -1;
    }
    gLink.status &= ~static_cast<uint32_t>(CLIENT_STATUS_TEXT);
    UnlockShared(locked);
    return 0;
}

void ForgetText() {
    const int locked = LockShared();
    if (gLink.text != nullptr) gLink.text[0] = '\0';
    gLink.readPos = -1;
    UnlockShared(locked);
}

void DropText() {
    const int locked = LockShared();
    if (gLink.text != nullptr) gLink.text[0] = '\0';
    gLink.readPos = -1;
    // Read and cleared under one lock, so one purge gives one LINK_MSG_PURGED and GetCommand goes
    // back to the ring.
    const bool purged = gLink.purge;
    gLink.purge = false;
    UnlockShared(locked);
    if (purged) Post(LINK_MSG_PURGED, 1, 1);
}

bool PurgePending() {
    const int locked = LockShared();
    const bool purge = gLink.purge;
    UnlockShared(locked);
    return purge;
}

void WaitForClient() {
    const int locked = LockShared();
    const int poll = gLink.pollFlag;
    // Released before the wait, so that the client's side can lock the link while this thread
    // sleeps.
    UnlockShared(locked);
    if (poll == 0) return;
    Post(LINK_MSG_NEED_TEXT, 0, 0);
    if (gEventExists.load()) gEvent.wait(kClientWaitMs);
}

int NotifyParam(const SycMasterMessage* m) {
    const int locked = LockShared();
    const int id = m->firstValue;
    const int32_t first = PayloadWord(*m, 0);
    const int32_t second = PayloadWord(*m, 1);
    const uint32_t notif = gNotifyMessage.load();
    uint32_t message = notif;
    int64_t wparam = id;
    int64_t lparam = first;
    switch (id) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        lparam = second;
        break;
    case 10:
        gLink.pitch = first;
        message = LINK_MSG_PARAM_CHANGED;
        wparam = 1;
        lparam = gLink.pitch;
        break;
    case 11:
        // PercentToRate adds the 100 back: a first of 50 means half the duration and gives a speed
        // of 200.
        gLink.speed = PercentToRate(first - 100);
        message = LINK_MSG_PARAM_CHANGED;
        wparam = 2;
        lparam = gLink.speed;
        break;
    // The value is turned into a rate: 5000 gives 1000000 / 5000 = 200.
    case 17:
        // A zero duration would divide by zero: the speed stays as it was.
        if (first != 0) gLink.speed = static_cast<int32_t>(1000000.0 / first);
        message = LINK_MSG_PARAM_CHANGED;
        wparam = 2;
        lparam = gLink.speed;
        break;
    case 20:
        gLink.gain = first;
        message = LINK_MSG_PARAM_CHANGED;
        wparam = 3;
        lparam = gLink.gain;
        break;
    default:
        break;
    }
    // Posts are non-blocking; a notification without a registered number
    // (no REQ_INIT yet) has nowhere to go.
    if (message != 0) Post(message, wparam, lparam);
    return UnlockShared(locked);
}

int ScruteWindows(int flags) {
    if ((flags & 1) && gAudioPump != nullptr) gAudioPump();
    return 0;
}

void ClientLinkSetPoster(ClientPoster poster) {
    gPoster = poster;
}
void ClientLinkSetWindow(int64_t window) {
    gWindow = window;
}
int64_t ClientLinkWindow() {
    return gWindow.load();
}
void ClientLinkSetNotifyMessage(uint32_t message) {
    gNotifyMessage = message;
}
void ClientLinkSetAudioPump(int (*pump)()) {
    gAudioPump = pump;
}

void ClientLinkReset() {
    const int locked = LockShared();
    // The text must come from malloc, as it is released with free, and this has to happen before
    // the assignment below overwrites the pointer.
    std::free(gLink.text);
    gLink = ClientLink{};
    UnlockShared(locked);
    CloseShared();
    gPoster = nullptr;
    gWindow = 0;
    gNotifyMessage = 0;
    gAudioPump = nullptr;
}

// The clamp keeps the result between 400 (rate 20) and -90 (rate 1000). Truncation makes this an
// inexact inverse of PercentToRate: rate 300 gives -66, which turns back into 294.
int RateToPercent(int rate) {
    if (rate < 20) rate = 20;
    if (rate > 1000) rate = 1000;
    return static_cast<int>(10000.0 / rate - 100);
}

int PercentToRate(int percent) {
    const double d = (percent + 100) * 0.01;
    // A duration of 0 percent or less has no rate; answer 0 rather than
    // dividing by zero.
    if (d <= 0) return 0;
    const double r = 1 / d * 100;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}
