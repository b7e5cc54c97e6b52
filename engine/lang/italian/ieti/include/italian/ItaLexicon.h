// The Italian tagger's function-word lexicon ("fw.dat"): its loader into
// static data, the chained hash table over it, the look-up and the result
// record that the taggers read their tags from.
//
// File: text lines read with fgetuns; each line is a written form of one or
// more words ended by ":", an optional "[...]" field, then the tag list from
// "(" to the end of the line, tags separated by "/": "a causa di : (FR)".
//
// Loaded form, all offsets from the base of the zone: one entries block
// (per entry: key, zero, tag list, zero, 4-byte little-endian link to the
// next entry of its chain, 0 at the end) and the table: (size + 1) 32-bit
// little-endian words, word 0 the size, word i the first entry of chain i.
// A key lives in chain 1 + HashCode(key, size); chains are sorted by key.
// The entry's handle is the table's offset; one more word after the chains
// holds the entries block's offset (for the unloader). Invariant: size >= 1 (a file
// without entries fails the load).
#pragma once

#include <cstdint>
#include <cstdio>

#include "stad/SycStatic.h"

constexpr int LEX_AREA = 255;     // word area and tag area, characters
constexpr int LEX_TAGS = 16;      // tag-table entries
constexpr int LEX_TAG_TEXT = 254; // tag text kept
constexpr int LEX_LIST_MAX = 249; // tag list read from an entry
constexpr int LEX_LINE = 512;     // longest file line + 1
constexpr int LEX_EXTRA_PERCENT = 15;

// One look-up result (layout shared with the English tagger).
struct LexResult {
    char word[LEX_AREA + 1];
    char tags[LEX_AREA + 1];     // the distinct tags joined by "/"
    uint8_t table[LEX_TAGS * 3]; // per tag: offset in tags, two class bytes
    uint8_t wordLength;
    uint8_t tableLength; // 3 per tag; 0: nothing found
};

LexResult* lex_result_new();
void lex_result_free(LexResult* r);
void lex_entry_clear(LexResult* r);
// The tag text, or null when nothing was found.
const char* lex_entry_tags(const LexResult* r);
// Splits a tag list (without its brackets) into the result: distinct tags
// joined by "/"; each alternative after the first is reported as
// "BRK %s\n" with the rest of the list.
void lex_entry_parse(LexResult* r, const char* list);

// Builds the lexicon of an open file of `length` bytes into `zone`; the
// table's offset, or 0 after a report. `name` names the file in reports.
uint32_t lex_build(int zone, FILE* f, long length, const char* name);
// The SycLoadStad reader: opens the entry's file and builds it (the extra
// percentage is always LEX_EXTRA_PERCENT).
int lex_load(int zone, SycStad entry, void* user);
// The SycUnloadStad unloader: frees both blocks, marks the entry unloaded.
void lex_unload(int zone, SycStad entry, void* user);
// Looks the word up in the table at `table` of `zone`: 1 and the result
// filled when found, else 0 (result cleared).
int lex_lookup_table(int zone, uint32_t table, const char* word, LexResult* r);
int lex_lookup(SycStad entry, const char* word, LexResult* r);
