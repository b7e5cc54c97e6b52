// The audio output object: settings, FIFO intake, the decision of how much
// to send and when, notifications, drains and the guarded sends to the
// client window. See AudioOut.h for the callers and the states.
#include "AudioOut.h"


#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AudioPacing.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/channel.h"
#include "platform/settings/engine_settings.h"
#include "syk/SycMessage.h"
#include "syk/SykRun.h"

namespace wire = sonaro::wire;

namespace {

// The one output object of the process. CreateAudioOutWith fills it and DestroyAudioOut empties
// it; the functions below test it for null first, so calls made before creation or after
// destruction do nothing or fall back to defaults.
std::unique_ptr<IAudioOut> gOut;
AudioOutHost gHost;

// Pause of the wait for the client when no client link is installed, so a
// drain loop without one does not spin.
constexpr int kIdleWaitMs = 20;

// Writes nothing while there is no object or its debug setting is 0, so a message about creation
// can only appear once gOut holds the new object. Longer text is cut to AUDIO_TRACE_MAX
// characters.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
    if (!gOut || gOut->debug == 0) return;
    char line[AUDIO_TRACE_MAX + 1];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    SycMessage(SYC_TRACE, "%s", line);
}

int64_t clientWindow() {
    if (gHost.clientWindow != nullptr) return gHost.clientWindow(gHost.ctx);
    return SykClientWindow();
}

void waitForClient() {
    if (gHost.waitForClient != nullptr) {
        gHost.waitForClient(gHost.ctx);
        return;
    }
    timespec t{0, kIdleWaitMs * 1000000L};
    nanosleep(&t, nullptr);
}

// The records are built byte by byte, lowest byte first, so their layout depends neither on the
// host's byte order nor on the alignment of the buffer.
void putLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t getLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t getLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The step of the drain waits that lets the object send. With a non-zero
// fill bound the scheduler's step sends nothing, so the waits send
// themselves rather than wait for a drainer that never comes.
void drainSend() {
    if (!gOut) return;
    // PopSigToWaveOut returns at once when the fill bound is non-zero, hence the direct call to
    // PopToWaveOut in that case.
    if (gOut->fillBound == 0)
        PopSigToWaveOut();
    else
        PopToWaveOut(true);
}

// Tells the client that the data is over and starts the positions again from 0 for the next text.
// The state is reset whether or not the send succeeds, so a client that cannot be reached does not
// leave an end pending for good.
void sendEnd(IAudioOut& o) {
    int64_t reply = 0;
    SafeSendMessage(clientWindow(), wire::MSG_AUDIO_END, 0, 0, &reply);
    o.clearPositions();
    o.endPending = 0;
    o.drainAll = 0;
}

// The payload copied into a fixed record, zero-padded or cut.
template <size_t N> void fixedRecord(uint8_t (&out)[N], const uint8_t* payload, int length) {
    // The record is cleared first, so a short payload leaves zeros behind it and a null or empty
    // one gives a record of zeros.
    std::memset(out, 0, N);
    if (payload != nullptr && length > 0)
        std::memcpy(out, payload,
                    static_cast<size_t>(length) < N ? static_cast<size_t>(length) : N);
}

int errnoOf(platform::ipc::Status s) {
    using platform::ipc::Status;
    switch (s) {
    case Status::Ok:
        return 0;
    case Status::TimedOut:
        return ETIMEDOUT;
    case Status::HangUp:
        return EPIPE;
    case Status::TooLarge:
        return EMSGSIZE;
    default:
        return EIO;
    }
}

platform::ipc::Channel* gChannel = nullptr;

// The client's last room report, (taken << 32) | reply, 0 for none; written
// by the channel's reader, read by the synthesis thread. One word, so a
// room is never paired with another report's count.
std::atomic<uint64_t> gRoomReport{0};
// Sample bytes posted to the client on the channel (synthesis thread).
uint32_t gSamplesSent = 0;

