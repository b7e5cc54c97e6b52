// The words whose "qu"/"gu" before e or i keeps its /w/ glide (cinquenta,
// frequente, tranquilo, aguentar), made at build time from a word list
// that writes them with the trema; the table is generated, the look-up is
// BrzGlideWords.cpp.
#pragma once

#include <cstddef>
#include <string>

namespace brz {

struct GlideWord {
    const char* plain; // lower case, Windows-1252, as the transcriber sees it
    const char* trema; // the same with "q\xFC"/"g\xFC" where the glide is said
};

// Sorted by plain spelling (bytes unsigned).
extern const GlideWord kGlideWords[];
extern const size_t kGlideWordCount;

// The trema spelling of a lower-case word said with a glide, else nullptr.
const char* GlideSpelling(const std::string& word);

} // namespace brz
