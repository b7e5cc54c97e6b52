// Names of the internal phoneme codes (see F2sPhonemes.h).
#include "file2sp/F2sPhonemes.h"

#include <cstdio>
#include <cstring>

namespace f2s {

// "hui" has no row here: NameOf and ParsePhonemes each test for it apart from the table, so a
// change to its spelling must be made in both.
const PhonemeName kPhonemeNames[16] = {
    {kPhBreak, "break"}, {kPhQ, "q"},   {kPhEu, "eu"},  {kPhEe, "ee"}, {kPhOe, "oe"}, {kPhOo, "oo"},
    {kPhAa, "aa"},       {kPhEKept, "e+"}, {kPhE, "e?"}, {kPhUn, "un"}, {kPhIn, "in"}, {kPhOn, "on"},
    {kPhAn, "an"},       {kPhHu, "hu"},  {kPhCh, "ch"},  {kPhZh, "zh"},
};
static_assert(sizeof kPhonemeNames / sizeof kPhonemeNames[0] == 16);

namespace {

const char* NameOf(uint8_t c) {
    for (const PhonemeName& n : kPhonemeNames)
        if (n.code == c) return n.name;
    if (c == kPhHui) return "hui";
    return nullptr;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Three forms are read: {name}, \xHH, and any other byte as itself, so "{ch}\x41b" gives kPhCh,
// 0x41 and 'b'. On false, out keeps the bytes parsed before the bad spot.
bool ParsePhonemes(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            const size_t end = text.find('}', i);
            if (end == std::string_view::npos) return false;
            const std::string_view name = text.substr(i + 1, end - i - 1);
            bool found = false;
            for (const PhonemeName& n : kPhonemeNames)
                if (name == n.name) {
                    out->push_back(static_cast<char>(n.code));
                    found = true;
                }
            if (name == "hui") {
                out->push_back(static_cast<char>(kPhHui));
                found = true;
            }
            if (!found) return false;
            // end is the closing brace, and the loop's ++i then steps past it.
            i = end;
        } else if (c == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            // A non-hex digit fails the parse, but a "\x4" that ends the text is too short for the
            // test above and goes through as three plain bytes.
            const int a = Hex(text[i + 2]), b = Hex(text[i + 3]);
            if (a < 0 || b < 0) return false;
            out->push_back(static_cast<char>(a * 16 + b));
            i += 3;
        } else {
            out->push_back(c);
        }
    }
    return true;
}

// Names are tried before the hex form, so a code in the table shows as {name} whatever its value.
std::string ShowPhonemes(std::string_view bytes) {
    std::string s;
    for (const char ch : bytes) {
        // Without the unsigned cast, bytes above 127 would be negative where char is signed.
        const uint8_t c = static_cast<uint8_t>(ch);
        if (const char* n = NameOf(c)) {
            s += '{';
            s += n;
            s += '}';
        } else if (c > 126 || c < 32) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            s += buf;
        } else {
            s += ch;
        }
    }
    return s;
}

} // namespace f2s
