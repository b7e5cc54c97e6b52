// The appr task's hooks: init (voices, dictionaries, rule files, buffers,
// the standard voice), the go loop with the dispatch of every item kind,
// the interrupts (clear, voice reset) and the close.
//
// Task states: matching inactive (phones pass unchanged) or active for the
// current voice; buffer empty, filling or output pending (ApprContext.h);
// an item held or not. A held item is dispatched again once the output is
// complete; a held phone does not produce a second SYC_PHO_PROSO.
#include <cstdlib>
#include <cstring>
#include <new>

#include "ApprContext.h"
#include "syk/SycMessage.h"

// Gathers phones into sentences and hands other items on in their order. ApprExec takes one item
// per read turn and gives it to Dispatch, which buffers it while a voice is active and a sentence
// is open, or puts it straight out. Items that end a sentence go through Flush; if WriteBatch
// leaves output over, the item is parked in ctx->heldItem and no new item is read until the rest
// is written. The shared state is the ApprContext that ApprInit builds in the task's private data
// and Destroy takes down.
#define SYC_SOURCE "waveform/APP/ApprTask.cpp"

namespace {

ApprContext* Ctx(SykTask* t) {
    return static_cast<ApprContext*>(SycGetPrivateData(t));
}

// The context was built by placement new in memory from SycOpen, so its destructor has to be
// called by hand, and before SycFreePrivateData takes that memory away.
void Destroy(SykTask* t) {
    if (ApprContext* ctx = Ctx(t)) ctx->~ApprContext();
    SycFreePrivateData(t);
}

int Exit(SykTask* t, int code) {
    SykExit(t, code);
    return code;
}

// Flushes the sentence; false when the first batch left items unwritten
// (the caller holds its item).
bool Flush(ApprContext* ctx, int* rc) {
    *rc = 0;
    // An empty buffer counts as flushed. This also lets a held item through when Dispatch calls
    // Flush for it a second time.
    if (ctx->buf().empty()) return true;
    *rc = CloseSentence(ctx);
    if (*rc == 0) *rc = ProcessSentence(ctx);
    // An error returns true as well, so callers must test rc after a true result; false means just
    // that the item has to be held.
    if (*rc != 0) return true;
    ctx->outputPending = WriteBatch(ctx) == 0;
    return !ctx->outputPending;
}

// The prosody copy of a phone, put before the phone enters the buffer.
bool PutProso(ApprContext* ctx, const SycItem& phone) {
    SycItem p;
    p.kind = SYC_PHO_PROSO;
    p.length = PHO_PAYLOAD_SIZE;
    if (SycTake(ctx->task, &p) < 0) {
        SycMessage(SYC_PERTE_CANAL, "pb reservation memoire.\n");
        return false;
    }
    // Fewer than PHO_PAYLOAD_SIZE bytes may be copied below, so the whole payload is zeroed first
    // and the tail holds no stray memory.
    std::memset(p.data, 0, PHO_PAYLOAD_SIZE);
    PhonePayload pl;
    // The sign of a length is a mark, not part of the size: -40 stands for 40 bytes. Dispatch has
    // checked the size against PHO_PAYLOAD_SIZE before this call.
    pl.load(phone.data, phone.length < 0 ? -phone.length : phone.length);
    std::memcpy(p.data, pl.b.data(), static_cast<size_t>(pl.usedBytes()));
    SycPut(ctx->task, &p);
    if (p.length < 0) SycRelease(ctx->task, &p);
    return true;
}

// Routes one item by its kind. wasHeld marks a second pass, on which SycKeep and the prosody copy
// are left out so that neither is done twice. A case that may hold its item has to flush before it
// puts anything out, because the whole case runs again later.
void Dispatch(ApprContext* ctx, SycItem it, bool wasHeld) {
    SykTask* t = ctx->task;
    auto hold = [&]() {
        ctx->heldItem = it;
        ctx->held = true;
    };
    auto keep = [&]() {
        if (!wasHeld && it.length != 0) SycKeep(t, &it);
    };
    int rc = 0;
    switch (it.kind) {
    case SYC_NULL:
        SykNullSeen(t);
        return;
    case SYC_PHO: {
        keep();
        if (!ctx->active) {
            SycPut(t, &it);
            if (it.length < 0) SycRelease(t, &it);
            return;
        }
        // Sizes from PHO_OFF_PART to PHO_PAYLOAD_SIZE are accepted, counted without the sign.
        // PutProso and AppendItem rely on this range.
        if (it.data == nullptr || (it.length < 0 ? -it.length : it.length) < PHO_OFF_PART ||
            (it.length < 0 ? -it.length : it.length) > PHO_PAYLOAD_SIZE) {
            // A phone that does not fit the phone layout is refused.
            SycMessage(SYC_ATTENTION, "item phone de %d octets ignore.\n",
                       it.length < 0 ? -it.length : it.length);
            SycRelease(t, &it);
            return;
        }
        // A sentence opens with a silence phone, so the buffer has to be tested before the first
        // real phone is appended.
        if (ctx->buf().empty() && (rc = AddSilencePhone(ctx)) != 0) {
            SycRelease(t, &it);
            Exit(t, rc);
            return;
        }
        if (!wasHeld && !PutProso(ctx, it)) {
            SycRelease(t, &it);
            Exit(t, -1);
            return;
        }
        rc = AppendItem(ctx, &it);
        if (it.length < 0) SycRelease(t, &it);
        if (rc != 0) Exit(t, rc);
        return;
    }
    case SYC_SIL:
        if (ctx->active && !Flush(ctx, &rc)) return hold();
        if (rc != 0) {
            Exit(t, rc);
            return;
        }
        SycPut(t, &it);
        return;
    case SYC_SGM:
        // A mark with a payload, or with a value below APPR_SENTENCE_MARK, does not end the
        // sentence and is treated as an ordinary item. A held mark that comes back to an empty
        // buffer also takes that way and is put out at the end of the function.
        if (ctx->active && !ctx->buf().empty() && it.value >= APPR_SENTENCE_MARK &&
            it.length == 0) {
            if (!Flush(ctx, &rc)) return hold();
            if (rc != 0) {
                Exit(t, rc);
                return;
            }
            SycPut(t, &it);
            return;
        }
        break; // as any other kind
    case SYC_VOX:
        if (!Flush(ctx, &rc)) return hold();
        if (rc != 0) {
            Exit(t, rc);
            return;
        }
        // The request goes out before the switch, so a SYC_VOX that ApprSwitchVoice adds for the
        // voice really taken follows it.
        SycPut(t, &it);
        if (!ApprSwitchVoice(ctx, static_cast<int>(it.value))) {
            SycMessage(SYC_PERTE_CANAL, "perte complete de voix. on se tait!\n");
            Exit(t, APPR_EXIT);
        }
        return;
    case SYC_LANG:
    case SYC_C_PHO:
        // Code items end here and are not passed on. A mismatch is just reported; the voice and
        // the buffer stay as they are.
        if (!ApprCheckCode(ctx, it))
            SycMessage(
                SYC_ATTENTION,
                "resultats bizarres attendus: incompatibilite entre les codes phonetiques de "
                "l'entree et des regles.\n");
        SycRelease(t, &it);
        return;
    case SYC_FLUSH:
    case SYC_NIP:
        if (!Flush(ctx, &rc)) return hold();
        if (rc != 0) {
            Exit(t, rc);
            return;
        }
        ctx->spoken = false; // the text ends here
        SycPut(t, &it);
        SykSegmentEnd(t);
        return;
    case SYC_FIN:
        if (!Flush(ctx, &rc)) return hold();
        // An error from the last sentence is merged into the exit code instead of replacing it:
        // value 4 with rc 1 exits with 5.
        Exit(t, static_cast<int>(it.value) | rc);
        return;
    default:
        break;
    }
    // Any other kind keeps its place among the phones.
    keep();
    // With phones waiting, the item has to queue behind them or it would overtake them; with an
    // empty buffer it can leave at once.
    if (ctx->active && !ctx->buf().empty()) {
        rc = AppendItem(ctx, &it);
        if (it.length < 0) SycRelease(t, &it);
        if (rc != 0) Exit(t, rc);
        return;
    }
    SycPut(t, &it);
    if (it.length < 0) SycRelease(t, &it);
}

} // namespace

