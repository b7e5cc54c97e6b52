// A reference synthesiser's rendering of a sentence, at 16 kHz, for the
// real-voice tests to compare the engine's output with: espeak-ng in process
// (its voices by name), or a 16-bit mono WAV file another synthesiser wrote
// (festival's text2wave for Russian).
#pragma once

#include <string>
#include <vector>

namespace speechcompare {

// ISO 8859-1 / Windows-1252 letters (the engine's input) to UTF-8; bytes
// 0x80-0x9F are taken as Latin-1 too (none of the tests' texts has them).
std::string Latin1ToUtf8(const std::string& latin1);

// `utf8` spoken by espeak-ng's voice `voice` (e.g. "it", "pt-br+f3"),
// resampled to 16 kHz; empty when espeak-ng cannot start.
std::vector<float> Espeak(const std::string& utf8, const std::string& voice);

// `text` (in the voice's own coding: ISO 8859-1 for Italian, KOI8-R for
// Russian) spoken by festival's text2wave with the voice chosen by the
// Scheme call `voice` (e.g. "(voice_lp_diphone)"), resampled to 16 kHz; the
// text and the WAV are written into `dir`. Empty (and `error` set) when
// text2wave fails.
std::vector<float> Festival(const std::string& text, const std::string& voice,
                            const std::string& dir, std::string* error);

// The samples of a 16-bit PCM mono WAV file, resampled to 16 kHz; empty
// (and `error` set) when the file is missing or not that form.
std::vector<float> ReadWav16(const std::string& path, std::string* error);

} // namespace speechcompare
