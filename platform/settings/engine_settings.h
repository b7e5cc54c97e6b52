// The engine's settings: the two key paths, their sections and values with
// the defaults that stand when a value is missing, and the readers that
// apply them. Read by the engine's start (voice, data folder, command line,
// trace file, dictionary frequency) and by the audio output (WAVEOUT and
// "Server Configuration").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::settings {

inline constexpr std::string_view kToolsKey = "SOFTWARE\\Orvane Text To Speech\\Orvane TTS Tools";
inline constexpr std::string_view kSapiEngineKey =
    "SOFTWARE\\Orvane Text To Speech\\Orvane TTS SAPI Engine";

inline constexpr std::string_view kNoVoiceSection = "NO_VOICE_SECTION";

struct SettingDefault {
    std::string_view key;     // key path
    std::string_view section; // empty: any voice section
    std::string_view value;
    std::string_view fallback; // the default, as text
    std::size_t size;          // the reader's buffer in bytes, terminator included
};

inline constexpr SettingDefault kEngineSettingDefaults[] = {
    {kToolsKey, "Kestra", "DefVoice", kNoVoiceSection, 50},
    {kToolsKey, "Kestra", "CustomCmdLine", "", 512},
    {kToolsKey, "KestraPath", "DataCommon", "null", 260},
    {kToolsKey, "KestraPath", "Error", "null", 260},
    {kToolsKey, "", "Data", "null", 260},
    {kToolsKey, "", "CustomCmdLine", "", 512},
    {kToolsKey, "SpeechParam", "DicoFreq", "0", 30},
    {kSapiEngineKey, "Server Configuration", "BookmarkExt", "1", 30},
    {kSapiEngineKey, "WAVEOUT", "DBufSize", "32768", 30},
    {kSapiEngineKey, "WAVEOUT", "FifoSize", "-1", 30},
    {kSapiEngineKey, "WAVEOUT", "Debug", "0", 30},
    {kSapiEngineKey, "WAVEOUT", "CyclFifo", "1", 30},
    {kSapiEngineKey, "WAVEOUT", "FifoFill", "0", 30},
    {kSapiEngineKey, "WAVEOUT", "CtrlPhoSync", "0", 30},
    {kSapiEngineKey, "WAVEOUT", "OptimDataSet", "0", 30},
    {kSapiEngineKey, "WAVEOUT", "Pacing", "1", 30},
    {kSapiEngineKey, "WAVEOUT", "PacingChannel", "-1", 30},
};

// The row for a value; a section of the tools key that is not Kestra,
// KestraPath or SpeechParam is a voice section.
std::optional<SettingDefault> engine_setting_default(std::string_view key, std::string_view section,
                                                     std::string_view value);

// ReadSettingString over the registry stand-in: the value, or `def` when
// the key cannot be opened or holds no such value; at most size - 1 bytes.
std::string read_setting_string(std::string_view key, std::string_view section,
                                std::string_view value, std::string_view def, std::size_t size);
// ReadSettingInt over the registry stand-in: the value scanned "%d", or
// `def` when missing or when it does not scan.
int read_setting_int(std::string_view key, std::string_view section, std::string_view value,
                     int def);

// The same with the default and size of the table above (a value not in
// the table reads with an empty default and 260 bytes).
std::string read_engine_string(std::string_view key, std::string_view section,
                               std::string_view value);
int read_engine_int(std::string_view key, std::string_view section, std::string_view value);

} // namespace platform::settings