// Returns 1 on success and 0 on failure. In voiceCodes, 0 leaves a voice out, 1 makes it the
// standard voice and 3 makes its dictionary on-demand; a null array counts as all zeros.
int ApprInit(SykTask* task, const uint8_t* voiceCodes, int, char**, void*) {
    void* mem = SycOpen(task, sizeof(ApprContext), 0);
    if (mem == nullptr) return 0;
    ApprContext* ctx = new (mem) ApprContext{};
    ctx->task = task;
    const int voices = VoiceCount() < MAX_SYC_VOX ? VoiceCount() : MAX_SYC_VOX;
    // Can run after any number of voices were loaded, because ApprUnloadVoice accepts a voice that
    // has no dictionary yet.
    auto fail = [&]() {
        for (int i = 0; i < static_cast<int>(ctx->voices.size()); ++i)
            ApprUnloadVoice(ctx, i, true);
        Destroy(task);
        return 0;
    };
    try {
        ctx->voices.resize(static_cast<size_t>(voices));
    } catch (const std::bad_alloc&) {
        SycMessage(SYC_INTERVENTION,
                   "Module %s : allocation memoire impossible pour le stockage des voix.\n",
                   task->taskName);
        Destroy(task);
        return 0;
    }
    for (int i = 0; i < voices; ++i) {
        SycVoice rec;
        if (!VoiceRecord(i, &rec)) continue;
        ApprVoice& v = ctx->voices[static_cast<size_t>(i)];
        v.language = rec.language;
        const int code = voiceCodes != nullptr ? voiceCodes[i] : 0;
        if (code == 0) continue;
        SycMessage(SYC_TRACE, "Module %s, Acces a la voix #%d (%s):\n", task->taskName, i + 1,
                   VoiceGet(i));
        UnitDictionary* d = ApprFindDescriptor(ctx, rec.descriptor);
        bool found = d != nullptr;
        if (found) {
            // A rule name of "-" takes the rule file named in the descriptor, looked for beside
            // the descriptor; any other name is looked for from the voice directory.
            const bool fromDescriptor = std::strcmp(rec.rules, "-") == 0;
            found = fromDescriptor
                        ? ApprFindRules(d->ruleName.c_str(), d->directory.c_str(), &v.rulePath)
                        : ApprFindRules(rec.rules, VoiceDirectory(), &v.rulePath);
        }
        if (!found) {
            SycMessage(SYC_INTERVENTION, "Acces impossible a la voix #%d (%s), module %s.\n", i + 1,
                       VoiceGet(i), task->taskName);
            return fail();
        }
        v.dict = d;
        // The flag sits on the dictionary, so all voices sharing it become on-demand together. It
        // must be set before ApprLoadVoice, which then reads just the phoneme list.
        if (code == 3) d->onDemand = true;
        if (!ApprLoadVoice(ctx, i, true)) {
            SycMessage(SYC_INTERVENTION,
                       "Chargement du dicophone ou des regles de concatenation impossible pour la "
                       "voix #%d (%s), "
                       "module %s.\n",
                       i + 1, VoiceGet(i), task->taskName);
            return fail();
        }
    }
    ctx->standardVoice = -1;
    for (int i = 0; i < voices; ++i) {
        const int code = voiceCodes != nullptr ? voiceCodes[i] : 0;
        // If several voices have code 1, the last one wins.
        if (code == 1) ctx->standardVoice = i;
        ctx->enabled[i] = code != 0;
    }
    if (ctx->standardVoice < 0) ctx->standardVoice = VoiceFind("");
    // Reserving here makes a lack of memory fail the init, where it can be reported, rather than a
    // later sentence.
    try {
        for (PhoneBuffer& b : ctx->buffers) {
            b.capacity = APPR_BUFFER_ENTRIES;
            b.entries.reserve(APPR_BUFFER_ENTRIES);
        }
        ctx->phones.reserve(APPR_MAX_PHONES);
    } catch (const std::bad_alloc&) {
        SycMessage(SYC_INTERVENTION,
                   "Impossible de parametrer la voix standard #%i. MALLOC IMPOSSIBLE \n",
                   ctx->standardVoice + 1);
        return fail();
    }
    // A negative standard voice is no failure: ApprSwitchVoice accepts it and loads nothing.
    if (!ApprReset(ctx, ctx->standardVoice)) {
        SycMessage(SYC_INTERVENTION, "Impossible de parametrer la voix standard #%i.\n",
                   ctx->standardVoice + 1);
        return fail();
    }
    return 1;
}

