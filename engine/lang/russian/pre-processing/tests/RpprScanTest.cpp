// The Russian main scanner through the task, case by case: numbers,
// abbreviations, roman numerals, Latin and Cyrillic words, spelling,
// symbols, sentence ends and web addresses, in UTF-8 (sent as Windows-1251,
// read back from CP866). And its robustness: arbitrary byte texts always
// end as a sentence (the sanitizers watch).
#include <cstdint>
#include <string>

#include "RusScanner.h"
#include "rppr_harness.h"

namespace {

// Sends short texts through a RpprHarness and compares the whole summary, so the word split, the
// comment of each cell, the punctuation and the closing [125] are held together in one string.
// Each table case gets a harness of its own, so a reading mode set by one text cannot change the
// next case. The roman mode test does the opposite and speaks three texts on one harness, because
// it follows a mode from call to call. The last test speaks generated byte texts on one harness
// and checks the ending alone.
struct ScanCase {
    const char* name;
    const char* text; // UTF-8
    const char* out;
};

class RpprScan : public ::testing::TestWithParam<ScanCase> {};

// The expected text is the summary turned back from CP866 to UTF-8, so one changed blank or
// comment fails the case. A < inside a word is the stress mark and stands after the vowel it
// stresses, as in це<лых.
TEST_P(RpprScan, Reads) {
    RpprHarness h;
    EXPECT_EQ(h.say(GetParam().text), GetParam().out);
}

// A point is read by how often it occurs: 2.345 is a decimal in thousandths, while the two points
// of 2.345.678 drop out as group marks. 1e123 keeps two exponent digits, so the 3 left over
// becomes a number of its own. The 20-digit text is cut from the left into 407 028 109 000 000 123
// 45 with its leading zeros said singly, so 028 gives 0 and 28. Case names become test names, so
// they must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RpprScan,
    ::testing::Values(
        ScanCase{"Decimal", "3,14",
                 "3/_CARDINAL_ це<лых/_CARDINAL_ 14/_CARDINAL_ со<тых/_CARDINAL_ [125]"},
        ScanCase{"DecimalPoint", "2.5",
                 "2/_CARDINAL_ це<лых/_CARDINAL_ 5/_CARDINAL_ деся<тых/_CARDINAL_ [125]"},
        ScanCase{"OneWhole", "21,01",
                 "21/_CARDINAL_ це<лая/_CARDINAL_ 1/_CARDINAL_ со<тая/_CARDINAL_ [125]"},
        ScanCase{"LongFraction", "1,2468",
                 "1/_CARDINAL_ запята<я/_CARDINAL_ 2/_CARDINAL_ 4/_CARDINAL_ 6/_CARDINAL_ "
                 "8/_CARDINAL_ [125]"},
        ScanCase{"GroupMarks", "2.345.678", "2345678/_CARDINAL_ [125]"},
        ScanCase{"PointThree", "2.345",
                 "2/_CARDINAL_ це<лых/_CARDINAL_ 345/_CARDINAL_ ты<сячных/_CARDINAL_ [125]"},
        ScanCase{"ExponentCut", "1e123",
                 "1/_REAL_E_ умноженное/_REAL_E_ на/_REAL_E_ 10/_REAL_E_ степень/_REAL_E_ "
                 "12/_REAL_E_ 3/_CARDINAL_ [125]"},
        ScanCase{"Minus", "-7", "минус/_CARDINAL_ 7/_CARDINAL_ [125]"},
        ScanCase{"Telephone", "тел. 12-34",
                 "телефон/_TITLE_ 12/_CARDINAL_ 34/_CARDINAL_ [125]"},
        ScanCase{"Roubles", "5 р.", "5/_CARDINAL_ рубле<й/_TITLE_ [125]"},
        ScanCase{"TwoRoubles", "2 руб.", "2/_CARDINAL_ рубля</_TITLE_ [125]"},
        ScanCase{"OneRouble", "101 р.", "101/_CARDINAL_ ру<бль/_TITLE_ [125]"},
        ScanCase{"FractionRoubles", "2,5 р.",
                 "2/_CARDINAL_ це<лых/_CARDINAL_ 5/_CARDINAL_ деся<тых/_CARDINAL_ рубля</_TITLE_ [125]"},
        ScanCase{"Kopecks", "21 коп.", "21/_CARDINAL_ копе<йка/_TITLE_ [125]"},
        ScanCase{"Operator", "2 + 3", "2/_CARDINAL_ плюс/_MATH_ 3/_CARDINAL_ [125]"},
        // An integer is its digits alone: the main task declines it.
        ScanCase{"Integer", "7", "7/_CARDINAL_ [125]"},
        ScanCase{"Percent", "5 %", "5/_CARDINAL_ проце<нтов/_SYMBOL_ [125]"},
        ScanCase{"TwoPercent", "2%", "2/_CARDINAL_ проце<нта/_SYMBOL_ [125]"},
        // Long digit strings whole, in groups of three, zeros said.
        ScanCase{"LongDigits", "40702810900000012345",
                 "407/_CARDINAL_ 0/_CARDINAL_ 28/_CARDINAL_ 109/_CARDINAL_ 0/_CARDINAL_ "
                 "0/_CARDINAL_ 0/_CARDINAL_ 0/_CARDINAL_ 0/_CARDINAL_ 0/_CARDINAL_ 123/_CARDINAL_ "
                 "45/_CARDINAL_ [125]"},
        ScanCase{"ClockTime", "9:30",
                 "9/_CARDINAL_ часо<в/_CARDINAL_ 30/_CARDINAL_ мину<т/_CARDINAL_ [125]"},
        ScanCase{"ClockLeadingZero", "14:05",
                 "14/_CARDINAL_ часо<в/_CARDINAL_ 5/_CARDINAL_ мину<т/_CARDINAL_ [125]"},
        ScanCase{"ClockOne", "1:01",
                 "1/_CARDINAL_ ча<с/_CARDINAL_ 1/_CARDINAL_ мину<та/_CARDINAL_ [125]"},
        ScanCase{"ClockFew", "22:03",
                 "22/_CARDINAL_ часа</_CARDINAL_ 3/_CARDINAL_ мину<ты/_CARDINAL_ [125]"},
        ScanCase{"ClockOnTheHour", "21:00", "21/_CARDINAL_ ча<с/_CARDINAL_ [125]"},
        ScanCase{"NotAClockTime", "25:99", "25/_CARDINAL_ 99/_CARDINAL_ [125]"},
        ScanCase{"Date", "15.03.2026",
                 "пятна<дцатого/_CARDINAL_ ма<рта/_CARDINAL_ две</_CARDINAL_ ты<сячи/_CARDINAL_ "
                 "два<дцать/_CARDINAL_ шесто<го/_CARDINAL_ го<да/_CARDINAL_ [125]"},
        ScanCase{"DayAndMonth", "21 марта",
                 "два<дцать/_CARDINAL_ пе<рвого/_CARDINAL_ марта/_WORD_ [125]"},
        ScanCase{"YearBeforeGoda", "2000 года", "двухты<сячного/_CARDINAL_ года/_WORD_ [125]"},
        ScanCase{"YearBeforeGodu", "в 2023 году",
                 "в/_WORD_ две</_CARDINAL_ ты<сячи/_CARDINAL_ два<дцать/_CARDINAL_ тре<тьем/_CARDINAL_ "
                 "году/_WORD_ [125]"},
        ScanCase{"DateBeforeG", "15.03.2026 г.",
                 "пятна<дцатого/_CARDINAL_ ма<рта/_CARDINAL_ две</_CARDINAL_ ты<сячи/_CARDINAL_ "
                 "два<дцать/_CARDINAL_ шесто<го/_CARDINAL_ го<да/_CARDINAL_ [125]"},
        ScanCase{"YearBeforeG", "2026 г.",
                 "две</_CARDINAL_ ты<сячи/_CARDINAL_ два<дцать/_CARDINAL_ шесто<го/_CARDINAL_ "
                 "го<да/_CARDINAL_ [125]"},
        ScanCase{"InYearBeforeG", "в 2026 г. мы",
                 "в/_WORD_ две</_CARDINAL_ ты<сячи/_CARDINAL_ два<дцать/_CARDINAL_ шесто<м/_CARDINAL_ "
                 "го<ду/_CARDINAL_ мы/_WORD_ [125]"},
        ScanCase{"YearBeforeGod", "1990 год",
                 "ты<сяча/_CARDINAL_ девятьсо<т/_CARDINAL_ девяно<стый/_CARDINAL_ год/_WORD_ [125]"},
        ScanCase{"Hello", "Hello", "хэлло/_WORD_ [125]"},
        ScanCase{"Smith", "Smith", "смит/_WORD_ [125]"},
        ScanCase{"LatinConsonants", "bbc", "бэ/_WORD_ бэ/_WORD_ сэ/_WORD_ [125]"},
        ScanCase{"LatinCapitals", "BBC", "ббк/_WORD_ [125]"},
        ScanCase{"CyrillicConsonants", "ВВС", "вэ/_WORD_ вэ/_WORD_ эс/_WORD_ [125]"},
        ScanCase{"OneLetterWord", "в", "в/_WORD_ [125]"},
        ScanCase{"CyrillicTriple", "ооо", "ооо/_WORD_ [125]"},
        ScanCase{"LatinTriple", "ooo", "о/_WORD_ о/_WORD_ о/_WORD_ [125]"},
        ScanCase{"Hyphened", "кто-то", "кто/_WORD_ то/_WORD_ [125]"},
        ScanCase{"Stress", "моло<ко", "моло<ко/_WORD_ [125]"},
        ScanCase{"YaMadeSmall", "ЯЮ", "яю/_WORD_ [125]"},
        ScanCase{"Roman", "XIV.", "14/_WORD_ .//yes | [125]"},
        ScanCase{"LoneI", "I", "ай/_WORD_ [125]"},
        ScanCase{"ThreeHashes", "###", "номер/_SYMBOL_ номер/_SYMBOL_ [125]"},
        ScanCase{"StopBeforeCapital", "a. Hello", "а/_WORD_ .//yes | хэлло/_WORD_ [125]"},
        ScanCase{"InnerDot", "e.g", "э/_WORD_ .//no | гэ/_WORD_ [125]"},
        ScanCase{"StopBeforeCyrillicCapital", "Дом. Сад.",
                 "Дом/_WORD_ .//yes | Сад/_WORD_ .//yes | [125]"},
        // A short word's full stop before a small letter is an
        // abbreviation's; a long word's (the exception list sends its
        // words small) ends the sentence.
        ScanCase{"UnknownAbbreviation", "зам. директора", "зам/_WORD_ директора/_WORD_ [125]"},
        ScanCase{"StopAfterLongWordBeforeSmall", "Достопримечательности. достопримечательности.",
                 "Достопримечательности/_WORD_ .//yes | достопримечательности/_WORD_ .//yes | [125]"},
        ScanCase{"FiveDots", "да.....", "да/_WORD_ .//maybe | [125]"},
        ScanCase{"Question", "да?", "да/_WORD_ ?//yes | [125]"},
        ScanCase{"Comma", "да, нет", "да/_WORD_ ,/_PUNCT_ нет/_WORD_ [125]"},
        ScanCase{"Email", "ivan@mail.example.com",
                 "иван/_WEB_ ат/_WEB_ маил/_WEB_ точка/_WEB_ эксамплэ/_WEB_ точка/_WEB_ "
                 "ком/_WEB_ [125]"},
        ScanCase{"WebPath", "http://www.site.ru/a?b=c",
                 "хатэтэ/_WEB_ пэ/_WEB_ двоеточие/_WEB_ полоса/_WEB_ полоса/_WEB_ доблю/_WEB_ "
                 "доблю/_WEB_ доблю/_WEB_ точка/_WEB_ ситэ/_WEB_ точка/_WEB_ эр/_WEB_ у/_WEB_ "
                 "полоса/_WEB_ а/_WEB_ вопросительный/_WEB_ знак/_WEB_ бэ/_WEB_ равный/_WEB_ "
                 "сэ/_WEB_ [125]"},
        ScanCase{"ShortHost", "ivan@mail.ru",
                 "иван/_WORD_ ат/_SYMBOL_ мэй/_WEB_ точка/_WEB_ эр/_WEB_ у/_WEB_ [125]"},
        ScanCase{"Spell", "\\S++ Ab,",
                 "а/_SPELLED_ бэ/_SPELLED_ ударение/_SPELLED_ #10 [125]"}),
    [](const auto& info) { return info.param.name; });

