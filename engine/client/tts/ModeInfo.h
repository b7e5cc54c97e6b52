// The engine library's modes: one per row of the engine's voice mode
// table (engine/GLOBAL/APPL/VOX), described as the mode records the
// enumerator hands out, with the sample rate of the mode and the voice
// selector that REQ_INIT is given for it.
//
// Callers: TtsEngine.cpp (enumerator and Select) and the tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sapi/sapi.h"

namespace sonaro::tts {

using namespace platform::sapi;

inline constexpr const char* kMfgName = "Orvane";
inline constexpr const char* kProductName = "Sonaro";
// The engine's own id in every mode record.
inline constexpr GUID kEngineId = guid("{EB056AD0-3EBA-11D3-97DB-00105A40EA60}");

int mode_count();
// Row `row` of the table as a mode record; false beyond the table.
bool mode_info(int row, TTSMODEINFOA& out);
// The row whose mode id is `mode`, or -1.
int mode_row(const GUID& mode);
// 8000, 11025 or 16000, from the mode's voice id.
std::uint32_t mode_rate(int row);
// Windows language id from the mode's display name, 0 when unknown.
WORD mode_language(int row);
// What REQ_INIT selects the mode with: the voice id when the engine's
// settings hold a voice section of that name, else the table row "@N|ID".
std::string mode_selector(int row);
// Whether the engine has what the mode's voice needs: with a voice
// section, the channel, voice and image files its command line names, or
// else its data folder holding the channel and voice files the engine
// opens; without one, the mode's static-data image in the folder the
// engine starts in. The enumerator offers only modes that have it.
bool mode_has_data(int row);

} // namespace sonaro::tts
