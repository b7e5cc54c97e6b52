// A reference synthesiser's rendering of a sentence, at 16 kHz, for the
// real-voice tests to compare the engine's output with: festival's
// text2wave, or a 16-bit mono WAV file festival wrote (espeak-ng's own
// rendering is voicecheck's EspeakRendering).
#pragma once

#include <string>
#include <vector>

namespace speechcompare {

// `text` (in the voice's own coding: ISO 8859-1 for Italian, UTF-8 for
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
