// Locks and events standing in for Windows mutexes and events.
//
// TimedMutex: an unnamed mutex inside one process, recursive for its owner
// as a Windows mutex is, with a bounded wait (the client text link's lock).
// AutoResetEvent: one set wakes one wait; a set made while nobody waits is
// kept for the next wait (the link's wake-up event).
// NamedMutex: a robust process-shared mutex in a per-user named shared
// object (the pacing lock of all engine processes); an owner that died
// leaves it to the next waiter, which gets it in a consistent state.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/ipc/mapping.h"
#include "platform/ipc/status.h"

namespace platform::ipc {

class TimedMutex {
  public:
    // True when the mutex was obtained within `timeout_ms`.
    bool lock(int timeout_ms);
    void unlock();

  private:
    std::recursive_timed_mutex m_;
};

class AutoResetEvent {
  public:
    void set();
    void reset();
    // True when the event was set (and is now clear again); false on time-out.
    // A negative time-out waits without limit.
    bool wait(int timeout_ms);

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

class NamedMutex {
  public:
    // Opens the mutex of that name, creating it when missing.
    static Result<std::unique_ptr<NamedMutex>> open(std::string_view name);
    // Ok when obtained (also from an owner that died), TimedOut, or Io.
    Status lock(int timeout_ms);
    // Refused when the calling thread does not own it.
    Status unlock();

  private:
    explicit NamedMutex(SharedMapping m) : map_(std::move(m)) {}
    pthread_mutex_t* mutex();
    SharedMapping map_;
};

} // namespace platform::ipc
