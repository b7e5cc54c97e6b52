// The stock of a transcriber task: the leading fields of the task records
// of the Italian transcriber ipho and the Polish transcriber pphp, and the
// routines both tasks share on them: the close hook pho_close, the stock
// reset reset_stock, and the opening and voice-change steps every such task
// takes the same way.
//
// A transcriber's private data (SycOpen, zero-filled) begins with a
// PhoStock: the task record embeds it as its first member, so pho_close and
// reset_stock reach it from the task alone. The record is a plain aggregate
// (no constructors run), because SycOpen hands out calloc'ed memory.
//
// Invariants: 0 <= count <= PHO_STOCK_CELLS, 0 <= oldest < PHO_STOCK_CELLS;
// the entry k (oldest first) is cells[(oldest + k) % PHO_STOCK_CELLS];
// 0 <= heldNext < PHO_STOCK_HELD; a held item whose payload the task has
// taken (SycKeep) has a negative length and owns its block until it is
// sent or discarded; a task clears a held slot (SycItem{}) once it has sent
// its item, so that only unsent payloads are ever given up here.
#pragma once

#include <cstdint>
#include <type_traits>

#include "syk/SykTask.h"
#include "tarch_cell.h"

constexpr int PHO_STOCK_CELLS = 750;
constexpr int PHO_STOCK_HELD = 100;
constexpr int PHO_STOCK_VOICES = 36; // the voice table's limit

struct PhoStock {
    int32_t voice;                       // current voice, -1 before one is chosen
    uint8_t active[PHO_STOCK_VOICES];    // per voice: the task serves it in its language
    int32_t activeNow;                   // active flag of the current voice
    tarch::cell* cells[PHO_STOCK_CELLS]; // the ring, made at open and reused
    int32_t count;                       // stocked entries
    int32_t oldest;                      // ring slot of the oldest entry
    int32_t wordsPending;                // a word was stocked since the last pass
    SycItem held[PHO_STOCK_HELD];        // items whose payloads the task took over
    int32_t heldNext;                    // next held index (modulo PHO_STOCK_HELD)
    int32_t heldCount;                   // held items not yet sent
    int32_t force;                       // send the stock before reading on
};
static_assert(std::is_aggregate_v<PhoStock> && std::is_trivially_copyable_v<PhoStock> &&
              std::is_standard_layout_v<PhoStock>);

// The stock at the head of the task's private data; null before SycOpen.
PhoStock* pho_stock_of(SykTask* task);

// Opening step of both transcribers, after SycOpen: makes the cells, and
// chooses the current voice and the per-voice flags from the voice list
// (1: in use at start, the last such one counts; 1, 2, 3: served, flag set
// when the voice's language id is `language`; no voice in use: the default
// voice). `cells` cells are made (a task with a smaller ring makes fewer);
// 0 when one cannot be made (the cells made are freed again).
int pho_stock_open(PhoStock* stock, const uint8_t* voiceFlags, int language,
                   int cells = PHO_STOCK_CELLS);

// Makes `voice` current and copies its flag (0 outside the voice table).
void pho_stock_set_voice(PhoStock* stock, int voice);

// Close hook of ipho and pphp: frees the cells, any payload still held,
// and the private data.
int pho_close(SykTask* task);

// Discards the stock without sending anything (every made cell is cleared,
// whatever the task's ring size). With a voice index of 0 or
// more, that voice becomes current first. Returns 1.
int reset_stock(SykTask* task, const int* voice);
