// A voice of the US English codes whose units are buzz (voiced) or noise:
// no speech in it, whatever a recogniser does. Written through build-voice's
// back end in the coding and segmentation `spec` asks, with the channel and
// resource files of `channelDir` and the data files its resource file names
// (the English lexicon, rules and duration models). Used by the English
// voice tests (the recogniser's negative control, the small codings end to
// end).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "buildvoice/PhoneMap.h"
#include "buildvoice/VoiceWriter.h"

namespace e2e_test {

// Copies the channel and resource files of the voice folder `from` into
// `to`, with every file of `from` that a "key : file" line of its resource
// file names.
inline void CopyChannelFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const auto over = fs::copy_options::overwrite_existing;
    fs::copy_file(from / "canaux.dsc", to / "canaux.dsc", over);
    fs::copy_file(from / "rsrc.dsc", to / "rsrc.dsc", over);
    std::ifstream rsrc(from / "rsrc.dsc");
    for (std::string line; std::getline(rsrc, line);) {
        const size_t colon = line.find(" : ");
        if (line.rfind("//", 0) == 0 || colon == std::string::npos) continue;
        const std::string name = line.substr(colon + 3);
        if (!name.empty() && fs::exists(from / name)) fs::copy_file(from / name, to / name, over);
    }
}

inline bool WriteSyntheticVoice(const std::filesystem::path& dir, buildvoice::VoiceSpec spec,
                                const std::filesystem::path& channelDir, std::string* error) {
    namespace fs = std::filesystem;
    auto map = buildvoice::ReadPhoneMap(EN_MAP_PATH, error);
    if (!map) return false;
    buildvoice::DiphoneSet set;
    uint32_t seed = 7;
    for (const buildvoice::PhoneRow& l : map->rows)
        for (const buildvoice::PhoneRow& r : map->rows) {
            if (!l.share.empty() || !r.share.empty()) continue;
            buildvoice::DiphoneUnit u;
            u.left = l.code;
            u.right = r.code;
            for (const buildvoice::PhoneRow* p : {&l, &r}) {
                const bool voiced = p->type == "VO" || p->feature == "NA" || p->feature == "LI";
                for (int m = 0; m < 8; ++m) {
                    u.marks.push_back(static_cast<int32_t>(u.samples.size()));
                    u.voiced.push_back(voiced ? 1 : 0);
                    for (int k = 0; k < 100; ++k) {
                        seed = seed * 1664525u + 1013904223u;
                        const float noise = static_cast<float>((seed >> 16) % 2001) - 1000.0f;
                        u.samples.push_back(p->type == "SI" ? 0.0f
                                            : voiced        ? (k == 0 ? 8000.0f : 0.0f)
                                                            : noise);
                    }
                }
            }
            u.boundary = 8;
            u.marks.push_back(static_cast<int32_t>(u.samples.size()));
            u.voiced.push_back(0);
            u.samples.push_back(0.0f);
            set.units.push_back(std::move(u));
        }
    spec.language = "en.USA.iso8859-1";
    spec.dictLanguage = "en";
    spec.notice = "Synthetic test signals.";
    spec.source = "signals made by the test";
    if (!buildvoice::WriteVoice(dir, spec, *map, set, nullptr, error)) return false;
    std::string stem = spec.name;
    for (char& c : stem)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream line(dir / (stem + ".voix"));
    std::stringstream ss;
    ss << line.rdbuf();
    std::ofstream(dir / "voix.dsc") << ss.str();
    CopyChannelFiles(channelDir, dir);
    return true;
}

} // namespace e2e_test
