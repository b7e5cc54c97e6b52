// Real-time pacing of the audio output: keeps every engine process from
// running more than four seconds of audio ahead of real time. Before a block
// of samples goes to the client, its duration is added to a clock that all
// engine processes of one channel number share, and the sender sleeps while
// that clock lies more than 4000 ms in the future. The clock is the
// wall-clock time at which all audio sent so far will have finished playing.
//
// The clock lives in a 16-byte per-user shared mapping ("ftghge%d", mode
// 0600) guarded by a per-user named mutex ("dfsderbp%d"); the record layout
// is sonaro::wire's pacing clock. The mutex is held only for the clock
// update, never while sleeping.
//
// paceOwn paces against a clock in the process only: two
// engines that play at once (two readers, a reader and a tool) each get
// real time instead of half of it. Engines that play into one device one
// after another can share a channel number 0 to 9.
//
// A mapping left empty or with a foreign mode (an engine that died between
// creating and sizing it) is removed and made again under the mutex; when
// that fails too, the blocks go unpaced with one message instead of being
// dropped.
//
// A clock read back more than PACING_MAX_AHEAD_MS in the future, or with
// milliseconds outside 0..999, was not written by a sane engine: it is
// restarted from the current time, so no damaged record can make a sender
// sleep without bound.
//
// Called by the audio output (SafeCopyDataMsg) on the synthesis thread.
// Tests inject the clock and the object names.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/GLOBAL/PROCESS/wire/pacing_clock.h"
#include "syk/SycMessage.h"

namespace platform::ipc {
class NamedMutex;
class SharedMapping;
} // namespace platform::ipc

constexpr int64_t PACING_LEAD_MS = 4000;       // audio allowed ahead of real time
constexpr int64_t PACING_MAX_AHEAD_MS = 30000; // beyond this the shared clock is damaged
constexpr int PACING_CHANNELS = 10;            // channel numbers 0 to 9

// The wall clock and the sleep of the pacing, replaceable by tests.
// With a break, the wall clock's sleep is a wait on the pacing's event; a
// test's sleepMs is called whole, after the break has been looked at.
struct PacingClockSource {
    void* ctx = nullptr;
    void (*now)(void* ctx, SycTimeStamp* out) = nullptr;
    void (*sleepMs)(void* ctx, int64_t ms) = nullptr;
};

// Advances the clock record by `ms` at time `now` and gives the sleep time
// (0 when no sleep is due). A damaged record is restarted from `now`.
int64_t AdvancePacingClock(sonaro::wire::PacingClockRecord& clock, const SycTimeStamp& now,
                           int64_t ms);

// The pacing state of one process: whether the shared objects are open, for
// which channel, the mutex and the mapped clock.
class AudioPacing {
  public:
    // `mutexFormat` and `mappingFormat` hold one "%d" for the channel number.
    AudioPacing(const char* mutexFormat, const char* mappingFormat);
    ~AudioPacing();
    AudioPacing(const AudioPacing&) = delete;
    AudioPacing& operator=(const AudioPacing&) = delete;

    void setClockSource(const PacingClockSource* source); // null: the wall clock
    // A sleep ends early, and none begins, while `stop(ctx)` holds: a purge
    // the client asked for must not wait out the audio already ahead of
    // real time. The sleep waits on an event that wake() sets, and looks
    // at `stop` only then, so a paced engine wakes once per sleep and not
    // every few milliseconds. Null: none.
    void setBreak(bool (*stop)(void* ctx), void* ctx);
    // Ends the sleep under way so that it looks at `stop` again (any
    // thread; the purge's handler calls it once the purge is set).
    void wake();
    // The audio this process paced ahead was thrown away (a purge): its
    // clock starts again from now, so the next text is not held back for
    // it. The shared clock is restarted only while it holds what this
    // process last wrote (no other engine of the channel paced since).
    void restart();

    // 0: the block may be sent (after any sleep); -1: it must not be.
    int pace(int64_t ms, int channel);
    // The same against the process's own clock; never fails.
    void paceOwn(int64_t ms);
    const sonaro::wire::PacingClockRecord& ownClock() const { return ownClock_; }

    bool isOpen() const { return open_; }
    // True once a broken shared clock has made this process send unpaced.
    bool unpaced() const { return unpaced_; }

  private:
    int open(int channel);
    void now(SycTimeStamp* out) const;
    void sleep(int64_t ms);

    char mutexFormat_[64];
    char mappingFormat_[64];
    PacingClockSource source_{};
    bool (*stop_)(void*) = nullptr;
    void* stopCtx_ = nullptr;
    bool wallClock_ = true;
    std::mutex wakeMu_;
    std::condition_variable wakeCv_;
    bool woken_ = false;
    bool open_ = false;
    bool unpaced_ = false;
    int channel_ = -1;
    sonaro::wire::PacingClockRecord ownClock_{};
    sonaro::wire::PacingClockRecord lastWritten_{}; // the shared clock as this process left it
    bool wrote_ = false;
    std::unique_ptr<platform::ipc::NamedMutex> mutex_;
    std::unique_ptr<platform::ipc::SharedMapping> clock_;
};

// The process's pacing, on the names "dfsderbp%d" and "ftghge%d".
AudioPacing& ProcessPacing();
// PaceAudio (ms, channel) on the process's pacing: 0 or -1.
int PaceAudio(int64_t ms, int channel);
