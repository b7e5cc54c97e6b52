// Private-profile (ini) files with the Windows profile semantics, used for
// Clipora.ini and, through registry.h, for the engine's registry keys.
//
// Reading: a section line is '[' name ']' (blanks around the name ignored);
// a key line is name '=' value, both trimmed of blanks and tabs, and a value
// wholly inside a pair of the same quotes (" or ') loses them. Lines that
// begin with ';', lines without '=' and lines before the first section are
// not keys. Section and key names compare without regard to ASCII case.
// The first section of a name is the only one looked at, and its first key
// of a name wins. A missing key gives the default with trailing blanks cut.
//
// Writing changes the first matching key in place (or adds it at the end of
// the first matching section, or a new section at the end of the file) and
// keeps every other line byte for byte, with the file's own line ends. The
// file is replaced atomically, so a failed write loses nothing stored.
//
// Reads go through a per-process cache of parsed files (Profile::shared),
// so the many look-ups of one start parse each file once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::settings {

class Profile {
  public:
    static Profile parse(std::string_view text);
    // An absent file reads as an empty profile; one that cannot be read as
    // none.
    static std::optional<Profile> load(const std::filesystem::path& file);
    // The same, read once per process and shared: a later call costs one
    // stat while the file stays as it was, and reads it again once it has
    // changed (a save by this process drops it at once).
    static std::shared_ptr<const Profile> shared(const std::filesystem::path& file);

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    // Sets a key; with no value, removes the key. Returns whether anything changed.
    bool set(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    // Adds an empty section when none of that name exists.
    bool add_section(std::string_view section);
    bool remove_section(std::string_view section);

    std::string text() const;
    bool save(const std::filesystem::path& file) const;

  private:
    // [first, end) of the first section of that name, first = its header.
    bool find_section(std::string_view section, std::size_t& first, std::size_t& end) const;
    std::vector<std::string> lines_;
    bool crlf_ = false;
    bool final_newline_ = true;
};

bool equal_no_case(std::string_view a, std::string_view b);

// GetPrivateProfileString: the value, or `def` with trailing blanks cut.
std::string get_profile_string(const std::filesystem::path& file, std::string_view section,
                               std::string_view key, std::string_view def);
// The same into a buffer of `size` bytes: at most size - 1 characters and a
// terminating zero; returns the number of characters copied.
std::size_t get_profile_string(const std::filesystem::path& file, std::string_view section,
                               std::string_view key, std::string_view def, char* buffer,
                               std::size_t size);
// GetPrivateProfileInt: a missing or empty value gives `def`; otherwise the
// leading decimal number (an optional sign, then digits), 0 when there is none.
int get_profile_int(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, int def);
// WritePrivateProfileString: no key removes the section, no value the key.
bool write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::optional<std::string_view> key,
                          std::optional<std::string_view> value);

} // namespace platform::settings
