// Shortens the silence sides of a voice's units before they are written.
// The synthesis takes a phrase's first silence (and a last one without a
// target) at its recorded length, so a source whose silences run long (a
// diphone set's carrier pauses) would start every phrase after a long
// wait. A unit whose left phone is the silence keeps at most `maxSamples`
// of it before the boundary, one whose right phone is the silence at most
// that much after it; marks are dropped from the outer end, never past the
// one next to the boundary, so the unit keeps CheckUnit's invariants.
#pragma once

#include <string>

#include "buildvoice/DiphoneSet.h"

namespace buildvoice {

// Trims one unit in place; returns true when it changed.
bool TrimSilenceSides(DiphoneUnit* unit, const std::string& silence, int maxSamples);

// Longest recorded silence a unit keeps on a side, in milliseconds.
constexpr int kMaxSilenceMs = 100;

} // namespace buildvoice
