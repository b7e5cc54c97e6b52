// The three Polish scanners: the units scanner on its own (agreement of the
// unit words with the number, prefixes, powers, failures), and the
// normalisation and abbreviation scanners through the whole task ("|" is a
// sentence mark, [125] the final SYC_FLUSH).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "PolScanners.h"
#include "polish/PolNumbers.h"
#include "ppx/PpxScanner.h"
#include "pppp_harness.h"

namespace {

// One call of scan_units with what it must return and write. On a row that is no unit, count and
// used are both 0 and words is not compared.
struct UnitCase {
    const char* text; // as the main scanner hands it: the unit and its end
    // Together they pick the noun's form. For kg, 0/0 gives kilogram, 0/1 kilograma (after a
    // fraction), 1/0 kilogramy (after 2) and 1/1 kilogramów (after 5).
    int plural, genitive;
    const char* words; // UTF-8
    // count is the number of words written; used is the number of input bytes taken, without the
    // blank or comma that ends the unit. "km/h " gives 3 words from 4 bytes.
    int count, used;
};

class Units : public ::testing::TestWithParam<UnitCase> {};
TEST_P(Units, TextGivesItsUnitWords) {
    // Calls the scanner directly, with the agreement flags given by the row instead of worked out
    // from a number.
    const UnitCase& c = GetParam();
    char line[pol::kPolLineSize] = "";
    // Starts at a value no row expects, so a scan that fails without setting used is caught too.
    int used = -1;
    // Converted first because used counts ISO 8859-2 bytes: the degree sign is one byte there and
    // two in UTF-8, so "°C" uses 2. The named string also keeps the text alive during the call.
    const std::string text = pol::Latin2OfUtf8(c.text);
    EXPECT_EQ(pol::scan_units(line, text.c_str(), &used, c.plural, c.genitive), c.count) << c.text;
    if (c.count > 0) {
        EXPECT_EQ(U8(line), c.words) << c.text;
    }
    EXPECT_EQ(used, c.used) << c.text;
}
// A full stop belongs to the unit only where the abbreviation has one: "sek. " uses 4 bytes, but
// "kg." uses 2 and leaves the stop to the caller. A power is one digit with an optional minus, so
// "m12" fails as a whole instead of reading as m1 and a rest. Written-out words such as "kilogram"
// are not units here either.
INSTANTIATE_TEST_SUITE_P(
    Table, Units,
    ::testing::Values(UnitCase{"km ", 1, 1, "kilometrów ", 1, 2},
                      UnitCase{"km/h ", 1, 1, "kilometrów przez godziny ", 3, 4},
                      UnitCase{"m2 ", 1, 1, "metrów do kwadratu ", 3, 2},
                      UnitCase{"m-2 ", 1, 1, "metrów do minus drugiej ", 4, 3},
                      UnitCase{"m-3 ", 1, 1, "metrów do minus trzeciej ", 4, 3},
                      UnitCase{"kg ", 1, 1, "kilogramów ", 1, 2},
                      UnitCase{"kg ", 1, 0, "kilogramy ", 1, 2},
                      UnitCase{"kg ", 0, 0, "kilogram ", 1, 2},
                      UnitCase{"kg ", 0, 1, "kilograma ", 1, 2},
                      UnitCase{"mm2 ", 1, 1, "milimetrów do kwadratu ", 3, 3},
                      UnitCase{"°C ", 1, 1, "stopni Celsjusza ", 2, 2},
                      UnitCase{"°C,", 1, 1, "stopni Celsjusza ", 2, 2},
                      UnitCase{"kWh ", 1, 1, "kilowatogodzin ", 1, 3},
                      UnitCase{"km ", 0, 0, "kilometr ", 1, 2},
                      UnitCase{"s ", 1, 1, "sekund ", 1, 1},
                      UnitCase{"sek. ", 1, 1, "sekund ", 1, 4},
                      UnitCase{"dB ", 1, 1, "decybeli ", 1, 2},
                      UnitCase{"B ", 1, 1, "bajtów ", 1, 1},
                      UnitCase{"cd ", 1, 1, "kandeli ", 1, 2},
                      UnitCase{"m0 ", 1, 1, "metrów do zerowej ", 3, 2},
                      UnitCase{"b/s ", 1, 1, "bitów na sekundę ", 3, 3},
                      UnitCase{"kg.", 1, 1, "kilogramów ", 1, 2},
                      UnitCase{"m12 ", 1, 1, "", 0, 0}, UnitCase{"kilogram ", 1, 1, "", 0, 0},
                      UnitCase{"kot ", 1, 1, "", 0, 0}, UnitCase{"-letni ", 1, 1, "", 0, 0},
                      UnitCase{"", 1, 1, "", 0, 0}));

// Words are what the harness prints for the sent items, with punctuation and sentence marks in
// their places, so a row also fixes where a sentence ends.
struct SpeakCase {
    const char* text;  // UTF-8
    const char* words; // UTF-8, before the final [125]
};

class Speak : public ::testing::TestWithParam<SpeakCase> {};
TEST_P(Speak, TextBecomesTheWords) {
    // A fresh harness for each row, so no held item or mode passes from one text to the next.
    PpppHarness h;
    EXPECT_EQ(h.say(GetParam().text), std::string(GetParam().words) + " [125]") << GetParam().text;
}
// Many rows come in pairs that differ only in context. "12." alone is an ordinal, while "tylko
// 250." stays cardinal and ends the sentence. A small letter after "12 maja." continues the
// sentence, but after "kota." it does not. The 20-digit number is read as its first 18 digits and
// then 90 by itself. The quotation row is split into separate literals because the c of "cytat"
// would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, Speak,
    ::testing::Values(
        // numbers, agreement and units
        SpeakCase{"5 kg", "pięć kilogramów"}, SpeakCase{"2 kg", "dwa kilogramy"},
        SpeakCase{"1 kg", "jeden kilogram"}, SpeakCase{"1,5 kg", "jeden i pięć dziesiątych kilograma"},
        SpeakCase{"22 kg", "dwadzieścia dwa kilogramy"}, SpeakCase{"12 kg", "dwanaście kilogramów"},
        SpeakCase{"100 km/h", "sto kilometrów przez godziny"},
        SpeakCase{"5 kot", "pięć kot"}, SpeakCase{"5 kotów", "pięć kotów"},
        SpeakCase{"007", "zero zero siedem"}, SpeakCase{"000", "zero zero zero"},
        SpeakCase{"-12", "minus dwanaście"}, SpeakCase{"12-", "dwanaście"},
        SpeakCase{"0.5", "zero pięć"}, SpeakCase{"1.000.000", "milion"},
        SpeakCase{"12345678901234567890",
                  "sto dwadzieścia trzy kwadryliony czterysta pięćdziesiąt sześć trylionów "
                  "siedemset osiemdziesiąt dziewięć miliardów dwanaście milionów trzysta "
                  "czterdzieści pięć tysięcy sześćset siedemdziesiąt osiem dziewięćdziesiąt"},
        SpeakCase{"12.", "dwunasty"}, SpeakCase{"2 * 5", "dwa razy pięć"},
        // a number ending its sentence keeps the full stop; an ordinal takes
        // its noun's gender and its preposition's case
        SpeakCase{"tylko 250.", "tylko dwieście pięćdziesiąt . |"},
        SpeakCase{"tylko 250. Potem", "tylko dwieście pięćdziesiąt . | potem"},
        SpeakCase{"3. płatność", "trzecia płatność"}, SpeakCase{"na 4. piętrze", "na czwartym piętrze"},
        SpeakCase{"od 5. dnia", "od piątego dnia"},
        // a preposition's case: z trzema klientami, około dwóch tysięcy
        SpeakCase{"z 3 klientami", "z trzema klientami"}, SpeakCase{"około 2 godzin", "około dwóch godzin"},
        SpeakCase{"około 2000 faktur", "około dwóch tysięcy faktur"},
        SpeakCase{"w 2 miastach", "w dwóch miastach"}, SpeakCase{"dzięki 3 osobom", "dzięki trzem osobom"},
        // times, dates, money, telephone numbers
        SpeakCase{"12:30", "dwunasta trzydzieści"},
        SpeakCase{"2h30m", "dwie godziny trzydzieści minut"},
        SpeakCase{"o 17:00", "o siedemnastej"},
        SpeakCase{"dnia 12 maja", "dnia dwunastego maja"},
        SpeakCase{"25 grudnia 2026.", "dwudziesty piąty grudnia dwa tysiące dwudziestego szóstego . |"},
        SpeakCase{"z 25 grudnia 2026 roku", "z dwudziestego piątego grudnia dwa tysiące dwudziestego szóstego roku"},
        SpeakCase{"1999-05-12", "dwunasty maja tysiąc dziewięćset dziewięćdziesiątego dziewiątego"},
        SpeakCase{"w 1999 r.", "w tysiąc dziewięćset dziewięćdziesiątym dziewiątym roku"},
        SpeakCase{"2,5 gr", "dwa i pięć dziesiątych grosza"},
        SpeakCase{"100 zł", "sto złotych"},
        SpeakCase{"628-12-34", "sześćset dwadzieścia osiem dwanaście trzydzieści cztery"},
        // roman numerals
        SpeakCase{"XX-ego", "dwudziestego"}, SpeakCase{"w XX wieku", "w dwudziestym wieku"},
        SpeakCase{"od XX wieku", "od dwudziestego wieku"},
        SpeakCase{"z II klasy", "z drugiej klasy"}, SpeakCase{"XXI wiek", "dwudziesty pierwszy wiek"},
        SpeakCase{"Jan Paweł II", "jan paweł dwa"}, SpeakCase{"CD", "cd"},
        SpeakCase{"XX w.", "dwudziesty wiek"}, SpeakCase{"w XX w.", "w dwudziestym wieku"},
        // abbreviations and words
        SpeakCase{"np. tak", "na przykład tak"}, SpeakCase{"dr Nowy", "doktor nowy"},
        // a title's or street word's full stop before a name is no sentence end
        SpeakCase{"dr. Nowy", "doktor nowy"}, SpeakCase{"ul. Długa", "ulica długa"},
        SpeakCase{"przy ul. Długiej", "przy ulicy długiej"}, SpeakCase{"to Prof. Nowak", "to profesor nowak"},
        // list. is the month only in a date
        SpeakCase{"Wysłałem list.", "wysłałem list . |"}, SpeakCase{"do 10 list.", "do dziesiątego listopada"},
        SpeakCase{"ul. długa", "ulica długa"}, SpeakCase{"itd.", "i tak dalej"},
        SpeakCase{"Pow. x", "powiat iks"}, SpeakCase{"pow. x", "powierzchnia iks"},
        SpeakCase{"o godz. 12:00", "o godzinie dwunastej"},
        SpeakCase{"NATO", "nato"}, SpeakCase{"NATO.", "nato . |"},
        SpeakCase{"plik.doc", "plik kropka doc"}, SpeakCase{"e-mail", "e mail"},
        SpeakCase{"A4", "a cztery"}, SpeakCase{"BCD", "be ce de"},
        SpeakCase{"Jack'a", "jacka"}, SpeakCase{"J. Nowy", "jot nowy"},
        SpeakCase{"w poniedziałek", "w poniedziałek"}, SpeakCase{"pon.", "poniedziałek"},
        SpeakCase{"stycz.", "styczeń"},
        SpeakCase{"www.onet.pl", "wuwuwu kropka onet kropka pe el"},
        SpeakCase{"jan@onet.pl.", "jan małpa onet kropka pe el . |"},
        SpeakCase{"żółć", "żółć"},
        // punctuation and sentence ends
        SpeakCase{"Koniec... Potem", "koniec ... | potem"},
        SpeakCase{"Koniec..... Potem", "koniec . | potem"},
        SpeakCase{"Ala ma kota. potem", "ala ma kota . | potem"},
        SpeakCase{"\x84" "cytat" "\x94", "\" cytat \""}, SpeakCase{"####", "płotek płotek"},
        SpeakCase{"Tak!", "tak ! |"}, SpeakCase{"12 maja. potem", "dwunasty maja potem"},
        SpeakCase{"12 maja. Potem", "dwunasty maja . | potem"}));

