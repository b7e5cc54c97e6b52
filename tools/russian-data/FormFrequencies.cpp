// Form counts over free Russian text (FormFrequencies.h).
#include "FormFrequencies.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "HunspellForms.h"
#include "RussianDictionary.h"

namespace rudata {
namespace {

// Builds the value byte by byte, so the host's byte order does not matter: little-endian by
// default, big-endian with swap. A read past the end gives 0, which makes a file too short for the
// magic number fail that test.
uint32_t Word32(const std::string& b, size_t at, bool swap) {
    if (at + 4 > b.size()) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t byte = static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
        v |= swap ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return v;
}

// ё and Ё lie outside the contiguous range А to я and need their own tests.
bool IsCyrillic(char32_t c) {
    return (c >= U'А' && c <= U'я') || c == U'ё' || c == U'Ё';
}

} // namespace

std::vector<std::string> MoTranslations(const std::string& bytes) {
    std::vector<std::string> out;
    const uint32_t magic = Word32(bytes, 0, false);
    bool swap = false;
    // The bytes 95 04 12 DE read little-endian give this value, which marks a big-endian
    // catalogue.
    if (magic == 0xde120495u) swap = true;
    else if (magic != 0x950412deu) return out;
    // The string count is at byte 8 and the table of translations at byte 16; the originals' table
    // at 12 is not needed.
    const uint32_t n = Word32(bytes, 8, swap), table = Word32(bytes, 16, swap);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(table) + 8u * i;
        // Entries are eight bytes each, length then offset. Once one runs past the end all later
        // ones do too, hence break here but continue for a bad string below.
        if (at + 8 > bytes.size()) break;
        const uint32_t length = Word32(bytes, at, swap), offset = Word32(bytes, at + 4, swap);
        // Subtracting after the offset check avoids the 32-bit wrap that offset + length could
        // have.
        if (offset > bytes.size() || length > bytes.size() - offset) continue;
        out.push_back(bytes.substr(offset, length));
    }
    return out;
}

bool CatalogueTranslations(std::vector<std::string> paths, std::vector<std::string>* out,
                           std::string* error) {
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // Translations of the catalogues before the failing one stay in out. The error pointer
        // must not be null here.
        if (!in) {
            *error = "cannot read the catalogue " + path;
            return false;
        }
        for (std::string& t : MoTranslations(bytes.str()))
            out->push_back(std::move(t));
    }
    return true;
}

void CountForms(const std::string& utf8, std::map<std::u32string, size_t>* counts) {
    std::u32string w;
    // The added space ends a word that stands last in the text, which would otherwise never be
    // counted. Any other character splits too, so из-за counts as из and за.
    for (char32_t c : FromUtf8(utf8 + " ")) {
        if (c == U'+' && !w.empty()) continue;
        if (IsCyrillic(c)) {
            w += c;
        } else if (!w.empty()) {
            ++(*counts)[Lower(w)];
            w.clear();
        }
    }
}

std::vector<std::u32string> ByFrequency(const std::map<std::u32string, size_t>& counts) {
    std::vector<std::pair<std::u32string, size_t>> list(counts.begin(), counts.end());
    // The map yields its keys in order and the stable sort keeps that order among equal counts, so
    // the result is reproducible.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::u32string> out;
    out.reserve(list.size());
    for (auto& [w, n] : list)
        out.push_back(w);
    return out;
}

} // namespace rudata
