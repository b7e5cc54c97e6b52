// Registry keys over ini files; see registry.h for the mapping of key paths
// to files and of subkeys to sections.
#include "platform/settings/registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/settings/profile.h"

namespace platform::settings {

namespace {

// A variable set to an empty string counts the same as an unset one, so callers test only for an
// empty path before they try the next place.
std::filesystem::path env_path(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    return std::filesystem::path(v);
}

// An existing folder keeps its permissions; only a folder created here is narrowed to its owner.
// Failures come back through the error code, so open() can answer with none instead of throwing.
bool make_dirs(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    ::chmod(dir.c_str(), 0700);
    return true;
}

} // namespace

std::filesystem::path xdg_config_home() {
    auto x = env_path("XDG_CONFIG_HOME");
    // A relative path would depend on the current directory, so it is passed over in favour of
    // HOME.
    if (!x.empty() && x.is_absolute()) return x;
    auto home = env_path("HOME");
    if (home.empty()) return {};
    return home / ".config";
}

std::filesystem::path engine_config_dir() {
    auto d = env_path(kConfigDirEnv);
    if (!d.empty()) return d;
    auto x = xdg_config_home();
    if (x.empty()) return {};
    return x / "Sonaro";
}

std::filesystem::path key_file(std::string_view key_path) {
    std::string_view last;
    std::size_t pos = 0;
    for (;;) {
        std::size_t bs = key_path.find('\\', pos);
        std::string_view part =
            key_path.substr(pos, bs == key_path.npos ? key_path.npos : bs - pos);
        // Every part is checked, not just the last one that names the file. The explicit length 2
        // keeps the zero byte in the search set; a plain literal would end before it.
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of(std::string_view("/\0", 2)) != part.npos)
            return {};
        last = part;
        if (bs == key_path.npos) break;
        pos = bs + 1;
    }
    auto dir = engine_config_dir();
    if (dir.empty()) return {};
    return dir / (std::string(last) + ".ini");
}

std::optional<RegistryKey> RegistryKey::open(std::string_view key_path, std::string_view section,
                                             bool write) {
    // A bracket or line break in the name would corrupt the header line that add_section writes.
    if (section.empty() || section.find_first_of("[]\r\n") != section.npos) return std::nullopt;
    auto file = key_file(key_path);
    if (file.empty()) return std::nullopt;
    auto shared = Profile::shared(file);
    if (!shared) return std::nullopt;
    if (!shared->has_section(section)) {
        // The cached profile is shared and const, so the new section goes into a private copy.
        // This runs for read-only opens too.
        Profile p = *shared;
        if (!make_dirs(file.parent_path())) return std::nullopt;
        p.add_section(section);
        if (!p.save(file)) return std::nullopt;
    }
    RegistryKey k;
    k.file_ = std::move(file);
    k.section_ = std::string(section);
    k.write_ = write;
    return k;
}

std::optional<std::string> RegistryKey::value(std::string_view name) const {
    // Looked up afresh on each call, so a handle sees what another handle has written since it was
    // opened.
    auto p = Profile::shared(file_);
    if (!p) return std::nullopt;
    return p->get(section_, name);
}

bool RegistryKey::set_value(std::string_view name, std::string_view text) {
    // An '=' would end the name early when the line is read back, and a line break would start a
    // new line.
    if (!write_ || name.empty() || name.find_first_of("=\r\n") != name.npos ||
        text.find_first_of("\r\n") != text.npos)
        return false;
    return write_profile_string(file_, section_, name, text);
}

int scan_setting_int(std::string_view text, int def) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return def;
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Pinning at INT_MAX + 1 keeps long digit runs from overflowing, yet still lets a negative
        // number reach INT_MIN, which is -(INT_MAX + 1).
        if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1;
    }
    n = neg ? -n : n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

} // namespace platform::settings
