// The dictionary's choice of words and its blocks (RussianDictionary.h).
#include "RussianDictionary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "CountedNouns.h"
#include "HunspellForms.h"
#include "RussianDataWriter.h"
#include "russian/RusData.h"

namespace rudata {
namespace {

constexpr size_t kBlock = rus::kDictionaryBlock;
constexpr int kMaxBlocks = rus::kIndexMaxEntries;
constexpr size_t kMaxKey = rus::kIndexKeySize - 1;

// Bytes an entry takes in its block: its offset, its count and length
// bytes, the letters and the data.
size_t EntryBytes(const std::string& cp866, const std::string& data) {
    return 2 + 2 + cp866.size() + data.size();
}

std::string Cp866(const std::u32string& w) {
    return rus_data::ToCp866(ToUtf8(w));
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

std::string SortKey(std::string s) {
    for (char& c : s)
        if (c == '\xF1') c = '\xA5';
    return s;
}

std::u32string FoldYo(std::u32string w) {
    for (char32_t& c : w) {
        if (c == U'ё') c = U'е';
        else if (c == U'Ё') c = U'Е';
    }
    return w;
}

// Words spelled with е that are words of their own beside a ё twin
// (сел, сёл): kept as they are spelled.
bool OwnEWord(const std::u32string& w) {
    static const std::set<std::u32string> kOwn = {U"все", U"Все", U"сел", U"осел", U"небо", U"мел",
                                                  U"узнаем", U"признаем", U"совершенный", U"совершенно",
                                                  U"лет", U"вес", U"падеж"};
    return kOwn.count(w) != 0;
}

} // namespace

std::u32string Lower(const std::u32string& w) {
    std::u32string out = w;
    for (char32_t& c : out) {
        if (c >= U'А' && c <= U'Я') c += 0x20;
        else if (c == U'Ё') c = U'ё';
    }
    return out;
}

bool PlainCyrillic(const std::u32string& w) {
    if (w.empty()) return false;
    for (char32_t c : w)
        if (!((c >= U'А' && c <= U'я') || c == U'ё' || c == U'Ё')) return false;
    return true;
}

int CountedNumber(const std::u32string& word, int vowel) {
    int counted = 0, vowels = 0;
    for (char32_t c : word) {
        const bool v = IsVowelLetter(c);
        if (v || c == U'Й' || c == U'Ь') ++counted;
        if (v && ++vowels == vowel) return counted;
    }
    return 0;
}

int RuleStressVowel(int vowels) {
    return vowels > 0 ? (vowels - 1) / 2 + 1 : 0;
}

std::optional<Entry> StressedEntry(const std::u32string& word, const Stress& s, bool always,
                                   const StressRule& rule) {
    int vowels = 0;
    for (char32_t c : word)
        vowels += IsVowelLetter(c);
    std::u32string stored = word;
    bool yo = false;
    for (char32_t c : word)
        yo = yo || c == U'ё' || c == U'Ё';
    if (s.yo) {
        int v = 0;
        for (char32_t& c : stored)
            if (IsVowelLetter(c) && ++v == s.primary) {
                if (c == U'е') c = U'ё';
                else if (c == U'Е') c = U'Ё';
                yo = true;
            }
    }
    const int ruled = rule ? rule(word) : RuleStressVowel(vowels);
    if (!always && !yo && s.secondary == 0 && s.primary == ruled) return std::nullopt;
    Entry e;
    e.word = stored;
    e.data += static_cast<char>(CountedNumber(word, s.primary));
    e.data += static_cast<char>(s.secondary ? CountedNumber(word, s.secondary) : 0);
    e.data += '\0';
    return e;
}

std::vector<Entry> ChooseEntries(
    const std::vector<std::u32string>& candidates,
    const std::function<std::optional<Stress>(const std::u32string&)>& stress,
    DictionaryCounts* counts, const StressRule& rule) {
    DictionaryCounts local;
    DictionaryCounts& c = counts ? *counts : local;
    std::vector<Entry> out;
    std::set<std::u32string> seen, stored;
    std::vector<Entry> ruleGiven;
    // Leave a little of the last blocks for the packing.
    const size_t budget = (kMaxBlocks - 1) * kBlock;
    size_t used = 0;
    const auto add = [&](Entry e) {
        if (stored.count(e.word)) return false; // е read as ё: the ё form is there
        const size_t bytes = EntryBytes(Cp866(e.word), e.data);
        if (used + bytes > budget) {
            ++c.full;
            return false;
        }
        stored.insert(e.word);
        used += bytes;
        out.push_back(std::move(e));
        ++c.entries;
        return true;
    };
    for (const ClosedWord& w : ClosedClassWords()) {
        const std::u32string word = ClosedWordText(w);
        if (!seen.insert(word).second) continue;
        if (w.kind == ClosedClass::Clitic) {
            add({word, ""});
        } else if (w.kind == ClosedClass::Negation) {
            add({word, std::string(4, '\0')});
        } else if (auto e = StressedEntry(word, {ClosedWordStress(w), 0, false}, true)) {
            add(*e);
        }
    }
    // The counted nouns: one entry per grammatical code, with the gender,
    // so that a number before them agrees.
    for (const CountedForm& f : CountedNounForms()) {
        const ClosedWord marked{f.word, ClosedClass::Stressed};
        const std::u32string word = ClosedWordText(marked);
        if (!seen.insert(word).second) continue;
        const int stress = CountedNumber(word, ClosedWordStress(marked));
        for (int code : f.codes) {
            Entry e{word, std::string()};
            e.data += static_cast<char>(code);
            e.data += static_cast<char>(stress);
            e.data += '\0';
            e.data += static_cast<char>(f.gender);
            e.data += '\0';
            const size_t bytes = EntryBytes(Cp866(e.word), e.data);
            if (used + bytes > budget) {
                ++c.full;
                continue;
            }
            used += bytes;
            stored.insert(word);
            out.push_back(std::move(e));
            ++c.entries;
        }
    }
    const size_t closedCount = out.size();
    // A ё word spelled as a closed-class word with е would be read for it
    // (the lookup reads ё as е): перёд for the preposition перед.
    std::set<std::u32string> closedKeys;
    for (const ClosedWord& w : ClosedClassWords())
        closedKeys.insert(FoldYo(ClosedWordText(w)));
    // Office text types ё as е: a form spelled with е beside a ё form of
    // the same letters (hunspell-ru lists счет beside счёт, the catalogues
    // write ещё) is that ё form, unless it is a word of its own.
    std::map<std::u32string, std::u32string> yoOf;
    for (const std::u32string& w : candidates)
        if (w.find_first_of(U"ёЁ") != std::u32string::npos) yoOf.emplace(FoldYo(w), w);
    c.firstLeftOut = candidates.size();
    for (size_t i = 0; i < candidates.size(); ++i) {
        std::u32string word = candidates[i];
        if (const auto y = yoOf.find(word); y != yoOf.end() && !OwnEWord(word)) word = y->second;
        // Full: the rest is left out untranscribed.
        if (budget - used < 2 * kMaxKey) {
            c.firstLeftOut = i;
            c.full += candidates.size() - i;
            break;
        }
        if (!seen.insert(word).second) continue;
        ++c.candidates;
        if (word.find_first_of(U"ёЁ") != std::u32string::npos && closedKeys.count(FoldYo(word))) {
            ++c.closedTwins;
            continue;
        }
        if (!PlainCyrillic(word) || Cp866(word).size() > kMaxKey) {
            ++c.unfit;
            continue;
        }
        const auto s = stress(word);
        if (!s) {
            ++c.noStress;
            continue;
        }
        auto e = StressedEntry(word, *s, false, rule);
        if (!e) {
            ++c.ruleGivesIt;
            ruleGiven.push_back(*StressedEntry(word, *s, true));
            continue;
        }
        add(*e);
    }
    // The lookup reads ё as е: a word the rule stresses right still needs
    // its entry when a ё word of the same letters is there (сел beside
    // сёл), or it would be read as that one. Room for them is made by
    // leaving out the last words taken.
    std::vector<Entry> twins;
    for (;;) {
        std::set<std::u32string> yoKeys;
        for (const Entry& e : out)
            if (e.word.find_first_of(U"ёЁ") != std::u32string::npos) yoKeys.insert(FoldYo(e.word));
        twins.clear();
        size_t twinBytes = 0;
        for (const Entry& e : ruleGiven)
            if (yoKeys.count(FoldYo(e.word))) {
                twins.push_back(e);
                twinBytes += EntryBytes(Cp866(e.word), e.data);
            }
        if (used + twinBytes <= budget || out.size() <= closedCount) break;
        while (used + twinBytes > budget && out.size() > closedCount) {
            used -= EntryBytes(Cp866(out.back().word), out.back().data);
            stored.erase(out.back().word);
            out.pop_back();
            --c.entries;
            ++c.full;
        }
    }
    for (Entry& e : twins)
        if (add(std::move(e))) {
            --c.ruleGivesIt;
            ++c.yoTwins;
        }
    return out;
}

bool DescribeDictionary(std::vector<Entry> entries, std::string* description, int* blocks,
                        std::string* error) {
    struct Packed {
        std::string key, cp866, data, utf8;
    };
    std::vector<Packed> list;
    for (const Entry& e : entries) {
        const std::string b = Cp866(e.word);
        list.push_back({SortKey(b), b, e.data, ToUtf8(e.word)});
    }
    std::sort(list.begin(), list.end(), [](const Packed& a, const Packed& b) {
        return a.key != b.key ? a.key < b.key : a.cp866 < b.cp866;
    });
    int block = 0;
    size_t used = 0, indexBytes = 2;
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        const size_t bytes = EntryBytes(list[i].cp866, list[i].data);
        if (used + bytes > kBlock) {
            indexBytes += 3 + list[i - 1].cp866.size();
            ++block;
            used = 0;
        }
        used += bytes;
        const std::string hex = Hex(list[i].data);
        const std::string where = std::to_string(block) + " " + list[i].utf8;
        text += "stem " + where + (hex.empty() ? "" : " " + hex) + "\n";
        text += "form " + where + "\n";
    }
    if (!list.empty()) indexBytes += 3 + list.back().cp866.size();
    *blocks = block + 1;
    if (*blocks > kMaxBlocks || indexBytes > rus::kIndexFileMax) {
        if (error) *error = "the dictionary needs " + std::to_string(*blocks) + " blocks and " +
                            std::to_string(indexBytes) + " index bytes";
        return false;
    }
    *description += text;
    return true;
}

} // namespace rudata
