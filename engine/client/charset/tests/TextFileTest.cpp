// Text files in the encodings users save them in: UTF-8 with or without its
// mark, UTF-16 and UTF-32 by their marks, UTF-16 without a mark; anything
// else refused with the reason.
#include <gtest/gtest.h>

#include "TextFile.h"

using namespace sonaro::charset;
using namespace std::literals;

namespace {

// Writes the two bytes of each unit by shifting, so the result does not depend on the byte order
// of the machine running the test.
std::string Utf16(std::u16string_view s, bool big, bool mark) {
    std::string b;
    if (mark) b += big ? "\xFE\xFF"sv : "\xFF\xFE"sv;
    for (char16_t u : s) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        b += big ? hi : lo;
        b += big ? lo : hi;
    }
    return b;
}

TEST(TextFile, ReadsEachEncodingAsTheSameText) {
    const std::string want = "Bom dia. Boa tarde, coração! Привет \xF0\x9F\x98\x80";
    // The last character is spelled as its surrogate pair, so the decoder has to join D83D and
    // DE00 into U+1F600.
    const std::u16string wide = u"Bom dia. Boa tarde, coração! Привет \xD83D\xDE00";
    struct Form {
        std::string bytes;
        const char* encoding;
    };
    // The s suffix keeps the two zeros. This mark begins with the UTF-16LE one, FF FE, so the form
    // fails if the shorter mark wins.
    std::string utf32 = "\xFF\xFE\0\0"s;
    for (char32_t c : std::u32string(U"Bom dia. Boa tarde, coração! Привет \U0001F600"))
        for (int k = 0; k < 4; ++k)
            utf32 += static_cast<char>((c >> (8 * k)) & 0xFF);
    for (const Form& f : {Form{want, "UTF-8"}, Form{"\xEF\xBB\xBF" + want, "UTF-8"},
                          Form{Utf16(wide, false, true), "UTF-16LE"},
                          Form{Utf16(wide, true, true), "UTF-16BE"},
                          Form{Utf16(wide, false, false), "UTF-16LE"},
                          Form{Utf16(wide, true, false), "UTF-16BE"}, Form{utf32, "UTF-32LE"}}) {
        const DecodedText d = decode_text(f.bytes);
        ASSERT_TRUE(d.ok) << f.encoding << ": " << d.error;
        EXPECT_EQ(d.utf8, want) << f.encoding;
        EXPECT_EQ(d.encoding, f.encoding);
    }
}

// The sv suffix keeps the zero in the input and in the expected text; a plain literal would end at
// it.
TEST(TextFile, KeepsAZeroOfAUtf8TextForTheFoldToMakeABlank) {
    const DecodedText d = decode_text("Bom dia.\0Boa tarde."sv);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.utf8, "Bom dia.\0Boa tarde."sv);
}

TEST(TextFile, RefusesALatin1TextAndABrokenUtf16One) {
    const DecodedText latin = decode_text("Cora\xE7\xE3o");
    EXPECT_FALSE(latin.ok);
    // The offset counts from zero: "Cora" fills 0 to 3. E7 would open a three-byte sequence, but
    // E3 cannot continue one.
    EXPECT_NE(latin.error.find("byte 0xE7 at 4"), std::string::npos) << latin.error;
    // Three bytes after the mark, which leaves half a unit. The literal is split because "a" would
    // otherwise be read as part of the hex escape.
    const DecodedText odd = decode_text("\xFF\xFE" "a\0b"sv);
    EXPECT_FALSE(odd.ok);
    // DC00 is the second half of a pair with no first half before it.
    const DecodedText lone = decode_text(Utf16(u"a\xDC00", false, true));
    EXPECT_FALSE(lone.ok);
}

} // namespace
