// German cardinal, group, ordinal and year readers (see GerNumbers.h).
// Numbers of any length are read: groups of three above the eight power
// words are read without a power word rather than past the table.
#include "german/GerNumbers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "german/GerTables.h"
#include "ucstext/TextNormalize.h"

namespace ger {
namespace {

// Digits of the text only (periods and other separators dropped).
std::string digits_of(const char* text, size_t n) {
    // Stops at the closing zero as well as after n characters, so n may be larger than the text.
    std::string d;
    for (size_t i = 0; i < n && text[i]; ++i)
        if (text[i] >= '0' && text[i] <= '9') d += text[i];
    return d;
}

// Table words carry a blank at their end, which has to go before an ending or another word is
// joined on.
std::string trimmed(const char* word) {
    std::string s(word);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Used on the front part of a compound when more is joined to it with "_", so that carets remain
// in the last part only.
std::string without_carets(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '^'), s.end());
    return s;
}

// Meant for a group of at most three digits, as there is no check for overflow. An empty string
// gives 0.
int value_of(const std::string& d) {
    int v = 0;
    for (char c : d)
        v = v * 10 + (c - '0');
    return v;
}

// 1 .. 99 from the list, without its blank.
std::string word_of(int v) {
    // The list starts at one, hence v - 1. Zero must be ruled out by the caller, or the index
    // would be -1.
    return trimmed(kNumberWords[v - 1]);
}

// The plural ending of a power word cut for a group of value one.
std::string power_word(int power, bool one) {
    // The table ends at power 7, which covers numbers of up to 24 digits. A higher power gives an
    // empty string, and append_word then writes nothing.
    std::string w = power < 8 ? trimmed(kPowerWords[power]) : std::string();
    // Power 1 is left alone because its word has no plural. Words in "den" are kept out of the
    // first cut, since they lose just the "n" and not the whole "en".
    if (one && power > 1 && !w.empty()) {
        if (w.size() > 2 && w.compare(w.size() - 2, 2, "en") == 0 &&
            w.compare(w.size() - 3, 3, "den") != 0)
            w.resize(w.size() - 2); // milli^onen -> milli^on
        else if (w.back() == 'n')
            w.pop_back(); // milli^arden -> milli^arde
    }
    return w;
}

void append_word(char* line, const std::string& w) {
    if (w.empty()) return;
    // The blank goes in only between words, so a line that is empty or already ends in a blank
    // gets no second one.
    if (line[0] && line[std::strlen(line) - 1] != ' ') ger_append(line, " ");
    ger_append(line, w.c_str());
}

void end_with_blank(char* line, size_t from) {
    const size_t n = std::strlen(line);
    // Nothing is added when the line has not grown since from, so a reading that wrote no words
    // leaves the line as it was.
    if (n > from && line[n - 1] != ' ') ger_append(line, " ");
}

// The groups of three from the left (the first holds the remainder).
std::string group_at(const std::string& d, size_t groups, size_t g) {
    // groups has to be the digit count divided by three and rounded up, which leaves one to three
    // digits for the first group: 1234567 is cut into 1, 234 and 567.
    const size_t first = d.size() - (groups - 1) * 3;
    if (g == 0) return d.substr(0, first);
    return d.substr(first + (g - 1) * 3, 3);
}

// The groups above the last three, each power word after a blank.
void read_upper_groups(char* line, const std::string& d) {
    const size_t groups = (d.size() + 2) / 3;
    // The loop stops before the last three digits, which the caller reads in its own way, as a
    // cardinal or as an ordinal. For 1234567 it reads 1 with power 2 and 234 with power 1.
    for (size_t g = 0; g + 1 < groups; ++g) {
        const std::string part = group_at(d, groups, g);
        const int power = static_cast<int>(groups - 1 - g);
        read_group(line, part.c_str(), static_cast<int>(part.size()), power);
        const int v = value_of(part);
        // A group of zeros is silent, so its power word must be left out too: 1000567 has no
        // thousands to name.
        if (v != 0) append_word(line, power_word(power, v == 1));
    }
}

// The inflection after "ste": both flags none, dative "n", bare "r",
// neither "ns".
const char* ste_ending(bool dative, bool bare) {
    return dative && bare ? "" : dative ? "n" : bare ? "r" : "ns";
}

void ordinal_below_thousand(char* line, const std::string& d, bool dative, bool bare);

// Up to 31 the word comes from a table indexed by the value itself, not by v - 1 as in word_of.
// The edits suppose a table word that ends in its inflection "n" with no blank after it: both
// flags drop that letter, bare turns it into "r", dative keeps it, and neither adds "s". That
// matches the endings of ste_ending.
void ordinal_word(char* line, int v, bool dative, bool bare) {
    std::string w;
    if (v <= 31) {
        w = kOrdinalWords[v];
        if (dative && bare)
            w.pop_back();
        else if (bare)
            w.back() = 'r';
        else if (!dative)
            w += 's';
    } else {
        w = word_of(v) + "ste" + ste_ending(dative, bare);
    }
    ger_append(line, (w + " ").c_str());
}

void ordinal_below_thousand(char* line, const std::string& d, bool dative, bool bare) {
    const int v = value_of(d);
    if (v < 100) return ordinal_word(line, v, dative, bare);
    const int h = v / 100;
    // One hundred is said without "ein" here. The pieces are joined without a blank, so 120
    // becomes a single word, and the inflection goes on the last piece: on the rest if there is
    // one, otherwise on "hundertste".
    if (h > 1) ger_append(line, word_of(h).c_str());
    ger_append(line, "hundert");
    if (v % 100 != 0)
        ordinal_word(line, v % 100, dative, bare);
    else
        ger_append(line, (std::string("ste") + ste_ending(dative, bare) + " ").c_str());
}

} // namespace

