// The sentence set the German prosody's trees are fitted on: German
// statements and questions cut from the translated strings of the German
// message catalogues Debian packages install, kept only when they are
// plain words and punctuation (no digits, marks, acronyms or menu
// accelerators), so that espeak-ng and the engine read them word for word.
// Each word gets the phrasing task's word class (the closed classes of
// ClosedClassWords.h, "%A" for the rest) and the punctuation after it.
// Called by german-prosody and its tests.
#pragma once

#include <string>
#include <vector>

namespace germanwords {

// The sentences of the catalogues' translations, each once, in byte order.
std::vector<std::string> CatalogueSentences(const std::vector<std::string>& translations);

struct SentenceWord {
    std::string text;
    int wordClass = 0; // index in the phrasing task's word-class table
    int punct = -1;    // index in its punctuation table of the last mark after the word, -1 none
};

std::vector<SentenceWord> SentenceWords(const std::string& sentence);

// The phrasing task's class of a word (UTF-8, any case).
int WordClassOf(const std::string& word);

} // namespace germanwords
