// french-data's espeak-ng front (see EspeakTranscriber.h).
#include "EspeakTranscriber.h"

#include <espeak-ng/speak_lib.h>

namespace frenchdata {

EspeakTranscriber::EspeakTranscriber() {
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) < 0) return;
    // "fr" names its phoneme events right ("fr-fr" does not).
    ok_ = espeak_SetVoiceByName("fr") == EE_OK;
}

EspeakTranscriber::~EspeakTranscriber() {
    espeak_Terminate();
}

std::string EspeakTranscriber::Phonemes(const std::string& utf8) {
    std::string out;
    const void* text = utf8.c_str();
    // Separator '_' in bits 8 to 23 of the phoneme mode.
    while (text != nullptr) {
        const char* p = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, '_' << 8);
        if (p == nullptr) break;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

} // namespace frenchdata
