// The German name tables and word lists counted against their full
// lists, their blank endings, and a few spoken forms pinned as they stand
// (the foreign words among them included); the abbreviation and unit
// tables' entries are unique, so a look-up finds each one.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "german/GerTables.h"
#include "ucstext/TextNormalize.h"

namespace {

using namespace ger;

// The tables are counted by entries that are really filled, because an array declared with a size
// and given too few initialisers ends in null pointers without any complaint. Taking the array by
// reference lets the compiler supply its length, so a helper works for every size. On top of the
// counts, entries at fixed indexes are compared with their exact text, which catches a list of the
// right length whose entries have shifted. For the abbreviations the look-up function must also
// lead back to the very entry tested.
template <size_t N> size_t Filled(const char* const (&table)[N]) {
    size_t n = 0;
    for (const char* s : table)
        if (s && s[0]) ++n;
    return n;
}

// The order of the conditions matters: null and empty strings are ruled out before the last
// character is read, since a length of zero would index in front of the string. Either one fails
// the whole table.
template <size_t N> bool AllEndInABlank(const char* const (&table)[N]) {
    for (const char* s : table)
        if (!s || !s[0] || s[std::strlen(s) - 1] != ' ') return false;
    return true;
}

// The expected sizes come from ucstext and not from literals, because its indexes, such as the one
// from SymbolIndex, are used on these tables. A list that grows there without a German name here
// fails this test.
TEST(GerTables, NameTablesHoldEveryEntryOfTheirSets) {
    EXPECT_EQ(Filled(kDigitNames), 10u);
    EXPECT_EQ(Filled(kLetterNames), static_cast<size_t>(ucstext::kAlphabetSize));
    EXPECT_EQ(Filled(kSymbolNames), static_cast<size_t>(ucstext::kSymbolCount));
    EXPECT_EQ(Filled(kMathNames), static_cast<size_t>(ucstext::kMathSymbolCount));
    EXPECT_EQ(Filled(kWebPrefixNames), static_cast<size_t>(ucstext::kPrefixCount));
    EXPECT_TRUE(AllEndInABlank(kDigitNames));
    EXPECT_TRUE(AllEndInABlank(kLetterNames));
    EXPECT_TRUE(AllEndInABlank(kSymbolNames));
    EXPECT_TRUE(AllEndInABlank(kMathNames));
    EXPECT_TRUE(AllEndInABlank(kWebPrefixNames));
}

// kNumberWords starts at one, which is why it has 99 entries and zero has a word of its own.
// kOrdinalWords has 32 because its index is the number itself: 31 stands at index 31. Its entries
// are stems without a blank, so that list is left out of the blank checks.
TEST(GerTables, NumberWordListsAreWhole) {
    EXPECT_EQ(Filled(kNumberWords), 99u);
    EXPECT_EQ(Filled(kPowerWords), 8u);
    EXPECT_EQ(Filled(kOrdinalWords), 32u);
    EXPECT_EQ(Filled(kWeekdayWords), 7u);
    EXPECT_EQ(Filled(kMonthWords), 12u);
    EXPECT_TRUE(AllEndInABlank(kPowerWords));
    EXPECT_TRUE(AllEndInABlank(kMonthWords));
    // Every number word ends in a blank but 29's, as the list has it.
    for (int v = 1; v <= 99; ++v) {
        // The word for v is at v - 1, so the exception, 29, sits at index 28.
        const std::string w = kNumberWords[v - 1];
        EXPECT_EQ(w.back() == ' ', v != 29) << v;
    }
    EXPECT_STREQ(kZeroWord, "n^ull ");
}

struct Pinned {
    const char* got;
    const char* want;
};

// Entries are compared character for character, so a doubled blank at the end, as in
// kLetterNames[58], is part of the form. Pins at the end of a list, such as kNumberWords[98] for
// 99, would show an entry added or lost before them.
TEST(GerTables, SpokenFormsStayAsWritten) {
    const Pinned cases[] = {
        {kDigitNames[5], "f^\xFCnf "},
        {kLetterNames[0], "^aa "},
        {kLetterNames[6], "^ah c\xEDrculo "},
        {kLetterNames[7], "ligadura ^ah ^eh "},
        {kLetterNames[37], "D\xE4nisches ^oh "},
        {kLetterNames[58], "Durchschnittssymbol  "},
        {kLetterNames[60], "Ess Zett "},
        {kSymbolNames[0], "Ausrufezeichen "},
        {kSymbolNames[32], "s\xEDmbolo no reconocido "},
        {kSymbolNames[33], "Euro "},
        {kSymbolNames[ucstext::SymbolIndex(0xB9)], "elevado a uno "},
        {kSymbolNames[ucstext::SymbolIndex(0xA0)], "Hoch gestelltes ^\xE4nn b^eh ^\xE4ss p^eh "},
        {kSymbolNames[102], "Gr\xF6\xDF" "erer Kreis mit senkrechtem Strich links "},
        {kMathNames[4], "kleiner als "},
        {kMathNames[13], "durch "},
        {kWebPrefixNames[0], "^\xE4" "ff te p^eh doppelpunkt doppel sl\xE4sch ^\xE4" "ff te p^eh punkt "},
        {kWebPrefixNames[18], "doppel B\xE4" "ck-sl\xE4sch  "},
        {kNumberWords[20], "^ein_und_zwanzig "},
        {kNumberWords[28], "n^eun_und_zwanzig"},
        {kNumberWords[98], "n^eun_und_neunzig "},
        {kNumberWords[15], "s^ech_zehn "},
        {kPowerWords[7], "trilli^arden "},
        {kOrdinalWords[31], "^einunddrei\xDFigsten"},
        {kMonthWords[2], "M\xE4rz "},
    };
    for (const Pinned& c : cases)
        EXPECT_STREQ(c.got, c.want);
}

// The set drops repeated codes, so a size of 11 means eleven different ones; two currencies
// sharing a code would make it smaller.
TEST(GerTables, CurrencyNamesAreWhole) {
    std::set<unsigned char> codes;
    for (const CurrencyNames& c : kCurrencies) {
        codes.insert(c.code);
        EXPECT_TRUE(c.unitOne && c.unitMany && c.subOne && c.subMany);
    }
    EXPECT_EQ(codes.size(), 11u);
    EXPECT_STREQ(kCurrencies[5].unitOne, "R\xE9-al ");
    EXPECT_STREQ(kCurrencies[9].subMany, "pennce ");
}

// An entry counts only when it has both the written and the spoken form.
template <size_t N> size_t Entries(const Abbreviation (&table)[N]) {
    size_t n = 0;
    for (const Abbreviation& a : table)
        if (a.written && a.spoken) ++n;
    return n;
}

TEST(GerTables, AbbreviationTablesAreWholeAndFoundByTheirForms) {
    EXPECT_EQ(Entries(kTitleWords), 41u);
    EXPECT_EQ(Entries(kDottedTitleWords), 48u);
    EXPECT_EQ(Entries(kPhrases), 33u);
    EXPECT_EQ(Entries(kAcronyms), 11u);
    EXPECT_EQ(Entries(kPaperSizes), 4u);
    // One set serves all five tables, so a written form may not appear twice even in different
    // tables. The look-up takes only the written form and could return just one of the two.
    std::set<std::string> seen;
    auto check = [&](const Abbreviation& a, AbbrevKind kind, bool dotted) {
        EXPECT_TRUE(seen.insert(a.written).second) << a.written;
        // Addresses are compared, not contents, which is why the loops below must run over
        // references: a copy of the entry would have another address.
        EXPECT_EQ(find_abbreviation(a.written), &a) << a.written;
        EXPECT_EQ(a.kind, kind) << a.written;
        EXPECT_EQ(a.dotted, dotted) << a.written;
        const std::string s = a.spoken;
        // Phrases are filed as words, titles as one cell without a blank.
        EXPECT_EQ(s.back() == ' ', kind == AbbrevKind::Phrase) << a.written;
    };
    for (const Abbreviation& a : kTitleWords) check(a, AbbrevKind::Title, false);
    for (const Abbreviation& a : kDottedTitleWords) check(a, AbbrevKind::Title, true);
    for (const Abbreviation& a : kPhrases) check(a, AbbrevKind::Phrase, true);
    for (const Abbreviation& a : kAcronyms) check(a, AbbrevKind::Phrase, false);
    for (const Abbreviation& a : kPaperSizes) check(a, AbbrevKind::Title, false);
    EXPECT_STREQ(find_abbreviation("m\xB5")->spoken, "m^\xFCh");
    EXPECT_STREQ(find_abbreviation("MEZ")->spoken, "m^ittel europ\xE4ische Zeit ");
    EXPECT_STREQ(find_abbreviation("u.a.m.")->spoken, "und ^anderes mehr ");
    EXPECT_EQ(find_abbreviation("Haus"), nullptr);
}

// The field name is left out of the condition because it may be null; only units such as \xB0" "C
// have a second word there.
template <size_t N> size_t Units(const UnitWord (&table)[N]) {
    size_t n = 0;
    for (const UnitWord& u : table)
        if (u.written && u.one && u.many) ++n;
    return n;
}

// The sizes 40, 17 and 26 are passed to find_unit again below, so a new entry means changing both
// places. HRS is found as written, while KWH in capitals is not.
TEST(GerTables, UnitTablesAreWhole) {
    EXPECT_EQ(Units(kUnitAbbreviations), 40u);
    EXPECT_EQ(Units(kUnitPrefixes), 17u);
    EXPECT_EQ(Units(kUnitSymbols), 26u);
    EXPECT_STREQ(find_unit(kUnitAbbreviations, 40, "HRS")->one, "stunden");
    EXPECT_EQ(find_unit(kUnitAbbreviations, 40, "KWH"), nullptr);
    EXPECT_STREQ(find_unit(kUnitAbbreviations, 40, "\xB0" "C")->name, "C^elsius");
    EXPECT_STREQ(find_unit(kUnitSymbols, 26, "t")->many, "tonnen");
}

} // namespace
