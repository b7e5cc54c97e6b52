// The two dictionary readers (see DictionaryReaders.h). Lines that do not
// have the expected shape are passed over: both files are large and
// their odd entries (numbers, abbreviations) are of no use here.
#include "DictionaryReaders.h"

#include <sstream>

namespace endata {
namespace {

// Reads dictionary text line by line into words, phones and syllable stresses. Each reader finds
// the word first and uses plain_word to drop those with capitals, digits or other signs, then
// takes the rest of the line apart. The two readers of bracketed entries find a syllable's digit
// by its fixed distance from the bracket closing its phones, so they depend on exact spacing. Each
// call reads its stream to the end, and no state is shared between calls.
bool plain_word(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || c == '\'')) return false;
    return true;
}

} // namespace

std::vector<DictWord> read_pronouncing_dictionary(std::istream& in) {
    std::vector<DictWord> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        DictWord w;
        // The bracket in "word(2)" fails plain_word, which is what drops the variants. A word
        // repeated without one is kept here; convert_lexicon skips the repeat.
        if (!(f >> w.word) || !plain_word(w.word)) continue;
        for (std::string p; f >> p;)
            w.phones += (w.phones.empty() ? "" : " ") + p;
        if (!w.phones.empty()) out.push_back(std::move(w));
    }
    return out;
}

std::map<std::string, std::vector<int>> read_stressed_dictionary(std::istream& in) {
    std::map<std::string, std::vector<int>> out;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 4 || line[0] != '(' || line[1] != '"') continue;
        const size_t end = line.find('"', 2);
        if (end == std::string::npos) continue;
        const std::string word = line.substr(2, end - 2);
        // The first entry that yields a stress wins; one that yields none isn't stored, so a later
        // entry can still supply the word.
        if (!plain_word(word) || out.count(word)) continue;
        // Each syllable is "((phones) digit)": the digit follows a ") ".
        std::vector<int> stresses;
        // Stepping by two passes the current syllable's brackets, so it isn't counted twice: (((hh
        // ax) 0) ((l ow) 1))) gives {0, 1}.
        for (size_t i = line.find("((", end); i != std::string::npos; i = line.find("((", i + 2)) {
            const size_t close = line.find(')', i);
            if (close == std::string::npos || close + 2 >= line.size()) break;
            const char d = line[close + 2];
            if (d < '0' || d > '2') break;
            stresses.push_back(d - '0');
        }
        if (!stresses.empty()) out.emplace(word, std::move(stresses));
    }
    return out;
}

std::map<std::string, std::vector<FestivalEntry>> read_festival_entries(std::istream& in) {
    std::map<std::string, std::vector<FestivalEntry>> out;
    for (std::string line; std::getline(in, line);) {
        const size_t open = line.find("(\"");
        if (open == std::string::npos) continue;
        const size_t end = line.find('"', open + 2);
        if (end == std::string::npos) continue;
        const std::string word = line.substr(open + 2, end - open - 2);
        const size_t syl = line.find("(((", end);
        if (!plain_word(word) || syl == std::string::npos) continue;
        FestivalEntry e;
        std::istringstream pos(line.substr(end + 1, syl - end - 1));
        // With no text between the word and its syllables, the part of speech is set to "nil".
        if (!(pos >> e.pos)) e.pos = "nil";
        bool whole = true;
        // Starting one past syl skips the bracket around the whole list and puts i on the first
        // syllable's "((".
        for (size_t i = syl + 1; i < line.size() && line[i] == '(' && whole;) {
            const size_t close = line.find(')', i);
            if (close == std::string::npos || close + 2 >= line.size()) break;
            const char d = line[close + 2];
            if (d < '0' || d > '2') break;
            std::istringstream phones(line.substr(i + 2, close - i - 2));
            for (std::string ph; phones >> ph;) {
                if (ph == "ax") ph = "ah";
                for (char& c : ph) {
                    // One character outside a to z discards the whole entry, not just its phone.
                    if (c < 'a' || c > 'z') whole = false;
                    c = static_cast<char>(c - 'a' + 'A');
                }
                e.phones += (e.phones.empty() ? "" : " ") + ph;
            }
            e.stresses.push_back(d - '0');
            // The next syllable "((" follows the ") d)" of this one.
            const size_t next = line.find('(', close + 3);
            // A single bracket or none means the syllables have ended.
            if (next == std::string::npos || line.compare(next, 2, "((") != 0) break;
            i = next;
        }
        if (whole && !e.phones.empty()) out[word].push_back(std::move(e));
    }
    return out;
}

} // namespace endata
