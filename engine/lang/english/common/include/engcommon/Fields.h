// The field splitter of the English module: cuts a string at runs of
// separator characters into a null-terminated list of fields that point
// into one heap copy of the input (the first field starts at the copy's
// first byte). Used by the lexicon entries, the tagger, the syllabifier and
// the prosody readers; never returns null (an empty list is one null).
#pragma once

namespace eng {

char** split_fields(const char* text, const char* separators);
void free_fields(char** fields);

// Number of fields of a list.
int field_count(char* const* fields);

} // namespace eng
