// The fixed expressions' idiom entries (see Expressions.h).
#include "Expressions.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "FrenchWords.h"
#include "file2sp/F2sPhonemes.h"
#include "file2sp/F2sTables.h"

namespace frenchdata {
namespace {

// Bytes in the description's notation, a blank as \x20 (fields split at blanks).
std::string Shown(const std::string& bytes) {
    std::string out;
    // Each byte is shown on its own, so a sequence of bytes can't be taken together and a blank
    // never reaches the output as a field break.
    for (const char ch : bytes)
        out += ch == ' ' ? std::string("\\x20") : f2s::ShowPhonemes(std::string(1, ch));
    return out;
}

} // namespace

// Entries are appended to out as the lines are read, so after a failure it still holds those
// before the bad line. Text with nothing but comments and empty lines succeeds and adds none.
bool ReadExpressions(std::string_view text, std::vector<Expression>* out, std::string* error) {
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        // The last " = " splits the line, so an expression may hold one itself.
        const size_t eq = line.rfind(" = ");
        char* end = nullptr;
        // Without a separator end stays null and cat is 0; without digits strtol also gives 0.
        // Both fail the test below, as does anything but a blank or the line's end after the
        // number, a carriage return included.
        const long cat = eq == std::string::npos ? 0 : std::strtol(line.c_str() + eq + 3, &end, 10);
        std::string trans, bytes;
        // A blank after the number promises a transcription: "= 55 " with nothing behind it is
        // refused, while "= 55" is accepted with an empty one.
        if (end != nullptr && *end == ' ') trans = end + 1;
        if (eq == std::string::npos || end == nullptr || (*end != 0 && *end != ' ') || cat < 1 || cat > 109 ||
            (*end == ' ' && (!f2s::ParsePhonemes(trans, &bytes) || bytes.empty() ||
                             trans.find(' ') != std::string::npos))) {
            *error = "expressions, line " + std::to_string(lineNo) +
                     ": expected EXPRESSION = CATEGORY(1-109) [TRANSCRIPTION]";
            return false;
        }
        out->push_back({line.substr(0, eq), static_cast<int>(cat), trans});
    }
    return true;
}

// Cuts at blanks, hyphens and apostrophes, then turns each piece into its WordKey. An empty result
// means the expression cannot be used: «aujourd'hui» gives one, since "aujourd" before the
// apostrophe is no clitic.
std::vector<std::string> ExpressionWords(std::string_view utf8) {
    // The apostrophe pass's clitics: «d'» becomes «diy», «qu'» «kiy».
    static const std::set<std::string> kClitics = {"d", "l", "j", "m", "n", "t", "s", "c"};
    std::vector<std::string> words, out;
    std::string cur;
    auto flush = [&] {
        // Blanks or hyphens in a row make no empty word.
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char ch = utf8[i];
        if (ch == ' ' || ch == '-') {
            flush();
        } else if (ch == '\'') {
            std::string lower = cur;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (kClitics.count(lower))
                cur = lower + "iy";
            else if (lower == "qu")
                cur = "kiy";
            else
                return {};
            flush();
        } else {
            cur += ch;
        }
    }
    flush();
    for (const std::string& w : words) {
        std::string key;
        if (!WordKey(w, &key)) return {};
        out.push_back(key);
    }
    return out;
}

