// A user's text in each kind of voice's set: nothing becomes a question
// mark, foreign letters are transliterated, what has no transliteration is
// a word break, and the report names what was changed or left out.
#include <gtest/gtest.h>

#include "TextFold.h"
#include "Transliteration.h"
#include "platform/text/CodePageTables.h"

using namespace sonaro::charset;

namespace {

// Built on first use and kept for the whole run, so the reference, and the addresses taken in
// FoldNeverAQuestion, stay valid.
const ByteOf& Latin1() {
    static const ByteOf b = windows_page_bytes(platform::text::detail::kWindows1252);
    return b;
}
const ByteOf& Cyrillic() {
    static const ByteOf b = windows_page_bytes(platform::text::detail::kWindows1251);
    return b;
}
const ByteOf& Latin2() {
    static const ByteOf b = windows_page_bytes(platform::text::detail::kWindows1250);
    return b;
}

struct FoldCase {
    const char* name;
    const char* utf8;
    int set; // 0 Windows-1252, 1 Windows-1251, 2 Windows-1250
    // The expected result in the set's own bytes, not UTF-8.
    const char* bytes;
    // What describe() must return word for word; "" when no word was changed and nothing left out.
    const char* report;
};

class Fold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Fold, GivesTheBytesAndTheReport) {
    const FoldCase& c = GetParam();
    const ByteOf& set = c.set == 0 ? Latin1() : c.set == 1 ? Cyrillic() : Latin2();
    FoldReport r;
    // Must come before describe(), as it fills the report. Only the Windows-1251 set folds with
    // Script::Cyrillic, which lets Greek become Cyrillic letters.
    EXPECT_EQ(fold_text(c.utf8, set, c.set == 1 ? Script::Cyrillic : Script::Latin, &r), c.bytes);
    EXPECT_EQ(describe(r), c.report);
}

// Each character left out becomes one blank: "Hola 你好 amigo" has four blanks in the result, two of
// its own and two for the Chinese characters, and the four bytes of the emoji make just one. The
// report shows words in UTF-8 with the letters the set has left alone, so "Łódź" is read as "Lódz"
// with its ó. Literals such as "L\xF3" "dz" are split because d would extend the hex escape. The
// names become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, Fold,
    ::testing::Values(
        FoldCase{"OwnLettersUnchanged", "Não há água, coração!", 0, "N\xE3o h\xE1 \xE1gua, cora\xE7\xE3o!",
                 ""},
        FoldCase{"ChineseIsAWordBreakNotAQuestion", "Hola 你好 amigo, ¿qué tal?", 0,
                 "Hola    amigo, \xBFqu\xE9 tal?", "left out \"你好\" (not in the voice's alphabet)"},
        FoldCase{"CyrillicInLatin", "Der Zug nach Москва fährt.", 0, "Der Zug nach Moskva f\xE4hrt.",
                 "read \"Москва\" as \"Moskva\""},
        FoldCase{"SoftSignsAreNothing", "Объявление: Щука", 0, "Obyavlenie: Shchuka",
                 "read \"Объявление\" as \"Obyavlenie\", \"Щука\" as \"Shchuka\""},
        FoldCase{"GreekInLatin", "Ελλάδα και Θεσσαλονίκη", 0, "Ellada kai Thessaloniki",
                 "read \"Ελλάδα\" as \"Ellada\", \"και\" as \"kai\", \"Θεσσαλονίκη\" as "
                 "\"Thessaloniki\""},
        FoldCase{"OtherAccentsInLatin1", "Łódź, Dvořák, Ångström", 0,
                 "L\xF3" "dz, Dvor\xE1k, \xC5ngstr\xF6m", "read \"Łódź\" as \"Lódz\", \"Dvořák\" as \"Dvorák\""},
        FoldCase{"OtherAccentsInLatin2", "Señor Müller", 2, "Senor M\xFCller",
                 "read \"Señor\" as \"Senor\""},
        FoldCase{"GreekInCyrillic", "Привет, Ελλάδα!", 1,
                 "\xCF\xF0\xE8\xE2\xE5\xF2, \xC5\xEB\xEB\xE0\xE4\xE0!",
                 "read \"Ελλάδα\" as \"Еллада\""},
        FoldCase{"LatinAccentsInCyrillic", "кафе café", 1, "\xEA\xE0\xF4\xE5 cafe",
                 "read \"café\" as \"cafe\""},
        FoldCase{"PunctuationStandIns", "„tak” — 5…", 2, "\x84tak\x94 \x97 5\x85", ""},
        FoldCase{"PunctuationStandInsInCyrillicPage", "« » ‹x›", 1, "\xAB \xBB \x8Bx\x9B", ""},
        FoldCase{"ZeroIsABlank", std::string_view("Bom dia.\0Boa tarde.", 19).data(), 0,
                 "Bom dia.", ""},
        FoldCase{"BrokenUtf8", "a\xE3" "b", 0, "a b", "left out \"\\xE3\" (not in the voice's alphabet)"},
        FoldCase{"Emoji", "ok \xF0\x9F\x98\x80!", 0, "ok  !",
                 "left out \"\xF0\x9F\x98\x80\" (not in the voice's alphabet)"}),
    [](const ::testing::TestParamInfo<FoldCase>& i) { return std::string(i.param.name); });

TEST(FoldZero, AZeroIsABlankAndTheTextGoesOn) {
    // The length is given because the zero stands at offset 8 of 19 and would otherwise end the
    // string.
    const std::string text("Bom dia.\0Boa tarde.", 19);
    EXPECT_EQ(fold_text(text, Latin1(), Script::Latin), "Bom dia. Boa tarde.");
}

