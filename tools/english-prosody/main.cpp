// english-prosody: the English prosody's trained trees, fitted at build
// time on what festival's English models (the teacher) make of WordNet's
// usage examples.
//   english-prosody sentences WORDNET-DIR TOTAL OUT.scm
//     the teacher's input: every question of the examples and an even
//     spread of the other sentences, about TOTAL in all;
//   english-prosody fit TEACHER-OUTPUT OUT.trees [DURATION-MODEL]
//     the trees file from the teacher's output (teacher.scm), with the
//     held-out figures printed; with the American duration model also the
//     syllable strength and final-syllable trees, fitted on the teacher's
//     durations.
#include <fstream>
#include <iostream>
#include <string>

#include "LengtheningTreeFit.h"
#include "PitchTreeFit.h"
#include "engcommon/StaticFile.h"
#include "TeacherDump.h"
#include "TeacherSentences.h"

namespace {

int fail(const std::string& why) {
    std::cerr << "english-prosody: " << why << "\n";
    return 1;
}

int make_sentences(const std::string& dir, const std::string& total, const std::string& outPath) {
    std::vector<std::string> all;
    for (const char* part : {"data.adj", "data.adv", "data.noun", "data.verb"}) {
        std::ifstream in(dir + "/" + part);
        if (!in) return fail("cannot read " + dir + "/" + part);
        auto more = enprosody::wordnet_examples(in);
        all.insert(all.end(), more.begin(), more.end());
    }
    const long want = std::strtol(total.c_str(), nullptr, 10);
    if (want <= 0) return fail("bad sentence count " + total);
    const auto chosen = enprosody::choose_sentences(all, static_cast<size_t>(want));
    std::ofstream out(outPath);
    if (!out) return fail("cannot write " + outPath);
    enprosody::write_teacher_input(chosen, out);
    std::cout << "english-prosody: " << chosen.size() << " sentences of " << all.size() << " examples\n";
    return out ? 0 : fail("cannot write " + outPath);
}

bool fit_durations(const std::vector<enprosody::Utterance>& utts, const std::string& modelPath,
                   std::vector<eng::DecisionTreeData>& trees, std::vector<std::string>& head) {
    std::string text;
    eng::DurationModel model;
    if (!eng::read_whole_file(modelPath.c_str(), text) || !eng::parse_duration_model(text, model)) {
        fail("cannot read the duration model " + modelPath);
        return false;
    }
    const enprosody::LengtheningFit f = enprosody::fit_lengthening_trees(utts, model);
    std::printf("Duration trees: %zu sentences matched to festival's words (%zu not); fitted on %zu word-final and "
                "%zu other syllables\n",
                f.sentences, f.unmatched, f.trainFinal, f.trainOther);
    std::printf("  FinalSyllableTree %zu nodes: held-out %zu syllables, %zu phones: error %.1f ms (compiled table "
                "(0, 0): %.1f ms)\n",
                f.finalSyllable.nodes.size(), f.heldFinal.syllables, f.heldFinal.phones, f.heldFinal.treeRmsMs,
                f.heldFinal.zeroRmsMs);
    std::printf("  StrengthTree %zu nodes: held-out %zu syllables, %zu phones: error %.1f ms (compiled table 0: "
                "%.1f ms)\n",
                f.strength.nodes.size(), f.heldOther.syllables, f.heldOther.phones, f.heldOther.treeRmsMs,
                f.heldOther.zeroRmsMs);
    std::printf("  sentence-final vowels (%zu held out): festival %.0f ms, the trees %.0f ms, (0, 0) %.0f ms\n",
                f.ends, f.endFestival, f.endTree, f.endZero);
    if (f.trainFinal < 1000 || f.trainOther < 1000) {
        fail("too few syllables for the duration trees");
        return false;
    }
    trees = {f.finalSyllable, f.strength};
    char line[240];
    std::snprintf(line, sizeof line,
                  "Strength and final-syllable trees fitted on festival's durations (kal's duration tree) of the "
                  "same sentences against the American duration model:");
    head.push_back(line);
    std::snprintf(line, sizeof line,
                  "  held-out error: word-final syllables %.1f ms per phone (0, 0: %.1f ms), others %.1f ms "
                  "(0: %.1f ms)",
                  f.heldFinal.treeRmsMs, f.heldFinal.zeroRmsMs, f.heldOther.treeRmsMs, f.heldOther.zeroRmsMs);
    head.push_back(line);
    return true;
}

int fit(const std::string& dumpPath, const std::string& outPath, const std::string& modelPath) {
    std::ifstream in(dumpPath);
    if (!in) return fail("cannot read " + dumpPath);
    size_t bad = 0;
    const auto utts = enprosody::read_teacher_dump(in, bad);
    if (utts.size() < 100) return fail("the teacher gave only " + std::to_string(utts.size()) + " sentences");
    const enprosody::PitchFit f = enprosody::fit_pitch_tree(utts);
    std::printf("english-prosody: %zu sentences from the teacher (%zu lines passed over)\n", utts.size(), bad);
    std::printf("F0 target tree: %zu nodes, fitted on %zu syllables; held out %zu sentences (%zu syllables):\n",
                f.trees.pitch.size(), f.trainRecords, f.heldSentences, f.heldRecords);
    std::printf("  error of the five targets %.1f Hz (one mean leaf: %.1f Hz)\n", f.heldRmsHz, f.meanLeafRmsHz);
    std::printf("  last syllable's end: yes/no questions %.1f Hz (%+.1f over the syllable), statements %.1f Hz "
                "(%+.1f)\n",
                f.questionEnd, f.questionEndRise, f.statementEnd, f.statementEndRise);
    std::vector<eng::DecisionTreeData> durationTrees;
    std::vector<std::string> durationHead;
    if (!modelPath.empty() && !fit_durations(utts, modelPath, durationTrees, durationHead)) return 1;
    std::ofstream out(outPath);
    if (!out) return fail("cannot write " + outPath);
    char figures[200];
    std::snprintf(figures, sizeof figures, "held-out error %.1f Hz over %zu syllables (one mean leaf %.1f Hz)",
                  f.heldRmsHz, f.heldRecords, f.meanLeafRmsHz);
    std::vector<std::string> head{
        "The English prosody's trained trees, made by english-prosody (converted data).",
        "F0 targets fitted on festival's English intonation models (festival, festlex-cmu,",
        "festvox-kallpc16k: the f2b ToBI accent and tone trees and F0 regression) reading",
        "WordNet's usage examples (wordnet-base); see NOTICE for their licences.", figures};
    head.insert(head.end(), durationHead.begin(), durationHead.end());
    enprosody::write_trees_file(f.trees, head, out);
    std::string treeText;
    for (const eng::DecisionTreeData& t : durationTrees)
        eng::write_tree_data(t, treeText);
    out << treeText;
    return out ? 0 : fail("cannot write " + outPath);
}

} // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "sentences" && argc == 5) return make_sentences(argv[2], argv[3], argv[4]);
    if (cmd == "fit" && (argc == 4 || argc == 5)) return fit(argv[2], argv[3], argc == 5 ? argv[4] : "");
    std::cerr << "usage: english-prosody sentences WORDNET-DIR TOTAL OUT.scm\n"
                 "       english-prosody fit TEACHER-OUTPUT OUT.trees [DURATION-MODEL]\n";
    return 2;
}
