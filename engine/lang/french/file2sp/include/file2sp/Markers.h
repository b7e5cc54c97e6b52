// The prosodic marker stage of file2sp: every word gets a marker (the
// boundary after it: 0 none, a prosodic category, above 100 a pending
// boundary) and a pause code, from the breath groups, the sentence's
// closing punctuation word and the verb-group, question and exclamation
// rules. Called once per sentence by the phonetic stage (SetMarkers) after
// the breath groups. MarkerRun holds what the rule sets of one sentence
// share; every word index it is given is checked against the sentence.
#pragma once

#include <initializer_list>

#include "file2sp/F2sContext.h"

namespace f2s {

struct MarkerRun {
    explicit MarkerRun(F2sContext* c);
    F2sContext* const c;
    const int variant;
    const int W;
    // The closing punctuation word is word W - 1 when the sentence has
    // one; L is its index (W when there is none, so that the sentence end
    // falls on the last word).
    const bool closing_word;
    const int L;
    // Question structure: resume word, phrase start, question word,
    // extension, second question word (-1 none).
    int q = -1, b1 = -1, b2 = -1, bk = -1, b3 = -1;
    bool Q = false; // the question flag
    bool type_question = false, continuation = false, opening = false, closing = false, quoted_close = false,
         guillemet_open = false, guillemet_close = false, ellipsis = false, short_excl = false, long_excl = false,
         sub1 = false, sub2 = false, closing22 = false, short_question_end = false, short_cont_end = false,
         mark_a = false;
    int excl_kind = 0, s2 = 0, gp = -1;
    WordMarker scratch; // writes to a word outside the sentence land here

    // Condition n (variant-1 number, mapped for variant 0 by the rule
    // set's table) on word w; false outside the sentence.
    enum Set { kWalk, kVerb, kQuestion, kExclamation };
    bool C(int n, int w, Set set = kWalk) const;
    bool InSetV1(int record, int value) const; // Sets record (variant-1 number)
    int& M(int w);
    uint8_t& P(int w);
    int Mv(int w) const; // marker, 0 outside the sentence
    int Syl(int a, int b) const;
    int syl(int w) const;
    int cat(int w) const;
    int flags(int w) const;
    bool text(int w, const char* s) const;
    bool textIn(int w, std::initializer_list<const char*> l) const;
    bool phon(int w, std::initializer_list<uint8_t> bytes) const;
    bool elided(int w) const;
    bool questionStart() const;
    int first(int g) const { return c->breath_groups[g].first; }
    int last(int g) const { return c->breath_groups[g].last; }
    GroupMark& group(int g) { return c->group_marks[g]; }
};

void AssignProsodicMarkers(F2sContext* c);
// Rule D5 of the walk.
void DefaultWordMarker(MarkerRun& r, int w, int first, int last, bool full_stop, int plus);
// Group closes (GroupMarkers.cpp).
void GroupBoundaryMarkers(MarkerRun& r);
int GroupSyllables(MarkerRun& r, int g);
int SyllablesToPause(MarkerRun& r, int g, int mode);
// Verb groups, questions, exclamations (VerbQuestionMarkers.cpp).
void VerbGroupMarkers(MarkerRun& r, int F, int L, int g, bool full_stop, int plus, int& w);
void QuestionMarkers(MarkerRun& r, int L0);
void ExclamationMarkers(MarkerRun& r, int L0);

} // namespace f2s
