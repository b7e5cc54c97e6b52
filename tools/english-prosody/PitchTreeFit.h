// The F0 target tree fitted on the teacher's utterances: a tenth of the
// sentences (chosen by their text) is held out, the tree grown on the others (at most 1,529
// leaves, the trained form's size), and the error of its five targets on
// the held-out syllables measured in Hz, beside that of one mean leaf.
#pragma once

#include <ostream>
#include <vector>

#include "TeacherDump.h"
#include "epro/TrainedTrees.h"

namespace enprosody {

struct PitchFit {
    eng::TrainedTrees trees;
    size_t trainRecords = 0, heldRecords = 0, heldSentences = 0;
    double heldRmsHz = 0, meanLeafRmsHz = 0;
    // Held-out yes/no questions and statements: the mean of the last
    // syllable's end target, and of that end less the syllable's start (Hz).
    double questionEnd = 0, statementEnd = 0, questionEndRise = 0, statementEndRise = 0;
};

// The tenth of the sentences every fit holds out, by their text, so that
// both of the teacher's readings of a sentence fall on the same side.
bool held_out_sentence(const std::string& text);

PitchFit fit_pitch_tree(const std::vector<Utterance>& utterances);

// The held-out figures of a tree (heldRecords, heldSentences, the errors
// and the end rises), as fit_pitch_tree reports them; the mean leaf is the
// mean of the held-out targets of the other utterances.
void measure_pitch_tree(const eng::TrainedTrees& trees, const std::vector<Utterance>& utterances, PitchFit& fit);

// The trees file as the engine reads it, after a head of comment lines:
// the F0 tree, then the tables present.
void write_trees_file(const eng::TrainedTrees& t, const std::vector<std::string>& head, std::ostream& out);

} // namespace enprosody
