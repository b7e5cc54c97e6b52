// The engine client: start, the window handler on the reader thread, record writing and the waits for
// MSG_STATUS; see engine_client.h for the session and the mapping layout.
#include "platform/ipc/client/engine_client.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/engine_init_block.h"
#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"

namespace platform::ipc::client {

namespace wire = sonaro::wire;

namespace {
// The window value the client gives the engine; thread ids are process ids
// of threads and stay far below it.
constexpr std::uint32_t kClientWindow = 0x57000001;
} // namespace

// Each step that can fail comes before the client is built, so its destructor can count on a
// process and a channel. The calling thread becomes the default one for connect() and
// wait_status().
Result<std::unique_ptr<EngineClient>> EngineClient::start(const StartOptions& o) {
    using R = Result<std::unique_ptr<EngineClient>>;
    // Guarantees room for the init block behind kArgumentOffset. init() uses that range without
    // testing it, and speak() subtracts the offset from the size without wrapping around.
    if (o.mapping_size < kArgumentOffset + wire::kEngineInitBlockLongSize)
        return R::bad(Status::OutOfRange);
    auto map = SharedMapping::create(wire::kParamMappingName, o.mapping_size);
    if (!map.ok()) return R::bad(map.status);
    auto sp = spawn_with_channel(o.engine_path, o.args, o.env);
    if (!sp.ok()) return R::bad(sp.status);

    std::unique_ptr<EngineClient> c(new EngineClient);
    c->mapping_ = std::move(map.value);
    c->process_ = std::move(sp.value.process);
    c->channel_ = std::move(sp.value.channel);
    c->instance_ = o.instance;
    c->thread_id_ = static_cast<std::uint32_t>(::gettid());
    c->window_ = kClientWindow;
    // Puts a blank record in place first, because write_record() and last_result() start from
    // decoding what the mapping holds.
    wire::encode_kestra_param(wire::kestraParam{}, c->mapping_.bytes());
    // The engine sends nothing before it is attached: no message comes
    // before the receiver is in place.
    EngineClient* p = c.get();
    Channel* ch = c->channel_.get();
    // The channel is passed along instead of being read from p->channel_: reset() in the
    // destructor clears that pointer before it destroys the Channel, while the reader may still be
    // handing over a message. The client lives on the heap, so `p` stays valid when the unique_ptr
    // moves.
    ch->set_receiver([p, ch](Message& m) { p->take(*ch, m); }, [p] { p->hang_up(); });
    return R::good(std::move(c));
}

EngineClient::~EngineClient() {
    // Comes before the channel is closed, since an orderly end is asked for over it. Destruction
    // can take the two seconds given here before the engine is killed.
    if (!shut_down_) shutdown(2000);
    // The reader ends before the handler and the queues it calls go.
    if (channel_) channel_->shut_down();
    channel_.reset();
}

// Messages queued while there was no handler stay in the queue for next_window_message(); the new
// handler gets those that come from now on.
void EngineClient::set_window_handler(WindowHandler handler) {
    {
        std::lock_guard lk(mu_);
        handler_ = std::move(handler);
    }
    std::lock_guard rl(report_mu_);
    // The room last reported came from the old handler's answers, so it is withdrawn with a report
    // of 0. The new handler's first accepting answer then counts as due at once.
    if (reported_ != 0 && channel_) {
        channel_->post(0, wire::MSG_AUDIO_ROOM_REPORT, samples_taken_, 0);
        reported_ = 0;
    }
}

// Tells the engine how much the handler can take, but not after every block: a report goes out
// when there is none in force, when the flags change, or when less than half of the new room is
// left from the last one.
void EngineClient::report_room(Channel& channel, std::size_t bytes, std::int64_t reply) {
    std::lock_guard rl(report_mu_);
    samples_taken_ += static_cast<std::uint32_t>(bytes);
    const auto said = static_cast<std::uint32_t>(reply);
    // The answer must fit in 32 bits: for -1 the shift gives -1, not 0, so a negative result
    // counts as a refusal and not as a huge room.
    const bool accepts = (wire::room_flags(said) & wire::kClientAcceptsData) != 0 &&
                         wire::room_bytes(said) != 0 && (reply >> 32) == 0;
    if (!accepts) {
        if (reported_ != 0) channel.post(0, wire::MSG_AUDIO_ROOM_REPORT, samples_taken_, 0);
        reported_ = 0;
        return;
    }
    // What the engine can still count on from the last report.
    const std::uint32_t since = samples_taken_ - taken_at_report_;
    const std::uint32_t left =
        reported_ == 0 || since >= wire::room_bytes(reported_) ? 0
                                                              : wire::room_bytes(reported_) - since;
    // Suppose 1000 bytes were reported and the handler keeps answering 1000 with the same flags.
    // After 400 bytes 600 are left, not under 500, so nothing is sent; after 200 more 400 are left
    // and a new report goes out.
    const bool due = reported_ == 0 || wire::room_flags(said) != wire::room_flags(reported_) ||
                     left < wire::room_bytes(said) / 2;
    if (!due) return;
    // A failed post leaves the last report as it was, so the next block is measured against what
    // was really sent.
    if (channel.post(0, wire::MSG_AUDIO_ROOM_REPORT, samples_taken_, said) != Status::Ok) return;
    reported_ = said;
    taken_at_report_ = samples_taken_;
}

// Runs on the channel's reader thread. Statuses go to wait_status(), everything else to the
// handler or, without one, to the window queue.
void EngineClient::take(Channel& channel, Message& m) {
    if (m.message == wire::MSG_STATUS) {
        std::lock_guard lk(mu_);
        statuses_.push_back({m.target, static_cast<std::int32_t>(m.wparam),
                             static_cast<std::int32_t>(m.lparam)});
        // Bounds the queue when nobody collects: the oldest status gives way to the newest.
        if (statuses_.size() > kMaxQueued) statuses_.pop_front();
        cv_.notify_all();
        return;
    }
    WindowHandler h;
    {
        std::lock_guard lk(mu_);
        // Copied so that the handler runs without mu_ and may call the client. It must not wait
        // for a status or a reply, which would have to arrive through the thread it occupies. A
        // call in progress keeps using the old handler after set_window_handler() has returned.
        h = handler_;
    }
    const bool samples = m.message == wire::WM_COPYDATA_MSG &&
                         static_cast<std::uint32_t>(m.lparam) == wire::COPYDATA_SAMPLES;
    if (h) {
        const std::int64_t r = h(m);
        channel.reply(m, r);
        // A block sent with a wait has just had `r` as its reply, so 0 is passed here and any
        // report in force is withdrawn. For a posted block reply() does nothing, and the report is
        // the way `r` gets back.
        if (samples) report_room(channel, m.data.size(), m.wants_reply() ? 0 : r);
        return;
    }
    // Both calls come before the move below, which takes away the data whose size is counted. The
    // immediate 0 also spares the sender from waiting until the owner fetches the message.
    if (samples) report_room(channel, m.data.size(), 0);
    channel.reply(m, 0);
    std::lock_guard lk(mu_);
    window_queue_.push_back(std::move(m));
    if (window_queue_.size() > kMaxQueued) window_queue_.pop_front();
    cv_.notify_all();
}

void EngineClient::hang_up() {
    std::lock_guard lk(mu_);
    hung_up_ = true;
    cv_.notify_all();
}

Status EngineClient::attach() {
    return channel_->post(0, wire::MSG_ATTACH, 0, static_cast<std::int64_t>(::getpid()));
}

// The status is awaited for the same thread value that is sent, with 0 standing for the thread
// that called start(). The descriptor's number goes along as wparam, but the peer receives its own
// duplicate, whose number may differ.
Result<std::int32_t> EngineClient::connect(int timeout_ms, std::uint32_t thread) {
    if (thread == 0) thread = thread_id_;
    Status s = channel_->post(0, wire::MSG_CONNECT, mapping_.fd(), thread, mapping_.fd());
    if (s != Status::Ok) return Result<std::int32_t>::bad(s);
    return wait_status(static_cast<std::int32_t>(wire::MSG_CONNECT), timeout_ms, thread);
}

// The mapping holds a single record, so callers hold request_mu_ and write it before posting the
// message that points the engine to it.
void EngineClient::write_record(std::uint32_t code, std::int32_t value, std::uint32_t arg_offset,
                                std::uint32_t init_flags) {
    auto view = mapping_.bytes();
    wire::kestraParam p = *wire::decode_kestra_param(view); // keeps the engine's result
    p.instance = instance_;
    p.value = value;
    p.offsets = {arg_offset, 0, 0, 0};
    // For other codes both fields keep what the record already held, so the values from init()
    // survive later requests.
    if (code == wire::REQ_INIT) {
        p.initFlags = init_flags;
        p.clientWindow = window_;
    }
    wire::encode_kestra_param(p, view);
}

// The block is written first, then the record that gives its offset, then the message is posted.
// request_mu_ is held through the wait, so another request cannot overwrite either while this one
// is pending.
Result<std::int32_t> EngineClient::init(std::string_view voice_selector, std::uint32_t init_flags,
                                        int timeout_ms) {
    std::lock_guard lk(request_mu_);
    auto block = mapping_.range(kArgumentOffset, wire::kEngineInitBlockLongSize); // sized at start
    wire::encode_engine_init_block(voice_selector, wire::kEngineInitBlockLongSize, block.value);
    write_record(wire::REQ_INIT, 0, kArgumentOffset, init_flags);
    Status s = channel_->post(0, wire::MSG_REQUEST, wire::REQ_INIT, 0);
    if (s != Status::Ok) return Result<std::int32_t>::bad(s);
    return wait_status(wire::REQ_INIT, timeout_ms);
}

Result<std::int32_t> EngineClient::speak(std::string_view text, int timeout_ms) {
    std::lock_guard lk(request_mu_);
    // One byte is kept for the closing zero: with 100 bytes behind kArgumentOffset, 99 characters
    // fit. The second test keeps the length within the record's signed 32-bit value.
    if (text.size() + 1 > mapping_.size() - kArgumentOffset ||
        text.size() > static_cast<std::size_t>(INT32_MAX))
        return Result<std::int32_t>::bad(Status::TooLarge);
    std::uint32_t offset = 0;
    // Empty text writes no argument and leaves the offset at 0, with a length of 0.
    if (!text.empty()) {
        auto dst = mapping_.range(kArgumentOffset, text.size() + 1);
        std::memcpy(dst.value.data(), text.data(), text.size());
        dst.value[text.size()] = std::byte{0};
        offset = kArgumentOffset;
    }
    write_record(wire::REQ_SPEAK, static_cast<std::int32_t>(text.size()), offset, 0);
    Status s = channel_->post(0, wire::MSG_REQUEST_REPLY, wire::REQ_SPEAK, 0);
    if (s != Status::Ok) return Result<std::int32_t>::bad(s);
    return wait_status(wire::REQ_SPEAK, timeout_ms);
}

Result<std::int32_t> EngineClient::request(std::uint32_t code, std::int32_t value, int timeout_ms) {
    std::lock_guard lk(request_mu_);
    write_record(code, value, 0, 0);
    Status s = channel_->post(0, wire::MSG_REQUEST_REPLY, code, 0);
    if (s != Status::Ok) return Result<std::int32_t>::bad(s);
    return wait_status(static_cast<std::int32_t>(code), timeout_ms);
}

// Returns once the message is posted; its status, if one comes, stays queued for wait_status(). It
// still needs request_mu_ and so waits for a request in progress on another thread.
Status EngineClient::post_request(std::uint32_t code, std::int32_t value) {
    std::lock_guard lk(request_mu_);
    write_record(code, value, 0, 0);
    return channel_->post(0, wire::MSG_REQUEST, code, 0);
}

std::int32_t EngineClient::last_result() {
    return wire::decode_kestra_param(mapping_.bytes())->result;
}

// Looks through what has already arrived before waiting, so a status that beat the caller here is
// not missed. Those for other codes or threads stay queued for their own waiters.
Result<std::int32_t> EngineClient::wait_status(std::int32_t code, int timeout_ms,
                                               std::uint32_t thread) {
    using R = Result<std::int32_t>;
    if (thread == 0) thread = thread_id_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::unique_lock lk(mu_);
    for (;;) {
        for (auto it = statuses_.begin(); it != statuses_.end(); ++it) {
            if (it->code == code && it->target == thread) {
                std::int32_t r = it->result;
                statuses_.erase(it);
                return R::good(r);
            }
        }
        // Tested after the search, so a status that came before the hang-up is still returned.
        if (hung_up_) return R::bad(Status::HangUp);
        // Statuses and window messages share cv_, so a wake-up may be for something else; the loop
        // searches again with the same deadline.
        if (cv_.wait_until(lk, deadline) == std::cv_status::timeout) {
            // One last look: the status may have come with the time-out.
            for (auto it = statuses_.begin(); it != statuses_.end(); ++it) {
                if (it->code == code && it->target == thread) {
                    std::int32_t r = it->result;
                    statuses_.erase(it);
                    return R::good(r);
                }
            }
            return R::bad(Status::TimedOut);
        }
    }
}

Status EngineClient::next_window_message(Message& out, int timeout_ms) {
    std::unique_lock lk(mu_);
    bool got = cv_.wait_for(lk, std::chrono::milliseconds(timeout_ms),
                            [&] { return !window_queue_.empty() || hung_up_; });
    // The queue is looked at before the wait's outcome, so messages left over after a hang-up are
    // handed out first. With an empty queue, a condition that held can only mean the hang-up.
    if (!window_queue_.empty()) {
        out = std::move(window_queue_.front());
        window_queue_.pop_front();
        return Status::Ok;
    }
    return got ? Status::HangUp : Status::TimedOut;
}

Result<int> EngineClient::shutdown(int timeout_ms) {
    // Set first, so that the destructor does not go through the shutdown a second time.
    shut_down_ = true;
    if (process_.valid() && process_.still_active()) {
        // The results of both posts are ignored: whether the engine ends is settled by the wait
        // below.
        post_request(wire::REQ_CLOSE);
        channel_->post(0, wire::MSG_QUIT, 0, 0);
    }
    auto r = process_.wait_exit(timeout_ms);
    // An engine that does not end in time is killed, and the second wait then fetches how it
    // ended, so the caller gets an outcome and not the time-out.
    if (r.status == Status::TimedOut) {
        process_.kill(SIGKILL);
        r = process_.wait_exit(-1);
    }
    return r;
}

} // namespace platform::ipc::client
