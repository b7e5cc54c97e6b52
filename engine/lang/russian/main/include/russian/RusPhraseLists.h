// The word lists that the prosodic phrasing, the accents and the sentence
// types match words against: " word " (the word between blanks) within a
// list that begins and ends with a blank, case as written. CP866.
#pragma once

namespace rus {

extern const char* const kConjBeforeComma;
extern const char* const kPrepSet1;
extern const char* const kPrepSet2;
extern const char* const kEnclitics;
extern const char* const kPersonalPronouns;
extern const char* const kConjAfterVerb;
extern const char* const kEmphasisParticles;
extern const char* const kObjectPronouns;
extern const char* const kQuestionWords1;
extern const char* const kQuestionWords2;
extern const char* const kQuestionWords3;

// Whether the word is in the list; `asWritten` keeps its stress marks,
// otherwise they are removed first.
bool InWordList(const char* word, const char* list, bool asWritten = false);

} // namespace rus
