// The frame of the Brazilian prosody: from the words of a sentence (with
// phonemes, syllables, stress and class) it places phrase boundaries,
// builds the utterance of phrases, words, syllables and phone copies,
// gives the words their position features, computes every phone's
// duration from the duration parameters (DUR k), has the voice's pitch
// model (PitchModels.cpp) set the pitch points, and returns the output
// phones with their pauses. Called by the prosody task bpsd at each
// sentence end, with the VoiceProsody built at its open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bgra/BrzWord.h"
#include "bpsd/PhoneEntry.h"
#include "bpsd/PitchNet.h"
#include "bpsd/ProsodyData.h"

constexpr int PSD_DUR_COUNT = 64;
constexpr int PSD_F0P_COUNT = 119;
constexpr int PSD_REJECTED = 3; // ProsodyRun: the words were not valid

// One Brazilian voice's prosody, built at the task's open.
struct VoiceProsody {
    std::array<float, PSD_DUR_COUNT> dur{};
    std::string model; // "Regras", "Concatenacao", "RedeNeural" or "Hibrido"
    std::array<float, PSD_F0P_COUNT> f0p{};
    std::vector<F0Pattern> patterns;
    PitchNet net;
    PhoneInventory inventory;
};

struct ProsodySyllable {
    bool stressed = false;
    std::vector<PhoneEntry> phones;
};

struct ProsodyWord {
    int syllableCount = 0;
    int stress = 3; // 0 last, 1 penultimate, 2 antepenultimate, 3 none
    std::vector<ProsodySyllable> syllables;
    std::string text;
    int gramClass = 13;
    int32_t feature1 = 0, feature2 = 0; // 0: none
    bool nucleus = false;
};

struct ProsodyPhrase {
    std::vector<ProsodyWord> words;
    int type = 6;     // 1 to 6
    int prevType = 0; // type of the last non-final phrase before, 0 none
    int position = 3; // 0 first of several, 1 middle, 2 last of several, 3 only
    int syllables = 0;
    float startTop = 0, startBottom = 0, endTop = 0, endBottom = 0, startMiddle = 0, endRef = 0;
};

struct ProsodyUtterance {
    std::vector<ProsodyPhrase> phrases;
    VoiceProsody* voice = nullptr;
    int mode = 0; // 0 statement, 2 exclamation, 3 question
};

// Builds a voice's prosody from its loaded data; 0 when the network cannot
// be built (or is not of 83 inputs and 5 outputs).
int ProsodyModelInit(VoiceProsody& vp, const char* phonemeText, const char* model,
                     const uint8_t* parameters, const uint8_t* patterns, size_t patternBytes,
                     const uint8_t* synapses, size_t synapseBytes);
void ProsodyModelFree(VoiceProsody& vp);

// The prosody of one sentence: 0 and the output phones, or PSD_REJECTED.
int ProsodyRun(VoiceProsody& vp, std::vector<BrzWord>& words, std::vector<PhoneEntry>& out);

// The steps, for tests.
bool ValidateWords(const std::vector<BrzWord>& words);
void PhraseMarks(std::vector<BrzWord>& words);
ProsodyUtterance BuildUtterance(VoiceProsody& vp, const std::vector<BrzWord>& words);
void WordFeatures(ProsodyUtterance& u);
void UtteranceDurations(ProsodyUtterance& u);
void OutputPhones(ProsodyUtterance& u, std::vector<PhoneEntry>& out);

// The pitch models (PitchModels.cpp).
void RulePitch(ProsodyUtterance& u);
void ConcatPitch(ProsodyUtterance& u);
void NetPitch(ProsodyUtterance& u);
void HybridPitch(ProsodyUtterance& u);
void PhraseLines(ProsodyPhrase& p, int mode, const std::array<float, PSD_F0P_COUNT>& f0p);
void SmoothPitch(ProsodyPhrase& p);
int StressCode(int syllables, int stress, int previous);
// Index of the best pattern, -1 when none (after the fallback codes).
int PatternSearch(const std::vector<F0Pattern>& patterns, const NetWordContext& word);
void ApplyPattern(ProsodyWord& w, const F0Pattern& pattern);
