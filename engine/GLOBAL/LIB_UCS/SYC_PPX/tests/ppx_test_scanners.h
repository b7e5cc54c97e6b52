// The two builds of the tests' own main scanner (one rule file, two flex
// prefixes): A spells "Dr" as "doctor", B as "doutor".
#pragma once

#include <cstddef>
#include <istream>

#include "ppx/PpxContext.h"

int PpxTestScanA(PpxContext* ctx, std::istream& in);
int PpxTestScanB(PpxContext* ctx, std::istream& in);
// Calls the argument-less yylex of scanner A (refused: the process ends).
int PpxTestScanAPlain();

// Runs the tests' units scanner over a text: its result, line and words.
int PpxTestRunUnits(const char* text, int singular, char* line, size_t size, int* words);
