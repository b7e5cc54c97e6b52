// Numbers of the engine's client protocol: the thread and window messages
// between the engine process and its client, the request codes of
// kestraCall, the WM_COPYDATA kinds of the audio output, the names of the
// shared objects and the time-outs every side relies on. Shared by the
// engine process shell, the audio output and the client library.
#pragma once

#include <cstdint>
#include <string_view>

namespace sonaro::wire {

// Client -> engine thread (and 1284 also engine -> its own window).
inline constexpr std::uint32_t MSG_REQUEST = 1283;       // wparam code, lparam block handle
inline constexpr std::uint32_t MSG_REQUEST_REPLY = 1284; // as 1283, answered with MSG_STATUS
inline constexpr std::uint32_t MSG_CONNECT = 1285;       // mapping descriptor, lparam thread id
inline constexpr std::uint32_t MSG_STATUS = 1286;        // engine -> client thread: code, result
inline constexpr std::uint32_t MSG_ATTACH = 1287;        // lparam client process id
inline constexpr std::uint32_t MSG_CLOSE = 16;
inline constexpr std::uint32_t MSG_QUIT = 18;

// Engine -> client window.
inline constexpr std::uint32_t MSG_PARAM_CHANGED = 1130; // wparam 1 pitch, 2 speed, 3 gain
inline constexpr std::uint32_t MSG_AUDIO_NOTIFY = 1140;
inline constexpr std::uint32_t MSG_AUDIO_STATE = 1141;
inline constexpr std::uint32_t MSG_AUDIO_ROOM = 1142;
inline constexpr std::uint32_t MSG_NEED_TEXT = 1154;
inline constexpr std::uint32_t MSG_AUDIO_END = 1156;
inline constexpr std::uint32_t MSG_PING = 1157;
inline constexpr std::uint32_t MSG_PURGED = 1159;
inline constexpr std::uint32_t WM_COPYDATA_MSG = 74;

// Client -> engine, posted: the client window's room after the sample
// blocks it has taken, so that the engine need not ask before each block.
// wparam: the sample bytes taken on this channel so far (modulo 2^32);
// lparam: what MSG_AUDIO_ROOM would have been answered then (0: ask again).
inline constexpr std::uint32_t MSG_AUDIO_ROOM_REPORT = 1143;
inline constexpr std::string_view KESTRA_NOTIF = "KESTRA_NOTIF"; // registered message name

// Request codes of kestraCall (wparam of 1283 and 1284); 3 and 13 to 17
// have no handler.
enum RequestCode : std::uint32_t {
    REQ_INIT = 0,
    REQ_CLOSE = 1,
    REQ_SPEAK = 2,
    REQ_GET_SPEED = 4,
    REQ_SET_SPEED = 5,
    REQ_GET_PITCH = 6,
    REQ_SET_PITCH = 7,
    REQ_GET_GAIN = 8,
    REQ_SET_GAIN = 9,
    REQ_PAUSE = 10,
    REQ_RESUME = 11,
    REQ_PURGE = 12,
    REQ_STATUS = 18,
    REQ_WAKE = 19,
};
inline constexpr std::uint32_t kRequestCodeCount = 20;

// The request's name, or empty for a code without a handler or out of range.
std::string_view request_name(std::uint32_t code);
bool request_has_handler(std::uint32_t code);

// lparam of the synthesis thread's MSG_STATUS (0, ...) and (1, ...).
inline constexpr std::int32_t kInitDone = 2;
inline constexpr std::int32_t kInitFailed = 3;
inline constexpr std::int32_t kRunEnded = 1;

// WM_COPYDATA kinds (dwData) of the audio output.
enum CopyDataKind : std::uint32_t {
    COPYDATA_SAMPLES = 1,
    COPYDATA_PHONEME_SYNC = 2,
    COPYDATA_NOTIFY = 3,
    COPYDATA_PHONEME_POS = 4,
    COPYDATA_PROSODY = 5,
    // What the engine could not say of the text or had to change: one line
    // of text for the user, no terminator (SycUserReport).
    COPYDATA_TEXT_REPORT = 6,
};

// Reply of MSG_AUDIO_STATE and high byte of MSG_AUDIO_ROOM's reply.
inline constexpr std::uint32_t kClientAcceptsData = 2;

// Shared objects.
inline constexpr std::string_view kParamMappingName = "Kestra32Mem";
inline constexpr std::string_view kPacingMutexFormat = "dfsderbp%d";
inline constexpr std::string_view kPacingMappingFormat = "ftghge%d";

// Time-outs and periods, in milliseconds.
inline constexpr int kPingPeriodMs = 30000;
inline constexpr int kPingTimeoutMs = 30000;
inline constexpr int kAudioSendTimeoutMs = 5000;
inline constexpr int kLinkLockWaitMs = 1000;
inline constexpr int kWaitForClientMs = 5000;
inline constexpr int kPacingLockWaitMs = 1000;

// Exit codes of the engine process.
inline constexpr int kExitClientGone = 1;
inline constexpr int kExitAttachFailed = 2;

} // namespace sonaro::wire
