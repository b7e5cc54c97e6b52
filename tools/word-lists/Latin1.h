// The words of Debian's word lists (UTF-8) in the engine's 8-bit code pages:
// the Latin-1 letters as one byte each. Shared by the tools that make a
// language's tables from a list at build time.
#pragma once

#include <cstdio>
#include <string>

namespace wordlists {

// UTF-8 to Latin-1 (Windows-1252 agrees on the letters); false for anything
// beyond, which the callers pass over.
inline bool ToLatin1(const std::string& in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            *out += static_cast<char>(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < in.size()) {
            const unsigned v = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(in[++i]) & 0x3Fu);
            if (v < 0xC0 || v > 0xFF) return false;
            *out += static_cast<char>(v);
        } else {
            return false;
        }
    }
    return true;
}

// A Latin-1 word in lower case (the accented capitals too).
inline std::string LowerLatin1(std::string s) {
    for (char& c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 32);
    }
    return s;
}

// The word as a C string literal for a generated table, every byte outside
// ASCII escaped (and closed, so the next letter never joins the escape).
inline std::string CLiteral(const std::string& w) {
    std::string s = "\"";
    for (char c : w) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && u != '"' && u != '\\') {
            s += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X\"\"", u);
            s += hex;
        }
    }
    return s + "\"";
}

} // namespace wordlists
