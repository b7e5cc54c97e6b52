// Channel definitions (canaux.dsc, canaux16.dsc): for one process section,
// the tasks of the IN, SYN and OUT sets, their scheduling, the external
// lines, the voices each set handles and the tasks' parameters; the module
// version list built from the module table; and small services of the same
// component (SycPutData, SycPutSgm, the letter tests of DOS-coded text).
//
// The parsed description is a 10,376-byte record in static-data zone 1
// (the channel file's access entry data, so it is part of an image):
//   0      module-voice table: 64 rows x 36 voice flags (32-bit each)
//   9216   64 module ids (-1 for a free row)
//   9472   number of rows (64)
//   9476   three sets (IN, SYN, OUT) of 300 bytes:
//            0 declared, 4 channel count, 8 scheduling, 12 task count,
//            16 32 module ids, 144 line name offset (0: empty),
//            148 line method, 152 36 voice flags, 296 parameter offset (0: none)
// All fields are signed 32-bit little-endian; text offsets are from zone
// 1's base. The run gets the description as a SykChannelPlan.
//
// Voices must be loaded first: the "vox" lines name voices. Called from the
// run's init on the synthesis thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "syk/SykRun.h"
#include "syk/SykTask.h"

constexpr const char* SYC_CHANNELS_DEFAULT_NAME = "canaux.dsc";
constexpr int SYC_CHANNEL_LINE_MAX = 512;
constexpr int SYC_CHANNEL_LINE_NAME_MAX = 127; // longer line names are reported

constexpr int CHAN_OFF_MODVOICE = 0;
constexpr int CHAN_OFF_MODIDS = 9216;
constexpr int CHAN_OFF_NROWS = 9472;
constexpr int CHAN_OFF_SETS = 9476;
constexpr int CHAN_SET_SIZE = 300;
constexpr int CHAN_SET_DECLARED = 0;
constexpr int CHAN_SET_CHANNELS = 4;
constexpr int CHAN_SET_SCHED = 8;
constexpr int CHAN_SET_NTASKS = 12;
constexpr int CHAN_SET_MODULES = 16;
constexpr int CHAN_SET_LINE = 144;
constexpr int CHAN_SET_METHOD = 148;
constexpr int CHAN_SET_VOICES = 152;
constexpr int CHAN_SET_PARAMS = 296;
constexpr int SYC_CHANNEL_DESC_SIZE = 10376;
static_assert(CHAN_OFF_MODIDS == MAX_SYC_MODULE * SYK_VOICE_FLAGS * 4);
static_assert(CHAN_SET_PARAMS + 4 == CHAN_SET_SIZE);
static_assert(CHAN_OFF_SETS + 3 * CHAN_SET_SIZE == SYC_CHANNEL_DESC_SIZE);

// One module table row in the version list.
struct SycModuleVersion {
    std::string taskName;
    std::string version; // empty when the row gives none
    std::string rest;    // date and description
    int32_t moduleId = 0;
};

// Builds the version list from the table's name texts (also done by
// SycLoadChannels) and returns it.
const std::vector<SycModuleVersion>& SycBuildModuleVersions(std::span<const SycModule> modules);
const std::vector<SycModuleVersion>& SycModuleVersions();
// Prints the version list at level 9, after the kernel line.
void SycPrintVersions();

// Loads and parses the channel file (empty name: resource Syc.CanauxDsc,
// else "canaux.dsc") for the process section `process` (null or empty: the
// file from its top). Returns the description in zone 1, or null after a
// level-5 message.
const uint8_t* SycLoadChannels(const char* process, const char* file,
                               std::span<const SycModule> modules);
// The description as the run takes it.
void SycChannelPlanFrom(const uint8_t* desc, SykChannelPlan* plan);
// The run's loader hook: SycLoadChannels with options p and c, then the plan.
bool SycLoadChannelPlan(const SykOptions& opts, std::span<const SycModule> modules,
                        SykChannelPlan* plan);
// Puts the item (kind, length, data) with SycPut; returns its result.
int SycPutData(int kind, void* data, int length, SykTask* task);
// Puts a SYC_SGM mark of sub-kind 48 (PHR) numbered *counter, then
// advances the counter, which goes from 32,766 back to 0.
int SycPutSgm(SykTask* task, int* counter);

// Letters of DOS code page 850 text: the default locale's letters and the
// codes 129, 130, 154, 160 to 165 (u, e acute, U umlaut, a i o u acute, n
// and N tilde). Vowels: a e i o u and 129, 130, 160 to 163.
bool IsLetterOem(int c);
bool IsVowelOem(int c);
