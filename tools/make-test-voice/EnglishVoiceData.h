// The English part of make-test-voice: the voice's phones (the MRPA
// labels of the English prosody's phone table, which a voice of prosody
// "mrpa" receives as its phone codes) and its data files (the compressed
// lexicon's four files, the letter-to-sound rules and the two duration
// models, each by its default name, made with the tools' writers).
#pragma once

#include <string>
#include <vector>

namespace english_voice {

enum class Kind { Silence, LowSilence, Vowel, Voiced, Voiceless };

struct EnglishPhone {
    std::string code;
    Kind kind;
};

std::vector<EnglishPhone> Phones();
bool WriteData(const std::string& dir, std::string& error);

} // namespace english_voice
