// The shared stock routines of the transcriber tasks ipho and pphp (see
// PhoStock.h): opening, voice change, close hook and stock reset. Called
// from both tasks' open, exec, close and interrupt hooks on the synthesis
// thread.
#include "italian/PhoStock.h"

#include "APPL/VOX/Voice.h"

using namespace tarch;

static_assert(PHO_STOCK_VOICES == MAX_SYC_VOX);

namespace {

// Gives up the payloads of the held items that were never sent: their
// entries are gone, and nothing else owns the blocks.
void drop_held(SykTask* task, PhoStock* s) {
    for (SycItem& it : s->held) {
        if (it.length < 0 && it.data != nullptr) SycRelease(task, &it);
        it = SycItem{};
    }
}

} // namespace

PhoStock* pho_stock_of(SykTask* task) {
    return task ? static_cast<PhoStock*>(SycGetPrivateData(task)) : nullptr;
}

int pho_stock_open(PhoStock* s, const uint8_t* voiceFlags, int language, int cells) {
    for (int i = 0; i < cells && i < PHO_STOCK_CELLS; ++i) {
        s->cells[i] = cell_new();
        if (s->cells[i] == nullptr) {
            for (int j = 0; j < i; ++j) {
                cell_free(s->cells[j]);
                s->cells[j] = nullptr;
            }
            return 0;
        }
    }
    s->count = s->oldest = s->wordsPending = 0;
    s->heldNext = s->heldCount = s->force = 0;
    s->voice = -1;
    const int voices = VoiceCount();
    for (int v = 0; v < PHO_STOCK_VOICES; ++v) {
        const int flag = voiceFlags ? voiceFlags[v] : 0;
        SycVoice rec;
        s->active[v] = flag >= 1 && flag <= 3 && v < voices && VoiceRecord(v, &rec) &&
                       rec.language == language;
        if (flag == 1) s->voice = v;
    }
    if (s->voice < 0) s->voice = VoiceFind(nullptr);
    pho_stock_set_voice(s, s->voice);
    return 1;
}

void pho_stock_set_voice(PhoStock* s, int voice) {
    s->voice = voice;
    s->activeNow =
        voice >= 0 && voice < VoiceCount() && voice < PHO_STOCK_VOICES ? s->active[voice] : 0;
}

int pho_close(SykTask* task) {
    if (PhoStock* s = pho_stock_of(task)) {
        for (cell*& c : s->cells) {
            if (c) cell_free(c);
            c = nullptr;
        }
        drop_held(task, s);
    }
    return SycFreePrivateData(task);
}

int reset_stock(SykTask* task, const int* voice) {
    PhoStock* s = pho_stock_of(task);
    if (s == nullptr) return 1;
    if (voice && *voice >= 0) pho_stock_set_voice(s, *voice);
    for (cell* c : s->cells)
        if (c) cell_clear(c);
    drop_held(task, s);
    s->count = s->oldest = s->wordsPending = 0;
    s->heldNext = s->heldCount = s->force = 0;
    return 1;
}
