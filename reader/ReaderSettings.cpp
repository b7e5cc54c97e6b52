// Clipora.ini through the profile functions. See ReaderSettings.h.
#include "ReaderSettings.h"

#include <cctype>

#include "platform/settings/profile.h"
#include "platform/settings/registry.h"

namespace clipora {

// Looks up and stores single keys of one settings file whose path is fixed at construction. A read
// fetches the text with an empty default and converts it through atoiLike; a write hands on the
// text, or a number turned into text. Without a config folder the path stays empty, and then reads
// give none and writes give false.
ReaderSettings::ReaderSettings() {
    const auto dir = platform::settings::xdg_config_home();
    if (!dir.empty()) file_ = dir / kSettingsFile;
}

int atoiLike(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i++] - '0');
        // Capping inside the loop keeps v from overflowing however many digits follow. The cap is
        // one above the int maximum so that "-2147483648" still converts exactly; "99999999999"
        // ends as 2147483647 through the check below.
        if (v > 2147483648LL) v = 2147483648LL;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<int>(v);
}

std::optional<int> ReaderSettings::read(std::string_view section, std::string_view key) const {
    if (file_.empty()) return std::nullopt;
    char buffer[80] = {};
    const std::size_t size = section == kFlag ? 10 : 80;
    const std::size_t n =
        platform::settings::get_profile_string(file_, section, key, "", buffer, size);
    // Only empty text gives none; text without leading digits, such as "abc", gives 0.
    if (n == 0) return std::nullopt;
    return atoiLike(std::string_view(buffer, n));
}

bool ReaderSettings::write(std::string_view section, std::string_view key,
                           std::string_view value) const {
    if (file_.empty()) return false;
    return platform::settings::write_profile_string(file_, section, key, value);
}

bool ReaderSettings::write(std::string_view section, std::string_view key, int value) const {
    return write(section, key, std::to_string(value));
}

} // namespace clipora
