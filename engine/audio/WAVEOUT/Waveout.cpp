// The waveout task: its init, exec loop, item handling, gain, interrupts
// and close. See Waveout.h for the states; the audio output object it
// drives is AudioOut.h.
#include "Waveout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "AudioOut.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "WAVEOUT/SAPI/SYC_WVO"

namespace {

constexpr const char* kTaskName = "waveout";
constexpr int kNotifTextMax = 24;

WaveoutState* stateOf(SykTask* t) {
    return static_cast<WaveoutState*>(SycGetPrivateData(t));
}

// A negative length counts as a payload too; its magnitude is the size in bytes.
bool hasPayload(const SycItem& it) {
    return it.length != 0;
}

// The payload read whole into a block the item owns; false on a failed read.
bool keepWhole(SykTask* t, SycItem& it) {
    if (it.data != nullptr) return true;
    return SycKeep(t, &it) > 0;
}

void releaseItem(SykTask* t, SycItem& it) {
    if (hasPayload(it)) SycRelease(t, &it);
}

// Mode 1 waits until a held item can be tried again, mode 2 until the output has drained; step()
// tells them apart by DrainStep's answer.
void startWait(WaveoutState* w, int mode) {
    w->waitActive = 1;
    w->waitMode = mode;
    if (mode == 2) AudioOutDrainAll();
}

void holdPause(WaveoutState* w, uint32_t ms) {
    w->held = SycItem{};
    w->held.kind = SYC_SIL;
    w->held.value = ms;
}

// Gives back each payload still owned by the held item and the ring behind the pauses, then
// forgets the pauses added up so far. Used by the reset and the close, where none of it will be
// played.
void dropHeld(SykTask* t, WaveoutState* w) {
    if (w->held.kind != 0 && hasPayload(w->held)) SycRelease(t, &w->held);
    w->held = SycItem{};
    for (int i = 0; i < w->behindCount; ++i) {
        SycItem& b = w->behind[(w->behindHead + i) % WAVEOUT_BEHIND_MAX];
        if (hasPayload(b)) SycRelease(t, &b);
        b = SycItem{};
    }
    w->behindHead = w->behindCount = 0;
    w->pauseMs = 0;
}

// Pushes at most WAVEOUT_MAX_PAUSE_MS at a time. A pause of two and a half times that pushes one
// part and holds one and a half; step() hands the rest back here after the wait, until nothing is
// left.
void handlePause(WaveoutState* w, uint32_t v) {
    if (v == 0) return;
    uint32_t rest = 0;
    if (v > static_cast<uint32_t>(WAVEOUT_MAX_PAUSE_MS)) {
        rest = v - WAVEOUT_MAX_PAUSE_MS;
        holdPause(w, rest);
        startWait(w, 1);
        v = WAVEOUT_MAX_PAUSE_MS;
    }
    SycItem pause;
    pause.kind = SYC_SIL;
    pause.value = v;
    if (!PushItem(pause)) {
        // Replaces the rest held above, so the refused part is not lost.
        holdPause(w, v + rest); // the whole remaining pause
        startWait(w, 1);
    }
}

void handleSamples(SykTask* t, WaveoutState* w, SycItem& it, bool fromHold) {
    if (!hasPayload(it)) return;
    if (!keepWhole(t, it)) return;
    const int bytes = it.length < 0 ? -it.length : it.length;
    // Scaled in place before the push. An item that comes back from the hold has had its gain, and
    // a second pass would apply it twice.
    if (w->gainActive != 0 && !fromHold) WaveoutScale(it.data, bytes, w->gainFactor);
    if (PushItem(it)) {
        SycRelease(t, &it);
    } else {
        // The payload stays owned by the held copy until a later push succeeds or dropHeld()
        // releases it.
        w->held = it; // already scaled
        startWait(w, 1);
    }
}

void handleNotif(SykTask* t, SycItem& it) {
    if (!hasPayload(it)) {
        Notif(AUDIO_NOTIF_VALUE, static_cast<int32_t>(it.value), nullptr, 0);
        return;
    }
    char text[kNotifTextMax + 1] = {};
    const int size = it.length < 0 ? -it.length : it.length;
    const int n = size < kNotifTextMax ? size : kNotifTextMax;
    int got = 0;
    if (it.data != nullptr) {
        std::memcpy(text, it.data, static_cast<size_t>(n));
        got = n;
    } else {
        // May give fewer bytes than asked for, or none; only what was read is terminated and
        // looked at.
        got = SycRead(t, text, n);
    }
    if (got > 0) {
        text[got] = '\0';
        // "KT:17" becomes bookmark 17; any other text is released without a notification.
        if (std::strncmp(text, "KT:", 3) == 0)
            Notif(AUDIO_NOTIF_BOOKMARK, std::atoi(text + 3), nullptr, 0);
    }
    SycRelease(t, &it);
}

void handleSoundFile(SykTask* t, WaveoutState* w, SycItem& it) {
    if (hasPayload(it)) {
        const int size = it.length < 0 ? -it.length : it.length;
        const int n = size < WAVEOUT_NAME_MAX ? size : WAVEOUT_NAME_MAX;
        int got = 0;
        if (it.data != nullptr) {
            std::memcpy(w->soundFile, it.data, static_cast<size_t>(n));
            got = n;
        } else {
            got = SycRead(t, w->soundFile, n);
        }
        // The terminator can land at index WAVEOUT_NAME_MAX, so the array must be one longer than
        // that. A failed read leaves an empty name.
        w->soundFile[got > 0 ? got : 0] = '\0';
    } else {
        // Without a payload the name is packed into the value, low byte first: 0x00434241 reads
        // "ABC".
        for (int i = 0; i < 4; ++i)
            w->soundFile[i] = static_cast<char>(it.value >> (8 * i));
        w->soundFile[4] = '\0';
    }
    // The name stays in the state while the output drains; step() clears it when this wait ends.
    startWait(w, 2);
    releaseItem(t, it);
}

// Records that keep a place in the audio: read while pauses wait, they
// wait behind them.
bool marksAPlace(int kind) {
    return kind == SYC_PHO_SYNC || kind == SYC_PHO_PROSO || kind == SYC_NOTIF;
}

// Items that neither play nor mark a place: handled at once.
bool passesPauses(int kind) {
    return kind == SYC_NULL || kind == SYC_SGM || kind == SYC_NOP || kind == SYC_PARAM ||
           kind == SYC_NIP_F2S;
}

// Does not check for a full ring. waitBehindPauses() leaves the last slot free when it keeps
// records, so the item that finally pushes the pauses always finds room.
void putBehind(WaveoutState* w, const SycItem& it) {
    w->behind[(w->behindHead + w->behindCount) % WAVEOUT_BEHIND_MAX] = it;
    ++w->behindCount;
}

// While pauses wait: keeps a record behind them, or pushes them (at most
// the end-of-text pause before the text's end) and puts `it` behind. True
// when `it` was taken.
bool waitBehindPauses(SykTask* t, WaveoutState* w, SycItem& it) {
    // A further pause adds to them (a record kept behind goes after it).
    if (w->pauseMs == 0 || passesPauses(it.kind) || it.kind == SYC_SIL) return false;
    // A record whose payload cannot be kept, or that would take the last slot, falls through and
    // pushes the pauses instead.
    if (marksAPlace(it.kind) && w->behindCount < WAVEOUT_BEHIND_MAX - 1 &&
        (!hasPayload(it) || keepWhole(t, it))) {
        putBehind(w, it);
        return true;
    }
    uint32_t ms = w->pauseMs;
    // The cut applies only if samples came since the last SYC_FLUSH; a pause in a text without any
    // keeps its full length.
    if ((it.kind == SYC_FLUSH || it.kind == SYC_FIN) && w->spoke && ms > WAVEOUT_END_PAUSE_MS)
        ms = WAVEOUT_END_PAUSE_MS;
    // Must be zero before the items behind come up: step() takes them only then, and handle()
    // would otherwise queue them again.
    w->pauseMs = 0;
    putBehind(w, it);
    handlePause(w, ms);
    return true;
}

void handle(SykTask* t, WaveoutState* w, SycItem& it, bool fromHold) {
    // A held item has already been through the pauses and must not queue behind newer ones.
    if (!fromHold && waitBehindPauses(t, w, it)) return;
    switch (it.kind) {
    case SYC_NULL:
        SykNullSeen(t);
        break;
    case SYC_SIL:
        if (fromHold) {
            handlePause(w, it.value); // the rest of a pause already pushed
        } else {
            // Added in 64 bits and capped at UINT32_MAX, so a long run of pauses cannot wrap round
            // to a short one.
            const uint64_t sum = static_cast<uint64_t>(w->pauseMs) + it.value;
            w->pauseMs = sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
        }
        break;
    case SYC_PHO_SYNC:
    case SYC_PHO_PROSO:
        if (!hasPayload(it)) break;
        if (keepWhole(t, it)) {
            const int type = it.kind == SYC_PHO_SYNC ? AUDIO_NOTIF_PHO_SYNC : AUDIO_NOTIF_PROSODY;
            Notif(type, 0, it.data, it.length < 0 ? -it.length : it.length);
        }
        releaseItem(t, it);
        break;
    case SYC_SIG:
        if (hasPayload(it)) w->spoke = true;
        handleSamples(t, w, it, fromHold);
        break;
    case SYC_SIG_FILE:
        handleSoundFile(t, w, it);
        break;
    case SYC_SGM:
    case SYC_NOP:
        releaseItem(t, it);
        break;
    case SYC_PARAM:
        // The parameter's number is in the upper 16 bits of the value and the gain in the lower
        // 16.
        if (!hasPayload(it) && (it.value >> 16) == PARAM_ABS_GAIN)
            WaveoutSetGain(w, static_cast<uint16_t>(it.value & 0xFFFF));
        else
            releaseItem(t, it);
        break;
    case SYC_NOTIF:
        handleNotif(t, it);
        break;
    case SYC_FLUSH:
        w->spoke = false;
        startWait(w, 2);
        Notif(AUDIO_NOTIF_END, 0, nullptr, 0);
        break;
    case SYC_NIP:
        startWait(w, 2);
        break;
    case SYC_FIN:
        SykExit(t, static_cast<int>(it.value));
        break;
    default:
        releaseItem(t, it);
        break;
    }
}

// One exec step on SykGo's answer 0.
void step(SykTask* t, WaveoutState* w) {
    // Nothing is read or drained while paused, so held and waiting items keep their places until
    // the output resumes.
    if (w->paused) {
        SykNullSeen(t);
        return;
    }
    SycItem it;
    bool fromHold = false;
    if (w->waitActive) {
        const int r = DrainStep();
        // Mode 1 goes on only while the answer is 2, mode 2 also while it is 1.
        const bool goesOn = w->waitMode == 1 ? r == 2 : (r == 1 || r == 2);
        if (goesOn) return;
        w->waitActive = 0;
        if (w->waitMode == 2) {
            w->soundFile[0] = '\0';
            w->waitMode = 0;
        }
        if (w->held.kind == 0) return;
        it = w->held;
        // Emptied before handle() runs, since a push refused again stores the item here once more.
        w->held = SycItem{};
        fromHold = true;
    } else if (w->behindCount > 0 && w->pauseMs == 0) {
        // The pauses before them are pushed: now the items themselves.
        it = w->behind[w->behindHead];
        // Slots are emptied as they are taken, so that dropHeld() cannot release a payload twice.
        w->behind[w->behindHead] = SycItem{};
        w->behindHead = (w->behindHead + 1) % WAVEOUT_BEHIND_MAX;
        --w->behindCount;
    } else {
        it = SycGet(t);
    }
    handle(t, w, it, fromHold);
}

// Drops what waits in the task first, then what the output holds, and only then restarts the
// pacing, whose clock still counted the audio thrown away. The gain returns to unity too.
void reset(SykTask* t, WaveoutState* w) {
    const AudioOutHost& host = AudioOutHostInUse();
    if (host.dropText != nullptr) host.dropText(host.ctx);
    w->soundFile[0] = '\0';
    w->waitActive = 0;
    w->waitMode = 0;
    dropHeld(t, w);
    FlushAudioOut();
    RestartAudioPacing();
    w->gainActive = 0;
    w->gainFactor = WAVEOUT_UNIT_GAIN;
}

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

// The factor is a fraction of 32768: with 16384 a sample of 1000 becomes 500 and one of -3 becomes
// -2. Samples are read and written low byte first, and an odd last byte is left alone.
void WaveoutScale(uint8_t* samples, int bytes, uint16_t factor) {
    for (int i = 0; i + 1 < bytes; i += 2) {
        const auto s = static_cast<int16_t>(le16(samples + i));
        // s x factor needs 32 bits; the shift is arithmetic (floor).
        int32_t y = (static_cast<int32_t>(s) * static_cast<int32_t>(factor)) >> 15;
        // Factors above 32768 can leave the 16-bit range: 30000 at 49152 gives 45000, which is
        // clipped to 32767.
        if (y > 32767) y = 32767;
        if (y < -32768) y = -32768;
        const auto out = static_cast<uint16_t>(static_cast<int16_t>(y));
        samples[i] = static_cast<uint8_t>(out);
        samples[i + 1] = static_cast<uint8_t>(out >> 8);
    }
}

void WaveoutSetGain(WaveoutState* w, uint16_t gain) {
    w->gainFactor = gain;
    // The difference from unity in percent, where zero switches scaling off: 16384 gives -50 and
    // 49152 gives 50. Rounding down makes 32768 to 33095 all count as unity, while 32767 already
    // gives -1.
    w->gainActive = ((static_cast<int32_t>(gain) * 100) >> 15) - 100;
    uint8_t payload[4];
    for (int i = 0; i < 4; ++i)
        payload[i] = static_cast<uint8_t>(static_cast<uint32_t>(gain) >> (8 * i));
    // Reports the gain under the same parameter number, as four bytes with the low one first.
    SycRequest(w->task, PARAM_ABS_GAIN, 0, SYC_RQ_NOTIF, 4, payload);
}

int WaveoutInit(SykTask* t, const uint8_t*, int argc, char** argv, void*) {
    auto* w = static_cast<WaveoutState*>(SycOpen(t, sizeof(WaveoutState), SYC_OPEN_SYNCHRO));
    if (w == nullptr) return 0;
    // Runs the member initialisers in the block that SycOpen gave; w->rate keeps its default when
    // no -n option follows.
    new (w) WaveoutState();
    w->task = t;
    int index = -1;
    for (int c; (c = SycGetOpt(argc, argv, &index)) != 0;) {
        if (c != 'n' && c != 'N') continue;
        const char* text = index + 1 < argc && argv[index + 1] != nullptr ? argv[index + 1] : "";
        long rate = std::atol(text);
        // Small numbers are taken as kHz: 16 becomes 16000, while 8000 stays as it is. 50 is not
        // multiplied and fails the range check below.
        if (rate >= 1 && rate <= 49) rate *= 1000;
        if (rate < 1001 || rate > 49999) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL,
                       "Frequence d'echantillonnage %s non acceptee par le module %s "
                       "(parametre -n)\n",
                       text, kTaskName);
            SycFreePrivateData(t);
            return 0;
        }
        w->rate = static_cast<int32_t>(rate);
    }
    if (!CreateAudioOut(w->rate, AUDIO_FORMAT_PCM16)) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL,
                   "Erreur d'initialisation Audio Destination Object(%d,%d), module %s \n", w->rate,
                   AUDIO_FORMAT_PCM16, kTaskName);
        SycFreePrivateData(t);
        return 0;
    }
    return 1;
}

