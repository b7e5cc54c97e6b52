// The client side of the engine protocol: starts the engine process with
// its channel, creates the parameter mapping ("Kestra32Mem"), attaches,
// connects, and sends requests through the `kestraParam` record at the
// mapping's start. This is what the reader's engine library builds on.
//
// Mapping layout chosen here: `kestraParam` at offset 0, the argument block
// of a request (the `EngineInitBlock` or the text to speak) at offset 128.
// One request runs at a time: its record is written, the request posted,
// and, for requests with a reply, the MSG_STATUS of its code awaited.
//
// Everything the engine sends is taken on the channel's reader thread
// itself, with no second thread woken per message: MSG_STATUS goes to the
// status queue that the request calls wait on; every other message is for
// the client window and goes to the window handler (which answers sent
// messages with its return value), or, without a handler, into a bounded
// window queue answered with 0.
//
// Room reports: the handler's answer to a sample block is taken as its room
// after the block (a MSG_AUDIO_ROOM reply); when it says the window accepts
// data, the client posts it back as MSG_AUDIO_ROOM_REPORT with the sample
// bytes taken so far, whenever the room the engine can count on has fallen
// below half of it, so the engine sends the next blocks without asking. An
// answer without the accepting flag (such as 1) sends no report.
//
// Session, as the engine sees it:
//   started --attach()--> attached --connect()--> connected (1285, 1)
//   connected --init()--> running (0, 2) | init failed (0, 3)
//   running --speak()/request()--> running; --close()--> run ends (1, 1)
//   any --shutdown()--> the process has ended
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ipc/channel.h"
#include "platform/ipc/mapping.h"
#include "platform/ipc/process.h"

namespace platform::ipc::client {

inline constexpr std::size_t kArgumentOffset = 128;
inline constexpr std::size_t kDefaultMappingSize = 1u << 20;
inline constexpr std::size_t kMaxQueued = 256;

struct StartOptions {
    std::string engine_path;
    std::vector<std::string> args;
    std::vector<std::string> env; // extra "NAME=value" entries
    std::size_t mapping_size = kDefaultMappingSize;
    std::uint32_t instance = 0; // the client's instance value in every request
};

struct StatusMessage {
    std::uint32_t target = 0; // the thread it was posted to
    std::int32_t code = 0;
    std::int32_t result = 0;
};

// Runs on the channel's reader thread; the return value answers a sent
// message. It must not wait for a status (a request call): the status
// would come through the thread it holds.
using WindowHandler = std::function<std::int64_t(const Message&)>;

class EngineClient {
  public:
    static Result<std::unique_ptr<EngineClient>> start(const StartOptions& options);
    // Shuts the engine down (see shutdown) if that has not been done.
    ~EngineClient();
    EngineClient(const EngineClient&) = delete;
    EngineClient& operator=(const EngineClient&) = delete;

    std::uint32_t thread_id() const { return thread_id_; }
    std::uint32_t window() const { return window_; }
    Process& process() { return process_; }
    Channel& channel() { return *channel_; }
    SharedMapping& mapping() { return mapping_; }

    // Must be set before the engine can send to the window (before init).
    // A new handler withdraws the room reported for the old one.
    void set_window_handler(WindowHandler handler);

    // MSG_ATTACH with this process's id.
    Status attach();
    // MSG_CONNECT with the mapping, as `thread` (0: this client's thread id);
    // the engine's answer (1285, result) to that thread.
    Result<std::int32_t> connect(int timeout_ms, std::uint32_t thread = 0);
    // REQ_INIT with the selector: the synthesis thread's (0, 2) or (0, 3).
    Result<std::int32_t> init(std::string_view voice_selector, std::uint32_t init_flags,
                              int timeout_ms);
    // REQ_SPEAK with the text copied into the mapping. TooLarge when it does
    // not fit; an empty text is sent as no text at all (offset 0).
    Result<std::int32_t> speak(std::string_view text, int timeout_ms);
    // Any request with reply (1284), `value` in the record's value field.
    Result<std::int32_t> request(std::uint32_t code, std::int32_t value, int timeout_ms);
    // A request without reply (1283), as for REQ_CLOSE.
    Status post_request(std::uint32_t code, std::int32_t value = 0);
    // The record's result field as the engine left it.
    std::int32_t last_result();

    // The next MSG_STATUS with `code` posted to `thread` (0: ours); other
    // statuses stay queued.
    Result<std::int32_t> wait_status(std::int32_t code, int timeout_ms, std::uint32_t thread = 0);
    // The next message for the window when no handler is set.
    Status next_window_message(Message& out, int timeout_ms);

    // Posts REQ_CLOSE and quit, waits up to `timeout_ms` for the end, then
    // kills. The exit code (128 + signal when killed).
    Result<int> shutdown(int timeout_ms);

  private:
    EngineClient() = default;
    void take(Channel& channel, Message& m);
    // After a sample block of `bytes` that the handler answered `reply`.
    void report_room(Channel& channel, std::size_t bytes, std::int64_t reply);
    void hang_up();
    void write_record(std::uint32_t code, std::int32_t value, std::uint32_t arg_offset,
                      std::uint32_t init_flags);

    Process process_;
    std::unique_ptr<Channel> channel_;
    SharedMapping mapping_;
    std::uint32_t instance_ = 0;
    std::uint32_t thread_id_ = 0;
    std::uint32_t window_ = 0;

    std::mutex request_mu_; // one request at a time on the record

    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<StatusMessage> statuses_;
    std::deque<Message> window_queue_;
    WindowHandler handler_;
    bool hung_up_ = false;

    bool shut_down_ = false;

    // Room reports (report_mu_): sample bytes taken, the last report's room
    // reply (0: none stands) and the bytes taken when it went out.
    std::mutex report_mu_;
    std::uint32_t samples_taken_ = 0;
    std::uint32_t reported_ = 0;
    std::uint32_t taken_at_report_ = 0;
};

} // namespace platform::ipc::client
