// The tree library's report hook (see tarch_report.h).
#include "tarch_report.h"

namespace tarch {
namespace {

void silent_hook(const char*, ...) {}

report_hook g_hook = silent_hook;

} // namespace

report_hook set_report_hook(report_hook hook) {
    report_hook old = g_hook;
    g_hook = hook ? hook : silent_hook;
    return old;
}

void report(const char* format, const char* unit, const char* key) {
    g_hook(format, unit, key);
}

} // namespace tarch
