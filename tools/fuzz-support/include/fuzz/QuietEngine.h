// For fuzz targets of the engine: its reports go to /dev/null (a fuzzer
// would otherwise print every refusal of every input) under the given
// process name, set once per process.
#pragma once

#include <cstdio>

#include "syk/SycMessage.h"

namespace vantor::fuzz {

inline void QuietEngine(const char* processName = "VUDU32") {
    static const bool done = [processName] {
        SycSetTraceFile(std::fopen("/dev/null", "w"));
        SycSetProcessName(processName);
        return true;
    }();
    (void)done;
}

} // namespace vantor::fuzz
