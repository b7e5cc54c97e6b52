// The lexicon's four file readers and the record search (see
// LexiconStore.h). The text files are parsed with the widths the format
// fixes (%d, %hd, %ld) and every value is range-checked as it is stored.
#include "engcommon/LexiconStore.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "engcommon/CheckMark.h"
#include "engcommon/LexCoder.h"
#include "engcommon/StaticFile.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

constexpr uint32_t kRecordsMax = 0x7FFFFFF0u; // offsets are signed 32-bit

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Bumped by every load of a table, so the lookups kept of tables that were
// loaded anew (at the same place, perhaps) are not taken for theirs.
std::atomic<uint32_t> gTableLoads{0};

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int fail(SycStad entry) {
    entry.setState(SYC_STAD_FAILED);
    return 0;
}

FILE* open_file(SycStad entry, const char* mode) {
    FILE* f = std::fopen(entry.name(), mode);
    if (!f) SycMessage(SYC_ATTENTION, "EXCEPT: Erreur ouverture fichier %s\n", entry.name());
    return f;
}

// Copies `bytes` into a new block of the zone and marks the entry loaded.
int store(int zone, SycStad entry, const std::vector<uint8_t>& bytes) {
    const uint32_t off = SycStaticDataMalloc(zone, bytes.empty() ? 1 : bytes.size());
    if (off == 0) {
        SycMessage(SYC_ATTENTION,
                   "EXCEPT: Erreur reservation memoire statique pour le fichier des exceptions "
                   "de %s\n",
                   entry.name());
        return fail(entry);
    }
    if (!bytes.empty()) std::memcpy(SycStaticPtr(zone, off), bytes.data(), bytes.size());
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

void report_bad(SycStad entry, const char* what) {
    SycMessage(SYC_ATTENTION, "%s: %s\n", entry.name(), what);
}

// The loaded tables as spans, each checked against its own size; empty
// when a table is missing or damaged.
struct LexView {
    const uint8_t* records = nullptr;
    uint32_t recordsSize = 0;
    uint16_t totals[LEX_SYMBOLS] = {};
    const uint8_t* counts = nullptr; // n + 1 entries
    int32_t lastLength = -1;         // n
    const uint8_t* offsets = nullptr;
    uint32_t offsetCount = 0;

    int32_t count(int k) const { return static_cast<int32_t>(get32(counts + 4 * k)); }
    int32_t offset(uint32_t g) const { return static_cast<int32_t>(get32(offsets + 4 * g)); }
};

bool view_of(const LexiconFiles& lex, LexView& v) {
    uint8_t* base = SycStaticBase(lex.zone);
    if (!base || !lex.records || !lex.totals || !lex.groups || !lex.offsets) return false;
    v.records = base + lex.records + 4;
    v.recordsSize = get32(base + lex.records);
    for (int s = 0; s < LEX_SYMBOLS; ++s) {
        const uint8_t* p = base + lex.totals + 2 * s;
        v.totals[s] = static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    if (!lex_totals_valid(LexTotals(v.totals))) return false;
    v.lastLength = static_cast<int32_t>(get32(base + lex.groups));
    v.counts = base + lex.groups + 4;
    v.offsetCount = get32(base + lex.offsets);
    v.offsets = base + lex.offsets + 4;
    return v.lastLength >= 0;
}

// Where the records of key length k end: the first record of the next key
// length that has groups, else the end of the file.
uint32_t region_end(const LexView& v, int k, uint32_t firstGroup, uint32_t start) {
    uint32_t g = firstGroup;
    for (int len = k; len <= v.lastLength; ++len) {
        const int32_t c = v.count(len);
        if (c < 0) continue;
        if (len > k && c > 0 && g < v.offsetCount) {
            const int32_t o = v.offset(g);
            if (o > 0 && static_cast<uint32_t>(o) > start && static_cast<uint32_t>(o) <= v.recordsSize)
                return static_cast<uint32_t>(o);
            return v.recordsSize;
        }
        g += static_cast<uint32_t>(c);
    }
    return v.recordsSize;
}

// A record at `at` that lies wholly before `end` and holds a k-byte key.
bool record_ok(const LexView& v, uint32_t at, uint32_t end, int k) {
    if (at >= end) return false;
    const uint32_t len = v.records[at];
    return len >= static_cast<uint32_t>(k) + 1 && at + len <= end;
}

// The record holding `key`, or -1.
int64_t find_record(const LexView& v, const std::vector<uint8_t>& key) {
    const int k = static_cast<int>(key.size());
    if (k > LEX_KEY_MAX || k < 1 || k > v.lastLength || v.count(k) < 0) return -1;
    uint64_t first = 0;
    for (int len = 0; len < k; ++len)
        if (v.count(len) > 0) first += static_cast<uint32_t>(v.count(len));
    const uint32_t groups = static_cast<uint32_t>(v.count(k));
    if (groups == 0 || first + groups > v.offsetCount) return -1;
    const uint32_t g0 = static_cast<uint32_t>(first);
    auto group_at = [&](uint32_t g, uint32_t* at) {
        const int32_t o = v.offset(g);
        if (o < 0 || static_cast<uint32_t>(o) >= v.recordsSize) return false;
        *at = static_cast<uint32_t>(o);
        return v.records[*at] >= static_cast<uint32_t>(k) + 1 &&
               *at + v.records[*at] <= v.recordsSize;
    };
    uint32_t at;
    if (!group_at(g0, &at)) return -1;
    for (uint32_t g = g0 + 1; g < g0 + groups && v.records[at + 1] < key[0]; ++g) {
        uint32_t next;
        if (!group_at(g, &next)) return -1;
        if (v.records[next + 1] > key[0]) break;
        at = next;
    }
    const uint32_t end = region_end(v, k, g0, at);
    if (!record_ok(v, at, end, k)) return -1;
    // Levels 1 to 3: skip records by their lengths while the key byte of the
    // level is smaller, within the run of the level above.
    uint32_t runEnd = end;
    for (int level = 0; level < 3 && level < k; ++level) {
        while (record_ok(v, at, runEnd, k) && v.records[at + 1 + level] < key[level])
            at += v.records[at];
        if (!record_ok(v, at, runEnd, k) || v.records[at + 1 + level] != key[level]) return -1;
        uint32_t stop = at;
        while (record_ok(v, stop, runEnd, k) && v.records[stop + 1 + level] == key[level])
            stop += v.records[stop];
        runEnd = stop;
    }
    for (; record_ok(v, at, runEnd, k); at += v.records[at])
        if (std::memcmp(v.records + at + 1, key.data(), static_cast<size_t>(k)) == 0) return at;
    return -1;
}

// Parses the whitespace-separated integers of a text as fscanf's "%ld"
// reads them one after another (C locale: blanks skipped, an optional
// sign, then digits); false at a token that is not one or lies outside
// `lo`..`hi`. In one pass over the mapped file: the offsets are hundreds
// of numbers at every init.
bool read_integers(std::string_view text, long lo, long hi, std::vector<long>& out, size_t limit) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && space(text[i]))
            ++i;
        if (i == n) return true;
        const bool minus = text[i] == '-';
        if (text[i] == '-' || text[i] == '+') ++i;
        if (i == n || text[i] < '0' || text[i] > '9') return false;
        // Held below 2^47 (far past any bound), so it cannot overflow.
        uint64_t value = 0;
        bool big = false;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (!big) value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            big = big || value > (uint64_t{1} << 47);
        }
        const int64_t v = minus ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        if (big || v < lo || v > hi || out.size() >= limit) return false;
        out.push_back(static_cast<long>(v));
    }
}

} // namespace

