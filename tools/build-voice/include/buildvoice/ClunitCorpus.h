// Reader of a festival cluster-unit corpus (a voice folder with lab/, wav/
// and mcep/ of the same utterance names) and the choice of diphone tokens
// in it. Labels give each phone's end time; the mcep tracks are pitch-
// synchronous, so their frame times serve as pitch marks; the waveforms are
// 16-bit mono RIFF files. Called by the clunits front end of build-voice
// and by its tests; every count, size and time read is checked.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace buildvoice {

struct LabelledPhone {
    std::string name;
    double start = 0, end = 0; // seconds; end > start
};

// A label file: header lines up to a line "#", then "END COLOUR NAME"
// lines with increasing end times; each phone starts where the one before
// ended (the first at 0).
std::optional<std::vector<LabelledPhone>> ParseLabels(const std::string& text, std::string* error);

// The frame times of an EST binary track (a whole file), in seconds.
std::optional<std::vector<float>> ParseTrackTimes(const std::string& bytes, std::string* error);

struct Wave {
    int rate = 0;
    std::vector<float> samples;
};

// A RIFF WAVE file of 16-bit PCM, one channel.
std::optional<Wave> ParseWave(const std::string& bytes, std::string* error);

// One adjacent phone pair of the corpus: phones index and index + 1 of an
// utterance's labels.
struct PairToken {
    int utterance = 0;
    int index = 0;
};

class CorpusIndex {
public:
    explicit CorpusIndex(std::vector<std::vector<LabelledPhone>> utterances);

    // The median duration of a phone name over the corpus; 0 when absent.
    double median(const std::string& phone) const;

    // The tokens of the pair (a, b), nearest the two phones' median
    // durations first (sum of the absolute log ratios; corpus order on ties).
    std::vector<PairToken> candidates(const std::string& a, const std::string& b) const;

    const std::vector<std::vector<LabelledPhone>>& utterances() const { return utterances_; }

private:
    std::vector<std::vector<LabelledPhone>> utterances_;
    std::map<std::string, double> medians_;
    std::map<std::pair<std::string, std::string>, std::vector<PairToken>> pairs_;
};

} // namespace buildvoice
