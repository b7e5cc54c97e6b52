// Error reporting of the tree library. Every unit reports its faults through
// one printf-style hook whose first %s is the reporting unit's source path
// ("GLOBAL/LIBTARCH/CELL" ...). The default hook discards everything: callers
// learn of failures from return values alone. Tests install their own hook.
// No locks: the library runs on the synthesis thread only.
#pragma once

namespace tarch {

using report_hook = void (*)(const char* format, ...);

// Installs a hook (null restores the silent one); returns the previous hook.
report_hook set_report_hook(report_hook hook);

// Calls the current hook with the unit's path and, for the reports that
// name one, the key.
void report(const char* format, const char* unit, const char* key = nullptr);

inline constexpr const char* kUnitCell = "GLOBAL/LIBTARCH/CELL";
inline constexpr const char* kUnitDlist = "GLOBAL/LIBTARCH/DLIST";
inline constexpr const char* kUnitEntry = "GLOBAL/LIBTARCH/ENTRY";
inline constexpr const char* kUnitNode = "GLOBAL/LIBTARCH/NODE";
inline constexpr const char* kUnitXlink = "GLOBAL/LIBTARCH/XLINK";

} // namespace tarch
