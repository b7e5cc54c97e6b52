// The master and the static-data loader both test runs of the kernel use:
// the master acknowledges each command by sending it back as a request and
// stops the run when the channel's end (the mode change) is acknowledged;
// the loader loads the static data without building them.
#pragma once

#include "syk/SykRun.h"

namespace sonaro_test {

void AckAndStopMaster(void* context, SycMasterMessage* m);
bool LoadStaticOnly(const SykOptions& options, bool* build);

} // namespace sonaro_test