TEST(SpeakCells, AcronymsCarryTheirTranscription) {
    // Both spellings must give the same first item, so the dotted form is taken as one acronym and
    // not as initials with sentence ends.
    for (const char* text : {"N.A.T.O.", "NATO"}) {
        PpppHarness h;
        const auto items = h.items(text);
        // Ends the test before items[0] is read from an empty list.
        ASSERT_FALSE(items.empty()) << text;
        EXPECT_EQ(items[0].word(), "nato") << text;
        EXPECT_EQ(items[0].field(4), "n *a t o ") << text;
        EXPECT_EQ(items[0].comment(), "_SIGLE_") << text;
    }
}

TEST(SpeakCells, AbbreviationFullStopBeforeASmallLetterEndsNothing) {
    PpppHarness h;
    const auto items = h.items("np. tak");
    // "np." gives two items, na and przykład, and "tak" the third. The final flush is not in this
    // list, although say prints it as [125].
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].comment(), "_INITIALS_");
    EXPECT_EQ(items[1].comment(), "_INITIALS_");
    // Field 2 is where a sentence end shows, as with "maybe" after five full stops; empty in all
    // three items means the stop of "np." was used up by the abbreviation.
    for (const auto& o : items)
        EXPECT_EQ(o.field(2), "");
}

