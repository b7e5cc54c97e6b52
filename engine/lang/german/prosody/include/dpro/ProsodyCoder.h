// The German prosody coder (module prosocode): the feature vectors the two
// regression trees read, the trees and their lookups. The duration vector
// (64 features) describes one phoneme in its syllable; the pitch context
// vector (52 features, coding type 5, the only installed encoder)
// describes one syllable in its phrase. Used by the prosody task.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "dpro/PhonemeInventory.h"
#include "dpro/ProsodySentence.h"

namespace dpro {

constexpr int kDurationFeatures = 64;
constexpr int kPitchFeatures = 52;
constexpr int kCodingTypes = 20;
constexpr int kPitchCoding = 5;
constexpr int kEncodedMax = 64;

using Encoded = std::array<int32_t, kEncodedMax>;
using Encoder = int (*)(const PhonemeInventory& inv, const ProsodySentence& s, int syllable,
                        Encoded& out);

struct ProsodyCoder {
    std::unique_ptr<PhonemeInventory> inventory;
    std::array<int, kCodingTypes> sizes{};
    std::array<Encoder, kCodingTypes> encoders{};
};

// A coder with a new inventory and the encoders' sizes recorded; null
// after the allocation message.
std::unique_ptr<ProsodyCoder> NewProsodyCoder();

// Fills `out` through the type's encoder; returns its size (0 for an
// illegal type, reported).
int EncodeInput(const ProsodyCoder& coder, int type, const ProsodySentence& s, int syllable,
                Encoded& out);

void DurationFeatures(const PhonemeInventory& inv, const ProsodySentence& s, int syllable,
                      int phoneme, std::array<int32_t, kDurationFeatures>& out);
int PitchContextFeatures(const PhonemeInventory& inv, const ProsodySentence& s, int syllable,
                         Encoded& out);

// Regression trees: {feature or -1 for a leaf, threshold, next when not
// greater, next when greater, value(s)}; the root is the last node.
using DurationNode = std::array<int32_t, 5>;
using PitchNode = std::array<int32_t, 9>;
extern const std::array<DurationNode, 79> kDurationTree;
const std::array<PitchNode, 6841>& PitchTreeNodes();

// dpro's global init: the voice's trained trees ("DurationTree",
// "PitchTree" in its resource file) instead of the built-in ones; 0 when
// a named table cannot be loaded.
int LoadProsodyTrees(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);

int DurationTree(const std::array<int32_t, kDurationFeatures>& features);
std::array<int32_t, 5> PitchTree(const Encoded& features);

} // namespace dpro
