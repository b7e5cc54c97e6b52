// The engine's own reading of the teacher's sentences, read back from the
// prosody's ToBI trace (the epro task's /V option): per sentence its words
// with their tag class, break and syntax indices, head and syntax form, the
// punctuation marks between them, and each word's syllables with their
// lexical stress and phonemes. What the accent and boundary stage's
// features are made of, before any tree has spoken.
#pragma once

#include <istream>
#include <vector>

#include "epro/Sentence.h"

namespace enprosody {

// The sentences of a trace; lines of other reports are passed over, a word
// line that is not of the trace's form ends its sentence and is counted in
// `bad`.
std::vector<eng::Sentence> read_engine_trace(std::istream& in, size_t& bad);

// The lower-case letters and digits of a text, what the engine's and the
// teacher's words are matched on.
std::string letters_of(const std::string& text);

} // namespace enprosody
