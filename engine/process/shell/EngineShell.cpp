// The engine's main thread (see EngineShell.h): the window procedure and
// watchdog, DispatchThreadMessage and kestraCall. Everything here runs on
// the main thread, except ForwardStatus and the client-link poster, which
// the synthesis thread calls (both only post on the channel, which is safe
// from any thread).
#include "EngineShell.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>

#include "AudioOut.h"
#include "AudioPacing.h"
#include "ClientLink.h"
#include "EngineStart.h"
#include "SycMaster.h"
#include "syk/SycMessage.h"
#include "engine/GLOBAL/PROCESS/wire/engine_init_block.h"
#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/mapping.h"
#include "platform/ipc/messages.h"
#include "platform/ipc/process.h"
#include "platform/settings/engine_settings.h"

namespace ipc = platform::ipc;
namespace wire = sonaro::wire;

namespace {

// Watchdog period: 30 s; the "Kestra" value "WatchdogPeriod" (ms) may
// shorten it, as the tests do.
constexpr int kMinWatchdogMs = 50;

std::atomic<ipc::Channel*> gChannel{nullptr};
ipc::MessageLoop* gLoop = nullptr;
std::atomic<uint32_t> gClientThread{0};
std::optional<ipc::SharedMapping> gView;
pid_t gAttachedPid = 0;
ipc::Process gAttached;
bool gInitPending = false;
std::atomic<int64_t> gClientWindow{0};
// Messages the engine posts to its own window: taken once the messages
// already queued from the client have been handled.
std::deque<ipc::Message> gWindowQueue;

void PostToClientThread(uint32_t thread, uint32_t message, int64_t wparam, int64_t lparam) {
    ipc::Channel* c = gChannel.load();
    if (c != nullptr) c->post(thread, message, wparam, lparam);
}

void ForwardStatus(int32_t code, int32_t result) {
    const uint32_t thread = gClientThread.load();
    if (thread == 0) return;
    PostToClientThread(thread, wire::MSG_STATUS, code, result);
}

void PostToWindow(int64_t window, uint32_t message, int64_t wparam, int64_t lparam) {
    if (window == 0) return;
    PostToClientThread(static_cast<uint32_t>(window), message, wparam, lparam);
}

// The engine's reports of what it could not say of a text go to the
// client window with the text's audio, in their place among its records.
void SendUserReport(const char* text) {
    ipc::Channel* c = gChannel.load();
    const int64_t window = ClientLinkWindow();
    if (c == nullptr || window == 0) return;
    c->post_copy_data(static_cast<uint32_t>(window), wire::COPYDATA_TEXT_REPORT,
                      {reinterpret_cast<const std::byte*>(text), std::strlen(text)});
}

void Attach(pid_t pid) {
    ipc::Channel* c = gChannel.load();
    const uint32_t thread = gClientThread.load();
    const bool peer = c != nullptr && ipc::verify_attach(c->fd(), pid) == ipc::Status::Ok;
    if (!peer || (gAttachedPid != 0 && gAttachedPid != pid)) {
        // The message carries no thread: the refusal goes to the connected
        // thread, or to the channel's one peer.
        PostToClientThread(thread, wire::MSG_STATUS, wire::MSG_ATTACH, -1);
        return;
    }
    gAttachedPid = pid;
    if (thread != 0) PostToClientThread(thread, wire::MSG_STATUS, wire::MSG_ATTACH, 1);
    if (!gAttached.valid()) {
        auto p = ipc::Process::open(pid);
        if (!p.ok()) {
            gLoop->post_quit(wire::kExitAttachFailed);
            return;
        }
        gAttached = std::move(p.value);
    }
}

void Connect(ipc::Message& m) {
    const auto asking = static_cast<uint32_t>(m.lparam);
    const uint32_t current = gClientThread.load();
    if (current != 0 && current != asking) {
        PostToClientThread(asking, wire::MSG_STATUS, wire::MSG_CONNECT, -1);
        return;
    }
    gClientThread = asking;
    bool ok = false;
    if (m.fd.valid()) {
        auto mapped = ipc::SharedMapping::map(std::move(m.fd));
        // The view must at least hold the request record.
        if (mapped.ok() && mapped.value.size() >= wire::kKestraParamSize) {
            gView = std::move(mapped.value);
            ok = true;
        }
    }
    PostToClientThread(asking, wire::MSG_STATUS, wire::MSG_CONNECT, ok ? 1 : -1);
}

int64_t Request(ipc::Message& m) {
    if (!gView) {
        std::fprintf(stderr, "ORVANE TEXT TO SPEECH SAPI ENGINE: %s\n",
                     "Unable to lock the kestraParam global memory handle or mapping file.");
        return 0;
    }
    const auto code = static_cast<uint32_t>(m.wparam);
    if (gInitPending || code != wire::REQ_INIT) {
        const int32_t r = kestraCall(code, m.message == wire::MSG_REQUEST_REPLY);
        gInitPending = false;
        return r;
    }
    ipc::Message again;
    again.target = ENGINE_WINDOW;
    again.message = wire::MSG_REQUEST_REPLY;
    again.wparam = wire::REQ_INIT;
    again.lparam = m.lparam;
    gWindowQueue.push_back(std::move(again));
    gInitPending = true;
    return 1;
}

int WatchdogPeriodMs() {
    int ms = platform::settings::read_setting_int(platform::settings::kToolsKey, "Kestra",
                                                  "WatchdogPeriod", wire::kPingPeriodMs);
    if (ms < kMinWatchdogMs) ms = kMinWatchdogMs;
    return ms;
}

} // namespace

