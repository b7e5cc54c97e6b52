// The module's speech settings that in-text settings tags change and the
// analysis reads: the pause factor, the base pitch, the mute length, the
// count of sentences to drop and the module's copy of the prosodic
// parameters (Time and Band among them), with their defaults and the named
// labels of the tags. Filled from the data at global init; changed by
// ApplySettingsTags on the synthesis thread.
//
// Settings last for the text that set them: EndSettingsText (the task's
// end of a text) restores the defaults and forgets the labels. Every value
// read from a tag is clamped to its range before it is stored, so that no
// float-to-int conversion sees a value out of range.
#pragma once

#include <cstddef>

#include "russian/RusData.h"

namespace rus {

struct RusSettings {
    double pauseFactor = 1.0; // 1.0 until a settings tag changes it
    int basePitch = 0;
    double pendingMute = 0;
    int dlPass = 0;
    float prosody[kProsodyCount] = {};
    // Defaults, captured at the first settings text.
    bool captured = false;
    double pauseDefault = 0;
    int pitchDefault = 0;
    double muteDefault = 0;
    float prosodyDefault[kProsodyCount] = {};
};

RusSettings& Settings();
// Global init: the settings from the loaded data.
void InitSettings();

inline constexpr int kLabelCount = 100;
inline constexpr int kLabelNameMax = 31;
inline constexpr int kLabelKeys = 12;
inline constexpr size_t kNumberTextMax = 127;

// Applies and removes the settings tags of the text (at most `size`
// bytes, terminator included).
void ApplySettingsTags(char* text, size_t size);
void DefineLabel(const char* text);
void UseLabel(const char* name);
// The end of a text: settings back to their defaults, labels forgotten.
void EndSettingsText();
// Frees the label table (task close and global close).
void FreeLabels();

} // namespace rus
