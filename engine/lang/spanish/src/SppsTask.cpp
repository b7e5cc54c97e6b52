// The spps task: the Spanish settings row of the pre-processing frame with
// the Spanish main scanner, the init hook, and the go loop with the Spanish
// sentence flush. The flush differs from the frame's in one point: every
// held item, the SYC_NOP that closes an exception included, is followed by
// one separator item, so that the main task sees each held item in a slot
// of its own. Reading, scanning, the HLP writer and interrupts are the
// frame's. Runs on the synthesis thread.
//
// Sentence states are the frame's (PpxContext.h); sentence ends (a voice
// change, a mark of 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN) go through
// spps_end_sentence here.
#include "spanish/Spps.h"

#include "APPL/CHAN/Channels.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace spa {

namespace {

constexpr const char* kWhereExec = "GLOBAL/LIB_UCS/SYC_PPX/ppx_exec";
constexpr const char* kWhereRead = "GLOBAL/LIB_UCS/SYC_PPX/ppx_read";
constexpr int kExitStream = 2080;

constexpr PpxBuild spanish_build() {
    PpxBuild b = kPpxSpanish;
    b.mainScan = SpaMainScan;
    return b;
}

} // namespace

const PpxBuild kSppsBuild = spanish_build();

int SppsInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kSppsBuild, voiceFlags, argc, argv);
}

void spps_flush(SykTask* task, PpxContext* ctx) {
    int k = ctx->inputCells;
    int r = 0;
    for (int i = 0; i < ctx->inputCells; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            const int h = cell_iget(kPpxUnknownKey, c);
            if (h >= 0 && h < PPX_HELD_MAX) {
                SycItem& it = ctx->held[h];
                if (it.kind == SYC_NOP) {
                    ctx->suppress = 0;
                    ppx_drop_held(task, it);
                } else if (it.kind == SYC_EXCEPT) {
                    SycPut(task, &it);
                    ctx->suppress = 1;
                    ppx_drop_held(task, it);
                } else {
                    SycPut(task, &it);
                    it = SycItem{};
                }
                send_hlp_sepr(task, ctx);
            }
            ctx->heldCount--;
            cell_clear(c);
            continue;
        }
        if (r < ctx->runCount && ctx->runs[r] != 0) {
            const int n = ctx->runs[r];
            ppx_send_run(task, ctx, k, n, send_hlp);
            k += n;
            r++;
        }
    }
    for (; k < ctx->cellCount; ++k) {
        send_hlp(task, ctx, ctx->cells[k]);
        cell_clear(ctx->cells[k]);
    }
    ctx->cellCount = 0;
    ctx->inputCells = 0;
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ctx->heldCount = 0;
    ctx->wordsPending = 0;
}

void spps_end_sentence(SykTask* task, PpxContext* ctx) {
    ppx_end_sentence_as(task, ctx, PpxSentenceEnd{spps_flush});
}

// The frame's reader, a full sentence ended by the Spanish flush.
void spps_read(SykTask* task, PpxContext* ctx, SycItem& item) {
    static const PpxReader kReader{kWhereRead, kExitStream, true, spps_end_sentence};
    ppx_read_as(task, ctx, item, kReader);
}

void spps_handle_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    switch (item.kind) {
    case SYC_VOX:
        spps_end_sentence(task, ctx);
        ppx_set_voice(ctx, static_cast<int>(item.value));
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_SGM:
        if ((item.value >> 16) >= 48) {
            ctx->sentenceStart = 1;
            spps_end_sentence(task, ctx);
            ctx->sentenceState = 0;
            ppx_pass_on(task, item);
            SykSegmentEnd(task);
            return;
        }
        break;
    case SYC_FLUSH:
    case SYC_NIP:
        spps_end_sentence(task, ctx);
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_FIN:
        spps_end_sentence(task, ctx);
        SykExit(task, static_cast<int>(item.value));
        return;
    default:
        break;
    }
    ppx_handle_item_with(task, ctx, item, spps_end_sentence, spps_read);
}

int SppsExec(SykTask* task) {
    return ppx_go(task, kWhereExec, spps_handle_item);
}

} // namespace spa
