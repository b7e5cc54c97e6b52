// A built voice at work, for the voice tests: texts spoken by the engine
// process with the voice (the samples and the phonemes the engine
// reported), and the phones a language's chain gives a text, read off
// sonaro-run's plain item output. Used by the tests of tools/espeak-voices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace voicecheck {

struct Spoken {
    std::vector<float> samples;  // 16 kHz
    // The phonemes the engine reported (two characters, blanks kept) and
    // their positions (bytes of samples before them).
    std::vector<std::pair<std::string, uint32_t>> positions;
    std::string error;           // empty when the text was spoken to its end
};

// The voice installed in `voiceDir` (canaux.dsc, voix.dsc, rsrc.dsc) with
// the channel's process `process`; each text (in `alphabet`, the engine's
// name of its code page) spoken by a fresh engine from `enginePath`,
// scratch files under `scratch`.
std::vector<Spoken> SpeakTexts(const std::string& enginePath, const std::filesystem::path& voiceDir,
                               const std::string& process, const std::vector<std::string>& texts,
                               const std::filesystem::path& scratch,
                               const std::string& alphabet = "cp1252");

// The phone codes the chain `tasks` (from predoc to the last analysis
// task) gives each text (Windows-1252), run by sonaro-run with the voice's
// files: the codes of the phone items, the silence items as `silence`
// (several in a row as one), one list a text, each beginning and ending
// with `silence`. An empty list for a text the run failed on. With
// `oneRun` every text goes through one run, each ended by its flush (the
// tasks keep their state from text to text, as from sentence to sentence).
std::vector<std::vector<std::string>> ChainPhones(const std::string& sonaroRunPath,
                                                  const std::filesystem::path& voiceDir,
                                                  const std::string& process,
                                                  const std::string& tasks,
                                                  const std::vector<std::string>& texts,
                                                  const std::string& silence,
                                                  const std::filesystem::path& scratch,
                                                  bool oneRun = false);

} // namespace voicecheck