bool channelReportedRoom(void*, uint32_t* reply) {
    // The acquire pairs with the release in AudioOutRoomReport. Example: the client reported 4000
    // bytes of room after taking 1000, and 3000 have been posted by now; 2000 are unseen, so 2000
    // bytes of room are left.
    const uint64_t r = gRoomReport.load(std::memory_order_acquire);
    const uint32_t said = static_cast<uint32_t>(r);
    // A false return makes PopToWaveOut ask the client itself, so an absent, refusing or used-up
    // report costs a query and does not stop the audio.
    if (said == 0 || (wire::room_flags(said) & wire::kClientAcceptsData) == 0) return false;
    // Blocks still on their way, or taken after the report, fill its room.
    const uint32_t unseen = gSamplesSent - static_cast<uint32_t>(r >> 32);
    const uint32_t room = wire::room_bytes(said);
    // The test must come before the subtraction below, which is unsigned and would wrap to a huge
    // room.
    if (unseen >= room) return false;
    *reply = wire::room_reply(room - unseen, wire::room_flags(said));
    return true;
}

int channelSend(void*, int64_t window, uint32_t message, int64_t wparam, int64_t lparam,
                int timeoutMs, int64_t* reply) {
    if (gChannel == nullptr) return ENOTCONN;
    auto r = gChannel->send(static_cast<uint32_t>(window), message, wparam, lparam, timeoutMs);
    if (!r.ok()) return errnoOf(r.status);
    *reply = r.value;
    return 0;
}

int channelCopyData(void*, int64_t window, uint32_t kind, const uint8_t* data, uint32_t size,
                    int) {
    if (gChannel == nullptr) return ENOTCONN;
    // No record's answer is read, samples' included: posted, a record costs
    // no round trip and the socket keeps it in its place, so a room query
    // after a block is answered once the client has taken it, and the
    // client's room reports count the blocks it has taken. A small record
    // goes out with the ones after it in one batch.
    const platform::ipc::Status s = gChannel->post_copy_data(
        static_cast<uint32_t>(window), kind, {reinterpret_cast<const std::byte*>(data), size});
    // Only blocks that were really posted are counted. Counting a failed one would make it look
    // unseen by the client and shrink every later room.
    if (s != platform::ipc::Status::Ok) return errnoOf(s);
    if (kind == wire::COPYDATA_SAMPLES) gSamplesSent += size;
    return 0;
}

} // namespace

// ---- host ----

void SetAudioOutHost(const AudioOutHost* host) {
    gHost = host != nullptr ? *host : AudioOutHost{};
}

const AudioOutHost& AudioOutHostInUse() {
    return gHost;
}

// The byte count and the last report belong to one channel and are cleared together: a report from
// an earlier channel set against a new count would give a false room. SetAudioOutHost replaces the
// whole host, so calling it after this function drops the three hooks set here.
void AudioOutUseChannel(platform::ipc::Channel* channel) {
    gChannel = channel;
    gRoomReport.store(0);
    gSamplesSent = 0;
    gHost.sendMessage = channelSend;
    gHost.copyData = channelCopyData;
    gHost.reportedRoom = channelReportedRoom;
}

void AudioOutRoomReport(uint32_t taken, uint32_t reply) {
    gRoomReport.store((static_cast<uint64_t>(taken) << 32) | reply, std::memory_order_release);
}

// ---- settings and creation ----

AudioOutSettings ReadAudioOutSettings() {
    using platform::settings::kSapiEngineKey;
    using platform::settings::read_engine_int;
    AudioOutSettings s;
    s.bookmarkExt = read_engine_int(kSapiEngineKey, "Server Configuration", "BookmarkExt");
    s.dBufSize = read_engine_int(kSapiEngineKey, "WAVEOUT", "DBufSize");
    s.fifoSize = read_engine_int(kSapiEngineKey, "WAVEOUT", "FifoSize");
    s.debug = read_engine_int(kSapiEngineKey, "WAVEOUT", "Debug");
    s.cyclFifo = read_engine_int(kSapiEngineKey, "WAVEOUT", "CyclFifo");
    s.fifoFill = read_engine_int(kSapiEngineKey, "WAVEOUT", "FifoFill");
    s.ctrlPhoSync = read_engine_int(kSapiEngineKey, "WAVEOUT", "CtrlPhoSync");
    s.optimDataSet = read_engine_int(kSapiEngineKey, "WAVEOUT", "OptimDataSet");
    s.pacing = read_engine_int(kSapiEngineKey, "WAVEOUT", "Pacing");
    s.pacingChannel = read_engine_int(kSapiEngineKey, "WAVEOUT", "PacingChannel");
    // Only the exact texts "0" and "1" override the setting; with another value the one read above
    // stands.
    if (const char* env = std::getenv("SONARO_PACING"); env != nullptr) {
        if (std::strcmp(env, "0") == 0) s.pacing = 0;
        if (std::strcmp(env, "1") == 0) s.pacing = 1;
    }
    return s;
}

