// One task in a real run of the kernel (SykRun) between a source task that
// sends a script of items and a sink task that keeps everything it
// receives: for the tasks whose input no plain input file can carry (phone
// and unit records). The source ends its part of the run when the script
// is spent; the master acknowledges the run's commands and stops it at the
// end. The kernel's hooks are plain functions, so the run's state is one:
// Scripted().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sonaro_test/TaskOut.h"
#include "syk/SykRun.h"

namespace sonaro_test {

struct ScriptItem {
    int kind = 0;
    uint32_t value = 0;
    std::vector<uint8_t> payload;
};

struct ScriptedState {
    std::vector<ScriptItem> script; // what the source sends, in order
    std::vector<TaskOut> sink;      // what reached the sink
    uint8_t voiceFlags[SYK_VOICE_FLAGS] = {};
    std::string synParams; // the SYN set's "prm" text, "" for none
    std::string resources; // the resource file (option r), "" for none
    size_t next = 0;
    bool exited = false;
};

ScriptedState& Scripted();
// An empty script and sink; voice 0 current, the others not served.
void ResetScripted();

// Runs `row` (module id `id`) between the source and the sink in `phases`,
// with the voices of the file `voices` and the trace into `trace`. When the
// run fails the engine's static data are freed.
int RunScripted(const SycModule& row, const char* id, const std::string& voices,
                const std::string& trace,
                int phases = SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE);

} // namespace sonaro_test
