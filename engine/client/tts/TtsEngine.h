// The engine library's objects: the mode enumerator (ITTSEnumA) that the
// class factory creates, and the engine object of a selected mode
// (ITTSCentralA with ITTSAttributesA), which starts its own Sonaro engine
// process from the library's folder and drives it through the client
// protocol (platform/ipc/client).
//
// Speaking state of an engine object, as the notify sink sees it:
//
//   idle --TextData ok--> speaking --MSG_AUDIO_END (drained)--> idle, AudioStop
//                            |      --MSG_PURGED (after AudioReset)--> idle, AudioStop
//                            |      --engine gone (hang-up)--> idle, AudioStop
//                            |      --AudioReset--> idle, AudioStop at once
//                            +-- first samples: AudioStart; each phoneme: Visual
//                            +-- MSG_NEED_TEXT: REQ_WAKE once the output has room
//
// TextData while speaking is refused (E_FAIL). Every accepted text ends in
// exactly one AudioStop. Samples that arrive after a reset (before the
// engine's purge report, or while idle) are dropped, not played; a text
// given before that report waits for it, so the purge cannot take it.
//
// Engine process: one per engine object. When it has ended (killed,
// crashed, quit by itself) it is reaped at once, and the next text starts
// a new one with the same voice and the pitch, speed and volume last set;
// a text larger than the parameter mapping also starts a new engine with a
// mapping that holds it.
//
// Threads: calls come from the owner's thread; the engine's messages to
// the client window arrive on the channel's reader thread, which answers the
// audio protocol and calls the sink. The sink is never called with the
// object's lock held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ipc/client/engine_client.h"
#include "platform/sapi/sapi.h"

namespace sonaro::tts {

using namespace platform::sapi;

inline constexpr int kConnectTimeoutMs = 10000;
inline constexpr int kInitTimeoutMs = 20000;
inline constexpr int kRequestTimeoutMs = 5000;
inline constexpr int kShutdownTimeoutMs = 3000;
inline constexpr const char* kEngineProgram = "Sonaro";

// Where the engine program is looked for: the library's own folder.
std::filesystem::path engine_program();

// Objects alive in this library (for DllCanUnloadNow).
int live_objects();

// A new enumerator with one reference; null without memory.
ITTSEnumA* create_enum();

class TtsCentral final : public ITTSCentralA, public ITTSAttributesA {
  public:
    // Starts the engine for table row `row` with `audio` as its output.
    // Null with the reason in `hr` when any step fails.
    static TtsCentral* start(int row, IAudioDest* audio, const std::filesystem::path& program,
                             HRESULT& hr);

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TextData(DWORD charset, DWORD flags, SDATA text, IUnknown* notify,
                     GUID notify_iid) override;
    HRESULT AudioPause() override;
    HRESULT AudioResume() override;
    HRESULT AudioReset() override;
    HRESULT Register(IUnknown* sink, GUID sink_iid, DWORD* key) override;
    HRESULT UnRegister(DWORD key) override;

    HRESULT PitchGet(WORD* pitch) override;
    HRESULT PitchSet(WORD pitch) override;
    HRESULT SpeedGet(DWORD* speed) override;
    HRESULT SpeedSet(DWORD speed) override;
    HRESULT VolumeGet(DWORD* volume) override;
    HRESULT VolumeSet(DWORD volume) override;

    // The bytes TextData hands the engine for a text of this mode: the
    // code-page sequence, then the UTF-8 text up to its first zero byte
    // in the set the mode's language reads (EngineText.h).
    static std::string engine_text(int row, const char* text, std::size_t size);

    // Whether the engine process still runs (tests).
    bool engine_running();
    // The engine's process id, 0 without one (tests).
    int engine_pid();

  private:
    TtsCentral(int row, IAudioDest* audio, std::filesystem::path program);
    ~TtsCentral();
    // Starts, connects and initialises an engine process with a mapping of
    // `mapping_size` bytes, and the helper threads; S_OK or the failure.
    HRESULT open_engine(std::size_t mapping_size);
    // Stops the helper threads and ends (and reaps) the engine process.
    void close_engine();
    // A running engine whose mapping holds `text_bytes`: the current one,
    // or a new one with the last attributes set again.
    HRESULT ensure_engine(std::size_t text_bytes);
    // Waits (bounded) for the purge report of an earlier reset.
    void wait_purged();
    std::int64_t on_window(const platform::ipc::Message& m);
    HRESULT get(std::uint32_t code, std::int32_t& value);
    HRESULT set(std::uint32_t code, std::int32_t value);
    void end_text();
    void notify_stop(); // AudioStop to the sink, the text already ended
    // The engine process has ended (or was made to): reap it, end the text.
    void engine_gone();
    ITTSNotifySinkA* sink_ref(); // with a reference, or null
    void watch_main();
    void retire_ended_engine();
    void waker_main();
    void request_wake();

    std::atomic<ULONG> refs_{1};
    int row_;
    IAudioDest* audio_;
    std::filesystem::path program_;
    std::unique_ptr<platform::ipc::client::EngineClient> client_;
    std::size_t mapping_size_ = 0;
    // The attributes last set, given again to a restarted engine.
    std::int32_t pitch_ = -1, speed_ = -1, gain_ = -1;

    std::mutex mu_;
    ITTSNotifySinkA* sink_ = nullptr;
    bool speaking_ = false;
    bool audio_started_ = false;
    bool purging_ = false; // AudioReset asked, the purge report not yet in
    // Each text given to the engine has a number; the purge report ends
    // only the text that AudioReset stopped, never the one given after it.
    std::uint64_t text_serial_ = 0;
    std::uint64_t purged_serial_ = 0;
    std::condition_variable purged_cv_;

    std::atomic<bool> stop_watch_{false};
    std::thread watch_;

    // The engine waits for its client (MSG_NEED_TEXT) while audio is due:
    // it is woken (REQ_WAKE) from this thread once the output has room,
    // never from the reader thread, which must stay free for the replies.
    std::mutex wake_mu_;
    std::condition_variable wake_cv_;
    bool wake_due_ = false;
    std::thread waker_;
};

// Room the output must have before a waiting engine is woken.
inline constexpr DWORD kWakeRoomBytes = 4096;
// How long a text waits for the purge report of the reset before it.
inline constexpr int kPurgeWaitMs = 3000;

} // namespace sonaro::tts
