// One end of an ipc channel: framed messages over a SOCK_SEQPACKET Unix
// socket pair, standing in for thread messages, window messages,
// SendMessageTimeout and WM_COPYDATA between the engine and its client.
//
// A reader thread owned by the channel takes every datagram off the socket:
// replies go to the sender that waits for them, everything else into the
// inbox, which the owner empties with receive() or through wait_fd() in a
// poll loop, or, once a receiver is set, straight to the receiver on the
// reader thread (no second thread woken per message). Posting, sending and
// replying may be done from any thread; the frames of one message are never
// interleaved with another's.
//
// Invariants: a send waits at most its time-out, then reports TimedOut and a
// late reply is dropped; once the peer has hung up, every send and post
// reports HangUp and receive() reports it when the inbox is empty; a frame
// that fails its checks is dropped and counted, never delivered.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/ipc/frame.h"
#include "platform/ipc/status.h"
#include "platform/ipc/unique_fd.h"

namespace platform::ipc {

// A message as its receiver sees it.
struct Message {
    std::uint32_t target = 0; // thread or window value the sender addressed
    std::uint32_t message = 0;
    std::int64_t wparam = 0;
    std::int64_t lparam = 0;     // WM_COPYDATA: the block's kind
    std::vector<std::byte> data; // WM_COPYDATA: the block's bytes
    UniqueFd fd;                 // a descriptor passed with the message, if any
    std::uint32_t reply_seq = 0; // non-zero: the sender waits for reply()

    bool wants_reply() const { return reply_seq != 0; }
};

// Faults a test can make this end commit on its next frames.
struct Fault {
    enum class Kind { None, ShortWrite, DropReplies };
    Kind kind = Kind::None;
    std::size_t bytes = 0; // ShortWrite: how many bytes of the next frame go out
};

class Channel {
  public:
    // Takes the descriptor of one end of a SOCK_SEQPACKET pair and starts the
    // reader. Refuses a descriptor that is not such a socket.
    static Result<std::unique_ptr<Channel>> adopt(UniqueFd fd);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // PostMessage: queue a message at the peer and return at once. `pass_fd`,
    // when not -1, is duplicated into the peer with SCM_RIGHTS.
    Status post(std::uint32_t target, std::uint32_t message, std::int64_t wparam,
                std::int64_t lparam, int pass_fd = -1);

    // SendMessageTimeout: deliver a message and wait for its reply at most
    // `timeout_ms` milliseconds in all (writing included).
    Result<std::int64_t> send(std::uint32_t target, std::uint32_t message, std::int64_t wparam,
                              std::int64_t lparam, int timeout_ms);

    // WM_COPYDATA: a blocking send carrying a kind and bytes; the bytes are
    // copied into the frame, so the caller's block need live only for the call.
    Result<std::int64_t> copy_data(std::uint32_t target, std::uint32_t kind,
                                   std::span<const std::byte> bytes, int timeout_ms,
                                   std::int64_t sender = 0);

    // WM_COPYDATA posted: the same frame without waiting for a reply, for
    // records whose answer the sender never reads. A small record is queued
    // and goes out in one batch with the records after it, before the next
    // message of any other kind or flush_posts(); a larger one that fits
    // in the batch's datagram closes it; messages keep their order on the
    // socket, also between posted and sent ones. A queued record's write
    // fault is reported by the call that sends the batch.
    Status post_copy_data(std::uint32_t target, std::uint32_t kind,
                          std::span<const std::byte> bytes, std::int64_t sender = 0);

    // Sends the queued records now.
    Status flush_posts();

    // Answers a message that wants a reply; does nothing for a posted one.
    Status reply(const Message& m, std::int64_t result);

    // Takes the next message, waiting at most `timeout_ms` (-1: no limit).
    // Ok, TimedOut, or HangUp once the peer is gone and the inbox is empty.
    Status receive(Message& out, int timeout_ms);

