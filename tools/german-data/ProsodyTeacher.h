// What the German prosody's trees learn from one sentence: espeak-ng's
// rendering (EspeakRendering.h) laid out as the engine lays out its own
// sentence. Each word gets the phrasing task's 42 window features, the
// boundary class the punctuation and word classes give (a full stop or
// question mark ".", a comma, semicolon or colon ",", "/" before a
// conjunction three words or more after the last boundary) and the accent
// class espeak-ng's stress in the sentence gives (unstressed 11, secondary
// 20, main 40, the last main stress before a boundary 50). The words go
// through the prosody task's own cutter (dpro::WordCutter), so every
// phoneme has its 64 duration features and espeak-ng's length, and every
// syllable its 52 pitch features and espeak-ng's F0 (measured on its
// audio by autocorrelation every 10 ms of each phone, interpolated
// through unvoiced stretches) at the five points the task draws its
// contour through:
// syllable start, nucleus start, middle and end, syllable end.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EspeakRendering.h"
#include "ProsodySentences.h"
#include "dpar/PhraseTables.h"
#include "dpro/ProsodyCoder.h"

namespace germanwords {

struct TeacherPhone {
    std::string code;
    double start = 0, length = 0; // ms
};

struct TeacherWord {
    SentenceWord word;
    std::string form; // the lexicon form of espeak-ng's phonemes in the sentence
    std::vector<TeacherPhone> phones;
    int phrase = 0; // boundary class after the word
    int accent = 0; // accent class
};

struct TeacherSentence {
    std::vector<TeacherWord> words;
    std::vector<std::pair<double, double>> f0; // (ms, Hz) where the audio is voiced, in time order
    bool question = false;
};

// False when a phoneme has no code in the engine's inventory.
bool TeachSentence(const std::vector<SentenceWord>& words, const Rendering& r, TeacherSentence& out);

// The phrasing task's window features of every word.
std::vector<std::array<int32_t, dpar::kFeatures>> WindowFeatures(const std::vector<SentenceWord>& words);

struct PhoneSample {
    std::array<int32_t, dpro::kDurationFeatures> features;
    double duration;
    int syllable, phoneme; // where it is in the sentence
};

struct SyllableSample {
    dpro::Encoded features;
    std::array<double, 5> f0;
    bool voiced; // the nucleus has a pitch of its own (not interpolated)
};

struct LaidSentence {
    std::unique_ptr<dpro::ProsodySentence> sentence;
    std::vector<PhoneSample> phones;
    std::vector<SyllableSample> syllables;
};

// The sentence as the prosody task builds it with the given boundary and
// accent classes per word; false when the cutter does not keep every
// phoneme (a syllable of more than eight).
bool LaySentence(const dpro::ProsodyCoder& coder, const TeacherSentence& t, const std::vector<int>& phrase,
                 const std::vector<int>& accent, LaidSentence& out);

} // namespace germanwords
