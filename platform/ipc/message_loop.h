// The message loop of one thread: its own posted queue, the messages that
// arrive on a channel, timers and the quit request, in one poll loop. It
// stands in for a thread's message queue with its hidden window and
// SetTimer; the engine's main thread runs one.
//
// get() takes, in this order: a message posted to the loop itself, then one
// from the channel, then the quit request (false, exit_code()), then a
// WM_TIMER for a timer that has expired (expirations since the last one
// coalesce into one message). post() and post_quit() may be called from any
// thread; timers belong to the loop's thread.
//
// A channel whose peer has hung up and whose inbox is empty stops being
// polled: the loop goes on with its timers (the engine's watchdog decides).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

#include "platform/ipc/channel.h"
#include "platform/ipc/unique_fd.h"

namespace platform::ipc {

class MessageLoop {
  public:
    explicit MessageLoop(Channel* channel = nullptr);
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    bool valid() const { return wake_.valid(); }

    // SetTimer: a WM_TIMER (wparam `id`) every `period_ms`; setting an id
    // again restarts it with the new period. False when it cannot be made.
    bool set_timer(std::uint32_t id, std::uint32_t period_ms);
    bool kill_timer(std::uint32_t id);
    void kill_timers();

    void post(Message m);
    void post_quit(int code);

    // GetMessage: waits for the next message; false once quit was posted.
    bool get(Message& out);
    int exit_code() const;

  private:
    void signal_locked();
    void clear_wake_locked();

    Channel* channel_;
    UniqueFd wake_;
    mutable std::mutex mu_;
    std::deque<Message> queue_;
    bool quit_ = false;
    int exit_code_ = 0;
    bool wake_set_ = false;
    std::map<std::uint32_t, UniqueFd> timers_;
};

} // namespace platform::ipc