void IAudioOut::clearPositions() {
    popCounter = 0;
    queuedPos = 0;
    announcedPos = 0;
    sentPos = 0;
}

IAudioOut* AudioOut() {
    return gOut.get();
}

int CreateAudioOut(int rate, int formatCode) {
    return CreateAudioOutWith(rate, formatCode, ReadAudioOutSettings());
}

// Replaces the current object without draining it, so samples still queued there are dropped;
// DestroyAudioOut is the call that sends them first. Returns 1 with the new object in place, or 0
// with none.
int CreateAudioOutWith(int rate, int formatCode, const AudioOutSettings& s) {
    gOut.reset();
    auto o = std::make_unique<IAudioOut>();
    o->debug = s.debug;
    o->rate = rate;
    o->format.samplesPerSec = static_cast<uint32_t>(rate);
    o->format.avgBytesPerSec = static_cast<uint32_t>(rate) * 2;
    o->bookmarkExt = s.bookmarkExt;
    o->ctrlPhoSync = s.ctrlPhoSync;
    o->sendTimeoutMs = wire::kAudioSendTimeoutMs;
    o->pacing = s.pacing != 0 ? 1 : 0;
    o->pacingChannel = s.pacingChannel;

    // Sizes here are in bytes, and a second is rate x 2. With cyclFifo at 1, a dBufSize of 32768
    // is replaced by two seconds of sound, 32000 bytes at 8000 Hz, and other sizes are raised to
    // at least one second.
    const int64_t second = o->format.avgBytesPerSec;
    int64_t capacity = s.dBufSize;
    if (s.cyclFifo == 1) {
        if (capacity == 32768) capacity = 2 * second;
        if (capacity < second) capacity = second;
    }
    if (capacity < 0) capacity = 0;
    int64_t fifoSize = s.fifoSize;
    // -1 derives the count from the capacity: 262144 / 32000 gives 8, and never less than 4. It
    // serves only to limit the fill bound below.
    if (fifoSize == -1) {
        fifoSize = capacity > 0 ? 262144 / capacity : 4;
        if (fifoSize < 4) fifoSize = 4;
    }
    int64_t fill = s.fifoFill;
    if (fill > fifoSize - 1) fill = fifoSize - 1;
    if (fill < 0) fill = 0;
    // The fill bound ends up between 0 and fifoSize - 1. The sending code only tests whether it is
    // 0: a non-zero value turns off the scheduler's sends.
    o->fillBound = static_cast<int32_t>(fill);
    // Samples are held back until more than this many bytes are queued, so that the client gets
    // fair-sized blocks. A capacity of 32000 gives 8000 bytes, half a second at 8000 Hz. With
    // ctrlPhoSync nothing is held, as the announced phonemes set the limit instead.
    o->holdThreshold = s.ctrlPhoSync != 0    ? 0
                       : s.optimDataSet != 0 ? static_cast<uint32_t>(s.optimDataSet)
                                             : static_cast<uint32_t>(capacity / 4);

    // A rate of 0 must not get through, since SafeCopyDataMsg divides by it.
    if (formatCode != AUDIO_FORMAT_PCM16 || rate <= 0) o->error = -1;
    if (o->error == 0 && !o->fifo.allocate(static_cast<uint32_t>(capacity)))
        o->error = AUDIO_ERROR_NO_MEMORY;
    // Installed before the error is looked at, because trace reads the debug setting through gOut.
    gOut = std::move(o);
    if (gOut->error != 0) {
        trace("IAudioOut instanciation ERROR(%d)\r\n", gOut->error);
        gOut.reset();
        return 0;
    }
    return 1;
}

