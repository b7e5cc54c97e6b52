// The lexicon conversion (see LexiconConverter.h).
#include "LexiconConverter.h"

#include "ArpabetPhones.h"
#include "ClosedClassWords.h"

namespace endata {

std::vector<LexiconLine> convert_lexicon(const std::vector<DictWord>& dict,
                                         const std::map<std::string, std::vector<int>>& stresses,
                                         const WordNetTags& wordnet, const eng::PhoneTries& tries,
                                         ConversionCounts& counts) {
    std::vector<LexiconLine> out;
    std::map<std::string, bool> seen;
    for (const DictWord& w : dict) {
        if (!seen.emplace(w.word, true).second) continue;
        LexiconLine line{w.word, {}, {}};
        if (const char* closed = closed_class_tags(w.word.c_str())) {
            line.tags = closed;
            ++counts.closedClass;
        } else {
            for (const std::string& t : wordnet.tags(w.word))
                line.tags += "/" + t;
        }
        const auto s = stresses.find(w.word);
        static const std::vector<int> none;
        const std::vector<int>& given = s == stresses.end() ? none : s->second;
        const std::string first = line.tags.empty() ? "" : line.tags.substr(1, line.tags.find('/', 1) - 1);
        line.pron = lexicon_pron(tries, w.phones, given, first.empty() ? nullptr : first.c_str());
        if (line.pron.empty()) {
            ++counts.notConverted;
            continue;
        }
        size_t vowels = 0;
        for (size_t i = 0; i < w.phones.size();) {
            const size_t j = w.phones.find(' ', i);
            vowels += arpabet_vowel(std::string_view(w.phones).substr(i, j == std::string::npos ? j : j - i));
            i = j == std::string::npos ? w.phones.size() : j + 1;
        }
        counts.stressGiven += !given.empty() && given.size() == vowels;
        counts.tagged += !line.tags.empty();
        ++counts.words;
        out.push_back(std::move(line));
    }
    return out;
}

std::string lexicon_source_text(const std::vector<LexiconLine>& lines) {
    std::string text;
    for (const LexiconLine& l : lines)
        text += l.word + " " + (l.tags.empty() ? "" : l.tags + " ") + l.pron + "\n";
    return text;
}

} // namespace endata
