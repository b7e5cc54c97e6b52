// The shared go loop and interrupt hook of pphp and pprp (PolTaskLoop.h).
#include "polish/PolTaskLoop.h"

#include "italian/PhoStock.h"
#include "syk/SycMessage.h"

namespace pol {

// Runs a task by asking SykGo for the next step until it says leave, and empties the stock on an
// interrupt. The caller's handler does the work on each item, and both functions report messages
// at the location the caller passes in.
int pol_go_loop(SykTask* task, const char* where, int line, void (*handle)(SykTask*, SycItem&),
                bool (*ready)(SykTask*)) {
    for (;;) {
        switch (SykGo(task)) {
        case SYK_GO_READ: {
            // The break leaves only the switch, so the loop asks SykGo again with the item still
            // unread.
            if (ready && !ready(task)) break;
            SycItem item = SycGet(task);
            handle(task, item);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(task);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(task);
        default:
            SycMessageWhere(task, where, line);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            // The loop does not return here; it goes on until SykGo answers SYK_GO_LEAVE.
            SykExit(task, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int pol_stock_intr(SykTask* task, int kind, void* arg, const char* where, int line) {
    if (SycMasterTraceLevel() >= 8) {
        SycMessageWhere(task, where, line);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_RESET   ? "SYC_INT_RESET"
                   : kind == SYC_INT_CLEAR ? "SYC_INT_CLEAR"
                                           : "non traitee");
    }
    // A clear passes no voice, while a reset hands on the one in arg.
    if (kind == SYC_INT_CLEAR) return reset_stock(task, nullptr);
    if (kind == SYC_INT_RESET) return reset_stock(task, static_cast<const int*>(arg));
    return 0;
}

} // namespace pol
