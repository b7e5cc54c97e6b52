// libespeak-ng's phoneme output (see Transcriber.h).
#include "espeakphonemes/Transcriber.h"

#include <espeak-ng/speak_lib.h>

namespace espeakphonemes {

Transcriber::Transcriber(const char* voice, char separator, char joiner)
    : separator_(separator), joiner_(joiner) {
    initialised_ =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0;
    ok_ = initialised_ && espeak_SetVoiceByName(voice) == EE_OK;
}

Transcriber::~Transcriber() {
    if (initialised_) espeak_Terminate();
}

bool Transcriber::SetVoice(const char* voice) {
    ok_ = initialised_ && espeak_SetVoiceByName(voice) == EE_OK;
    return ok_;
}

std::string Transcriber::Phonemes(const std::string& utf8) const {
    std::string out;
    if (!ok_) return out;
    const void* text = utf8.c_str();
    // The separator goes in bits 8 to 23 of the phoneme mode; the library
    // moves `text` on clause by clause and sets it to null at the end.
    while (text != nullptr) {
        const char* clause =
            espeak_TextToPhonemes(&text, espeakCHARS_UTF8, static_cast<unsigned char>(separator_) << 8);
        if (clause == nullptr) break;
        if (!out.empty() && *clause != '\0') out += joiner_;
        out += clause;
    }
    return out;
}

} // namespace espeakphonemes