    // From now on every message goes to `take` on the reader thread, in
    // order, instead of the inbox; messages already in the inbox go to it
    // first. `hung_up` runs once the peer has gone. The receiver may post
    // and reply, but must not send() on this channel: the reply it would
    // wait for comes through the thread it holds. Set it before the peer
    // sends much: while the inbox is full the call waits for room.
    using Receiver = std::function<void(Message&)>;
    void set_receiver(Receiver take, std::function<void()> hung_up);

    // Messages numbered `message` go to `take` on the reader thread, ahead
    // of the receiver and the inbox: for reports the owner keeps as state,
    // so that none wakes the owner's thread. `take` must not block. Set it
    // before the peer may send such a message.
    using Tap = std::function<void(const Message&)>;
    void set_tap(std::uint32_t message, Tap take);

    // Readable while the inbox holds a message or the peer has hung up. The
    // event is kept only once it has been asked for: an owner that takes
    // messages with receive() alone pays no two writes per message for it.
    int wait_fd();
    int fd() const { return sock_.get(); }
    bool hung_up() const;
    bool inbox_empty() const;
    std::uint64_t bad_frames() const;

    // Closes both directions: the peer sees a hang-up.
    void shut_down();

    void inject_fault(Fault f);

  private:
    Channel(UniqueFd sock, UniqueFd event);
    void reader_main();
    // Hands `m` to the receiver, or moves it into the inbox.
    void deliver(Message& m);
    void mark_hung_up();
    void update_event_locked();
    Status write_message(FrameType type, std::uint32_t seq, std::uint32_t target,
                         std::uint32_t message, std::int64_t wparam, std::int64_t lparam,
                         std::span<const std::byte> data, int pass_fd, int timeout_ms);
    // One datagram of the parts in order, written without copying them.
    Status write_datagram_locked(std::initializer_list<std::span<const std::byte>> parts,
                                 int pass_fd, std::chrono::steady_clock::time_point deadline);
    Status flush_batch_locked(std::chrono::steady_clock::time_point deadline);
    // Hands each record of a batch to deliver() in `m`.
    void deliver_batch(Message& m, std::span<const std::byte> payload);
    Result<std::int64_t> send_and_wait(std::uint32_t target, std::uint32_t message,
                                       std::int64_t wparam, std::int64_t lparam,
                                       std::span<const std::byte> data, int timeout_ms);

    UniqueFd sock_;
    UniqueFd event_;

    mutable std::mutex mu_;
    std::condition_variable inbox_cv_; // inbox gained a message or room, or hang-up
    std::condition_variable reply_cv_; // a reply arrived, or hang-up
    std::deque<Message> inbox_;
    std::map<std::uint32_t, std::optional<std::int64_t>> pending_;
    bool hung_up_ = false;
    bool stopping_ = false;
    bool event_set_ = false;
    bool event_used_ = false; // wait_fd() was asked for
    std::uint64_t bad_frames_ = 0;
    std::uint32_t next_seq_ = 1;

    // Held by the reader while it hands a message to the receiver, so that
    // setting one never overtakes a message on its way.
    std::mutex receiver_mu_;
    Receiver receiver_;
    std::function<void()> receiver_hung_up_;
    bool receiver_told_gone_ = false;
    std::uint32_t tap_message_ = 0;
    Tap tap_;

    std::mutex send_mu_;
    Fault fault_;
    std::vector<std::byte> batch_; // queued posted records' frames (send_mu_)

    std::thread reader_;
};

// Inbox bound: past it the reader stops taking datagrams, so the peer's
// writes wait or time out rather than growing this process without end.
inline constexpr std::size_t kMaxInbox = 10000;
// How long a post or a reply may wait for room in the socket.
inline constexpr int kPostWaitMs = 5000;
// Posted records of at most this many bytes are queued into batches.
inline constexpr std::size_t kMaxBatchedPayload = 256;

} // namespace platform::ipc
