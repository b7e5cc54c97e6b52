// Silence sides of units cut to a bounded length (see SilenceTrim.h).
#include "buildvoice/SilenceTrim.h"

namespace buildvoice {

bool TrimSilenceSides(DiphoneUnit* u, const std::string& silence, int maxSamples) {
    bool changed = false;
    if (u->left == silence) {
        // First mark to keep: the earliest one within reach of the boundary,
        // at the latest the mark just before it.
        int32_t keep = 0;
        while (keep + 1 < u->boundary && u->marks[static_cast<size_t>(u->boundary)] -
                                                 u->marks[static_cast<size_t>(keep)] > maxSamples)
            ++keep;
        if (keep > 0) {
            u->marks.erase(u->marks.begin(), u->marks.begin() + keep);
            u->voiced.erase(u->voiced.begin(), u->voiced.begin() + keep);
            u->boundary -= keep;
            changed = true;
        }
    }
    if (u->right == silence) {
        size_t last = u->marks.size() - 1;
        while (last > static_cast<size_t>(u->boundary) + 1 &&
               u->marks[last] - u->marks[static_cast<size_t>(u->boundary)] > maxSamples)
            --last;
        if (last + 1 < u->marks.size()) {
            u->marks.resize(last + 1);
            u->voiced.resize(last + 1);
            changed = true;
        }
    }
    return changed;
}

} // namespace buildvoice
