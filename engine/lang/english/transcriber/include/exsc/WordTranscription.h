// The transcription of one English word for the transcriber task: from the
// lexicon for the word's tag and the voice's variety (826 British, 850
// American, anything else British), with clitic endings on a known base;
// part by part for a hyphenated word; else by character class: two-digit
// numbers as number words, other digits and symbols by name, letters
// spelled (words the pre-processing marked as initials, capitals,
// consonants or alphanumerics) or given to the letter-to-sound rules.
// Every routine appends to a TextOut, which cuts at its limit.
#pragma once

#include <string>
#include <string_view>

#include "engcommon/LexiconStore.h"
#include "exsc/PhoneTries.h"
#include "exsc/Rules.h"

namespace eng {

// What the transcription reads: the transcriber's lexicon, rules and tries.
struct XscData {
    const LexiconFiles* lexicon = nullptr;
    const RuleView* rules = nullptr;
    const PhoneTries* tries = nullptr;
};

struct TextOut {
    std::string text;
    size_t limit = 0;
    void put(std::string_view s) {
        const size_t room = limit > text.size() ? limit - text.size() : 0;
        text.append(s.substr(0, s.size() < room ? s.size() : room));
    }
};

// False when nothing could be produced.
bool transcribe_word(const XscData& d, const char* word, const char* comment, const char* tag,
                     int variant, bool verbose, TextOut& out);
// False when the lexicon holds neither the word nor its clitic base.
bool dictionary_transcription(const XscData& d, const char* word, const char* tag, int variant,
                              TextOut& out);
void transcribe_hyphenated(const XscData& d, const char* word, const char* tag, const char* comment,
                           int variant, bool verbose, TextOut& out);
void transcribe_by_class(const XscData& d, std::string_view text, const char* comment,
                         const char* tag, int variant, TextOut& out);
void number_transcription(long value, int variant, TextOut& out);
void char_name(unsigned char c, int variant, TextOut& out);

} // namespace eng
