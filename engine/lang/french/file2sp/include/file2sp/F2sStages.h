// The grouping and marker stages of file2sp that the sentence cycle calls
// after the analysis (Analysis.h): the breath groups and the prosodic
// markers; until they are built these functions do the least the cycle
// needs of them, each saying what it leaves out.
#pragma once

#include "file2sp/F2sContext.h"

namespace f2s {

// Breath groups and prosodic markers.
void FormBreathGroups(F2sContext* c);
void SetMarkers(F2sContext* c);

} // namespace f2s
