// See TextFold.h.
#include "TextFold.h"

#include <algorithm>
#include <cstdio>

#include "Transliteration.h"
#include "Utf8.h"

namespace sonaro::charset {

namespace {

// ASCII stand-ins for punctuation a set may lack.
std::u32string_view StandIn(long cp) {
    switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032:
        return U"'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x00AB: case 0x00BB: case 0x2033:
        return U"\"";
    case 0x2039: return U"<";
    case 0x203A: return U">";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
        return U"-";
    case 0x2026: return U"...";
    case 0x2022: case 0x2219: return U"*";
    case 0x00A0: case 0x2002: case 0x2003: case 0x2009: case 0x200A: case 0x202F: case 0x3000:
        return U" ";
    case 0x3001: case 0xFF0C: return U",";
    case 0x3002: case 0xFF0E: return U".";
    case 0xFF01: return U"!";
    case 0xFF1F: return U"?";
    case 0xFF1A: return U":";
    case 0xFF1B: return U";";
    default: return {};
    }
}

// Letters and digits of the scripts the voices and their transliterations
// know: enough to tell a text the voice reads from one it reads nothing of.
bool IsWordCharacter(long cp) {
    if (cp < 0x80) return (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
    if (cp >= 0xC0 && cp <= 0x24F) return cp != 0xD7 && cp != 0xF7;
    if (cp >= 0x370 && cp <= 0x52F) return true; // Greek, Cyrillic
    if (cp >= 0x530 && cp <= 0x1FFF) return true; // other alphabets
    if (cp >= 0x3040 && cp <= 0xD7AF) return true; // kana, CJK, Hangul
    if (cp >= 0xFF10 && cp <= 0xFF5A) return true; // full-width letters
    return cp >= 0x20000 && cp <= 0x3FFFF;
}

std::string Utf8Of(std::u32string_view s) {
    std::string out;
    for (char32_t c : s)
        append_utf8(out, c);
    return out;
}

// The set's bytes of `s`, or false when it lacks one of them.
bool InSet(std::u32string_view s, const ByteOf& byteOf, std::string* out) {
    std::string bytes;
    for (char32_t c : s) {
        const int b = byteOf(c);
        if (b < 0) return false;
        bytes.push_back(static_cast<char>(b));
    }
    *out += bytes;
    return true;
}

// Enough to tell the user; a whole foreign book is only counted past it.
constexpr std::size_t kKept = 64;

template <class T>
void Once(std::vector<T>& v, std::size_t& beyond, T item) {
    if (v.size() >= kKept) {
        ++beyond;
        return;
    }
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(std::move(item));
}

} // namespace

ByteOf windows_page_bytes(const char16_t* half) {
    return [half](char32_t cp) -> int {
        if (cp < 0x80) return static_cast<int>(cp);
        if (cp < 0xA0) return -1;
        for (int k = 0; k < 128; ++k)
            if (half[k] == cp) return 0x80 + k;
        return -1;
    };
}

std::string fold_text(std::string_view s, const ByteOf& byteOf, Script script,
                      FoldReport* report) {
    FoldReport local;
    FoldReport& r = report != nullptr ? *report : local;
    std::string out;
    out.reserve(s.size());
    // The word being read (its start in `s`) and whether a
    // letter of it was read as another; the run of left-out characters.
    std::size_t wordIn = 0;
    std::string wordRead; // the word as read, in UTF-8
    bool inWord = false, wordChanged = false;
    std::string droppedRun;
    auto endWord = [&](std::size_t in) {
        if (inWord && wordChanged)
            Once(r.changed, r.changedBeyond, std::make_pair(std::string(s.substr(wordIn, in - wordIn)),
                                           wordRead));
        inWord = wordChanged = false;
    };
    auto endDropped = [&] {
        if (!droppedRun.empty()) Once(r.dropped, r.droppedBeyond, droppedRun);
        droppedRun.clear();
    };
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const long cp = next_code_point(s, i);
        const bool word = IsWordCharacter(cp);
        r.hadLetters |= word;
        const char32_t c = static_cast<char32_t>(cp);
        const int b = cp > 0 ? byteOf(c) : -1;
        std::optional<std::u32string_view> t;
        if (word && b < 0) {
            if (script == Script::Cyrillic) t = cyrillic_of(c);
            if (!t) t = latin_of(c);
            std::string bytes;
            if (t && !InSet(*t, byteOf, &bytes)) t.reset();
        }
        const bool kept = word && (b >= 0 || t);
        if (!kept) endWord(at);
        // A run of left-out characters ends at anything written: a blank
        // between two foreign words makes two runs.
        if (b >= 0 || t || cp == 0 || !StandIn(cp).empty()) endDropped();
        if (kept && !inWord) {
            inWord = true;
            wordIn = at;
            wordRead.clear();
        }
        if (cp == 0) {
            out.push_back(' ');
        } else if (b >= 0) {
            out.push_back(static_cast<char>(b));
            if (inWord) wordRead += s.substr(at, i - at);
            r.keptLetters |= word;
        } else if (t) {
            InSet(*t, byteOf, &out);
            wordRead += Utf8Of(*t);
            wordChanged = true;
            r.keptLetters |= !t->empty();
        } else if (const std::u32string_view a = StandIn(cp); !a.empty() && InSet(a, byteOf, &out)) {
        } else {
            if (cp > 0) {
                droppedRun += s.substr(at, i - at);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(s[at]));
                droppedRun += hex;
            }
            out.push_back(' ');
        }
    }
    endWord(s.size());
    endDropped();
    return out;
}

std::string describe(const FoldReport& r) {
    // A long foreign text would fill the screen: the first few, then how many more.
    constexpr std::size_t kListed = 8;
    std::string line;
    if (!r.changed.empty()) {
        line += "read";
        for (std::size_t k = 0; k < r.changed.size() && k < kListed; ++k)
            line += (k ? ", \"" : " \"") + r.changed[k].first + "\" as \"" + r.changed[k].second + "\"";
        if (r.changed.size() + r.changedBeyond > kListed)
            line += " and " + std::to_string(r.changed.size() + r.changedBeyond - kListed) +
                    " more words";
    }
    if (!r.dropped.empty()) {
        line += line.empty() ? "left out" : "; left out";
        for (std::size_t k = 0; k < r.dropped.size() && k < kListed; ++k)
            line += (k ? ", \"" : " \"") + r.dropped[k] + "\"";
        if (r.dropped.size() + r.droppedBeyond > kListed)
            line += " and " + std::to_string(r.dropped.size() + r.droppedBeyond - kListed) +
                    " more";
        line += " (not in the voice's alphabet)";
    }
    return line;
}

} // namespace sonaro::charset