// Does one action for each answer of SykGo and returns only on SYK_GO_LEAVE; even the unknown
// answer, after its SykExit, goes round the loop again.
int WaveoutExec(SykTask* t) {
    WaveoutState* w = stateOf(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ:
            step(t, w);
            break;
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int WaveoutClose(SykTask* t) {
    WaveoutState* w = stateOf(t);
    DestroyAudioOut();
    // Must come before the private data is freed, because the held items and their payload
    // pointers live in it.
    if (w != nullptr) dropHeld(t, w);
    return SycFreePrivateData(t);
}

// Answers 1 for an interrupt it has dealt with, and 0 without a state, for an unknown kind or when
// the output cannot resume.
int WaveoutInterrupt(SykTask* t, int kind, void* arg) {
    WaveoutState* w = stateOf(t);
    if (w == nullptr) return 0;
    switch (kind) {
    case SYC_INT_PAUSE:
        // Only sets the flag that step() looks at; without an output the request is accepted and
        // changes nothing.
        if (AudioOut() != nullptr) w->paused = 1;
        return 1;
    case SYC_INT_REPRISE:
        if (!w->paused) return 1;
        if (AudioOut() != nullptr) {
            w->paused = 0;
            return 1;
        }
        SYC_WHERE(t);
        SycMessage(SYC_INTERVENTION, "reprise de sortie audio impossible\n");
        return 0;
    case SYC_INT_PARAM: {
        if (arg == nullptr) return 1;
        const auto* p = static_cast<const uint8_t*>(arg);
        // The argument must hold four bytes: a signed 16-bit parameter number, then a 16-bit
        // value, each low byte first.
        const int sub = static_cast<int16_t>(le16(p));
        const uint16_t value = le16(p + 2);
        if (sub == PARAM_MOD_VOLUM) {
            // The volume goes to the output as a signed number and also becomes the task's own
            // gain, taken as unsigned.
            SendGain(static_cast<int16_t>(value));
            WaveoutSetGain(w, value);
        } else if (sub == PARAM_ABS_GAIN) {
            WaveoutSetGain(w, value);
        }
        return 1;
    }
    case SYC_INT_CLEAR:
    case SYC_INT_RESET:
        reset(t, w);
        return 1;
    default:
        return 0;
    }
}
