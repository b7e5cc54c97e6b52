// The syllable strength and final-syllable trees fitted on the teacher's
// durations: festival's phone durations against the engine's duration
// model, whose phones move by a deviation per unit of strength and of
// lengthening at their location's weights. A tenth of the sentences (by
// their text) is held out; on them the error of the engine's durations
// with the trees is measured beside that with the compiled tables (0, 0).
#pragma once

#include <vector>

#include "TeacherDump.h"
#include "epro/DurationModel.h"
#include "epro/TrainedTrees.h"

namespace enprosody {

struct DurationFigures {
    size_t syllables = 0, phones = 0;
    double treeRmsMs = 0, zeroRmsMs = 0;
};

struct LengtheningFit {
    eng::TableTree strength, finalSyllable; // the "strength" and "final" tables
    size_t sentences = 0, unmatched = 0, trainFinal = 0, trainOther = 0;
    DurationFigures heldFinal, heldOther;
    // Held-out sentence-final nuclei: festival's mean duration and the
    // engine's with the trees and with (0, 0), in ms.
    size_t ends = 0;
    double endFestival = 0, endTree = 0, endZero = 0;
};

LengtheningFit fit_lengthening_trees(const std::vector<Utterance>& utterances, const eng::DurationModel& model);

// The held-out figures of two trees (heldFinal, heldOther, the ends) as
// fit_lengthening_trees reports them.
void measure_lengthening_trees(const eng::TableTree& finalSyllable, const eng::TableTree& strength,
                               const std::vector<Utterance>& utterances, const eng::DurationModel& model,
                               LengtheningFit& fit);

} // namespace enprosody
