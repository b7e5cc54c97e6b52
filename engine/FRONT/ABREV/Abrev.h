// The abbreviations task `abrev`: reads the word and separator items of the
// word splitter and replaces every word, or run of sub-words inside a word,
// that the language's abbreviation file lists by its expansion, cut into
// words. Bookmarks that follow a word keep their place after it. Row 3 of
// the module table.
//
// Abbreviation files are loaded once per process at global init into
// static-data zone 0 (they are read during the whole run), one per
// language, and searched by bisection over an index sorted by the bytes of
// the abbreviations. A file that is there but does not read whole (cut
// before its "***" end mark, or a line without its expansion) fails the
// global init; a missing one leaves its language without abbreviations.
//
// Window states: 0 nothing special, 2 a word was just read, 1 a bookmark
// came right after that word, 3 a lone period was joined to it.
#pragma once

#include <cstdint>

#include "stad/SycStatic.h"
#include "syk/SykTask.h"

// A loaded file: `base` is the block, `index` its sorted entry offsets
// (32-bit little-endian, each from `base`: the abbreviation, then the
// expansion, both zero-terminated).
struct AbrevIndex {
    const uint8_t* base = nullptr;
    const uint8_t* index = nullptr;
    int count = 0;
};

// Position in the index of an entry whose abbreviation is `word`, between
// low and high inclusive, or -1 (also for an empty word).
int AbbrevSearch(const char* word, const AbrevIndex& index, int low, int high);
const char* AbbrevOf(const AbrevIndex& index, int position);
const char* ExpansionOf(const AbrevIndex& index, int position);

// The loaded file of a language (count 0 when it has none).
AbrevIndex AbrevLanguageIndex(int language);

// The SycLoadStad reader of an abbreviation file (arg: the zone).
int ReadAbrevFile(int zone, SycStad entry, void* user);

int AbrevGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int AbrevInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int AbrevExec(SykTask* task);
int AbrevClose(SykTask* task);
int AbrevInterrupt(SykTask* task, int kind, void* arg);
void AbrevGlobalClose(int row);

constexpr int ABREV_EXIT_READ = 1952;

constexpr SycModule AbrevRow() {
    SycModule m;
    m.ginit = AbrevGlobalInit;
    m.init = AbrevInit;
    m.exec = AbrevExec;
    m.close = AbrevClose;
    m.gclose = AbrevGlobalClose;
    m.intr = AbrevInterrupt;
    m.name = "abrev";
    return m;
}