TEST(RpprScanModes, RomanModesDecideOnIAndXiv) {
    RpprHarness h;
    EXPECT_EQ(h.say("\\R++ I"), "1/_WORD_ [125]");
    // Read after say has returned, so this also shows that the mode outlives the sentence that set
    // it.
    EXPECT_EQ(rus::ModeR(h.ctx()), 2);
    EXPECT_EQ(h.say("\\R- XIV"), "ксив/_WORD_ [125]");
    // The tag speaks nothing, so the sentence end stands alone, and R is back at 1, its value at
    // open.
    EXPECT_EQ(h.say("\\u"), "[125]");
    EXPECT_EQ(rus::ModeR(h.ctx()), 1);
}

TEST(RpprScanModes, NumberTagKeepsItsFormat) {
    RpprHarness h;
    h.say("\\N+{frc}");
    // The first 3 is the place of N in S D H N counted from 0; the second is the mode's value, one
    // above the 2 it has at reset.
    EXPECT_EQ(rus::ModeLetter(h.ctx(), 3), 3);
    // The first letter sits in the lowest byte: f 0x66, r 0x72 and c 0x63 pack to 0x637266.
    EXPECT_EQ(rus::NumberFormat(h.ctx()), 'f' | 'r' << 8 | 'c' << 16);
}