int load_lexicon_bytes(int zone, SycStad entry, void*) {
    ++gTableLoads;
    FILE* f = open_file(entry, "rb");
    if (!f) return fail(entry);
    std::vector<uint8_t> bytes(4);
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<uint64_t>(st.st_size) <= kRecordsMax) {
        // Mapped in place behind its size: no copy, pages shared between
        // engines and read only where words are looked up.
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        if (const uint32_t off = SycStaticDataMapFile(zone, ::fileno(f), size, 4); off != 0) {
            std::fclose(f);
            put32(SycStaticPtr(zone, off), static_cast<uint32_t>(size));
            entry.setHandle(off);
            entry.setState(SYC_STAD_LOADED);
            return 1;
        }
        bytes.reserve(4 + static_cast<size_t>(size));
    }
    uint8_t buf[65536];
    size_t n;
    bool tooBig = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (bytes.size() - 4 + n > kRecordsMax) {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    const bool error = std::ferror(f);
    std::fclose(f);
    if (error || tooBig) {
        report_bad(entry, error ? "read error" : "file too large");
        return fail(entry);
    }
    put32(bytes.data(), static_cast<uint32_t>(bytes.size() - 4));
    return store(zone, entry, bytes);
}

int load_lexicon_totals(int zone, SycStad entry, void*) {
    ++gTableLoads;
    FILE* f = open_file(entry, "r");
    if (!f) return fail(entry);
    std::vector<uint8_t> bytes(2 * LEX_SYMBOLS);
    uint16_t t[LEX_SYMBOLS];
    bool ok = true;
    for (int s = 0; s < LEX_SYMBOLS && ok; ++s) {
        int value;
        ok = std::fscanf(f, "%d ", &value) == 1 && value >= 0 && value <= 0xFFFF;
        if (ok) t[s] = static_cast<uint16_t>(value);
    }
    std::fclose(f);
    if (!ok || !lex_totals_valid(LexTotals(t))) {
        report_bad(entry, "not 258 non-decreasing counts with a total below 16384");
        return fail(entry);
    }
    for (int s = 0; s < LEX_SYMBOLS; ++s) {
        bytes[2 * s] = static_cast<uint8_t>(t[s]);
        bytes[2 * s + 1] = static_cast<uint8_t>(t[s] >> 8);
    }
    return store(zone, entry, bytes);
}

