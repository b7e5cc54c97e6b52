// The reader callbacks of the Russian data files (SycLoadStad readers) and
// the line helpers they share; the digit-word line schema, which the data
// writer in tools/ follows too. Called by LoadRussianDataFrom during global
// init. Every reader checks what it reads against its block and fails the
// entry (returns 0) after a report when the file cannot serve.
#pragma once

#include <cstdint>
#include <cstdio>

#include "russian/RusDataFormat.h"
#include "stad/SycStatic.h"

namespace rus {

// The reader's argument: its role (which file of its family).
struct ReaderRole {
    int role;
};

int ReadInflexion(int zone, SycStad entry, void* role);
int ReadEndings(int zone, SycStad entry, void* role);
int ReadTypeNames(int zone, SycStad entry, void* role);
int ReadDurations(int zone, SycStad entry, void* role);
int ReadProsodyParams(int zone, SycStad entry, void* role);
int ReadDigitWords(int zone, SycStad entry, void* role);
int ReadPhysical(int zone, SycStad entry, void* role);
int ReadTransfers(int zone, SycStad entry, void* role);
int ReadDictionary(int zone, SycStad entry, void* role);
int ReadBasePitch(int zone, SycStad entry, void* role);

// Lines of the file: reads of at most 511 characters (each read counts).
int CountLines(SycStad entry);
// One line of at most 119 characters, cut at its first CR and LF; false at
// the end of the file.
bool ReadLine(char* buffer, FILE* file);

} // namespace rus
