// The Polish readers of money, times, dates, years, decimals, exponents,
// telephone numbers and the spelling routines (see PolWords.h). Digit runs
// are cut out of the token into std::string (bounded by the token); words
// go to the caller's line through pol_append, never past its end.
#include "polish/PolWords.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "polish/Latin2.h"

namespace pol {
namespace {

// Turns the text of a token into Polish words appended to the caller's line and returns how many
// words were added, a sum the readers build from their parts. Numbers stay digit strings
// throughout and go as text to pol_cardinal, pol_ordinal and pol_plural_class. The previous
// category and token choose the grammatical case of days, hours and years. Readers rely on one
// another: the date readers hand the tail of their token to pol_year_after_date, and money and
// scientific notation use pol_decimal. Spelling goes byte by byte through the name tables.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The search ends at the list's empty string, so an empty text is never found. The comparison is
// exact, letter case included.
bool in_list(const std::string& s, const char* const* list) {
    for (; **list; ++list)
        if (s == *list) return true;
    return false;
}

// The next run of digits from *pos on (the position moves past it).
std::string next_digits(const char* token, size_t* pos) {
    // Skips whatever stands before the digits, which is how separators are passed over: in "12:30"
    // the first call gives "12" and leaves the position at 2, the second gives "30" and leaves 5.
    // With no digits left the result is empty and the position is the end of the token.
    size_t i = *pos;
    while (token[i] && !is_digit(token[i]))
        ++i;
    const size_t start = i;
    while (is_digit(token[i]))
        ++i;
    *pos = i;
    return std::string(token + start, i - start);
}

// The count comes from the text itself, so a name of two words such as "znak zapytania " counts as
// two.
int add(char* out, const char* text) {
    pol_append(out, text);
    return pol_count_words(text);
}

int noun_by_class(char* out, const char* digits, const char* one, const char* few,
                  const char* many) {
    const int cls = pol_plural_class(digits);
    return add(out, cls == 1 ? one : cls == 2 ? few : many);
}

// The text passes through a line buffer, so anything beyond kPolLineSize - 1 bytes is cut.
std::string lower(const std::string& s) {
    char buf[kPolLineSize];
    std::snprintf(buf, sizeof buf, "%s", s.c_str());
    pol_lower_case(buf);
    return buf;
}

// The day's case from the context: genitive after a word or a date (but
// nominative after a weekday name), nominative at the start.
int day_case(int prevCategory, const char* prevToken) {
    // The weekday test applies under category 4 alone; a null previous token is taken as empty,
    // matches no weekday and gives the genitive.
    if (prevCategory == 4) return in_list(prevToken ? prevToken : "", kPolWeekdays) ? 0 : 1;
    return prevCategory == 0 ? 0 : 1;
}

int day_words(char* out, const std::string& day, int prevCategory, const char* prevToken) {
    const int c = day_case(prevCategory, prevToken);
    return pol_ordinal(out, day.c_str(), 0, c, c == 0 ? 0 : 1);
}

// Trailing white space does not count, but any other character does, so a lone dot or "r." after
// the date is enough to send the tail to the year reader.
bool rest_has_more(const char* token, size_t pos) {
    for (size_t i = pos; token[i]; ++i)
        if (!is_white(token[i])) return true;
    return false;
}

// One row per currency. The texts are in small letters because pol_money lowers the token's
// currency text before the lookup.
struct Currency {
    const char* names[3]; // one per text; "" ends
    // pol_money picks by index: 0 for 1 złoty, 1 for 2 złote, 2 after a decimal fraction
    // (złotego), 3 for 5 złotych.
    const char* forms[4]; // singular, nominative plural, genitive singular, genitive plural
};

// The hundredth of a currency, in the same four forms.
const char* const kGrosz[4] = {"grosz ", "grosze ", "grosza ", "groszy "};
const char* const kCent[4] = {"cent ", "centy ", "centa ", "centów "_l2};

const Currency kCurrencies[] = {
    {{"\x80", "eur", ""}, {"euro ", "euro ", "euro ", "euro "}},
    {{"\x83", "", ""}, {"gulden ", "guldeny ", "guldena ", "guldenów "_l2}},
    {{"ecu", "", ""}, {"eki ", "eki ", "eki ", "eki "}},
    {{"zł"_l2, "pln", ""}, {"złoty "_l2, "złote "_l2, "złotego "_l2, "złotych "_l2}},
    {{"gr", "", ""}, {"grosz ", "grosze ", "grosza ", "groszy "}},
    {{"dem", "dm", ""}, {"marka ", "marki ", "marki ", "marek "}},
    {{"ff", "f", ""}, {"frank ", "franki ", "franka ", "franków "_l2}},
    {{"gpb", "", ""}, {"funt ", "funty ", "funta ", "funtów "_l2}},
    {{"rr", "", ""}, {"rubel ", "ruble ", "rubla ", "rubli "}},
    {{"r$", "", ""}, {"real ", "reale ", "reala ", "reali "}},
};
const char* const kDollar[4] = {"dolar ", "dolary ", "dolara ", "dolarów "_l2};

// Empty fillers are skipped, so an empty text cannot match a row. Whatever matches no row, the
// empty text included, takes the dollar forms. pol_money compares the returned pointer with
// kDollar, so the array itself must be returned and not a copy.
const char* const* currency_forms(const std::string& text) {
    for (const Currency& c : kCurrencies)
        for (const char* n : c.names)
            if (*n && text == n) return c.forms;
    return kDollar;
}

// The names must have an entry for each character of the set. A character outside the set adds
// nothing and is not counted.
int spell_by(char* out, const char* text, const char* set, const char* const* names) {
    int n = 0;
    for (const char* p = text; *p; ++p) {
        const int i = pol_index(set, static_cast<unsigned char>(*p));
        if (i >= 0) n += add(out, names[i]);
    }
    return n;
}

int spell_letter(char* out, unsigned char c) {
    // The small letters are tried first, then the capitals; the ß is found in the second search
    // alone. A byte in neither string adds no word.
    int i = pol_index(kPolLowerLetters, c);
    if (i < 0) i = pol_index(kPolUpperLetters, c);
    return i >= 0 ? add(out, kPolLetterNames[i]) : 0;
}

bool is_letter(unsigned char c) {
    return pol_index(kPolLowerLetters, c) >= 0 || pol_index(kPolUpperLetters, c) >= 0;
}

} // namespace

// Counts the changes from white space to text, so repeated or trailing blanks do not matter: the
// letter name "u umlaut" with its five tabs still counts as two.
int pol_count_words(const char* text) {
    int n = 0;
    bool in = false;
    for (const char* p = text; *p; ++p) {
        const bool sep = is_white(*p);
        if (!sep && !in) ++n;
        in = !sep;
    }
    return n;
}

// Counts one word whatever the text holds, so callers pass text without inner blanks: a month
// name, or a letter run of a web address.
int pol_append_word(char* out, const char* text) {
    pol_append(out, text);
    pol_append(out, " ");
    return 1;
}

void pol_lower_case(char* text) {
    // Read as unsigned bytes, because with a signed char the letters above 0x7F would be negative
    // and fail the range tests.
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        // In this range the small letter lies 0x20 above the capital, as with Ć, 0xC6 to 0xE6.
        // 0xD7 is the multiplication sign and must stay as it is.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            *p = static_cast<unsigned char>(c + 0x20);
        else if (c == 0x8E || c == 0xA1 || c == 0xA3 || c == 0xA5 || c == 0xA6 ||
                 (c >= 0xA9 && c <= 0xAC) || c == 0xAE || c == 0xAF)
            *p = static_cast<unsigned char>(c + 0x10);
    }
}

