// The poll loop behind MessageLoop; see message_loop.h for the order in
// which messages are taken.
#include "platform/ipc/message_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>

#include <cerrno>
#include <vector>

#include "platform/ipc/messages.h"

namespace platform::ipc {

// The channel is borrowed, may be null, and must outlive the loop.
MessageLoop::MessageLoop(Channel* channel)
    : channel_(channel), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

bool MessageLoop::set_timer(std::uint32_t id, std::uint32_t period_ms) {
    // A zero initial time would disarm a timerfd instead of starting it.
    if (period_ms == 0) return false;
    UniqueFd fd(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
    if (!fd) return false;
    itimerspec its{};
    // 1500 ms becomes 1 second and 500000000 nanoseconds, which keeps the nanosecond part below
    // one second as the call requires.
    its.it_interval.tv_sec = period_ms / 1000;
    its.it_interval.tv_nsec = static_cast<long>(period_ms % 1000) * 1000000L;
    // The first expiry comes one full period from now.
    its.it_value = its.it_interval;
    if (::timerfd_settime(fd.get(), 0, &its, nullptr) != 0) return false;
    // The old descriptor is replaced only after the new one is armed, so a failed call leaves an
    // earlier timer with this id running.
    timers_[id] = std::move(fd);
    return true;
}

bool MessageLoop::kill_timer(std::uint32_t id) {
    return timers_.erase(id) != 0;
}

void MessageLoop::kill_timers() {
    timers_.clear();
}

// Caller holds `mu_`. The flag mirrors the eventfd, so a burst of posts costs one write.
void MessageLoop::signal_locked() {
    if (wake_set_) return;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_.get(), &one, sizeof one);
    wake_set_ = true;
}

void MessageLoop::clear_wake_locked() {
    // The eventfd stays readable while messages remain queued or quit is set, so poll cannot sleep
    // past either. Caller holds `mu_`.
    if (!wake_set_ || !queue_.empty() || quit_) return;
    std::uint64_t v;
    [[maybe_unused]] ssize_t n = ::read(wake_.get(), &v, sizeof v);
    wake_set_ = false;
}

void MessageLoop::post(Message m) {
    std::lock_guard lk(mu_);
    queue_.push_back(std::move(m));
    signal_locked();
}

void MessageLoop::post_quit(int code) {
    std::lock_guard lk(mu_);
    // The first quit code wins; later calls do not replace it.
    if (!quit_) exit_code_ = code;
    quit_ = true;
    signal_locked();
}

int MessageLoop::exit_code() const {
    std::lock_guard lk(mu_);
    return exit_code_;
}

bool MessageLoop::get(Message& out) {
    for (;;) {
        {
            std::lock_guard lk(mu_);
            if (!queue_.empty()) {
                out = std::move(queue_.front());
                queue_.pop_front();
                clear_wake_locked();
                return true;
            }
        }
        // Runs without `mu_`, so other threads can post meanwhile. The zero timeout leaves the
        // waiting to the poll below.
        if (channel_ && channel_->receive(out, 0) == Status::Ok) return true;
        {
            std::lock_guard lk(mu_);
            // Tested only after the queue and the channel came up empty, so messages already
            // waiting are handed out before quit.
            if (quit_) return false;
        }
        for (auto& [id, fd] : timers_) {
            std::uint64_t expirations = 0;
            // Reading resets the expiration count, so three missed periods yield one message. A
            // timer that has not expired fails the nonblocking read and is passed over.
            if (::read(fd.get(), &expirations, sizeof expirations) == sizeof expirations &&
                expirations > 0) {
                out = Message{};
                out.message = kWmTimer;
                out.wparam = id;
                return true;
            }
        }

        std::vector<pollfd> fds;
        fds.push_back({wake_.get(), POLLIN, 0});
        // A hung-up socket stays ready for ever, and polling it would turn the loop into a busy
        // spin.
        if (channel_ && !(channel_->hung_up() && channel_->inbox_empty()))
            fds.push_back({channel_->wait_fd(), POLLIN, 0});
        for (auto& [id, fd] : timers_)
            fds.push_back({fd.get(), POLLIN, 0});
        // The ready flags are not examined: any wake-up or EINTR goes back to the top, where the
        // sources are tried in their fixed order.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            post_quit(-1); // the loop cannot wait any more: end it visibly
            return false;
        }
    }
}

} // namespace platform::ipc
