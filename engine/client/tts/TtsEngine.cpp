// The engine library's enumerator and engine object. See TtsEngine.h.
#include "TtsEngine.h"

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <string_view>

#include "EngineText.h"
#include "ModeInfo.h"
#include "Mouth.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/messages.h"
#include "platform/sapi/library.h"

namespace sonaro::tts {

namespace wire = sonaro::wire;
using platform::ipc::Message;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

// Lists the voice modes that have data and drives one engine process for the mode selected. Select
// builds a TtsCentral, whose texts and attribute requests go out through client_, while the
// engine's messages come back through on_window and become audio writes and sink calls. Two helper
// threads serve a running engine: one watches for its end, the other wakes it once the output has
// room. mu_ guards the sink pointer and the speaking and purge state, wake_mu_ the wake flag. Of
// end_text and the purge report, whichever clears speaking_ first sends the AudioStop.
std::atomic<int> gLive{0};

constexpr DWORD kSinkKey = 1;

// Holds one cursor, next_, into the mode table, which Next and Skip share and Reset takes back to
// row 0. The count starts at 1 for the creator, and the private destructor leaves Release as the
// way to end the object.
class TtsEnum final : public ITTSEnumA {
  public:
    TtsEnum() { ++gLive; }
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITTSEnumA) {
            *out = static_cast<ITTSEnumA*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The count is kept in a local because refs_ is gone once the object has deleted itself.
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT Next(ULONG count, TTSMODEINFOA* modes, ULONG* fetched) override {
        if (modes == nullptr && count > 0) return E_POINTER;
        ULONG n = 0;
        while (n < count && next_ < mode_count()) {
            // A mode whose voice has no data is not installed.
            const int row = next_++;
            // n moves only when a record was filled, while next_ has already passed the row. With
            // count 3 and no data for row 1, the caller gets rows 0, 2 and 3 and next_ stands at
            // 4.
            if (mode_has_data(row) && mode_info(row, modes[n])) ++n;
        }
        if (fetched != nullptr) *fetched = n;
        // S_FALSE tells the caller that the table ended first; fetched then holds the smaller
        // number. A count of 0 gives S_OK.
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        ULONG n = 0;
        while (n < count && next_ < mode_count())
            if (mode_has_data(next_++)) ++n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT Select(GUID mode, ITTSCentralA** central, IUnknown* audio) override {
        if (central == nullptr) return E_POINTER;
        *central = nullptr;
        // The row is looked up before the output is asked for its interface, so an unknown mode id
        // fails without touching audio.
        const int row = mode_row(mode);
        if (row < 0) return E_INVALIDARG;
        if (audio == nullptr) return E_INVALIDARG;
        IAudioDest* dest = nullptr;
        if (audio->QueryInterface(IID_IAudioDest, reinterpret_cast<void**>(&dest)) != S_OK ||
            dest == nullptr)
            return E_NOINTERFACE;
        HRESULT hr = E_FAIL;
        TtsCentral* c = TtsCentral::start(row, dest, engine_program(), hr);
        // Gives back the reference QueryInterface took. A started engine object holds its own from
        // its constructor, and a failed one has already released it.
        dest->Release();
        if (c == nullptr) return hr;
        *central = c;
        return S_OK;
    }

  private:
    ~TtsEnum() { --gLive; }
    std::atomic<ULONG> refs_{1};
    int next_ = 0;
};

} // namespace

int live_objects() {
    return gLive.load();
}

std::filesystem::path engine_program() {
    // The address of a function in this library tells own_folder which loaded module to locate,
    // rather than the host program.
    return own_folder(reinterpret_cast<const void*>(&engine_program)) / kEngineProgram;
}

ITTSEnumA* create_enum() {
    return new (std::nothrow) TtsEnum();
}

TtsCentral::TtsCentral(int row, IAudioDest* audio, std::filesystem::path program)
    : row_(row), audio_(audio), program_(std::move(program)) {
    // This reference keeps the output alive until the destructor, whatever the caller does with
    // its own.
    audio_->AddRef();
    ++gLive;
}

TtsCentral::~TtsCentral() {
    // Must come first: the helper threads and the window handler use audio_ and sink_, so they
    // have to be finished before either is released.
    close_engine();
    if (sink_ != nullptr) sink_->Release();
    audio_->Release();
    --gLive;
}

TtsCentral* TtsCentral::start(int row, IAudioDest* audio, const std::filesystem::path& program,
                              HRESULT& hr) {
    // hr is set ahead of each step, so an early return already carries the reason for it.
    hr = E_OUTOFMEMORY;
    auto* c = new (std::nothrow) TtsCentral(row, audio, program);
    if (c == nullptr) return nullptr;
    hr = E_FAIL;
    WaveFormat format;
    format.samples_per_sec = mode_rate(row);
    if (audio->WaveFormatSet(format) != S_OK) {
        // The count is still 1 here, so this runs the destructor, which also cleans up after a
        // partly opened engine.
        c->Release();
        return nullptr;
    }
    hr = c->open_engine(platform::ipc::client::kDefaultMappingSize);
    if (hr != S_OK) {
        c->Release();
        return nullptr;
    }
    return c;
}

HRESULT TtsCentral::open_engine(std::size_t mapping_size) {
    platform::ipc::client::StartOptions o;
    o.engine_path = program_.string();
    o.mapping_size = mapping_size;
    auto started = EngineClient::start(o);
    if (!started.ok()) return E_FAIL;
    client_ = std::move(started.value);
    mapping_size_ = mapping_size;
    // The handler is in place before attach and connect, so on_window is ready before the engine
    // is asked for anything.
    client_->set_window_handler([this](const Message& m) { return on_window(m); });
    if (client_->attach() != Status::Ok) return E_FAIL;
    auto connected = client_->connect(kConnectTimeoutMs);
    if (!connected.ok() || connected.value != 1) return E_FAIL;
    auto init = client_->init(mode_selector(row_), 0, kInitTimeoutMs);
    if (!init.ok() || init.value != wire::kInitDone) return E_FAIL;
    // The threads start last, since both use client_ and need an initialised engine. After an
    // earlier failure neither exists, and the joinable checks in close_engine pass over them. The
    // flag is cleared first, as a previous close_engine leaves it true and the new threads would
    // end at once.
    stop_watch_ = false;
    watch_ = std::thread([this] { watch_main(); });
    waker_ = std::thread([this] { waker_main(); });
    return S_OK;
}

void TtsCentral::close_engine() {
    stop_watch_ = true;
    wake_cv_.notify_all();
    // Both threads use client_, so they are joined before it is shut down and reset.
    if (watch_.joinable()) watch_.join();
    if (waker_.joinable()) waker_.join();
    if (client_) client_->shutdown(kShutdownTimeoutMs);
    client_.reset(); // the reader has ended: no more window calls
    {
        std::lock_guard lk(wake_mu_);
        // A wake asked for by the old engine must not be sent to the next one.
        wake_due_ = false;
    }
}

bool TtsCentral::engine_running() {
    return client_ && client_->process().still_active();
}

int TtsCentral::engine_pid() {
    return client_ ? static_cast<int>(client_->process().pid()) : 0;
}

HRESULT TtsCentral::ensure_engine(std::size_t text_bytes) {
    // The text, its zero and the record before it must fit the mapping.
    const std::size_t need = platform::ipc::client::kArgumentOffset + text_bytes + 1;
    if (engine_running() && need <= mapping_size_) return S_OK;
    // The search starts from the default each time, not from the current size. If the default is
    // D, a need of 2.5 D gives 4 D, and a later restart for a short text goes back to D.
    std::size_t size = platform::ipc::client::kDefaultMappingSize;
    while (size < need)
        size *= 2;
    close_engine();
    {
        std::lock_guard lk(mu_);
        purging_ = false; // the old engine's purge report will not come
    }
    const HRESULT hr = open_engine(size);
    if (hr != S_OK) {
        // Leaves client_ empty, so the next text finds no running engine and tries again from the
        // start.
        close_engine();
        return hr;
    }
    // The new engine starts at the voice's defaults: the attributes the
    // owner set are given again, in the order it would set them.
    if (pitch_ >= 0) set(wire::REQ_SET_PITCH, pitch_);
    // A value of -1 means the attribute was never set with success, and the voice's default stays
    // in force.
    if (speed_ >= 0) set(wire::REQ_SET_SPEED, speed_);
    if (gain_ >= 0) set(wire::REQ_SET_GAIN, gain_);
    return S_OK;
}

void TtsCentral::wait_purged() {
    // Returns at once when no purge is pending. The predicate guards against wakeups without
    // cause, and engine_gone also ends the wait.
    std::unique_lock lk(mu_);
    if (!purged_cv_.wait_for(lk, std::chrono::milliseconds(kPurgeWaitMs),
                             [this] { return !purging_; }))
        purging_ = false; // no report: the engine's answer is lost, go on
}

void TtsCentral::request_wake() {
    {
        std::lock_guard lk(mu_);
        if (!speaking_) return; // idle: the engine waits for a text, rightly
    }
    {
        // The two locks are taken one after the other, never nested. The request is a flag and not
        // a count, so several requests before the waker looks give one REQ_WAKE.
        std::lock_guard lk(wake_mu_);
        wake_due_ = true;
    }
    wake_cv_.notify_one();
}

void TtsCentral::waker_main() {
    std::unique_lock lk(wake_mu_);
    while (!stop_watch_.load()) {
        wake_cv_.wait(lk, [this] { return wake_due_ || stop_watch_.load(); });
        if (stop_watch_.load()) return;
        // Cleared before the wait for room, so a request that arrives during that wait is kept and
        // served in the next round.
        wake_due_ = false;
        // The lock is dropped while polling the output, so that request_wake on the reader thread
        // is not held up.
        lk.unlock();
        for (;;) {
            DWORD room = 0;
            // An output that cannot tell its free space also ends the wait, and the engine is
            // woken anyway.
            if (audio_->FreeSpace(&room, nullptr) != S_OK || room >= kWakeRoomBytes) break;
            if (stop_watch_.load()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Posted and not requested: this thread does not wait for an answer.
        client_->post_request(wire::REQ_WAKE);
        lk.lock();
    }
}

void TtsCentral::watch_main() {
    // The engine's end is seen on its pidfd, the end of its run as the
    // status (1, 1); either way it is reaped at once (no zombie waits for
    // the next text) and a text it was speaking ends.
    pollfd p{client_->process().fd(), POLLIN, 0};
    while (!stop_watch_.load()) {
        // A zero timeout makes this a mere check; the wait in wait_status below, up to 200 ms,
        // sets the pace of the loop.
        if (::poll(&p, 1, 0) > 0) {
            engine_gone();
            return;
        }
        auto r = client_->wait_status(wire::REQ_CLOSE, 200);
        if (r.ok() && r.value == wire::kRunEnded) {
            retire_ended_engine();
            engine_gone();
            return;
        }
        // A failure other than a timeout may come back at once, so this poll of up to 200 ms keeps
        // the loop from spinning.
        if (!r.ok() && r.status != Status::TimedOut) ::poll(&p, 1, 200);
    }
}

void TtsCentral::engine_gone() {
    // Reaps the process before the text is ended, so an owner who reacts to AudioStop with a new
    // text finds the engine already dead.
    client_->process().wait_exit(kShutdownTimeoutMs); // ended, or killed just now
    {
        std::lock_guard lk(mu_);
        purging_ = false; // its purge report will not come
    }
    // Lets a TextData call that is waiting in wait_purged go on without sitting out its timeout.
    purged_cv_.notify_all();
    end_text();
}

void TtsCentral::retire_ended_engine() {
    // A process whose run has ended answers every text with -3: it is
    // made to quit, so the next text finds it dead and starts a new one.
    platform::ipc::Process& proc = client_->process();
    if (!proc.still_active()) return;
    client_->channel().post(0, wire::MSG_QUIT, 0, 0);
    pollfd p{proc.fd(), POLLIN, 0};
    // The pidfd becomes readable when the process ends. A result of 0 means it did not quit within
    // kShutdownTimeoutMs, and it is then killed.
    if (::poll(&p, 1, kShutdownTimeoutMs) <= 0) proc.kill(SIGKILL);
}

HRESULT TtsCentral::QueryInterface(const GUID& iid, void** out) {
    if (out == nullptr) return E_POINTER;
    // IUnknown is answered through the ITTSCentralA base, whichever interface the question came
    // through, so that callers can compare identities as COM requires.
    if (iid == IID_IUnknown) {
        *out = static_cast<ITTSCentralA*>(this);
    } else if (iid == IID_ITTSAttributesA) {
        *out = static_cast<ITTSAttributesA*>(this);
    } else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG TtsCentral::AddRef() {
    return ++refs_;
}

ULONG TtsCentral::Release() {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

std::string TtsCentral::engine_text(int row, const char* text, std::size_t size) {
    return engine_text_for_language(mode_language(row), text, size);
}

HRESULT TtsCentral::TextData(DWORD charset, DWORD, SDATA text, IUnknown*, GUID) {
    if (charset != CHARSET_TEXT) return E_INVALIDARG;
    if (text.pData == nullptr && text.dwSize != 0) return E_POINTER;
    charset::FoldReport report;
    const std::string bytes = engine_text_for_language(
        mode_language(row_), static_cast<const char*>(text.pData), text.dwSize, &report);
    // Nothing to say: the engine would speak silence and report success.
    if (report.unreadable()) return TTS_E_TEXT_UNREADABLE;
    {
        std::lock_guard lk(mu_);
        // A first check, made before the wait and the possible restart below, either of which
        // would disturb a text still being spoken.
        if (speaking_) return E_FAIL;
    }
    wait_purged();
    const HRESULT ready = ensure_engine(bytes.size());
    if (ready != S_OK) return ready;
    {
        std::lock_guard lk(mu_);
        // Checked again because the lock was free during the wait and the restart.
        if (speaking_) return E_FAIL;
        // Set before the text is sent: samples can reach the reader thread before speak returns,
        // and on_window drops them while speaking_ is false.
        speaking_ = true;
        audio_started_ = false;
        ++text_serial_;
    }
    auto r = client_->speak(bytes, kRequestTimeoutMs);
    // Both a missing answer and a negative one mean refusal; zero and above count as accepted.
    if (!r.ok() || r.value < 0) {
        // Refused (busy, no memory, not running) or no answer: nothing
        // will be spoken, and no AudioStop is owed.
        std::lock_guard lk(mu_);
        speaking_ = false;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT TtsCentral::AudioPause() {
    return set(wire::REQ_PAUSE, 0);
}

HRESULT TtsCentral::AudioResume() {
    return set(wire::REQ_RESUME, 0);
}

HRESULT TtsCentral::AudioReset() {
    bool was_speaking = false;
    {
        std::lock_guard lk(mu_);
        was_speaking = speaking_;
        // From now on this text's samples are not played, also those the
        // engine sends before its purge report.
        if (speaking_) {
            // Set before the Flush below, so that samples arriving after it are dropped and do not
            // refill the output.
            purging_ = true;
            purged_serial_ = text_serial_;
        }
    }
    audio_->Flush();
    // An idle object has nothing to purge, so only the output is emptied and no report is awaited.
    if (!was_speaking) return S_OK;
    if (!client_ || !client_->request(wire::REQ_PURGE, 0, kRequestTimeoutMs).ok()) {
        // Without an answer no purge report will come.
        std::lock_guard lk(mu_);
        purging_ = false;
    }
    // The text ends now for the owner, who may give the next one at once;
    // that one waits for the purge report (MSG_PURGED) before it is sent.
    end_text();
    return S_OK;
}

HRESULT TtsCentral::Register(IUnknown* sink, GUID sink_iid, DWORD* key) {
    if (sink == nullptr || key == nullptr) return E_POINTER;
    ITTSNotifySinkA* s = nullptr;
    // The reference gained here belongs to this object until UnRegister or the destructor gives it
    // back.
    if (sink->QueryInterface(sink_iid, reinterpret_cast<void**>(&s)) != S_OK || s == nullptr)
        return E_NOINTERFACE;
    std::lock_guard lk(mu_);
    if (sink_ != nullptr) {
        s->Release();
        return E_FAIL; // one sink per engine object
    }
    sink_ = s;
    *key = kSinkKey;
    return S_OK;
}

HRESULT TtsCentral::UnRegister(DWORD key) {
    ITTSNotifySinkA* s = nullptr;
    {
        std::lock_guard lk(mu_);
        if (key != kSinkKey || sink_ == nullptr) return E_INVALIDARG;
        s = sink_;
        sink_ = nullptr;
    }
    // Released after the lock is gone, as the sink may run its own code here and call back into
    // this object.
    s->Release();
    return S_OK;
}

HRESULT TtsCentral::get(std::uint32_t code, std::int32_t& value) {
    if (!client_) return E_FAIL;
    auto r = client_->request(code, 0, kRequestTimeoutMs);
    // On failure value stays as it was, and the callers write to the owner's pointer only on S_OK.
    if (!r.ok()) return E_FAIL;
    value = r.value;
    return S_OK;
}

HRESULT TtsCentral::set(std::uint32_t code, std::int32_t value) {
    if (!client_) return E_FAIL;
    auto r = client_->request(code, value, kRequestTimeoutMs);
    // 1: taken; 0: the command queue was full; -3: the pipeline is not running.
    if (!r.ok() || r.value <= 0) return E_FAIL;
    return S_OK;
}

HRESULT TtsCentral::PitchGet(WORD* pitch) {
    if (pitch == nullptr) return E_POINTER;
    std::int32_t v = 0;
    const HRESULT hr = get(wire::REQ_GET_PITCH, v);
    if (hr == S_OK) *pitch = static_cast<WORD>(v);
    return hr;
}

HRESULT TtsCentral::PitchSet(WORD pitch) {
    const HRESULT hr = set(wire::REQ_SET_PITCH, pitch);
    // Remembered only once the engine has taken it, so a restarted engine is not given a value
    // that was refused. Speed and gain follow the same rule.
    if (hr == S_OK) pitch_ = pitch;
    return hr;
}

HRESULT TtsCentral::SpeedGet(DWORD* speed) {
    if (speed == nullptr) return E_POINTER;
    std::int32_t v = 0;
    const HRESULT hr = get(wire::REQ_GET_SPEED, v);
    if (hr == S_OK) *speed = static_cast<DWORD>(v);
    return hr;
}

HRESULT TtsCentral::SpeedSet(DWORD speed) {
    const HRESULT hr = set(wire::REQ_SET_SPEED, static_cast<std::int32_t>(speed));
    if (hr == S_OK) speed_ = static_cast<std::int32_t>(speed);
    return hr;
}

HRESULT TtsCentral::VolumeGet(DWORD* volume) {
    if (volume == nullptr) return E_POINTER;
    std::int32_t v = 0;
    const HRESULT hr = get(wire::REQ_GET_GAIN, v);
    if (hr == S_OK) *volume = static_cast<DWORD>(v);
    return hr;
}

HRESULT TtsCentral::VolumeSet(DWORD volume) {
    const HRESULT hr = set(wire::REQ_SET_GAIN, static_cast<std::int32_t>(volume));
    if (hr == S_OK) gain_ = static_cast<std::int32_t>(volume);
    return hr;
}

ITTSNotifySinkA* TtsCentral::sink_ref() {
    std::lock_guard lk(mu_);
    // The reference is taken under the lock, so an UnRegister on another thread cannot free the
    // sink while a notification is running. The caller must release it.
    if (sink_ != nullptr) sink_->AddRef();
    return sink_;
}

void TtsCentral::end_text() {
    {
        std::lock_guard lk(mu_);
        // Test and clear happen under one lock, so when the reader, the watcher and a reset meet
        // here, just one of them goes on to notify.
        if (!speaking_) return;
        speaking_ = false;
    }
    notify_stop();
}

void TtsCentral::notify_stop() {
    if (ITTSNotifySinkA* s = sink_ref()) {
        s->AudioStop(0);
        s->Release();
    }
}

std::int64_t TtsCentral::on_window(const Message& m) {
    if (m.message == platform::ipc::kWmCopyData) {
        bool speaking = false, first = false;
        {
            std::lock_guard lk(mu_);
            // Read once under the lock and then used without it, so the sink and the output are
            // not called with mu_ held.
            speaking = speaking_ && !purging_;
            if (speaking && m.lparam == wire::COPYDATA_SAMPLES && !audio_started_) {
                audio_started_ = true;
                first = true;
            }
        }
        if (!speaking) return 1; // after a reset: dropped
        if (m.lparam == wire::COPYDATA_SAMPLES) {
            // AudioStart goes out before the first samples are handed to the output, and once per
            // text because audio_started_ was set under the lock.
            if (first) {
                if (ITTSNotifySinkA* s = sink_ref()) {
                    s->AudioStart(0);
                    s->Release();
                }
            }
            return audio_->DataSet(m.data.data(), static_cast<DWORD>(m.data.size())) == S_OK ? 1
                                                                                             : 0;
        }
        char phoneme[2] = {0, 0};
        if (m.lparam == wire::COPYDATA_PHONEME_POS) {
            auto r = wire::decode_phoneme_pos(m.data);
            // A record that does not decode is answered with 0, and the sink hears nothing of it.
            if (!r) return 0;
            phoneme[0] = r->phoneme[0];
            phoneme[1] = r->phoneme[1];
            if (phoneme[0] == '\0') return 1; // second code of a phoneme
        } else if (m.lparam == wire::COPYDATA_PHONEME_SYNC) {
            auto r = wire::decode_phoneme_sync(m.data);
            if (!r) return 0;
            phoneme[0] = r->phoneme[0];
            phoneme[1] = r->phoneme[1];
        } else {
            return 1;
        }
        const TTSMOUTH mouth = mouth_for_phoneme(phoneme[0], phoneme[1]);
        if (ITTSNotifySinkA* s = sink_ref()) {
            s->Visual(0, 0, phoneme[0], 0, &mouth);
            s->Release();
        }
        return 1;
    }
    switch (m.message) {
    case wire::MSG_AUDIO_STATE:
        return wire::kClientAcceptsData;
    case wire::MSG_AUDIO_ROOM: {
        DWORD room = 0;
        // An output that cannot tell its room is reported to the engine as 0.
        if (audio_->FreeSpace(&room, nullptr) != S_OK) return 0;
        return wire::room_reply(room, wire::kClientAcceptsData);
    }
    case wire::MSG_AUDIO_END:
        // The drain comes before end_text, so speaking_ stays true and a new text is refused until
        // it returns.
        audio_->Drain();
        end_text();
        return 0;
    case wire::MSG_PURGED: {
        // The owner may give the next text as soon as the report is in,
        // from another thread: this handler must not end that one.
        bool ends = false;
        {
            std::lock_guard lk(mu_);
            purging_ = false;
            // The numbers matter when the report is late. If text 4 was reset and wait_purged gave
            // up, text 5 may be speaking when the report comes; 5 differs from 4, so it goes on.
            ends = speaking_ && text_serial_ == purged_serial_;
            if (ends) speaking_ = false;
        }
        purged_cv_.notify_all();
        if (ends) notify_stop();
        return 0;
    }
    case wire::MSG_PARAM_CHANGED:
        if (ITTSNotifySinkA* s = sink_ref()) {
            s->AttribChanged(static_cast<DWORD>(m.wparam));
            s->Release();
        }
        return 0;
    case wire::MSG_NEED_TEXT:
        // This runs on the reader thread, so it only leaves a request for the waker and returns.
        request_wake();
        return 0;
    case wire::MSG_PING:
        return 1;
    default:
        return 0;
    }
}

} // namespace sonaro::tts
