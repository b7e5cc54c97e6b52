// Accent normalisation of a German prosody sentence (see
// ProsodySentence.h): per accent phrase the strongest accent is raised or
// shifted to 60, then weak accents of one-syllable words are cleared.
#include "dpro/ProsodySentence.h"

namespace dpro {

void NormaliseAccents(ProsodySentence& y) {
    int start = 0;
    for (int k = 0; k < y.count; ++k) {
        const std::string_view b = y.at(k).after();
        const bool ends = !(b == "-" || b == "|" || b == ">" || b == "&") || k == y.count - 1;
        if (!ends) continue;
        int top = -1, at = -1;
        for (int i = start; i <= k; ++i)
            if (y.at(i).accent >= top) {
                top = y.at(i).accent;
                at = i;
            }
        if (top < 20) {
            y.at(at).accent = 60;
        } else if (top < 60) {
            for (int i = start; i <= k; ++i)
                if (y.at(i).accent >= 20) y.at(i).accent = y.at(i).accent - top + 60;
        }
        start = k + 1;
    }
    for (int k = 0; k < y.count; ++k)
        if (y.at(k).accent < 20 && y.at(k).after() != "-" && y.before(k) != "-") y.at(k).accent = 0;
}

} // namespace dpro
