// The engine's module table: one SycModule row per pipeline task, in the
// fixed row order the channel files and voices rely on, the "null" row
// last. The process passes it to SykRun (SykRunConfig::modules).
//
// A task whose component is not part of the build yet has a row whose task
// init fails, naming the task, so a channel that uses it stops at init with
// a clear message. A component adds its task by replacing its row's
// placeholder in src/SonaroModules.cpp with its hooks and linking its
// library here; row numbers never change.
#pragma once

#include <span>

#include "syk/SykTask.h"

constexpr int SONARO_MODULE_COUNT = 37;

// The table (37 rows, "null" last).
std::span<const SycModule> SonaroModuleTable();

// Installs the item text form (ItemToText) for the kernel's stream traces.
void SonaroInstallItemText();
