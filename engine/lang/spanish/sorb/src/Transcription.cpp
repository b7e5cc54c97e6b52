// The fourth stage of sorb's pipeline: letters to phones (letter-to-sound
// table), phones adjusted to their neighbours (phonological table), one
// stressed vowel per prosodic word, and the phones of exception words in
// place of their letters. Also the intake's readers of an exception's
// phone string and of a replay word's text. Exception phones come after
// the vowels were counted, so a prosodic word may hold more vowel phones
// than its count; the prosody stream clamps what it looks up.
#include <cstring>

#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "sorb/SorbTables.h"

namespace sorb {
namespace {

bool ParoxytoneFinal(int32_t c) {
    return IsVowelPhone(c) || c == 5013 || c == 5014 || c == 5022 || c == 5023;
}

// The stress code and vowel count of each prosodic word (mark-ended
// stretches of the phone string).
void AssignStress(SorbTask& s) {
    int32_t* ph = s.phones;
    int g = 0, vowels = 0, wordVowels = 0;
    int32_t last[3] = {0, 0, 0}; // last, second-last, third-last vowel
    int32_t lastPhone = 0;
    for (int i = 0; i < kSoundSlots && ph[i] != kEnd && g < kWordSlots - 1; ++i) {
        const int32_t c = ph[i];
        if (c == kWordStart && i + 1 < kSoundSlots && ph[i + 1] != kWordEnd) {
            last[0] = last[1] = last[2] = 0;
            wordVowels = 0;
        }
        if (IsVowelPhone(c)) {
            ++vowels;
            ++wordVowels;
            last[2] = last[1];
            last[1] = last[0];
            last[0] = c;
        }
        if (c >= 5000 && c <= 5100) lastPhone = c;
        if (!IsMark(c)) continue;
        int32_t code = 10101;
        if (IsStressedVowel(last[0]))
            code = 10101;
        else if (IsStressedVowel(last[1]))
            code = 10102;
        else if (IsStressedVowel(last[2]))
            code = 10103;
        else if (ParoxytoneFinal(lastPhone) && wordVowels != 1)
            code = 10102;
        s.stress[g] = code;
        s.groupVowels[g++] = vowels;
        vowels = 0;
    }
    s.stress[g] = kEnd;
    s.groupVowels[g] = kEnd;
    for (int i = 0; i < kSoundSlots && ph[i] != kEnd; ++i)
        if (IsStressedVowel(ph[i])) ph[i] -= 9;
    int first = 0;
    g = 0;
    for (int i = 0; i < kSoundSlots && ph[i] != kEnd && s.stress[g] != kEnd; ++i) {
        if (!IsMark(ph[i])) continue;
        int n = s.stress[g] - kStressBase;
        int k = i;
        while (k > first && n > 0) {
            --k;
            if (IsVowelPhone(ph[k]) && --n == 0) break;
        }
        if (n == 0 && IsUnstressedVowel(ph[k])) ph[k] += 9;
        first = i + 1;
        ++g;
    }
}

// Each exception span (2011 .. 2012) takes the phones of the next entry
// of the exception list; spans without an entry keep their own phones.
void InsertExceptionPhones(SorbTask& s) {
    if (s.exceptionPhoneCount == 0) return;
    int32_t* copy = s.sounds; // free once the phonological pass has run
    const int n = ListLength(s.phones, kSoundSlots);
    std::memcpy(copy, s.phones, sizeof(int32_t) * static_cast<size_t>(n));
    int w = 0, entry = 0;
    for (int i = 0; i < n && w < kSoundSlots - 1; ++i) {
        if (copy[i] != kSpanStart) {
            if (copy[i] != kSpanEnd) s.phones[w++] = copy[i];
            continue;
        }
        while (entry < s.exceptionPhoneCount && s.exceptionPhones[entry] != kSpanStart)
            ++entry;
        if (entry >= s.exceptionPhoneCount) continue; // no entry: its own phones
        while (i < n && copy[i] != kSpanEnd)
            ++i;
        for (++entry; entry < s.exceptionPhoneCount && s.exceptionPhones[entry] != kSpanEnd;
             ++entry)
            if (w < kSoundSlots - 1) s.phones[w++] = s.exceptionPhones[entry];
    }
    s.phones[w] = kEnd;
}

int32_t PhoneOfLetter(unsigned char c) {
    switch (c) {
    case 'A': return 5026;
    case 'B': return 5002;
    case 'D': return 5005;
    case 'E': return 5027;
    case 'F': return 5011;
    case 'G': return 5008;
    case 'I': return 5028;
    case 'J': return 5032;
    case 'K': return 5007;
    case 'L': return 5019;
    case 'M': return 5022;
    case 'N': return 5023;
    case 'O': return 5029;
    case 'P': return 5001;
    case 'R': return 5017;
    case 'S': return 5013;
    case 'T': return 5004;
    case 'U': return 5030;
    case 'W': return 5033;
    case 'X': return 5015;
    case 'Y': return 5021;
    case 'Z': return 5012;
    default: return kPhoneNone;
    }
}

int32_t PhoneOfLetterPair(unsigned char a, unsigned char b) {
    switch (a) {
    case 'A': return 5035;
    case 'B': return 5003;
    case 'C': return 5016;
    case 'D': return 5006;
    case 'E': return 5036;
    case 'G': return b == 'G' ? 5009 : b == 'V' ? 5010 : b == 'H' ? 5034 : kPhoneNone;
    case 'I': return 5037;
    case 'L': return 5020;
    case 'N': return b == 'N' ? 5024 : b == 'G' ? 5031 : kPhoneNone;
    case 'O': return 5038;
    case 'R': return 5018;
    case 'S': return b == 'S' ? 5014 : b == 'H' ? 5025 : kPhoneNone;
    case 'U': return 5039;
    default: return kPhoneNone;
    }
}

} // namespace

void TranscriptionPass(SorbTask& s) {
    const SorbTables& t = Tables();
    RulePass(s.merged, kMergedSlots, s.sounds, kSoundSlots, t.letterToSound);
    RulePass(s.sounds, kSoundSlots, s.phones, kSoundSlots, t.phonological);
    AssignStress(s);
    InsertExceptionPhones(s);
}

void AddExceptionPhones(SorbTask& s, const char* phones, int32_t cls) {
    // Room is kept for the closing 2003 2012 of the word being written.
    constexpr int kClose = 2;
    int32_t* out = s.exceptionPhones;
    int& n = s.exceptionPhoneCount;
    const int start = n;
    auto open = [&]() {
        if (n + 2 + kClose > kExceptionPhoneSlots || s.exceptionClassCount >= kExceptionClassSlots)
            return false;
        out[n++] = kSpanStart;
        out[n++] = kWordStart;
        s.exceptionClasses[s.exceptionClassCount++] = cls;
        return true;
    };
    auto phone = [&](int32_t c) {
        if (n + kClose < kExceptionPhoneSlots) out[n++] = c;
    };
    auto close = [&]() {
        out[n++] = kWordEnd;
        out[n++] = kSpanEnd;
    };
    if (!open()) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(phones);
    bool closed = false;
    while (*p) {
        if (*p == '/') {
            ++p;
            continue;
        }
        if (*p == ' ') {
            while (*p == ' ')
                ++p;
            close();
            closed = true;
            if (*p == 0 || !open()) break;
            closed = false;
            continue;
        }
        if (*p >= 128) {
            ++p;
            continue;
        }
        // A blank ends the word, so it never completes a pair.
        if (p[1] != '/' && p[1] != 0 && p[1] != ' ') {
            phone(PhoneOfLetterPair(p[0], p[1]));
            p += 2;
        } else {
            phone(PhoneOfLetter(*p));
            ++p;
        }
    }
    if (!closed) close();
    // Words of the new entries without a stressed vowel are unstressed words.
    int word = s.exceptionClassCount - 1;
    bool stressed = false;
    for (int i = n - 1; i >= start; --i) {
        if (IsStressedVowel(out[i])) stressed = true;
        if (out[i] != kSpanStart) continue;
        if (!stressed && word >= 0) s.exceptionClasses[word] = kClassUnstressed;
        --word;
        stressed = false;
    }
}

int AddMarkedText(SorbTask& s, const char* text, int32_t cls) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    char* out = s.text;
    int& n = s.textLength;
    auto put = [&](int c) {
        if (n < kTextMax) out[n++] = static_cast<char>(c);
    };
    while (*p) {
        const unsigned char c = *p;
        if (c == ' ' || c == 200) {
            put(c);
            ++p;
        } else if (c == '*') {
            put('o');
            put('s');
            ++p;
        } else if (IsLetter437(c) || c == '\'') {
            if (cls == 0) put(201);
            bool accent = false;
            for (; IsLetter437(*p) || *p == '\''; ++p) {
                if (*p == '\'') {
                    accent = true;
                    continue;
                }
                if (accent) {
                    const char* plain = "aeiou";
                    const char* at = std::strchr(plain, *p);
                    put(at && *p ? "\xA0\x82\xA1\xA2\xA3"[at - plain] : '\'');
                    accent = false;
                } else {
                    put(*p);
                }
            }
            if (cls == 0) put(202);
            if (cls != 0 && s.exceptionClassCount < kExceptionClassSlots)
                s.exceptionClasses[s.exceptionClassCount++] = cls;
        } else {
            ++p;
        }
    }
    out[n] = 0;
    return n;
}

} // namespace sorb
