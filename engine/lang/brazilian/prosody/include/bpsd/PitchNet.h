// The pitch network of the Brazilian prosody: one hidden layer, weights
// from the synapses file (header of ten 32-bit words, then n_in rows of
// n_hid float32 and n_hid rows of n_out float32, little-endian), one
// forward pass per syllable, and the 83 inputs and 5 outputs as the
// prosody fills and reads them (NetInputs). Built once per Brazilian voice
// at the task's open; no allocation per syllable.
//
// Hidden unit 0 is never computed (its activation stays 0); input 0 is the
// hidden layer's bias and is always 1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bpsd/PhoneEntry.h"

constexpr int PSD_NET_INPUTS = 83;
constexpr int PSD_NET_OUTPUTS = 5;
constexpr int PSD_NET_HEADER = 40;

struct PitchNet {
    int32_t nIn = 0, nOut = 0, nHid = 0;
    int32_t kind = 0;
    float gain = 0.0f;
    std::array<int32_t, 5> extra{};
    std::vector<float> w1;     // nIn rows of nHid
    std::vector<float> w2;     // nHid rows of nOut
    std::vector<float> hidden; // nHid
};

// Builds the network from the synapses bytes; 0 when the header's sizes are
// not positive or the weights run past `size`.
int NetInit(PitchNet& net, const uint8_t* block, size_t size);
void NetForward(PitchNet& net, const float* input, float* output);
void NetFree(PitchNet& net);

// The word context of one syllable.
struct NetWordContext {
    int32_t feature1 = 0, feature2 = 0;
    std::array<int32_t, 5> before{}, after{}; // first features, -1 none
    int32_t stressCode = 0;
    int32_t gramClass = 0;
    bool nucleus = false;
};

// The 83 inputs of a syllable.
void NetBuildInputs(const std::vector<PhoneEntry>& syllable, int previousPitch,
                    const NetWordContext& word, int position, float* input);
// Runs the network for a syllable and writes its phones' pitch points;
// returns the mean of the five pitch values (the next previous pitch).
int NetInputs(PitchNet& net, std::vector<PhoneEntry>& syllable, int previousPitch,
              const NetWordContext& word, int position);
// The syllable's pitch points from the five pitch values.
void NetApplyOutputs(std::vector<PhoneEntry>& syllable, const int32_t* p);