int pol_noun_form(char* out, int many, int notOne, const char* singular, const char* nomPlural,
                  const char* genSingular, const char* genPlural) {
    // The two flags select one of four forms: neither gives the singular, notOne alone the
    // genitive singular, many alone the nominative plural, both the genitive plural. The space is
    // added below, so the forms come without one, unlike those of noun_by_class.
    const char* form = many ? (notOne ? genPlural : nomPlural) : (notOne ? genSingular : singular);
    pol_append(out, form);
    pol_append(out, " ");
    return 1;
}

int pol_money(char* out, char* scratch1, char* scratch2, const char* token) {
    // The amount: the first run of digits and commas (a final comma dropped).
    size_t i = 0;
    while (token[i] && !is_digit(token[i]))
        ++i;
    std::string amount;
    while (is_digit(token[i]) || token[i] == ',')
        amount += token[i++];
    // Covers prices written like "12,- zł": the run is "12,", which must become "12" or the comma
    // would make it a decimal. The dash is left out of the currency text below.
    if (!amount.empty() && amount.back() == ',') amount.pop_back();
    std::string currency;
    // Collects the currency from anywhere in the token, so "zł 12" and "12 zł" give the same text,
    // and the dot of "zł." does not spoil the match.
    for (const char* p = token; *p; ++p)
        if (!is_white(*p) && *p != ',' && *p != '-' && *p != '.' && !is_digit(*p)) currency += *p;
    currency = lower(currency);
    const char* const* forms = currency_forms(currency);
    // The form of the currency word after a whole number: 1 złoty, 2 złote,
    // 5 złotych.
    auto form_of = [](const std::string& digits) {
        const int cls = pol_plural_class(digits.c_str());
        return cls == 1 ? 0 : cls == 2 ? 1 : 3;
    };
    const size_t comma = amount.find(',');
    // Money in hundredths reads as the currency and its hundredths:
    // "12,50 zł" dwanaście złotych pięćdziesiąt groszy.
    const bool hundredths = comma != std::string::npos && amount.size() - comma - 1 <= 2 &&
                            (forms[0] == std::string("złoty "_l2) || forms == kDollar ||
                             forms[0] == std::string("euro "));
    // Needs at most two digits after the comma and złoty, dollar or euro. "12,50" has 5 characters
    // with the comma at 2, which leaves 5 - 2 - 1 = 2 digits; "2,555" leaves 3 and goes to the
    // decimal reading.
    if (hundredths) {
        std::string whole = amount.substr(0, comma), cents = amount.substr(comma + 1);
        // A single digit means tenths: "2,5" is fifty hundredths, not five.
        if (cents.size() == 1) cents += '0';
        if (whole.empty()) whole = "0";
        const char* const* sub = forms[0] == std::string("złoty "_l2) ? kGrosz : kCent;
        int n = 0;
        // A part that is all zeros is left out: "0,50 zł" speaks the grosze alone and "5,00 zł"
        // the złote alone. When both are zero the whole part is still spoken, so the amount does
        // not vanish.
        const bool noWhole = whole.find_first_not_of('0') == std::string::npos;
        const bool noCents = cents.find_first_not_of('0') == std::string::npos;
        if (!noWhole || noCents) n += pol_cardinal(out, whole.c_str(), 0, 1) + add(out, forms[form_of(whole)]);
        if (!noCents) n += pol_cardinal(out, cents.c_str(), 0, 1) + add(out, sub[form_of(cents)]);
        (void)scratch2;
        return n;
    }
    int n;
    int form;
    if (comma != std::string::npos) {
        n = pol_decimal(out, scratch1, amount.c_str());
        // After a decimal fraction the noun is in the genitive singular whatever the number, as in
        // "2,555 zł" with złotego.
        form = 2;
    } else {
        n = pol_cardinal(out, amount.c_str(), 0, 1);
        const int cls = pol_plural_class(amount.c_str());
        form = cls == 1 ? 0 : cls == 2 ? 1 : 3;
    }
    (void)scratch2;
    return n + add(out, forms[form]);
}

