// The go loop, stocking, held items and flush of the stocking tasks (see
// StockFlow.h). Called from the exec hooks of ieti, ipho and pphp on the
// synthesis thread.
#include "italian/StockFlow.h"

#include "syk/SycMessage.h"

using namespace tarch;

// Items read by stock_go pass through the task's stock hook into a ring of cells: words are
// written into the cells themselves, while other items wait in the held array and leave only a
// reference cell, so both kinds keep their reading order. Once force is set, by a stretch-ending
// item or a full ring, the pass runs over the pending words and stock_flush drains the ring in
// portions. Reading resumes only when the ring is empty, which keeps the slot arithmetic from
// overwriting unsent entries.
const char kStockUnknown[] = "unknown";
const char kStockType[] = "type";

namespace {

cell* next_slot(PhoStock* s, const StockPlan& plan) {
    // Valid only while count < ring; with a full ring this would be the oldest entry's cell. With
    // ring 750, oldest 748 and count 3 it gives slot 1.
    return s->cells[(s->oldest + s->count) % plan.ring];
}

// Sends every stocked entry at once: only held items are stocked while no
// word is pending, so nothing waits behind an empty stretch.
void pass_through(SykTask* task, PhoStock* s, const StockPlan& plan) {
    for (int k = 0; k < s->count; ++k) {
        cell* c = stock_entry(s, plan, k);
        stock_emit_held(task, s, c);
        // Cells are reused, and a leftover kStockUnknown key could make stock_flush take a later
        // word for a held item.
        cell_clear(c);
    }
    s->count = 0;
    s->oldest = 0;
}

void check_full(PhoStock* s, const StockPlan& plan) {
    if (s->count < plan.ring) return;
    SycMessage(SYC_ATTENTION, "%s (%d): too many items stocked, forcing processing\n", plan.where,
               plan.lineFull);
    s->force = 1;
}

} // namespace

cell* stock_entry(PhoStock* s, const StockPlan& plan, int k) {
    return s->cells[(s->oldest + k) % plan.ring];
}

bool stock_forces(const SycItem& item) {
    switch (item.kind) {
    case SYC_VOX:
    case SYC_FLUSH:
    case SYC_NIP:
    case SYC_FIN:
        return true;
    case SYC_SGM:
        // The high half is compared as a signed number: 48 << 16 forces, 47 << 16 does not, and a
        // half of 0x8000 or more is negative and does not either.
        return static_cast<int16_t>(item.value >> 16) >= 48;
    default:
        return false;
    }
}

void stock_hold(SykTask* task, PhoStock* s, const StockPlan& plan, SycItem& item) {
    if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
    const int index = s->heldNext;
    s->held[index] = item;
    cell* c = next_slot(s, plan);
    cell_iset(kStockUnknown, index, c);
    cell_iset(kStockType, static_cast<uint16_t>(item.kind), c);
    s->heldNext = (index + 1) % PHO_STOCK_HELD;
    s->heldCount++;
    s->count++;
    // Runs after count++ so that the new item is sent too.
    if (!s->wordsPending) pass_through(task, s, plan);
    // At the limit every held slot is occupied, and the next hold would overwrite an unsent item.
    if (s->heldCount >= PHO_STOCK_HELD) {
        SycMessage(SYC_ATTENTION, "%s (%d): too many other items, forcing processing\n", plan.where,
                   plan.lineHeld);
        s->force = 1;
    }
}

void stock_item(SykTask* task, PhoStock* s, const StockPlan& plan, SycItem& item) {
    if (item.kind == plan.hlpKind && s->activeNow) {
        // An empty word is dropped: it takes no cell and leaves wordsPending alone.
        if (item.length != 0) {
            plan.read(task, item, next_slot(s, plan));
            s->wordsPending = 1;
            s->count++;
        }
    } else {
        stock_hold(task, s, plan, item);
    }
    check_full(s, plan);
}

void stock_emit_held(SykTask* task, PhoStock* s, cell* c) {
    const int32_t index = cell_iget(kStockUnknown, c);
    if (index < 0 || index >= PHO_STOCK_HELD) return;
    SycItem item = s->held[index];
    // Cleared before sending, so that drop_held cannot release the same payload again.
    s->held[index] = SycItem{};
    s->heldCount--;
    switch (item.kind) {
    case SYC_VOX:
        // The voice changes on sending, not on reading, so the pass over the preceding words still
        // sees the old voice's flag.
        pho_stock_set_voice(s, static_cast<int32_t>(item.value));
        SycPut(task, &item);
        break;
    case SYC_FIN:
        // The end item is not put downstream, so a payload taken for it must be released here.
        if (item.length < 0) SycRelease(task, &item);
        SykExit(task, static_cast<int>(item.value));
        break;
    default:
        SycPut(task, &item);
        break;
    }
}

void stock_flush(SykTask* task, PhoStock* s, const StockPlan& plan) {
    int sent = 0;
    while (sent < s->count && sent < plan.portion) {
        cell* c = stock_entry(s, plan, sent);
        if (cell_get_value_type(kStockUnknown, c) != 0)
            stock_emit_held(task, s, c);
        else
            plan.put(task, c);
        cell_clear(c);
        ++sent;
    }
    s->count -= sent;
    // Moved only after the loop, since stock_entry counts from oldest: 748 with 3 sent in a ring
    // of 750 becomes 1.
    s->oldest = (s->oldest + sent) % plan.ring;
    if (s->count == 0) {
        s->force = 0;
        s->oldest = 0;
    }
    SykSegmentEnd(task);
}

int stock_go(SykTask* task, const StockPlan& plan,
             void (*stock)(SykTask*, PhoStock*, const StockPlan&, SycItem&),
             void (*pass)(SykTask*, PhoStock*, const StockPlan&)) {
    PhoStock* s = pho_stock_of(task);
    for (;;) {
        const int go = SykGo(task);
        if (go == SYK_GO_NEXT) {
            SykCallNext(task);
            continue;
        }
        if (go == SYK_GO_LEAVE) return SykStatus(task);
        if (go != SYK_GO_READ) {
            SycMessageWhere(task, plan.where, plan.lineGo);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(task, SYK_EXIT_BAD_GO);
            continue;
        }
        if (s->force) {
            stock_flush(task, s, plan);
            if (s->force) continue;
        }
        SycItem item = SycGet(task);
        if (item.kind == SYC_NULL) {
            SykNullSeen(task);
            continue;
        }
        if (stock_forces(item)) s->force = 1;
        stock(task, s, plan, item);
        if (s->force) {
            // Reached only in the step that set force; later portions go out through the flush
            // above, without a second pass.
            if (s->activeNow && s->wordsPending) pass(task, s, plan);
            // Needed even if pass_through has already emptied the stock: it clears force and ends
            // the segment.
            stock_flush(task, s, plan);
        }
    }
}

int stock_intr(SykTask* task, int kind, void* arg, const char* where, int line) {
    if (SycMasterTraceLevel() >= 8) {
        SycMessageWhere(task, where, line);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_RESET   ? "SYC_INT_RESET"
                   : kind == SYC_INT_CLEAR ? "SYC_INT_CLEAR"
                                           : "non traitee");
    }
    if (kind == SYC_INT_CLEAR) return reset_stock(task, nullptr);
    // A null `arg` or a negative index empties the stock but keeps the current voice.
    if (kind == SYC_INT_RESET) return reset_stock(task, static_cast<const int*>(arg));
    return 0;
}
