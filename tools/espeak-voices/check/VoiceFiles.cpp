// Reads back a voice build-voice wrote (see VoiceFiles.h).
#include "VoiceFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "VoiceFileReader.h"

namespace voicecheck {

VoiceFiles LoadVoiceFiles(const std::filesystem::path& dir, const std::string& stem,
                          const buildvoice::PhoneMap* map) {
    VoiceFiles v;
    const voice_files::Voice files = voice_files::Load(dir, stem);
    v.phonemes = files.phonemes;
    for (size_t i = 0; i < v.phonemes.size(); ++i)
        v.index[v.phonemes[i]] = i;
    const size_t b = v.phonemes.size(), cell = files.packed ? 8 : 4;
    if (b == 0 || files.axm.size() != cell * b * b || files.seg.empty() ||
        (!files.packed && files.seg.size() % voice_files::kSegRecord != 0)) {
        v.error = "phoneme file, access table or segmentation missing or of the wrong size in " +
                  dir.string();
        return v;
    }
    // Each cell's record (its key: where it lies in the segmentation), in
    // the writer's order the unit numbers; a cell that names a record the
    // readers refuse keeps it as a unit outside the files.
    const int bytes = files.coding == 3 ? 2 : 1;
    std::vector<int64_t> keys(b * b, -1);
    std::map<int64_t, UnitSignal> byKey;
    for (size_t c = 0; c < b * b; ++c) {
        const bool none = files.packed ? voice_files::I16(files.axm, 8 * c + 6) == -1
                                       : voice_files::I16(files.axm, 4 * c) == -1;
        if (none) continue;
        int64_t key = files.packed ? voice_files::I32(files.axm, 8 * c)
                                   : (voice_files::I16(files.axm, 4 * c + 2) - int64_t{1}) *
                                         static_cast<int64_t>(voice_files::kSegRecord);
        voice_files::Unit u;
        UnitSignal s;
        if (voice_files::CellUnit(files, c, &key, &u) && u.start >= 0 && u.start < u.end &&
            static_cast<size_t>(u.end) <= files.ana.size() && (u.end - u.start) % bytes == 0) {
            s.inside = true;
            s.marks = u.marks;
            s.voiced = u.voiced;
            for (int32_t at = u.start; at < u.end; at += bytes)
                s.samples.push_back(voice_files::Sample(files, at));
        }
        keys[c] = key;
        byKey.emplace(key, std::move(s));
    }
    std::map<int64_t, int> numberOf;
    for (auto& [key, unit] : byKey) {
        numberOf[key] = static_cast<int>(v.units.size()) + 1;
        v.units.push_back(std::move(unit));
    }
    auto shares = [&](size_t row) {
        const int r = map ? map->find(v.phonemes[row]) : -1;
        return r >= 0 && !map->rows[static_cast<size_t>(r)].share.empty();
    };
    // The writer numbers units in cell order: an own unit is the next
    // number not yet seen in a cell of two codes with units of their own.
    int next = 1;
    for (size_t c = 0; c < b * b; ++c) {
        const int n = keys[c] < 0 ? -1 : numberOf[keys[c]];
        v.number.push_back(n);
        v.own.push_back(n > 0 && n == next && !shares(c / b) && !shares(c % b));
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
    // Silent is next to nothing beside the voice's loudest unit (46 dB
    // down): the voice's level is set by its loudness, not its peak.
    int loudest = 0;
    for (const UnitSignal& u : v.units)
        for (int s : u.samples)
            loudest = std::max(loudest, std::abs(s));
    const int silent = loudest / 200;
    for (size_t n = 0; n < v.units.size(); ++n) {
        const UnitSignal& u = v.units[n];
        const std::string name = "unit " + std::to_string(n + 1);
        if (!u.inside) {
            out.push_back(name + ": signal or marks out of bounds");
            continue;
        }
        int64_t before = -1;
        for (size_t m = 0; m < u.marks.size(); ++m) {
            const int32_t at = u.marks[m];
            if (at <= before || static_cast<size_t>(at) >= u.samples.size())
                out.push_back(name + ": mark " + std::to_string(m) + " not increasing inside");
            if (m > 0 && u.voiced[m] != 0 && u.voiced[m - 1] != 0 &&
                (at - before < rate / 400 || at - before > rate / 50))
                out.push_back(name + ": voiced period of " + std::to_string(at - before) +
                              " samples at mark " + std::to_string(m));
            before = at;
        }
        int peak = 0;
        for (int s : u.samples)
            peak = std::max(peak, std::abs(s));
        if (n == 0 && peak >= 100) out.push_back("the pause's unit is not silent");
        if (n > 0 && peak <= silent) out.push_back(name + " is silent");
    }
    return out;
}

} // namespace voicecheck
