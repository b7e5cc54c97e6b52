// The stages of sorb's sentence pipeline, run once per closed sentence by
// SentencePipeline in this order: end-mark repair, CodeSentence and
// CountVowels (SentenceCoding.cpp); the word-class and context passes
// (WordClassPass.cpp); break strengths, phrases and prosodic words
// (Phrasing.cpp); letter-to-sound, phonological, stress and exception
// phones (Transcription.cpp); the prosody stream (ProsodyStream.cpp), which
// starts the output (SorbOutput.cpp). Each stage reads and writes the
// arrays of SorbTask; the intake helpers at the end feed exception and
// replay words into the sentence.
#pragma once

#include <cstdint>

#include "sorb/SorbState.h"

namespace sorb {

// Makes the working text end with a sentence mark.
void RepairEndMark(char* text, int size);
// workText and the exception classes -> codes, wordClasses, heldWordCounts.
void CodeSentence(SorbTask& s);
// codes -> vowelCounts (7000 + vowels per word, then 3002).
void CountVowels(const int32_t* codes, int32_t* vowelCounts);
// codes -> the final class of every word in wordClasses.
void WordClassPass(SorbTask& s);
// wordClasses -> strengths, phrases, prosodic words and merged.
void PhrasingPass(SorbTask& s);
// merged -> phones with stress and exception phones.
void TranscriptionPass(SorbTask& s);
// phones -> the prosody stream, adjusted, and the first output burst.
void BuildProsodyStream(SorbTask& s);
void FinishProsody(SorbTask& s);
// The position after the stream record at `at` (a 16001), read by its
// type's fields, so that no number inside it is taken for its end.
int RecordEnd(const int32_t* stream, int at);
// One output burst of at most ten phone and silence items.
void EmitPhones(SorbTask& s);

void SentencePipeline(SorbTask& s);

// Intake helpers: an exception's phone string (class of its words), and a
// replay word's text appended to the sentence (class, or 0 for wrapped
// exception words). AddMarkedText returns the new text length.
void AddExceptionPhones(SorbTask& s, const char* phones, int32_t cls);
int AddMarkedText(SorbTask& s, const char* text, int32_t cls);

// Letters of code page 437 text and their lower case.
bool IsLetter437(int c);
int Lower437(int c);

} // namespace sorb
