// The analysis, grouping and marker stages of file2sp that the sentence
// cycle calls around transcription. The text analysis (apostrophes,
// normalisation, categories, disambiguation), the breath groups and the
// prosodic markers are a stage of their own; until it is built these
// functions do the least the cycle needs of them, each saying what it
// leaves out.
#pragma once

#include "file2sp/F2sContext.h"

namespace f2s {

// Before the word split: apostrophes, normalisation, marker stripping.
void ProcessApostrophes(F2sContext* c);
void NormaliseText(F2sContext* c);
void StripMarkers(F2sContext* c);
// The written words of `sentence` (word_text, held_count, word_origin).
void MapWrittenWords(F2sContext* c);
// work_text into words.
void SplitWords(F2sContext* c);
// Per word before transcription.
void SetLiaisonClass(F2sWord& w);
// After transcription.
void RemoveEmptyWords(F2sContext* c);
void AnalyseWords(F2sContext* c);
// Breath groups and prosodic markers.
void FormBreathGroups(F2sContext* c);
void SetMarkers(F2sContext* c);

} // namespace f2s