// The line must be a buffer of GER_LINE_SIZE bytes with its closing zero in place. One leading
// blank of the text is dropped if the line is empty or ends in a blank, so callers may put blanks
// around their words freely.
void ger_append(char* line, const char* text) {
    size_t have = std::strlen(line);
    if (text[0] == ' ' && (have == 0 || line[have - 1] == ' ')) ++text;
    size_t n = std::strlen(text);
    // What does not fit is cut off without a report, and one byte is kept for the closing zero.
    if (have + n > GER_LINE_SIZE - 1) n = have < GER_LINE_SIZE - 1 ? GER_LINE_SIZE - 1 - have : 0;
    std::memcpy(line + have, text, n);
    line[have + n] = 0;
}

int ger_words_since(const char* line, size_t from) {
    return std::strlen(line) > from ? ucstext::CountWords(line + from) : 0;
}

// Reads one to three digits and returns 1 if it wrote words. A negative power means a number
// standing alone, where zero is spoken. From 0 up the group is part of a longer number and zero is
// silent.
int read_group(char* line, const char* digits, int length, int power) {
    const std::string d = digits_of(digits, length < 0 ? 0 : static_cast<size_t>(length));
    if (d.empty()) return 0;
    const int v = value_of(d);
    if (v == 0) {
        if (power >= 0) return 0;
        append_word(line, trimmed(kZeroWord));
        return 1;
    }
    // The form of one depends on what follows: "ein" before the thousands, "eine" before the
    // higher power words, and the full number word at the end of a number.
    auto one = [&]() -> std::string {
        return power == 1 ? "ein" : power >= 2 ? "eine" : trimmed(kNumberWords[0]);
    };
    std::string text;
    // Three digits may begin with zeros: 021 has no hundreds and is read as its tens alone. When
    // both are there, as in 121, they are joined by "_" and the hundreds lose their carets.
    if (d.size() == 3) {
        const int h = v / 100, t = v % 100;
        std::string hundreds = h == 0 ? "" : h == 1 ? "ein_hundert" : word_of(h) + "_hundert";
        std::string tens = t == 0 ? "" : t == 1 ? one() : word_of(t);
        if (!hundreds.empty() && !tens.empty())
            text = without_carets(hundreds) + "_" + tens;
        else
            text = hundreds.empty() ? tens : hundreds;
    } else {
        text = v == 1 ? one() : word_of(v);
    }
    append_word(line, text);
    return 1;
}

