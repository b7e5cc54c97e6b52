// The Russian data readers (RusDataReaders.h). Each allocates its table
// zeroed in the entry's zone, records the table's offset in the entry and
// marks it loaded; the type-name reader leaves its entry unloaded until the
// last group of the file, so that the kernel calls it again for the next.
// Offsets, lengths and counts read from a file are checked against the
// block they index; a file the later stages could not read fails its
// entry with a report.
#include "RusDataReaders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "russian/RusData.h"
#include "syk/SycMessage.h"

namespace rus {
namespace {

// Column marks of the parameter files in CP866. Numbers follow the single bar; the switches of the
// prosody file follow the double one.
constexpr uint8_t kBar = 0xB3;       // │
constexpr uint8_t kDoubleBar = 0xBA; // ║

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Binary mode keeps carriage returns in the text, hence the "\r" cuts in the line readers. The
// returned owner closes the file on each early return.
File open(SycStad entry) {
    return File(std::fopen(entry.name(), "rb"));
}

// Without a role the result is -1, which each reader that depends on a role turns down.
int role_of(void* role) {
    return role ? static_cast<ReaderRole*>(role)->role : -1;
}

// Writes the lowest byte first, as the get32 of the accessors expects: 300 becomes 2C 01 00 00.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A zeroed block of the zone; 0 after the report of a reader that names it.
uint32_t alloc(int zone, size_t size, SycStad entry, bool report) {
    const uint32_t off = SycStaticDataCalloc(zone, 1, size);
    if (!off && report)
        SycMessage(SYC_ATTENTION, "Can't allocate static syc data memory for %s\n", entry.name());
    return off;
}

// The handle set here is the offset that LoadDataFile returns and the loader files in its tables.
int loaded(SycStad entry, uint32_t off) {
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

int failed(SycStad entry) {
    entry.setState(SYC_STAD_FAILED);
    return 0;
}

// Returns the number of bytes read and stops at the first short piece, whether from the end of the
// file or an error. With max 100 and piece 40 the requests are 40, 40 and 20.
size_t read_all(FILE* f, uint8_t* into, size_t max, size_t piece) {
    size_t got = 0;
    while (got < max) {
        const size_t want = max - got < piece ? max - got : piece;
        const size_t n = std::fread(into + got, 1, want, f);
        got += n;
        if (n < want) break;
    }
    return got;
}

// The text after the k-th occurrence of the mark (1-based); null when the
// line has fewer.
const char* after_mark(const char* line, uint8_t mark, int k) {
    // In "a│12│34" the second mark leaves p at "34". The text runs on to the end of the line, so
    // callers rely on atoi or atof stopping at the next bar.
    const char* p = line;
    for (int i = 0; i < k; ++i) {
        p = std::strchr(p, static_cast<char>(mark));
        if (!p) return nullptr;
        ++p;
    }
    return p;
}

const char* kNoFile = "\x8D\xA5\xE2 \xE4\xA0\xA9\xAB\xA0 %s\n"; // Нет файла
// The literal is split because F is a hex digit: unsplit, the escape would swallow the first
// letter of "File".
const char* kNotFound = "\x8D" "File %s not found\n";
const char* kBadRow = "\x8F" "File %s not found\n";

} // namespace

// The buffer must hold 120 bytes. A line of more than 119 characters comes back in parts over
// several calls, which upsets callers that count lines. Returns false once nothing is left to
// read.
bool ReadLine(char* buffer, FILE* file) {
    if (!std::fgets(buffer, 120, file)) return false;
    buffer[std::strcspn(buffer, "\r")] = 0;
    buffer[std::strcspn(buffer, "\n")] = 0;
    return true;
}

// A last line without a line end still counts; one longer than 511 characters counts more than
// once. A file that can't be opened gives 0.
int CountLines(SycStad entry) {
    File f = open(entry);
    if (!f) return 0;
    char buf[512];
    int n = 0;
    while (std::fgets(buf, sizeof buf, f.get()))
        ++n;
    return n;
}

// Role 0 loads the records; role 1 builds the per-length index from that loaded table and never
// opens its own file. A record is a byte with the number of bytes after it, then the ending
// length, then the rest.
int ReadInflexion(int zone, SycStad entry, void* role) {
    if (role_of(role) == 0) {
        File f = open(entry);
        if (!f) {
            SycMessage(SYC_ATTENTION, kNoFile, entry.name());
            return 0;
        }
        const uint32_t off = alloc(zone, kInflexionSize, entry, false);
        if (!off) return 0;
        uint8_t* t = SycStaticPtr(zone, off);
        const size_t n = read_all(f.get(), t, kInflexionFileMax, kInflexionFileMax);
        // The two 0xFF bytes stop the index walk: at the end of the data it reads t[n + 1] as a
        // length, and 0xFF has to match none. kInflexionSize therefore needs two bytes more than
        // kInflexionFileMax.
        t[n] = 0xFF;
        t[n + 1] = 0xFF;
        // Every record lies within what was read: a record cut by the end
        // of the file would be read past it by the lookup.
        for (size_t o = 0; o < n;) {
            // A leading byte of 5 makes a record of 6 bytes, so the next one starts at o + 6.
            const size_t end = o + 1 + t[o];
            if (end > n) {
                SycMessage(SYC_ATTENTION, "%s: ending record at byte %zu passes the end\n",
                           entry.name(), o);
                return 0;
            }
            o = end;
        }
        return loaded(entry, off);
    }
    if (role_of(role) != 1) return 0;
    const uint8_t* t = TableAt(Tables().inflexion);
    if (!t) {
        SycMessage(SYC_ATTENTION, "%s: the inflexion table is not loaded\n", entry.name());
        return 0;
    }
    const uint32_t off = alloc(zone, kInflexionLengths * kInflexionBlockWords * 4, entry, false);
    if (!off) return 0;
    uint8_t* idx = SycStaticPtr(zone, off);
    size_t o = 0;
    // One forward pass over the records with the length falling, so f1.dat must be sorted from the
    // longest endings to the shortest. The walk never goes back: a record out of order, or one
    // more than kInflexionPerLength of a length, stays unindexed together with all that follow it.
    for (int k = kInflexionLengths - 1; k >= 0; --k) {
        uint8_t* block = idx + static_cast<size_t>(k) * kInflexionBlockWords * 4;
        int count = 0;
        while (o + 1 < kInflexionSize && t[o + 1] == k && count < kInflexionPerLength) {
            ++count;
            // count is already raised, so the first offset lands in word 2, where InflexionOffset
            // looks for position 0.
            put32(block + 4 * (count + 1), static_cast<uint32_t>(o));
            o += static_cast<size_t>(t[o]) + 1;
        }
        put32(block, static_cast<uint32_t>(count));
    }
    return loaded(entry, off);
}

// Roles 0 and 2 load the non-verb and verb endings. Roles 1 and 3 unpack the class starts from the
// head of the endings already loaded, so they must run after their partner, and they don't open
// their own file.
int ReadEndings(int zone, SycStad entry, void* role) {
    const int r = role_of(role);
    if (r == 0 || r == 2) {
        File f = open(entry);
        if (!f) {
            if (r == 0)
                SycMessage(SYC_ATTENTION, kNoFile, entry.name());
            else
                SycMessage(SYC_ATTENTION, "\x8D" "File %s not found%s\n", entry.name(), "");
            return 0;
        }
        const size_t size = r == 0 ? kNonVerbSize : kVerbSize;
        const uint32_t off = alloc(zone, size, entry, false);
        if (!off) return 0;
        uint8_t* t = SycStaticPtr(zone, off);
        const size_t n = read_all(f.get(), t, size, size);
        // The class starts are offsets into the forms: none may point past
        // what was read.
        for (int i = 0; i < kClassStarts - 1; ++i) {
            const size_t start = 2 * static_cast<size_t>(i) + 1 < n
                                     ? t[2 * i] | static_cast<size_t>(t[2 * i + 1]) << 8
                                     : 0;
            // Both the two-byte start and the place it points to must lie within the bytes read.
            // An empty file already fails at class 1.
            if (2 * static_cast<size_t>(i) + 1 >= n || start >= n) {
                SycMessage(SYC_ATTENTION, "%s: class %d starts outside the file\n", entry.name(),
                           i + 1);
                return 0;
            }
        }
        return loaded(entry, off);
    }
    if (r != 1 && r != 3) return 0;
    const uint8_t* t = TableAt(r == 1 ? Tables().nonVerbEndings : Tables().verbEndings);
    if (!t) {
        SycMessage(SYC_ATTENTION, "%s: the endings table is not loaded\n", entry.name());
        return 0;
    }
    const uint32_t off = alloc(zone, kClassStarts * 4, entry, false);
    if (!off) return 0;
    uint8_t* starts = SycStaticPtr(zone, off);
    // Pair i - 1 of the file becomes entry i, so classes count from 1: bytes 2C 01 at the head
    // give class 1 the start 300.
    for (int i = 1; i < kClassStarts; ++i)
        put32(starts + 4 * i, t[2 * (i - 1)] | static_cast<uint32_t>(t[2 * (i - 1) + 1]) << 8);
    return loaded(entry, off);
}

// Indexed by the role of the type steps in kSteps, so the two lists must keep the same order. A
// file is cut into columns by several groups: types.sub gives characters 1 to 8 of its 19 lines to
// group 1 and characters 9 to 14 to group 2.
const TypeGroup kTypeGroupsTable[8] = {
    {"types.num", 2, 1, 7},  {"types.sub", 19, 1, 8}, {"types.sub", 19, 9, 6},
    {"types.adj", 11, 1, 1}, {"types.adj", 11, 2, 4}, {"types.adj", 11, 6, 1},
    {"types.vrb", 15, 1, 14}, {"types.vrb", 15, 15, 8}};

int ReadTypeNames(int zone, SycStad entry, void* role) {
    const int g = role_of(role);
    if (g < 0 || g >= kTypeGroups) return 0;
    if (g == 0) {
        // Group 0 allocates one table for all groups and publishes the offset at once; the later
        // groups write into it and fail if it is zero.
        Tables().typeNames = alloc(zone, kTypeGroups * kTypeSlots * kTypeNameSize, entry, false);
        if (!Tables().typeNames) return 0;
    }
    if (!Tables().typeNames) return 0;
    File f = open(entry);
    if (!f) return 0;
    uint8_t* table = SycStaticPtr(zone, Tables().typeNames);
    const TypeGroup& tg = kTypeGroupsTable[g];
    for (int s = 1; s <= tg.lines; ++s) {
        char line[80];
        if (!std::fgets(line, sizeof line, f.get())) {
            SycMessage(SYC_ATTENTION, "%s: %d lines, %d needed\n", entry.name(), s - 1, tg.lines);
            return 0;
        }
        uint8_t* slot = table + kTypeNameSize * (kTypeSlots * g + s);
        const size_t len = std::strlen(line);
        const size_t from = static_cast<size_t>(tg.column - 1);
        // Column numbers start at 1. A line of 12 bytes read from column 9 leaves 4, which are
        // kept when the group allows 6; a line ending before the column gives an empty name of
        // length 0. The width has to stay below kTypeNameSize to leave room for the length byte.
        size_t n = len > from ? len - from : 0;
        if (n > static_cast<size_t>(tg.chars)) n = static_cast<size_t>(tg.chars);
        slot[0] = static_cast<uint8_t>(n);
        if (n) std::memcpy(slot + 1, line + from, n);
    }
    entry.setHandle(Tables().typeNames);
    // These are the last groups of types.num, types.sub, types.adj and types.vrb. A change to the
    // group table must be followed here, or a file would be closed too early or never.
    if (g == 0 || g == 2 || g == 5 || g == 7) entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Works in two passes: the first counts the rows to size the table, the second goes back to the
// first row and fills it.
int ReadDurations(int zone, SycStad entry, void* role) {
    (void)role;
    File f = open(entry);
    if (!f) {
        SycMessage(SYC_ATTENTION, kNotFound, entry.name());
        return 0;
    }
    char line[120];
    // Four heading lines come before the rows.
    for (int i = 0; i < 4; ++i)
        if (!std::fgets(line, sizeof line, f.get())) break;
    const long rows = std::ftell(f.get());
    int count = 0;
    while (std::fgets(line, sizeof line, f.get()))
        ++count;
    // The last line of the file is not a row: 41 lines after the heading give 40 rows.
    const int n = count > 0 ? count - 1 : 0;
    if (n == 0) {
        // Every phone would take no time.
        SycMessage(SYC_ATTENTION, "%s: no duration rows\n", entry.name());
        return 0;
    }
    std::fseek(f.get(), rows, SEEK_SET);
    const uint32_t off = alloc(zone, kHeadSize + static_cast<size_t>(n) * kDurationRowSize + 1,
                               entry, true);
    if (!off) return 0;
    uint8_t* t = SycStaticPtr(zone, off);
    put32(t, static_cast<uint32_t>(n));
    for (int i = 0; i < n && std::fgets(line, sizeof line, f.get()); ++i) {
        uint8_t* row = t + kHeadSize + kDurationRowSize * static_cast<size_t>(i);
        // The name takes two bytes, and a blank is stored as 0, so a one-letter name has 0 as its
        // second byte. The duration follows at byte 4 of the row.
        row[0] = line[0] == ' ' ? 0 : static_cast<uint8_t>(line[0]);
        row[1] = !line[0] || line[1] == ' ' ? 0 : static_cast<uint8_t>(line[1]);
        // The duration is the number after the second bar. A row without it fails the entry
        // instead of leaving a zero duration.
        const char* v = after_mark(line, kBar, 2);
        if (!v) {
            SycMessage(SYC_ATTENTION, kBadRow, entry.name());
            return failed(entry);
        }
        put32(row + 4, static_cast<uint32_t>(std::atoi(v)));
    }
    return loaded(entry, off);
}

const std::vector<ProsodyField>& ProsodyLayout() {
    static const std::vector<ProsodyField> kLayout = [] {
        std::vector<ProsodyField> l = {
            {8, 'v', 1, 0},   {8, 'v', 2, 1},   {9, 'v', 1, 2},   {9, 'v', 2, 3},
            {10, 'v', 1, 4},  {10, 'v', 2, 5},  {21, 'v', 1, 16}, {21, 'v', 2, 17},
            {21, 'v', 4, 18}, {33, 's', 1, kVowelRules}, {34, 's', 1, kConsonantRules},
            {44, 'v', 1, 19}, {45, 'v', 1, 20}, {47, 'v', 1, 21}, {50, 'v', 1, 22},
            {53, 'v', 1, 23}, {56, 'v', 1, 24}, {61, 'v', 1, 25}, {61, 'v', 2, 26},
            {61, 'v', 3, 27}, {63, 'v', 1, 28}, {65, 'v', 1, 29}, {67, 'v', 1, 30},
            {68, 'v', 1, 31}, {69, 'v', 1, 32}, {72, 'v', 1, 33}, {75, 'v', 1, 34}};
        for (int k = 0; k < 5; ++k) {
            l.push_back({19, 'v', k + 1, 6 + k});
            l.push_back({20, 'v', k + 1, 11 + k});
            l.push_back({23, 's', k + 1, k});
        }
        return l;
    }();
    return kLayout;
}

int ReadProsodyParams(int zone, SycStad entry, void* role) {
    (void)role;
    const uint32_t off = alloc(zone, kProsodyCount * 4 + kSwitchCount, entry, true);
    if (!off) return 0;
    File f = open(entry);
    if (!f) {
        SycMessage(SYC_ATTENTION, kNotFound, entry.name());
        return 0;
    }
    uint8_t* t = SycStaticPtr(zone, off);
    float values[kProsodyCount] = {};
    char line[120];
    // Fields are found by line number alone, so a line added to the file, or one longer than 119
    // characters, would shift the ones after it.
    for (int n = 1; n <= kProsodyLines; ++n) {
        const bool got = n <= 8 ? std::fgets(line, sizeof line, f.get()) != nullptr
                                : ReadLine(line, f.get());
        if (!got) {
            SycMessage(SYC_ATTENTION, "%s: %d lines, %d needed\n", entry.name(), n - 1,
                       kProsodyLines);
            return 0;
        }
        for (const ProsodyField& p : ProsodyLayout()) {
            if (p.line != n) continue;
            const char* at = after_mark(line, p.kind == 'v' ? kBar : kDoubleBar, p.field);
            if (!at) {
                // The value would stay zero.
                SycMessage(SYC_ATTENTION, "%s: line %d lacks field %d\n", entry.name(), n,
                           p.field);
                return 0;
            }
            if (p.kind == 'v')
                values[p.entry] = static_cast<float>(std::atof(at));
            else
                t[kProsodyCount * 4 + p.entry] = static_cast<uint8_t>(std::atoi(at));
        }
    }
    // Entries 0 to 18 are written in the file as hundredths: 85 becomes 0.85. The later entries
    // are kept as they stand.
    for (int i = 0; i <= 18; ++i)
        values[i] *= 0.01f;
    // Floats are gathered in an aligned local array and copied as bytes, the way ProsodyFile reads
    // them back. The switch bytes behind them are already in place and aren't touched.
    std::memcpy(t, values, sizeof values);
    return loaded(entry, off);
}

// Describes the digit files line by line, in file order. Each of the four files is walked against
// the whole schema, and ReadDigitWords keeps the section that matches its role. A change of order
// here moves words to other slots without any error.
const std::vector<DigitLine>& DigitSchema() {
    static const std::vector<DigitLine> kSchema = [] {
        std::vector<DigitLine> s;
        auto heading = [&](int section) { s.push_back({section, true, {}}); };
        auto value = [&](int section, std::vector<DigitSlot> slots) {
            s.push_back({section, false, std::move(slots)});
        };
        // Spreads one line over a run of cases: cases(1, 9, 14, -1) makes six slots for number 1.
        // Variant -1 stands for each variant and is expanded when the word is stored.
        auto cases = [](int n, int from, int to, int variant) {
            std::vector<DigitSlot> v;
            for (int c = from; c <= to; ++c)
                v.push_back({static_cast<int8_t>(n), static_cast<int8_t>(c),
                             static_cast<int8_t>(variant)});
            return v;
        };
        std::vector<DigitSlot> zero = cases(0, 0, kDigitCases - 1, -1);
        // Section -1 is the zero word, first line of the file: number 0, the same text for each
        // case and variant.
        s.push_back({-1, false, zero});
        // Units.
        for (int c : {0, 1, 2, 3, 4, 6, 7, 8}) {
            heading(0);
            for (int v = 0; v < kDigitVariants; ++v)
                value(0, cases(1, c, c, v));
        }
        heading(0);
        value(0, cases(1, 9, 14, -1));
        heading(0);
        value(0, cases(2, 0, 1, -1));
        heading(0);
        for (int v = 0; v < kDigitVariants; ++v)
            value(0, cases(2, 2, 3, v));
        heading(0);
        value(0, cases(2, 4, 9, -1));
        heading(0);
        for (int c = 10; c <= 14; ++c)
            value(0, cases(2, c, c, -1));
        for (int d : {3, 4}) {
            heading(0);
            value(0, cases(d, 0, 9, -1));
            heading(0);
            for (int c = 10; c <= 14; ++c)
                value(0, cases(d, c, c, -1));
        }
        for (int d = 5; d <= 9; ++d) {
            heading(0);
            value(0, cases(d, 0, 10, -1));
            heading(0);
            for (int c = 11; c <= 14; ++c)
                value(0, cases(d, c, c, -1));
        }
        // Tens, hundreds, teens: one block line per number.
        auto blocks = [&](int section, int first, int last,
                          std::vector<std::pair<int, int>> caseRuns) {
            // Each run has a heading and one line per number: for the tens, 7 runs of 1 + 8 lines,
            // 63 in all. Runs may overlap, and the later line wins: the run 0 to 10 fills a common
            // form, then the run {4, 4} overwrites case 4. Putting the wide run last would lose
            // the exceptions.
            for (auto [from, to] : caseRuns) {
                heading(section);
                for (int n = first; n <= last; ++n)
                    value(section, cases(n, from, to, 0));
            }
        };
        blocks(1, 2, 9, {{0, 10}, {4, 4}, {6, 6}, {7, 8}, {11, 12}, {13, 13}, {14, 14}});
        blocks(2, 1, 9, {{0, 10}, {4, 4}, {6, 6}, {7, 8}, {11, 11}, {12, 12}, {13, 13}, {14, 14}});
        blocks(3, 2, 19, {{0, 10}, {11, 12}, {13, 13}, {14, 14}});
        return s;
    }();
    return kSchema;
}

// Role 0 to 3 is both the section kept and the place in digits[]. Role 0 must load first, since
// the other files store their zero line in its table; while that table is missing, their zero line
// is skipped.
int ReadDigitWords(int zone, SycStad entry, void* role) {
    const int r = role_of(role);
    if (r < 0 || r > 3) return 0;
    File f = open(entry);
    if (!f) {
        SycMessage(SYC_ATTENTION, kNotFound, entry.name());
        return 0;
    }
    // The last table has its own size because it holds 20 numbers where the others hold 10.
    const uint32_t off = alloc(zone, r == 3 ? kTeenTableSize : kDigitTableSize, entry, true);
    if (!off) return 0;
    uint8_t* own = SycStaticPtr(zone, off);
    // The zero word goes to the units table, which is this one for role 0.
    uint8_t* units = r == 0 ? own : (Tables().digits[0] ? SycStaticPtr(zone, Tables().digits[0]) : nullptr);
    auto store = [](uint8_t* table, const DigitSlot& s, const char* text) {
        const int v0 = s.variant < 0 ? 0 : s.variant;
        const int v1 = s.variant < 0 ? kDigitVariants - 1 : s.variant;
        for (int v = v0; v <= v1; ++v) {
            uint8_t* slot = table + kDigitSlot * ((static_cast<size_t>(s.n) * kDigitCases + s.c) *
                                                      kDigitVariants +
                                                  v);
            // strncpy cuts a long word to the slot and fills the rest with zeros, so a shorter
            // word stored over a longer one leaves no tail behind.
            std::strncpy(reinterpret_cast<char*>(slot), text, kDigitSlot - 1);
            slot[kDigitSlot - 1] = 0;
        }
    };
    int n = 0;
    char line[120];
    for (const DigitLine& l : DigitSchema()) {
        // The file must have all the lines of the schema, even though most belong to sections this
        // role skips.
        if (!ReadLine(line, f.get())) {
            SycMessage(SYC_ATTENTION, "%s: %d lines, %d needed\n", entry.name(), n,
                       kDigitSchemaLines);
            return 0;
        }
        ++n;
        if (l.heading) continue;
        uint8_t* table = l.section < 0 ? units : l.section == r ? own : nullptr;
        if (!table) continue;
        for (const DigitSlot& s : l.slots)
            store(table, s, line);
    }
    return loaded(entry, off);
}

int ReadPhysical(int zone, SycStad entry, void* role) {
    (void)role;
    const uint32_t off = alloc(zone, kPitchRows * kPitchRowSize, entry, false);
    if (!off) return 0;
    File f = open(entry);
    if (!f) {
        SycMessage(SYC_ATTENTION, "File not exist: physical.int\n");
        return 0;
    }
    uint8_t* t = SycStaticPtr(zone, off);
    char line[256];
    // Rows are filled from 1; row 0 keeps its zeros. Bytes 0 and 1 take the first two characters
    // of the line, byte 2 stays zero and the numbers start at byte 3.
    for (int r = 1; r < kPitchRows; ++r) {
        uint8_t* row = t + kPitchRowSize * r;
        if (!std::fgets(line, sizeof line, f.get())) {
            SycMessage(SYC_ATTENTION, "Initialization Physical Parameters Error\n");
            return 0;
        }
        row[0] = static_cast<uint8_t>(line[0]);
        row[1] = line[0] ? static_cast<uint8_t>(line[1]) : 0;
        const char* p = line;
        for (int k = 0; k < kPitchNumbers; ++k) {
            // Each number is looked for behind the next blank, so there must be exactly one blank
            // between numbers: with two, atoi skips the second and the same number is stored
            // twice. Values are kept in a byte, so 300 would become 44.
            p = std::strchr(p, ' ');
            if (!p) {
                // The tune class would keep zero targets: the file is broken.
                SycMessage(SYC_ATTENTION, "Initialization Physical Parameters Error\n");
                return 0;
            }
            ++p;
            row[3 + k] = static_cast<uint8_t>(std::atoi(p));
        }
    }
    return loaded(entry, off);
}

int ReadTransfers(int zone, SycStad entry, void* role) {
    const int r = role_of(role);
    if (r != 0 && r != 1) return 0;
    int count;
    if (r == 0) {
        // Two lines make one row: 80 lines give 40 rows, and a single line left over is dropped.
        count = CountLines(entry) / 2;
    } else {
        if (!Tables().transfers1) {
            SycMessage(SYC_ATTENTION, "%s: tr_file1.lst is not loaded\n", entry.name());
            return 0;
        }
        // The second table takes the row count of the first, so that a row number means the same
        // pair in both and TransferText can check either against one count.
        count = HeadCount(Tables().transfers1);
    }
    File f = open(entry);
    if (!f) {
        SycMessage(SYC_ATTENTION, "File not exist: tr_file.lst\n");
        return 0;
    }
    // One row more than the count, because rows are numbered from 1.
    const uint32_t off = alloc(zone, kHeadSize + static_cast<size_t>(count + 1) * kTransferRowSize,
                               entry, false);
    if (!off) return 0;
    uint8_t* t = SycStaticPtr(zone, off);
    put32(t, static_cast<uint32_t>(count));
    char line[20];
    for (int i = 1; i <= count; ++i) {
        for (int which = 0; which < 2; ++which) {
            // A line with its end must fit in 19 characters, or its rest would be read as the next
            // line and shift the pairs. Lines missing at the end become empty texts.
            if (!std::fgets(line, sizeof line, f.get())) line[0] = 0;
            line[std::strcspn(line, "\r")] = 0;
            line[std::strcspn(line, "\n")] = 0;
            char* out = reinterpret_cast<char*>(t + kHeadSize + kTransferRowSize * i +
                                                kTransferTextSize * which);
            const char* blank = std::strchr(line, ' ');
            // The files share a layout but give different halves of a line: from "ab cd" the first
            // table takes "ab" and the second "cd". In the second file a line without a blank
            // leaves the text empty.
            if (r == 0) {
                const size_t n = blank ? static_cast<size_t>(blank - line) : std::strlen(line);
                std::memcpy(out, line, n);
                out[n] = 0;
            } else if (blank) {
                std::snprintf(out, kTransferTextSize, "%s", blank + 1);
            }
        }
    }
    return loaded(entry, off);
}

// Roles 0 and 2 load a file of fixed-size blocks with the block count in the head; role 1 unpacks
// the variable-length index into fixed-size entries.
int ReadDictionary(int zone, SycStad entry, void* role) {
    const int r = role_of(role);
    if (r == 0 || r == 2) {
        File f = open(entry);
        if (!f) {
            SycMessage(SYC_ATTENTION, "File %s not exist\n", entry.name());
            return 0;
        }
        // A whole file of whole blocks is mapped in place behind its head:
        // its pages are shared by every engine and only the looked-up
        // blocks are read (the lookup reads no further than its blocks).
        struct stat st {};
        if (::fstat(::fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<size_t>(st.st_size) <= kDictionarySize &&
            static_cast<size_t>(st.st_size) % kDictionaryBlock == 0) {
            const auto size = static_cast<size_t>(st.st_size);
            if (const uint32_t mapped = SycStaticDataMapFile(zone, ::fileno(f.get()), size, kHeadSize);
                mapped != 0) {
                std::memset(SycStaticPtr(zone, mapped), 0, kHeadSize);
                // The count goes into the head in front of the mapped data, so DictionaryBlock
                // finds the same layout as in a copied table.
                put32(SycStaticPtr(zone, mapped), static_cast<uint32_t>(size / kDictionaryBlock));
                return loaded(entry, mapped);
            }
        }
        // Taken when the file doesn't meet the conditions above or the mapping returns 0. At most
        // kDictionarySize bytes are read, so the rest of a larger file is left out.
        const uint32_t off = alloc(zone, kHeadSize + kDictionarySize, entry, false);
        if (!off) return 0;
        uint8_t* t = SycStaticPtr(zone, off);
        const size_t n = read_all(f.get(), t + kHeadSize, kDictionarySize, kDictionaryPiece);
        put32(t, static_cast<uint32_t>(n / kDictionaryBlock));
        // The lookup reads whole blocks.
        if (n == 0 || n % kDictionaryBlock != 0) {
            SycMessage(SYC_ATTENTION, "%s: %zu bytes, not whole blocks of %zu\n", entry.name(), n,
                       kDictionaryBlock);
            return 0;
        }
        return loaded(entry, off);
    }
    if (r != 1) return 0;
    const uint32_t off = alloc(zone, kHeadSize + kIndexEntries * kIndexEntrySize, entry, false);
    if (!off) return 0;
    File f = open(entry);
    if (!f) {
        SycMessage(SYC_ATTENTION, "Dictionary File not exist: %s\n", entry.name());
        return 0;
    }
    uint8_t buf[kIndexFileMax];
    const size_t got = std::fread(buf, 1, sizeof buf, f.get());
    uint8_t* t = SycStaticPtr(zone, off);
    uint8_t* entries = t + kHeadSize;
    auto damaged = [&](const char* why) {
        SycMessage(SYC_ATTENTION, "Dictionary index %s is damaged: %s\n", entry.name(), why);
        return 0;
    };
    if (got < 2) return damaged("shorter than its final number");
    size_t o = 0;
    int count = 0;
    // An entry is a length byte, the key and a two-byte number, lowest byte first: 03 "abc" 05 00
    // gives key "abc" with value 5 and moves o by 6. The entries end where exactly two bytes are
    // left, the final number.
    while (o + 2 != got && count < kIndexMaxEntries) {
        const size_t n = buf[o];
        if (o + 1 + n + 2 > got) return damaged("an entry passes the end");
        // The key and its terminator must fit in kIndexKeySize, as the value is stored right
        // behind that field.
        if (n >= kIndexKeySize) return damaged("a key longer than 39 characters");
        uint8_t* e = entries + kIndexEntrySize * count;
        std::memcpy(e, buf + o + 1, n);
        e[n] = 0;
        put32(e + kIndexKeySize, buf[o + 1 + n] | static_cast<uint32_t>(buf[o + 2 + n]) << 8);
        o += n + 3;
        ++count;
    }
    if (o + 2 != got) return damaged("entries after the 79th");
    // The final number becomes the value of an extra entry with the key 0xFF. It isn't counted,
    // but CopyIndex copies it and IndexKey and IndexValue accept its position.
    uint8_t* end = entries + kIndexEntrySize * count;
    end[0] = 0xFF;
    end[1] = 0;
    put32(end + kIndexKeySize, buf[o] | static_cast<uint32_t>(buf[o + 1]) << 8);
    put32(t, static_cast<uint32_t>(count));
    return loaded(entry, off);
}

// Reads just the first line and keeps the number after the first '=' in the head: "x=110" stores
// 110. Text that isn't a number is stored as 0 by atoi, the value LoadedBasePitch also gives when
// no table is loaded.
int ReadBasePitch(int zone, SycStad entry, void* role) {
    (void)role;
    File f = open(entry);
    if (!f) {
        SycMessage(SYC_ATTENTION, "File pitch.par not exist\n");
        return 0;
    }
    char line[120];
    if (!ReadLine(line, f.get()) || !std::strchr(line, '=')) {
        SycMessage(SYC_ATTENTION, "File pitch.par is bad\n");
        return 0;
    }
    const uint32_t off = alloc(zone, kHeadSize, entry, false);
    if (!off) return 0;
    put32(SycStaticPtr(zone, off), static_cast<uint32_t>(std::atoi(std::strchr(line, '=') + 1)));
    return loaded(entry, off);
}

} // namespace rus
