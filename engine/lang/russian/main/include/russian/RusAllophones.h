// Allophone codes and the voicing operations of the phoneme builder. The
// allophone stage (CodeAllophones) gives every phone of the word being
// output its two-character code, the name under which duration.par lists
// it and the phone output sends it; the voicing tables change letter
// records for the assimilation rules; the phone stepping reads the phone
// groups across letters. The flags of the last phone coded are one
// module-wide value carried from word to word (cleared at phrase ends).
#pragma once

#include <string>
#include <vector>

#include "russian/RusCan.h"

namespace rus {

// The Latin letter of a CP866 letter or phone letter (' ' when none).
char LatinLetter(unsigned char c);
// Voicing (10 pairs) and devoicing (7 pairs): the partner, or 0.
unsigned char VoicedPartner(unsigned char c);
unsigned char DevoicedPartner(unsigned char c);
bool IsVoicedPhone(unsigned char c); // БДГВЖЗЙчцщх
bool IsSonorantPhone(unsigned char c); // НМРЛ

// Over a window of letter records (null: a blank), from the record two
// places after the first: 1 when the consonants ahead end voiced.
int VoicedClusterAhead(const LetterRecord* const* window, int count);
int VoiceLetter(RusCan* can, int word, int letter);
int DevoiceLetter(RusCan* can, int word, int letter);
void DevoiceBackwards(RusCan* can, int groupCount, int mode);
// kind 1: the mark after the previous word (5 for the first word); kind
// 2: the mark after the word (5 past the last); other kinds 0.
int PhraseMarkLength(const RusCan* can, int word, int kind);
void ClearPhoneGroups(RusCan* can);

struct Phone {
    char letter = ' ';
    int32_t flags = 0;
    char code[2] = {0, 0};
};
Phone PhoneAt(const RusCan* can, int group, int index);
Phone PrevPhone(const RusCan* can, int* group, int* index);
Phone NextPhone(const RusCan* can, int* group, int* index);

void CodeAllophones(RusCan* can);
// Every code CodeAllophones can give (a second character 0 as a blank),
// consonants first, then the vowels, and the pause phone "# ".
const std::vector<std::string>& AllophoneCodes();
// The flags of the last phone coded (the module-wide state).
int32_t& PreviousPhoneFlags();

} // namespace rus
