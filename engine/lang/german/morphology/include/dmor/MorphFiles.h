// Readers of the German morphology's text files into a MorphData block:
// lexicon files ("category lexical output [value]") and grammar files
// ("from symbol to [value]"). Called by dmor's global init (one file per
// build step) and by the fuzz target. Lines hold at most 999 characters; a
// "#" ends the useful part of a line. Malformed lines are reported and
// skipped; a reader fails only when its file cannot be opened.
#pragma once

#include <cstdio>

#include "dmor/MorphData.h"

namespace dmor {

constexpr int kLineMax = 999;

// From an open stream (the caller closes it). False when a line was cut or
// is not an entry, or a transition does not fit the automaton (each
// reported): a damaged file fails the load instead of losing its entries
// quietly. An empty file is an empty lexicon.
bool ReadLexiconLines(const MorphBlock& m, FILE* in, int lexClass);
bool ReadNfaLines(const MorphBlock& m, FILE* in);

// From a file; false (after the Part's message) when it cannot be opened.
bool LoadLexiconFile(const MorphBlock& m, const char* path, int lexClass);
bool LoadNfaFile(const MorphBlock& m, const char* path);

} // namespace dmor
