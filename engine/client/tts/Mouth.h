// The mouth shape the engine library reports for a phoneme in its visual
// notifications: a small table by the phoneme code's first character.
// Callers: TtsEngine.cpp (phoneme position records) and the tests.
#pragma once

#include "platform/sapi/sapi.h"

namespace sonaro::tts {

// The reader's rest shape: closed, level, relaxed.
inline constexpr platform::sapi::TTSMOUTH kRestMouth{0, 192, 128, 0, 0, 0, 0, 0};

platform::sapi::TTSMOUTH mouth_for_phoneme(char first, char second);

} // namespace sonaro::tts