void EngineShellBind(ipc::Channel* channel, ipc::MessageLoop* loop) {
    gChannel = channel;
    gLoop = loop;
}

int64_t DispatchThreadMessage(ipc::Message& m) {
    switch (m.message) {
    case wire::MSG_CLOSE:
    case wire::MSG_QUIT:
        gLoop->post_quit(0);
        return 1;
    case wire::MSG_ATTACH:
        Attach(static_cast<pid_t>(m.lparam));
        return 1;
    case wire::MSG_CONNECT:
        Connect(m);
        return 1;
    case wire::MSG_REQUEST:
    case wire::MSG_REQUEST_REPLY:
        return Request(m);
    case wire::MSG_STATUS:
        ForwardStatus(static_cast<int32_t>(m.wparam), static_cast<int32_t>(m.lparam));
        return 1;
    default:
        return 0;
    }
}

int32_t kestraCall(uint32_t code, bool reply) {
    std::span<std::byte> view = gView->bytes();
    // The record is read once; the copy is what the request works with.
    std::optional<wire::kestraParam> rec = wire::decode_kestra_param(view);
    if (!rec) return 0;
    wire::kestraParam p = *rec;
    wire::fix_param_pointers(p);
    wire::write_param_pointers(view, p.pointers);
    const uint32_t inst = p.instance;
    int32_t result = p.result;
    bool store = true;
    switch (code) {
    case wire::REQ_INIT: {
        auto block = wire::param_block(view, p, 0);
        const wire::EngineInitBlock ib =
            wire::decode_engine_init_block(block ? *block : std::span<const std::byte>{});
        gClientWindow = p.clientWindow;
        result = EngineInit(p.clientWindow, ib, p.initFlags, ForwardStatus);
        wire::write_param_result(view, result);
        return result;
    }
    case wire::REQ_CLOSE:
        result = EngineClose(inst);
        break;
    case wire::REQ_SPEAK: {
        const wire::SpeakTextBlock t = wire::speak_text(view, p);
        // No text, or one that does not lie inside the mapping: busy/no text.
        if (t.status != wire::TextStatus::Ok)
            result = -5;
        else
            result = SpeakText(inst, reinterpret_cast<const char*>(t.text.data()), t.text.size());
        break;
    }
    case wire::REQ_GET_SPEED:
        result = GetSpeed(inst);
        break;
    case wire::REQ_SET_SPEED:
        result = SetSpeed(inst, p.value);
        break;
    case wire::REQ_GET_PITCH:
        result = GetPitch(inst);
        break;
    case wire::REQ_SET_PITCH:
        result = SetPitch(inst, p.value);
        break;
    case wire::REQ_GET_GAIN:
        result = GetGain(inst);
        break;
    case wire::REQ_SET_GAIN:
        result = SetGain(inst, p.value);
        break;
    case wire::REQ_PAUSE:
        result = PauseSpeech(inst);
        break;
    case wire::REQ_RESUME:
        result = ResumeSpeech(inst);
        break;
    case wire::REQ_PURGE:
        result = PurgeSpeech(inst);
        // The purge is set: a pacing sleep under way looks at it now.
        ProcessPacing().wake();
        break;
    case wire::REQ_STATUS:
        result = GetEngineStatus(inst);
        break;
    case wire::REQ_WAKE:
        result = WakeEngine(inst);
        break;
    default:
        store = false; // codes without a handler leave the result alone
        break;
    }
    if (store) wire::write_param_result(view, result);
    if (code == wire::REQ_PURGE && result == -1)
        PostToWindow(gClientWindow.load(), wire::MSG_PURGED, 1, 1);
    if (!reply || code == wire::REQ_CLOSE) return result;
    const uint32_t thread = gClientThread.load();
    if (thread != 0) PostToClientThread(thread, wire::MSG_STATUS, code, result);
    return result;
}

