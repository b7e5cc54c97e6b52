// The lookup result of the English lexicon (LexResult, 560 bytes) and the
// reading of an entry text into it: which tags a word may have (the
// tagger) and how it is pronounced for a tag in British (826) or American
// (850) English (the transcriber). A pronunciation is stored once and
// shared by every tag that uses it.
//
// Layout: bytes 0-254 NUL-terminated pronunciations; 255-509 the tag list
// (tags joined by "/"); 510-557 up to 16 triples (tag offset from byte 255,
// British and American pronunciation offsets from byte 0, 255 = none);
// 558 bytes used of the pronunciation area (0: none); 559 three times the
// triple count (0: no tag). What would not fit these limits is dropped
// (the tag or pronunciation concerned), never written past them.
#pragma once

#include <cstdint>

#include "engcommon/LexiconStore.h"

namespace eng {

constexpr int LEX_RESULT_SIZE = 560;
constexpr int LEX_PRON_AREA = 255;
constexpr int LEX_TAG_AREA = 255;
constexpr int LEX_TAG_OFFSET = 255;
constexpr int LEX_TRIPLES_OFFSET = 510;
constexpr int LEX_TRIPLES_MAX = 16;
constexpr int LEX_PRON_USED = 558;
constexpr int LEX_TRIPLE_BYTES = 559;
constexpr uint8_t LEX_NONE = 255;
static_assert(LEX_TRIPLES_OFFSET + 3 * LEX_TRIPLES_MAX == LEX_PRON_USED);

constexpr int LEX_BRITISH = 826;
constexpr int LEX_AMERICAN = 850;

struct LexResult {
    uint8_t bytes[LEX_RESULT_SIZE];
};
static_assert(sizeof(LexResult) == LEX_RESULT_SIZE);

LexResult* lex_entry_new();
void lex_entry_free(LexResult* entry);
void lex_entry_clear(LexResult* entry);

// 1 when the word was found and read into `entry` (cleared first), else 0.
int lex_lookup(const LexiconFiles& lex, const char* word, LexResult* entry);
// The tag list when the entry has a tag, else null.
const char* lex_entry_tags(const LexResult* entry);
// The pronunciation for `tag` (null: any) and `variant`, or null.
const char* lex_pron(const LexResult* entry, const char* tag, int variant);
// 1 when a tag already had another pronunciation for that variant, else 0.
int lex_entry_add(LexResult* entry, const char* pron, const char* tags, int variant);
// Reads an entry's line (the word followed by its entry text) into `entry`.
void lex_entry_read_line(LexResult* entry, const char* word, const char* line);

} // namespace eng
