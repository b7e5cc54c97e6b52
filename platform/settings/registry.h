// The engine's registry keys as ini files. A key path below
// HKEY_LOCAL_MACHINE such as "SOFTWARE\Orvane Text To Speech\Orvane TTS
// Tools" is the file named after its last part ("Orvane TTS Tools.ini") in
// the engine's configuration folder; each subkey of it (Kestra, KestraPath,
// a voice section, WAVEOUT ...) is a section of that file, and each value a
// key, held as text.
//
// The folder is $SONARO_CONFIG_DIR when set, else $XDG_CONFIG_HOME/Sonaro,
// else $HOME/.config/Sonaro. Key paths with an empty part, '.' or '..', or
// a '/' are refused, so no value can name a file outside that folder.
//
// Callers: the engine's settings readers (ReadSettingString, ReadSettingInt,
// OpenSettingsKey) and the audio output's tuning.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::settings {

inline constexpr const char* kConfigDirEnv = "SONARO_CONFIG_DIR";

// The folder, or empty when neither variable nor a home is known.
std::filesystem::path engine_config_dir();
// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is known.
std::filesystem::path xdg_config_home();

// The file of a key path, or empty when the path is refused.
std::filesystem::path key_file(std::string_view key_path);

class RegistryKey {
  public:
    // OpenSettingsKey: opens the subkey `section` of `key_path`, creating it
    // (folder, file and section) when missing. None when it can neither be
    // found nor created.
    static std::optional<RegistryKey> open(std::string_view key_path, std::string_view section,
                                           bool write);

    // The value as text; none when missing.
    std::optional<std::string> value(std::string_view name) const;
    // Fails on a key opened without write access or a file that cannot be
    // written.
    bool set_value(std::string_view name, std::string_view text);

  private:
    std::filesystem::path file_;
    std::string section_;
    bool write_ = false;
};

// %d scan of a setting read as text: leading blanks, an optional sign and
// digits; a text that does not start so gives `def`.
int scan_setting_int(std::string_view text, int def);

} // namespace platform::settings