TEST(SpeakCells, FiveFullStopsEndMaybe) {
    PpppHarness h;
    const auto items = h.items("Koniec..... Potem");
    ASSERT_GE(items.size(), 2u);
    // Item 0 is the word, so item 1 is the single full stop that the run of five shrinks to. Three
    // stops would stay "..." instead.
    EXPECT_EQ(items[1].punct(), ".");
    EXPECT_EQ(items[1].field(2), "maybe");
}

TEST(SpeakCells, UnitCellsAgreeWithTheNumber) {
    PpppHarness h;
    const auto items = h.items("5 kg");
    ASSERT_EQ(items.size(), 2u);
    // The comment field names the reading that made the cell, so this shows that kg was read as a
    // unit of the number before it and not as a word of its own.
    EXPECT_EQ(items[0].comment(), "_CARDINAL_");
    EXPECT_EQ(items[1].comment(), "_NUMBER_UNIT_");
}

// Each block has its own harness, so a mode switched on by one tag cannot affect the next text.
// With \P++ a mark is named and still sent as punctuation, and three exclamation marks give only
// two names. With \S++ letters and marks are spelled. With \R- the XX that is otherwise a roman
// numeral is read as letters.
TEST(SpeakModes, PunctuationAndSpellingTags) {
    {
        PpppHarness h;
        EXPECT_EQ(h.say("\\P++ Ala ma kota. potem"), "ala ma kota kropka . | potem [125]");
    }
    {
        PpppHarness h;
        EXPECT_EQ(h.say("\\P++ !!!"), "wykrzyknik wykrzyknik ! | [125]");
    }
    {
        PpppHarness h;
        EXPECT_EQ(h.say("\\S++ a, b"), "a przecinek #10 be [125]");
    }
    {
        PpppHarness h;
        EXPECT_EQ(h.say("\\R- XX"), "iks iks [125]");
    }
}

