// Durations from the corpus labels (CorpusDurations.h).
#include "CorpusDurations.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace rudata {

namespace fs = std::filesystem;

// Reads every .lab file or nothing: one file that cannot be opened or parsed fails the whole call,
// with its path and the parser's reason in the error.
std::optional<std::vector<std::vector<buildvoice::LabelledPhone>>> ReadCorpusLabels(
    const fs::path& corpus, std::string* error) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(corpus / "lab", ec))
        if (e.path().extension() == ".lab") files.push_back(e.path());
    if (ec || files.empty()) {
        if (error) *error = "no labels in " + (corpus / "lab").string();
        return std::nullopt;
    }
    // Directory iteration has no set order, so sorting keeps the utterances in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    std::vector<std::vector<buildvoice::LabelledPhone>> out;
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        auto labels = buildvoice::ParseLabels(text.str(), &why);
        if (!in || !labels) {
            if (error) *error = p.string() + ": " + (why.empty() ? "cannot read" : why);
            return std::nullopt;
        }
        out.push_back(std::move(*labels));
    }
    return out;
}

std::optional<std::vector<std::pair<std::string, int>>> CodeDurations(
    const buildvoice::CorpusIndex& corpus, const buildvoice::PhoneMap& map,
    const std::vector<std::string>& codes, std::string* error) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& code : codes) {
        // The blank padding is dropped only for the lookup in the map; the result and the error
        // message keep the code as given.
        std::string name = code;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        int row = map.find(name);
        // A reduction degree the voice has no row for (the module never
        // says it): the nearest reduced degree of the same vowel.
        if (row < 0 && name.size() == 2 && name[1] >= '0' && name[1] <= '9')
            for (int dist = 1; row < 0 && dist <= 9; ++dist)
                for (int sign : {-1, 1}) {
                    // The lower degree is tried before the higher at each distance: for a digit 3
                    // the order is 2, 4, 1, 5 and so on. Degree 0 is never tried.
                    const int d = name[1] - '0' + sign * dist;
                    if (row < 0 && d > 0 && d <= 9)
                        row = map.find(std::string(1, name[0]) + static_cast<char>('0' + d));
                }
        // A share's units, a missing code's first fallback; a few steps at most.
        for (int step = 0; row >= 0 && step < 4 && map.rows[row].sources.empty(); ++step) {
            // Sharing goes before a fallback. A row with sources of its own ends the walk, and the
            // step limit ends it when rows refer to each other in a circle.
            const buildvoice::PhoneRow& r = map.rows[row];
            row = !r.share.empty() ? map.find(r.share) : r.fallbacks.empty() ? -1 : map.find(r.fallbacks[0]);
        }
        // The first source with a nonzero median wins, and later ones are not averaged in. Medians
        // are scaled by 1000 and rounded, so 0.0724 gives 72.
        double ms = 0;
        if (row >= 0)
            for (const std::string& s : map.rows[row].sources)
                if (ms == 0) ms = corpus.median(s) * 1000;
        // Also reached when no row was found or the walk ended on a row without sources.
        if (ms <= 0) {
            if (error) *error = "no corpus phone for the code '" + code + "'";
            return std::nullopt;
        }
        out.push_back({code, static_cast<int>(std::lround(ms))});
    }
    return out;
}

} // namespace rudata
