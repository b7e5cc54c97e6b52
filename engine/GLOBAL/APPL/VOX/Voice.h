// Voices: the voice file (voix.dsc), the voice record SycVoice, the loader
// VoiceLoad with its SycLoadStad reader ReadVoiceFile, the look-ups
// VoiceFind and VoiceGet, the voice directory, and the built-in voice mode
// table through which the engine start turns a voice-mode number into the
// static-data image to map.
//
// Storage: the 36 voice records (1,104 bytes each, signed 32-bit
// little-endian fields at fixed offsets) and the 260-byte voice directory
// lie in static-data zone 1 and are released after the init phase; the 36
// name slots (16 bytes) lie in zone 0 and stay for the run. A record's name
// is an offset from zone 0's base (0: no voice), so the table survives an
// image. Count, default voice and the name table are process state, set by
// VoiceLoad. Everything runs on the synthesis thread.
#pragma once

#include <cstdint>

#include "stad/SycStatic.h"
#include "syk/SykRun.h"

constexpr int MAX_SYC_VOX = 36;
constexpr int SYC_VOX_NAME_MAX = 15;
constexpr int SYC_VOX_LINE_MAX = 512;
constexpr int SYC_VOX_PATH = 260;

// SycVoice record layout.
constexpr int VOX_OFF_NAME = 0;
constexpr int VOX_OFF_LANGUAGE = 4;
constexpr int VOX_OFF_COUNTRY = 8;
constexpr int VOX_OFF_CODEPAGE = 12;
constexpr int VOX_OFF_UNUSED = 16;    // 260 bytes, zero
constexpr int VOX_OFF_USERDICT = 276; // 260
constexpr int VOX_OFF_SEX = 536;
constexpr int VOX_OFF_PITCH_MIN = 540;
constexpr int VOX_OFF_PITCH_MED = 544;
constexpr int VOX_OFF_PITCH_MAX = 548;
constexpr int VOX_OFF_PHONE_RATE = 552;
constexpr int VOX_OFF_PAUSE_RATE = 556;
constexpr int VOX_OFF_ENERGY = 560;
constexpr int VOX_OFF_PROSODY = 564;
constexpr int VOX_OFF_RULES = 568;      // 260
constexpr int VOX_OFF_DESCRIPTOR = 828; // 260
constexpr int VOX_OFF_CODING = 1088;
constexpr int VOX_OFF_RATE = 1092;
constexpr int VOX_OFF_NUMBER = 1096;
constexpr int VOX_OFF_FLAG = 1100;
constexpr int SYC_VOICE_SIZE = 1104;
static_assert(VOX_OFF_FLAG + 4 == SYC_VOICE_SIZE);
static_assert(VOX_OFF_DESCRIPTOR + SYC_VOX_PATH == VOX_OFF_CODING);

// Language ids of the whole engine.
constexpr int SYC_LANG_UNKNOWN = 0, SYC_LANG_FRENCH = 1, SYC_LANG_GERMAN = 2, SYC_LANG_ITALIAN = 3,
              SYC_LANG_ENGLISH = 4, SYC_LANG_SPANISH = 5, SYC_LANG_DANISH = 8, SYC_LANG_RUSSIAN = 9,
              SYC_LANG_BRAZILIAN = 10, SYC_LANG_POLISH = 11, SYC_LANG_ARABIC = 12,
              SYC_LANG_DUTCH = 13;

// Signal codings.
constexpr int SYC_CODING_MULAW = 1, SYC_CODING_ALAW = 2, SYC_CODING_LINEAR = 3, SYC_CODING_HDU = 31,
              SYC_CODING_HDL = 33, SYC_CODING_P40 = 40, SYC_CODING_P48 = 48, SYC_CODING_FLOAT = 100,
              SYC_CODING_G721 = 101, SYC_CODING_G722 = 102, SYC_CODING_HNM = 120;

// One voice record decoded (a copy; the record itself stays in zone 1).
struct SycVoice {
    int32_t nameOffset = 0; // from zone 0's base; 0: no voice
    int32_t language = 0;
    int32_t country = 0;
    int32_t codePage = 127;
    char userDict[SYC_VOX_PATH] = {}; // "" for none
    int32_t sex = 0;                  // 0 female, 1 male
    int32_t pitchMin = 0, pitchMed = 0, pitchMax = 0;
    int32_t phoneRate = 0, pauseRate = 0;
    int32_t energy = 0;
    int32_t prosody = 0; // SYC_C_PRO value
    char rules[SYC_VOX_PATH] = {};
    char descriptor[SYC_VOX_PATH] = {};
    int32_t coding = 0, rate = 0, number = 0, flag = 0;
};

// Reads the voice file (null or empty name: resource Syc.VoxDsc, else
// "voix.dsc"). 1 when at least one voice is defined, else 0.
int VoiceLoad(const char* name);
// The run's loader hook: VoiceLoad with option v.
bool VoiceLoader(const SykOptions& opts);
// The SycLoadStad reader of the voice file (arg: the zone, always 1).
int ReadVoiceFile(int zone, SycStad entry, void* user);

// Index of the voice of that name (exact bytes); the default voice for a
// null or empty name; -1 when unknown.
int VoiceFind(const char* name);
// The voice's name; the default voice's for a negative index; "no_voice"
// at or beyond the count.
const char* VoiceGet(int index);

int VoiceCount();
int VoiceDefault();
// The raw table (36 records) in zone 1; null before a load and once zone
// 1 is released (modules copy what they need in their init hooks). Names,
// count and default voice stay valid for the run.
const uint8_t* VoiceTable();
// Decodes record `index`; false when there is no table or no such voice.
bool VoiceRecord(int index, SycVoice* out);
// The directory in which tasks search a voice's data files (no trailing
// separator); "" before a load and once zone 1 is released.
const char* VoiceDirectory();
// Forgets every voice (start of a run, tests).
void VoiceReset();

// Field parsers of a voice line (also used by tests and tools): each
// returns false for an unknown word.
bool VoiceParseLanguage(const char* field, int* language, int* country, int* codePage,
                        char* languageWord, int wordSize);
bool VoiceParseProsody(const char* word, int* model);
bool VoiceParseCoding(const char* field, int* coding, int* rate, int* number, int* flag,
                      char* badPart, int badSize);

// The built-in voice modes (70 rows).
struct VoiceModeEntry {
    char modeId[39];      // GUID text with braces, as listed
    char voiceId[45];     // short name in capitals, rate "08"/"11"/"16", "CT" for variants
    char dataFile[84];    // static-data image of that mode (".dat", ".dct" for variants)
    char displayName[80]; // "Orvane <language> (<name> <rate>Khz)"
    char shortName[36];
};
constexpr int VOICE_MODE_COUNT = 70;
extern const VoiceModeEntry VoiceModeTable[VOICE_MODE_COUNT];
// Row `number`, or null beyond the table (above 69 or negative).
const VoiceModeEntry* VoiceModeGet(int number);