TEST(SpeakRobustness, EveryByteIsTakenAndTheScanEnds) {
    std::string all;
    // Zero is left out since it would end a C string. The counter is an int because an 8-bit one
    // could never reach 256 and the loop would not end.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    PpppHarness h;
    h.feed_word(all);
    // The word is only held until something triggers the scan; the flush does that, and it must
    // come out after the cells it caused.
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_FALSE(out.empty());
    // The flush as last item shows that the scan came to its end and that nothing was sent behind
    // it.
    EXPECT_EQ(out.back().kind, SYC_FLUSH);
}

} // namespace

namespace {

// A spelled word whose names pass the line: the runs count only the cells
// that were filed.
TEST(SpeakRobustness, RunsNeverCountMoreCellsThanWereFiled) {
    PpppHarness h;
    // Works on the frame's record directly: the text goes straight into the scan buffer, past the
    // item loop, so that the cells and runs can be inspected before anything is sent.
    PpxContext* ctx = h.ctx();
    const std::string word(60, '\xF0');
    std::snprintf(ctx->scan, sizeof ctx->scan, "%s* ", word.c_str());
    // Must match the text just written: 60 letters, the star and the blank make 62.
    ctx->scanLength = static_cast<int32_t>(std::strlen(ctx->scan));
    // snprintf has already put a zero at index 62; this adds a second one at 63, so the byte after
    // the terminator is zero as well and not left over from earlier use.
    ctx->scan[ctx->scanLength + 1] = 0;
    ppx_scan(ctx);
    int inRuns = 0;
    // Each run holds a number of cells, so the sum is what a sender walking the runs would expect
    // to find.
    for (int r = 0; r < ctx->runCount; ++r)
        inRuns += ctx->runs[r];
    // Makes sure the case is really reached: 62 bytes must have been spelled into more than 100
    // cells, or the next check would prove little.
    EXPECT_GT(ctx->cellCount, 100);
    // Not an equality, since filed cells outside a run are allowed; a larger sum would lead a
    // reader of the runs past the last filed cell.
    EXPECT_LE(inRuns, ctx->cellCount);
}

} // namespace
