// libespeak-ng as the source of the German pronunciations (see
// EspeakPronouncer.h).
#include "EspeakPronouncer.h"

#include <espeak-ng/speak_lib.h>

#include "EspeakPhones.h"

namespace germanwords {

EspeakPronouncer::EspeakPronouncer() {
    ok_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0 &&
          espeak_SetVoiceByName("de") == EE_OK;
}

EspeakPronouncer::~EspeakPronouncer() {
    if (ok_) espeak_Terminate();
}

std::string EspeakPronouncer::Phonemes(const std::string& utf8) const {
    std::string out;
    if (!ok_) return out;
    const void* p = utf8.c_str();
    // phonemes separated by blanks (bits 8-23 of the mode give the separator)
    while (p) {
        const char* r = espeak_TextToPhonemes(&p, espeakCHARS_UTF8, ' ' << 8);
        if (r) {
            if (!out.empty()) out += ' ';
            out += r;
        }
    }
    return out;
}

bool EspeakPronouncer::Pronounce(const std::string& utf8, std::string& form) const {
    return MapEspeakPhones(PhonemeTokens(Phonemes(utf8)), form);
}

} // namespace germanwords