int pol_hours(char* out, char* scratch, const char* token, int prevCategory,
              const char* prevToken) {
    (void)scratch;
    size_t pos = 0;
    const std::string hours = next_digits(token, &pos);
    int n = 0;
    bool duration = false;
    const std::string prev = prevToken ? prevToken : "";
    // After words such as "o" or "od" the hour is a clock time in an oblique case. This test comes
    // first, so the duration signs are not looked at and the hour stays an ordinal.
    if (prevCategory == 1 && in_list(prev, kPolOrdinalHourWords)) {
        n += pol_ordinal(out, hours.c_str(), 0, 1, 2);
    } else {
        const char after = token[pos];
        const char* rest = after ? token + pos + 1 : token + pos;
        // Decides between a length of time and a clock time. The rest starts after the first
        // separator, so the colon of "12:30" is not seen and it stays a clock time, while
        // "12:30:15" has a second colon and becomes a duration. A blank after the hours or a
        // number above 23, as in "24:00", makes a duration too.
        duration = after == ' ' || after == '\t' || std::atoi(hours.c_str()) > 23 ||
                   std::strpbrk(rest, "'\"hmis:") != nullptr;
        if (duration) {
            n += pol_cardinal(out, hours.c_str(), 0, 2);
            n += noun_by_class(out, hours.c_str(), "godzina ", "godziny ", "godzin ");
        } else {
            n += pol_ordinal(out, hours.c_str(), 0, 0, 2);
        }
    }
    const std::string minutes = next_digits(token, &pos);
    if (minutes.empty()) return n;
    size_t probe = pos;
    const std::string seconds = next_digits(token, &probe);
    const bool hasSeconds = !seconds.empty();
    // A full hour is the hour alone ("siedemnastej", not "... zero zero").
    if (!duration && !hasSeconds && std::atoi(minutes.c_str()) == 0) return n;
    // "12:05" on the clock needs the spoken zero; a duration says just the five, followed by its
    // noun.
    if (!duration && !hasSeconds && std::atoi(minutes.c_str()) < 10) n += add(out, "zero ");
    n += pol_cardinal(out, minutes.c_str(), 0, 2);
    // Seconds bring in the nouns even when the hour was read as an ordinal, since three bare
    // numbers in a row would be unclear.
    if (duration || hasSeconds) n += noun_by_class(out, minutes.c_str(), "minuta ", "minuty ", "minut ");
    if (hasSeconds) {
        if (pol_plural_class(seconds.c_str()) != 0) n += add(out, "i ");
        n += pol_cardinal(out, seconds.c_str(), 0, 2);
        n += noun_by_class(out, seconds.c_str(), "sekunda ", "sekundy ", "sekund ");
    }
    return n;
}

