// Look-up in the generated glide table (see BrzGlideWords.h).
#include "BrzGlideWords.h"

#include <algorithm>
#include <cstring>

namespace brz {

// Finds a word's trema spelling by binary search, after a quick refusal of words without q or g.
// The table must stay sorted in strcmp's unsigned byte order, or entries are missed.
const char* GlideSpelling(const std::string& word) {
    if (word.find('q') == std::string::npos && word.find('g') == std::string::npos) return nullptr;
    const GlideWord* end = kGlideWords + kGlideWordCount;
    const GlideWord* it = std::lower_bound(kGlideWords, end, word, [](const GlideWord& g, const std::string& w) {
        return std::strcmp(g.plain, w.c_str()) < 0;
    });
    return it != end && word == it->plain ? it->trema : nullptr;
}

} // namespace brz
