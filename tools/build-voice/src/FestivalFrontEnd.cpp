// The festival front end of build-voice: every pair of the phone map's own
// codes is looked up in the group file by the codes' source phones (first
// preferred), resynthesised from its LPC frames and residual, and handed to
// the back end with the frames as pitch marks and the index's middle frame
// as the phone boundary. Cluster variants of the index ("_l", "s_") are not
// used: the engine's codes name plain phones. With "--voiced-end pause", a
// vowel before a silence ends at its last periodic frame
// (VoicedEnd.h): the aperiodic tail goes to the silence's half.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "FrontEndRows.h"
#include "buildvoice/FestivalGroup.h"
#include "buildvoice/Options.h"
#include "buildvoice/VoicedEnd.h"

namespace buildvoice {

namespace {

// The unit of one entry; false (with the reason) when it cannot make one.
bool MakeUnit(const GroupFile& g, const GroupEntry& e, const PhoneRow& left,
              const PhoneRow& right, bool voicedEnd, int* rate, DiphoneUnit* u, std::string* why) {
    LpcTrack track;
    std::vector<float> residual;
    if (!ReadTrack(g, e, &track, why) || !ReadResidual(g, e, &residual, rate, why)) return false;
    u->left = left.code;
    u->right = right.code;
    u->samples = LpcResynthesise(track, residual, *rate);
    int boundary = -1;
    for (size_t i = 0; i < track.times.size(); ++i) {
        const auto m = static_cast<int32_t>(std::lround(static_cast<double>(track.times[i]) * *rate));
        if (m < 0 || static_cast<size_t>(m) >= u->samples.size()) continue;
        if (!u->marks.empty() && m <= u->marks.back()) continue;
        if (static_cast<int>(i) <= e.middleFrame) boundary = static_cast<int>(u->marks.size());
        u->marks.push_back(m);
    }
    const int n = static_cast<int>(u->marks.size());
    if (n < 3) {
        *why = e.name + ": fewer than 3 pitch marks";
        return false;
    }
    if (voicedEnd && right.type == "SI" && left.type == "VO" && boundary > 1)
        boundary = std::max(1, VoicedEnd(u->samples, u->marks, 0, boundary, *rate));
    u->boundary = std::clamp(boundary, 1, n - 2);
    for (int i = 0; i < n; ++i)
        u->voiced.push_back(Voiced(i < u->boundary ? left : right) ? 1 : 0);
    *why = CheckUnit(*u);
    if (!why->empty()) *why = e.name + ": " + *why;
    return why->empty();
}

} // namespace

int RunFestival(std::span<char* const> args) {
    CommonOptions o;
    std::string error;
    bool voicedEnd = false;
    const bool parsed = ParseCommonOptions(args, &o, &error);
    if (parsed && o.rest.size() == 2 && o.rest[0] == "--voiced-end" && o.rest[1] == "pause") {
        voicedEnd = true;
        o.rest.clear();
    }
    if (!parsed || !o.rest.empty()) {
        std::fprintf(stderr, "build-voice festival: %s\n",
                     error.empty() ? "unknown option" : error.c_str());
        return 2;
    }
    auto map = ReadPhoneMap(o.mapFile, o.moreMaps, &error);
    if (!map) {
        std::fprintf(stderr, "build-voice: %s\n", error.c_str());
        return 1;
    }
    auto group = ReadGroupFile(o.input, &error);
    if (!group) {
        std::fprintf(stderr, "build-voice: %s\n", error.c_str());
        return 1;
    }
    std::map<std::string, const GroupEntry*> byName;
    for (const GroupEntry& e : group->entries)
        if (e.name.find('_') == std::string::npos) byName.emplace(e.name, &e);

    DiphoneSet set;
    set.rate = 0;
    int missing = 0;
    for (const PhoneRow& l : map->rows) {
        if (!l.share.empty()) continue;
        for (const PhoneRow& r : map->rows) {
            if (!r.share.empty()) continue;
            const GroupEntry* found = nullptr;
            for (const std::string& a : l.sources)
                for (const std::string& b : r.sources)
                    if (!found)
                        if (auto it = byName.find(a + "-" + b); it != byName.end()) found = it->second;
            if (!found) {
                ++missing;
                continue;
            }
            DiphoneUnit u;
            int rate = 0;
            std::string why;
            if (!MakeUnit(*group, *found, l, r, voicedEnd, &rate, &u, &why)) {
                std::fprintf(stderr, "build-voice: %s\n", why.c_str());
                return 1;
            }
            if (set.rate != 0 && rate != set.rate) {
                std::fprintf(stderr, "build-voice: %s: sample rate differs\n", found->name.c_str());
                return 1;
            }
            set.rate = rate;
            set.units.push_back(std::move(u));
        }
    }
    std::fprintf(stderr, "build-voice: %zu pairs found in the group file, %d not there\n",
                 set.units.size(), missing);
    return FinishVoice(o, *map, set);
}

} // namespace buildvoice