int pol_year_after_date(char* out, char* scratch, const char* token, int position) {
    (void)scratch;
    // The position must lie inside the token or at its end. The separator before the year is
    // skipped by the digit search.
    size_t pos = static_cast<size_t>(position);
    std::string year = next_digits(token, &pos);
    if (year.empty()) return 0;
    // One or two digits get a century, split at 70: "5" and "05" become 2005, "70" becomes 2070,
    // "71" becomes 1971. Longer years are kept as written.
    if (year.size() <= 2) year = (std::atoi(year.c_str()) <= 70 ? "20" : "19") + std::string(year.size() == 1 ? "0" : "") + year;
    // A date's year is a genitive ordinal, "dwa tysiące piątego" (with
    // "roku" when the text writes r. after it).
    if (!rest_has_more(token, pos)) return pol_ordinal(out, year.c_str(), 0, 1, 1);
    const int n = pol_ordinal(out, year.c_str(), 0, 1, 1);
    return n + add(out, "roku ");
}

int pol_month_date(char* out, char* scratch, const char* token, int prevCategory,
                   const char* prevToken) {
    size_t pos = 0;
    const std::string day = next_digits(token, &pos);
    int n = day_words(out, day, prevCategory, prevToken);
    while (token[pos] && is_white(token[pos]))
        ++pos;
    const size_t start = pos;
    while (token[pos] && !is_white(token[pos]))
        ++pos;
    const std::string word(token + start, pos - start);
    std::string month = word;
    // A full month name keeps the form the text gave it, nominative or genitive. Anything else is
    // matched by its beginning and takes the genitive, so "grud." becomes "grudnia"; a word that
    // fits no beginning is spoken as written.
    if (!in_list(word, kPolMonthsNom) && !in_list(word, kPolMonthsGen)) {
        static const char* const kStarts[12] = {"stycz", "lut",  "mar",  "kwie", "maj",
                                                "czer",  "lip",  "sier", "wrze", "paźd"_l2,
                                                "list",  "grud"};
        for (int m = 0; m < 12; ++m)
            if (word.compare(0, std::strlen(kStarts[m]), kStarts[m]) == 0) {
                month = kPolMonthsGen[m];
                break;
            }
    }
    // The word is empty when the token ends after the day.
    if (!month.empty()) n += pol_append_word(out, month.c_str());
    if (rest_has_more(token, pos)) n += pol_year_after_date(out, scratch, token, static_cast<int>(pos));
    return n;
}

