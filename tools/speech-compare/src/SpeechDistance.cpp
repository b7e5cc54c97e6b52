// The sentence-by-sentence nearness of two sets of renderings (see
// SpeechDistance.h).
#include "speechcompare/SpeechDistance.h"

namespace speechcompare {

// Scores each sentence's rendering by DTW against the reference at the same index and, separately,
// against the other references, keeping the smallest of those distances and its index.
std::vector<Nearness> CompareSentences(const std::vector<Frames>& ours,
                                       const std::vector<Frames>& reference) {
    std::vector<Nearness> out;
    for (size_t p = 0; p < ours.size() && p < reference.size(); ++p) {
        Nearness n;
        n.same = voicecheck::Dtw(ours[p], reference[p]);
        n.nearestOther = 1e300;
        for (size_t q = 0; q < reference.size(); ++q) {
            if (q == p) continue;
            const double d = voicecheck::Dtw(ours[p], reference[q]);
            // The strict comparison keeps the lowest index when two references are equally near.
            if (d < n.nearestOther) n.nearestOther = d, n.nearestIndex = q;
        }
        out.push_back(n);
    }
    return out;
}

} // namespace speechcompare