// Works in two passes: the first checks each expression and groups its statement under its first
// word, the second orders each group and sees that the head also has an entry for itself alone.
// What can't be used is told in misses, and made counts only the statements kept.
ExpressionStatements MakeExpressionStatements(const std::vector<Expression>& expressions,
                                              std::string_view statements,
                                              const std::vector<ClosedWord>& closed,
                                              const Transcribe& transcribe, const Classify& classify) {
    ExpressionStatements s;
    // Heads whose entry alone the description already gives.
    std::set<std::string> alone;
    {
        std::istringstream in{std::string(statements)};
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            std::string w, head, cont;
            if (f >> w >> head >> cont && w == "idiom" && cont == "-") alone.insert(head);
        }
    }
    // The pointers refer into closed, which must not change meanwhile; of two words with one key
    // the later counts.
    std::map<std::string, const ClosedWord*> closedByKey;
    for (const ClosedWord& w : closed) {
        std::string key;
        if (WordKey(w.utf8, &key)) closedByKey[key] = &w;
    }
    struct Entry {
        size_t words;
        std::string statement;
    };
    std::map<std::string, std::vector<Entry>> byHead;
    std::vector<std::string> heads;
    std::map<std::string, std::string> headWord; // key -> the UTF-8 word
    for (const Expression& e : expressions) {
        const std::vector<std::string> words = ExpressionWords(e.utf8);
        std::string internal, why;
        if (words.size() < 2) {
            s.misses.push_back(e.utf8 + ": not two words as the analysis cuts it");
            continue;
        }
        std::string cont;
        // The words after the head, joined by single blanks, which Shown then writes as \x20 to
        // keep them one field.
        for (size_t i = 1; i < words.size(); ++i)
            cont += (i > 1 ? " " : "") + words[i];
        if (words[0].size() > static_cast<size_t>(f2s::kInitialHead - 1) ||
            cont.size() > static_cast<size_t>(f2s::kIdiomCont - 1)) {
            s.misses.push_back(e.utf8 + ": longer than an idiom entry holds");
            continue;
        }
        if (!e.transcription.empty()) {
            f2s::ParsePhonemes(e.transcription, &internal);
        } else if (!transcribe(e.utf8, &internal, &why)) {
            s.misses.push_back(e.utf8 + ": no transcription (" + why + ")");
            continue;
        }
        if (internal.size() > static_cast<size_t>(f2s::kIdiomTrans - 1)) {
            s.misses.push_back(e.utf8 + ": its transcription is longer than an idiom entry holds");
            continue;
        }
        const std::string shownCont = Shown(cont);
        const std::string head = Shown(words[0]);
        // The map sorts its keys, so heads keeps the order of first appearance. The test must come
        // before byHead[head], which creates the key.
        if (!byHead.count(head)) heads.push_back(head);
        byHead[head].push_back({words.size(), "idiom " + head + " " + shownCont + " " +
                                                  Shown(internal) + " " + std::to_string(e.category) + "\n"});
        headWord[head] = e.utf8.substr(0, e.utf8.find_first_of(" -'"));
        ++s.made;
    }
    for (const std::string& head : heads) {
        std::vector<Entry>& list = byHead[head];
        // Expressions of more words come first, so one of three words precedes one of two; those
        // of equal length keep their input order.
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.words > b.words; });
        std::string last;
        // Both sides are in the description's notation, so they compare directly. A head already
        // there gets no second entry, and last stays empty.
        if (!alone.count(head)) {
            // The word alone reads as the word lexicon would read it.
            std::string key, internal, why;
            // Back from the notation to bytes, the form of the keys in closedByKey.
            f2s::ParsePhonemes(head, &key);
            int category = kOpenClassCategory;
            const auto c = closedByKey.find(key);
            if (c != closedByKey.end()) {
                category = c->second->category;
                if (!c->second->transcription.empty())
                    f2s::ParsePhonemes(c->second->transcription, &internal);
                else
                    transcribe(c->second->utf8, &internal, &why);
            } else {
                std::string word = headWord[head];
                // Only ASCII letters are lowered; bytes from 0x80 up belong to UTF-8 sequences and
                // must stay as they are.
                std::transform(word.begin(), word.end(), word.begin(), [](unsigned char ch) {
                    return ch < 0x80 ? static_cast<char>(std::tolower(ch)) : static_cast<char>(ch);
                });
                transcribe(word, &internal, &why);
                if (classify) category = classify(word);
            }
            // Without a reading of its own for the word alone, its
            // expressions would let the lookup run on into the next head's.
            if (internal.empty() || internal.size() > static_cast<size_t>(f2s::kIdiomTrans - 1)) {
                // The statement's closing newline is cut off for the message.
                for (const Entry& e : list)
                    s.misses.push_back(e.statement.substr(0, e.statement.size() - 1) +
                                       ": its head alone has no idiom reading");
                // Each of these was counted in the first pass; the continue keeps them out of both
                // texts.
                s.made -= list.size();
                continue;
            }
            last = "idiom " + head + " - " + Shown(internal) + " " + std::to_string(category) + "\n";
        }
        for (const Entry& e : list)
            s.first += e.statement;
        s.last += last;
    }
    return s;
}

} // namespace frenchdata