// Takes the first number as the day and the second as the month: "25.12.2005" gives the ordinal of
// 25, then kPolMonthsGen[11], "grudnia", and leaves ".2005" for the year reader. If the rest is a
// mere dot, that reader finds no digits and adds nothing.
int pol_numeric_date(char* out, char* scratch, const char* token, const char* /*dateFormat*/,
                     int prevCategory, const char* prevToken) {
    size_t pos = 0;
    const std::string day = next_digits(token, &pos);
    int n = day_words(out, day, prevCategory, prevToken);
    const std::string month = next_digits(token, &pos);
    const int m = std::atoi(month.c_str());
    // A month number outside 1 to 12 has no name: the number is read.
    if (m >= 1 && m <= 12)
        n += pol_append_word(out, kPolMonthsGen[m - 1]);
    else if (!month.empty())
        n += pol_cardinal(out, month.c_str(), 0, 1);
    if (rest_has_more(token, pos)) n += pol_year_after_date(out, scratch, token, static_cast<int>(pos));
    return n;
}

// Reads a year with its word on either side, "r. 2005" or "2005 r.". The case is settled first,
// because it decides both the ending of the number and whether a short "r." is spoken "rok" or
// "roku". For "w 2005 r." the case is 5, so the word is "roku"; at the start of a text it is 0 and
// the word is "rok".
int pol_year(char* out, char* scratch, const char* token, int prevCategory,
             const char* prevToken) {
    (void)scratch;
    const std::string prev = prevToken ? prevToken : "";
    int n = 0;
    size_t pos = 0;
    bool wordFirst = false;
    size_t firstLen = 0;
    if (token[0] == 'r') {
        wordFirst = true;
        while (token[firstLen] && !is_white(token[firstLen]) && !is_digit(token[firstLen]))
            ++firstLen;
    }
    bool ordinal = true;
    int c = 0;
    if (prevCategory == 4) {
        // After a day and a month the year is theirs: genitive (25 grudnia
        // 2026 roku); after a weekday the nominative.
        c = in_list(prev, kPolWeekdays) ? 0 : 1;
    } else if (prevCategory == 0) {
        // With nothing before it the year stands in the nominative.
        c = 0;
    } else if (prevCategory == 1 && prev.size() == 1) {
        // Of the one-letter words, "w" asks for the locative and "z" for the genitive. After
        // another one the number is read as a cardinal, with the case left at 0.
        if (prev == "w")
            c = 5;
        else if (prev == "z")
            c = 1;
        else
            ordinal = false;
    } else {
        c = in_list(prev, kPolGenitiveYearWords) ? 1 : 0;
    }
    if (wordFirst) {
        // The length alone tells the written forms apart: four letters are "roku", three are
        // "rok", and other lengths are abbreviations whose form follows the case.
        if (firstLen == 4)
            n += add(out, "roku ");
        else if (firstLen == 3)
            n += add(out, "rok ");
        else
            n += add(out, c != 0 ? "roku " : "rok ");
        pos = firstLen;
    }
    const std::string year = next_digits(token, &pos);
    n += ordinal ? pol_ordinal(out, year.c_str(), 0, c, 1) : pol_cardinal(out, year.c_str(), c, 1);
    if (!wordFirst) {
        while (token[pos] && is_white(token[pos]))
            ++pos;
        size_t len = 0;
        while (token[pos + len] && !is_white(token[pos + len]) && token[pos + len] != '/')
            ++len;
        // With no word after the number the length is 0 and the year word is still added, so the
        // caller must already know that the token is a year.
        n += add(out, len == 4 || (len != 3 && c != 0) ? "roku " : "rok ");
    }
    return n;
}

