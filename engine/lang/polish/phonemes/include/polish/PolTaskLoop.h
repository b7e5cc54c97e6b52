// The go loop and the interrupt hook that the Polish transcriber pphp and
// prosody task pprp share: both read one item at a time and empty their
// stock (PhoStock at the head of their private data) on an interrupt.
#pragma once

#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace pol {

// The task's go loop: each item read goes to `handle`; `ready`, when given,
// runs first on every item-ready step and returns false to go back to the
// scheduler without reading. An unknown go value is reported at the
// caller's location (`where`, `line`) and ends the run with code 48.
// Returns the task's status when the run ends.
int pol_go_loop(SykTask* task, const char* where, int line, void (*handle)(SykTask*, SycItem&),
                bool (*ready)(SykTask*) = nullptr);

// Interrupt hook over the stock: traces the request at trace level 8 and
// more (`where`, `line`), empties the stock on SYC_INT_CLEAR and on
// SYC_INT_RESET (which also makes the given voice current); 0 for other
// requests.
int pol_stock_intr(SykTask* task, int kind, void* arg, const char* where, int line);

} // namespace pol
