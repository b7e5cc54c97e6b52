// What the French scanners share inside the module: the drivers the main
// scanner calls. Used only by the rule files and the task of this folder.
#pragma once

#include "ppx/PpxContext.h"

namespace fra {

// Units scanner: the unit text after a number (with its end character).
// Appends the unit's words to `line` (FRA_LINE_SIZE bytes) and returns
// their count; 0 when the text is no unit expression, and then nothing is
// appended. *used gets the characters of the text that form the unit.
int scan_units(char* line, const char* text, int singular, int* used);

// Abbreviation scanner: one word of the main scanner (its ending NUL read
// too); files the word's cells and returns the characters it dealt with.
int scan_abbrev(PpxContext* ctx, const char* text);

} // namespace fra