int pol_decimal(char* out, char* scratch, const char* token) {
    (void)scratch;
    size_t pos = 0;
    const std::string integer = next_digits(token, &pos);
    std::string fraction = next_digits(token, &pos);
    int n = 0;
    // An integer part of "0" is not spoken, nor the "i " after it: "0,25" reads as twenty-five
    // hundredths alone.
    const bool readInteger = integer != "0";
    if (readInteger) n += pol_cardinal(out, integer.c_str(), 0, 1);
    // Trailing zeros go, so "12,50" is read as five tenths. One digit is always kept, and a
    // fraction of zeros shrinks to "0" and leaves at the next test; the search for a nonzero digit
    // further down therefore always finds one.
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    if (fraction.empty() || fraction == "0") return n;
    if (readInteger) n += add(out, "i ");
    // The names of places end at ten-thousandths, so a longer fraction is read digit by digit, its
    // leading zeros included.
    if (fraction.size() > 4) {
        for (char d : fraction)
            n += add(out, kPolDigitWords[d - '0']);
        return n;
    }
    static const char* const kNames[5] = {"", "dziesiąt"_l2, "setn", "tysięczn"_l2,
                                          "dziesięciotysięczn"_l2};
    const std::string value = fraction.substr(fraction.find_first_not_of('0'));
    const char last = fraction.back();
    const bool teen = fraction.size() >= 2 && fraction[fraction.size() - 2] == '1';
    const char* ending;
    int gender;
    // The place name agrees with the number: "0,1" and "0,01" take the ending "a", as does a
    // fraction ending in 01 such as "0,101".
    if (value == "1" || (fraction.size() >= 2 && fraction.compare(fraction.size() - 2, 2, "01") == 0)) {
        ending = "a ";
        gender = 2;
    } else if (last >= '2' && last <= '4' && !teen) {
        // A last digit of 2 to 4 takes "e" unless the digit before it is 1: "0,22" ends in
        // "setne", but "0,12" falls to the last branch and ends in "setnych".
        ending = "e ";
        gender = 2;
    } else {
        ending = "ych ";
        gender = 1;
    }
    n += pol_cardinal(out, fraction.c_str(), 0, gender);
    // The stem and its ending are appended without a space between them and form one word, hence
    // the single 1 added to the count.
    pol_append(out, kNames[fraction.size()]);
    pol_append(out, ending);
    return n + 1;
}

int pol_scientific(char* out, char* scratch1, char* scratch2, const char* token) {
    (void)scratch2;
    int n = 0;
    const char* p = token;
    // The sign is named before the pointer moves past it; the mantissa must start at its first
    // digit.
    if (*p == '-') n += add(out, "minus ");
    if (*p == '+') n += add(out, "plus ");
    if (*p == '-' || *p == '+') ++p;
    const char* e = std::strpbrk(p, "Ee");
    const std::string mantissa = e ? std::string(p, static_cast<size_t>(e - p)) : std::string(p);
    if (mantissa.find_first_of(",.") != std::string::npos)
        n += pol_decimal(out, scratch1, mantissa.c_str());
    else
        n += pol_cardinal(out, mantissa.c_str(), 0, 0);
    if (!e) return n;
    n += add(out, "razy dziesięć do "_l2);
    ++e;
    // A minus in the exponent is spoken, a plus is skipped in silence, unlike the plus of the
    // mantissa. "1,5E-3" thus reads the decimal, the power phrase, "minus" and the ordinal of 3.
    if (*e == '-') n += add(out, "minus ");
    if (*e == '-' || *e == '+') ++e;
    return n + pol_ordinal(out, e, 0, 1, 2);
}

int pol_phone_number(char* out, char* scratch, const char* token) {
    (void)scratch;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        const std::string run = next_digits(token, &pos);
        if (run.empty()) break;
        size_t z = 0;
        // Leading zeros are spoken one by one, since reading the group as a number would lose
        // them: "022" is "zero" and then twenty-two. A group of zeros leaves nothing for the
        // cardinal. Signs and blanks between groups are skipped.
        while (z < run.size() && run[z] == '0') {
            n += add(out, "zero ");
            ++z;
        }
        if (z < run.size()) n += pol_cardinal(out, run.c_str() + z, 0, 1);
    }
    return n;
}

