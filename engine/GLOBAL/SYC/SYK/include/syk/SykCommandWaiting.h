// A look at the master's own link from the kernel's periodic work: while
// the installed test says a command waits there (the client's ring of the
// engine process), the periodic work reads it at its next round instead of
// at the next master tick, so a Stop is not kept waiting for the clock.
// Installed by the engine process before the run; none by default.
#pragma once

using SykCommandWaitingFn = bool (*)();

void SykSetCommandWaiting(SykCommandWaitingFn waiting);
