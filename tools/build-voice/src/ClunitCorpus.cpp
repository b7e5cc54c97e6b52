// Cluster-unit corpus files (labels, track frame times, RIFF waveforms) and
// the median-duration choice of pair tokens (see buildvoice/ClunitCorpus.h).
// The track reader is the group file's own, pointed at a lone track.
#include "buildvoice/ClunitCorpus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "buildvoice/FestivalGroup.h"

namespace buildvoice {

namespace {

// Turns label text, track bytes and RIFF waveforms into checked values, and ranks the places in a
// corpus where one phone follows another. The three parsers do not depend on each other; each
// gives up at the first bad value, returning nothing and putting the reason in *error unless that
// pointer is null. The label lists, one an utterance, go to CorpusIndex, whose constructor fills
// the pair table and the median durations that candidates later reads together. The tokens it
// hands out are positions in those lists, not copies of labels.
template <class T>
std::optional<T> Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return std::nullopt;
}

// Reads `bytes` bytes, at most 4, lowest first: 0x80 0x3E gives 0x3E80, 16000. The caller checks
// that they lie inside b. Without the cast through uint8_t a byte above 0x7F could be
// sign-extended and spoil the higher bits.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(i)])) << (8 * i);
    return v;
}

constexpr double kLongestUtterance = 3600; // seconds: anything later is a bad label

} // namespace

// A label line gives only the phone's end, so its start is the end before it, or 0 for the first:
// ends 0.12 and 0.30 give the spans 0 to 0.12 and 0.12 to 0.30.
std::optional<std::vector<LabelledPhone>> ParseLabels(const std::string& text, std::string* error) {
    using Labels = std::vector<LabelledPhone>;
    std::istringstream in(text);
    std::string line;
    bool body = false;
    int number = 0;
    Labels out;
    double last = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!body) {
            body = line == "#";
            continue;
        }
        std::istringstream fields(line);
        double end = 0;
        std::string colour, name;
        if (!(fields >> end)) continue; // blank line
        if (!(fields >> colour >> name))
            return Fail<Labels>(error, "label line " + std::to_string(number) + ": END COLOUR NAME expected");
        // Strictly rising ends give each phone a length above zero, which the logarithms in
        // candidates rely on.
        if (!std::isfinite(end) || end <= last || end > kLongestUtterance)
            return Fail<Labels>(error, "label line " + std::to_string(number) + ": end time not after the one before");
        out.push_back({name, last, end});
        last = end;
    }
    // A header with no labels after it is not an error and gives an empty list.
    if (!body) return Fail<Labels>(error, "labels: no \"#\" line ends the header");
    return out;
}

std::optional<std::vector<float>> ParseTrackTimes(const std::string& bytes, std::string* error) {
    GroupFile g;
    g.bytes = bytes;
    GroupEntry e;
    e.name = "track";
    LpcTrack t;
    std::string why;
    if (!ReadTrack(g, e, &t, &why)) return Fail<std::vector<float>>(error, why);
    // Equal neighbouring times are refused as well as falling ones; a first time of 0 is accepted.
    for (size_t i = 0; i < t.times.size(); ++i)
        if (!std::isfinite(t.times[i]) || t.times[i] < 0 || t.times[i] > kLongestUtterance ||
            (i > 0 && t.times[i] <= t.times[i - 1]))
            return Fail<std::vector<float>>(error, "track: frame times not increasing");
    return t.times;
}

std::optional<Wave> ParseWave(const std::string& b, std::string* error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return Fail<Wave>(error, "not a RIFF WAVE file");
    Wave w;
    bool format = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap round.
        if (size > b.size() - body) return Fail<Wave>(error, "WAVE chunk " + id + " runs past the file");
        if (id == "fmt ") {
            // The size test comes first so that the field reads stay inside the chunk.
            if (size < 16 || Le(b, body, 2) != 1 || Le(b, body + 2, 2) != 1 || Le(b, body + 14, 2) != 16)
                return Fail<Wave>(error, "WAVE: only 16-bit PCM in one channel is read");
            const uint32_t rate = Le(b, body + 4, 4);
            if (rate < 4000 || rate > 96000) return Fail<Wave>(error, "WAVE: bad sample rate");
            w.rate = static_cast<int>(rate);
            format = true;
        } else if (id == "data") {
            if (!format) return Fail<Wave>(error, "WAVE: data before the format");
            // An odd last byte is dropped. Samples keep their 16-bit scale and are not brought
            // down to 1.
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i)
                w.samples[i] = static_cast<float>(static_cast<int16_t>(Le(b, body + 2 * i, 2)));
            return w;
        }
        // Chunks are padded to an even length, so one of 5 bytes moves the position on by 6.
        at = body + size + (size & 1);
    }
    return Fail<Wave>(error, "WAVE: no data chunk");
}

CorpusIndex::CorpusIndex(std::vector<std::vector<LabelledPhone>> utterances)
    : utterances_(std::move(utterances)) {
    std::map<std::string, std::vector<double>> durations;
    for (size_t u = 0; u < utterances_.size(); ++u) {
        const auto& labels = utterances_[u];
        for (size_t i = 0; i < labels.size(); ++i) {
            durations[labels[i].name].push_back(labels[i].end - labels[i].start);
            // Pairs never cross from one utterance to the next, so an utterance's last label
            // starts none, and index + 1 is a valid label for each token stored.
            if (i + 1 < labels.size())
                pairs_[{labels[i].name, labels[i + 1].name}].push_back(
                    {static_cast<int>(u), static_cast<int>(i)});
        }
    }
    for (auto& [name, d] : durations) {
        // For an even count this picks the upper of the two middle values: 0.05, 0.07, 0.09 and
        // 0.12 give 0.09.
        std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() / 2), d.end());
        medians_[name] = d[d.size() / 2];
    }
}

double CorpusIndex::median(const std::string& phone) const {
    const auto it = medians_.find(phone);
    return it == medians_.end() ? 0 : it->second;
}

std::vector<PairToken> CorpusIndex::candidates(const std::string& a, const std::string& b) const {
    const auto it = pairs_.find({a, b});
    if (it == pairs_.end()) return {};
    // A pair that was found has both its phones in the corpus, so neither median is the 0 that
    // median returns for an unknown phone.
    const double ma = median(a), mb = median(b);
    // The logarithm makes twice and half the median equally bad: with medians 0.10 and 0.08, a
    // token of 0.20 and 0.04 costs 0.69 + 0.69, about 1.39.
    auto cost = [&](const PairToken& t) {
        const auto& l = utterances_[static_cast<size_t>(t.utterance)];
        const LabelledPhone &x = l[static_cast<size_t>(t.index)], &y = l[static_cast<size_t>(t.index) + 1];
        return std::abs(std::log((x.end - x.start) / ma)) + std::abs(std::log((y.end - y.start) / mb));
    };
    std::vector<std::pair<double, PairToken>> ranked;
    for (const PairToken& t : it->second)
        ranked.push_back({cost(t), t});
    // Tokens of equal cost stay in corpus order, so the choice is the same every run.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    std::vector<PairToken> out;
    for (const auto& r : ranked)
        out.push_back(r.second);
    return out;
}

} // namespace buildvoice
