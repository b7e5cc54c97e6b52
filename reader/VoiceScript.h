// Whether a voice can read a text at all: each language's engine reads one
// 8-bit set (Polish Windows-1250, Russian Windows-1251, the others
// Windows-1252), and a character outside it is dropped before it reaches
// the voice. A text with letters or digits of which none is in the voice's
// set would be silence: the reader tells the user instead of speaking it.
// A text without any letter or digit is left to the engine (it may name a
// sign).
//
// Callers: ReaderCore, before a text goes to the engine.
#pragma once

#include <QString>

#include "platform/sapi/sapi.h"

namespace clipora {

bool VoiceCanRead(const QString& text, platform::sapi::WORD languageId);

} // namespace clipora