TEST(FoldNeverAQuestion, NoCharacterOutsideTheSetBecomesAQuestionMark) {
    // Every code point of the first planes' letters and signs, one by one
    // between two words: the result has no '?' and keeps both words.
    for (const ByteOf* set : {&Latin1(), &Cyrillic(), &Latin2()})
        for (char32_t cp = 0x80; cp < 0x3100; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            std::string text = "ab ";
            // Encoded by hand, so a mistake in append_utf8 cannot hide one in the reading. Three
            // bytes are enough below 0x3100.
            if (cp < 0x800) {
                text += static_cast<char>(0xC0 | (cp >> 6));
                text += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | (cp >> 12));
                text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (cp & 0x3F));
            }
            text += " cd";
            // Script::Latin even for the Cyrillic set, so Greek goes through latin_of in all
            // three.
            const std::string out = fold_text(text, *set, Script::Latin);
            ASSERT_EQ(out.find('?'), std::string::npos) << std::hex << static_cast<unsigned>(cp);
            // Only the ends are compared, as the middle varies in length: a soft sign missing from
            // the set adds nothing, an ellipsis may add three dots.
            ASSERT_EQ(out.substr(0, 3), "ab ") << std::hex << static_cast<unsigned>(cp);
            ASSERT_EQ(out.substr(out.size() - 3), " cd") << std::hex << static_cast<unsigned>(cp);
        }
}

TEST(FoldUnreadable, ATextOfNoLetterTheVoiceHasIsUnreadable) {
    FoldReport r;
    fold_text("你好，世界", Latin1(), Script::Latin, &r);
    EXPECT_TRUE(r.unreadable());
    EXPECT_EQ(describe(r), "left out \"你好\", \"世界\" (not in the voice's alphabet)");
    FoldReport spaced;
    // A blank the set has ends a run just as the comma does.
    fold_text("你好 世界", Latin1(), Script::Latin, &spaced);
    EXPECT_EQ(spaced.dropped.size(), 2u);
    FoldReport punctuation;
    // No letters at all, so nothing was lost and the text does not count as unreadable.
    fold_text("... !", Latin1(), Script::Latin, &punctuation);
    EXPECT_FALSE(punctuation.unreadable());
    FoldReport russian;
    // Transliterated letters count as kept.
    fold_text("Привет", Latin1(), Script::Latin, &russian);
    EXPECT_FALSE(russian.unreadable());
}

TEST(FoldReportList, ALongForeignTextListsTheFirstWordsAndCountsTheRest) {
    FoldReport r;
    fold_text("один два три четыре пять шесть семь восемь девять десять", Latin1(), Script::Latin,
              &r);
    EXPECT_EQ(r.changed.size(), 10u);
    const std::string line = describe(r);
    EXPECT_NE(line.find("\"один\" as \"odin\""), std::string::npos);
    // describe() lists eight words, so ten leave two, and the tenth must not appear in the line.
    EXPECT_NE(line.find(" and 2 more words"), std::string::npos) << line;
    EXPECT_EQ(line.find("десять"), std::string::npos);
}

TEST(FoldReportList, AForeignBookIsCountedPastWhatIsKept) {
    // 1,000 different Cyrillic words: the first 64 kept, the others counted.
    std::string text;
    for (int n = 0; n < 1000; ++n) {
        text += "\xD0\xB0"; // а
        // The digits of n, lowest first, as letters: 0 is б and 9 is к, so 10 gives "абв" and 1
        // gives "ав". n = 0 gives the "а" alone. The highest digit is never zero, so no two words
        // are alike, which matters because a repeat among the first 64 would not be stored.
        for (int k = n; k > 0; k /= 10) {
            text += "\xD0";
            text += static_cast<char>(0xB1 + k % 10); // б to к
        }
        text += ' ';
    }
    FoldReport r;
    fold_text(text, Latin1(), Script::Latin, &r);
    EXPECT_EQ(r.changed.size(), 64u);
    // 1000 - 64. Past the limit Once() counts without looking for repeats.
    EXPECT_EQ(r.changedBeyond, 936u);
    // 1000 - 8: the line counts from the words it lists, not from the 64 kept.
    EXPECT_NE(describe(r).find(" and 992 more words"), std::string::npos) << describe(r);
}

TEST(Transliterations, EveryLatinRowIsALetterOrNone) {
    for (char32_t cp = 0xC0; cp < 0x180; ++cp) {
        const auto t = latin_of(cp);
        if (cp == 0xD7 || cp == 0xF7) {
            EXPECT_FALSE(t.has_value());
            continue;
        }
        ASSERT_TRUE(t.has_value()) << std::hex << static_cast<unsigned>(cp);
        ASSERT_FALSE(t->empty()) << std::hex << static_cast<unsigned>(cp);
        // ASCII letters only, which windows_page_bytes maps to themselves, so these rows fit any
        // set built by it.
        for (char32_t c : *t)
            EXPECT_TRUE((c | 0x20) >= 'a' && (c | 0x20) <= 'z') << std::hex << static_cast<unsigned>(cp);
    }
    // Spot checks that would catch a table shifted by a row: U+017F and U+042F are the last rows
    // of theirs, and U+03A8 and U+03C8 lie at index 23, beyond row 17, where the Greek capitals
    // have their gap.
    EXPECT_EQ(*latin_of(0x141), U"L"); // Ł
    EXPECT_EQ(*latin_of(0x153), U"oe");
    EXPECT_EQ(*latin_of(0x17F), U"s");
    EXPECT_EQ(*latin_of(0x42F), U"Ya");
    EXPECT_EQ(*latin_of(0x3A8), U"Ps");
    EXPECT_EQ(*cyrillic_of(0x3C8), U"пс");
    EXPECT_FALSE(latin_of(0x4E2D).has_value());
}

} // namespace
