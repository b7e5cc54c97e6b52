// Code-page conversion: known bytes of each page, every byte surviving a
// round trip, and characters a page lacks.
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using platform::text::CodePage;

namespace {

// Checks the code-page tables from two sides. Chosen pairs of byte and character are tested in
// both directions through characterOf() and byteOf(), and all 256 bytes of each page go through
// decode() and encode() and must come back unchanged. Two plain tests then cover a Portuguese
// sentence and characters that the page lacks. The parameter lists name every page, so a new page
// needs an entry in the round-trip list and known bytes of its own.
struct Known {
    CodePage page;
    unsigned char byte;
    char32_t character;
};

class KnownBytes : public ::testing::TestWithParam<Known> {};

TEST_P(KnownBytes, DecodeAndEncodeAgree) {
    const Known k = GetParam();
    EXPECT_EQ(platform::text::characterOf(k.byte, k.page), k.character);
    // byteOf() gives an int, so its -1 for a missing character can never equal a byte of 0 to 255.
    EXPECT_EQ(platform::text::byteOf(k.character, k.page), k.byte);
}

// The same byte appears under several pages on purpose: 0xC6 is U+0416 in Windows-1251 but U+00E3
// in DOS 850, so mixed-up tables are noticed.
INSTANTIATE_TEST_SUITE_P(
    Pages, KnownBytes,
    ::testing::Values(Known{CodePage::Windows1252, 0x80, U'\u20AC'}, // euro sign
                      Known{CodePage::Windows1252, 0xE7, U'\u00E7'}, // c cedilla
                      Known{CodePage::Windows1252, 0xE3, U'\u00E3'}, // a tilde
                      Known{CodePage::Windows1252, 0x9C, U'\u0153'}, // oe
                      Known{CodePage::Windows1252, 0x81, U'\u0081'}, // undefined byte
                      Known{CodePage::Windows1252, 0x41, U'A'},
                      Known{CodePage::Windows1250, 0xA3, U'\u0141'}, // L stroke
                      Known{CodePage::Windows1250, 0x9A, U'\u0161'}, // s caron
                      Known{CodePage::Windows1251, 0xC6, U'\u0416'}, // Zhe
                      Known{CodePage::Windows1251, 0xB8, U'\u0451'}, // io
                      Known{CodePage::Dos850, 0x87, U'\u00E7'},
                      Known{CodePage::Dos850, 0xC6, U'\u00E3'},
                      Known{CodePage::Dos437, 0x82, U'\u00E9'},
                      Known{CodePage::Dos437, 0xDB, U'\u2588'}));

class EveryByte : public ::testing::TestWithParam<CodePage> {};

TEST_P(EveryByte, SurvivesRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = platform::text::decode(all, GetParam());
    // Each byte decodes to a single UTF-16 unit, hence 256 bytes give a length of 256.
    ASSERT_EQ(text.size(), 256);
    // Starting at -1 shows that encode() really sets the counter, since 0 is the expected result.
    int unmapped = -1;
    // byteOf() returns the first match in the table, so this also fails when two bytes of a page
    // share a character.
    EXPECT_EQ(platform::text::encode(text, GetParam(), &unmapped), all);
    EXPECT_EQ(unmapped, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, EveryByte,
                         ::testing::Values(CodePage::Windows1252, CodePage::Windows1250,
                                           CodePage::Windows1251, CodePage::Dos850,
                                           CodePage::Dos437));

TEST(CodePage, PortugueseTextInWindows1252) {
    const QString text = QStringLiteral("Emissão em Évora: 12,50 €");
    const QByteArray bytes = platform::text::encode(text);
    // A hex escape takes in every hex digit that follows it. It ends correctly here because o, v
    // and the closing quote are not hex digits.
    EXPECT_EQ(bytes, QByteArray("Emiss\xE3o em \xC9vora: 12,50 \x80"));
    EXPECT_EQ(platform::text::decode(bytes), text);
}

TEST(CodePage, MissingCharactersBecomeQuestionMarks) {
    int unmapped = 0;
    // Cyrillic and an emoji (a surrogate pair, one character) in Windows-1252.
    const QByteArray bytes = platform::text::encode(QStringLiteral("a\u0416b\U0001F600c"),
                                                    CodePage::Windows1252, &unmapped);
    // The emoji is two UTF-16 units but gives one question mark, so two characters are counted as
    // unmapped, not three.
    EXPECT_EQ(bytes, QByteArray("a?b?c"));
    EXPECT_EQ(unmapped, 2);
    EXPECT_EQ(platform::text::byteOf(U'\u20AC', CodePage::Dos437), -1);
}

} // namespace
