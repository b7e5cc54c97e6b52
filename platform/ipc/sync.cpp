// Mutexes and events; see sync.h. The named mutex's shared object holds a
// ready word at offset 0 and the pthread mutex at offset 64: the creator
// initialises the mutex, then sets the word; openers wait for it.
#include "platform/ipc/sync.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::ipc {

// Locks and events with bounded waits, where a negative time-out waits without limit. The two
// in-process classes wrap standard library primitives, while the named mutex lives inside a shared
// mapping, so opening it has to settle who initialises it before anyone may lock it. Its timed
// waits run on the monotonic clock, so setting the wall clock neither stretches nor cuts them.
bool TimedMutex::lock(int timeout_ms) {
    if (timeout_ms < 0) {
        m_.lock();
        return true;
    }
    return m_.try_lock_for(std::chrono::milliseconds(timeout_ms));
}

void TimedMutex::unlock() {
    m_.unlock();
}

void AutoResetEvent::set() {
    {
        std::lock_guard lk(m_);
        signalled_ = true;
    }
    // The flag carries the event and the notify only wakes a sleeper, which can take m_ at once
    // because the lock is already released.
    cv_.notify_one();
}

void AutoResetEvent::reset() {
    std::lock_guard lk(m_);
    signalled_ = false;
}

bool AutoResetEvent::wait(int timeout_ms) {
    std::unique_lock lk(m_);
    if (timeout_ms < 0) {
        cv_.wait(lk, [&] { return signalled_; });
    } else if (!cv_.wait_for(lk, std::chrono::milliseconds(timeout_ms),
                             [&] { return signalled_; })) {
        return false;
    }
    // Cleared while m_ is still held, so two waiters cannot both consume one set.
    signalled_ = false;
    return true;
}

namespace {

constexpr std::size_t kReadyOffset = 0;
constexpr std::size_t kMutexOffset = 64;
constexpr std::size_t kSegmentSize = kMutexOffset + sizeof(pthread_mutex_t);
constexpr int kReadyWaitMs = 1000;

std::atomic_ref<std::uint32_t> ready_word(SharedMapping& m) {
    return std::atomic_ref<std::uint32_t>(
        *reinterpret_cast<std::uint32_t*>(m.bytes().data() + kReadyOffset));
}

} // namespace

pthread_mutex_t* NamedMutex::mutex() {
    return reinterpret_cast<pthread_mutex_t*>(map_.bytes().data() + kMutexOffset);
}

Result<std::unique_ptr<NamedMutex>> NamedMutex::open(std::string_view name) {
    using R = Result<std::unique_ptr<NamedMutex>>;
    bool created = false;
    auto m = SharedMapping::open_named(name, kSegmentSize, created);
    if (!m.ok()) return R::bad(m.status);
    std::unique_ptr<NamedMutex> nm(new NamedMutex(std::move(m.value)));
    if (created) {
        pthread_mutexattr_t a;
        pthread_mutexattr_init(&a);
        pthread_mutexattr_setpshared(&a, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&a, PTHREAD_MUTEX_ROBUST);
        pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
        int r = pthread_mutex_init(nm->mutex(), &a);
        pthread_mutexattr_destroy(&a);
        if (r != 0) return R::bad(Status::Io);
        // The release store pairs with the acquire load below: an opener that reads 1 also sees
        // the initialised mutex.
        ready_word(nm->map_).store(1, std::memory_order_release);
        return R::good(std::move(nm));
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyWaitMs);
    while (ready_word(nm->map_).load(std::memory_order_acquire) != 1) {
        // A ready word that stays unset ends the open after about a second instead of hanging it.
        if (std::chrono::steady_clock::now() > until) return R::bad(Status::Refused);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return R::good(std::move(nm));
}

Status NamedMutex::lock(int timeout_ms) {
    int r;
    if (timeout_ms < 0) {
        r = pthread_mutex_lock(mutex());
    } else {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        t.tv_sec += timeout_ms / 1000;
        t.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1000000L;
        // Carry into seconds: 1500 ms after 10.7 s gives 11 s and 1200000000 ns, which becomes
        // 12.2 s; pthread rejects a nanosecond field of a full second or more.
        if (t.tv_nsec >= 1000000000L) {
            t.tv_sec += 1;
            t.tv_nsec -= 1000000000L;
        }
        r = pthread_mutex_clocklock(mutex(), CLOCK_MONOTONIC, &t);
    }
    // EOWNERDEAD means this thread now holds the lock; unlocking without marking it consistent
    // would make the mutex unusable for good.
    if (r == EOWNERDEAD) r = pthread_mutex_consistent(mutex());
    if (r == 0) return Status::Ok;
    return r == ETIMEDOUT ? Status::TimedOut : Status::Io;
}

Status NamedMutex::unlock() {
    int r = pthread_mutex_unlock(mutex());
    if (r == 0) return Status::Ok;
    return r == EPERM ? Status::Refused : Status::Io;
}

} // namespace platform::ipc
