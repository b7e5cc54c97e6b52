// The ending rule of stress (RusStressEndings.h).
#include "russian/RusStressEndings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RusDataReaders.h"
#include "engcommon/PrebuiltBlock.h"
#include "engcommon/StaticFile.h"
#include "russian/RusData.h"
#include "russian/RusText.h"
#include "syk/SycMessage.h"

namespace rus {
namespace {

// Finds the stressed vowel of a word from its ending, with a sorted table that comes from a text
// file or its prebuilt block. ReadStressEndings stores the table, going through
// ParseStressEndings, StressLineFields and PackStressRecord when the text has to be parsed.
// RuleStressVowel hands the stored table to StressEndingVowel, which asks Find for ever shorter
// endings. Records must stand in strictly rising byte order of their keys, because Find is a
// binary search.
constexpr size_t kKeySize = kStressEndingMax + 1; // ending and vowels

// Lower-case letters lie in two blocks of the code page, hence two offsets: 0x8F goes to 0xAF, but
// 0x90 to 0xE0.
unsigned char Lower(unsigned char c) {
    if (c >= 0x80 && c <= 0x8F) return static_cast<unsigned char>(c + 0x20);
    if (c >= 0x90 && c <= 0x9F) return static_cast<unsigned char>(c + 0x50);
    if (c == 0xF0) return 0xF1;
    return c;
}

// The record of `key` (ending and vowels), or null.
const uint8_t* Find(const uint8_t* table, int count, const uint8_t* key) {
    int low = 0, high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const uint8_t* r = table + kStressRecordSize * static_cast<size_t>(middle);
        const int c = std::memcmp(r, key, kKeySize);
        if (c == 0) return r;
        if (c < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Returns 0 so that ReadStressEndings can pass it on as its own failure result.
int Bad(SycStad entry, int line, const char* why) {
    SycMessage(SYC_ATTENTION, "File %s, line %d: %s\n", entry.name(), line, why);
    entry.setState(SYC_STAD_FAILED);
    return 0;
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal as "%d" reads it (sign, digits, clamped as strtol, kept in an
// int); false without a digit.
bool Decimal(const char*& p, int* out) {
    while (Blank(*p))
        ++p;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    *out = static_cast<int>(v);
    p = end;
    return true;
}

} // namespace

// Returns how many fields were found: 3 for a proper line, 4 when more text follows, 1 or 2 when a
// number is missing, -1 for a blank line.
int StressLineFields(const char* line, char ending[16], int* vowels, int* fromLast) {
    const char* p = line;
    while (Blank(*p))
        ++p;
    if (*p == 0) return -1;
    size_t n = 0;
    while (n < 15 && *p != 0 && !Blank(*p))
        ending[n++] = *p++;
    ending[n] = 0;
    if (!Decimal(p, vowels)) return 1;
    if (!Decimal(p, fromLast)) return 2;
    while (Blank(*p))
        ++p;
    return *p != 0 ? 4 : 3;
}

// Gives the vowel counted from 1, or 0 for a word without vowels. Only the first 128 bytes of a
// longer word are considered.
int StressEndingVowel(const uint8_t* table, int count, const char* word) {
    unsigned char low[128];
    size_t length = 0;
    int vowels = 0;
    for (const char* p = word; *p && length < sizeof low; ++p) {
        low[length] = Lower(static_cast<unsigned char>(*p));
        vowels += IsRusVowel(low[length]);
        ++length;
    }
    if (vowels == 0) return 0;
    if (table && count > 0) {
        // Words with kStressVowelBucket vowels or more share the last bucket.
        const int bucket = vowels < kStressVowelBucket ? vowels : kStressVowelBucket;
        const size_t longest = length < kStressEndingMax ? length : kStressEndingMax;
        // The last round has k = 0, the empty ending, whose record serves any word of that bucket
        // without a longer match.
        for (size_t k = longest + 1; k-- > 0;) {
            uint8_t key[kKeySize] = {};
            std::memcpy(key, low + length - k, k);
            key[kStressEndingMax] = static_cast<uint8_t>(bucket);
            if (const uint8_t* r = Find(table, count, key)) {
                const int fromLast = r[kKeySize];
                // fromLast counts back from the last vowel: 3 vowels and a value of 1 give vowel
                // 2. A place the word does not have ends the search, and the middle rule below
                // decides.
                if (fromLast < vowels) return vowels - fromLast;
                break;
            }
        }
    }
    // The middle vowel, the earlier one for an even number: 3 gives 2, 4 gives 2, 5 gives 3.
    return (vowels - 1) / 2 + 1;
}

int RuleStressVowel(const char* word) {
    const uint8_t* t = TableAt(Tables().stressEndings);
    // Without a table the middle rule still gives an answer.
    if (!t) return StressEndingVowel(nullptr, 0, word);
    return StressEndingVowel(t + kHeadSize, static_cast<int>(get32(t + 4)), word);
}

bool PackStressRecord(const char* ending, int vowels, int fromLast, uint8_t* record) {
    const size_t n = std::strlen(ending);
    if (n > kStressEndingMax || vowels < 1 || vowels > kStressVowelBucket || fromLast < 0 ||
        fromLast > 255)
        return false;
    // The zero padding is part of the key, since memcmp compares the full width of the ending.
    std::memset(record, 0, kStressRecordSize);
    std::memcpy(record, ending, n);
    record[kStressEndingMax] = static_cast<uint8_t>(vowels);
    record[kKeySize] = static_cast<uint8_t>(fromLast);
    return true;
}

bool ParseStressEndings(FILE* file, int lines, std::vector<uint8_t>& table, int* badLine,
                        const char** why) {
    table.assign(kHeadSize + kStressRecordSize * static_cast<size_t>(lines + 1), 0);
    uint8_t* records = table.data() + kHeadSize;
    int count = 0, number = 0;
    char line[120];
    auto bad = [&](const char* reason) {
        *badLine = number;
        *why = reason;
        return false;
    };
    while (ReadLine(line, file)) {
        ++number;
        if (line[0] == 0 || line[0] == ';') continue;
        char ending[16];
        int vowels = 0, fromLast = 0;
        // The test against `lines` also keeps records from being written past the space reserved
        // above.
        if (count >= lines || StressLineFields(line, ending, &vowels, &fromLast) != 3)
            return bad("not ENDING VOWELS FROM-LAST");
        uint8_t* r = records + kStressRecordSize * static_cast<size_t>(count);
        // `#` stands for the empty ending. Its key begins with zeros, so its lines must come
        // before those of other endings.
        if (!PackStressRecord(std::strcmp(ending, "#") == 0 ? "" : ending, vowels, fromLast, r))
            return bad("ending, vowels or place out of range");
        // Equal keys are refused too, so a pair of ending and vowel count has one record.
        if (count > 0 && std::memcmp(r - kStressRecordSize, r, kKeySize) >= 0)
            return bad("not in order");
        ++count;
    }
    table.resize(kHeadSize + kStressRecordSize * static_cast<size_t>(count));
    // Size and count are stored low byte first, as get32 reads them.
    const auto size = static_cast<uint32_t>(table.size());
    for (int i = 0; i < 4; ++i) {
        table[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
        table[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(count >> (8 * i));
    }
    return true;
}

// Bounds the count before walking the records, then tests the vowel range and key order that
// parsing enforces. fromLast is left unchecked because StressEndingVowel handles a place beyond
// the word.
bool StressTableSound(const uint8_t* table, size_t size) {
    if (size < kHeadSize || get32(table) != size) return false;
    const uint32_t count = get32(table + 4);
    if (count > static_cast<uint32_t>(kStressRecordsMax) ||
        size != kHeadSize + kStressRecordSize * static_cast<size_t>(count))
        return false;
    const uint8_t* r = table + kHeadSize;
    for (uint32_t i = 0; i < count; ++i, r += kStressRecordSize) {
        if (r[kStressEndingMax] < 1 || r[kStressEndingMax] > kStressVowelBucket) return false;
        if (i > 0 && std::memcmp(r - kStressRecordSize, r, kKeySize) >= 0) return false;
    }
    return true;
}

// Returns 1 with the table in place, or 0 once Bad has marked the entry failed. A prebuilt block
// that cannot be used only leads to the parse below.
int ReadStressEndings(int zone, SycStad entry, void* role) {
    (void)role;
    {
        // Mapped, not read: with a good prebuilt block the text is only
        // hashed. A damaged block costs the parse, not the rule: the text is
        // sound.
        eng::MappedText text;
        if (!text.open(entry.name())) return Bad(entry, 0, "cannot be read");
        switch (eng::load_prebuilt_entry(zone, entry, text.text(), kStressBlockTag)) {
        case 1: {
            const uint8_t* t = SycStaticPtr(zone, entry.handle());
            if (StressTableSound(t, get32(t))) return 1;
            // The rejected block is released and its handle cleared before the parse stores a new
            // one.
            SycStaticDataFree(zone, entry.handle());
            entry.setHandle(0);
            SycMessage(SYC_ATTENTION, "File %s: its prebuilt block holds a bad table; the text is parsed\n",
                       entry.name());
            break;
        }
        case 0:
            SycMessage(SYC_ATTENTION, "File %s: its prebuilt block is damaged; the text is parsed\n",
                       entry.name());
            break;
        default:
            break;
        }
    }
    const int lines = CountLines(entry);
    if (lines > kStressRecordsMax) return Bad(entry, lines, "too many lines");
    FILE* f = std::fopen(entry.name(), "rb");
    if (!f) return Bad(entry, 0, "cannot be read");
    std::vector<uint8_t> table;
    int badLine = 0;
    const char* why = "";
    const bool parsed = ParseStressEndings(f, lines, table, &badLine, &why);
    // Closed before the result is tested, so a failed parse does not leave the file open.
    std::fclose(f);
    if (!parsed) return Bad(entry, badLine, why);
    const uint32_t off = eng::store_static_block(zone, table);
    if (!off) return Bad(entry, 0, "no memory for it");
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

} // namespace rus
