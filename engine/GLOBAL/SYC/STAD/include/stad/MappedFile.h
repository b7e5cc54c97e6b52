// A file mapped read-only for one look (hashing, parsing, checking): its
// pages come from the page cache, nothing is copied. Unmapped on
// destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stad {

class MappedFile {
  public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
    // False when the file cannot be opened, is not a regular file or cannot
    // be mapped (an empty file maps to no bytes).
    bool open(const char* path);
    const uint8_t* data() const { return static_cast<const uint8_t*>(data_); }
    size_t size() const { return size_; }
    std::string_view text() const { return {static_cast<const char*>(data_), size_}; }

  private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace stad
