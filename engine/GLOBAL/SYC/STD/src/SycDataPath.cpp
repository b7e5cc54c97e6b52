// Search of data files along a list of directories, and path
// normalisation. Called by the static-data access entries (SycGetStad) and
// by modules that look for their files themselves.
//
// Names come from data files and settings written for "\" separators and
// drive letters: "\" and "/" are both separators, "X:" means the root, and
// every path handed back uses "/". Nothing here reports; failures are 0 or
// null (missing argument, over-long path, too many components, no file).
#include "sycstd/SycStandard.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool HasDrive(std::string_view p) {
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

bool IsAbsolute(std::string_view p) {
    return (!p.empty() && IsSeparator(p[0])) || HasDrive(p);
}

// The path with "/" separators and without its drive prefix.
std::string Portable(std::string_view p) {
    if (HasDrive(p)) p.remove_prefix(2);
    std::string out(p);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool Exists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

// Copies `path` and its directory (cut at the last "/") into the caller's
// buffers; false when it does not fit.
bool Deliver(const std::string& path, char* fullPath, char* dir) {
    if (path.size() >= static_cast<size_t>(SYC_PATH_MAX)) return false;
    std::memcpy(fullPath, path.c_str(), path.size() + 1);
    size_t cut = path.rfind('/');
    size_t dirLen = cut == std::string::npos ? path.size() : cut;
    std::memcpy(dir, path.data(), dirLen);
    dir[dirLen] = '\0';
    return true;
}

bool StartsRelativeDot(std::string_view n) {
    return (n.size() >= 2 && n[0] == '.' && IsSeparator(n[1])) ||
           (n.size() >= 3 && n[0] == '.' && n[1] == '.' && IsSeparator(n[2]));
}

int Search(char* fullPath, char* dir, const char* name, const std::vector<const char*>& dirs) {
    if (fullPath == nullptr || dir == nullptr || name == nullptr) return 0;
    std::string_view wanted = name;
    if (IsAbsolute(wanted)) {
        std::string p = Portable(wanted);
        if (Exists(p.c_str()) && Deliver(p, fullPath, dir)) return 1;
        size_t cut = wanted.find_last_of("/\\");
        wanted = cut == std::string_view::npos ? wanted.substr(2) : wanted.substr(cut + 1);
        if (wanted.empty()) return 0;
    }
    bool firstOnly = StartsRelativeDot(wanted);
    char found[SYC_PATH_MAX];
    for (const char* d : dirs) {
        std::string candidate;
        if (d[0] != '\0') {
            candidate = d;
            if (!IsSeparator(candidate.back())) candidate += '/';
        }
        candidate += wanted;
        if (candidate.size() <= 258 && FullPathName(candidate.c_str(), found) != nullptr)
            return Deliver(found, fullPath, dir) ? 1 : 0;
        if (firstOnly) break;
    }
    return 0;
}

} // namespace

int SplitPathComponents(std::string_view* components, int& count, std::string_view path,
                        int& pendingUp) {
    for (;;) {
        size_t cut = path.find_last_of('/');
        std::string_view part = cut == std::string_view::npos ? path : path.substr(cut + 1);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut);
        if (part.empty() || part == ".") {
            // dropped
        } else if (part == "..") {
            ++pendingUp;
        } else if (pendingUp > 0) {
            --pendingUp;
        } else {
            if (count >= SYC_PATH_COMPONENTS) return 0;
            components[count++] = part;
        }
        if (path.empty()) break;
    }
    return 1;
}

char* FullPathName(const char* path, char* out) {
    if (path == nullptr || out == nullptr) return nullptr;
    std::string p = Portable(path);
    if (p.empty() || p[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return nullptr;
        p = std::string(cwd) + "/" + p;
    }
    if (p.size() > 259) return nullptr;
    std::string_view parts[SYC_PATH_COMPONENTS];
    int count = 0;
    int pendingUp = 0;
    if (!SplitPathComponents(parts, count, p, pendingUp)) return nullptr;
    std::string joined;
    for (int i = count - 1; i >= 0; --i) {
        joined += '/';
        joined += parts[i];
    }
    if (joined.empty()) joined = "/";
    if (joined.size() >= static_cast<size_t>(SYC_PATH_MAX) || !Exists(joined.c_str()))
        return nullptr;
    std::memcpy(out, joined.c_str(), joined.size() + 1);
    return out;
}

int FindDataFile(char* fullPath, char* dir, const char* name, const char* firstDir,
                 const char* const* further) {
    std::vector<const char*> dirs;
    if (firstDir != nullptr) {
        dirs.push_back(firstDir);
        for (; further != nullptr && *further != nullptr; ++further)
            dirs.push_back(*further);
    }
    return Search(fullPath, dir, name, dirs);
}

int FindDataFileV(char* fullPath, char* dir, const char* name, const char* firstDir, ...) {
    std::vector<const char*> dirs;
    if (firstDir != nullptr) {
        dirs.push_back(firstDir);
        va_list ap;
        va_start(ap, firstDir);
        while (const char* d = va_arg(ap, const char*))
            dirs.push_back(d);
        va_end(ap);
    }
    return Search(fullPath, dir, name, dirs);
}
