// A built voice's files read back through the engine's own record and
// sample readers, for the voice read-back tests (VoiceFilesTest,
// RussianVoiceFilesTest, tools/espeak-voices' voicecheck): the phoneme
// file's codes and features, the coding and segmentation words of its
// descriptor, and each cell's unit
// (fixed 2112-byte records with 4-byte cells, or packed records with 8-byte
// cells through RglUnpackRecord), its samples decoded as the synthesis
// decodes them (linear, mu-law, A-law).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rgl/Rgl.h"
#include "syndico/SynDict.h"

namespace voice_files {

namespace fs = std::filesystem;

inline constexpr size_t kSegRecord = 2112;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline int32_t I32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + static_cast<size_t>(i)])) << (8 * i);
    return static_cast<int32_t>(v);
}
inline int16_t I16(const std::string& s, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

struct Unit {
    int32_t start = 0, end = 0; // signal bytes
    std::vector<int32_t> marks;
    std::vector<int16_t> voiced;
};

struct Voice {
    std::vector<std::string> phonemes;
    std::vector<std::string> features; // of the phoneme file, by phoneme
    bool packed = false;
    int coding = 3;
    std::string axm, seg, ana;
};

inline Voice Load(const fs::path& dir, const std::string& stem) {
    Voice v;
    std::istringstream pho(ReadAll(dir / (stem + ".dsc.pho")));
    bool on = false;
    for (std::string line; std::getline(pho, line);) {
        if (!on) {
            on = line == "PHONEMES";
            if (line == "COMPRESSE") v.packed = true;
            if (line == "CODE_LOIMU") v.coding = 1;
            if (line == "CODE_LOIA") v.coding = 2;
            continue;
        }
        std::istringstream in(line);
        std::string code, type, feature;
        if (in >> code >> type >> feature) {
            v.phonemes.push_back(code);
            v.features.push_back(feature);
        }
    }
    v.axm = ReadAll(dir / (stem + ".axm"));
    v.seg = ReadAll(dir / (stem + "1.seg"));
    v.ana = ReadAll(dir / (stem + "1.ana"));
    return v;
}

// The unit of cell c (its record's key: offset in the segmentation), or
// false when the cell has none.
inline bool CellUnit(const Voice& v, size_t c, int64_t* key, Unit* u) {
    if (v.packed) {
        if (I16(v.axm, 8 * c + 6) == -1) return false;
        const int32_t pos = I32(v.axm, 8 * c);
        const int size = I16(v.axm, 8 * c + 4);
        *key = pos;
        int32_t first, boundary, last, skip, marks[256];
        int16_t voiced[256];
        if (pos < 0 || size < 16 || static_cast<size_t>(pos) + static_cast<size_t>(size) > v.seg.size())
            return false;
        if (!RglUnpackRecord(reinterpret_cast<const uint8_t*>(v.seg.data()) + pos, size, v.coding,
                             16000, &u->start, &u->end, &first, &boundary, &last, &skip, marks,
                             voiced))
            return false;
        u->marks.assign(marks, marks + last + 1);
        u->voiced.assign(voiced, voiced + last + 1);
        return true;
    }
    if (I16(v.axm, 4 * c) == -1) return false;
    const int number = I16(v.axm, 4 * c + 2);
    const size_t r = static_cast<size_t>(number - 1) * kSegRecord;
    if (number < 1 || r + kSegRecord > v.seg.size()) return false;
    *key = static_cast<int64_t>(r);
    u->start = I32(v.seg, r + 16);
    u->end = I32(v.seg, r + 20);
    const int32_t last = I32(v.seg, r + 44);
    if (last < 0 || last >= 256) return false; // the marks must lie inside the record
    for (int32_t m = 0; m <= last; ++m) {
        u->marks.push_back(I32(v.seg, r + 64 + 8 * static_cast<size_t>(m)));
        u->voiced.push_back(I16(v.seg, r + 68 + 8 * static_cast<size_t>(m)));
    }
    return true;
}

inline int Sample(const Voice& v, int32_t byte) {
    const auto b = static_cast<uint8_t>(v.ana[static_cast<size_t>(byte)]);
    if (v.coding == 1) return SynMuLawSample(b);
    if (v.coding == 2) return SynALawSample(b);
    return static_cast<int16_t>(b | static_cast<uint8_t>(v.ana[static_cast<size_t>(byte) + 1]) << 8);
}

} // namespace voice_files
