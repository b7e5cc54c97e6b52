// The everyday text folder's counts (EverydayText.h).
#include "EverydayText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "FormFrequencies.h"

namespace rudata {

// Walks from lead byte to lead byte, checking that each sequence is whole. Empty input counts as
// text.
bool IsUtf8Text(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0) return false;
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // A continuation byte in lead position has n 0. C0 and C1 could only start overlong forms
        // of ASCII, and the last test stops a sequence cut off by the end before its bytes are
        // read.
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > bytes.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

size_t CountTextFolder(const std::string& dir, std::map<std::u32string, size_t>* counts) {
    namespace fs = std::filesystem;
    // With an error code a missing folder gives 0 instead of an exception.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return 0;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && !e.is_symlink() && e.path().extension() != ".dat") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    size_t counted = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        // The whole file is checked before any of it is counted, so a rejected file leaves the
        // counts untouched.
        if (!in || !IsUtf8Text(text)) continue;
        CountForms(text, counts);
        ++counted;
    }
    return counted;
}

} // namespace rudata
