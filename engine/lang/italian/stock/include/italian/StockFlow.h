// The item flow around a PhoStock, as the stocking tasks of the Italian
// chain (the tagger ieti, the transcriber ipho) and the Polish transcriber
// pphp run it: the go loop, the stocking of an item, the sending of a held
// item and the flush in portions. A StockPlan says what differs between the
// tasks: the HLP item kind and its reader and writer, the ring size, the
// portion size and the source location and lines of the warnings.
//
// Go loop states: reading -> (forcing item stocked) forced -> (the task's
// pass over the words, then one portion sent per step) -> reading once the
// stock is empty. While forced nothing is read: each step sends a portion
// and ends the segment so that the downstream task runs in between.
// Invariant: the ring holds plan.ring entries at most (plan.ring <= the
// cells made at open).
#pragma once

#include "italian/PhoStock.h"

// Keys of a held item's reference cell (keys are compared by address).
extern const char kStockUnknown[]; // index in the held ring
extern const char kStockType[];    // the item kind

struct StockPlan {
    int hlpKind;       // the language's HLP item kind
    int ring;          // cells in the ring (at most PHO_STOCK_CELLS)
    int portion;       // entries sent per flush call
    const char* where; // source location of the warnings
    int lineGo, lineHeld, lineFull;
    int (*read)(SykTask* task, SycItem& item, tarch::cell* c); // HLP item into a cell
    int (*put)(SykTask* task, tarch::cell* c);                 // cell as an HLP item
};

// The cell of stocked entry k (0: the oldest).
tarch::cell* stock_entry(PhoStock* s, const StockPlan& plan, int k);

// Items that end a stretch: a voice change, a flush, a pass request, the
// end item, and the sentence-end marks (SYC_SGM, high half 48 or more).
bool stock_forces(const SycItem& item);

// Stocks one item (an HLP word while active, any other item held) with the
// two limit warnings; control items pass at once while no word is pending.
void stock_item(SykTask* task, PhoStock* s, const StockPlan& plan, SycItem& item);

// Holds a non-word item: its payload taken, its header in the held ring,
// a reference cell in the stock.
void stock_hold(SykTask* task, PhoStock* s, const StockPlan& plan, SycItem& item);

// Sends the held item the cell refers to (voice change, end of run).
void stock_emit_held(SykTask* task, PhoStock* s, tarch::cell* c);

// Sends one portion of the stock, oldest first, and ends the segment.
void stock_flush(SykTask* task, PhoStock* s, const StockPlan& plan);

// The interrupt hook of a stocking task: the trace of the request (at a
// master trace level of 8 or more, with the task's source location and
// line), then SYC_INT_CLEAR drops the stock, SYC_INT_RESET drops it and
// switches to the voice `arg` points to; other requests give 0.
int stock_intr(SykTask* task, int kind, void* arg, const char* where, int line);

// The go loop. `stock` stocks one read item (stock_item, or the task's own
// handling first); `pass` runs over the stretch when it is forced out with
// words pending on an active voice.
int stock_go(SykTask* task, const StockPlan& plan,
             void (*stock)(SykTask* task, PhoStock* s, const StockPlan& plan, SycItem& item),
             void (*pass)(SykTask* task, PhoStock* s, const StockPlan& plan));