void DestroyAudioOut() {
    // The drain ends early if the client stops accepting data; what is still queued then goes with
    // the object.
    if (!gOut) return;
    WaitDrained(0, true);
    gOut.reset();
}

// ---- intake ----

uint32_t AudioItemSize(const IAudioOut& o, const SycItem& item) {
    // The sign of a payload's length is ignored; only its magnitude is the byte count.
    if (item.length != 0)
        return static_cast<uint32_t>(item.length < 0 ? -item.length : item.length);
    // Worked in 64 bits so that a long pause does not overflow. At 11025 Hz, 20 ms is 20 x 22050 /
    // 1000 = 441 bytes, and the odd byte is made up to 442 to keep whole samples. The upper limit
    // is even for the same reason.
    const uint64_t n = static_cast<uint64_t>(item.value) * o.format.avgBytesPerSec / 1000;
    uint64_t size = n + n % o.format.blockAlign;
    if (size == 0) size = 4;
    return size > 0xFFFFFFFFu ? 0xFFFFFFFEu : static_cast<uint32_t>(size);
}

int PushItem(const SycItem& item) {
    if (!gOut) return 0;
    IAudioOut& o = *gOut;
    const uint32_t size = AudioItemSize(o, item);
    if (size > o.fifo.room()) {
        // A block larger than half the capacity might wait long for room, so the FIFO grows for
        // it. Smaller ones are refused while it is full, which holds the producer back. With a
        // capacity of 32000, a block of 20000 may grow it and one of 1000 may not. With
        // ctrlPhoSync growth is open to all sizes. On refusal nothing has been queued or counted,
        // so the same item can be pushed again.
        const bool mayGrow = size > o.fifo.capacity() / 2 || o.ctrlPhoSync != 0;
        const uint64_t wanted = static_cast<uint64_t>(o.fifo.count()) + size;
        if (!mayGrow || wanted > 0xFFFFFFFFu || !o.fifo.grow(static_cast<uint32_t>(wanted)))
            return 0;
    }
    o.fifo.write(item.length != 0 ? item.data : nullptr, size);
    o.queuedPos += size;
    // A counter above 0 means that the scheduler's sends are under way, and the block is left to
    // them. At 0 the item's arrival makes the attempt itself.
    if (o.popCounter == 0) PopToWaveOut(false);
    return 1;
}

// ---- sending ----

