// The form counts: a .mo catalogue's translations in either byte order, a
// catalogue whose table points outside the file, the Cyrillic words of a
// text lower-cased (the prompts' '+' marks dropped), most met first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FormFrequencies.h"
#include "HunspellForms.h"

namespace {

void Put32(std::string& b, uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i)
        b += static_cast<char>(big ? (v >> (8 * (3 - i))) & 0xFF : (v >> (8 * i)) & 0xFF);
}

// A catalogue of the pairs (original, translation).
std::string Mo(const std::vector<std::pair<std::string, std::string>>& pairs, bool big) {
    const uint32_t n = static_cast<uint32_t>(pairs.size());
    const uint32_t o = 28, t = o + 8 * n;
    uint32_t at = t + 8 * n;
    std::string head, orig, trans, strings;
    Put32(head, 0x950412de, big);
    for (uint32_t v : {0u, n, o, t, 0u, 0u})
        Put32(head, v, big);
    for (const auto& [a, b] : pairs) {
        Put32(orig, static_cast<uint32_t>(a.size()), big);
        Put32(orig, at, big);
        strings += a + '\0';
        at += static_cast<uint32_t>(a.size()) + 1;
    }
    for (const auto& [a, b] : pairs) {
        Put32(trans, static_cast<uint32_t>(b.size()), big);
        Put32(trans, at, big);
        strings += b + '\0';
        at += static_cast<uint32_t>(b.size()) + 1;
    }
    return head + orig + trans + strings;
}

TEST(FormFrequencies, CataloguesGiveTheirTranslationsInEitherByteOrder) {
    const std::vector<std::pair<std::string, std::string>> pairs{{"File", "Файл"},
                                                                 {"Open file", "Открыть файл"}};
    for (bool big : {false, true})
        EXPECT_EQ(rudata::MoTranslations(Mo(pairs, big)),
                  (std::vector<std::string>{"Файл", "Открыть файл"}))
            << big;
    EXPECT_TRUE(rudata::MoTranslations("not a catalogue").empty());
}

TEST(FormFrequencies, AnEntryOutsideTheFileIsSkipped) {
    std::string mo = Mo({{"a", "Да"}, {"b", "Нет"}}, false);
    // The first translation's offset far beyond the end.
    const size_t entry = 28 + 16 + 4;
    mo[entry] = '\xFF';
    mo[entry + 1] = '\xFF';
    mo[entry + 2] = '\xFF';
    EXPECT_EQ(rudata::MoTranslations(mo), (std::vector<std::string>{"Нет"}));
}

TEST(FormFrequencies, WordsAreCountedLowerCaseMostMetFirst) {
    std::map<std::u32string, size_t> counts;
    rudata::CountForms("Файл не найден. Откройте файл, ФАЙЛ; не+т.", &counts);
    EXPECT_EQ(counts[U"файл"], 3u);
    EXPECT_EQ(counts[U"нет"], 1u);
    EXPECT_EQ(counts.count(U"Файл"), 0u);
    const auto order = rudata::ByFrequency(counts);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), U"файл");
}

} // namespace
