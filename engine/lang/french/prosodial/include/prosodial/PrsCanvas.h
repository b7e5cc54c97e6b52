// The private data of the French prosody task prosodial: the phone canvas
// of one sentence, its word records, the held items, the output list and
// the working state of the durations and the pitch pass; and the per-voice
// options read once by the global init. The sentence steps (word reader,
// syllabifier, durations, pitch and emission) all work on one PrsCan.
//
// Invariants: lastPhone < PRS_CANVAS (the canvas never grows past it);
// lastWord < PRS_WORDS; lastHeld < PRS_HELD; outCount <= PRS_OUTPUT. Every
// held and output item owns its payload (length < 0) or has none.
// Synthesis thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "prosodial/PitchPatterns.h"
#include "prosodial/PrsTables.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace fra_prs {

constexpr int PRS_CANVAS = 300;
constexpr int PRS_WORDS = 50;
constexpr int PRS_HELD = 49;
constexpr int PRS_OUTPUT = 300;
constexpr int PRS_VOICES = 36;
constexpr int PRS_ITEM_READ_MAX = 86; // bytes of a SYC_PRO payload read
constexpr int PRS_MARKER_READ_AS_39 = 80;

// Options of one voice, from the voice description and its sound dictionary.
struct PrsVoiceOptions {
    int32_t language = 0;
    int32_t sex = 0; // 0 female, 1 male
    int32_t pitch[3] = {};
    int32_t speed[2] = {};
    int32_t energy = 0;
    int32_t prosody = 0; // 2: served by this task
    int32_t doubling = 0;
    int32_t waToOi = 0;
    int32_t schwaEu = 0;
    int32_t reduction = 0;
};

struct PrsEntry {
    uint8_t code = 0;     // row of the phone table
    uint8_t syllable = 0; // inside its word
    int32_t duration = 0; // ms
    int32_t cls = 0;      // class word plus long and cluster marks
};

struct PrsWord {
    int16_t held = 0; // held items to send after the word
    int16_t start = 0, end = 0;
    uint8_t lastSyllable = 0;
    uint8_t marker = 0;
    int32_t slash = 0;
    int16_t pause = 0; // ms, 0 for none
};

// The pass state of the pitch contour.
struct PitchState {
    int word = 0, end = 0, N = 0, I = 0, pm = 0, F = 0;
    int lastPitch = 0;
    int runStart = 0, runEnd = 0, runTarget = 0, prevPitch = 0;
    int longWord = 0;
    bool special = false;
    PitchPair specialPair;
    int pendingStart = 0; // 0: none
    PitchPair carried;
    int carry = 0;
    int t = 0; // post-vowel target
};

// The working state of the durations.
struct DurationState {
    std::array<int32_t, PRS_WORDS + 1> groups{};
    int group = 0;
    double tempo = 1.0;
    int F = 0, FV = 0, LV = 0, LP = 0, FS = 0, S = 0, marker = 0, slash = 0, groupType = 0;
    int vowelContext = 0, consonantContext = 0;
    double closure = 1.0;
    int B = 0, A = 0, P = 0;
    int last = 0;
};

struct PrsCan {
    SykTask* task = nullptr;
    int32_t active = 0;
    int32_t defaultVoice = -1, currentVoice = -1;
    int32_t language = 0, prosody = 0, phoneFormat = 0;
    std::array<int32_t, PRS_VOICES> inUse{};
    // The current voice's options (never null once the task is open).
    const PrsVoiceOptions* voice = nullptr;

    std::array<PrsEntry, PRS_CANVAS> phoneme{};
    int lastPhone = -1;
    std::array<PrsWord, PRS_WORDS> words{};
    int lastWord = -1;
    int16_t prevPause = 0;

    std::array<SycItem, PRS_HELD> held{};
    int lastHeld = -1, lastHeldSent = -1;
    SycItem reread{};
    bool rereadFull = false;
    std::array<SycItem, PRS_OUTPUT> out{};
    int outCount = 0, outNext = 0;

    DurationState dur;
    PitchState pitch;
    const PitchPatternTable* patterns = nullptr;
    int levelColumn = 0; // 0 male, 1 female
    int defaultPitch = PRS_DEFAULT_PITCH_FEMALE;
    int32_t finalBoundary = 0;
};

// Selects the pattern table, the level column and the default pitch of
// the current voice's sex.
void PrsSelectSex(PrsCan& c);
int PrsLevel(const PrsCan& c, int level);

// --- word reader ------------------------------------------------------
// Reads one SYC_PRO payload into the word record lastWord (opened by the
// caller) and the canvas. 1, or 0 when the item is refused.
int ReadProsodicWord(PrsCan& c, std::span<const uint8_t> payload);
void PrsPushMark(PrsCan& c, uint8_t code);
void PrsPushPhone(PrsCan& c, uint8_t code);
// Empties canvas, words, held items and output, then puts the leading
// boundary.
void PrsResetCanvas(PrsCan& c);

// --- syllables ----------------------------------------------------------
// Numbers entries start..end of one word; returns its last syllable index.
int Syllabify(PrsCan& c, int start, int end);

// --- durations ----------------------------------------------------------
// Counts word w's syllables into the rhythm groups (the sentence run calls
// it for each word, first to last, after clearing the groups).
void PrsClearGroups(PrsCan& c);
void PrsCountGroup(PrsCan& c, int w);
void ComputeDurations(PrsCan& c);
// Tempo factor of group g (first or later), as ComputeDurations sets it.
double PrsTempoFactor(const PrsCan& c, int g);

// --- pitch and emission -----------------------------------------------
void ComputePitchAndEmit(PrsCan& c);
// Appends one item to the output list (released with a report when full).
void QueueOutput(PrsCan& c, SycItem item);
// The SYC_PHO payload of a one- or two-part phone (12 or 16 bytes).
struct PhonePart {
    int ms = 0;
    int change = 0;
};
std::array<uint8_t, 16> PhonePayload(const char code[2], int startPitch,
                                     std::span<const PhonePart> parts);
// A pitch change as one signed byte: clamped to -128..127.
int8_t PitchChangeByte(int change);

// --- the whole sentence ---------------------------------------------------
void PrsRunSentence(PrsCan& c);

} // namespace fra_prs
