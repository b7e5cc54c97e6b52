// Fuzz target of french-data's readers of outside text: the input is read
// as the word list (every key must be the analysis's lower-case letters,
// within a word's length, each once), as espeak-ng phoneme output (an
// internal form is never empty and only holds the map's codes), as the
// closed-class file (categories within the final ones and the ambiguity
// classes), as the homograph table (every word an ambiguity class with
// its readings, every rule a statement), as the fixed expressions (two
// words at least) and, cut at its first form feed, as the hunspell affix
// and dictionary files of the word classes (a loaded form has a class).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "EspeakPhones.h"
#include "Expressions.h"
#include "FrenchDescription.h"
#include "FrenchWords.h"
#include "Homographs.h"
#include "WordClasses.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t left = 0;
    std::set<std::string> keys;
    for (const frenchdata::ListWord& w : frenchdata::ReadWordList(text, &left)) {
        if (w.key.empty() || w.key.size() > frenchdata::kMaxWordBytes || !keys.insert(w.key).second) abort();
        for (const char c : w.key)
            if (c >= 'A' && c <= 'Z') abort();
    }
    std::string internal, why;
    if (frenchdata::EspeakToInternal(text, &internal, &why)) {
        if (internal.empty()) abort();
        for (const char c : internal)
            if (c == '_' || c == ' ' || c == '(') abort();
    } else if (why.empty()) {
        abort();
    }
    std::vector<frenchdata::ClosedWord> closed;
    std::string error;
    if (frenchdata::ReadClosedClasses(text, &closed, &error)) {
        for (const frenchdata::ClosedWord& w : closed)
            if (w.category < 1 || (w.category > 109 && w.category < 209) || w.category > 255) abort();
    } else if (error.empty()) {
        abort();
    }
    frenchdata::HomographData homographs;
    error.clear();
    if (frenchdata::ReadHomographs(text, &homographs, &error)) {
        for (const frenchdata::ClosedWord& w : homographs.words)
            if (w.category < 209 || w.category > 255 || w.transcription.empty() || w.transcription[0] != '-') abort();
        if (!homographs.statements.empty() && homographs.statements.back() != '\n') abort();
    } else if (error.empty()) {
        abort();
    }
    std::vector<frenchdata::Expression> expressions;
    error.clear();
    if (frenchdata::ReadExpressions(text, &expressions, &error)) {
        const frenchdata::Transcribe transcribe = [](const std::string& utf8, std::string* out, std::string*) {
            *out = utf8.substr(0, 4);
            return !out->empty();
        };
        const frenchdata::ExpressionStatements s =
            frenchdata::MakeExpressionStatements(expressions, text, closed, transcribe, nullptr);
        if (s.made > expressions.size()) abort();
        for (const frenchdata::Expression& e : expressions)
            if (e.category < 1 || e.category > 109) abort();
    } else if (error.empty()) {
        abort();
    }
    const size_t cut = text.find('\f');
    frenchdata::WordClasses classes;
    error.clear();
    if (classes.Load(text.substr(0, cut), cut == std::string::npos ? "" : text.substr(cut + 1), &error)) {
        for (const std::string& n : classes.ProperNames()) {
            const auto* c = classes.Find(n);
            if (c == nullptr || frenchdata::CategoryOf(*c) != 109) abort();
        }
    } else if (error.empty()) {
        abort();
    }
    return 0;
}
