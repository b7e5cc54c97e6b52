// The pre-processing's words (see PreprocessingWords.h): the name tables
// whole, and the number readers run over every value a text can give
// them in an office letter (cardinals to 2,100 and the powers, ordinals
// to 1,100 in every inflection, years, times, amounts, fractions).
#include "PreprocessingWords.h"

#include <set>
#include <sstream>

#include "german/GerNumbers.h"
#include "german/GerReadings.h"
#include "german/GerTables.h"

namespace germanwords {

namespace {

// Gathers the distinct words that the number readers and name tables can produce, and prepares
// abbreviation expansions to be added to them. PreprocessingWords sends each table entry and each
// reader's output line through one Collector, which splits at blanks and keeps a word the first
// time it appears. The order of those calls is therefore the order of the result.
// AbbreviationExpansions turns a UTF-8 list into 1252 texts of the kind PreprocessingWords takes
// as its extra texts.
class Collector {
  public:
    void text(const std::string& t) {
        std::istringstream in(t);
        for (std::string w; in >> w;) {
            // The marker is dropped when it is a whole blank-separated word; a longer word
            // containing it is kept.
            if (w == "_1ST_WORD_") continue;
            // The set tells whether the word is new and the vector keeps first-seen order. The
            // comparison is by bytes, so "Null" and "null" are two words, as are "ein" and "^ein".
            if (seen_.insert(w).second) words_.push_back(w);
        }
    }
    // A reader's output: the line starts empty for each call.
    template <typename F> void read(F&& f) {
        // The buffer has the size the readers work with, and `f` must leave a terminated string in
        // it.
        char line[ger::GER_LINE_SIZE] = {};
        f(line);
        text(line);
    }
    // Moves the words out but leaves `seen_` filled, so this belongs after the last text().
    std::vector<std::string> take() { return std::move(words_); }

