// The grouping and marker stages of file2sp that the sentence cycle
// (F2sTask.cpp) calls after the analysis (Analysis.h): the breath groups
// (BreathGroups.cpp) and the prosodic markers (Markers.cpp).
#pragma once

#include "file2sp/F2sContext.h"

namespace f2s {

// Breath groups and prosodic markers.
void FormBreathGroups(F2sContext* c);
void SetMarkers(F2sContext* c);

} // namespace f2s
