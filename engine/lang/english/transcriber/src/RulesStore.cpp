// The rule set in static data (see Rules.h): load_rules reads the file and
// stores the checked set as one block of little-endian fields
//   u32 block size, version, u32 N, N correspondences (grapheme, phones),
//   27 groups (u32 count, then per entry u32 correspondence, first, end),
//   u32 R, R rules (left, right: u32 count then u32 numbers; i32 weight);
// strings are a u32 length and the bytes. install_rules decodes the block
// again with every count and number checked, so a damaged or image-mapped
// block can never make the transcriber read outside it.
#include <cstdio>
#include <cstring>

#include "exsc/Rules.h"
#include "engcommon/PrebuiltBlock.h"
#include "engcommon/StaticFile.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

constexpr const char* kWhere = "TRANSCRIBER/XSCRULES";

RuleSet gInstalled;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_text(std::vector<uint8_t>& out, const std::string& s) {
    put32(out, static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

struct Cursor {
    std::span<const uint8_t> b;
    size_t at = 0;
    bool ok = true;
    uint32_t u32() {
        if (!ok || b.size() - at < 4) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
        at += 4;
        return v;
    }
    // A count of items of at least `unit` bytes each that can still follow.
    uint32_t count(size_t unit) {
        const uint32_t n = u32();
        if (ok && n > (b.size() - at) / unit) ok = false;
        return ok ? n : 0;
    }
    std::string text() {
        const uint32_t n = count(1);
        if (!ok) return {};
        std::string s(reinterpret_cast<const char*>(b.data() + at), n);
        at += n;
        return s;
    }
};

} // namespace

std::vector<uint8_t> encode_rules(const RuleSet& set) {
    std::vector<uint8_t> out;
    put32(out, 0);
    put_text(out, set.version);
    const size_t n = set.correspondences.empty() ? 0 : set.correspondences.size() - 1;
    put32(out, static_cast<uint32_t>(n));
    for (size_t i = 1; i <= n; ++i) {
        put_text(out, set.correspondences[i].grapheme);
        put_text(out, set.correspondences[i].phones);
    }
    for (const std::vector<GroupEntry>& g : set.groups) {
        put32(out, static_cast<uint32_t>(g.size()));
        for (const GroupEntry& e : g) {
            put32(out, e.correspondence);
            put32(out, e.firstRule);
            put32(out, e.endRule);
        }
    }
    put32(out, static_cast<uint32_t>(set.rules.size()));
    for (const TransRule& r : set.rules) {
        for (const auto* ctx : {&r.left, &r.right}) {
            put32(out, static_cast<uint32_t>(ctx->size()));
            for (uint16_t c : *ctx)
                put32(out, c);
        }
        put32(out, static_cast<uint32_t>(r.weight));
    }
    const uint32_t size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return out;
}

bool decode_rules(std::span<const uint8_t> block, RuleSet& out) {
    out = RuleSet{};
    Cursor c{block};
    const uint32_t size = c.u32();
    if (!c.ok || size < 4 || size > block.size()) return false;
    c.b = block.first(size);
    out.version = c.text();
    const uint32_t n = c.count(8);
    if (n > UINT16_MAX) return false;
    // Counts are bounded by the bytes left (Cursor::count), so reserving
    // them cannot ask for more than the block could hold.
    out.correspondences.reserve(static_cast<size_t>(n) + 1);
    out.correspondences.assign(1, Correspondence{});
    for (uint32_t i = 0; c.ok && i < n; ++i) {
        Correspondence k;
        k.grapheme = c.text();
        k.phones = c.text();
        if (k.grapheme.empty()) c.ok = false;
        out.correspondences.push_back(std::move(k));
    }
    for (std::vector<GroupEntry>& g : out.groups) {
        const uint32_t count = c.count(12);
        g.reserve(count);
        for (uint32_t i = 0; c.ok && i < count; ++i) {
            const uint32_t k = c.u32(), first = c.u32(), end = c.u32();
            if (k < 1 || k > n) c.ok = false;
            g.push_back({static_cast<uint16_t>(k), first, end});
        }
    }
    const uint32_t r = c.count(12);
    out.rules.reserve(r);
    for (uint32_t i = 0; c.ok && i < r; ++i) {
        TransRule rule;
        for (auto* ctx : {&rule.left, &rule.right}) {
            const uint32_t count = c.count(4);
            if (count > static_cast<uint32_t>(RULE_CONTEXT_MAX)) c.ok = false;
            if (c.ok) ctx->reserve(count);
            for (uint32_t j = 0; c.ok && j < count; ++j) {
                const uint32_t k = c.u32();
                if (k < 1 || k > n) c.ok = false;
                ctx->push_back(static_cast<uint16_t>(k));
            }
        }
        rule.weight = static_cast<int32_t>(c.u32());
        out.rules.push_back(std::move(rule));
    }
    for (const std::vector<GroupEntry>& g : out.groups)
        for (const GroupEntry& e : g)
            if (e.firstRule > e.endRule || e.endRule > r) c.ok = false;
    if (!c.ok || c.at != size) {
        out = RuleSet{};
        return false;
    }
    return true;
}

int load_rules(int zone, SycStad entry, void*) {
    entry.setState(SYC_STAD_FAILED);
    std::string text;
    if (!eng::read_whole_file(entry.name(), text)) {
        SycMessage(SYC_ATTENTION, "%s (%d): cannot open \"%s\"\n", kWhere, __LINE__, entry.name());
        return 0;
    }
    if (const int pre = eng::load_prebuilt_entry(zone, entry, text, kRulesBlockTag); pre >= 0)
        return pre;
    RuleSet set;
    if (!parse_rules_text(text, set)) return 0;
    const std::vector<uint8_t> block = encode_rules(set);
    const uint32_t off = eng::store_static_block(zone, block);
    if (off == 0) {
        SycMessage(SYC_ATTENTION, "%s (%d): malloc failed\n", kWhere, __LINE__);
        return 0;
    }
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

bool install_rules(uint32_t offset) {
    gInstalled = RuleSet{};
    uint8_t* base = SycStaticBase(SYC_ZONE_EXEC);
    if (!base || offset == 0) return false;
    const uint8_t* p = base + offset;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<uint32_t>(p[i]) << (8 * i);
    return decode_rules(std::span<const uint8_t>(p, size), gInstalled);
}

void release_rules(SycStad entry) {
    gInstalled = RuleSet{};
    if (!entry) return;
    if (!entry.inImage()) {
        if (entry.handle()) SycStaticDataFree(entry.zone(), entry.handle());
        entry.setHandle(0);
        entry.setState(SYC_STAD_UNLOADED);
    }
}

const RuleSet& installed_rules() {
    return gInstalled;
}

} // namespace eng
