// Fuzz target of the letter-to-sound rules reader: the input is a rules
// file's text. What reads must survive the static-data block (encode then
// decode gives the same block) and transcribe a few letter runs within
// their limit; any input must also be refused or read safely as a block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exsc/LetterToSound.h"
#include "exsc/PhoneTries.h"
#include "exsc/Rules.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    static eng::PhoneTries tries = [] {
        eng::PhoneTries t;
        if (!eng::phone_tries_build(t)) abort();
        return t;
    }();
    eng::RuleSet set, back;
    (void)eng::decode_rules(std::span<const uint8_t>(data, size), back);
    if (!eng::parse_rules_text(std::string_view(reinterpret_cast<const char*>(data), size), set))
        return 0;
    const std::vector<uint8_t> block = eng::encode_rules(set);
    if (!eng::decode_rules(block, back) || eng::encode_rules(back) != block) abort();
    for (const char* run : {" cat ", " a ", " tee-ta ", " xyzzy "})
        if (eng::rules_transcription(set, tries, run, "NN", 200).size() > 200) abort();
    return 0;
}
