// The duration model in static data and its lookup (see DurationModel.h).
// Block layout, little-endian: u32 block size, 2 x 13 x 2 weights (f64),
// u32 table count, then per table u32 parameter, u32 entry count and per
// entry a u32 name length with the name's bytes, f64 mean, f64 deviation,
// i32 child table (-1 none). Decoding refuses a child that is not a later
// table (so the tree has no cycle), a table used twice, names out of order
// and a parameter outside 0-31.
#include <bit>
#include <cstdio>
#include <cstring>

#include "epro/DurationModel.h"
#include "engcommon/PrebuiltBlock.h"
#include "engcommon/StaticFile.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

constexpr const char* kWhere = "PROSODY/DURATION";

// Writes the low byte first by shifting, so the bytes do not depend on the machine's own order:
// 260 becomes 04 01 00 00.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& out, double d) {
    const uint64_t v = std::bit_cast<uint64_t>(d);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads little-endian values with a failure flag that stays set. Once ok is false, reads return 0
// and do not move, so the decoder can read several fields in a row and test the flag afterwards.
struct Cursor {
    std::span<const uint8_t> b;
    size_t at = 0;
    bool ok = true;
    uint64_t bytes(int n) {
        if (!ok || b.size() - at < static_cast<size_t>(n)) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
        at += static_cast<size_t>(n);
        return v;
    }
    uint32_t u32() { return static_cast<uint32_t>(bytes(4)); }
    double f64() { return std::bit_cast<double>(bytes(8)); }
    // Reads a count and refuses one that the remaining bytes cannot hold, where unit is the
    // smallest size of an element. With 100 bytes left and a unit of 24, at most 4 elements pass.
    // This limits loops and allocations before they start.
    uint32_t count(size_t unit) {
        const uint32_t n = u32();
        if (ok && n > (b.size() - at) / unit) ok = false;
        return ok ? n : 0;
    }
};

} // namespace

// Writes the model in the order decode_duration_model() reads it. The tables and names must
// already satisfy that function's checks; nothing is checked here. The size is not known at the
// start, so a zero holds its place and is overwritten at the end; it includes its own four bytes.
std::vector<uint8_t> encode_duration_model(const DurationModel& m) {
    std::vector<uint8_t> out;
    put32(out, 0);
    for (const auto& pos : m.weights)
        for (const auto& loc : pos)
            for (double w : loc)
                put64(out, w);
    put32(out, static_cast<uint32_t>(m.tables.size()));
    for (const DurTable& t : m.tables) {
        put32(out, static_cast<uint32_t>(t.parameter));
        put32(out, static_cast<uint32_t>(t.entries.size()));
        for (const DurEntry& e : t.entries) {
            put32(out, static_cast<uint32_t>(e.name.size()));
            out.insert(out.end(), e.name.begin(), e.name.end());
            put64(out, e.mean);
            put64(out, e.deviation);
            put32(out, static_cast<uint32_t>(e.child));
        }
    }
    const uint32_t size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return out;
}

// Rebuilds the model from a block that may be longer than the size it declares; reading is
// confined to the declared part. A false result leaves out empty.
bool decode_duration_model(std::span<const uint8_t> block, DurationModel& out) {
    out = DurationModel{};
    Cursor c{block};
    const uint32_t size = c.u32();
    if (!c.ok || size < 4 || size > block.size()) return false;
    c.b = block.first(size);
    for (auto& pos : out.weights)
        for (auto& loc : pos)
            for (double& w : loc)
                w = c.f64();
    // The smallest table takes 8 bytes, its parameter and its entry count. The smallest entry
    // takes 24: a name length, two doubles and a child number (4 + 8 + 8 + 4).
    const uint32_t tables = c.count(8);
    std::vector<bool> used(tables, false);
    for (uint32_t t = 0; c.ok && t < tables; ++t) {
        DurTable table;
        table.parameter = static_cast<int32_t>(c.u32());
        if (table.parameter < 0 || table.parameter >= DUR_MAX_PARAMS) c.ok = false;
        const uint32_t n = c.count(24);
        for (uint32_t i = 0; c.ok && i < n; ++i) {
            DurEntry e;
            const uint32_t len = c.count(1);
            if (c.ok) e.name.assign(reinterpret_cast<const char*>(c.b.data() + c.at), len);
            c.at += len;
            e.mean = c.f64();
            e.deviation = c.f64();
            e.child = static_cast<int32_t>(c.u32());
            // -1 is the one negative value accepted. In table 2 of 5, a child may be 3 or 4, and
            // only if no earlier entry has claimed it.
            if (e.child != -1) {
                if (e.child <= static_cast<int32_t>(t) || static_cast<uint32_t>(e.child) >= tables ||
                    used[static_cast<size_t>(e.child)])
                    c.ok = false;
                else
                    used[static_cast<size_t>(e.child)] = true;
            }
            // Equal names are refused along with descending ones, because the lookup's binary
            // search needs a strict order.
            if (!table.entries.empty() && !(table.entries.back().name < e.name)) c.ok = false;
            table.entries.push_back(std::move(e));
        }
        out.tables.push_back(std::move(table));
    }
    // The cursor must end exactly at the declared size, so bytes left over after the last table
    // also make the block invalid.
    if (!c.ok || c.at != size || out.empty()) {
        out = DurationModel{};
        return false;
    }
    return true;
}

