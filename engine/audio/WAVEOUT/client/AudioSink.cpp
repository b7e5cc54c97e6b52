// The test client's audio window: playback model, replies, records and the
// wake of a waiting engine. See AudioSink.h.
#include "AudioSink.h"

#include <chrono>
#include <optional>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"

namespace wire = sonaro::wire;

namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Soonest a wake goes out after the engine asked, so a waiting engine is
// never woken in a tight loop.
constexpr int64_t kMinWakeDelayMs = 5;

} // namespace

AudioSink::AudioSink(SinkOptions options, Waker wake, Clock clock)
    : options_(std::move(options)), wake_(std::move(wake)), clock_(std::move(clock)) {
    if (options_.rate == 0) options_.rate = 8000;
    if (wake_) waker_ = std::thread([this] { wakerMain(); });
}

AudioSink::~AudioSink() {
    {
        std::lock_guard lk(mu_);
        stopping_ = true;
    }
    wakeCv_.notify_all();
    if (waker_.joinable()) waker_.join();
    wav_.close();
}

int64_t AudioSink::now() const {
    return clock_ ? clock_() : steadyMs();
}

bool AudioSink::open() {
    if (options_.wavStream != nullptr) return wav_.openStream(options_.wavStream, options_.rate);
    if (options_.wavPath.empty()) return true;
    return wav_.open(options_.wavPath, options_.rate);
}

bool AudioSink::close() {
    std::lock_guard lk(mu_);
    if (!wav_.isOpen()) return options_.wavPath.empty() && options_.wavStream == nullptr;
    return wav_.close();
}

void AudioSink::advanceLocked(int64_t t) {
    if (!options_.paced) pending_ = 0;
    if (pending_ == 0) return;
    const int64_t elapsed = t > anchorMs_ ? t - anchorMs_ : 0;
    const uint64_t playable = static_cast<uint64_t>(elapsed) * 2 * options_.rate / 1000;
    uint64_t play = playable > playedSinceAnchor_ ? playable - playedSinceAnchor_ : 0;
    if (play > pending_) play = pending_;
    pending_ -= play;
    playedSinceAnchor_ += play;
}

void AudioSink::textSent() {
    std::lock_guard lk(mu_);
    idle_ = false;
}

uint32_t AudioSink::room() {
    std::lock_guard lk(mu_);
    advanceLocked(now());
    return pending_ >= options_.bufferBytes
               ? 0
               : static_cast<uint32_t>(options_.bufferBytes - pending_);
}

int64_t AudioSink::handle(const platform::ipc::Message& m) {
    // The clock is read only where a time is kept or playback advances: an
    // unpaced sink takes thousands of records a page without one.
    std::optional<int64_t> clockMs;
    const auto t = [&] {
        if (!clockMs) clockMs = now();
        return *clockMs;
    };
    std::unique_lock lk(mu_);
    if (!options_.paced)
        pending_ = 0; // what advanceLocked does, without a time
    else if (pending_ != 0)
        advanceLocked(t());
    switch (m.message) {
    case wire::MSG_AUDIO_STATE:
        return wire::kClientAcceptsData;
    case wire::MSG_AUDIO_ROOM: {
        const uint64_t free =
            pending_ >= options_.bufferBytes ? 0 : options_.bufferBytes - pending_;
        return wire::room_reply(static_cast<uint32_t>(free > 0xFFFFFF ? 0xFFFFFF : free),
                                wire::kClientAcceptsData);
    }
    case wire::WM_COPYDATA_MSG:
        if (static_cast<uint32_t>(m.lparam) == wire::COPYDATA_SAMPLES) {
            if (pending_ == 0 && options_.paced) {
                anchorMs_ = t();
                playedSinceAnchor_ = 0;
            }
            pending_ += m.data.size();
            received_ += m.data.size();
            idle_ = false;
            if (firstSampleMs_ < 0) firstSampleMs_ = t();
            if (wav_.isOpen())
                wav_.append({reinterpret_cast<const uint8_t*>(m.data.data()), m.data.size()});
            // The room after the block: the engine may count on it.
            const uint64_t free =
                pending_ >= options_.bufferBytes ? 0 : options_.bufferBytes - pending_;
            return wire::room_reply(static_cast<uint32_t>(free > 0xFFFFFF ? 0xFFFFFF : free),
                                    wire::kClientAcceptsData);
        }
        break;
    case wire::MSG_AUDIO_END:
        ++ends_;
        idle_ = true;
        lastEndMs_ = t();
        // Only the end wakes a waiter: a wake per record would cost the
        // client two thread switches for every phoneme.
        endCv_.notify_all();
        break;
    case wire::MSG_NEED_TEXT:
        if (wake_ && !idle_) {
            // Wake once half the buffer has played (at once when it has).
            // Unpaced, the room is whole again as soon as the blocks before
            // this message are answered, so the engine is woken at once:
            // each wake lets it send a whole buffer, never a tight loop.
            const uint64_t half = options_.bufferBytes / 2;
            int64_t due = options_.paced ? t() + kMinWakeDelayMs : t();
            if (pending_ > half)
                due = t() + static_cast<int64_t>((pending_ - half) * 1000 / (2 * options_.rate)) + 1;
            if (wakeDueMs_ < 0 || due < wakeDueMs_) {
                wakeDueMs_ = due;
                wakeCv_.notify_all();
            }
        }
        return 0;
    case wire::MSG_PING:
        return 1;
    default:
        break;
    }
    if (!options_.keepEvents) return 1;
    SinkEvent e;
    e.message = m.message;
    e.kind = m.message == wire::WM_COPYDATA_MSG ? static_cast<uint32_t>(m.lparam) : 0;
    e.wparam = m.wparam;
    e.lparam = m.lparam;
    e.data.resize(m.data.size());
    for (size_t i = 0; i < m.data.size(); ++i)
        e.data[i] = std::to_integer<uint8_t>(m.data[i]);
    e.samplesBefore = received_;
    e.atMs = t();
    events_.push_back(std::move(e));
    return 1;
}

void AudioSink::wakerMain() {
    std::unique_lock lk(mu_);
    while (!stopping_) {
        if (wakeDueMs_ < 0) {
            wakeCv_.wait(lk);
            continue;
        }
        const int64_t wait = wakeDueMs_ - now();
        if (wait > 0) {
            wakeCv_.wait_for(lk, std::chrono::milliseconds(wait));
            continue;
        }
        wakeDueMs_ = -1;
        lk.unlock();
        wake_();
        lk.lock();
    }
}

uint64_t AudioSink::sampleBytes() const {
    std::lock_guard lk(mu_);
    return received_;
}

int AudioSink::ends() const {
    std::lock_guard lk(mu_);
    return ends_;
}

std::vector<SinkEvent> AudioSink::events() const {
    std::lock_guard lk(mu_);
    return events_;
}

int64_t AudioSink::firstSampleMs() const {
    std::lock_guard lk(mu_);
    return firstSampleMs_;
}

int64_t AudioSink::lastEndMs() const {
    std::lock_guard lk(mu_);
    return lastEndMs_;
}

bool AudioSink::waitForEnds(int n, int timeoutMs) {
    std::unique_lock lk(mu_);
    return endCv_.wait_for(lk, std::chrono::milliseconds(timeoutMs),
                           [&] { return ends_ >= n; });
}
