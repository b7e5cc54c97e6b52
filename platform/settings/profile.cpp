// The profile file: kept as its original lines so that a write changes only
// the line it must; see profile.h for the reading rules.
#include "platform/settings/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::settings {

namespace {

// Treats an INI-style text as a list of lines and works out headers and keys anew at each look-up.
// Reads go through Profile::shared, which hands out a parsed profile from a mutex-guarded map
// while stat still shows the same file. Writes take a private copy through load, change its lines,
// and let save replace the file and drop the map entry. The line range from find_section is what
// get, set and remove_section work on. A file that cannot be read gives readers their default but
// makes a write fail.
std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// Only ASCII letters are folded, whatever the locale; bytes of a national code page must match
// exactly.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The section name of a header line, or none.
std::optional<std::string_view> section_of(std::string_view line) {
    std::string_view t = trim(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    t.remove_prefix(1);
    std::size_t close = t.find(']');
    // A header without its bracket still counts: "[Main" names Main. Text after the bracket is
    // ignored, and "[]" is a header with an empty name, not none.
    return trim(close == std::string_view::npos ? t : t.substr(0, close));
}

// Both are views into the line given to key_of and end with it.
struct KeyLine {
    std::string_view key, value;
};

std::optional<KeyLine> key_of(std::string_view line) {
    std::string_view t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view v = trim(t.substr(eq + 1));
    // One matching pair of quotes comes off after trimming, so blanks inside them survive. The
    // size test keeps a lone quote from serving as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return KeyLine{trim(t.substr(0, eq)), v};
}

} // namespace

bool equal_no_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

Profile Profile::parse(std::string_view text) {
    Profile p;
    // Remembers what the line list cannot show: "a" and "a\n" both give one line.
    p.final_newline_ = text.empty() || text.back() == '\n';
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
        // The carriage return stays out of the stored line, where it would end up in values;
        // text() puts it back through crlf_.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            p.crlf_ = true;
        }
        p.lines_.emplace_back(line);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return p;
}

