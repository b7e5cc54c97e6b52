// The engine library's enumerator and engine object. See TtsEngine.h.
#include "TtsEngine.h"

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <string_view>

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

std::atomic<int> gLive{0};

constexpr DWORD kSinkKey = 1;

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
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT Next(ULONG count, TTSMODEINFOA* modes, ULONG* fetched) override {
        if (modes == nullptr && count > 0) return E_POINTER;
        ULONG n = 0;
        while (n < count && next_ < mode_count()) {
            if (mode_info(next_++, modes[n])) ++n;
        }
        if (fetched != nullptr) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        const int left = mode_count() - next_;
        if (static_cast<int>(count) > left) {
            next_ = mode_count();
            return S_FALSE;
        }
        next_ += static_cast<int>(count);
        return S_OK;
    }
    HRESULT Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT Select(GUID mode, ITTSCentralA** central, IUnknown* audio) override {
        if (central == nullptr) return E_POINTER;
        *central = nullptr;
        const int row = mode_row(mode);
        if (row < 0) return E_INVALIDARG;
        if (audio == nullptr) return E_INVALIDARG;
        IAudioDest* dest = nullptr;
        if (audio->QueryInterface(IID_IAudioDest, reinterpret_cast<void**>(&dest)) != S_OK ||
            dest == nullptr)
            return E_NOINTERFACE;
        HRESULT hr = E_FAIL;
        TtsCentral* c = TtsCentral::start(row, dest, engine_program(), hr);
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
    return own_folder(reinterpret_cast<const void*>(&engine_program)) / kEngineProgram;
}

ITTSEnumA* create_enum() {
    return new (std::nothrow) TtsEnum();
}

TtsCentral::TtsCentral(int row, IAudioDest* audio) : row_(row), audio_(audio) {
    audio_->AddRef();
    ++gLive;
}

TtsCentral::~TtsCentral() {
    stop_watch_ = true;
    wake_cv_.notify_all();
    if (watch_.joinable()) watch_.join();
    if (waker_.joinable()) waker_.join();
    if (client_) client_->shutdown(kShutdownTimeoutMs);
    client_.reset(); // the pump has ended: no more window calls
    if (sink_ != nullptr) sink_->Release();
    audio_->Release();
    --gLive;
}

TtsCentral* TtsCentral::start(int row, IAudioDest* audio, const std::filesystem::path& program,
                              HRESULT& hr) {
    hr = E_OUTOFMEMORY;
    auto* c = new (std::nothrow) TtsCentral(row, audio);
    if (c == nullptr) return nullptr;
    hr = E_FAIL;
    WaveFormat format;
    format.samples_per_sec = mode_rate(row);
    if (audio->WaveFormatSet(format) != S_OK) {
        c->Release();
        return nullptr;
    }
    platform::ipc::client::StartOptions o;
    o.engine_path = program.string();
    auto started = EngineClient::start(o);
    if (!started.ok()) {
        c->Release();
        return nullptr;
    }
    c->client_ = std::move(started.value);
    c->client_->set_window_handler([c](const Message& m) { return c->on_window(m); });
    if (c->client_->attach() != Status::Ok) {
        c->Release();
        return nullptr;
    }
    auto connected = c->client_->connect(kConnectTimeoutMs);
    if (!connected.ok() || connected.value != 1) {
        c->Release();
        return nullptr;
    }
    auto init = c->client_->init(mode_selector(row), 0, kInitTimeoutMs);
    if (!init.ok() || init.value != wire::kInitDone) {
        c->Release();
        return nullptr;
    }
    c->watch_ = std::thread([c] { c->watch_main(); });
    c->waker_ = std::thread([c] { c->waker_main(); });
    hr = S_OK;
    return c;
}

