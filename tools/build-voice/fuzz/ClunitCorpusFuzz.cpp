// Fuzz target of the cluster-unit corpus readers build-voice runs over a
// festival voice folder: the first byte chooses the file (0 labels, 1 EST
// track, 2 RIFF waveform), the rest is the file. Beyond "no crash": labels
// are contiguous with increasing ends, frame times increase, a waveform
// holds no more samples than its bytes allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "buildvoice/ClunitCorpus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
    case 0:
        if (const auto l = buildvoice::ParseLabels(bytes, &error)) {
            double end = 0;
            for (const auto& p : *l) {
                if (p.start != end || !(p.end > p.start)) std::abort();
                end = p.end;
            }
        }
        break;
    case 1:
        if (const auto t = buildvoice::ParseTrackTimes(bytes, &error))
            for (size_t i = 1; i < t->size(); ++i)
                if (!((*t)[i] > (*t)[i - 1])) std::abort();
        break;
    default:
        if (const auto w = buildvoice::ParseWave(bytes, &error))
            if (w->samples.size() > bytes.size() / 2 || w->rate <= 0) std::abort();
        break;
    }
    return 0;
}
