// The dictionary's words: the engine's stress numbering, the rule's vowel,
// which words get an entry and with which data, the closed-class words, the
// packing into blocks and the limits, and the description through the
// writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "HunspellForms.h"
#include "RussianDataWriter.h"
#include "RussianDictionary.h"

namespace {

using rudata::FromUtf8;

// A stress number counts the vowels up to the stressed one, plus each capital Й on the way: in
// Йошкар the о is vowel 1 but number 2, while the small й of йод adds nothing. A vowel the word
// does not have (the third of мама) gives 0. The rule takes the middle vowel, the earlier of the
// two when the count is even, so 4 vowels give 2.
TEST(RussianDictionary, StressNumbersCountVowelsAndCapitalYotAndSoftSign) {
    EXPECT_EQ(rudata::CountedNumber(FromUtf8("молоко"), 3), 3);
    EXPECT_EQ(rudata::CountedNumber(FromUtf8("Йошкар"), 1), 2);
    EXPECT_EQ(rudata::CountedNumber(FromUtf8("йод"), 1), 1);
    EXPECT_EQ(rudata::CountedNumber(FromUtf8("мама"), 3), 0);
    EXPECT_EQ(rudata::RuleStressVowel(1), 1);
    EXPECT_EQ(rudata::RuleStressVowel(2), 1);
    EXPECT_EQ(rudata::RuleStressVowel(3), 2);
    EXPECT_EQ(rudata::RuleStressVowel(4), 2);
    EXPECT_EQ(rudata::RuleStressVowel(0), 0);
}

TEST(RussianDictionary, EntriesOnlyWhereTheRuleWouldStressOtherwise) {
    // молоко: rule 2, transcriber 3 -> entry; мама: rule 1 = 1 -> none
    // unless asked; все said всё -> ё stored.
    auto e = rudata::StressedEntry(FromUtf8("молоко"), {3, 0, false}, false);
    ASSERT_TRUE(e);
    // The length is given because the data holds zero bytes, and a plain literal would end at the
    // first. Byte 0 is the stress number; the second number of the stress goes to byte 1, as
    // самолёт shows below.
    EXPECT_EQ(e->data, std::string("\x03\x00\x00", 3));
    EXPECT_FALSE(rudata::StressedEntry(FromUtf8("мама"), {1, 0, false}, false));
    e = rudata::StressedEntry(FromUtf8("мама"), {1, 0, false}, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->data, std::string("\x01\x00\x00", 3));
    e = rudata::StressedEntry(FromUtf8("все"), {1, 0, false}, false);
    EXPECT_FALSE(e);
    // One vowel, so the rule already stresses it rightly; the ё alone makes the entry necessary,
    // and it is the entry's word that changes, not only its data.
    e = rudata::StressedEntry(FromUtf8("все"), {1, 0, true}, false);
    ASSERT_TRUE(e);
    EXPECT_EQ(rudata::ToUtf8(e->word), "всё");
    e = rudata::StressedEntry(FromUtf8("самолёт"), {3, 1, false}, false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->data, std::string("\x03\x01\x00", 3));
}

// Stands in for the transcriber, so that the expected entries and counts do not depend on espeak.
// A word not named here is stressed on its last vowel, and one without vowels has no stress at
// all.
std::optional<rudata::Stress> Fixed(const std::u32string& w) {
    if (w == U"молоко") return rudata::Stress{3, 0, false};
    if (w == U"дорога") return rudata::Stress{2, 0, false};
    if (w == U"еще") return rudata::Stress{2, 0, true};
    if (w == U"ещё") return rudata::Stress{2, 0, false};
    int vowels = 0;
    for (char32_t c : w)
        vowels += rudata::IsVowelLetter(c);
    if (vowels == 0) return std::nullopt;
    return rudata::Stress{vowels, 0, false}; // last vowel
}

TEST(RussianDictionary, ClosedWordsCarryTheirStressMark) {
    for (const auto& w : rudata::ClosedClassWords()) {
        const std::u32string t = rudata::ClosedWordText(w);
        int vowels = 0;
        for (char32_t c : t)
            vowels += rudata::IsVowelLetter(c);
        if (w.kind == rudata::ClosedClass::Stressed)
            EXPECT_TRUE(rudata::ClosedWordStress(w) >= 1 && rudata::ClosedWordStress(w) <= vowels) << w.word;
        else
            EXPECT_EQ(rudata::ClosedWordStress(w), 0) << w.word;
    }
    // The + stands before the stressed vowel: one vowel (о) precedes it, so the stress is 2, and
    // the text comes out without the mark.
    EXPECT_EQ(rudata::ClosedWordStress({"мо+я", rudata::ClosedClass::Stressed}), 2);
    EXPECT_EQ(rudata::ToUtf8(rudata::ClosedWordText({"мо+я", rudata::ClosedClass::Stressed})), "моя");
}

TEST(RussianDictionary, ChoosesClosedClassWordsFirstAndCountsWhatItLeftOut) {
    rudata::DictionaryCounts counts;
    const auto entries = rudata::ChooseEntries(
        {U"молоко", U"дорога", U"молоко", U"ещё", U"еще", U"Ёлка-палка", U"вдп"}, Fixed, &counts);
    ASSERT_GE(entries.size(), rudata::ClosedClassWords().size() / 2);
    // A clitic without data, a negation with four zero bytes.
    EXPECT_EQ(rudata::ToUtf8(entries[0].word), "без");
    EXPECT_EQ(entries[0].data, "");
    bool negation = false;
    // Comparing with a string of four zeros checks the length too, so empty data would not pass;
    // the flag also stays false if не is missing.
    for (const auto& e : entries)
        if (rudata::ToUtf8(e.word) == "не") negation = e.data == std::string(4, '\0');
    EXPECT_TRUE(negation);
    EXPECT_EQ(rudata::ToUtf8(entries.back().word), "ещё");
    // Three vowels put the rule on 2, which is what Fixed answers, so no entry is made.
    EXPECT_EQ(counts.ruleGivesIt, 1u); // дорога
    EXPECT_EQ(counts.unfit, 1u);       // the hyphen
    EXPECT_EQ(counts.noStress, 1u);    // вдп
    EXPECT_EQ(counts.full, 0u);
}

// Office text types е for ё: the е spelling hunspell-ru lists beside a ё
// form is that form (счет read счёт), a word of its own (сел) is kept.
TEST(RussianDictionary, AnESpellingBesideItsYoFormIsTheYoForm) {
    // счет and сел get the same answer here, so the stress alone cannot tell them apart: the
    // choice between them has to come from ChooseEntries itself.
    const auto stress = [](const std::u32string& w) -> std::optional<rudata::Stress> {
        if (w == U"счет" || w == U"сел") return rudata::Stress{1, 0, false};
        return rudata::Stress{1, 0, true};
    };
    const auto entries = rudata::ChooseEntries({U"счет", U"счёт", U"сел", U"сёл"}, stress, nullptr);
    std::set<std::string> words;
    for (const auto& e : entries)
        words.insert(rudata::ToUtf8(e.word));
    EXPECT_TRUE(words.count("счёт"));
    EXPECT_FALSE(words.count("счет"));
    EXPECT_TRUE(words.count("сёл"));
    // Kept although its single vowel is where the rule would put the stress anyway.
    EXPECT_TRUE(words.count("сел"));
}

TEST(RussianDictionary, StopsAtTheDictionarysSizeAndPacksWhatItTook) {
    std::vector<std::u32string> many;
    for (int i = 0; i < 120000; ++i) {
        std::u32string w = U"молоко";
        // Writes i in base 30, lowest digit first, with the letters а to э: 1 gives молокоб, 30
        // gives молокоаб. The last letter added is never а, so all the words differ and none is
        // dropped as a duplicate. Each has at least three vowels and is stressed on the last, not
        // the middle one, so only the lack of room can keep a word out.
        for (int k = i; k > 0; k /= 30)
            w += static_cast<char32_t>(U'а' + k % 30);
        many.push_back(w);
    }
    rudata::DictionaryCounts counts;
    const auto entries = rudata::ChooseEntries(many, Fixed, &counts);
    EXPECT_GT(counts.full, 0u);
    EXPECT_LT(counts.firstLeftOut, many.size());
    std::string d, error;
    int blocks = 0;
    ASSERT_TRUE(rudata::DescribeDictionary(entries, &d, &blocks, &error)) << error;
    EXPECT_LE(blocks, 79);
    // The lower bound catches a choice that stops too early and leaves blocks unused; the upper
    // one is the dictionary's room.
    EXPECT_GE(blocks, 70);
}

TEST(RussianDictionary, MadeDictionaryIsWholeBlocksInBothFiles) {
    const auto entries = rudata::ChooseEntries({U"молоко", U"еще", U"Молоко"}, Fixed, nullptr);
    std::string d = "ending #\n", error;
    int blocks = 0;
    ASSERT_TRUE(rudata::DescribeDictionary(entries, &d, &blocks, &error)) << error;
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("rudict_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(rus_data::WriteRussianData(d, dir.string(), &error)) << error;
    EXPECT_TRUE(std::filesystem::file_size(dir / "d.dat") % 16384 == 0);
    EXPECT_TRUE(std::filesystem::file_size(dir / "s.dat") == std::filesystem::file_size(dir / "d.dat"));
    std::filesystem::remove_all(dir);
}

} // namespace
