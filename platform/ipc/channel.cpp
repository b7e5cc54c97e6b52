// The channel: reader thread, reassembly of fragments, reply matching and
// the writer; see channel.h for the contract and frame.h for the frames.
#include "platform/ipc/channel.h"

#include "platform/ipc/messages.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace platform::ipc {

namespace {

using Clock = std::chrono::steady_clock;

// Up to this many descriptors are accepted off one datagram so that surplus
// ones can be closed instead of leaking; a frame may carry only one.
constexpr int kMaxFdsPerFrame = 4;

// The reader keeps a message's buffer for the next one up to this size.
constexpr std::size_t kKeptBuffer = 1u << 20;

// Rounds down to whole milliseconds and stops at zero, so 0.9 ms left counts as 0.
// write_datagram_locked() reads that 0 as a passed deadline and gives up instead of polling.
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// A negative time-out counts as zero: the deadline is now. A write still gets one try at the
// socket, because write_datagram_locked() looks at the deadline after sendmsg() has found no room.
Clock::time_point deadline_after(int timeout_ms) {
    return Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
}

} // namespace

Result<std::unique_ptr<Channel>> Channel::adopt(UniqueFd fd) {
    using R = Result<std::unique_ptr<Channel>>;
    int type = 0, domain = 0;
    socklen_t len = sizeof type;
    // The socket type matters for more than form: SOCK_SEQPACKET keeps datagram borders and order,
    // and both the one-frame-per-recvmsg() reader and the reassembly of fragments depend on them.
    if (!fd || ::getsockopt(fd.get(), SOL_SOCKET, SO_TYPE, &type, &len) != 0 ||
        type != SOCK_SEQPACKET)
        return R::bad(Status::Refused);
    len = sizeof domain;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_DOMAIN, &domain, &len) != 0 || domain != AF_UNIX)
        return R::bad(Status::Refused);
    // Non-blocking, so that neither the write nor the read in update_event_locked(), made with mu_
    // held, can stall the channel.
    UniqueFd ev(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!ev) return R::bad(Status::Io);
    std::unique_ptr<Channel> ch(new Channel(std::move(fd), std::move(ev)));
    // Started after construction, when the members the reader uses exist. The thread holds a bare
    // pointer, so the Channel must outlive it; the destructor's join() sees to that.
    ch->reader_ = std::thread([c = ch.get()] { c->reader_main(); });
    return R::good(std::move(ch));
}

Channel::Channel(UniqueFd sock, UniqueFd event)
    : sock_(std::move(sock)), event_(std::move(event)) {}

// The order counts: queued records go out while the socket still works, then stopping_ is set,
// then the shutdown ends a recvmsg() in progress. The reader still runs mark_hung_up() on its way
// out, so whatever the receiver and its hang-up callback touch must live until this destructor
// returns.
Channel::~Channel() {
    {
        std::lock_guard lk(send_mu_);
        if (!batch_.empty()) (void)flush_batch_locked(deadline_after(kPostWaitMs));
    }
    {
        std::lock_guard lk(mu_);
        // Set under mu_ so that a reader about to wait for room in deliver() cannot miss it
        // between its test and its sleep.
        stopping_ = true;
    }
    ::shutdown(sock_.get(), SHUT_RDWR);
    // Frees a reader that waits in deliver() on a full inbox; the socket's shutdown alone does not
    // reach it there, and join() would wait for it without end.
    inbox_cv_.notify_all();
    if (reader_.joinable()) reader_.join();
}

// Leaves stopping_ alone and does not join: the reader meets the end of the stream by itself and
// reports the hang-up, and messages already in the inbox can still be received.
void Channel::shut_down() {
    {
        std::lock_guard lk(send_mu_);
        if (!batch_.empty()) (void)flush_batch_locked(deadline_after(kPostWaitMs));
    }
    ::shutdown(sock_.get(), SHUT_RDWR);
}

void Channel::inject_fault(Fault f) {
    std::lock_guard lk(send_mu_);
    fault_ = f;
}

bool Channel::hung_up() const {
    std::lock_guard lk(mu_);
    return hung_up_;
}

bool Channel::inbox_empty() const {
    std::lock_guard lk(mu_);
    return inbox_.empty();
}

std::uint64_t Channel::bad_frames() const {
    std::lock_guard lk(mu_);
    return bad_frames_;
}

