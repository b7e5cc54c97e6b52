// Reads back a voice build-voice wrote (see VoiceFiles.h).
#include "VoiceFiles.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace voicecheck {

namespace {

constexpr size_t kSegRecord = 2112;
constexpr size_t kSegStartAt = 16, kSegEndAt = 20, kSegLastAt = 44, kSegMarksAt = 64;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

uint32_t U32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

int Sample(const std::string& ana, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(ana[at]) |
                                static_cast<uint8_t>(ana[at + 1]) << 8);
}

} // namespace

VoiceFiles LoadVoiceFiles(const std::filesystem::path& dir, const std::string& stem,
                          const buildvoice::PhoneMap* map) {
    VoiceFiles v;
    std::istringstream pho(ReadAll(dir / (stem + ".dsc.pho")));
    std::string line;
    for (bool on = false; std::getline(pho, line);) {
        if (!on) {
            on = line == "PHONEMES";
            continue;
        }
        std::istringstream in(line);
        std::string code;
        if (in >> code) {
            v.index[code] = v.phonemes.size();
            v.phonemes.push_back(code);
        }
    }
    const std::string axm = ReadAll(dir / (stem + ".axm"));
    v.seg = ReadAll(dir / (stem + "1.seg"));
    v.ana = ReadAll(dir / (stem + "1.ana"));
    const size_t b = v.phonemes.size();
    if (b == 0 || axm.size() != 4 * b * b || v.seg.empty() || v.seg.size() % kSegRecord != 0) {
        v.error = "phoneme file, access table or segmentation missing or of the wrong size in " +
                  dir.string();
        return v;
    }
    auto shares = [&](size_t row) {
        const int r = map ? map->find(v.phonemes[row]) : -1;
        return r >= 0 && !map->rows[static_cast<size_t>(r)].share.empty();
    };
    // The writer numbers units in cell order: an own unit is the next
    // number not yet seen in a cell of two codes with units of their own.
    int next = 1;
    for (size_t c = 0; c < b * b; ++c) {
        const auto type = static_cast<uint16_t>(static_cast<uint8_t>(axm[4 * c]) |
                                                static_cast<uint8_t>(axm[4 * c + 1]) << 8);
        const int n = static_cast<int16_t>(static_cast<uint8_t>(axm[4 * c + 2]) |
                                           static_cast<uint8_t>(axm[4 * c + 3]) << 8);
        v.number.push_back(type == 0xFFFF ? -1 : n);
        v.own.push_back(type != 0xFFFF && n == next && !shares(c / b) && !shares(c % b));
        if (v.own.back()) ++next;
    }
    return v;
}

bool HasCutUnit(const VoiceFiles& v, const buildvoice::PhoneMap& map, const std::string& l,
                const std::string& r) {
    auto own = [&map](const std::string& c) {
        const int row = map.find(c);
        if (row < 0) return std::string();
        const std::string& s = map.rows[static_cast<size_t>(row)].share;
        return s.empty() ? c : s;
    };
    const std::string ol = own(l), orr = own(r);
    if (!v.index.count(l) || !v.index.count(r) || !v.index.count(ol) || !v.index.count(orr))
        return false;
    const size_t cell = v.cell(l, r), real = v.cell(ol, orr);
    return v.own[real] && v.number[cell] == v.number[real];
}

std::vector<std::string> UnitProblems(const VoiceFiles& v, int rate) {
    std::vector<std::string> out;
    const size_t units = v.seg.size() / kSegRecord;
    for (size_t u = 0; u < units; ++u) {
        const size_t r = u * kSegRecord;
        const std::string name = "unit " + std::to_string(u + 1);
        const uint32_t from = U32(v.seg, r + kSegStartAt), to = U32(v.seg, r + kSegEndAt);
        const uint32_t last = U32(v.seg, r + kSegLastAt);
        if (from >= to || to > v.ana.size() || (to - from) % 2 != 0 ||
            kSegMarksAt + 8 * (static_cast<size_t>(last) + 1) > kSegRecord) {
            out.push_back(name + ": signal or marks out of bounds");
            continue;
        }
        const uint32_t samples = (to - from) / 2;
        int64_t before = -1;
        for (uint32_t m = 0; m <= last; ++m) {
            const size_t e = r + kSegMarksAt + 8 * m;
            const auto at = static_cast<int32_t>(U32(v.seg, e));
            if (at <= before || static_cast<uint32_t>(at) >= samples)
                out.push_back(name + ": mark " + std::to_string(m) + " not increasing inside");
            const bool voiced = v.seg[e + 4] != 0, voicedBefore = m > 0 && v.seg[e - 4] != 0;
            if (m > 0 && voiced && voicedBefore &&
                (at - before < rate / 400 || at - before > rate / 50))
                out.push_back(name + ": voiced period of " + std::to_string(at - before) +
                              " samples at mark " + std::to_string(m));
            before = at;
        }
        int peak = 0;
        for (uint32_t i = from; i + 1 < to; i += 2)
            peak = std::max(peak, std::abs(Sample(v.ana, i)));
        if (u == 0 && peak >= 100) out.push_back("the pause's unit is not silent");
        if (u > 0 && peak <= 300) out.push_back(name + " is silent");
    }
    return out;
}

} // namespace voicecheck