// Loader that load_model() hands to SycLoadStad(). The state is set to failed first, so an early
// return of 0 leaves the entry marked as failed.
int load_duration_model(int zone, SycStad entry, void*) {
    entry.setState(SYC_STAD_FAILED);
    // Mapped, not read: with a good prebuilt block the text is not parsed.
    MappedText file;
    if (!file.open(entry.name())) {
        SycMessage(SYC_ATTENTION, "%s (line %d): cannot open \"%s\"\n", kWhere, __LINE__, entry.name());
        return 0;
    }
    const std::string_view text = file.text();
    // A result of 0 or more is final and is passed on; a negative one means going on to parse the
    // text and store the encoded block.
    if (const int pre = eng::load_prebuilt_entry(zone, entry, text, kDurationBlockTag); pre >= 0)
        return pre;
    DurationModel model;
    if (!parse_duration_model(text, model)) return 0;
    const std::vector<uint8_t> block = encode_duration_model(model);
    return eng::keep_static_block(zone, entry, block, kWhere);
}

// Decodes the block that starts at offset in the zone's static data. Its first four bytes give its
// length, the same size field encode_duration_model() filled in. Offset 0 means that nothing was
// stored.
bool install_duration_model(int zone, uint32_t offset, DurationModel& out) {
    out = DurationModel{};
    uint8_t* base = SycStaticBase(zone);
    if (!base || offset == 0) {
        SycMessage(SYC_TRACE, "%s (line %d): memory entry point error\n", kWhere, __LINE__);
        return false;
    }
    const uint8_t* p = base + offset;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<uint32_t>(p[i]) << (8 * i);
    return decode_duration_model(std::span<const uint8_t>(p, size), out);
}

// Walks from the root towards more specific entries and returns the figures of the deepest one
// reached. A child table's parameter selects which of the names is looked up in it. If that name
// is null or not in the table, the walk stops and the current entry's figures serve as the answer,
// so an unknown name is not an error.
std::optional<DurStat> duration_lookup(const DurationModel& m, std::span<const char* const> names) {
    if (names.size() > static_cast<size_t>(DUR_MAX_PARAMS) || names.empty()) {
        SycMessage(SYC_ATTENTION, "%s (line %d): how many (> %d or < 1) parameter names passed\n", kWhere,
                   __LINE__, DUR_MAX_PARAMS);
        return std::nullopt;
    }
    if (m.empty()) return std::nullopt;
    // The walk starts at the first entry of table 0 without comparing its name; the first name is
    // matched in that entry's child table.
    const DurEntry* cur = &m.tables[0].entries[0];
    while (cur->child >= 0 && static_cast<size_t>(cur->child) < m.tables.size()) {
        const DurTable& t = m.tables[static_cast<size_t>(cur->child)];
        if (t.parameter < 0 || static_cast<size_t>(t.parameter) >= names.size()) {
            SycMessage(SYC_ATTENTION, "%s (line %d): too few parameter names passed\n", kWhere, __LINE__);
            return std::nullopt;
        }
        const char* want = names[static_cast<size_t>(t.parameter)];
        if (!want) break;
        const std::string_view key(want);
        size_t lo = 0, hi = t.entries.size();
        const DurEntry* found = nullptr;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            // Both comparisons here and the sorting in add_entry() order the bytes of the names in
            // the same way; a different order in one of them would make existing names impossible
            // to find.
            const int cmp = key.compare(t.entries[mid].name);
            if (cmp == 0) {
                found = &t.entries[mid];
                break;
            }
            if (cmp < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        if (!found) break;
        cur = found;
    }
    return DurStat{cur->mean, cur->deviation};
}

} // namespace eng