// The first call brings the event up to date with what already waits, since until then
// update_event_locked() did nothing. Without that, a message that came earlier would not wake the
// first poll.
int Channel::wait_fd() {
    std::lock_guard lk(mu_);
    if (!event_used_) {
        event_used_ = true;
        update_event_locked();
    }
    return event_.get();
}

// The event is readable exactly while a message waits or the peer is gone
// (once someone polls it).
void Channel::update_event_locked() {
    if (!event_used_) return;
    bool want = !inbox_.empty() || hung_up_;
    // Acts on changes alone, so the counter stays at 0 or 1. Three messages arriving in a row
    // cause one write, and the receive() that empties the inbox does the one read that makes the
    // event unreadable again.
    if (want == event_set_) return;
    if (want) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(event_.get(), &one, sizeof one);
    } else {
        std::uint64_t v;
        [[maybe_unused]] ssize_t n = ::read(event_.get(), &v, sizeof v);
    }
    event_set_ = want;
}

// Runs last on the reader thread. The flag goes up before the waiters are woken, so each of them
// finds it when it tests its condition again.
void Channel::mark_hung_up() {
    {
        std::lock_guard lk(mu_);
        hung_up_ = true;
        update_event_locked();
        inbox_cv_.notify_all();
        reply_cv_.notify_all();
    }
    // mu_ is released before this lock is taken: deliver() and set_receiver() take receiver_mu_
    // first and mu_ inside it, and nesting them the other way round here could deadlock.
    std::lock_guard rl(receiver_mu_);
    // The reader and set_receiver() may both see the hang-up. The flag, guarded by receiver_mu_,
    // lets whichever comes first make the call and the other skip it.
    if (receiver_hung_up_ && !receiver_told_gone_) {
        receiver_told_gone_ = true;
        receiver_hung_up_();
    }
}

// Holds receiver_mu_ throughout, so the reader cannot hand over a newer message until those from
// the inbox have gone to `take`, here on the caller's thread. The mutex is not recursive: calling
// this from a receiver, a tap or the hang-up callback would lock up.
void Channel::set_receiver(Receiver take, std::function<void()> hung_up) {
    std::lock_guard rl(receiver_mu_);
    std::deque<Message> waiting;
    bool gone = false;
    {
        std::lock_guard lk(mu_);
        // Empties the inbox in one step under mu_; the callbacks below then run without mu_, so
        // that they may post and reply, which lock it or send_mu_ themselves.
        waiting.swap(inbox_);
        gone = hung_up_;
        update_event_locked();
        inbox_cv_.notify_all();
    }
    receiver_ = std::move(take);
    receiver_hung_up_ = std::move(hung_up);
    for (Message& m : waiting)
        receiver_(m);
    if (gone && receiver_hung_up_ && !receiver_told_gone_) {
        receiver_told_gone_ = true;
        receiver_hung_up_();
    }
}

void Channel::set_tap(std::uint32_t message, Tap take) {
    std::lock_guard rl(receiver_mu_);
    tap_message_ = message;
    tap_ = std::move(take);
}

// The tap is tried first, then the receiver, then the inbox. The first two get the caller's
// message in place and leave its buffer to be reused; the inbox moves the message out, so the
// caller must fill or reset it before using it again.
void Channel::deliver(Message& m) {
    std::lock_guard rl(receiver_mu_);
    if (tap_ && m.message == tap_message_) {
        tap_(m);
        return;
    }
    if (receiver_) {
        receiver_(m);
        return;
    }
    std::unique_lock lk(mu_);
    // While this waits, the reader takes nothing off the socket, replies included: a send() under
    // way in this process can time out because its own inbox is full. receiver_mu_ stays locked as
    // well, which is why set_receiver() waits for room too.
    inbox_cv_.wait(lk, [&] { return inbox_.size() < kMaxInbox || stopping_; });
    if (stopping_) return;
    inbox_.push_back(std::move(m));
    update_event_locked();
    inbox_cv_.notify_all();
}

// True when the peer has shut its end and no further datagram with bytes
// is queued (zero-length datagrams left behind are dropped with it).
static bool peer_gone(int fd) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    // Asks without waiting. No hang-up or error flag means the peer is still there and the empty
    // read was a datagram of no bytes.
    if (::poll(&p, 1, 0) <= 0 || (p.revents & (POLLHUP | POLLRDHUP | POLLERR)) == 0) return false;
    char byte;
    // The peek leaves a waiting datagram in place for the next recvmsg(). A peer that sent its
    // last message and closed at once therefore still has that message read before the hang-up is
    // reported.
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

