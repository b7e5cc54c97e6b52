// The cluster-unit corpus front end of build-voice (used for the Russian
// voice from festvox-ru): SOURCE is a festival clunits voice folder with
// lab/, wav/ and mcep/. For every pair of the phone map's own codes the
// first pair of source phones the corpus has is taken at the token nearest
// both phones' median durations, cut from the middle of the left phone to
// the middle of the right one, with the pitch-synchronous mcep frame times
// as pitch marks and the label boundary as the phone boundary. A token that
// gives no valid unit (too few marks) yields to the next nearest one.
// Utterances are read one at a time, each once a round.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "FrontEndRows.h"
#include "buildvoice/ClunitCorpus.h"
#include "buildvoice/Options.h"

namespace buildvoice {

namespace {

namespace fs = std::filesystem;

constexpr int kTries = 8;           // tokens tried for a pair before it is given up
constexpr double kMargin = 0.02;    // seconds of signal kept beyond the outer marks

std::optional<std::string> ReadBytes(const fs::path& p, std::string* error) {
    std::ifstream f(p, std::ios::binary);
    if (!f) {
        *error = "cannot read " + p.string();
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Job {
    const PhoneRow *left, *right;
    std::vector<PairToken> tokens;
    size_t next = 0;
};

// The unit of a token; false with the reason.
bool CutUnit(const Job& job, const std::vector<LabelledPhone>& labels, const Wave& wave,
             const std::vector<float>& times, DiphoneUnit* u, std::string* why) {
    const PairToken& t = job.tokens[job.next];
    const LabelledPhone& l = labels[static_cast<size_t>(t.index)];
    const LabelledPhone& r = labels[static_cast<size_t>(t.index) + 1];
    const double midL = (l.start + l.end) / 2, joint = l.end, midR = (r.start + r.end) / 2;
    const long size = static_cast<long>(wave.samples.size());
    const long from = std::max(0L, std::lround((midL - kMargin) * wave.rate));
    const long to = std::min(size, std::lround((midR + kMargin) * wave.rate));
    if (to - from < 3) {
        *why = l.name + "-" + r.name + ": outside the waveform";
        return false;
    }
    u->left = job.left->code;
    u->right = job.right->code;
    u->samples.assign(wave.samples.begin() + from, wave.samples.begin() + to);
    int boundary = 0;
    for (float time : times) {
        if (time < midL || time > midR) continue;
        const long m = std::lround(time * wave.rate) - from;
        if (m < 0 || m >= to - from || (!u->marks.empty() && m <= u->marks.back())) continue;
        if (time < joint) boundary = static_cast<int>(u->marks.size()) + 1;
        u->marks.push_back(static_cast<int32_t>(m));
    }
    const int n = static_cast<int>(u->marks.size());
    if (n < 3) {
        *why = l.name + "-" + r.name + ": fewer than 3 pitch marks";
        return false;
    }
    u->boundary = std::clamp(boundary, 1, n - 2);
    for (int i = 0; i < n; ++i)
        u->voiced.push_back(Voiced(i < u->boundary ? *job.left : *job.right) ? 1 : 0);
    *why = CheckUnit(*u);
    if (!why->empty()) *why = l.name + "-" + r.name + ": " + *why;
    return why->empty();
}

} // namespace

int RunClunits(std::span<char* const> args) {
    CommonOptions o;
    std::string error;
    if (!ParseCommonOptions(args, &o, &error) || !o.rest.empty()) {
        std::fprintf(stderr, "build-voice clunits: %s\n",
                     error.empty() ? "unknown option" : error.c_str());
        return 2;
    }
    auto map = ReadPhoneMap(o.mapFile, &error);
    if (!map) {
        std::fprintf(stderr, "build-voice: %s\n", error.c_str());
        return 1;
    }
    const fs::path dir = o.input;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "lab", ec))
        if (e.path().extension() == ".lab") names.push_back(e.path().stem().string());
    if (ec || names.empty()) {
        std::fprintf(stderr, "build-voice: no labels in %s\n", (dir / "lab").c_str());
        return 1;
    }
    std::sort(names.begin(), names.end());
    std::vector<std::vector<LabelledPhone>> utterances;
    for (const std::string& name : names) {
        const fs::path p = dir / "lab" / (name + ".lab");
        const auto text = ReadBytes(p, &error);
        auto labels = text ? ParseLabels(*text, &error) : std::nullopt;
        if (!labels) {
            std::fprintf(stderr, "build-voice: %s: %s\n", p.c_str(), error.c_str());
            return 1;
        }
        utterances.push_back(std::move(*labels));
    }
    const CorpusIndex corpus(std::move(utterances));

    std::vector<Job> jobs;
    int missing = 0;
    for (const PhoneRow& l : map->rows) {
        if (!l.share.empty()) continue;
        for (const PhoneRow& r : map->rows) {
            if (!r.share.empty()) continue;
            Job job{&l, &r, {}};
            for (const std::string& a : l.sources)
                for (const std::string& b : r.sources)
                    if (job.tokens.empty()) job.tokens = corpus.candidates(a, b);
            if (job.tokens.empty())
                ++missing;
            else
                jobs.push_back(std::move(job));
        }
    }

    DiphoneSet set;
    set.rate = 0;
    int refused = 0;
    std::vector<Job*> pending;
    for (Job& j : jobs)
        pending.push_back(&j);
    while (!pending.empty()) {
        std::map<int, std::vector<Job*>> byUtterance;
        for (Job* j : pending)
            byUtterance[j->tokens[j->next].utterance].push_back(j);
        pending.clear();
        for (const auto& [utt, group] : byUtterance) {
            const std::string& name = names[static_cast<size_t>(utt)];
            const auto wavBytes = ReadBytes(dir / "wav" / (name + ".wav"), &error);
            const auto wave = wavBytes ? ParseWave(*wavBytes, &error) : std::nullopt;
            const auto trackBytes = wave ? ReadBytes(dir / "mcep" / (name + ".mcep"), &error)
                                         : std::nullopt;
            const auto times = trackBytes ? ParseTrackTimes(*trackBytes, &error) : std::nullopt;
            if (!times) {
                std::fprintf(stderr, "build-voice: %s: %s\n", name.c_str(), error.c_str());
                return 1;
            }
            if (set.rate != 0 && wave->rate != set.rate) {
                std::fprintf(stderr, "build-voice: %s: sample rate differs\n", name.c_str());
                return 1;
            }
            set.rate = wave->rate;
            for (Job* j : group) {
                DiphoneUnit u;
                std::string why;
                if (CutUnit(*j, corpus.utterances()[static_cast<size_t>(utt)], *wave, *times, &u,
                            &why)) {
                    set.units.push_back(std::move(u));
                } else if (++j->next < std::min(j->tokens.size(), static_cast<size_t>(kTries))) {
                    pending.push_back(j);
                } else if (refused++ < 20) {
                    std::fprintf(stderr, "build-voice: refused %s-%s: %s\n", j->left->code.c_str(),
                                 j->right->code.c_str(), why.c_str());
                }
            }
        }
    }
    std::fprintf(stderr, "build-voice: %zu pairs cut from %zu utterances, %d not in the corpus, "
                         "%d refused\n",
                 set.units.size(), names.size(), missing, refused);
    return FinishVoice(o, *map, set);
}

} // namespace buildvoice
