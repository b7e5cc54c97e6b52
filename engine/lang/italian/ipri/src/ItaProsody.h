// The prosody rules of the Italian prosody task ipri that need no task:
// the three-figure prosodic code of a syllabified word and the phones of a
// word with their durations and pitch movements. Used by IpriTask.cpp and
// its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ita {

// One SYC_PHO phone as the task sends it.
struct ItaPhone {
    char code[3];    // two characters: letter and blank, or an affricate
    int startPitch;  // 0 for unvoiced consonants and the pause phone
    int duration;    // below 256 for every phone of the table
    int pitchChange; // target minus start
};

// The running pitch (where the next phone starts) and the target pitch
// (where the last vowel moved to) of a prosody pass.
struct PitchState {
    int a = 0;
    int b = 0;
};

// Stress position, closure of the stressed syllable, boundary after the
// word; `tag` and `nextTag` null when absent.
std::string pri_prosodic_code(const std::string& syllabified, const char* tag, const char* nextTag);

// Appends the word's phones to `out`, moving the pitch state along.
void pri_emit_word(const std::string& code, const std::string& syllabified, PitchState& p,
                   std::vector<ItaPhone>& out);

// The 12-byte SYC_PHO payload of a phone.
std::vector<uint8_t> pri_phone_payload(const ItaPhone& phone);

// The pause phone of a comma-like mark.
ItaPhone pri_pause_phone();

} // namespace ita
