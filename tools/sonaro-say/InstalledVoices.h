// The voices installed for the engine: the voice sections of the tools
// settings file ("Orvane TTS Tools.ini" in the engine's configuration
// folder) whose command line names a voice file, with the name, language
// field and sex of that file's first voice. Read by sonaro-say for
// --list-voices and to pick the voice's code page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct InstalledVoice {
    std::string section;   // the settings section, the name given to -v
    std::string name;      // the voice file's first voice
    std::string language;  // its language field, e.g. "en.USA.iso8859-1"
    char sex = 'M';        // 'M' or 'F'
    uint32_t rate = 16000; // of its signal coding field ("l.16000")
};

// The voices of the settings file in `configDir`, in file order.
std::vector<InstalledVoice> ListInstalledVoices(const std::filesystem::path& configDir);

// One voice section of that file, read alone (sonaro-say's start reads no
// other voice's file); nullopt when it names no readable voice file.
std::optional<InstalledVoice> FindInstalledVoice(const std::filesystem::path& configDir,
                                                 const std::string& section);

// The first voice line of a voice file: name, language field, sex.
std::optional<InstalledVoice> ReadFirstVoice(const std::filesystem::path& voiceFile);

// The /v argument of an engine command line (double quotes taken off), or
// empty.
std::string VoiceFileOf(const std::string& commandLine);