int ApprExec(SykTask* t) {
    ApprContext* ctx = Ctx(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            if (ctx->outputPending) {
                const int done = WriteBatch(ctx);
                ctx->outputPending = done == 0;
                // Leaves the switch, not the loop: SykGo is asked again and no item is read while
                // output remains.
                if (!done) break;
            }
            if (ctx->held) {
                SycItem it = ctx->heldItem;
                // The slot is cleared before the dispatch, because Dispatch may hold the same item
                // again and would otherwise have its new state wiped.
                ctx->heldItem = SycItem{};
                ctx->held = false;
                Dispatch(ctx, it, true);
            } else {
                Dispatch(ctx, SycGet(t), false);
            }
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            // SykExit does not end the loop; the function returns when SykGo answers SYK_GO_LEAVE.
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int ApprInterrupt(SykTask* t, int kind, void* arg) {
    if (SycMasterTraceLevel() > 7)
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_CLEAR   ? "SYC_INT_CLEAR"
                   : kind == SYC_INT_RESET ? "SYC_INT_RESET"
                                           : "non traitee");
    ApprContext* ctx = Ctx(t);
    if (ctx == nullptr) return 0;
    if (kind == SYC_INT_CLEAR) {
        ApprClear(ctx);
        return 1;
    }
    if (kind == SYC_INT_RESET) {
        int* voice = static_cast<int*>(arg);
        // A null pointer or a negative number asks for the standard voice. The argument is also a
        // result: with -1 passed in and standard voice 2 loading well, 2 is written back.
        const int v = voice != nullptr && *voice >= 0 ? *voice : ctx->standardVoice;
        const bool ok = ApprReset(ctx, v);
        if (voice != nullptr) *voice = ctx->currentVoice;
        return ok ? 1 : 0;
    }
    return 0;
}

int ApprClose(SykTask* t) {
    ApprContext* ctx = Ctx(t);
    if (ctx == nullptr) return 0;
    if (ctx->currentVoice >= 0 && ctx->currentVoice < static_cast<int>(ctx->voices.size()))
        ApprUnloadVoice(ctx, ctx->currentVoice, false);
    // With no current voice, SharedInUse answers false for every voice, so the final unloads below
    // do not hold back a shared table. ApprClear must come before Destroy, as it works on the
    // context.
    ctx->currentVoice = -1;
    ctx->active = false;
    ApprClear(ctx);
    for (int i = 0; i < static_cast<int>(ctx->voices.size()); ++i)
        ApprUnloadVoice(ctx, i, true);
    Destroy(t);
    return 0;
}
