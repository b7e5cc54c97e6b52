// An engine and audio library for the dialog's tests only: a ModuleLoader
// that hands out in-process class factories instead of loading Sonaro.so
// and Audrel.so. The fake engine offers the modes the test lists, records
// every call, and calls the sink only when the test says so (audioStart,
// visual, audioStop), so the dialog's states can be walked one by one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SpeechEngine.h"

namespace fake {

using namespace platform::sapi;

struct EngineState {
    std::vector<TTSMODEINFOA> modes; // offered by the enumerator
    bool failSelect = false;
    std::vector<GUID> refusedModes; // Select fails for these only
    bool failTextData = false;
    bool missingAudioLibrary = false;
    WORD pitch = 100;
    DWORD speed = 150;
    DWORD volume = 0x10000 + 500; // the low 16 bits are kept
    int selects = 0, registers = 0, unregisters = 0, resets = 0, releasesOfCentral = 0;
    std::vector<std::string> texts;
    std::vector<std::pair<WORD, DWORD>> pitchSpeedSets;
    ITTSNotifySinkA* sink = nullptr;
    GUID selected{};
};

EngineState& state();
void reset();

// A mode record as the engine library would give it.
TTSMODEINFOA mode(const char* guid, const char* speaker, WORD language = LANG_PORTUGUESE_BR);
// All 18 of the reader's modes with the speakers of the voice table.
std::vector<TTSMODEINFOA> allReaderModes();

// The sink calls the engine makes while speaking.
void audioStart();
void visual(const TTSMOUTH& m);
void audioStop();

std::unique_ptr<clipora::ModuleLoader> loader();

} // namespace fake
