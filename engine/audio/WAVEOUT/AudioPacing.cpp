// The shared pacing clock: opening the named objects, advancing the clock
// under the mutex, and the sleep outside it. See AudioPacing.h.
#include "AudioPacing.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/mapping.h"
#include "platform/ipc/sync.h"
#include "sycstd/SycStandard.h"

namespace wire = sonaro::wire;
using platform::ipc::NamedMutex;
using platform::ipc::SharedMapping;
using platform::ipc::Status;

namespace {

void wallNow(void*, SycTimeStamp* out) {
    TimeNow(*out);
}

void wallSleep(void*, int64_t ms) {
    // Splits the time into whole seconds and nanoseconds: 2500 ms gives 2 s and 500000000 ns.
    timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // On EINTR nanosleep writes the time still to sleep back into t, so the loop sleeps only the
    // rest; on any other error it gives up.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

constexpr PacingClockSource kWallClock{nullptr, wallNow, wallSleep};

void formatName(char* out, size_t size, const char* format, int channel) {
    std::snprintf(out, size, format, channel);
}

// The fixed-extent span needs a mapping of at least kPacingClockSize bytes, the size open() asks
// for.
std::span<std::byte, wire::kPacingClockSize> clockBytes(SharedMapping& m) {
    return std::span<std::byte, wire::kPacingClockSize>(m.bytes().data(), wire::kPacingClockSize);
}

} // namespace

// Works on the caller's copy only; pace() and restart() do the locking and storing. With the clock
// 3500 ms ahead of now, a block of 1000 ms puts it 4500 ms ahead and the answer is 500. With the
// clock 1000 ms ahead, the same block gives 2000 and no sleep.
int64_t AdvancePacingClock(wire::PacingClockRecord& clock, const SycTimeStamp& now, int64_t ms) {
    SycTimeStamp c{};
    c.seconds = clock.seconds;
    c.milliseconds = clock.milliseconds;
    const int64_t d = TimeDiffMs(c, now);
    // A clock behind now must not be added to: one lying 10 s back would let 14 s of audio through
    // before the first sleep.
    if (d < 0 || d > PACING_MAX_AHEAD_MS || clock.milliseconds > 999) {
        // Nothing pending (or a record no engine wrote): start from now.
        c = now;
        TimeAddMs(c, ms);
        clock.seconds = c.seconds;
        clock.milliseconds = c.milliseconds;
        return 0;
    }
    TimeAddMs(c, ms);
    clock.seconds = c.seconds;
    clock.milliseconds = c.milliseconds;
    const int64_t ahead = TimeDiffMs(c, now);
    return ahead > PACING_LEAD_MS ? ahead - PACING_LEAD_MS : 0;
}

AudioPacing::AudioPacing(const char* mutexFormat, const char* mappingFormat) {
    // The formats are copied, so the caller's strings need not outlive this object; longer ones
    // are cut at 63 characters.
    std::snprintf(mutexFormat_, sizeof mutexFormat_, "%s", mutexFormat);
    std::snprintf(mappingFormat_, sizeof mappingFormat_, "%s", mappingFormat);
    source_ = kWallClock;
}

AudioPacing::~AudioPacing() = default;

void AudioPacing::setClockSource(const PacingClockSource* source) {
    // The struct is copied, but its ctx is not: what it points to must live as long as the source
    // is in use.
    source_ = source != nullptr ? *source : kWallClock;
    wallClock_ = source == nullptr;
}

void AudioPacing::setBreak(bool (*stop)(void*), void* ctx) {
    stop_ = stop;
    stopCtx_ = ctx;
}

// The flag is set under wakeMu_, so a sleeper that has just found it false cannot miss the
// notification. With nobody asleep it stays set, and the next wait takes it up at once.
void AudioPacing::wake() {
    {
        std::lock_guard lk(wakeMu_);
        woken_ = true;
    }
    wakeCv_.notify_all();
}

void AudioPacing::sleep(int64_t ms) {
    if (stop_ == nullptr) {
        source_.sleepMs(source_.ctx, ms);
        return;
    }
    if (stop_(stopCtx_)) return;
    if (!wallClock_) {
        source_.sleepMs(source_.ctx, ms);
        return;
    }
    // The deadline is fixed once, so wakes that do not stop the sleep do not lengthen it, and
    // steady_clock keeps it independent of changes to the wall clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lk(wakeMu_);
    for (;;) {
        if (!wakeCv_.wait_until(lk, until, [this] { return woken_; })) return; // slept out
        // Cleared under the lock and before `stop_` is asked: a wake() that arrives during the
        // question sets it again and the next wait returns at once.
        woken_ = false;
        // A wake left from a purge before this sleep finds no purge now.
        lk.unlock();
        // Asked without wakeMu_, so a callback that takes another lock cannot deadlock with a
        // thread that calls wake() while holding that lock.
        const bool stop = stop_(stopCtx_);
        lk.lock();
        if (stop) return;
    }
}

void AudioPacing::now(SycTimeStamp* out) const {
    source_.now(source_.ctx, out);
}

// Opens the objects of `channel` and leaves the mutex held; 0 or -1.
int AudioPacing::open(int channel) {
    char name[96];
    formatName(name, sizeof name, mutexFormat_, channel);
    auto mutex = NamedMutex::open(name);
    if (!mutex.ok()) return -1;
    if (mutex.value->lock(wire::kPacingLockWaitMs) != Status::Ok) return -1;
    formatName(name, sizeof name, mappingFormat_, channel);
    bool created = false;
    auto map = SharedMapping::open_named(name, wire::kPacingClockSize, created);
    if (!map.ok() && map.status == Status::Refused) {
        // Too small or not ours alone: its creator died before sizing it
        // (the mutex held here guards the creation). Made again.
        SharedMapping::unlink_named(name);
        map = SharedMapping::open_named(name, wire::kPacingClockSize, created);
    }
    if (!map.ok()) {
        mutex.value->unlock();
        if (map.status == Status::Refused) {
            SycMessage(SYC_ATTENTION,
                       "horloge de cadencement %s inutilisable: sortie audio non "
                       "cadencee\n",
                       name);
            unpaced_ = true;
            return 0;
        }
        return -1;
    }
    // The members are filled only once both objects are good, so after a -1 the next pace() opens
    // everything from the start.
    clock_ = std::make_unique<SharedMapping>(std::move(map.value));
    mutex_ = std::move(mutex.value);
    // A new record is set to the current time while the mutex is still held, before another
    // process that takes the lock can read it.
    if (created) {
        SycTimeStamp t{};
        now(&t);
        wire::encode_pacing_clock({t.seconds, t.milliseconds}, clockBytes(*clock_));
    }
    open_ = true;
    channel_ = channel;
    return 0;
}

int AudioPacing::pace(int64_t ms, int channel) {
    // A negative duration would pull the clock back and take away audio already counted.
    if (ms < 0) ms = 0;
    if (unpaced_) return 0;
    if (!open_) {
        if (channel < 0 || channel >= PACING_CHANNELS) return -1;
        if (open(channel) != 0) return -1; // tried again at the next block
        // open() has released the mutex in this case and clock_ is still null, so nothing below
        // may run.
        if (unpaced_) return 0;
    } else {
        // The first successful open binds the object to its channel; a later call with another
        // number is refused.
        if (channel != channel_) return -1;
        if (mutex_->lock(wire::kPacingLockWaitMs) != Status::Ok) return -1;
    }
    // Copied out once: another process may write the record at any time
    // it holds the lock, and a record from outside is checked before use.
    wire::PacingClockRecord clock = wire::decode_pacing_clock(clockBytes(*clock_));
    SycTimeStamp t{};
    now(&t);
    const int64_t sleepMs = AdvancePacingClock(clock, t, ms);
    wire::encode_pacing_clock(clock, clockBytes(*clock_));
    lastWritten_ = clock;
    wrote_ = true;
    if (mutex_->unlock() != Status::Ok) return -1;
    if (sleepMs > 0) sleep(sleepMs);
    return 0;
}

void AudioPacing::restart() {
    SycTimeStamp t{};
    now(&t);
    ownClock_.seconds = t.seconds;
    ownClock_.milliseconds = static_cast<uint16_t>(t.milliseconds);
    // The process's own clock is already restarted here, whatever becomes of the shared one.
    if (!open_ || !wrote_ || unpaced_) return;
    if (mutex_->lock(wire::kPacingLockWaitMs) != Status::Ok) return;
    const wire::PacingClockRecord clock = wire::decode_pacing_clock(clockBytes(*clock_));
    if (clock.seconds == lastWritten_.seconds && clock.milliseconds == lastWritten_.milliseconds) {
        lastWritten_.seconds = t.seconds;
        lastWritten_.milliseconds = static_cast<uint16_t>(t.milliseconds);
        // lastWritten_ follows the stored record, so a second restart() before the next block
        // still recognises it as this process's own.
        wire::encode_pacing_clock(lastWritten_, clockBytes(*clock_));
    }
    mutex_->unlock();
}

void AudioPacing::paceOwn(int64_t ms) {
    if (ms < 0) ms = 0;
    SycTimeStamp t{};
    now(&t);
    const int64_t sleepMs = AdvancePacingClock(ownClock_, t, ms);
    if (sleepMs > 0) sleep(sleepMs);
}

AudioPacing& ProcessPacing() {
    // Built at the first call and shared by the whole process. The formats go in as C strings, so
    // the constants must end in a null byte.
    static AudioPacing pacing(wire::kPacingMutexFormat.data(), wire::kPacingMappingFormat.data());
    return pacing;
}

int PaceAudio(int64_t ms, int channel) {
    return ProcessPacing().pace(ms, channel);
}
