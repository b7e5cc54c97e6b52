// The engine process's main thread: process entry, the message loop that
// stands for the hidden window "TTS Engine" of class "KestraDEMON", the
// client watchdog, the thread-message dispatcher (attach, connect,
// requests, status forwarding, quit) and the request executor kestraCall
// on the `kestraParam` record at the start of the client's mapping.
//
// Session with the client (one client for the life of the process):
//   started --MSG_ATTACH (the socket's peer)--> attached  (1287, 1)
//           --MSG_ATTACH (another process)--> refused     (1287, -1)
//   any --MSG_CONNECT (first thread, mapping ok)--> connected (1285, 1)
//       --MSG_CONNECT (other thread, or a bad mapping)--> (1285, -1)
//   connected --MSG_REQUEST / MSG_REQUEST_REPLY--> kestraCall
//   REQ_INIT is always deferred once through the window, then runs with reply
//   watchdog tick: ping fails and the attached process is gone --> quit (1)
//   close (16) or quit (18) --> quit (0); attach whose process cannot be
//   opened --> quit (2)
//
// Only the process that started the engine can drive it: the channel's
// peer is checked at entry (its parent, same user), and an attach must name
// that peer. Offsets and lengths in the record are checked against the
// mapping's size before anything is read through them.
#pragma once

#include <cstdint>

#include "platform/ipc/channel.h"
#include "platform/ipc/message_loop.h"

// The window value the engine gives its own hidden window.
constexpr uint32_t ENGINE_WINDOW = 0x4B440001;
constexpr uint32_t PING_TIMER = 1;
constexpr int ENGINE_EXIT_START_REFUSED = 2;

struct AudioOutHost;

// Runs the engine on the inherited channel; returns the exit code.
int EngineMain();

// Hooks the audio output onto the client text link: it waits for the client
// through the link, and its reset forgets the client's text but leaves a
// pending purge to be reported by text input, the last task a purge clears.
void BindAudioOutToClientLink(AudioOutHost& host);

// The dispatcher and executor (main thread). `m` may carry the mapping
// descriptor (MSG_CONNECT). Returns 1 when the message was taken, else 0;
// requests return their result.
int64_t DispatchThreadMessage(platform::ipc::Message& m);
int32_t kestraCall(uint32_t code, bool reply);

// For tests and the process entry: the channel, the loop and the watchdog
// period the shell works with.
void EngineShellBind(platform::ipc::Channel* channel, platform::ipc::MessageLoop* loop);
void EngineWatchdogTick();