void TtsCentral::request_wake() {
    {
        std::lock_guard lk(mu_);
        if (!speaking_) return; // idle: the engine waits for a text, rightly
    }
    {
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
        wake_due_ = false;
        lk.unlock();
        for (;;) {
            DWORD room = 0;
            if (audio_->FreeSpace(&room, nullptr) != S_OK || room >= kWakeRoomBytes) break;
            if (stop_watch_.load()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        client_->post_request(wire::REQ_WAKE);
        lk.lock();
    }
}

void TtsCentral::watch_main() {
    // The engine's end is seen on its pidfd, the end of its run as the
    // status (1, 1); either way a text it was speaking ends.
    pollfd p{client_->process().fd(), POLLIN, 0};
    while (!stop_watch_.load()) {
        if (::poll(&p, 1, 0) > 0) {
            end_text();
            return;
        }
        auto r = client_->wait_status(wire::REQ_CLOSE, 200);
        if (r.ok() && r.value == wire::kRunEnded) {
            retire_ended_engine();
            end_text();
            return;
        }
        if (!r.ok() && r.status != Status::TimedOut) ::poll(&p, 1, 200);
    }
}

void TtsCentral::retire_ended_engine() {
    // A process whose run has ended answers every text with -3: it is
    // made to quit, so the next text finds it dead and starts a new one.
    platform::ipc::Process& proc = client_->process();
    if (!proc.still_active()) return;
    client_->channel().post(0, wire::MSG_QUIT, 0, 0);
    pollfd p{proc.fd(), POLLIN, 0};
    if (::poll(&p, 1, kShutdownTimeoutMs) <= 0) proc.kill(SIGKILL);
}

HRESULT TtsCentral::QueryInterface(const GUID& iid, void** out) {
    if (out == nullptr) return E_POINTER;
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
    std::size_t n = 0;
    while (text != nullptr && n < size && text[n] != '\0')
        ++n;
    std::string out =
        "\\alpha{cp" + std::to_string(code_page_for_language(mode_language(row))) + "}";
    out.append(text != nullptr ? text : "", n);
    return out;
}

HRESULT TtsCentral::TextData(DWORD charset, DWORD, SDATA text, IUnknown*, GUID) {
    if (charset != CHARSET_TEXT) return E_INVALIDARG;
    if (text.pData == nullptr && text.dwSize != 0) return E_POINTER;
    const std::string bytes = engine_text(row_, static_cast<const char*>(text.pData), text.dwSize);
    {
        std::lock_guard lk(mu_);
        if (speaking_) return E_FAIL;
        speaking_ = true;
        purging_ = false;
        audio_started_ = false;
    }
    auto r = client_->speak(bytes, kRequestTimeoutMs);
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
        if (speaking_) purging_ = true;
    }
    audio_->Flush();
    if (!was_speaking) return S_OK;
    auto r = client_->request(wire::REQ_PURGE, 0, kRequestTimeoutMs);
    // A purge the engine took ends with MSG_PURGED (also when its run has
    // ended, answer -1); without an answer nothing more will come.
    if (!r.ok()) end_text();
    return S_OK;
}

HRESULT TtsCentral::Register(IUnknown* sink, GUID sink_iid, DWORD* key) {
    if (sink == nullptr || key == nullptr) return E_POINTER;
    ITTSNotifySinkA* s = nullptr;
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
    s->Release();
    return S_OK;
}

HRESULT TtsCentral::get(std::uint32_t code, std::int32_t& value) {
    auto r = client_->request(code, 0, kRequestTimeoutMs);
    if (!r.ok()) return E_FAIL;
    value = r.value;
    return S_OK;
}

HRESULT TtsCentral::set(std::uint32_t code, std::int32_t value) {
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
    return set(wire::REQ_SET_PITCH, pitch);
}

HRESULT TtsCentral::SpeedGet(DWORD* speed) {
    if (speed == nullptr) return E_POINTER;
    std::int32_t v = 0;
    const HRESULT hr = get(wire::REQ_GET_SPEED, v);
    if (hr == S_OK) *speed = static_cast<DWORD>(v);
    return hr;
}

HRESULT TtsCentral::SpeedSet(DWORD speed) {
    return set(wire::REQ_SET_SPEED, static_cast<std::int32_t>(speed));
}

HRESULT TtsCentral::VolumeGet(DWORD* volume) {
    if (volume == nullptr) return E_POINTER;
    std::int32_t v = 0;
    const HRESULT hr = get(wire::REQ_GET_GAIN, v);
    if (hr == S_OK) *volume = static_cast<DWORD>(v);
    return hr;
}

HRESULT TtsCentral::VolumeSet(DWORD volume) {
    return set(wire::REQ_SET_GAIN, static_cast<std::int32_t>(volume));
}

ITTSNotifySinkA* TtsCentral::sink_ref() {
    std::lock_guard lk(mu_);
    if (sink_ != nullptr) sink_->AddRef();
    return sink_;
}

void TtsCentral::end_text() {
    {
        std::lock_guard lk(mu_);
        if (!speaking_) return;
        speaking_ = false;
    }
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
            speaking = speaking_ && !purging_;
            if (speaking && m.lparam == wire::COPYDATA_SAMPLES && !audio_started_) {
                audio_started_ = true;
                first = true;
            }
        }
        if (!speaking) return 1; // after a reset: dropped
        if (m.lparam == wire::COPYDATA_SAMPLES) {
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
        if (audio_->FreeSpace(&room, nullptr) != S_OK) return 0;
        return wire::room_reply(room, wire::kClientAcceptsData);
    }
    case wire::MSG_AUDIO_END:
        audio_->Drain();
        end_text();
        return 0;
    case wire::MSG_PURGED:
        end_text();
        return 0;
    case wire::MSG_PARAM_CHANGED:
        if (ITTSNotifySinkA* s = sink_ref()) {
            s->AttribChanged(static_cast<DWORD>(m.wparam));
            s->Release();
        }
        return 0;
    case wire::MSG_NEED_TEXT:
        request_wake();
        return 0;
    case wire::MSG_PING:
        return 1;
    default:
        return 0;
    }
}

} // namespace sonaro::tts
