// The accent and boundary stage's trees fitted on the teacher: the
// engine's own reading of each sentence (its words, tags, phrasing and
// syllables, EngineTrace.h) is matched word by word with festival's, and
// the stage is run over it with festival's decisions in place of its trees
// (so each feature vector is the one the stage builds, its history the
// teacher's). Each decision gives one example: after a word, break or not
// (festival's B and BB); at a break, the boundary tone; on a syllable,
// accented or not and, when accented, the accent type. A tenth of the
// sentences (held_out_sentence) is kept out of the fit and measured.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ClassTreeFitter.h"
#include "EngineTrace.h"
#include "TeacherDump.h"

namespace enprosody {

// The four fitted trees, prosody_trees() order.
constexpr int kFittedTrees[] = {eng::PT_BREAK, eng::PT_BOUNDARY, eng::PT_ACCENT, eng::PT_ACCENT_TYPE};

// The questions each tree may ask: the inputs of its tree in the engine.
std::vector<Question> tree_questions(int which);

// Festival's names in the trees' classes: a tone at a break (H-L% as H-,
// H-H% as L-H%: the boundary tree gives 1, 2, 4 or 6), 0 for none; an
// accent's type (!H* and H+!H* as H*, L*+H and H+L* as L*: 1, 2 or 3).
int boundary_class(const std::string& tone);
int accent_type_class(const std::string& accent);

struct TreeExamples {
    std::array<ClassExamples, eng::PT_COUNT> train, held;
    size_t sentences = 0, matched = 0, heldSentences = 0, syllableMismatches = 0;
};

// The examples of the engine's sentences against the teacher's utterances
// (the first reading of each text: festival's own accents); a sentence is
// used when its words' letters, joined, are those of an utterance's words
// and each engine word ends where one of festival's does.
TreeExamples tree_examples(const std::vector<eng::Sentence>& engine, const std::vector<Utterance>& teacher);

struct TreeFit {
    int which = 0;
    eng::TableTree tree;
    size_t trainRows = 0, heldRows = 0, leaves = 0;
    double heldAccuracy = 0, majorityAccuracy = 0;
    int majority = 0;
    // Per class of the held-out decisions: how many, and the share the
    // tree gives that class.
    std::array<size_t, 8> heldOf{};
    std::array<double, 8> recall{};
};

std::vector<TreeFit> fit_prosody_trees(const TreeExamples& e);

// The stage run free on the held-out sentences with the tables in use
// (prosody_trees()), against festival: words whose break (or none) is
// festival's, breaks with festival's tone, syllables accented or not as
// festival has them.
struct FreeRun {
    size_t words = 0, sameBreak = 0, breaks = 0, sameTone = 0, syllables = 0, sameAccent = 0;
    std::map<long, size_t> commaPauses; // ms (0: none) -> how many commas
};
FreeRun free_run(const std::vector<eng::Sentence>& engine, const std::vector<Utterance>& teacher);

// A table as the trees file's section (TrainedTrees.h).
void write_table_section(const eng::TableTree& t, int which, std::ostream& out);

} // namespace enprosody