void Channel::reader_main() {
    // Not cleared: a message touches the pages it fills, not the whole
    // 60 KB at the thread's start (15 page faults on either side of every
    // new channel).
    constexpr std::size_t kBufBytes = kMaxFrameSize + 1;
    const std::unique_ptr<std::byte[]> buf = std::make_unique_for_overwrite<std::byte[]>(kBufBytes);
    // Aligned because the kernel's control headers are read straight out of this array.
    // Descriptors beyond its room make the kernel set MSG_CTRUNC, and the frame is then refused.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFdsPerFrame)];
    // The one message being put together. One is enough, because write_message() holds the send
    // lock across all fragments of a message, so two messages' fragments do not mix.
    struct Partial {
        bool active = false;
        FrameHeader head;
        Message msg;
        // Starts over, keeping the bytes' buffer for the next message: a
        // sample block is tens of kilobytes, each a new allocation before.
        void reset() {
            active = false;
            head = FrameHeader{};
            // The buffer is lifted out before the message is replaced by a blank one and put back
            // afterwards; clear() keeps its capacity. A buffer above 1 MiB is let go, so one huge
            // message does not hold its memory for the channel's life. After a move into the inbox
            // there is no buffer left to keep.
            std::vector<std::byte> keep = std::move(msg.data);
            keep.clear();
            if (keep.capacity() > kKeptBuffer) keep = {};
            msg = Message{};
            msg.data = std::move(keep);
        }
    } partial;
    Message batched; // the records of a batch, one at a time; its buffer is kept too

    for (;;) {
        iovec iov{buf.get(), kBufBytes};
        // Built anew in every round: recvmsg() overwrites the control length and the flags, and a
        // shrunken length left from one datagram would cut off the descriptor of the next.
        msghdr mh{};
        mh.msg_iov = &iov;
        mh.msg_iovlen = 1;
        mh.msg_control = control;
        mh.msg_controllen = sizeof control;
        // Received descriptors are marked close-on-exec in the same step, so a process started by
        // another thread at that moment does not inherit them.
        ssize_t n = ::recvmsg(sock_.get(), &mh, MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR) continue;
        // An empty datagram reads like the end of the stream: it is one only
        // when the peer has really gone and nothing else waits.
        if (n == 0 && !peer_gone(sock_.get())) {
            std::lock_guard lk(mu_);
            ++bad_frames_;
            continue;
        }
        // The end of the stream or a socket error ends the loop. A message still lacking fragments
        // is dropped with `partial`.
        if (n <= 0) break;

        // Every descriptor gets an owner before any check is made, so each `continue` below closes
        // those of a refused frame.
        std::vector<UniqueFd> fds;
        for (cmsghdr* c = CMSG_FIRSTHDR(&mh); c; c = CMSG_NXTHDR(&mh, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
            // The length covers the header and the descriptors. With 64-bit headers two
            // descriptors give 24 - 16 = 8 bytes, and 8 / 4 = 2.
            std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < count; ++i) {
                int f;
                // Copied bytewise, since CMSG_DATA is not promised to be aligned for an int.
                std::memcpy(&f, CMSG_DATA(c) + i * sizeof(int), sizeof f);
                fds.emplace_back(f);
            }
        }

        FrameHeader h;
        bool bad = (mh.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || fds.size() > 1 ||
                   decode_frame_header({buf.get(), static_cast<std::size_t>(n)}, h) != Status::Ok;
        // Replies are handled here and not through deliver(), so they may arrive between the
        // fragments of a larger message without disturbing it. One with data or a descriptor is
        // refused below, which also drops the message in progress.
        if (!bad && h.type == FrameType::Reply) {
            if (!fds.empty() || h.total != 0) {
                bad = true;
            } else {
                std::lock_guard lk(mu_);
                auto it = pending_.find(h.seq);
                if (it != pending_.end()) it->second = h.lparam; // else: late, dropped
                // Several senders may wait on this one condition, each for its own number, so all
                // are woken and each looks at its own slot.
                reply_cv_.notify_all();
                continue;
            }
        }
        if (!bad && h.type == FrameType::Batch) {
            // Two separate cases. A batch that cuts into an unfinished message costs that message,
            // but its records are still delivered; a batch that comes with a descriptor is dropped
            // whole. If both hold, one bad frame is counted.
            if (partial.active || !fds.empty()) {
                partial.reset();
                std::lock_guard lk(mu_);
                ++bad_frames_;
            }
            if (fds.empty())
                deliver_batch(batched, {buf.get() + kFrameHeaderSize,
                               static_cast<std::size_t>(n) - kFrameHeaderSize});
            continue;
        }
        // Offset 0 opens a message even if another is unfinished. This is how the reader recovers
        // when the peer's write_message() gave up between two fragments.
        if (!bad && h.offset == 0) {
            if (partial.active) { // the previous message never completed
                std::lock_guard lk(mu_);
                ++bad_frames_;
            }
            partial.reset();
            partial.active = true;
            partial.head = h;
            partial.msg.target = h.target;
            partial.msg.message = h.message;
            partial.msg.wparam = h.wparam;
            partial.msg.lparam = h.lparam;
            // A post keeps 0 here, which makes wants_reply() false and reply() do nothing for it.
            partial.msg.reply_seq = h.type == FrameType::Send ? h.seq : 0;
            partial.msg.data.reserve(h.total);
            if (!fds.empty()) partial.msg.fd = std::move(fds.front());
        } else if (!bad) {
            // A later fragment must carry on exactly where the data ends: with 100 bytes
            // collected, only offset 100 is taken. A descriptor may come with the first fragment
            // alone, as write_message() sends it.
            bad = !partial.active || !fds.empty() || h.seq != partial.head.seq ||
                  h.type != partial.head.type || h.message != partial.head.message ||
                  h.total != partial.head.total || h.offset != partial.msg.data.size();
        }
        if (bad) {
            // Gives up the whole message, so its remaining fragments find nothing active and are
            // counted as well: if the second of three is damaged, the count rises by two.
            partial.reset();
            std::lock_guard lk(mu_);
            ++bad_frames_;
            continue;
        }
        const std::byte* payload = buf.get() + kFrameHeaderSize;
        partial.msg.data.insert(partial.msg.data.end(), payload,
                                payload + (static_cast<std::size_t>(n) - kFrameHeaderSize));
        // A message without data has a total of 0 and is complete with its first frame.
        if (partial.msg.data.size() == partial.head.total) {
            deliver(partial.msg);
            partial.reset();
        }
    }
    mark_hung_up();
}

// Splits the data into frames of at most kMaxFramePayload bytes, each with a full header. The
// deadline is fixed before the lock is asked for and shared by the queued batch and all fragments.
// If a later fragment fails, the peer is left with an incomplete message, which it drops when the
// next one starts.
Status Channel::write_message(FrameType type, std::uint32_t seq, std::uint32_t target,
                              std::uint32_t message, std::int64_t wparam, std::int64_t lparam,
                              std::span<const std::byte> data, int pass_fd, int timeout_ms) {
    if (data.size() > kMaxMessagePayload) return Status::TooLarge;
    auto deadline = deadline_after(timeout_ms);
    std::lock_guard lk(send_mu_);
    // Queued records go first: messages leave in the order they were given.
    if (!batch_.empty()) {
        const Status flushed = flush_batch_locked(deadline);
        if (flushed != Status::Ok) return flushed;
    }
    // Each fragment goes out as its header and the caller's bytes in place.
    std::array<std::byte, kFrameHeaderSize> head;
    std::size_t offset = 0;
    // A do-while, since a message without data still needs one frame. With kMaxFramePayload + 10
    // bytes there are two rounds: offset 0 with a full chunk, then offset kMaxFramePayload with
    // the last 10.
    do {
        std::size_t chunk = std::min(data.size() - offset, kMaxFramePayload);
        FrameHeader h{type,
                      seq,
                      target,
                      message,
                      wparam,
                      lparam,
                      static_cast<std::uint32_t>(data.size()),
                      static_cast<std::uint32_t>(offset)};
        encode_frame_header(h, std::span<std::byte, kFrameHeaderSize>(head.data(), kFrameHeaderSize));
        std::size_t size = kFrameHeaderSize + chunk;
        std::size_t to_write = size;
        // Cuts one frame and clears itself, so the frames after it are whole again.
        if (fault_.kind == Fault::Kind::ShortWrite) {
            to_write = std::min(size, fault_.bytes);
            fault_ = Fault{};
        }
        // A cut that falls inside the header leaves to_write - head_part at 0, so no payload goes
        // out; otherwise the header is whole and the payload is shortened.
        const std::size_t head_part = std::min(to_write, kFrameHeaderSize);
        const Status sent = write_datagram_locked(
            {{head.data(), head_part}, data.subspan(offset, to_write - head_part)},
            offset == 0 ? pass_fd : -1, deadline);
        if (sent != Status::Ok) return sent;
        if (to_write != size) return Status::ShortWrite;
        offset += chunk;
    } while (offset < data.size());
    return Status::Ok;
}

// Needs send_mu_ held. Makes one attempt first and waits for room only when the socket is full.
// The three slots fit the longest call, the one in post_copy_data() with batch, header and block;
// a fourth non-empty part would be left out.
Status Channel::write_datagram_locked(std::initializer_list<std::span<const std::byte>> parts,
                                      int pass_fd, Clock::time_point deadline) {
    std::array<iovec, 3> iov{};
    std::size_t count = 0, total = 0;
    for (std::span<const std::byte> part : parts) {
        if (part.empty() || count == iov.size()) continue;
        // iovec has no const form; sendmsg() only reads the bytes.
        iov[count++] = {const_cast<std::byte*>(part.data()), part.size()};
        total += part.size();
    }
    msghdr mh{};
    mh.msg_iov = iov.data();
    mh.msg_iovlen = count;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    if (pass_fd >= 0) {
        mh.msg_control = control;
        mh.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&mh);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &pass_fd, sizeof pass_fd);
    }
    for (;;) {
        // MSG_DONTWAIT leaves the waiting to poll() below, where the deadline applies.
        // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of a SIGPIPE that would by default
        // end the process.
        const ssize_t n = ::sendmsg(sock_.get(), &mh, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) return static_cast<std::size_t>(n) == total ? Status::Ok : Status::ShortWrite;
        if (errno == EINTR) continue;
        if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN) return Status::HangUp;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Status::Io;
        pollfd p{sock_.get(), POLLOUT, 0};
        // Worked out again in each round, so wake-ups that bring no usable room do not stretch the
        // total wait.
        int left = remaining_ms(deadline);
        if (left == 0) return Status::TimedOut;
        int r = ::poll(&p, 1, left);
        if (r == 0) return Status::TimedOut;
        if (r < 0 && errno != EINTR) return Status::Io;
        if (r > 0 && (p.revents & (POLLHUP | POLLERR))) return Status::HangUp;
    }
}

