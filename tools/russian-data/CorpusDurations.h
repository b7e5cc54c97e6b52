// The allophone durations of the Russian data (duration.par rows) from the
// festvox-ru corpus's own labels: the median duration of the corpus phone
// each code is cut from in the voice's phone map (a code that shares
// another's units takes that one's phone; a code the map lacks takes its
// first fallback's). Called by the russian-data tool and its tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "buildvoice/ClunitCorpus.h"
#include "buildvoice/PhoneMap.h"

namespace rudata {

// The labels of every utterance under `corpus`/lab, in name order.
std::optional<std::vector<std::vector<buildvoice::LabelledPhone>>> ReadCorpusLabels(
    const std::filesystem::path& corpus, std::string* error);

// For each code (the engine's two characters, a blank second one allowed),
// its median in milliseconds; a code whose phone the corpus never says is
// an error.
std::optional<std::vector<std::pair<std::string, int>>> CodeDurations(
    const buildvoice::CorpusIndex& corpus, const buildvoice::PhoneMap& map,
    const std::vector<std::string>& codes, std::string* error);

} // namespace rudata
