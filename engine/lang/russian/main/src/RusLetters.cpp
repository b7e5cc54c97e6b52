// The letter records (RusLetters.h). The reader walks a word text letter
// by letter, taking the stress marks '<' and '>' that follow a letter with
// it; the builder turns what it reads into records and then the stress
// distances. Every index is checked against the record count.
#include "russian/RusLetters.h"

#include <cstdlib>
#include <cstring>

#include "russian/RusText.h"
#include "syk/SycMessage.h"

namespace rus {
namespace {

// The letter reader's state over one word text.
struct LetterReader {
    const unsigned char* p = nullptr;
    unsigned char letter = 0;
    // Kind is 0 for a small letter, 4 for a capital, 2 for the soft sign, 8 for ъ and 1 at the end
    // of the text.
    int kind = 0;
    // Bits: 1 end, 2 vowel, 4 consonant, 8 at least one stress mark after the letter. The two
    // signs get neither 2 nor 4.
    int flags = 0;
    int less = 0, greater = 0; // marks read in the word so far

    void start(const char* text) {
        p = reinterpret_cast<const unsigned char*>(text);
        less = greater = 0;
    }
    // One letter and the marks after it; false at the end.
    bool next() {
        // p stays on the terminator, so further calls keep returning false.
        if (!*p) {
            kind = 1;
            flags = 1;
            return false;
        }
        const unsigned char c = *p++;
        flags = 0;
        // Marks are expected behind their letter with the '<' run before the '>' run; the counters
        // go on across letters until start() clears them.
        while (*p == '<') {
            ++less;
            flags |= 8;
            ++p;
        }
        while (*p == '>') {
            ++greater;
            flags |= 8;
            ++p;
        }
        // Both signs return early and keep their own code, so a small ь is not raised to a
        // capital. That is why softens() lists the soft sign in both cases.
        if (c == 0x9C || c == 0xEC) { // Ь ь
            kind = 2;
            letter = c;
            return true;
        }
        if (c == 0xEA) { // ъ
            kind = 8;
            letter = c;
            return true;
        }
        kind = LetterCase(c) == 2 ? 4 : 0;
        letter = ToUpperChar(c);
        flags |= IsRusVowel(letter) ? 2 : 4;
        return true;
    }
};

bool in(const char* set, unsigned char c) {
    // strchr would find the terminator for a zero byte, hence the test of c.
    return c && std::strchr(set, static_cast<char>(c)) != nullptr;
}

// Letters before which a consonant is read soft: Е Ё И Ю Я and the soft sign.
bool softens(unsigned char c) {
    return in("\x85\xF0\x88\x9E\x9F\x9C\xEC", c);
}

void memory_error(const char* what) {
    SycMessage(SYC_ATTENTION, "Error: Memory Overfload [%s]\n", what);
}

} // namespace

// Code page 866: 2 for a capital, 1 for a small letter, 0 for anything else. Ъ also gives 0, so
// BuildLetterRecords drops it and ParseLetterMarks does not count it; the two must agree or marks
// would land on the wrong letter.
int LetterCase(unsigned char c) {
    if (c == 0x9A) return 0; // Ъ
    if ((c >= 0x80 && c <= 0x9F) || c == 0xF0) return 2;
    if ((c >= 0xA0 && c <= 0xAF) || (c >= 0xE0 && c <= 0xEF) || c == 0xF1) return 1;
    return 0;
}

void FreeAbz(RusCan* can) {
    if (can->abz) {
        // Entries run from 0 to abzCount. Those without records hold null from calloc, which free
        // accepts, so a partly built array can be released too.
        for (int i = 0; i <= can->abzCount; ++i)
            std::free(can->abz[i].par);
        std::free(can->abz);
    }
    can->abz = nullptr;
    can->abzCount = 0;
}

// Replaces earlier records with one entry per word, numbered from 1. On a failed allocation it
// reports and returns false; what was built so far stays in can until the next FreeAbz.
bool BuildLetterRecords(RusCan* can) {
    FreeAbz(can);
    const int n = can->wordCount;
    can->abz = static_cast<AbzEntry*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(AbzEntry)));
    if (!can->abz) {
        memory_error("RusCan->Abz");
        return false;
    }
    // Set before the words are filled, so that FreeAbz covers all entries even after a failure in
    // the loop.
    can->abzCount = n;
    for (int w = 1; w <= n; ++w) {
        char kept[kWordTextSize];
        size_t k = 0;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(can->words[w]); *p;
             ++p)
            if ((LetterCase(*p) != 0 || *p == '<' || *p == '>') && k + 1 < sizeof kept)
                kept[k++] = static_cast<char>(*p);
        kept[k] = 0;
        AbzEntry& e = can->abz[w];
        // k counts letters and marks together, so there is room for every letter, and the extra
        // record keeps the size above zero for an empty word.
        e.par = static_cast<LetterRecord*>(std::calloc(k + 1, sizeof(LetterRecord)));
        if (!e.par) {
            memory_error("RusCan->Abz.Par.W");
            return false;
        }
        LetterReader r;
        r.start(kept);
        int count = 0;
        while (r.next()) {
            LetterRecord& rec = e.par[count];
            rec.letter = r.letter;
            rec.kind = static_cast<uint8_t>(r.kind);
            rec.position = count;
            rec.word = w;
            // Only a letter with marks of its own enters here. The '<' count goes into the low
            // four bits of e.marks and the '>' count into the next four.
            if (r.flags & 8) {
                if (r.less) {
                    rec.flags |= kLetterStressed;
                    e.marks |= static_cast<uint32_t>(r.less & 0x0F);
                }
                if (r.greater) {
                    rec.flags2 |= kLetterAccented;
                    e.marks |= static_cast<uint32_t>(r.greater & 0x0F) << 4;
                }
            }
            // Whatever is not a vowel counts as a consonant here, the soft sign and ъ included.
            rec.flags |= IsRusVowel(rec.letter) ? kLetterVowel : kLetterConsonant;
            if (in("\x97\x99\x89", rec.letter)) rec.flags |= kLetterSoft;          // Ч Щ Й
            if (in("\x81\x84\x83\x82\x86\x87\x89", rec.letter)) rec.flags |= kLetterVoiced;
            if (in("\x8F\x92\x8A\x91\x94\x98\x97\x99\x95\x96", rec.letter))
                rec.flags |= kLetterVoiceless;
            if (in("\x8D\x8C\x90\x8B", rec.letter)) rec.flags |= kLetterSonorant;
            // Softness is known only from the following letter, so the record before is updated
            // one step late.
            if (count > 0 && softens(rec.letter) && (e.par[count - 1].flags & kLetterConsonant))
                e.par[count - 1].flags |= kLetterSoft;
            ++count;
        }
        e.count = static_cast<uint8_t>(count);
        // A final soft sign is passed over: the letter before it gets the flag.
        for (int i = count - 1; i >= 0; --i)
            if (e.par[i].kind != 2) {
                e.par[i].flags |= kLetterLast;
                break;
            }
        // Stress distances against the latest marked vowel, then the
        // vowels before the last one against it.
        int n = 0, ref = -1, lastRefRecord = -1;
        // Inside this block n numbers the vowels and hides the word count. A word with no marked
        // vowel keeps distance 0 throughout.
        for (int i = 0; i < count; ++i) {
            LetterRecord& rec = e.par[i];
            if (!(rec.flags & kLetterVowel)) continue;
            if ((rec.flags & kLetterStressed) || (rec.flags2 & kLetterAccented)) {
                ref = n;
                lastRefRecord = i;
            }
            if (ref >= 0) rec.distance = static_cast<int8_t>(n - ref);
            ++n;
        }
        // The second pass overwrites every vowel before the last marked one. With five vowels, the
        // second and fourth marked, the first pass gives 0, 0, 1, 0, 1 and this one turns it into
        // -3, -2, -1, 0, 1.
        if (lastRefRecord >= 0) {
            int v = 0;
            for (int i = 0; i < lastRefRecord; ++i)
                if (e.par[i].flags & kLetterVowel) ++v;
            int m = 0;
            for (int i = 0; i < lastRefRecord; ++i)
                if (e.par[i].flags & kLetterVowel) e.par[i].distance = static_cast<int8_t>(m++ - v);
        }
    }
    return true;
}