// Needs send_mu_ held and a batch_ that is not empty, as every caller checks; on an empty one the
// subtraction below would wrap around.
Status Channel::flush_batch_locked(Clock::time_point deadline) {
    FrameHeader h;
    h.type = FrameType::Batch;
    // The total leaves out the batch's own header but counts the header of each record: three
    // records of 20 bytes give 3 * (kFrameHeaderSize + 20).
    h.total = static_cast<std::uint32_t>(batch_.size() - kFrameHeaderSize);
    encode_frame_header(h, std::span<std::byte, kFrameHeaderSize>(batch_.data(), kFrameHeaderSize));
    std::size_t to_write = batch_.size();
    if (fault_.kind == Fault::Kind::ShortWrite) {
        to_write = std::min(to_write, fault_.bytes);
        fault_ = Fault{};
    }
    const Status s = write_datagram_locked({{batch_.data(), to_write}}, -1, deadline);
    batch_.clear(); // sent or not, a batch goes once: a failed one is lost, as a failed post
    return s;
}

void Channel::deliver_batch(Message& m, std::span<const std::byte> payload) {
    std::size_t at = 0;
    // One message for every record: a receiver takes each in place, and
    // the bytes reuse one buffer.
    while (at < payload.size()) {
        FrameHeader h;
        std::size_t next = 0;
        // A record's end is where the next begins, so after a bad one the rest cannot be located.
        // The records before it have been delivered, those after it are lost, and one bad frame is
        // counted.
        if (decode_batched_frame(payload, at, h, next) != Status::Ok) {
            std::lock_guard lk(mu_);
            ++bad_frames_;
            return;
        }
        // Every field is set for each record, because deliver() may have moved the previous one
        // into the inbox.
        m.target = h.target;
        m.message = h.message;
        m.wparam = h.wparam;
        m.lparam = h.lparam;
        const std::byte* data = payload.data() + at + kFrameHeaderSize;
        m.data.assign(data, data + h.total);
        m.fd = UniqueFd{};
        m.reply_seq = 0;
        deliver(m);
        at = next;
    }
}

