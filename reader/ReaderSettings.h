// The reader's settings file Clipora.ini, in the XDG config folder, read
// and written with the Windows profile semantics (platform/settings).
// Every key is read with an empty default, so a missing key and an empty
// value are alike; a present value converts like atoi. Keys of [Options]
// are read into 80 characters, keys of [Flag] into 10. Each change is
// written at once, one key at a time.
//
// Callers: CliporaDialog (LoadSettings, the setters and toggles).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace clipora {

inline constexpr const char* kSettingsFile = "Clipora.ini";
inline constexpr const char* kOptions = "Options";
inline constexpr const char* kFlag = "Flag";

class ReaderSettings {
  public:
    // The default file: $XDG_CONFIG_HOME (else ~/.config)/Clipora.ini.
    ReaderSettings();
    explicit ReaderSettings(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }

    // The value as atoi would give it, none when the key is missing or empty.
    std::optional<int> read(std::string_view section, std::string_view key) const;
    bool write(std::string_view section, std::string_view key, std::string_view value) const;
    bool write(std::string_view section, std::string_view key, int value) const;

  private:
    std::filesystem::path file_;
};

// atoi: an optional sign and leading digits; 0 when there are none.
int atoiLike(std::string_view s);

} // namespace clipora
