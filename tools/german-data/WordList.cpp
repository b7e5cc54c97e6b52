// Reader of the German word list (see WordList.h).
#include "WordList.h"

#include <unordered_set>

#include "dmor/Dmor.h"
#include "ppx/PpxContext.h"

namespace germanwords {

namespace {

// Turns UTF-8 words into keys of one byte per letter and reads a word list, one word a line,
// keeping the first line for each key. GermanKey decides for both uses what counts as a word.
constexpr size_t kKeyMax = 60; // far below the analysis' 150, above any real word

// The next code point of a UTF-8 text, or -1 for a malformed sequence.
long NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A negative extra must be caught first, before it enters the unsigned sum. On failure i stays
    // where it was.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return -1;
    // Keeps the lead byte's payload: for C3 A4 that is 3, and 3 << 6 | 0x24 gives 0xE4, "ä".
    long cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return -1;
        cp = cp << 6 | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Besides a to z, these are ä, ö, ü and ß in code page 437.
bool IsKeyLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x81 || c == 0xE1;
}

} // namespace

bool GermanKey(std::string_view utf8, std::string& key) {
    key.clear();
    for (size_t i = 0; i < utf8.size();) {
        const long cp = NextCodePoint(utf8, i);
        // Unicode and Windows-1252 differ from 0x80 to 0x9F, so that range is refused. On false,
        // key may hold the letters read so far.
        if (cp <= 0 || cp > 0xFF || (cp >= 0x80 && cp < 0xA0)) return false;
        const uint8_t dos = kPpx1252To437[cp];
        const uint8_t low = ger::GermanLower(dos);
        if (!IsKeyLetter(low)) return false;
        key += static_cast<char>(low);
        if (key.size() > kKeyMax) return false;
    }
    return !key.empty();
}

std::vector<ListWord> ReadWordList(std::istream& in) {
    std::vector<ListWord> words;
    std::unordered_set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ListWord w;
        // GermanKey refuses an empty line, so line[0] below exists.
        if (!GermanKey(line, w.key) || !seen.insert(w.key).second) continue;
        w.capital = (line[0] >= 'A' && line[0] <= 'Z') || line.rfind("\xC3\x84", 0) == 0 ||
                    line.rfind("\xC3\x96", 0) == 0 || line.rfind("\xC3\x9C", 0) == 0;
        w.text = line;
        words.push_back(std::move(w));
    }
    return words;
}

} // namespace germanwords
