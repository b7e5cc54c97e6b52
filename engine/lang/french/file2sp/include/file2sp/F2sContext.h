// The sentence record of file2sp: one per task, the task's private data,
// read and written by every stage of the sentence cycle (input, analysis,
// transcription, phonetics, output). Fixed capacities: 41 words and written
// words, 41 breath groups, strings of 254 characters (the bounded insert of
// PString.h refuses more). The record owns the words' transcription blocks
// (malloc, freed when the sentence is released), the two context arrays
// with the blocks they hold, the held-item ring and the trace file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "file2sp/HeldRing.h"
#include "file2sp/PString.h"
#include "syk/SykTask.h"

namespace f2s {

constexpr int kMaxWords = 41;
constexpr int kMaxVoices = 36;
constexpr int kContextWords = 28;
constexpr int kParagraphKind = 1056; // internal item kind of a paragraph end
constexpr int kHeldMark = 206;       // where a group of held items was parked

struct F2sWord {
    PField<36> text;         // the word as analysed (35 characters)
    uint8_t* data = nullptr; // transcription: length-prefixed phonemes, 5 bytes to spare
    int16_t data_size = 0;   // bytes of the data block
    uint16_t category = 0;
    uint16_t flags = 0; // bits 0-2 liaison class, 3-7 features
    uint8_t syllables = 0;
};

struct BreathGroup {
    uint8_t first = 0, last = 0;
    int32_t boundary = 0;
};

// The close of a breath group as the marker stage decides it: mark '+',
// '.' or '-', the prosodic category (starting as the group's label) and the
// pause code.
struct GroupMark {
    uint8_t mark = 0;
    int32_t code = 0;
    uint8_t pause = 0;
};

struct WordMarker {
    int32_t marker = 0;
    uint8_t pause = 0;
};

struct F2sContext {
    SykTask* task = nullptr;
    int32_t default_voice = -1;
    uint8_t opt_b = 0, opt_u = 0, opt_2 = 0;
    SycItem cur_item;
    int32_t item_pending = 0, item_stop = 0, null_seen = 0;
    int16_t mark48_count = 0, mark40_count = 0;
    uint8_t read_buf[514] = {};
    int32_t read_avail = 0;
    int32_t read_pos = 0; // index into read_buf
    int32_t newline_run = 4, blank_run = 0, indent = 32767;
    uint8_t trace = 0, trace_p = 0, trace_l = 0;
    FILE* trace_file = nullptr;
    bool trace_file_owned = false;
    uint32_t voice_french[kMaxVoices] = {};
    HeldRing* held_items = nullptr;
    int32_t number_dialect = 1789;
    uint8_t roman_numerals = 1;
    int32_t french_active = 0;
    int32_t userdic_count = 0; // no user dictionary is ever located
    PField<40> word_text[kMaxWords];
    uint8_t held_count[kMaxWords] = {};
    uint8_t word_origin[kMaxWords] = {};
    int32_t last_word = -1, origin_count = 0;
    PField<256> sentence;
    WordMarker markers[kMaxWords + 1];
    int32_t prev_class = 0;
    uint8_t** prev_words = nullptr;
    uint8_t** prev_words2 = nullptr;
    int32_t context_state = 0, focus_word = 0;
    BreathGroup breath_groups[kMaxWords];
    int32_t breath_syllable_limit = 0, breath_last = 0;
    GroupMark group_marks[kMaxWords];
    PField<256> phon_sentence;
    uint8_t exit_code = 0;
    F2sWord words[kMaxWords + 1]; // one empty slot after the last word
    PField<256> work_text;
    PField<256> trans_text;
    PField<257> input_text; // 254 characters and the end mark
    int32_t trans_start = 1, word_count = 0, prev_count = 0, prev_count2 = 0, cur_word = 0;
    int32_t cut_pos = 0, scan_words = 0, cut_kind = 0;
    int32_t context_mark_a = 0, context_mark_b = 0;
    int16_t remembered_nip = 0; // a NIP kind met before the text's NULL
};

// The record of a task (its private data holds a pointer to it).
F2sContext* ContextOf(SykTask* task);

// Sentence input (SentenceInput.cpp).
int ReadSentence(F2sContext* c);
void ResetReading(F2sContext* c);
void ResetInput(F2sContext* c);
// Output (SentenceOutput.cpp).
void SendSentence(F2sContext* c);
int EmitItem(SykTask* task, SycItem& item);
int FlushHeldItems(SykTask* task, HeldRing* ring, bool emit);
void TraceSentence(F2sContext* c);
void WriteOrigins(FILE* f, const F2sContext* c);
// Frame (F2sTask.cpp), for the output's parameter items and tests.
int F2sSetDebug(F2sContext* c, int16_t* pair);
void F2sSwitchVoice(SykTask* task, const int* voice);

} // namespace f2s
