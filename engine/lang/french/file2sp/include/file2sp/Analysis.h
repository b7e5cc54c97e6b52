// The text analysis of file2sp, run by F2sAnalyse on each sentence before
// and after transcription: apostrophes and elisions, text normalisation,
// the written and analysed words, the fixed word corrections, the category
// conditions with the LB1 rules, the disambiguation passes and the
// linguistic analysis of both rule variants.
//
// Every routine works on the task's F2sContext (or one of its words) and
// the loaded tables; word indexes given by callers may lie outside the
// sentence (such words satisfy nothing), and every rule, set, condition,
// field or table entry number read from the data is checked before use.
#pragma once

#include <string_view>

#include "file2sp/F2sContext.h"
#include "file2sp/F2sTables.h"
#include "file2sp/WordConditions.h"

namespace f2s {

constexpr uint8_t kLetterMark = 0xFE; // two of them in front: read as letters
constexpr uint8_t kJoinMark = 5;      // a work_text character to be deleted
constexpr uint8_t kInnerApostrophe = 4;
constexpr uint8_t kMoreWords = 2; // one more analysed word from this written word
constexpr int kLetterCategory = 165;

// Helpers shared by the stages.
inline bool Variant1() {
    return Globals().rule_variant == 1;
}
inline bool TextIs(CPStr s, std::string_view t) {
    return pcompare_bytes(s, reinterpret_cast<const uint8_t*>(t.data()),
                          static_cast<int>(t.size())) == 0;
}
inline bool WordIs(const F2sContext* c, int i, std::string_view t) {
    return i >= 0 && i < c->word_count && TextIs(c->words[i].text.p(), t);
}
// The phonetic form of word i equals the bytes t (false outside or without a form).
bool FormIs(const F2sContext* c, int i, std::string_view t);
// Category of word i, or -1 outside the sentence.
int CategoryOf(const F2sContext* c, int i);
bool HasLetterMark(CPStr s);
// Puts the letter mark in front of the word (bounded at 35) and gives it category 165.
void MarkForLetters(F2sWord& w);

// TextAnalysis.cpp: the stages before transcription (false when the
// sentence has no word) and after it.
bool AnalyseText(F2sContext* c);
void AnalyseCategories(F2sContext* c);

// Apostrophes.cpp
void ProcessApostrophes(F2sContext* c);
void StripMarkers(PStr s);

// Normalisation.cpp
void NormaliseText(F2sContext* c);
bool MatchAbbreviation(CPStr s, int period, int* start);
bool IsWordStart(CPStr s, int p);
int SpaceOutLetters(PStr s, int first, int last, int* p, F2sContext* c);

// WrittenWords.cpp
void MapWrittenWords(F2sContext* c);

// WordSplit.cpp
void SplitWords(F2sContext* c);
bool JoinCompound(int j, PStr out, const F2sContext* c);
bool RespellCapitalised(F2sWord& w);
void ClearCapsInCapsText(F2sContext* c);

// WordPreparation.cpp
void FixSpecialWords(F2sContext* c);
bool ApplyUserDictionary(F2sWord& w, const uint8_t* userdic, int count);
void NormaliseLetters(F2sWord& w);
void SetLiaisonClass(F2sWord& w);
void MarkUnpronounceable(F2sWord& w);
void FixWordForms(F2sContext* c, int i);
void RemoveEmptyWords(F2sContext* c);
// AccentRestoration.cpp
void RestoreAccents(F2sWord& w);
int AccentTableSize();

// CategoryConditions.cpp
bool all_in_set20(CPStr s);
bool all_in_set8(CPStr s);
bool ApplyAnalysisRules(int w, F2sContext* c);
bool IsCandidate(int category);
void RunAnalysisRules(F2sContext* c); // the LB1 loop
void AssignDefaultCategories(F2sContext* c);
// Membership of a category in Sets record k as the variant reads categories.
bool CategoryInSet(int category, int k);

// Disambiguation.cpp
void Disambiguate(int pass, F2sContext* c);
bool TestSemanticKind(int rule, F2sContext* c);
bool TestRuleContext(int rule, F2sContext* c);
void SelectPronunciation(PStr form, int k);
int CountSemanticField(int field, bool windowed, const F2sContext* c);
// The first-record tables (counts for tests).
int ClassTableSize();
int FieldTableSize();
// The first rule of ambiguity class `cls` and the first pattern of semantic
// field `field` (from 1) in a rule variant's tables (0 or 1), whatever
// variant runs; 0 outside the tables (the data tools lay their records out
// by them).
int ClassFirstRule(int cls, int variant);
int FieldFirstPattern(int field, int variant);

// Analysis.cpp (variant 1) and AnalysisN.cpp (variant 0)
void AnalyseWords(F2sContext* c);
void AnalyseWordsN(F2sContext* c);
void KeepFirstPronunciation(F2sContext* c);
void FinalCorrections(F2sContext* c);
// Rules both variants share (Analysis.cpp): «un» before «heure» and the
// like (always when `byCategory`), «monsieur le président», «moins» and
// «plus de» (when `plusDe`), and the trace of the agreement step.
bool OpenFinalUn(int w, F2sContext* c, bool byCategory);
bool MonsieurLePresident(int w, const F2sContext* c);
void MoinsAndPlus(int i, F2sContext* c, bool plusDe);
void TraceAnalysis(const F2sContext* c);

} // namespace f2s
