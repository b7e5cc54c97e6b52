// Helpers of the matcher's tests: a phoneme table built in memory (the
// phonemes "##" silence, a e i vowels, b d k consonants, then fillers up to
// 25), rule text compiled from a string, phones made from codes, and phone
// payloads written field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appr/ApprAccess.h"
#include "appr/ApprRules.h"

inline void Put16(uint8_t* p, int off, int v) {
    p[off] = static_cast<uint8_t>(v);
    p[off + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
}
inline void Put32(uint8_t* p, int off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Codes of the test table, in index order.
inline const std::vector<std::string>& TestCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> c = {"##", "a", "e", "i", "b", "d", "k"};
        for (char x = 'A'; c.size() < 25; ++x)
            c.push_back(std::string(1, x) + "z");
        return c;
    }();
    return codes;
}

inline std::vector<uint8_t> TestTable() {
    std::vector<uint8_t> t(PHONEME_TABLE_SIZE, 0);
    const auto& codes = TestCodes();
    for (size_t i = 0; i < codes.size(); ++i) {
        t[PHO_OFF_CODES + 2 * i] = static_cast<uint8_t>(codes[i][0]);
        t[PHO_OFF_CODES + 2 * i + 1] =
            static_cast<uint8_t>(codes[i].size() > 1 ? codes[i][1] : ' ');
        const int type = i == 0 ? PHO_TYPE_SILENCE : i <= 3 ? PHO_TYPE_VOWEL : PHO_TYPE_CONSONANT;
        Put16(t.data(), PHO_OFF_TYPES + 2 * static_cast<int>(i), type);
        Put16(t.data(), PHO_OFF_FEATURES + 2 * static_cast<int>(i), i == 0 ? 9 : 1);
        const float cost = i == 0 ? 5.0f : i <= 3 ? 1.0f : 2.0f;
        uint32_t bits;
        std::memcpy(&bits, &cost, 4);
        Put32(t.data(), PHO_OFF_REAL + 4 * static_cast<int>(i), bits);
    }
    Put32(t.data(), PHO_OFF_COUNT, static_cast<uint32_t>(codes.size()));
    return t;
}

// Compiles `text`; returns the compile result and the rules.
inline int Compile(const std::string& text, ConcatRules* rules) {
    FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    const std::vector<uint8_t> table = TestTable();
    const int rc = CompileRules(table.data(), f, rules);
    std::fclose(f);
    return rc;
}

// A phone payload: parts of (duration, pitch change), start pitch.
inline PhonePayload Payload(const char* code, int pitch, std::vector<std::pair<int, int>> parts) {
    PhonePayload p;
    p.setParts(static_cast<int>(parts.size()));
    p.b[PHO_OFF_CODE] = static_cast<uint8_t>(code[0]);
    p.b[PHO_OFF_CODE + 1] = static_cast<uint8_t>(code[1] ? code[1] : ' ');
    p.setPitch(pitch);
    for (size_t i = 0; i < parts.size(); ++i) {
        p.setDuration(static_cast<int>(i), parts[i].first);
        p.setPitchChange(static_cast<int>(i), parts[i].second);
    }
    return p;
}

// A sentence of phones by code, each one part of 80 ms at pitch 100.
struct Sentence {
    std::vector<std::unique_ptr<PhoneUnit>> owned;
    std::vector<PhoneSlot> slots;
    Sentence(const ConcatRules& r, const std::vector<std::string>& codes) {
        for (const std::string& c : codes) {
            auto u = std::make_unique<PhoneUnit>();
            u->payload = Payload(c.c_str(), 100, {{80, 0}});
            u->phoneme = static_cast<int16_t>(r.phonemeIndex(c.c_str()));
            slots.push_back(PhoneSlot{u->phoneme, u.get()});
            owned.push_back(std::move(u));
        }
    }
    std::vector<std::string> Codes(const ConcatRules& r) const {
        std::vector<std::string> out;
        for (const PhoneSlot& s : slots) {
            std::string c(reinterpret_cast<const char*>(r.code(s.phoneme)), 2);
            if (c[1] == ' ') c.resize(1);
            out.push_back(c);
        }
        return out;
    }
};