int read_cardinal(char* line, const char* digits) {
    const size_t from = std::strlen(line);
    std::string d = digits_of(digits, std::strlen(digits));
    if (d.empty()) return 0;
    size_t zeros = 0;
    // Leading zeros are spoken one by one, so 007 has two zeros before its seven, and a plain 0 is
    // finished here. Callers that do not want this take the zero off first.
    while (zeros < d.size() && d[zeros] == '0')
        ++zeros;
    for (size_t i = 0; i < zeros; ++i)
        ger_append(line, kZeroWord);
    d.erase(0, zeros);
    if (!d.empty()) {
        if (d.size() <= 3) {
            read_group(line, d.c_str(), static_cast<int>(d.size()), -1);
        } else if (d.size() == 4) {
            // The first digit cannot be zero any more, so word_of is within its list. "eins" loses
            // its "s" in front of the thousands, and the rest is read with power 0, which keeps
            // 1000 from ending in a spoken zero.
            std::string first = without_carets(word_of(d[0] - '0'));
            if (first == "eins") first = "ein";
            append_word(line, first + "_" + trimmed(kPowerWords[1]));
            read_group(line, d.c_str() + 1, 3, 0);
        } else {
            read_upper_groups(line, d);
            read_group(line, d.c_str() + d.size() - 3, 3, 0);
        }
    }
    end_with_blank(line, from);
    return ger_words_since(line, from);
}

int read_ordinal(char* line, const char* digits, bool dative, bool bare) {
    const size_t from = std::strlen(line);
    std::string d = digits_of(digits, std::strlen(digits));
    // Drops the leading zeros, unlike read_cardinal, but keeps the last digit of a number made of
    // zeros, so 00 becomes 0 and not an empty string.
    d.erase(0, d.find_first_not_of('0') == std::string::npos ? d.size() - (d.empty() ? 0 : 1)
                                                             : d.find_first_not_of('0'));
    if (d.empty()) return 0;
    if (d.size() <= 3) {
        ordinal_below_thousand(line, d, dative, bare);
    } else {
        read_upper_groups(line, d);
        const std::string last = d.substr(d.size() - 3);
        // If the last three digits are not zero they become a separate word and take the
        // inflection. Otherwise "ste" is put directly on the power word, as in tausendste for
        // 1000.
        if (value_of(last) != 0) {
            ger_append(line, " ");
            ordinal_below_thousand(line, last, dative, bare);
        } else {
            ger_append(line, (std::string("ste") + ste_ending(dative, bare) + " ").c_str());
        }
    }
    end_with_blank(line, from);
    return ger_words_since(line, from);
}

// German reads the years 1100 to 1999 by hundreds (neunzehnhundert
// neunundneunzig, 1900 without "null null") and every other year as its
// cardinal (zweitausendvierundzwanzig, tausendeins).
int read_year(char* line, const char* digits) {
    const size_t from = std::strlen(line);
    const std::string d = digits_of(digits, std::strlen(digits));
    // Comparing as text is the same as comparing by value here, because the length has already
    // been fixed at four.
    if (d.size() == 4 && d >= "1100" && d <= "1999") {
        read_cardinal(line, d.substr(0, 2).c_str());
        ger_append(line, "hundert ");
        // A zero in the tens is skipped, since read_cardinal would speak it: 1905 is read as 19,
        // "hundert" and 5.
        if (d.substr(2) != "00") read_cardinal(line, d.substr(d[2] == '0' ? 3 : 2).c_str());
    } else {
        read_cardinal(line, d.c_str());
    }
    return ger_words_since(line, from);
}

} // namespace ger
