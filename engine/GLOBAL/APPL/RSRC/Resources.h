// The resource file (rsrc.dsc): dotted keys mapped to values, through which
// the kernel and every module find their data files and directories
// ("Syc.CanauxDsc", "Syc.VoxDsc", "Morenda.Lexique" ...).
//
// The loaded table lives in static-data zone 1 (so it is part of an image
// and is gone after the init phase): a chain of 12-byte entries (key
// offset, value offset, next entry offset; offsets from the zone base, 0
// ends the chain). The first entry is a header whose key is empty and whose
// value is the resource file's directory. Called during the run's init.
#pragma once

#include <cstddef>
#include <span>

#include "sycstd/SycStandard.h" // SYC_PATH_MAX
#include "syk/SykRun.h"

constexpr const char* SYC_RSRC_DEFAULT_NAME = "rsrc.dsc";
constexpr int SYC_RSRC_LINE_MAX = 320;
constexpr int SYC_RSRC_KEY_MAX = 319; // longest joined key

// Loads the resource file (empty or null name: "rsrc.dsc", searched in
// /usr/local/lib/synth). 1 when the resources are usable (also when there
// is no resource file), 0 when the file exists but cannot be read.
int SycLoadResources(const char* name);
// The run's loader hook: SycLoadResources with option r.
bool SycResourcesLoader(const SykOptions& opts);

// The value of the key made by joining the parts with '.', or null. The
// parts follow `dirOut` and end with nullptr; no parts at all gives the
// resource file's directory. When dirOut is given it receives the default
// directory (SYC_PATH_MAX bytes): the mapped image's directory, else the
// resource file's, else /usr/local/lib/synth. Nothing once zone 1 has been
// released at the end of the init phase.
const char* GetResource(char* dirOut, ...);
const char* GetResourceList(char* dirOut, std::span<const char* const> parts);

// The default directory as GetResource hands it out.
const char* SycResourceDir();

// Forgets the loaded table (the zone it lives in is released by static
// data); for the end of a run and for tests.
void SycResetResources();
