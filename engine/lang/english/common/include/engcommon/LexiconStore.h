// The compressed English lexicon in static data: the four readers given to
// SycLoadStad for its files, the LexiconFiles that a task keeps of them,
// and the lookup of a word's entry text (lex_find). A word becomes a short
// key by the coder of LexCoder.h; the key's length selects a run of record
// groups, its first byte a group, and the group's records are scanned
// three key bytes deep by their skip lengths, then compared in full. The
// matching record's data decode to the entry text.
//
// Tables in static data (every field little-endian, at the entry's handle):
//   records  u32 size, then the bytes of lexicon_range.all
//   totals   258 u16 counts (516 bytes), checked by lex_totals_valid
//   groups   i32 n, then n + 1 i32 group counts per key length (-1: none)
//   offsets  u32 count, then count i32 byte offsets of the groups' first records
// Every offset, length and count read from them is checked before use: a
// lookup in damaged tables finds nothing, it never reads outside them.
// Lookups run on the synthesis thread; the tables are only read.
#pragma once

#include <cstdint>

#include "engcommon/CheckMark.h"
#include "stad/SycStatic.h"

namespace eng {

// Offsets of the four loaded tables in static-data zone `zone` (0: none).
struct LexiconFiles {
    int zone = SYC_ZONE_EXEC;
    uint32_t records = 0;
    uint32_t totals = 0;
    uint32_t groups = 0;
    uint32_t offsets = 0;
};

// The resource keys and default names of the four files, in loading order.
struct LexiconFileName {
    const char* key;
    const char* defaultName;
};
inline constexpr LexiconFileName kLexiconFileNames[4] = {
    {"Lexicon_cmp", "lexicon_range.all"},
    {"Total_cmp", "total.all"},
    {"Adresse_cmp", "adr_fin_groupe.all"},
    {"Offset_cmp", "offset_fin_grp.all"},
};
inline constexpr const char* kLexiconDataDir = "/usr/local/lib/synth/english/data";

// SycLoadStad readers: (zone, entry, unused) -> 1 loaded, 0 failed.
int load_lexicon_bytes(int zone, SycStad entry, void* user);
int load_lexicon_totals(int zone, SycStad entry, void* user);
int load_group_counts(int zone, SycStad entry, void* user);
int load_group_offsets(int zone, SycStad entry, void* user);

// Why the four loaded tables cannot be one lexicon (a record running past
// its file, group counts that do not match the offsets, an offset that is
// not the start of a record or does not follow the one before), or null.
// With the four files' `paths` (as loaded), a sound walk leaves its mark
// beside the records (CheckMark.h) and a later check of the same files as
// they are takes the mark instead of walking; files changed less than
// `settleNs` before the check get no mark.
const char* lex_damage(const LexiconFiles& lex, const char* const paths[4] = nullptr,
                       int64_t settleNs = kCheckMarkSettleNs);

// The entry text of `word` (bytes as passed; callers lower-case it) in
// `text` (LEX_TEXT_SIZE bytes), or null when the word is not found.
const char* lex_find(const LexiconFiles& lex, const char* word, char* text);
// 1 when lex_find finds the word, else 0.
int lex_has_word(const LexiconFiles& lex, const char* word);

} // namespace eng
