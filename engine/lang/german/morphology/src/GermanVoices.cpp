// The German voice flags of a task (see GermanVoices.h).
#include "dmor/GermanVoices.h"

namespace dmor {

// A voice counts as German only with a flag of 1 to 3 and a German record. VoiceRecord runs after
// the range test, so it never sees a number past the voice table.
void GermanVoices::open(const uint8_t* voiceFlags) {
    voice = -1;
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        const int use = voiceFlags != nullptr ? voiceFlags[v] : 0;
        SycVoice rec;
        const bool served = use == 1 || use == 2 || use == 3;
        german[static_cast<size_t>(v)] =
            served && v < VoiceCount() && VoiceRecord(v, &rec) && rec.language == SYC_LANG_GERMAN;
        // The first flag of 1 picks the current voice, German or not: flags 2, 1, 1 give voice 1.
        // Flags 2 and 3 never pick one.
        if (use == 1 && voice < 0) voice = v;
    }
    if (voice < 0) voice = VoiceFind(nullptr);
}

} // namespace dmor
