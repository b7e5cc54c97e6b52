// Spanish number words for the spps scanners: cardinals in three forms,
// ordinals in four, and the form that the noun after a number asks for.
// Called from the rule actions of the Spanish main and abbreviation
// scanners and from the expansions (SpaExpand.h).
//
// Every routine appends blank-separated Windows-1252 words, each followed
// by one blank, to a line of SPA_LINE_SIZE bytes that already holds a
// NUL-terminated text, never writing past it (a line that would overflow is
// cut), and returns the number of words it appended.
#pragma once

#include <cstddef>

namespace spa {

inline constexpr size_t SPA_LINE_SIZE = 1024;
inline constexpr int SPA_MAX_DIGITS = 24; // eight groups of three

// Forms of a cardinal: the noun that follows.
inline constexpr int SPA_FEMININE = 0;  // una
inline constexpr int SPA_PLAIN = 1;     // uno
inline constexpr int SPA_MASCULINE = 2; // un

// Appends text to the line, cut to fit; returns the words it held.
int SpaAppend(char* out, const char* text);
// Number of blank-separated words in a text (0 for none).
int SpaWordCount(const char* text);

int SpaCardinal(char* out, const char* number, int form, bool withDe);
int SpaCardinalGroup(char* out, int h, int t, int u, int group, int form);
int SpaOrdinal(char* out, const char* number, bool masculine, bool plural);
// The same before a word: `beforeNoun` when that word is a noun (or an
// adjective before one), where a masculine singular «primero» or «tercero»
// ending the ordinal becomes «primer», «tercer».
int SpaOrdinal(char* out, const char* number, bool masculine, bool plural, bool beforeNoun);
// Whether a word after an ordinal is its noun (el 3.º aviso) rather than a
// function word or the side of a floor (el 3.º de la lista, 3.º izquierda);
// `work` holds at least SPA_LINE_SIZE bytes.
bool SpaOrdinalNoun(char* work, const char* word);
int SpaOrdinalGroup(char* out, int h, int t, int u, int group, bool masculine, bool plural);
// The form (0, 1 or 2) that a word after a number asks for; `work` holds
// at least SPA_LINE_SIZE bytes.
int SpaNounForm(char* work, const char* word);

} // namespace spa
