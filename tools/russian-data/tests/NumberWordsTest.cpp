// The hand-written number words and counted nouns against the forms
// hunspell-ru's grammar gives: every digit-word slot the number machinery
// reads, every form of the counted-noun list and every ordinal the scanner
// writes for days and years is one of the forms hunspell-ru's rules make
// (stress marks taken out), so none is misspelt or of a wrong case. And the
// slots hold what the cases ask for (a few cases read back).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "CountedNouns.h"
#include "HunspellForms.h"
#include "NumberWords.h"
#include "RusExpand.h"

namespace {

using rudata::FromUtf8;
using rudata::ToUtf8;

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::u32string Bare(const std::string& utf8) {
    std::u32string w;
    for (char32_t c : FromUtf8(utf8))
        if (c != U'<' && c != U'+') w += c;
    return w;
}

// Windows-1251 back to UTF-8 (the Russian letters and ё).
std::string From1251(const std::string& s) {
    std::u32string w;
    for (unsigned char c : s) {
        if (c >= 0xC0) w += static_cast<char32_t>(0x410 + (c - 0xC0));
        else if (c == 0xB8) w += U'ё';
        else w += static_cast<char32_t>(c);
    }
    return ToUtf8(w);
}

// The words of the hand lists.
std::set<std::u32string> HandWords() {
    std::set<std::u32string> words;
    std::istringstream st(rudata::NumberWordStatements());
    std::string line;
    while (std::getline(st, line)) {
        std::istringstream l(line);
        std::string op, w;
        l >> op;
        if (op == "zero") l >> w >> w;
        else l >> w >> w >> w >> w >> w;
        if (!w.empty()) words.insert(Bare(w));
    }
    for (const auto& f : rudata::CountedNounForms())
        words.insert(Bare(f.word));
    const auto ordinals = [&words](const char* n, rus::OrdinalForm form) {
        char text[rus::kRusLineSize] = "";
        rus::AppendOrdinal(text, n, form);
        std::istringstream t(From1251(text));
        std::string w;
        while (t >> w)
            words.insert(Bare(w));
    };
    for (int d = 1; d <= 31; ++d)
        ordinals(std::to_string(d).c_str(), rus::OrdinalForm::Genitive);
    for (const char* y : {"1990", "1999", "2000", "2001", "2010", "2013", "2020", "2024", "2030",
                          "2040", "2100", "2150"})
        for (auto f : {rus::OrdinalForm::Genitive, rus::OrdinalForm::Prepositional,
                       rus::OrdinalForm::Masculine, rus::OrdinalForm::Neuter})
            ordinals(y, f);
    return words;
}

TEST(RussianNumberWords, EveryHandWrittenFormIsAFormOfHunspellRusGrammar) {
    const std::string dic = ReadFile(RU_DIC), aff = ReadFile(RU_AFF);
    ASSERT_FALSE(dic.empty()) << RU_DIC;
    std::string error;
    const auto affixes = rudata::ParseAffixes(aff, &error);
    ASSERT_TRUE(affixes) << error;
    const auto list = rudata::ParseWordList(dic, &error);
    ASSERT_TRUE(list) << error;
    const std::set<std::u32string> wanted = HandWords();
    ASSERT_GT(wanted.size(), 200u);
    // Only the lemmas that begin as a wanted word does are expanded.
    std::set<std::u32string> starts;
    for (const auto& w : wanted)
        starts.insert(w.substr(0, 2));
    std::set<std::u32string> found;
    for (const auto& lw : *list) {
        if (lw.word.size() < 2 || !starts.count(lw.word.substr(0, 2))) continue;
        for (const auto& f : rudata::Forms(lw, *affixes))
            if (wanted.count(f)) found.insert(f);
    }
    std::string missing;
    for (const auto& w : wanted)
        if (!found.count(w)) missing += ToUtf8(w) + " ";
    EXPECT_TRUE(missing.empty()) << "not forms of hunspell-ru: " << missing;
}

struct SlotCase {
    int digit, c, variant;
    const char* word;
};

TEST(RussianNumberWords, SlotsHoldTheFormTheirCaseAndGenderAskFor) {
    const SlotCase cases[] = {
        {1, 0, 0, "оди<н"},    {1, 1, 2, "одна<"},    {1, 1, 3, "одно<"},   {1, 3, 2, "одну<"},
        {1, 4, 1, "одному<"},  {1, 6, 2, "одно<й"},   {1, 10, 0, "одного<"}, {2, 2, 2, "две<"},
        {2, 2, 1, "два<"},     {2, 10, 0, "дву<х"},   {2, 13, 0, "двумя<"}, {3, 12, 0, "трё<х"},
        {4, 11, 0, "четырё<м"}, {5, 0, 0, "пя<ть"},   {5, 10, 0, "пя<ть"},  {5, 12, 0, "пяти<"},
        {8, 13, 0, "восемью<"}, {9, 14, 0, "девяти<"},
    };
    for (const SlotCase& c : cases)
        EXPECT_EQ(std::string(rudata::UnitsWordForm(c.digit, c.c, c.variant)), c.word)
            << c.digit << " " << c.c << " " << c.variant;
}

// The main task stresses the vowel before the mark: a mark after a
// consonant leaves the word unstressed (двух<, трём< were read so).
TEST(RussianNumberWords, EveryStressMarkFollowsAVowel) {
    std::istringstream st(rudata::NumberWordStatements());
    for (std::string line; std::getline(st, line);) {
        const std::u32string w = FromUtf8(line.substr(line.rfind(' ') + 1));
        const size_t mark = w.find(U'<');
        ASSERT_NE(mark, std::u32string::npos) << line;
        ASSERT_GT(mark, 0u) << line;
        EXPECT_NE(std::u32string(U"аеёиоуыэюяАЕЁИОУЫЭЮЯ").find(w[mark - 1]), std::u32string::npos) << line;
    }
}

} // namespace