void EngineWatchdogTick() {
    ipc::Channel* c = gChannel.load();
    const int64_t window = gClientWindow.load();
    bool answered = false;
    if (c != nullptr && window != 0) {
        auto r = c->send(static_cast<uint32_t>(window), wire::MSG_PING, 0, 0, wire::kPingTimeoutMs);
        answered = r.ok();
    }
    if (answered) return;
    if (!gAttached.valid() || !gAttached.still_active()) gLoop->post_quit(wire::kExitClientGone);
}

void BindAudioOutToClientLink(AudioOutHost& host) {
    host.waitForClient = [](void*) { WaitForClient(); };
    host.dropText = [](void*) { ForgetText(); };
}

int EngineMain() {
    auto ch = ipc::adopt_inherited_channel();
    if (!ch.ok()) return ENGINE_EXIT_START_REFUSED;
    if (ipc::verify_starter(ch.value->fd()) != ipc::Status::Ok) {
        std::fprintf(stderr, "Sonaro: the channel's peer is not the process that started it\n");
        return ENGINE_EXIT_START_REFUSED;
    }
    ipc::Channel& channel = *ch.value;
    ipc::MessageLoop loop(&channel);
    EngineShellBind(&channel, &loop);
    ClientLinkSetPoster(PostToWindow);
    // The audio output sends to the client window over the same channel,
    // waits for the client through the link and runs from every SykGo.
    AudioOutHost audio;
    BindAudioOutToClientLink(audio);
    SetAudioOutHost(&audio);
    AudioOutUseChannel(&channel);
    // The client's room reports are kept on the reader thread: none wakes
    // this thread or the synthesis thread.
    channel.set_tap(wire::MSG_AUDIO_ROOM_REPORT, [](const ipc::Message& m) {
        AudioOutRoomReport(static_cast<uint32_t>(m.wparam), static_cast<uint32_t>(m.lparam));
    });
    // After a Stop the next text must not wait for the audio paced ahead.
    ProcessPacing().setBreak([](void*) { return PurgePending(); }, nullptr);
    ClientLinkSetAudioPump(PopSigToWaveOut);
    MasterSetClientSink([](const SycMasterMessage* m) { NotifyParam(m); });
    SycSetUserReportSink(SendUserReport);
    MasterSetCommandSource(TakeCommand);
    if (!loop.valid() || !loop.set_timer(PING_TIMER, static_cast<uint32_t>(WatchdogPeriodMs())))
        return 0;

    ipc::Message m;
    for (;;) {
        if (!gWindowQueue.empty() && channel.inbox_empty()) {
            m = std::move(gWindowQueue.front());
            gWindowQueue.pop_front();
        } else if (!loop.get(m)) {
            break;
        }
        int64_t r = 0;
        if (m.message == ipc::kWmTimer) {
            if (m.wparam == PING_TIMER) EngineWatchdogTick();
        } else {
            if (m.message == wire::MSG_CLOSE || m.message == wire::MSG_QUIT) loop.kill_timers();
            r = DispatchThreadMessage(m);
        }
        if (m.wants_reply()) channel.reply(m, r);
    }
    const int code = loop.exit_code();
    loop.kill_timers();
    gWindowQueue.clear();
    // The pipeline is told to end; a thread that does not end in time is
    // left to the process's exit.
    const bool ended = EngineStopThread(1000);
    gView.reset();
    ClientLinkSetAudioPump(nullptr);
    SetAudioOutHost(nullptr);
    ClientLinkSetPoster(nullptr);
    EngineShellBind(nullptr, nullptr);
    std::fflush(nullptr);
    if (!ended) ::_exit(code);
    return code;
}
