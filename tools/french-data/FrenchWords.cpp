// The word list reader of french-data (see FrenchWords.h).
#include "FrenchWords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "file2sp/Analysis.h"
#include "french/FraNumbers.h"
#include "file2sp/F2sContext.h"
#include "ppx/PpxContext.h"

namespace frenchdata {
namespace {

// The next code point of `s` from `*i`; -1 on a malformed sequence.
long NextCodePoint(std::string_view s, size_t* i) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(*i);
    int more = 0;
    long cp = 0;
    if (c < 0x80) {
        ++*i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07;
    else return -1;
    if (*i + static_cast<size_t>(more) >= s.size()) return -1;
    for (int k = 1; k <= more; ++k) {
        const uint8_t x = b(*i + static_cast<size_t>(k));
        if ((x & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (x & 0x3F);
    }
    *i += static_cast<size_t>(more) + 1;
    return cp;
}

} // namespace

bool WordKey(std::string_view utf8, std::string* key) {
    key->clear();
    // Windows-1252, lower case, as the French scanner reads words.
    std::string ansi;
    for (size_t i = 0; i < utf8.size();) {
        long cp = NextCodePoint(utf8, &i);
        if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
        else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20; // Latin-1 capitals
        else if (cp == 0x152 || cp == 0x153) cp = 0x9C;               // oe
        else if (cp == 0x160 || cp == 0x161) cp = 0x9A;               // s caron
        else if (cp == 0x17D || cp == 0x17E) cp = 0x9E;               // z caron
        else if (cp == 0x178) cp = 0xFF;                              // y diaeresis
        const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 0xDF && cp <= 0xFF && cp != 0xF7) ||
                            cp == 0x9C || cp == 0x9A || cp == 0x9E;
        if (!letter) return false;
        ansi.push_back(static_cast<char>(cp));
        if (ansi.size() > kMaxWordBytes) return false;
    }
    // The scanner's folding (oe as two letters, foreign accents dropped),
    // then its code page 437.
    std::string folded(fra::FRA_LINE_SIZE, '\0');
    fra::word_add_folded(folded.data(), ansi.c_str());
    folded.resize(std::strlen(folded.c_str()));
    if (!folded.empty() && folded.back() == ' ') folded.pop_back(); // the word's closing blank
    for (const char ch : folded) {
        const uint8_t dos = kPpx1252To437[static_cast<uint8_t>(ch)];
        if (dos == 0) return false; // a letter the code page lacks
        key->push_back(static_cast<char>(dos));
    }
    if (key->empty() || key->size() > kMaxWordBytes) return false;
    // The letters as the analysis normalises them before it looks words up
    // (c cedilla as its capital, n tilde as gn ...).
    f2s::F2sWord w;
    w.text.b[0] = static_cast<uint8_t>(key->size());
    std::copy(key->begin(), key->end(), w.text.b + 1);
    f2s::NormaliseLetters(w);
    if (w.text.b[0] > kMaxWordBytes) return false;
    key->assign(reinterpret_cast<const char*>(w.text.b + 1), w.text.b[0]);
    return true;
}

std::vector<ListWord> ReadWordList(std::string_view text, size_t* left_out) {
    std::vector<ListWord> words;
    std::unordered_set<std::string> seen;
    *left_out = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        ListWord w{std::string(line), {}};
        if (!WordKey(line, &w.key) || !seen.insert(w.key).second) {
            ++*left_out;
            continue;
        }
        words.push_back(std::move(w));
    }
    return words;
}

} // namespace frenchdata
