// Tables of the Spanish readings: clock times, durations, dates, decimals,
// money, telephone numbers, folded words and web addresses.
#include <gtest/gtest.h>

#include <string>

#include "spanish/SpaExpand.h"

namespace {

using namespace spa;

// Selects the function that read() calls for a row. A new value needs its own case there, since
// the switch has no default: without one the count stays at -1 and the row fails.
enum Reading { kClock, kDuration, kDate, kSpan, kDecimal0, kScientific, kMoney, kPhone, kFold, kWeb };

// One row of the table. Bytes above 127 are written as hex escapes in the single-byte Windows
// character set, so "\x80" is the euro sign.
struct ExpandCase {
    Reading reading;
    const char* text;
    // Compared exactly, so the closing space belongs to the expected text.
    const char* words;
};

std::string read(Reading r, const char* text, int* count) {
    // The output has to start as an empty string because SpaAppend finds its end with strlen; the
    // work buffers are scratch space and start unset.
    char out[SPA_LINE_SIZE] = "", work[SPA_LINE_SIZE], work2[SPA_LINE_SIZE];
    switch (r) {
    case kClock: *count = SpaClockTime(out, work, text); break;
    case kDuration: *count = SpaDuration(out, work, text); break;
    case kDate: *count = SpaDate(out, work, text); break;
    case kSpan: *count = SpaYearSpan(out, work, text); break;
    // The form and the flag are fixed, so the decimal rows cover just this one combination.
    case kDecimal0: *count = SpaDecimal(out, work, text, SPA_FEMININE, false); break;
    case kScientific: *count = SpaScientific(out, work, work2, text); break;
    // The comma is passed as the decimal mark: "5,50" gives euros and cents, while the three
    // decimals of "5,123" are read figure by figure before the currency.
    case kMoney: *count = SpaMoney(out, work, text, ','); break;
    case kPhone: *count = SpaTelephone(out, work, text); break;
    case kFold: *count = SpaFoldWord(out, text); break;
    case kWeb:
        *count = SpaWebAddress(out, text, SpaLetterNames, SpaSymbolNames, SpaFigureNames);
        break;
    }
    // The conversion to std::string copies the text before the local buffer goes away.
    return out;
}

class Expand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(Expand, ReadsTheText) {
    // No reading can return -1, so a count that was never set cannot pass for a real one.
    int count = -1;
    const std::string words = read(GetParam().reading, GetParam().text, &count);
    EXPECT_EQ(words, GetParam().words) << GetParam().text;
    // Checks the returned count apart from the text, because callers such as FileWords pass on
    // that number and not a fresh count.
    EXPECT_EQ(count, SpaWordCount(GetParam().words)) << GetParam().text;
}

// Rows sit on the edges of each rule. "0:00" and "12:00" have names of their own, "1 €" takes "un"
// but "1 £" takes "una", and "0,01 €" drops the euros altogether. In "91 555 55 55" the pairs are
// read as numbers and the group of three figure by figure. Literals such as "mediod\xED" "a " are
// split so that the letter after the escape is not read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Readings, Expand,
    ::testing::Values(
        ExpandCase{kClock, "0:00", "medianoche "}, ExpandCase{kClock, "12:00", "mediod\xED" "a "},
        ExpandCase{kClock, "12:15", "mediod\xED" "a y cuarto "},
        ExpandCase{kClock, "1:00", "una hora "}, ExpandCase{kClock, "13:00", "trece horas "},
        ExpandCase{kClock, "21:30", "veintiuna y media "},
        ExpandCase{kClock, "8:05", "ocho y cinco "}, ExpandCase{kClock, "8h45", "ocho y cuarenta y cinco "},
        ExpandCase{kDuration, "1:01:01", "una hora un minuto un segundo "},
        ExpandCase{kDuration, "0:00:00", "cero segundos "},
        ExpandCase{kDuration, "24:10", "veinticuatro horas diez minutos "},
        ExpandCase{kDate, "01/05/99", "uno de mayo de mil novecientos noventa y nueve "},
        ExpandCase{kDate, "3/2/05", "tres de febrero de dos mil cinco "},
        ExpandCase{kDate, "12/10", "doce de octubre "},
        ExpandCase{kSpan, "1914-1918", "mil novecientos catorce mil novecientos dieciocho "},
        ExpandCase{kDecimal0, "1,5", "uno coma cinco "},
        ExpandCase{kDecimal0, "3,14159", "tres coma uno cuatro uno cinco nueve "},
        ExpandCase{kDecimal0, "2,05", "dos coma cero cinco "},
        ExpandCase{kDecimal0, "1.234,25", "mil doscientos treinta y cuatro coma veinticinco "},
        ExpandCase{kScientific, "-1,5e-3", "menos uno coma cinco veces diez exponente menos tres "},
        ExpandCase{kScientific, "2E10", "dos veces diez exponente diez "},
        ExpandCase{kMoney, "5 \x80", "cinco euros "}, ExpandCase{kMoney, "1 \x80", "un euro "},
        ExpandCase{kMoney, "5,50 \x80", "cinco euros y cincuenta c\xE9ntimos "},
        ExpandCase{kMoney, "0,01 \x80", "un c\xE9ntimo "},
        ExpandCase{kMoney, "21,21 \x80", "veinti\xFAn euros y veinti\xFAn c\xE9ntimos "},
        ExpandCase{kMoney, "1 \xA3", "una libra "},
        ExpandCase{kMoney, "5,123 \x80", "cinco coma uno dos tres euros "},
        ExpandCase{kMoney, "0 \x80", "cero euro "},
        ExpandCase{kMoney, "3 FF", "tres francos franceses "},
        ExpandCase{kMoney, "DM 4", "cuatro marcos "},
        ExpandCase{kMoney, "$ 2 millions", "dos millions d\xF3lares "},
        ExpandCase{kPhone, "91 555 55 55",
                   "noventa y uno cinco cinco cinco cincuenta y cinco cincuenta y cinco "},
        ExpandCase{kPhone, "00-34", "cero cero treinta y cuatro "},
        ExpandCase{kFold, "O'Neill", "O Neill "}, ExpandCase{kFold, "M\xFCller", "M\xFCller "},
        // The dieresis is Spanish: never a stressed ú.
        ExpandCase{kFold, "ping\xFCino", "ping\xFCino "}, ExpandCase{kFold, "VERG\xDC" "ENZA", "VERG\xFC" "ENZA "},
        ExpandCase{kFold, "biling\xFC" "e", "biling\xFC" "e "}, ExpandCase{kFold, "\xFB\xDB", "\xFA\xFA "},
        ExpandCase{kFold, "\x8Cuvre", "oeuvre "},
        ExpandCase{kWeb, "juan@correo.es",
                   "juan arroba correo punto \xE9ss "},
        ExpandCase{kWeb, "a%20b", "a por ciento dos cero be "}));

// An unknown code is reported by a count of 0. Both calls share one buffer, and the final
// comparison expects the name for code 70 alone, with nothing from code 77 ahead of it.
TEST(Currency, UnknownCodeHasNoName) {
    char out[SPA_LINE_SIZE] = "";
    EXPECT_EQ(SpaCurrencyName(out, 77, true, false), 0);
    EXPECT_EQ(SpaCurrencyName(out, 70, true, false), 2);
    EXPECT_STREQ(out, "francos franceses ");
}

} // namespace
