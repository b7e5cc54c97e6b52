// The sentence stock shared by the English tasks that work on whole
// sentences (tagger, transcriber, parser): a ring of attribute cells for a
// sentence's English items and for every other item that arrives meanwhile
// (held in 100 slots), filled until a sentence end or a limit, processed
// once, and emptied in slices of 37 between SykGo calls. The number of held
// slots is the size of the context's `held`, the cells that force
// processing stock_force_limit (STOCK_FORCE unless the context overloads
// it), so a task with larger limits (the prosody task) shares the rest. A cell standing
// for a held item carries "unknown" (its slot) and "type" (its kind); any
// other cell the attributes of one English item (Lngst keys).
//
// A context `Ctx` has the members voice, voiceIsEnglish, english, ring
// (std::array of cells), ringCount, ringStart, held, heldNext, heldCount
// and flush. Whether a sentence is pending is asked through
// stock_pending / stock_mark_pending / stock_clear_pending, and a voice is
// taken through stock_set_voice: the defaults use the member `pending` and
// set voice and english; a context overloads them (found by argument-
// dependent lookup) when it keeps more. `where` is the tasks' message
// location.
#pragma once

#include <array>
#include <cstdint>

#include "APPL/VOX/Voice.h"
#include "english/Lngst.h"
#include "libtarch.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

