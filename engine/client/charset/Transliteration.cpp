// See Transliteration.h.
#include "Transliteration.h"

#include <array>

namespace sonaro::charset {

namespace {

using Row = std::u32string_view;

// U+00C0..U+017F: the plain letters, "" where the row has no letter.
constexpr std::array<Row, 0x180 - 0xC0> kLatin = {
    // C0
    U"A", U"A", U"A", U"A", U"A", U"A", U"AE", U"C", U"E", U"E", U"E", U"E", U"I", U"I", U"I", U"I",
    // D0
    U"D", U"N", U"O", U"O", U"O", U"O", U"O", U"", U"O", U"U", U"U", U"U", U"U", U"Y", U"Th", U"ss",
    // E0
    U"a", U"a", U"a", U"a", U"a", U"a", U"ae", U"c", U"e", U"e", U"e", U"e", U"i", U"i", U"i", U"i",
    // F0
    U"d", U"n", U"o", U"o", U"o", U"o", U"o", U"", U"o", U"u", U"u", U"u", U"u", U"y", U"th", U"y",
    // 100
    U"A", U"a", U"A", U"a", U"A", U"a", U"C", U"c", U"C", U"c", U"C", U"c", U"C", U"c", U"D", U"d",
    // 110
    U"D", U"d", U"E", U"e", U"E", U"e", U"E", U"e", U"E", U"e", U"E", U"e", U"G", U"g", U"G", U"g",
    // 120
    U"G", U"g", U"G", U"g", U"H", U"h", U"H", U"h", U"I", U"i", U"I", U"i", U"I", U"i", U"I", U"i",
    // 130
    U"I", U"i", U"IJ", U"ij", U"J", U"j", U"K", U"k", U"k", U"L", U"l", U"L", U"l", U"L", U"l", U"L",
    // 140
    U"l", U"L", U"l", U"N", U"n", U"N", U"n", U"N", U"n", U"n", U"N", U"n", U"O", U"o", U"O", U"o",
    // 150
    U"O", U"o", U"OE", U"oe", U"R", U"r", U"R", U"r", U"R", U"r", U"S", U"s", U"S", U"s", U"S", U"s",
    // 160
    U"S", U"s", U"T", U"t", U"T", U"t", U"T", U"t", U"U", U"u", U"U", U"u", U"U", U"u", U"U", U"u",
    // 170
    U"U", U"u", U"U", U"u", U"W", U"w", U"Y", U"y", U"Y", U"Z", U"z", U"Z", U"z", U"Z", U"z", U"s",
};

// U+0410..U+044F, capitals then small letters.
constexpr std::array<Row, 32> kCyrillicCapitals = {
    U"A", U"B", U"V", U"G", U"D",  U"E", U"Zh",   U"Z", U"I", U"Y",  U"K", U"L", U"M", U"N",  U"O",  U"P",
    U"R", U"S", U"T", U"U", U"F",  U"Kh", U"Ts",  U"Ch", U"Sh", U"Shch", U"", U"Y", U"", U"E", U"Yu", U"Ya",
};
// Indexed by cp - 0x430, so each row must keep its place. The empty rows, 26 (U+044A) and 28
// (U+044C), are real answers: latin_of returns them as a present but empty value, and fold_text
// then writes nothing and stays inside the word. "Объявление" thus becomes "Obyavlenie", not two
// words with a blank between them.
constexpr std::array<Row, 32> kCyrillicSmall = {
    U"a", U"b", U"v", U"g", U"d",  U"e", U"zh",   U"z", U"i", U"y",  U"k", U"l", U"m", U"n",  U"o",  U"p",
    U"r", U"s", U"t", U"u", U"f",  U"kh", U"ts",  U"ch", U"sh", U"shch", U"", U"y", U"", U"e", U"yu", U"ya",
};

// U+0391..U+03A9 (U+03A2 has no letter) and U+03B1..U+03C9.
constexpr std::array<Row, 25> kGreekCapitals = {
    U"A", U"V", U"G", U"D", U"E", U"Z", U"I", U"Th", U"I", U"K", U"L", U"M", U"N",
    U"X", U"O", U"P", U"R", U"",  U"S", U"T", U"Y",  U"F", U"Ch", U"Ps", U"O",
};
// Indexed by g - 0x3B1. Rows 17 and 18 are the final and the ordinary sigma, both "s"; the
// capitals leave row 17 empty so that both tables line up.
constexpr std::array<Row, 25> kGreekSmall = {
    U"a", U"v", U"g", U"d", U"e", U"z", U"i", U"th", U"i", U"k", U"l", U"m", U"n",
    U"x", U"o", U"p", U"r", U"s", U"s", U"t", U"y",  U"f", U"ch", U"ps", U"o",
};
// Row for row the same order as kGreekCapitals, since Greek() uses one index for either. The
// strings are Cyrillic letters, many of which look like Latin ones: the Е here becomes byte 0xC5
// in Windows-1251, while a Latin E typed in its place would become 0x45.
constexpr std::array<Row, 25> kGreekCapitalsCyrillic = {
    U"А", U"В", U"Г", U"Д", U"Е", U"З", U"И", U"Т", U"И", U"К", U"Л", U"М", U"Н",
    U"Кс", U"О", U"П", U"Р", U"", U"С", U"Т", U"И", U"Ф", U"Х", U"Пс", U"О",
};
// The same care as for the capitals: Cyrillic letters, in the order of kGreekSmall.
constexpr std::array<Row, 25> kGreekSmallCyrillic = {
    U"а", U"в", U"г", U"д", U"е", U"з", U"и", U"т", U"и", U"к", U"л", U"м", U"н",
    U"кс", U"о", U"п", U"р", U"с", U"с", U"т", U"и", U"ф", U"х", U"пс", U"о",
};

// A Greek letter with tonos or dialytika as its plain letter; 0 for none.
char32_t PlainGreek(char32_t cp) {
    // What comes out is 0 or a code point inside one of the two table ranges, which is what lets
    // Greek() index without a bounds check. A new case must map into those ranges too.
    switch (cp) {
    case 0x386: return 0x391;
    case 0x388: return 0x395;
    case 0x389: return 0x397;
    case 0x38A: case 0x3AA: return 0x399;
    case 0x38C: return 0x39F;
    case 0x38E: case 0x3AB: return 0x3A5;
    case 0x38F: return 0x3A9;
    case 0x3AC: return 0x3B1;
    case 0x3AD: return 0x3B5;
    case 0x3AE: return 0x3B7;
    case 0x3AF: case 0x3CA: case 0x390: return 0x3B9;
    case 0x3CC: return 0x3BF;
    case 0x3CD: case 0x3CB: case 0x3B0: return 0x3C5;
    case 0x3CE: return 0x3C9;
    // The conditional binds looser than the || before it, so the whole range test decides between
    // cp and 0. U+03A2 is shut out here, so the empty row 17 of the capitals is not reached.
    default: return (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) || (cp >= 0x3B1 && cp <= 0x3C9) ? cp : 0;
    }
}

std::optional<Row> Greek(char32_t cp, bool cyrillic) {
    const char32_t g = PlainGreek(cp);
    if (g == 0) return std::nullopt;
    // Capitals end at 0x3A9 and small letters start at 0x3B1, so one comparison picks the table.
    // For U+03AC, PlainGreek gives 0x3B1, index 0, "a"; U+03A8 gives index 23, "Ps".
    if (g <= 0x3A9) return (cyrillic ? kGreekCapitalsCyrillic : kGreekCapitals)[g - 0x391];
    return (cyrillic ? kGreekSmallCyrillic : kGreekSmall)[g - 0x3B1];
}

} // namespace

// The views returned point at string literals, so a caller may keep them.
std::optional<std::u32string_view> latin_of(char32_t cp) {
    if (cp >= 0xC0 && cp < 0x180) {
        const Row r = kLatin[cp - 0xC0];
        // An empty row means "no letter" in this table, unlike in the Cyrillic ones, where it
        // means a letter read as nothing.
        if (r.empty()) return std::nullopt; // the signs × and ÷
        return r;
    }
    // Letters outside the runs the tables cover: U+0401 and U+0451, for example, lie on either
    // side of 0x410..0x44F.
    switch (cp) {
    case 0x18F: return U"E";  // schwa
    case 0x259: return U"e";
    case 0x192: return U"f";
    case 0x218: return U"S";  // comma below
    case 0x219: return U"s";
    case 0x21A: return U"T";
    case 0x21B: return U"t";
    case 0x1E9E: return U"SS";
    case 0x401: return U"Yo";
    case 0x451: return U"yo";
    case 0x404: return U"Ye"; // Ukrainian
    case 0x454: return U"ye";
    case 0x406: return U"I";
    case 0x456: return U"i";
    case 0x407: return U"Yi";
    case 0x457: return U"yi";
    case 0x490: return U"G";
    case 0x491: return U"g";
    case 0x40E: return U"U"; // Belarusian short u
    case 0x45E: return U"u";
    case 0x402: return U"Dj"; // Serbian
    case 0x452: return U"dj";
    case 0x408: return U"J";
    case 0x458: return U"j";
    case 0x409: return U"Lj";
    case 0x459: return U"lj";
    case 0x40A: return U"Nj";
    case 0x45A: return U"nj";
    case 0x40B: return U"C";
    case 0x45B: return U"c";
    case 0x40F: return U"Dz";
    case 0x45F: return U"dz";
    case 0x405: return U"Dz"; // Macedonian
    case 0x455: return U"dz";
    default: break;
    }
    if (cp >= 0x410 && cp <= 0x42F) return kCyrillicCapitals[cp - 0x410];
    if (cp >= 0x430 && cp <= 0x44F) return kCyrillicSmall[cp - 0x430];
    // The last resort, which also supplies the empty optional for a character no table has.
    return Greek(cp, false);
}

// Has no value for anything but Greek. For a Cyrillic set fold_text asks here first and then
// latin_of, so "é" still becomes "e".
std::optional<std::u32string_view> cyrillic_of(char32_t cp) {
    return Greek(cp, true);
}

} // namespace sonaro::charset