// The number is taken under mu_, which is released before write_message() takes send_mu_. Posts
// from two threads may therefore reach the socket in another order than their numbers, which does
// no harm: numbers only match replies and fragments.
Status Channel::post(std::uint32_t target, std::uint32_t message, std::int64_t wparam,
                     std::int64_t lparam, int pass_fd) {
    std::uint32_t seq;
    {
        std::lock_guard lk(mu_);
        if (hung_up_) return Status::HangUp;
        seq = next_seq_++;
        // Skips 0 when the counter wraps, so after 0xFFFFFFFF comes 1; a reply_seq of 0 would mean
        // that nobody waits.
        if (next_seq_ == 0) next_seq_ = 1;
    }
    return write_message(FrameType::Post, seq, target, message, wparam, lparam, {}, pass_fd,
                         kPostWaitMs);
}

// One deadline covers writing and waiting: of 1000 ms, a write that took 300 leaves about 700 for
// the reply. Every way out after the write removes the pending entry, so a late reply finds no
// slot and is dropped.
Result<std::int64_t> Channel::send_and_wait(std::uint32_t target, std::uint32_t message,
                                            std::int64_t wparam, std::int64_t lparam,
                                            std::span<const std::byte> data, int timeout_ms) {
    using R = Result<std::int64_t>;
    auto deadline = deadline_after(timeout_ms);
    std::uint32_t seq;
    {
        std::lock_guard lk(mu_);
        if (hung_up_) return R::bad(Status::HangUp);
        seq = next_seq_++;
        if (next_seq_ == 0) next_seq_ = 1;
        // Makes the empty slot before the frame goes out: the peer may answer before this thread
        // starts to wait, and the reader stores a reply only where a slot exists.
        pending_[seq];
    }
    Status s = write_message(FrameType::Send, seq, target, message, wparam, lparam, data, -1,
                             remaining_ms(deadline));
    std::unique_lock lk(mu_);
    if (s == Status::Ok) {
        reply_cv_.wait_until(lk, deadline, [&] { return pending_[seq].has_value() || hung_up_; });
        auto& slot = pending_[seq];
        // Looked at before hung_up_, so an answer that came just ahead of the hang-up is still
        // returned.
        if (slot.has_value()) {
            std::int64_t v = *slot;
            pending_.erase(seq);
            return R::good(v);
        }
        s = hung_up_ ? Status::HangUp : Status::TimedOut;
    }
    pending_.erase(seq);
    return R::bad(s);
}