int PopToWaveOut(bool fromScheduler) {
    // Sends at most one block per call. Returns 1 when a block went out, and 0 both when there was
    // nothing to send and when a send failed, so a caller cannot tell these apart from the result.
    if (!gOut) return 0;
    IAudioOut& o = *gOut;
    if (fromScheduler) {
        o.popCounter++;
    } else {
        if (o.popCounter > 0) o.popCounter--;
        trace("PopToWaveOut Direct from PushItem \r\n");
    }
    // Setting the counter to 0 lets the next PushItem try a direct send again.
    auto stop = [&o] {
        o.popCounter = 0;
        return 0;
    };
    // Covers an end announced after the last samples had already left. It must run before the line
    // below, as it clears both flags that ask for a whole drain.
    if (o.endPending && o.fifo.empty()) sendEnd(o);
    const bool whole = o.endPending != 0 || o.drainAll != 0;
    const uint32_t threshold = whole ? 0 : o.holdThreshold;
    if (o.fifo.count() <= threshold) return stop();

    const int64_t window = clientWindow();
    int64_t reply = 0;
    uint32_t room = 0, flags = 0;
    // The room the client reported stands in for the query when it allows
    // a block now; otherwise the client is asked, as its room may have
    // grown since (it plays).
    uint32_t reported = 0;
    // The report must pass the same threshold as the room test further down; a smaller one would
    // only lead to a stop, so the client is asked instead.
    if (window != 0 && o.ctrlPhoSync == 0 && gHost.reportedRoom != nullptr &&
        gHost.reportedRoom(gHost.ctx, &reported) &&
        (wire::room_flags(reported) & wire::kClientAcceptsData) != 0 &&
        wire::room_bytes(reported) > (whole ? 0 : o.holdThreshold)) {
        room = wire::room_bytes(reported);
        flags = wire::room_flags(reported);
    } else if (window != 0 && SafeSendMessage(window, wire::MSG_AUDIO_ROOM, 0, 0, &reply) == 0) {
        room = wire::room_bytes(static_cast<uint32_t>(reply));
        flags = wire::room_flags(static_cast<uint32_t>(reply));
    }
    // WaitDrained loops on these flags. A failed query leaves them at 0, which ends its loop when
    // the client has gone.
    o.clientFlags = flags;
    if ((flags & wire::kClientAcceptsData) == 0 || room == 0) return stop();
    if (room > o.largestRoom) o.largestRoom = room;
    // With phoneme control, samples may not run ahead of the phonemes announced to the client.
    // With 6000 bytes announced, 4000 sent and a room of 5000, only 2000 may go. A whole drain
    // ignores this limit.
    if (o.ctrlPhoSync != 0 && !whole && o.announcedPos < o.sentPos + room)
        room = o.announcedPos >= o.sentPos ? o.announcedPos - o.sentPos : 0;
    // If the client has shown at least twice the threshold before, it is only full for now and the
    // block waits. Otherwise its buffer may never exceed the threshold: with a threshold of 8000
    // and a largest room of 6000, the threshold drops to 3000 and the 6000 bytes can go.
    if (!whole && room <= o.holdThreshold) {
        if (o.holdThreshold <= o.largestRoom / 2) return stop();
        o.holdThreshold = o.largestRoom / 2; // for good
        if (room <= o.holdThreshold) return stop();
    }
    if (room == 0 || o.fifo.empty()) return stop();

    const uint32_t n = room < o.fifo.count() ? room : o.fifo.count();
    // The span does not own its bytes, so the FIFO may only be consumed after the send has
    // returned.
    std::span<const uint8_t> block = o.fifo.front(n);
    const uint32_t result = SafeCopyDataMsg(window, wire::COPYDATA_SAMPLES, block.data(), n);
    o.fifo.consume(n);
    o.sentPos += n; // a failed block is lost: it has left the FIFO
    // The end message follows the last block within the same call, so the client does not have to
    // wait for another step to learn of it.
    if (o.endPending && o.fifo.empty()) sendEnd(o);
    // The request to drain whole holds for one emptying only; the next audio is subject to the
    // hold threshold again.
    if (o.fifo.empty()) o.drainAll = 0;
    if (result != 0) return stop();
    return 1;
}

int PopSigToWaveOut() {
    if (!gOut || gOut->fillBound != 0) return 0;
    const int sent = PopToWaveOut(true);
    if (sent) trace("PopSigToWaveOut From ScruteWindows()\n");
    return sent;
}

int WaveoutScrute(int flags) {
    if (flags & 1) PopSigToWaveOut();
    return 0;
}

// ---- notifications ----