int load_group_counts(int zone, SycStad entry, void*) {
    ++gTableLoads;
    FILE* f = open_file(entry, "r");
    if (!f) return fail(entry);
    short n = -1;
    bool ok = std::fscanf(f, "%hd ", &n) == 1 && n >= 0;
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.resize(4 + 4 * (static_cast<size_t>(n) + 1));
        put32(bytes.data(), static_cast<uint32_t>(n));
        for (int k = 0; k <= n && ok; ++k) {
            long value;
            ok = std::fscanf(f, "%ld", &value) == 1 && value >= 0 && value <= INT32_MAX;
            if (ok) put32(bytes.data() + 4 + 4 * k, value == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value));
        }
    }
    std::fclose(f);
    if (!ok) {
        report_bad(entry, "not a count n and n + 1 group counts");
        return fail(entry);
    }
    return store(zone, entry, bytes);
}

int load_group_offsets(int zone, SycStad entry, void*) {
    ++gTableLoads;
    MappedText file;
    if (!file.open(entry.name())) {
        SycMessage(SYC_ATTENTION, "EXCEPT: Erreur ouverture fichier %s\n", entry.name());
        return fail(entry);
    }
    std::vector<long> values;
    if (!read_integers(file.text(), 0, INT32_MAX, values, kRecordsMax / 4)) {
        report_bad(entry, "not a list of offsets");
        return fail(entry);
    }
    std::vector<uint8_t> bytes(4 + 4 * values.size());
    put32(bytes.data(), static_cast<uint32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        put32(bytes.data() + 4 + 4 * i, static_cast<uint32_t>(values[i]));
    return store(zone, entry, bytes);
}

namespace {

// Whether a record starts at `o` (the chain is known to be whole).
bool record_starts_at(const LexView& v, uint32_t o) {
    uint32_t at = 0;
    while (at < o)
        at += v.records[at];
    return at == o;
}

// The records chained by their lengths to the end of the file, and the
// group offsets met on the way in their order (they must increase, so one
// pass over both does, without a map of the record starts). The faults
// are reported in the order of the checks: the chain, the group counts,
// then the first offset that is wrong.
const char* walk_damage(const LexView& v) {
    if (v.recordsSize == 0) return "the records file is empty";
    uint32_t g = 0;   // next offset
    int k = 0;        // its key length
    int64_t left = 0; // offsets still to come of key length k
    auto next_length = [&]() {
        while (left <= 0 && k <= v.lastLength) {
            left = v.count(k) > 0 ? v.count(k) : 0;
            if (left == 0) ++k;
        }
    };
    next_length();
    int32_t before = -1;
    const char* offsetFault = nullptr;
    auto pending = [&]() { // offset g was passed by the chain, or lies outside the file
        const int32_t o = v.offset(g);
        if (o >= 0 && static_cast<uint32_t>(o) < v.recordsSize && o <= before &&
            record_starts_at(v, static_cast<uint32_t>(o)))
            return "the offsets are not increasing";
        return "an offset is not the start of a record";
    };
    uint32_t at = 0;
    while (at < v.recordsSize) {
        const uint32_t len = v.records[at];
        if (len < 2 || len > v.recordsSize - at) return "a record runs past the records file";
        while (offsetFault == nullptr && g < v.offsetCount) {
            const int32_t o = v.offset(g);
            if (o >= 0 && static_cast<uint32_t>(o) > at && static_cast<uint32_t>(o) < v.recordsSize)
                break; // further on
            if (o < 0 || static_cast<uint32_t>(o) != at) {
                offsetFault = pending();
                break;
            }
            if (o <= before) { // the record just passed, again
                offsetFault = "the offsets are not increasing";
                break;
            }
            if (len < static_cast<uint32_t>(k) + 1) {
                offsetFault = "a group's record is shorter than its key";
                break;
            }
            before = o;
            ++g;
            if (--left == 0) {
                ++k;
                next_length();
            }
        }
        at += len;
    }
    uint64_t groups = 0;
    for (int n = 0; n <= v.lastLength; ++n)
        if (v.count(n) > 0) groups += static_cast<uint32_t>(v.count(n));
    if (groups != v.offsetCount) return "the group counts do not match the number of offsets";
    if (offsetFault == nullptr && g < v.offsetCount) offsetFault = pending();
    return offsetFault;
}

int checked_reader(int, SycStad entry, void*) {
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

} // namespace

const char* lex_damage(const LexiconFiles& lex, const char* const paths[4], int64_t settleNs) {
    LexView v;
    if (!view_of(lex, v)) return "a table is missing or its totals are not valid";
    // The tagger and the transcriber load the same four files: the walk over
    // the records (every page of the file) is made once per run, and an
    // image of the run keeps the mark of it.
    char name[96];
    std::snprintf(name, sizeof name, "lexicon checked %u %u %u %u %u", lex.records, lex.totals,
                  lex.groups, lex.offsets, v.recordsSize);
    const SycStad mark = SycGetStad(lex.zone, SYC_STAD_NAME, name, nullptr, nullptr);
    if (mark && mark.state() == SYC_STAD_LOADED) return nullptr;
    // A mark beside the records of the four files as they are: walked sound
    // by an earlier run, and not written to since.
    CheckMarkState files;
    const bool known = paths && check_mark_of(std::span<const char* const>(paths, 4), files);
    if (!known || !check_mark_taken(files)) {
        if (const char* why = walk_damage(v)) return why;
        if (known) check_mark_leave(files, settleNs);
    }
    if (mark) SycLoadStad(checked_reader, lex.zone, mark, nullptr);
    return nullptr;
}

namespace {

// The last lookups by word. Each word of a text is looked up by the tagger
// and again by the transcriber, and common words come back all the time; a
// lookup reads the totals, walks a group's records and decodes one, a hit
// compares one word. The tables are only read once loaded; the cache holds
// the answers of one set of tables (their place, sizes and totals, and no
// table loaded since) and starts again empty when another is asked.
constexpr int kCacheSlots = 256;
constexpr size_t kCacheWord = 40;
constexpr size_t kTotalsBytes = 2 * LEX_SYMBOLS;
struct LexCacheSlot {
    bool used = false;
    bool found = false;
    char word[kCacheWord] = {};
    char text[LEX_TEXT_SIZE] = {};
};
struct LexCache {
    uint32_t loads = 0;
    const uint8_t* base = nullptr;
    LexiconFiles lex;
    uint32_t recordsSize = 0;
    uint8_t totals[kTotalsBytes] = {};
    std::vector<LexCacheSlot> slots;
    // Points the cache at these tables, emptied when they are not the last.
    void use(const LexiconFiles& l, const uint8_t* b, uint32_t size) {
        const uint8_t* t = b + l.totals;
        const uint32_t now = gTableLoads.load(std::memory_order_relaxed);
        if (!slots.empty() && loads == now && base == b && lex.zone == l.zone && lex.records == l.records &&
            lex.totals == l.totals && lex.groups == l.groups && lex.offsets == l.offsets &&
            recordsSize == size && std::memcmp(totals, t, kTotalsBytes) == 0)
            return;
        slots.assign(kCacheSlots, LexCacheSlot{});
        loads = now;
        base = b;
        lex = l;
        recordsSize = size;
        std::memcpy(totals, t, kTotalsBytes);
    }
};

const char* find_uncached(const LexiconFiles& lex, const char* word, char* text);

} // namespace

const char* lex_find(const LexiconFiles& lex, const char* word, char* text) {
    if (!word || !text) return nullptr;
    const uint8_t* base = SycStaticBase(lex.zone);
    const size_t n = std::strlen(word);
    if (!base || !lex.records || !lex.totals || !lex.groups || !lex.offsets || n >= kCacheWord)
        return find_uncached(lex, word, text);
    thread_local LexCache cache;
    cache.use(lex, base, get32(base + lex.records));
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<uint8_t>(word[i])) * 16777619u;
    LexCacheSlot& slot = cache.slots[h % kCacheSlots];
    if (slot.used && std::memcmp(slot.word, word, n + 1) == 0) {
        if (!slot.found) return nullptr;
        std::memcpy(text, slot.text, std::strlen(slot.text) + 1);
        return text;
    }
    const char* got = find_uncached(lex, word, text);
    const size_t t = got ? std::strlen(got) : 0;
    if (t >= LEX_TEXT_SIZE) return got; // not an entry the slot can hold
    slot.used = true;
    slot.found = got != nullptr;
    std::memcpy(slot.word, word, n + 1);
    if (got) std::memcpy(slot.text, got, t + 1);
    return got;
}

namespace {

const char* find_uncached(const LexiconFiles& lex, const char* word, char* text) {
    LexView v;
    if (!view_of(lex, v)) return nullptr;
    // Kept from one lookup to the next: a word's lookup allocates nothing.
    thread_local std::vector<uint8_t> key;
    thread_local std::vector<int> tokens;
    thread_local std::string spelled;
    if (!lex_key(LexTotals(v.totals), word, key)) return nullptr;
    const int64_t at = find_record(v, key);
    if (at < 0) return nullptr;
    const uint32_t len = v.records[at];
    const std::span<const uint8_t> data(v.records + at + 1 + key.size(), len - 1 - key.size());
    if (!lex_decode(LexTotals(v.totals), data, tokens) || !lex_spell(tokens, spelled)) return nullptr;
    std::memcpy(text, spelled.c_str(), spelled.size() + 1);
    return text;
}

} // namespace

int lex_has_word(const LexiconFiles& lex, const char* word) {
    char scratch[LEX_TEXT_SIZE];
    return lex_find(lex, word, scratch) ? 1 : 0;
}

} // namespace eng
