// The synthesis dictionary: what the synthesis tasks (tds, rgl) share about
// a voice's sound dictionary. Finding and reading its descriptor through the
// voice directory and the "DescDir" resources, the descriptor values the
// tasks copy, the compressed base of a frame-coded dictionary (open, load
// with its decoder, unload), the decoding of one unit's raw signal by the
// dictionary's coding (8-bit log codings, A-law, compressed frames), and the
// phoneme look-up of the synchronisation records.
//
// Raw signals come from files and items: every decoding is bounded by the
// bytes it is given; bytes missing at the end of a piece decode as 0.
// Synthesis thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cmp16sbf/CompressedBase.h"
#include "stad/SycStatic.h"

struct SykTask;

constexpr int SYN_EXIT = 1776; // signal access failure
constexpr const char* SYN_DEFAULT_DESCRIPTOR = "dph08std.dsc";
constexpr const char* SYN_LAST_DIRECTORY = "c:\\newdic";

// The descriptor values the synthesis tasks keep.
struct SynDescriptor {
    SycStad entry;
    int32_t pitchMin = 0, pitchMed = 0, pitchMax = 0, speed = 0, energy = 0;
    // The seven values from the sample frequency to the field after the coding.
    int32_t rate = 0, sampleBytes = 0, codingSet = 0, sampleBits = 0, byteOrder = 0, coding = 0,
            one = 0;
    int32_t unitType = 0, compression = 0, parts = 0;
    const uint8_t* record() const { return entry ? entry.data() : nullptr; }
};

// Finds ("-" or empty: the default descriptor) and reads a descriptor in
// the init zone, searching the voice directory, `dataArg`, the resource
// Syc.Synthe.V1.DescDir (else Syc.Synthe.DescDir) and the last directory.
// False after the messages naming `taskName`.
bool SynFindDescriptor(const char* name, const char* dataArg, const char* taskName,
                       SynDescriptor* out);
// The descriptor's directory: its path up to the last separator.
std::string SynDirectory(const SynDescriptor& d);
// The segmentation file name of part i (frame-coded polyphones and the
// later descriptor format keep it in another slot).
const char* SynSegmentationName(const SynDescriptor& d, int part);

// Compressed base of a frame-coded dictionary (coding 80).
std::unique_ptr<CompressedBase> SynOpenCompressed(const SynDescriptor& d, const char* taskName);
// Loads and prepares it; 0 after the message naming voice (index).
int SynLoadCompressed(CompressedBase* base, int voice);

// 8-bit codings.
int16_t SynMuLawSample(uint8_t code); // coding 1: code c -> -m[c], 128 + c -> +m[c]
int16_t SynALawSample(uint8_t code);  // coding 2: ITU-T G.711 A-law

// Decodes the raw signal of one unit whose last mark is `lastMark` into
// `out` (the frame's own signal). Coding 80 decodes whole frames from
// `firstFrame` and drops the `skip` first samples; `shortByOne` is the rule
// of a Brazilian standard voice. Returns 0 or SYN_EXIT after a message.
// Coding 3 needs no decoding and is not handled here. With `where`, each
// failure report is headed by that task's location.
int SynDecodeUnit(int coding, std::span<const uint8_t> raw, int32_t lastMark, int skip,
                  int32_t firstFrame, CompressedBase* base, bool shortByOne,
                  std::vector<int16_t>* out, const SykTask* where = nullptr);

// Synchronisation data of a phoneme from the voice's phoneme table.
struct SynPhoneSync {
    int index = -1; // -1 when absent
    uint16_t codes[2] = {0, 0};
    uint8_t values[16] = {};
};
SynPhoneSync SynPhoneSyncData(const uint8_t* phonemeTable, const char* code);