int Notif(int type, int32_t value, const uint8_t* payload, int length) {
    if (!gOut) return 0;
    IAudioOut& o = *gOut;
    // The end is only noted here. PopToWaveOut sends it once the FIFO is empty, so it cannot
    // overtake samples still queued.
    if (type == AUDIO_NOTIF_END) {
        o.endPending = 1;
        return 1;
    }
    const int64_t window = clientWindow();
    if (window == 0) return 0;
    uint32_t result = 0;
    if (type == AUDIO_NOTIF_PROSODY) {
        uint8_t rec[wire::kProsodyRecordSize];
        fixedRecord(rec, payload, length);
        result = SafeCopyDataMsg(window, wire::COPYDATA_PROSODY, rec, sizeof rec);
    } else if (o.bookmarkExt == 1 && type == AUDIO_NOTIF_PHO_SYNC) {
        // One synchronisation payload carries up to two phoneme codes and becomes one position
        // record per code. A first code of 0 gives no record, a second of 0 gives just one.
        uint8_t sync[wire::kPhonemeSyncSize];
        fixedRecord(sync, payload, length);
        const uint32_t samples = getLe16(sync + 2);
        const uint16_t codes[2] = {getLe16(sync + 4), getLe16(sync + 6)};
        for (int c = 0; c < 2 && codes[c] != 0; ++c) {
            uint32_t codeSamples = samples;
            // Two codes share the samples, the odd one going to the second: 301 samples become 150
            // and 151. Starting from position P, the records then carry P and P + 300, and the
            // next phoneme starts at P + 602.
            if (codes[1] != 0) codeSamples = c == 0 ? samples / 2 : samples / 2 + samples % 2;
            uint8_t rec[wire::kPhonemePosSize] = {};
            // The leading bytes and the full sample count go with the first record only; the
            // second keeps zeros there, so the duration is not given twice.
            if (c == 0) {
                std::memcpy(rec, sync, 2);
                putLe16(rec + 2, static_cast<uint16_t>(samples));
            }
            putLe16(rec + 4, codes[c]);
            putLe32(rec + 8, getLe32(sync + 8 + 8 * c));
            putLe32(rec + 12, getLe32(sync + 12 + 8 * c));
            // The byte position where this phoneme starts, taken before it is advanced. The
            // advance does not depend on the send's result, so a lost record does not shift the
            // later ones.
            putLe32(rec + 24, o.announcedPos);
            result = SafeCopyDataMsg(window, wire::COPYDATA_PHONEME_POS, rec, sizeof rec);
            o.announcedPos += codeSamples * 2;
        }
        if (codes[0] == 0) o.announcedPos += samples * 2; // no record, the positions keep in step
    } else if (o.bookmarkExt == 1) {
        uint8_t rec[wire::kNotifyRecordSize];
        putLe32(rec, static_cast<uint32_t>(type));
        putLe32(rec + 4, static_cast<uint32_t>(value));
        // The bytes queued so far mark the place of the notification in the sound, even though the
        // samples before it may not have been sent yet.
        putLe32(rec + 8, o.queuedPos);
        result = SafeCopyDataMsg(window, wire::COPYDATA_NOTIFY, rec, sizeof rec);
    } else if (type == AUDIO_NOTIF_PHO_SYNC) {
        uint8_t sync[wire::kPhonemeSyncSize];
        fixedRecord(sync, payload, length);
        result = SafeCopyDataMsg(window, wire::COPYDATA_PHONEME_SYNC, sync, sizeof sync);
    } else {
        int64_t reply = 0;
        // Passing through uint32_t keeps a negative value from being sign-extended: -1 goes out as
        // 4294967295.
        result = SafeSendMessage(window, wire::MSG_AUDIO_NOTIFY, type,
                                 static_cast<int64_t>(static_cast<uint32_t>(value)), &reply);
    }
    o.lastSendResult = result;
    return result == 0 ? 1 : 0;
}

void SendGain(int gain) {
    int64_t reply = 0;
    SafeSendMessage(clientWindow(), wire::MSG_AUDIO_NOTIFY, wire::kGainNotifyType,
                    wire::gain_lparam(gain), &reply);
}

// ---- drains ----

void WaitDrained(uint32_t threshold, bool wait) {
    if (!gOut) return;
    IAudioOut& o = *gOut;
    // Without waiting, a FIFO above the threshold is emptied entirely, not just down to the
    // threshold.
    if (!wait) {
        if (o.fifo.count() > threshold) o.fifo.clear();
        o.drainAll = 0;
        return;
    }
    int64_t reply = 0;
    const int64_t window = clientWindow();
    // The flags kept from the last send may be out of date, so the state is asked for first. If
    // the query fails they become 0 and the loop below is not entered.
    o.clientFlags =
        (window != 0 && SafeSendMessage(window, wire::MSG_AUDIO_STATE, 0, 0, &reply) == 0)
            ? static_cast<uint32_t>(reply)
            : 0;
    // What is left must go out whatever the hold threshold, or a rest below
    // it would never leave.
    if (o.fifo.count() > threshold) o.drainAll = 1;
    // The flags change inside the loop, through PopToWaveOut called by drainSend. The loop
    // therefore ends when enough has left, or when the client refuses data or no longer answers.
    while ((o.clientFlags & wire::kClientAcceptsData) != 0 && o.fifo.count() > threshold) {
        waitForClient();
        drainSend();
    }
}