TEST(RpprScanModes, PunctuationModeTwoNamesTheDot) {
    RpprHarness h;
    // The dot gives two cells here, its spoken name and then the sentence end; without the tag,
    // Дом. in the table gives just the end.
    EXPECT_EQ(h.say("\\P++ да."), "да/_WORD_ точка/_SYMBOL_ .//yes | [125]");
}

TEST(RpprScan, ArbitraryByteTextsAlwaysEndAsASentence) {
    // Raw Windows-1251 bytes, not UTF-8. Tags, brackets and web prefixes are deliberately
    // incomplete pieces: {Pause= may stay open to the end of a text or meet a later }.
    const char* const kPieces[] = {"3",  ",",     ".",      "-",   "\xF2\xE5\xEB.", "1e5", "XIV",
                                   "I",  "\\S++", "\\S--",  "{",   "}",             "{Pause=", "<",
                                   ">",  "www.",  "@",      "a'b", "\xA0",          "\x7F", "\\R+",
                                   "\xC0\xDF", "...", "\x85", "http://a.b/c?d=e", "%20"};
    // A fixed seed makes each run produce the same 5000 texts, so a failure can be repeated.
    uint32_t seed = 2027;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps (bit 0 simply alternates), so
        // the result is taken from bits 16 to 30, giving 0 to 32767.
        return (seed >> 16) & 0x7FFF;
    };
    // Shared by all rounds, so a mode tag from one text can still hold in later ones; a failing
    // text may need the rounds before it to fail again.
    RpprHarness h;
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(next() % 8);
        for (int i = 0; i < n; ++i) {
            // About one piece in three is a single byte from 1 to 255; zero is never generated.
            if (next() % 3 == 0)
                text += static_cast<char>(1 + next() % 255);
            else
                text += kPieces[next() % (sizeof kPieces / sizeof kPieces[0])];
            // Half of the pieces are followed by a blank, so that neighbours such as 1e5 and XIV
            // are met both joined and apart.
            if (next() % 2 == 0) text += ' ';
        }
        // Uses speak, not say: the text is already in the scanner's code page, and say would
        // decode its high bytes as UTF-8.
        const std::string out = h.speak(text);
        // Must come before the substr below, where size() - 5 would wrap round for a shorter text
        // and substr would throw.
        ASSERT_GE(out.size(), 5u) << text;
        ASSERT_EQ(out.substr(out.size() - 5), "[125]") << text;
    }
}

} // namespace
