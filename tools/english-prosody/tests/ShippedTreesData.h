// The trees file and festival's dump that the build made, read once for the
// tests that hold the shipped trees to the sentences they were not fitted on.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TeacherDump.h"
#include "epro/TrainedTrees.h"

namespace enprosody {

struct ShippedTreesData {
    eng::TrainedTrees trees;
    std::vector<Utterance> teacher;
    std::filesystem::path dir; // the english-prosody build folder (engine.txt, teacher.txt)
    std::string error;         // the trees file's fault, empty when it parsed
};

// Nothing when the build made no trees (festival not installed).
inline std::optional<ShippedTreesData> read_shipped_trees() {
    ShippedTreesData d;
    d.dir = std::filesystem::path(ENGLISH_DATA_DIR).parent_path() / "english-prosody";
    std::ifstream trees(std::filesystem::path(ENGLISH_DATA_DIR) / "english_prosody.trees");
    std::ifstream teacher(d.dir / "teacher.txt");
    if (!trees || !teacher) return std::nullopt;
    std::stringstream text;
    text << trees.rdbuf();
    if (!eng::parse_trained_trees(text.str(), d.trees, d.error) && d.error.empty()) d.error = "not parsed";
    size_t bad = 0;
    d.teacher = read_teacher_dump(teacher, bad);
    return d;
}

} // namespace enprosody
