// The two dictionary readers (see DictionaryReaders.h). Lines that do not
// have the expected shape are passed over: both files are large and
// their odd entries (numbers, abbreviations) are of no use here.
#include "DictionaryReaders.h"

#include <sstream>

namespace endata {
namespace {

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
        if (!plain_word(word) || out.count(word)) continue;
        // Each syllable is "((phones) digit)": the digit follows a ") ".
        std::vector<int> stresses;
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

} // namespace endata
