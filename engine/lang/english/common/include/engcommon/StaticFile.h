// The two steps the English stages' text-file loaders share: the whole
// file read into a string, and an encoded block copied into the static data
// of a zone. Called by the letter-to-sound rules and duration model loaders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The file's bytes; false when it cannot be opened.
bool read_whole_file(const char* path, std::string& text);

// A file mapped read-only for one look (hashing, parsing): its pages come
// from the page cache, nothing is copied. Unmapped on destruction.
class MappedText {
  public:
    MappedText() = default;
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;
    ~MappedText();
    // False when the file cannot be opened or mapped (an empty file maps
    // as an empty text).
    bool open(const char* path);
    std::string_view text() const { return {static_cast<const char*>(data_), size_}; }

  private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// The block copied into `zone`'s static data: its offset, 0 when no room.
uint32_t store_static_block(int zone, const std::vector<uint8_t>& block);

} // namespace eng