  private:
    std::set<std::string> seen_;
    std::vector<std::string> words_;
};

// Taking the array by reference lets the compiler supply its length, so a table can grow without a
// change here. Entries must not be null, since each becomes a std::string.
template <size_t N> void Names(Collector& c, const char* const (&table)[N]) {
    for (const char* s : table) c.text(s);
}

template <size_t N> void Spoken(Collector& c, const ger::Abbreviation (&table)[N]) {
    for (const ger::Abbreviation& a : table) c.text(a.spoken);
}

// `one` and `many` must be set in every row, while `name` may be null.
template <size_t N> void Units(Collector& c, const ger::UnitWord (&table)[N]) {
    for (const ger::UnitWord& u : table) {
        c.text(u.one);
        c.text(u.many);
        if (u.name) c.text(u.name);
    }
}

// Windows-1252 from UTF-8; false for a character outside it.
bool To1252(const std::string& utf8, std::string& out) {
    // On a false return `out` holds the part converted so far, so the caller must discard it.
    out.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Joins five bits of the lead byte with six of the next: C3 BC gives 3 * 64 + 60 =
            // 252, the 1252 byte for u umlaut.
            const unsigned cp = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
            // From A0 to FF the code point and the 1252 byte are the same number, so no mapping
            // table is needed.
            if (cp < 0xA0 || cp > 0xFF) return false;
            out += static_cast<char>(cp);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> PreprocessingWords(const std::vector<std::string>& extraTexts) {
    using namespace ger;
    Collector c;
    Names(c, kDigitNames);
    Names(c, kLetterNames);
    Names(c, kSymbolNames);
    Names(c, kMathNames);
    Names(c, kWebPrefixNames);
    Names(c, kNumberWords);
    Names(c, kPowerWords);
    Names(c, kWeekdayWords);
    Names(c, kMonthWords);
    c.text(kZeroWord);
    for (const CurrencyNames& n : kCurrencies) {
        c.text(n.unitOne);
        c.text(n.unitMany);
        c.text(n.subOne);
        c.text(n.subMany);
    }
    Spoken(c, kTitleWords);
    Spoken(c, kDottedTitleWords);
    Spoken(c, kPhrases);
    Spoken(c, kAcronyms);
    Spoken(c, kPaperSizes);
    Units(c, kUnitAbbreviations);
    Units(c, kUnitSymbols);
    // a prefix joins its unit without a blank (kilometer, milligramm)
    for (const UnitWord& p : kUnitPrefixes) c.text(p.one);
    // Every prefix is paired with every unit symbol row, in singular and plural, since the joined
    // word is a single word to the Collector and its two parts would not cover it.
    for (const UnitWord& p : kUnitPrefixes)
        for (const UnitWord& u : kUnitSymbols) {
            c.text(std::string(p.one) + u.one);
            c.text(std::string(p.one) + u.many);
        }
    // the words the readers and scanners write themselves
    c.text("Uhr Stunden Minuten Sekunden komma mal z^ehn hoch minus plus Null null und Halb "
           "Drittel grad grads C^elsius F^arenheit K^elvin Paragraph Doppelpunkt Punkt punkt "
           "dr^ei ^ein ein eine eins");
    // Both ends are included. Words shared by many numbers cost nothing in the result, because the
    // Collector drops repeats.
    for (int v = 0; v <= 2100; ++v)
        c.read([&](char* l) { read_cardinal(l, std::to_string(v).c_str()); });
    // Larger values are samples, passed as text because the longest, 2 followed by 21 zeros, does
    // not fit a 64-bit integer.
    for (const char* big : {"10000", "12345", "99999", "100000", "250000", "999999", "1000000",
                            "2000000", "1500000", "1000000000", "3000000000",
                            "1000000000000", "2000000000000", "1000000000000000",
                            "1000000000000000000", "2000000000000000000000"})
        c.read([&](char* l) { read_cardinal(l, big); });
    // The two bits of `flags` become the reader's last two arguments, so each number is read in
    // all four combinations.
    for (int v = 0; v <= 1100; ++v)
        for (int flags = 0; flags < 4; ++flags)
            c.read([&](char* l) { read_ordinal(l, std::to_string(v).c_str(), flags & 1, flags & 2); });
    for (const char* big : {"2000", "3000", "10000", "100000", "1000000", "2000000"})
        for (int flags = 0; flags < 4; ++flags)
            c.read([&](char* l) { read_ordinal(l, big, flags & 1, flags & 2); });
    for (int y = 1000; y <= 2999; ++y)
        c.read([&](char* l) { read_year(l, std::to_string(y).c_str()); });
    // Builds the fraction words from the cardinals: the blanks after the number word are trimmed
    // so that "tel" joins it directly.
    for (int d = 2; d <= 9; ++d)
        c.read([&](char* l) {
            read_cardinal(l, std::to_string(d).c_str());
            // The copy is needed because snprintf writes to the same buffer, and its source and
            // target must not overlap.
            std::string w(l);
            while (!w.empty() && w.back() == ' ') w.pop_back();
            std::snprintf(l, GER_LINE_SIZE, "%stel ", w.c_str());
        });
    for (const char* t : {"0:05", "1:00:00", "0:00:00", "12:30:15", "25:10", "99:59:59"})
        c.read([&](char* l) { read_duration(l, t); });
    for (const char* m : {"12,5 dm", "1,01 dm", "5 \x80", "1 \x80", "0,99 \x80", "1,5 $", "3 \xA3",
                          "2 pf", "1 pf", "7 ff", "4 p", "9 r$", "6 \xA5", "1,5 billion $"})
        c.read([&](char* l) {
            // The reader takes a writable buffer, which a string literal is not, so each call gets
            // its own copy.
            std::string copy = m;
            read_money(l, copy.data(), ',');
        });
    // what office texts write around amounts, and a word the list must not
    // leave to the letter groups (its stress is fixed in the lexicon)
    c.text("Cent Euro Prozent pro B\xFCro");
    // The extra texts come last, so they leave the order of the words before them unchanged.
    for (const std::string& t : extraTexts) c.text(t);
    return c.take();
}

std::vector<std::string> AbbreviationExpansions(const std::string& utf8List) {
    std::vector<std::string> out;
    std::istringstream in(utf8List);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The first tab divides the line; later ones stay in the expansion, where the Collector
        // treats them as blanks.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string text;
        // One character that does not convert drops the whole expansion, so no half-converted text
        // gets through.
        if (To1252(line.substr(tab + 1), text)) out.push_back(text);
    }
    return out;
}

} // namespace germanwords