// Attaches each group to the letter before it by counting letters exactly as BuildLetterRecords
// kept them. Stress signs and other characters are stepped over, and so is a '[' ahead of the
// first letter. Without records, or with a word number out of range, nothing happens.
void ParseLetterMarks(RusCan* can, int word, const char* text) {
    if (!can->abz || word < 1 || word > can->abzCount) return;
    AbzEntry& e = can->abz[word];
    int letter = -1;
    for (const char* p = text; *p;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (LetterCase(c) != 0) {
            ++letter;
            ++p;
            continue;
        }
        if (c != '[' || letter < 0) {
            ++p;
            continue;
        }
        // A run of groups "[" letter number "]" after the letter.
        while (*p == '[') {
            const char kindChar = p[1];
            // If the text ends right after '[', q must stop on the terminator and not step beyond
            // it.
            const char* q = p + (kindChar ? 2 : 1);
            bool negative = false;
            if (*q == '-') {
                negative = true;
                ++q;
            }
            long v = 0;
            int digits = 0;
            while (*q >= '0' && *q <= '9') {
                // Digits past this limit are consumed but not added, so v cannot overflow.
                if (v < 100000) v = v * 10 + (*q - '0');
                ++q;
                ++digits;
            }
            if (*q != ']' || !digits) break;
            if (negative) v = -v;
            // A group behind a letter that has no record is read and dropped.
            if (letter < e.count) {
                LetterRecord& rec = e.par[letter];
                if (kindChar == 'e') {
                    rec.energy = static_cast<uint8_t>(v);
                } else if (kindChar == 'l') {
                    rec.length = static_cast<uint8_t>(v);
                } else if (kindChar == 't' && rec.pitchCount < 3) {
                    // At most three targets are kept, in text order. The value passes through a
                    // byte: -5 becomes 251 and is stored as -5 again.
                    rec.pitch[rec.pitchCount++] = static_cast<int8_t>(static_cast<uint8_t>(v));
                }
            }
            p = q + 1;
        }
    }
}

} // namespace rus