Result<std::int64_t> Channel::send(std::uint32_t target, std::uint32_t message, std::int64_t wparam,
                                   std::int64_t lparam, int timeout_ms) {
    return send_and_wait(target, message, wparam, lparam, {}, timeout_ms);
}

// The sender value travels as wparam and the kind as lparam; the kind is unsigned and so arrives
// non-negative.
Result<std::int64_t> Channel::copy_data(std::uint32_t target, std::uint32_t kind,
                                        std::span<const std::byte> bytes, int timeout_ms,
                                        std::int64_t sender) {
    return send_and_wait(target, kWmCopyData, sender, kind, bytes, timeout_ms);
}

// Up to kMaxBatchedPayload bytes are copied into batch_ and Ok means queued, not sent. A larger
// block is written at once, in the datagram of the queued records if it fits, else as a message of
// its own after them.
Status Channel::post_copy_data(std::uint32_t target, std::uint32_t kind,
                               std::span<const std::byte> bytes, std::int64_t sender) {
    std::uint32_t seq;
    {
        std::lock_guard lk(mu_);
        if (hung_up_) return Status::HangUp;
        seq = next_seq_++;
        if (next_seq_ == 0) next_seq_ = 1;
    }
    if (bytes.size() > kMaxBatchedPayload) {
        {
            std::lock_guard lk(send_mu_);
            // An injected fault takes the ordinary path, because write_message() and
            // flush_batch_locked() are where a short write is carried out.
            if (fault_.kind == Fault::Kind::None && !batch_.empty() &&
                batch_.size() + kFrameHeaderSize + bytes.size() <= kMaxFrameSize) {
                // The queued records and this block leave in one datagram,
                // the block's bytes in place.
                std::array<std::byte, kFrameHeaderSize> head;
                FrameHeader h{FrameType::Post, seq,   target, kWmCopyData, sender, kind,
                              static_cast<std::uint32_t>(bytes.size()), 0};
                encode_frame_header(h, std::span<std::byte, kFrameHeaderSize>(head.data(),
                                                                             kFrameHeaderSize));
                FrameHeader bh;
                bh.type = FrameType::Batch;
                // batch_ already counts one header, its own, which the total leaves out; the
                // block's record header, not yet in batch_, takes its place. With 300 bytes in
                // batch_ and a block of 1000, the total is 1300.
                bh.total = static_cast<std::uint32_t>(batch_.size() + bytes.size());
                encode_frame_header(bh, std::span<std::byte, kFrameHeaderSize>(batch_.data(),
                                                                              kFrameHeaderSize));
                const Status s = write_datagram_locked({batch_, head, bytes}, -1,
                                                       deadline_after(kPostWaitMs));
                batch_.clear();
                return s;
            }
        }
        // The lock above has been released by now: write_message() takes send_mu_ itself, and the
        // mutex is not recursive.
        return write_message(FrameType::Post, seq, target, kWmCopyData, sender, kind, bytes, -1,
                             kPostWaitMs);
    }
    std::lock_guard lk(send_mu_);
    const std::size_t size = kFrameHeaderSize + bytes.size();
    // The size includes the record's header. A full batch leaves first; if that fails, the new
    // record is not queued either and the caller gets the error.
    if (!batch_.empty() && batch_.size() + size > kMaxFrameSize) {
        const Status flushed = flush_batch_locked(deadline_after(kPostWaitMs));
        if (flushed != Status::Ok) return flushed;
    }
    if (batch_.empty()) batch_.resize(kFrameHeaderSize); // the batch's own header, written last
    const std::size_t at = batch_.size();
    // Grown before any pointer into batch_ is taken, since resizing may move the buffer; `at`
    // remains valid as an offset.
    batch_.resize(at + size);
    FrameHeader h{FrameType::Post, seq,   target, kWmCopyData, sender, kind,
                  static_cast<std::uint32_t>(bytes.size()), 0};
    encode_frame_header(h, std::span<std::byte, kFrameHeaderSize>(batch_.data() + at,
                                                                 kFrameHeaderSize));
    // memcpy() must not be given a null pointer even for zero bytes, and an empty span may hold
    // one.
    if (!bytes.empty()) std::memcpy(batch_.data() + at + kFrameHeaderSize, bytes.data(), bytes.size());
    return Status::Ok;
}