void RestartAudioPacing() {
    // The same choice as in SafeCopyDataMsg, so that what restarts is the pacing the sample blocks
    // go through.
    AudioPacing& pacing = gHost.pacing != nullptr ? *gHost.pacing : ProcessPacing();
    pacing.restart();
}

int FlushAudioOut() {
    if (!gOut) return 0;
    WaitDrained(0, false);
    gOut->clearPositions();
    return 1;
}

void AudioOutDrainAll() {
    // Nothing is set on an empty FIFO: the flag would stay up and let the next audio go out
    // without regard to the hold threshold.
    if (gOut && !gOut->fifo.empty()) gOut->drainAll = 1;
}

// One step of a drain, to be called until it returns 0. 1 means the FIFO is less than half full
// after the step, 2 that it is at least half full: with a capacity of 32000, 15999 bytes left give
// 1 and 16000 give 2. A step that empties the FIFO still returns 1, and the next call gives 0.
int DrainStep() {
    if (!gOut || gOut->fifo.empty()) return 0;
    IAudioOut& o = *gOut;
    if (clientWindow() == 0) {
        // No client will ever take these samples: waiting would never end.
        o.fifo.clear();
        o.drainAll = 0;
        return 0;
    }
    // Sending before the wait gives the client something to work on, and sending after it uses the
    // room that opened meanwhile.
    drainSend();
    waitForClient();
    drainSend();
    if (!gOut) return 0;
    if (o.fifo.capacity() == 0 || o.fifo.count() < o.fifo.capacity() / 2) return 1;
    return 2;
}

// ---- guarded sends ----

uint32_t SafeSendMessage(int64_t window, uint32_t message, int64_t wparam, int64_t lparam,
                         int64_t* reply) {
    // Also works without an object, using the default time-out. A missing hook counts as not
    // connected, and each error comes back as AUDIO_E_FAIL, its code being visible only in the
    // trace.
    const int timeout = gOut ? gOut->sendTimeoutMs : wire::kAudioSendTimeoutMs;
    const int err = gHost.sendMessage != nullptr ? gHost.sendMessage(gHost.ctx, window, message,
                                                                     wparam, lparam, timeout, reply)
                                                 : ENOTCONN;
    if (err != 0) {
        trace("IAudioOut SafeSendMessage Error (%d)\n", err);
        return AUDIO_E_FAIL;
    }
    return 0;
}

uint32_t SafeCopyDataMsg(int64_t window, uint32_t kind, const uint8_t* data, uint32_t size) {
    // Only samples are paced; notification records go out at once. Pacing comes before the send,
    // so the wait delays the block itself.
    if (kind == wire::COPYDATA_SAMPLES && (!gOut || gOut->pacing != 0)) {
        const int rate = gOut ? gOut->rate : 8000;
        // Playing time of 16-bit mono samples: size / 2 / rate x 1000. 4000 bytes at 8000 Hz last
        // 250 ms. The double factor keeps the product from overflowing 32 bits.
        const auto ms = static_cast<int64_t>(size * 500.0 / rate);
        AudioPacing& pacing = gHost.pacing != nullptr ? *gHost.pacing : ProcessPacing();
        const int channel = gOut ? gOut->pacingChannel : 0;
        // On a shared clock a non-zero result means the block is not sent and counts as failed;
        // PopToWaveOut still removes it from the FIFO.
        if (channel < 0)
            pacing.paceOwn(ms);
        else if (pacing.pace(ms, channel) != 0)
            return AUDIO_E_FAIL;
    }
    const int timeout = gOut ? gOut->sendTimeoutMs : wire::kAudioSendTimeoutMs;
    const int err = gHost.copyData != nullptr
                        ? gHost.copyData(gHost.ctx, window, kind, data, size, timeout)
                        : ENOTCONN;
    if (err != 0) {
        trace("IAudioOut SafeCopyDataMsg(%u) Error (%d)\n", kind, err);
        return AUDIO_E_FAIL;
    }
    trace("IAudioOut SafeCopyDataMsg OK\n");
    return 0;
}
