// Look-up of the engine's setting defaults and the readers built on the
// registry stand-in; see engine_settings.h.
#include "platform/settings/engine_settings.h"

#include "platform/settings/profile.h"
#include "platform/settings/registry.h"

namespace platform::settings {

namespace {

// Resolves a setting in two steps: the table row supplies a default and a buffer size, then a
// stored value replaces the default and is cut to that size. Numbers take the same road as text,
// and the result is scanned at the end.
bool is_fixed_tools_section(std::string_view s) {
    return equal_no_case(s, "Kestra") || equal_no_case(s, "KestraPath") ||
           equal_no_case(s, "SpeechParam");
}

} // namespace

std::optional<SettingDefault> engine_setting_default(std::string_view key, std::string_view section,
                                                     std::string_view value) {
    // The fixed sections are kept out so that "KestraPath" with "Data" finds no row instead of
    // borrowing the voice one.
    bool voice = equal_no_case(key, kToolsKey) && !is_fixed_tools_section(section);
    for (const auto& row : kEngineSettingDefaults) {
        if (!equal_no_case(row.key, key) || !equal_no_case(row.value, value)) continue;
        if (row.section.empty() ? voice : equal_no_case(row.section, section)) return row;
    }
    return std::nullopt;
}

std::string read_setting_string(std::string_view key, std::string_view section,
                                std::string_view value, std::string_view def, std::size_t size) {
    std::string out(def);
    if (auto k = RegistryKey::open(key, section, false)) {
        if (auto v = k->value(value)) out = *v;
    }
    // Tested before size - 1 is formed, which would wrap round at zero. The size counts a
    // terminator, so 30 leaves 29 bytes.
    if (size == 0) return {};
    if (out.size() > size - 1) out.resize(size - 1);
    return out;
}

int read_setting_int(std::string_view key, std::string_view section, std::string_view value,
                     int def) {
    // The default travels as text and is scanned back; 29 characters are ample for a 32-bit int,
    // whose longest text, "-2147483648", has 11.
    std::string text = read_setting_string(key, section, value, std::to_string(def), 30);
    return scan_setting_int(text, def);
}

std::string read_engine_string(std::string_view key, std::string_view section,
                               std::string_view value) {
    auto d = engine_setting_default(key, section, value);
    return read_setting_string(key, section, value, d ? d->fallback : "", d ? d->size : 260);
}

int read_engine_int(std::string_view key, std::string_view section, std::string_view value) {
    auto d = engine_setting_default(key, section, value);
    // The row's text is scanned first, so "-1" for FifoSize becomes the number -1; without a row
    // the default is 0.
    int def = d ? scan_setting_int(d->fallback, 0) : 0;
    return read_setting_int(key, section, value, def);
}

} // namespace platform::settings
