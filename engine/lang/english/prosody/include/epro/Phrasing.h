// Prosodic phrasing, the second prosody stage: every word gets "head",
// "syntax_index", "break_type" and "break_index" from a temporary tree of
// prosodic constituents (chunks from word-class pairs, merged by head,
// syntax, stress balance and finally folded into one). The tree lives for
// the call only. Used by the prosody task.
#pragma once

#include "epro/Sentence.h"

namespace eng {

void phrase_sentence(Sentence& s);

} // namespace eng
