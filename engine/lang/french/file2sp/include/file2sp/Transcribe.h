// The stages of file2sp that turn the analysed words into the phonetic
// sentence: word transcription (numbers, lexicons, orthographic rewriting,
// letter rules, transformation rules), the numeral and liaison rules across
// word boundaries, and the unstable-e rules that join the words into
// phon_sentence. Called by the frame in the order of the sentence cycle;
// each works on the task's F2sContext.
#pragma once

#include "file2sp/F2sContext.h"
#include "file2sp/F2sTables.h"

namespace f2s {

// Transcription.cpp
void ConvertToSpeech(int w, F2sContext* c);
bool IdiomEntryMatches(int entry, CPStr text); // entry counted from 1
bool IdiomKnows(CPStr text);                   // some idiom entry's continuation is `text`
void GetWordText(int index, const F2sContext* c, PStr out);
void SpellWord(F2sWord& w);
// Bisection over a lexicon blob (sen2/sen3): the entry offset, or -1.
int LexiconFind(const F2sTable& jump, const F2sTable& blob, CPStr key);
int InitialFind(CPStr head); // record index of the head, or -1

// Replaces a word's transcription block by `t`, growing it when needed;
// false (after the allocation message) when it cannot.
bool SetWordData(F2sWord& w, CPStr t);

// Orthography.cpp
bool RewriteRoot(PStr text, F2sContext* c);
bool TranscribePrefix(PStr text, F2sContext* c);
bool RewriteEnding(F2sWord& w, F2sContext* c);
bool DetachFinalS(F2sWord& w, F2sContext* c);

// LetterRules.cpp
void DeleteSilentH(PStr text);
void VoiceIntervocalicS(PStr text);
void ApplyLetterRules(CPStr text, F2sContext* c);

// TransformRules.cpp
void TransformRule1(F2sContext* c);
void TransformRule2_3(F2sContext* c);
void TransformRule4(F2sContext* c);
void TransformRule5(F2sContext* c);
void TransformRule6(F2sContext* c);
void TransformRule7(F2sContext* c);
void TransformRule8(F2sContext* c);
void TransformRule9(F2sContext* c);
void TransformRule10(F2sContext* c);
void TransformRule11(F2sContext* c);

// Numbers.cpp
int ClassifyWord(int w, F2sContext* c);
void RomanToArabic(int w, F2sContext* c);
void SayNumber(int w, PStr out, F2sContext* c);
void SayNumberGroup(CPStr digits, bool beforeThousand, PStr out, int dialect);

// Liaisons.cpp
void ApplyNumeralRules(F2sContext* c);
void ApplyLiaisons(F2sContext* c);
bool LiaisonTest(int code, int i, const F2sContext* c);
int ApplyLiaisonRules(int i, F2sContext* c); // the rule applied (1 to 62), 0 for none

// Schwa.cpp
void ApplySchwaRules(F2sContext* c);
void FinishPhoneticSentence(F2sContext* c);
void AdjustSchwaAndGlides(PStr s);
int NextUnstableE(int p, F2sContext* c);

} // namespace f2s
