// The grammatical lexicon (see GramLexicon.h): its reader into static data
// and its bisection look-up.
#include "bgra/GramLexicon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "syk/SycMessage.h"

// Loads the word list into one static block and finds a word's class set in it by bisection.
// LexiconLoad reads the file behind a count word and has LexiconDamage check it before marking the
// entry loaded. LexiconOf then turns a loaded entry into a view, which LexiconLookup searches
// within the limit set by Records. The search relies on the byte order that LexiconDamage
// verifies, so a block that skips the loader must already be sorted.
#define SYC_SOURCE "lang/brazilian-grammar/GramLexicon.cpp"

namespace {

// Assembles the number byte by byte, so it works at any alignment and on any host byte order.
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Records the look-up may search: count - 1, and never more than the block holds.
size_t Records(const GramLexicon& lex) {
    // A missing block or one too short for its count gives 0 records, and the search then reads
    // nothing.
    if (lex.block == nullptr || lex.size < 4) return 0;
    const uint32_t count = Load32(lex.block);
    const size_t stored = (lex.size - 4) / GRA_LEXICON_RECORD;
    // The stored count is one too high: a 270-byte file has 10 records and count 11. A count of 0
    // is caught so that the subtraction cannot wrap.
    const size_t listed = count > 0 ? count - 1 : 0;
    return listed < stored ? listed : stored;
}

bool Blank(uint8_t c) {
    return c == ' ';
}

} // namespace

const char* LexiconDamage(const uint8_t* records, size_t size) {
    if (size == 0) return "empty";
    if (size % GRA_LEXICON_RECORD != 0) return "not a whole number of 27-byte records";
    std::string_view before;
    for (size_t at = 0; at < size; at += GRA_LEXICON_RECORD) {
        const uint8_t* rec = records + at;
        int end = 0;
        while (end < GRA_LEXICON_RECORD && !Blank(rec[end]) && rec[end] != 0 && rec[end] != '\n')
            ++end;
        // The length test comes first so that `rec[end + 1]` stays inside the record. Together
        // with the newline required in the last byte, it limits a word to 24 characters.
        if (end == 0 || end + 2 > GRA_LEXICON_RECORD || !Blank(rec[end]) || rec[end + 1] < '0' ||
            rec[end + 1] > '9')
            return "a record is not a word, a blank and its class number";
        if (rec[GRA_LEXICON_RECORD - 1] != '\n') return "a record does not end its line";
        const std::string_view word(reinterpret_cast<const char*>(rec), static_cast<size_t>(end));
        // The look-up bisects: a record out of order hides others.
        if (at > 0 && word.compare(before) < 0) return "records out of order";
        before = word;
    }
    return nullptr;
}

uint32_t LexiconLookup(const GramLexicon& lex, std::string_view key) {
    const long n = static_cast<long>(Records(lex));
    // Both bounds lie outside the unsearched range and are never read themselves. With 10 records
    // the first probe is (-1 + 10) / 2 = 4; with none the loop does not run.
    long low = -1, high = n;
    while (high - low > 1) {
        const long middle = (low + high) / 2;
        const uint8_t* rec = lex.block + 4 + static_cast<size_t>(middle) * GRA_LEXICON_RECORD;
        int end = 0;
        while (end < GRA_LEXICON_RECORD && !Blank(rec[end]) && rec[end] != 0 && rec[end] != '\n' &&
               rec[end] != '\r')
            ++end;
        std::string_view word(reinterpret_cast<const char*>(rec), static_cast<size_t>(end));
        const int c = key.compare(word); // char_traits<char> compares as unsigned bytes
        if (c == 0) {
            int i = end;
            while (i < GRA_LEXICON_RECORD && Blank(rec[i]))
                ++i;
            // The digits form a bit set: a record "casa 5" gives 1 + 4, noun or adjective. A
            // stored 0 looks the same to the caller as an absent word.
            uint32_t value = 0;
            while (i < GRA_LEXICON_RECORD && rec[i] >= '0' && rec[i] <= '9')
                value = value * 10 + static_cast<uint32_t>(rec[i++] - '0');
            return value;
        }
        if (c < 0)
            high = middle;
        else
            low = middle;
    }
    return 0;
}

int LexiconLoad(int zone, SycStad entry, void*) {
    // Marked failed first, so each early return below leaves the entry in that state.
    entry.setState(SYC_STAD_FAILED);
    FILE* f = std::fopen(entry.name(), "rb");
    if (f == nullptr) {
        SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, " Lexique file open %s impossible\n", entry.name());
        return 0;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // The upper limit keeps the size plus the 4 count bytes within a signed 32-bit number.
    if (size < 0 || size > 0x7FFFFFF0L || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, " Lexique file open %s impossible\n", entry.name());
        return 0;
    }
    const uint32_t off = SycStaticDataMalloc(zone, static_cast<size_t>(size) + 4);
    if (off == 0) {
        std::fclose(f);
        SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, "impossible memory allocation for lexique\n");
        return 0;
    }
    uint8_t* block = SycStaticPtr(zone, off);
    // The division drops a partial last record, but LexiconDamage rejects such a file below, as it
    // does an empty one.
    const uint32_t count = static_cast<uint32_t>(size / GRA_LEXICON_RECORD + 1);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<uint8_t>(count >> (8 * i));
    const size_t got = std::fread(block + 4, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    if (got != static_cast<size_t>(size)) {
        SycStaticDataFree(zone, off);
        SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, " Lexique file open %s impossible\n", entry.name());
        return 0;
    }
    // Runs before the handle is stored, so a rejected block is freed without the entry ever
    // pointing to it.
    if (const char* why = LexiconDamage(block + 4, static_cast<size_t>(size))) {
        SycStaticDataFree(zone, off);
        SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, " Lexique file %s is damaged: %s\n", entry.name(), why);
        return 0;
    }
    // The handle is set before the state, since LexiconOf takes a loaded state to mean that the
    // data can be reached.
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

GramLexicon LexiconOf(SycStad entry) {
    if (!entry || entry.state() != SYC_STAD_LOADED || entry.handle() == 0) return {};
    const uint8_t* block = entry.data();
    if (block == nullptr) return {};
    const uint32_t count = Load32(block);
    const size_t records = count > 0 ? count - 1 : 0;
    // The size is worked out from the count, which LexiconLoad derived from the file size: count
    // 11 gives 4 + 10 * 27 = 274 bytes.
    return {block, 4 + records * GRA_LEXICON_RECORD};
}

// Here the caller's size is independent of the count, so Records can limit a count that is too
// large for the block. The view does not own the block, which must outlive it.
GramLexicon LexiconOfBlock(const uint8_t* block, size_t size) {
    return {block, size};
}
