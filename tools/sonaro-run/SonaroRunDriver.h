// The command-line driver of the task run: runs one channel of the engine
// (process options as the engine process gives them: /c channel file, /v
// voice file, /r resources, /e trace file, /f and /g trace levels, /P /p
// process section, /w version list, /d and /s static image, /m module
// arguments) on plain item files, so that a channel can be tried from a
// shell: items come in as text lines on standard input (or the /i file) and
// go out as text lines on standard output (or the /o file).
//
// Called by the sonaro-run main and by the tests' probe build, each with its
// module table. The driver forces the channel's external lines to plain
// item files; everything else is the run as the engine process does it.
// Exit status: 0 when the run ended, 1 when its init failed, 2 when a task
// lost its flow (a result of 16 or more).
#pragma once

#include <span>

#include "syk/SykRun.h"
#include "syk/SykTask.h"

// Exit statuses of the driver.
constexpr int SONARO_RUN_OK = 0;
constexpr int SONARO_RUN_INIT_FAILED = 1;
constexpr int SONARO_RUN_FLOW_LOST = 2;

// Runs the channel; argv[0] names the process (its last path part becomes
// the process name of the reports). Synthesis-thread rules apply: call it
// from one thread, once at a time.
int SonaroRunMain(int argc, char** argv, std::span<const SycModule> modules);

// The run's configuration as SonaroRunMain makes it (its loaders with both
// external lines plain item files, and the driver's master), for a caller
// that runs the phases itself and may put a master of its own in place.
void SonaroRunConfigure(SykRunConfig* cfg, std::span<const SycModule> modules);
