// The teacher's output (teacher.scm) read back: one utterance a sentence
// with festival's words and breaks, syllables with stress, ToBI accent and
// tone, segments with their end times, and the F0 targets.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace enprosody {

struct TeacherWord {
    std::string id, pbreak, pos, name; // pbreak NB, B or BB
};

struct TeacherSyllable {
    std::string id, word;
    int stress = 0;
    std::string accent, tone; // "NONE" when none
};

struct TeacherSegment {
    std::string name;
    double end = 0; // seconds
    std::string syllable; // "0" for a pause
    bool vowel = false;
};

struct TeacherTarget {
    double time = 0, f0 = 0;
};

struct Utterance {
    std::string text;
    std::vector<TeacherWord> words;
    std::vector<TeacherSyllable> syllables;
    std::vector<TeacherSegment> segments;
    std::vector<TeacherTarget> targets;
};

// The utterances of a dump; a line that is not of the format is skipped
// and counted in `bad`, an utterance without its end line is dropped.
std::vector<Utterance> read_teacher_dump(std::istream& in, size_t& bad);

} // namespace enprosody