namespace {

// Files read once per process and kept, checked by one stat at each look-up.
// A file whose time stamp is as new as the read could still change within
// the stamp's granularity without any field moving, so it is read again
// until it has aged past that.
constexpr long long kSettledNs = 100'000'000;
constexpr std::size_t kMaxCached = 64;

struct Cached {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    bool settled = false;
    std::shared_ptr<const Profile> profile;
};

// Held for work on the map only, not while a file is read, so two threads may parse the same file
// and the later one's entry stays.
std::mutex cache_mu;
std::unordered_map<std::string, Cached>& cache() {
    static std::unordered_map<std::string, Cached> c;
    return c;
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The inode shows a file replaced by rename, as save does; the change time shows an edit whose
// modification time was set back.
bool same_file(const Cached& c, const struct stat& st) {
    return c.dev == st.st_dev && c.ino == st.st_ino && c.size == st.st_size &&
           same_time(c.mtime, st.st_mtim) && same_time(c.ctime, st.st_ctim);
}

long long ns_of(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

bool read_whole(const char* name, std::string& out) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// The key must be spelled as in shared(). The same file under another path has its own entry,
// which same_file then finds stale.
void forget_cached(const std::filesystem::path& file) {
    std::lock_guard lk(cache_mu);
    cache().erase(file.string());
}

} // namespace

// Null means the file could not be examined or read, or is not a regular file. A missing file
// gives an empty profile instead, which lets a write create it.
std::shared_ptr<const Profile> Profile::shared(const std::filesystem::path& file) {
    static const std::shared_ptr<const Profile> empty = std::make_shared<const Profile>();
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return nullptr;
        forget_cached(file);
        return empty;
    }
    if (!S_ISREG(st.st_mode)) return nullptr;
    const std::string key = file.string();
    {
        std::lock_guard lk(cache_mu);
        auto it = cache().find(key);
        if (it != cache().end() && it->second.settled && same_file(it->second, st))
            return it->second.profile;
    }
    std::string text;
    if (!read_whole(file.c_str(), text)) return nullptr;
    auto profile = std::make_shared<const Profile>(parse(text));
    struct stat after;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Kept only when nothing moved while it was read.
    if (::stat(file.c_str(), &after) == 0 && after.st_ino == st.st_ino &&
        after.st_dev == st.st_dev && after.st_size == st.st_size &&
        same_time(after.st_mtim, st.st_mtim) && same_time(after.st_ctim, st.st_ctim)) {
        Cached c;
        c.dev = st.st_dev;
        c.ino = st.st_ino;
        c.size = st.st_size;
        c.mtime = st.st_mtim;
        c.ctime = st.st_ctim;
        // A file changed 30 ms ago is stored unsettled and parsed again at the next look-up; one
        // changed 250 ms ago is served from the map.
        c.settled = ns_of(now) - ns_of(st.st_mtim) > kSettledNs;
        c.profile = profile;
        std::lock_guard lk(cache_mu);
        // At the limit the whole map is dropped rather than one entry picked. Profiles already
        // handed out live on through their shared pointers.
        if (cache().size() >= kMaxCached) cache().clear();
        cache()[key] = std::move(c);
    }
    return profile;
}

std::optional<Profile> Profile::load(const std::filesystem::path& file) {
    auto p = shared(file);
    if (!p) return std::nullopt;
    // Copies the profile, because the shared one is const and other callers may hold it.
    return *p;
}

// The first header of that name wins. `first` is the header's line and `end` is one past the
// section's last line: in "[A]", "x=1", "[B]", section A gives 0 and 2. Both are left unset when
// nothing is found.
bool Profile::find_section(std::string_view section, std::size_t& first, std::size_t& end) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = section_of(lines_[i]);
        if (!name || !equal_no_case(*name, trim(section))) continue;
        first = i;
        end = i + 1;
        while (end < lines_.size() && !section_of(lines_[end]))
            ++end;
        return true;
    }
    return false;
}

bool Profile::has_section(std::string_view section) const {
    std::size_t f, e;
    return find_section(section, f, e);
}

std::optional<std::string> Profile::get(std::string_view section, std::string_view key) const {
    std::size_t first, end;
    if (!find_section(section, first, end)) return std::nullopt;
    for (std::size_t i = first + 1; i < end; ++i) {
        auto k = key_of(lines_[i]);
        if (k && equal_no_case(k->key, trim(key))) return std::string(k->value);
    }
    return std::nullopt;
}

bool Profile::add_section(std::string_view section) {
    if (has_section(section)) return false;
    // A blank line sets the new section off, unless the file is empty or already ends in one.
    if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
    std::string header(1, '[');
    header.append(trim(section));
    header.push_back(']');
    lines_.push_back(std::move(header));
    final_newline_ = true;
    return true;
}

bool Profile::remove_section(std::string_view section) {
    std::size_t first, end;
    if (!find_section(section, first, end)) return false;
    // Everything up to the next header goes, comments and blank lines included.
    lines_.erase(lines_.begin() + static_cast<long>(first),
                 lines_.begin() + static_cast<long>(end));
    return true;
}

