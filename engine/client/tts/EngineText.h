// The bytes the engine library hands the engine for a client's text. The
// client's text is the platform's clipboard text, UTF-8; each language's
// pre-processing reads one 8-bit set: Polish ISO 8859-2, Russian
// Windows-1251, every other language Windows-1252 (the engine's Latin-1).
// The text is converted to that set and led by the in-text code-page
// sequence that names it, so the engine's front end reads it as such
// whatever code page the previous text left in force.
//
// A character the set lacks becomes its common transliteration or plain
// ASCII stand-in (sonaro::charset's fold), else a blank, so that words on
// either side stay apart. A zero inside the text is a blank too.
//
// Callers: TtsEngine.cpp (TextData) and the tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TextFold.h"
#include "platform/sapi/sapi.h"

namespace sonaro::tts {

enum class EngineCharset { Latin1, Latin2, Cyrillic };

// The set a language's pre-processing reads.
EngineCharset charset_for_language(platform::sapi::WORD language_id);

// The in-text sequence that names the set ("\alpha{...}").
std::string_view charset_sequence(EngineCharset set);

// UTF-8 `text` (`size` bytes, the zeros at its end not counted) in the
// set, without the sequence. Invalid UTF-8 bytes count as characters the
// set lacks. What was read as another letter or left out goes to `report`.
std::string to_engine_charset(const char* text, std::size_t size, EngineCharset set,
                              charset::FoldReport* report = nullptr);

// The sequence, then the converted text.
std::string engine_text_for_language(platform::sapi::WORD language_id, const char* text,
                                     std::size_t size, charset::FoldReport* report = nullptr);

} // namespace sonaro::tts