// An empty queue is Ok at once and must not reach flush_batch_locked(), which needs at least the
// header in place.
Status Channel::flush_posts() {
    std::lock_guard lk(send_mu_);
    if (batch_.empty()) return Status::Ok;
    return flush_batch_locked(deadline_after(kPostWaitMs));
}

// Carries the number of the message being answered and puts the result in lparam, where
// reader_main() picks it up for the waiting sender.
Status Channel::reply(const Message& m, std::int64_t result) {
    if (!m.wants_reply()) return Status::Ok;
    {
        std::lock_guard lk(send_mu_);
        // Unlike a short write, this fault stays in force until inject_fault() sets another. The
        // sender sees no error here; the peer's send times out.
        if (fault_.kind == Fault::Kind::DropReplies) return Status::Ok;
    }
    return write_message(FrameType::Reply, m.reply_seq, m.target, m.message, 0, result, {}, -1,
                         kPostWaitMs);
}

Status Channel::receive(Message& out, int timeout_ms) {
    std::unique_lock lk(mu_);
    auto ready = [&] { return !inbox_.empty() || hung_up_; };
    if (timeout_ms < 0) {
        inbox_cv_.wait(lk, ready);
    } else if (!inbox_cv_.wait_for(lk, std::chrono::milliseconds(timeout_ms), ready)) {
        return Status::TimedOut;
    }
    // Waiting messages come before the hang-up, so what the peer sent last is still handed out,
    // one per call.
    if (inbox_.empty()) return Status::HangUp;
    out = std::move(inbox_.front());
    inbox_.pop_front();
    update_event_locked();
    // Receivers and a reader waiting for room share this condition; waking just one could pick
    // another receiver and leave the reader asleep.
    inbox_cv_.notify_all();
    return Status::Ok;
}

} // namespace platform::ipc
