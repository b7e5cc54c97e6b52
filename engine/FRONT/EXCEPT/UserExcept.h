// The user exceptions task `except`: a voice may name a user exception
// dictionary ("userdic") that gives, for single words or runs of up to five
// words, their phonetics or a spelling to pronounce, with optional
// grammatical labels. The task reads the word items of the abbreviations
// task, finds the longest listed run of words, and replaces the words of a
// found run by SYC_EXCEPT items, one per word; other words pass on as
// SYC_PTM_WORD. Row 4 of the module table.
//
// A loaded dictionary is one block (static-data zone 0, or the heap with
// option H), all positions 32-bit offsets from the block's start:
//   0 largest word count of an entry, 4 hash table position (0: no entries),
//   8 number of entries in the table, 12 the entries: words joined by single
//   blanks, value from its "/", "[" or "<", both zero-terminated, padding to
//   4 bytes, link to the next entry of the chain (0 ends it);
//   the table: size s, then s chain heads. Chains are sorted by the bytes of
//   their keys.
//
// A dictionary file that is there but cannot be a whole one (empty, not
// text, a line too long, or cut inside its last line) fails the task's
// init; a broken line inside it is reported and skipped; a missing file
// leaves the voice without exceptions.
//
// Window: words gather until the largest word count is reached or
// punctuation ends them; each step matches the longest listed prefix run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stad/SycStatic.h"
#include "syk/SykTask.h"

constexpr int EXCEPT_MAX_WORDS = 5;
constexpr int EXCEPT_EXIT_KEEP = 1936;

// The smallest prime p with n*10/8 < p < trunc(1.5 n); trunc(1.5 n) when
// there is none.
uint32_t HashTableSize(uint32_t n);
// The hash of a key in a table of `size` chains, 0 to size - 1 (the chain
// index is the hash plus 1).
uint32_t HashCode(const uint8_t* key, int length, uint32_t size);

// Builds the loaded form of a dictionary file into `out`. False when the
// file cannot be read or the load fails (reported).
bool BuildUserDictionary(const char* path, std::vector<uint8_t>* out);
// The entry's value for `key`, or null. caseFree: accept only entries
// marked "/i" (or "/I").
const char* UserDictionaryFind(const uint8_t* dict, const char* key, bool caseFree);
int UserDictionaryMaxWords(const uint8_t* dict);

// The SycLoadStad reader of a dictionary (arg: the zone).
int ReadUserDictionary(int zone, SycStad entry, void* user);

int ExceptGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int ExceptInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int ExceptExec(SykTask* task);
int ExceptClose(SykTask* task);
int ExceptInterrupt(SykTask* task, int kind, void* arg);
void ExceptGlobalClose(int row);

constexpr SycModule ExceptRow() {
    SycModule m;
    m.ginit = ExceptGlobalInit;
    m.init = ExceptInit;
    m.exec = ExceptExec;
    m.close = ExceptClose;
    m.gclose = ExceptGlobalClose;
    m.intr = ExceptInterrupt;
    m.name = "except";
    return m;
}
