// Scratch files of a fuzz target: one folder per process (in /dev/shm when
// it is there, so writes stay in memory), removed at exit, into which each
// input is written under a fixed name for readers that take a file name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantor::fuzz {

class ScratchDir {
  public:
    ScratchDir() {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base) + "/vantor-fuzz-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        dir_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(std::string_view name) const { return dir_ + "/" + std::string(name); }

    // Writes the bytes as the file `name` (replacing it); returns its path.
    std::string write(std::string_view name, const uint8_t* data, size_t size) const {
        const std::string p = path(name);
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f == nullptr) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
        return p;
    }
    std::string write(std::string_view name, std::string_view text) const {
        return write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

  private:
    std::string dir_;
};

// The one scratch folder of the process.
inline ScratchDir& Scratch() {
    static ScratchDir dir;
    return dir;
}

// Splits an input into parts at a separator line "\n--\n" (a way to give a
// target several files in one input); at most `count` parts, the last
// taking the rest.
inline void SplitParts(const uint8_t* data, size_t size, std::string_view* parts, int count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < count; ++i) {
        const size_t cut = i + 1 < count ? rest.find("\n--\n") : std::string_view::npos;
        parts[i] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 4);
    }
}

} // namespace vantor::fuzz