int pol_spell_letters(char* out, const char* text) {
    int n = 0;
    for (const char* p = text; *p; ++p)
        n += spell_letter(out, static_cast<unsigned char>(*p));
    return n;
}

int pol_spell_symbols(char* out, const char* text) {
    return spell_by(out, text, kPolSymbols, kPolSymbolNames);
}

int pol_punct_name(char* out, unsigned char c) {
    const int i = pol_index(kPolSymbols, c);
    return i >= 0 ? add(out, kPolSymbolNames[i]) : 0;
}

int pol_math_name(char* out, unsigned char c) {
    const int i = pol_index(kPolOperators, c);
    return i >= 0 ? add(out, kPolOperatorNames[i]) : 0;
}

// Symbols are tried before letters; the ß is in both tables but is "beta " in each, so the order
// does not change its name. White space adds nothing.
int pol_spell_mixed(char* out, const char* text) {
    int n = 0;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (is_digit(*p))
            n += add(out, kPolDigitWords[c - '0']);
        else if (pol_index(kPolSymbols, c) >= 0)
            n += pol_punct_name(out, c);
        else
            n += spell_letter(out, c);
    }
    return n;
}

// A digit, a sign or a vowel gives 0, and so does Y. An empty text gives 1.
int pol_all_consonants(const char* text) {
    for (const char* p = text; *p; ++p)
        if (pol_index(kPolConsonants, static_cast<unsigned char>(*p)) < 0) return 0;
    return 1;
}

int pol_must_spell(char* scratch, const char* token) {
    if (std::strcmp(token, "WWW") == 0) return 1;
    static const char* const kNever[5] = {"w", "z", "Z", "W", ""};
    // Must come before the consonant test, which would spell these one-letter words because each
    // is a lone consonant.
    if (in_list(token, kNever)) return 0;
    if (pol_all_consonants(token)) return 1;
    // The run test needs small letters, so it works on a copy and leaves the token alone; scratch
    // must hold kPolLineSize bytes. "AAA" is then spelled, while for i it takes four in a row.
    std::snprintf(scratch, kPolLineSize, "%s", token);
    pol_lower_case(scratch);
    static const char* const kRuns[5] = {"aaa", "eee", "iiii", "ooo", "uuu"};
    for (const char* r : kRuns)
        if (std::strstr(scratch, r)) return 1;
    return 0;
}

int pol_web_address(char* out, const char* text) {
    enum Kind { kNone, kLetters, kDigits, kSymbolsRun, kEscape };
    int n = 0;
    std::string run;
    Kind kind = kNone;
    auto write = [&]() {
        if (run.empty()) return;
        switch (kind) {
        case kLetters:
            if (run.size() >= 3 && !pol_all_consonants(run.c_str())) {
                const std::string w = lower(run);
                n += pol_append_word(out, w.c_str());
            } else {
                n += pol_spell_letters(out, run.c_str());
            }
            break;
        case kDigits:
            n += pol_cardinal(out, run.c_str(), 0, 0);
            break;
        case kSymbolsRun:
            n += pol_spell_symbols(out, run.c_str());
            break;
        case kEscape:
            n += pol_spell_mixed(out, run.c_str());
            break;
        default:
            break;
        }
        run.clear();
    };
    for (size_t i = 0; text[i];) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        Kind k;
        size_t len = 1;
        // Takes the percent sign and the two characters after it as one piece, so the digits of
        // "%20" are spelled one by one and not read as twenty. The order of the tests keeps the
        // look-ahead from passing the end of the text.
        if (c == '%' && text[i + 1] && text[i + 2]) {
            k = kEscape;
            len = 3;
        } else if (is_digit(static_cast<char>(c))) {
            k = kDigits;
        } else if (is_letter(c)) {
            k = kLetters;
        } else {
            k = kSymbolsRun;
        }
        // The finished run must be written before kind changes, because write chooses the reading
        // by the old kind. On the first character the run is still empty and nothing is written.
        if (k != kind) write();
        kind = k;
        run.append(text + i, len);
        i += len;
    }
    // The last run has no change of kind after it and would be lost without this call.
    write();
    return n;
}

} // namespace pol
