// The grouping and marker stages of file2sp as far as this module has
// them (see F2sStages.h): one breath group per sentence closed by a long
// pause. The full breath groups and markers replace these bodies.
#include "file2sp/F2sStages.h"

namespace f2s {

// One breath group holds the whole sentence.
void FormBreathGroups(F2sContext* c) {
    c->breath_last = 0;
    c->breath_groups[0].first = 0;
    c->breath_groups[0].last = static_cast<uint8_t>(c->word_count > 0 ? c->word_count - 1 : 0);
    c->breath_groups[0].boundary = 0;
}

// The sentence ends with a long pause; no other marker.
void SetMarkers(F2sContext* c) {
    for (WordMarker& m : c->markers)
        m = WordMarker{};
    if (c->word_count > 0) c->markers[c->word_count - 1].marker = 'Z';
}

} // namespace f2s