// Without a value the key is removed. Returns whether a line changed, which write_profile_string
// uses to decide on saving.
bool Profile::set(std::string_view section, std::string_view key,
                  std::optional<std::string_view> value) {
    std::size_t first, end;
    if (!find_section(section, first, end)) {
        if (!value) return false;
        add_section(section);
        // The header has just been appended, so the range must be looked up again before it is
        // used.
        find_section(section, first, end);
    }
    // Starts at the header, so a key for an empty section lands right below it. Blank lines do not
    // move it: with "[A]", "x=1", "", "[B]" a new key goes in at index 2, ahead of the blank line.
    std::size_t last_key = first;
    for (std::size_t i = first + 1; i < end; ++i) {
        auto k = key_of(lines_[i]);
        if (!k) {
            if (!trim(lines_[i]).empty()) last_key = i; // keep comments with their keys
            continue;
        }
        last_key = i;
        if (!equal_no_case(k->key, trim(key))) continue;
        if (!value) {
            lines_.erase(lines_.begin() + static_cast<long>(i));
            return true;
        }
        // Keeps the file's spelling of the key. The new string is complete before the line is
        // assigned, since k->key points into that line.
        std::string line = std::string(k->key) + "=" + std::string(*value);
        // Compares whole lines, so "x = 1" set to 1 counts as a change and becomes "x=1".
        if (lines_[i] == line) return false;
        lines_[i] = line;
        return true;
    }
    if (!value) return false;
    lines_.insert(lines_.begin() + static_cast<long>(last_key + 1),
                  std::string(trim(key)) + "=" + std::string(*value));
    if (last_key + 1 == lines_.size() - 1) final_newline_ = true;
    return true;
}

std::string Profile::text() const {
    std::string out;
    const char* eol = crlf_ ? "\r\n" : "\n";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || final_newline_) out += eol;
    }
    return out;
}

bool Profile::save(const std::filesystem::path& file) const {
    // The temporary file sits beside the target so that rename stays on one file system and
    // readers meet either the old file or the new one.
    std::string tmpl = file.string() + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    struct stat st;
    mode_t mode = 0644;
    // mkstemp creates the file for its owner only, so the old file's permission bits are carried
    // over; a new file gets 0644.
    if (::stat(file.c_str(), &st) == 0) mode = st.st_mode & 07777;
    std::string body = text();
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < body.size()) {
        ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // The data is forced out before the rename, so the name does not come to point at contents
    // still unwritten.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmpl.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(tmpl.c_str());
    forget_cached(file);
    return ok;
}

std::string get_profile_string(const std::filesystem::path& file, std::string_view section,
                               std::string_view key, std::string_view def) {
    auto p = Profile::shared(file);
    if (p) {
        if (auto v = p->get(section, key)) return *v;
    }
    // Only the default loses its trailing blanks here; its leading ones stay.
    std::size_t e = def.size();
    while (e > 0 && (def[e - 1] == ' ' || def[e - 1] == '\t'))
        --e;
    return std::string(def.substr(0, e));
}

std::size_t get_profile_string(const std::filesystem::path& file, std::string_view section,
                               std::string_view key, std::string_view def, char* buffer,
                               std::size_t size) {
    if (size == 0) return 0;
    std::string v = get_profile_string(file, section, key, def);
    // Leaves room for the terminator, which the result does not count: "abcdef" with size 4 stores
    // "abc" and returns 3.
    std::size_t n = v.size() < size - 1 ? v.size() : size - 1;
    std::memcpy(buffer, v.data(), n);
    buffer[n] = '\0';
    return n;
}

int get_profile_int(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, int def) {
    auto p = Profile::shared(file);
    std::optional<std::string> v;
    if (p) v = p->get(section, key);
    // The default covers a missing or empty value only. Text that starts with no digit gives 0,
    // and "12ab" gives 12.
    if (!v || v->empty()) return def;
    const char* s = v->c_str();
    bool neg = false;
    if (*s == '-' || *s == '+') neg = *s++ == '-';
    long long n = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        n = n * 10 + (*s - '0');
        // One past INT_MAX is kept so that "-2147483648" still comes out as INT_MIN; pinning n
        // there also keeps long digit strings from overflowing it.
        if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1; // saturate, keep looping
    }
    n = neg ? -n : n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

bool write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::optional<std::string_view> key,
                          std::optional<std::string_view> value) {
    auto p = Profile::load(file);
    // Stops here when an existing file cannot be read, rather than saving a nearly empty one over
    // it.
    if (!p) return false;
    bool changed = key ? p->set(section, *key, value) : p->remove_section(section);
    // Nothing to change counts as success, and the file is left untouched.
    if (!changed) return true;
    return p->save(file);
}

} // namespace platform::settings