namespace eng {

constexpr int STOCK_HELD_SIZE = 100;
constexpr int STOCK_SLICE = 37;
constexpr int STOCK_FORCE = 500; // stocked cells that force processing
constexpr int STOCK_VOICES = 36;
constexpr int STOCK_EXIT_BAD_GO = 48;

inline constexpr char kStockUnknownKey[] = "unknown";
inline constexpr char kStockTypeKey[] = "type";

template <class Ctx> bool stock_pending(const Ctx* c) {
    return c->pending != 0;
}
template <class Ctx> void stock_mark_pending(Ctx* c) {
    c->pending = 1;
}
template <class Ctx> void stock_clear_pending(Ctx* c) {
    c->pending = 0;
}

template <class Ctx> int stock_force_limit(const Ctx*) {
    return STOCK_FORCE;
}
template <class Ctx> int stock_held_size(const Ctx* c) {
    return static_cast<int>(c->held.size());
}

template <class Ctx> int stock_english_flag(const Ctx* c, int voice) {
    return voice >= 0 && voice < STOCK_VOICES ? c->voiceIsEnglish[static_cast<size_t>(voice)] : 0;
}
template <class Ctx> void stock_set_voice(Ctx* c, int voice) {
    c->voice = voice;
    c->english = stock_english_flag(c, voice);
}

template <class Ctx> tarch::cell* stock_cell(Ctx* c, int i) {
    return c->ring[static_cast<size_t>((c->ringStart + i) % static_cast<int>(c->ring.size()))];
}

inline bool stock_is_held(tarch::cell* c) {
    return tarch::cell_get_value_type(kStockUnknownKey, c) != 0;
}

inline bool stock_ends_sentence(const SycItem& item) {
    switch (item.kind) {
    case SYC_VOX:
    case SYC_FLUSH:
    case SYC_NIP:
    case SYC_FIN:
        return true;
    case SYC_SGM:
        return (item.value >> 16) >= 48;
    default:
        return false;
    }
}

// Creates the ring's cells; false when one cannot be made.
template <class Ctx> bool stock_create_cells(Ctx* c) {
    for (tarch::cell*& cell : c->ring) {
        cell = tarch::cell_new();
        if (!cell) return false;
    }
    return true;
}
template <class Ctx> void stock_free_cells(Ctx* c) {
    for (tarch::cell*& cell : c->ring) {
        if (cell) tarch::cell_free(cell);
        cell = nullptr;
    }
}

// The voices the channel may use (1 current, 2 or 3 another of the
// channel) that are English, and the current voice: the one marked 1,
// else the default voice.
template <class Ctx> void stock_read_voices(Ctx* c, const uint8_t* voiceFlags) {
    int current = -1;
    for (int v = 0; v < STOCK_VOICES; ++v) {
        const int use = voiceFlags ? voiceFlags[v] : 0;
        SycVoice rec;
        const bool served = use == 1 || use == 2 || use == 3;
        c->voiceIsEnglish[static_cast<size_t>(v)] =
            served && v < VoiceCount() && VoiceRecord(v, &rec) && rec.language == SYC_LANG_ENGLISH;
        if (use == 1 && current < 0) current = v;
    }
    stock_set_voice(c, current >= 0 ? current : VoiceFind(nullptr));
}

template <class Ctx> void stock_output_held(SykTask* task, Ctx* c, SycItem& item) {
    if (item.kind == SYC_FIN) {
        const int code = static_cast<int>(item.value);
        SycRelease(task, &item);
        item = SycItem{};
        --c->heldCount;
        SykExit(task, code);
        return;
    }
    if (item.kind == SYC_VOX) stock_set_voice(c, static_cast<int32_t>(item.value));
    SycPut(task, &item);
    item = SycItem{};
    --c->heldCount;
}

// Outputs one stock cell and clears it.
template <class Ctx> void stock_output_cell(SykTask* task, Ctx* c, tarch::cell* cell) {
    if (stock_is_held(cell)) {
        const int slot = tarch::cell_iget(kStockUnknownKey, cell);
        if (slot >= 0 && slot < stock_held_size(c)) stock_output_held(task, c, c->held[static_cast<size_t>(slot)]);
    } else {
        lngst_put(task, cell);
    }
    tarch::cell_clear(cell);
}

template <class Ctx> void stock_output_slice(SykTask* task, Ctx* c) {
    int n = 0;
    for (; n < STOCK_SLICE && n < c->ringCount; ++n)
        stock_output_cell(task, c, stock_cell(c, n));
    c->ringStart = (c->ringStart + n) % static_cast<int>(c->ring.size());
    c->ringCount -= n;
    if (c->ringCount == 0) {
        c->flush = 0;
        c->ringStart = 0;
    }
    SykSegmentEnd(task);
}

// Empties the stock: every cell in use cleared, held items dropped.
template <class Ctx> void stock_empty(SykTask* task, Ctx* c) {
    for (int i = 0; i < c->ringCount; ++i)
        tarch::cell_clear(stock_cell(c, i));
    for (SycItem& item : c->held)
        if (item.kind != SYC_NULL) {
            SycRelease(task, &item);
            item = SycItem{};
        }
    stock_clear_pending(c);
    c->ringCount = c->ringStart = 0;
    c->heldNext = c->heldCount = c->flush = 0;
}

template <class Ctx> void stock_hold(SykTask* task, Ctx* c, SycItem& item, const char* where) {
    if (item.length != 0 && item.data == nullptr && SycKeep(task, &item) < 0) {
        SycRelease(task, &item);
        return;
    }
    // The ring and the held slots are never full here: both force
    // processing when they fill.
    const int slot = c->heldNext;
    c->held[static_cast<size_t>(slot)] = item;
    tarch::cell* cell = stock_cell(c, c->ringCount);
    tarch::cell_iset(kStockUnknownKey, slot, cell);
    tarch::cell_iset(kStockTypeKey, item.kind, cell);
    ++c->ringCount;
    ++c->heldCount;
    c->heldNext = (c->heldNext + 1) % stock_held_size(c);
    if (!stock_pending(c)) {
        for (int i = 0; i < c->ringCount; ++i)
            stock_output_cell(task, c, stock_cell(c, i));
        c->ringCount = c->ringStart = 0;
    } else if (c->heldCount >= stock_held_size(c)) {
        SycMessage(SYC_ATTENTION, "%s (%d): too many other items, forcing processing\n", where,
                   __LINE__);
        c->flush = 1;
    }
}

// Stores an English item of an English voice in the next cell, any other
// item as held; forces processing at stock_force_limit cells.
template <class Ctx> void stock_store(SykTask* task, Ctx* c, SycItem& item, const char* where) {
    if (item.kind == SYC_LNGST && c->english) {
        if (item.length == 0) {
            SycRelease(task, &item);
        } else {
            lngst_get(task, item, stock_cell(c, c->ringCount));
            SycRelease(task, &item);
            ++c->ringCount;
            stock_mark_pending(c);
        }
    } else {
        stock_hold(task, c, item, where);
    }
    if (c->ringCount >= stock_force_limit(c)) {
        SycMessage(SYC_ATTENTION, "%s (%d): too many items stocked, forcing processing\n", where,
                   __LINE__);
        c->flush = 1;
    }
}

// The go loop. `store` stores one item (stock_store, or the task's own
// that calls it); `process` runs on the pending sentence once per call and
// leaves it pending while steps remain.
template <class Ctx, class Store, class Process>
int stock_go(SykTask* task, Ctx* c, const char* where, Store store, Process process) {
    for (;;) {
        const int go = SykGo(task);
        if (go == SYK_GO_NEXT) {
            SykCallNext(task);
            continue;
        }
        if (go == SYK_GO_LEAVE) return SykStatus(task);
        if (go != SYK_GO_READ) {
            SycMessageWhere(task, where, __LINE__);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(task, STOCK_EXIT_BAD_GO);
            continue;
        }
        if (c->flush) {
            if (c->english && stock_pending(c)) {
                process(c);
                if (stock_pending(c)) continue;
            }
            stock_output_slice(task, c);
            if (c->flush) continue;
        }
        SycItem item = SycGet(task);
        if (item.kind == SYC_NULL) {
            SykNullSeen(task);
            continue;
        }
        if (stock_ends_sentence(item)) c->flush = 1;
        store(item);
        if (c->flush) {
            if (c->english && stock_pending(c)) process(c);
            if (!stock_pending(c) || !c->english) stock_output_slice(task, c);
        }
    }
}

// The interrupt hook's work: a clear drops the stock, a reset also takes
// the voice index `arg` points to (when 0 or more). 1 when handled.
template <class Ctx> int stock_interrupt(SykTask* task, Ctx* c, int kind, void* arg, const char* where) {
    if (SycMasterTraceLevel() > 7) {
        SycMessageWhere(task, where, __LINE__);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_CLEAR   ? "SYC_INT_CLEAR"
                   : kind == SYC_INT_RESET ? "SYC_INT_RESET"
                                           : "non traitee");
    }
    if (!c) return 0;
    if (kind == SYC_INT_CLEAR) {
        stock_empty(task, c);
        return 1;
    }
    if (kind == SYC_INT_RESET) {
        stock_empty(task, c);
        const int* voice = static_cast<const int*>(arg);
        if (voice && *voice >= 0) stock_set_voice(c, *voice);
        return 1;
    }
    return 0;
}

} // namespace eng
