// The rule set in static data (see Rules.h): load_rules takes the block
// made at build time beside the file, or reads the file and stores the
// checked set as one block; RuleView reads the block in place. The block
// is native 32-bit words (the engine runs little-endian only), each
// section 4-byte aligned:
//   header: size, format, N, R, E (group entries), P (context numbers),
//           version at, version length, then where the correspondences,
//           groups, entries, rules and contexts begin;
//   correspondences: N + 1 x (grapheme at, length, phones at, length);
//   groups: 27 x (first entry, count); entries: E x (correspondence,
//   first rule, end rule); rules: R x (first context number, left count
//   << 16 | right count, weight); contexts: P u16 numbers; then the texts.
// attach checks every count, offset and number once, so a damaged or
// image-mapped block can never make the transcriber read outside it.
#include <bit>
#include <cstdio>
#include <cstring>

#include "engcommon/CheckMark.h"
#include "engcommon/PrebuiltBlock.h"
#include "engcommon/StaticFile.h"
#include "exsc/Rules.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

static_assert(std::endian::native == std::endian::little, "rules blocks are little-endian words");

constexpr const char* kWhere = "TRANSCRIBER/XSCRULES";

enum Header : uint32_t {
    kSize,
    kFormat,
    kN,
    kR,
    kE,
    kP,
    kVersionAt,
    kVersionLength,
    kCorrAt,
    kGroupsAt,
    kEntriesAt,
    kRulesAt,
    kPoolAt,
    kHeaderWords
};

RuleView gInstalled;

// The prebuilt block load_rules took last, and its file as it was then:
// install_rules checks its every entry only when no mark says an earlier
// run did.
struct TakenBlock {
    uint32_t offset = 0;
    CheckMarkState file;
};
TakenBlock gTaken;

uint32_t align4(size_t n) {
    return static_cast<uint32_t>((n + 3) & ~size_t{3});
}

} // namespace

std::vector<uint8_t> encode_rules(const RuleSet& set) {
    const uint32_t n = set.correspondences.empty() ? 0 : static_cast<uint32_t>(set.correspondences.size() - 1);
    const uint32_t r = static_cast<uint32_t>(set.rules.size());
    uint32_t e = 0, p = 0;
    for (const std::vector<GroupEntry>& g : set.groups)
        e += static_cast<uint32_t>(g.size());
    for (const TransRule& rule : set.rules)
        p += static_cast<uint32_t>(rule.left.size() + rule.right.size());
    std::vector<uint32_t> h(kHeaderWords, 0);
    h[kFormat] = kRulesBlockFormat;
    h[kN] = n;
    h[kR] = r;
    h[kE] = e;
    h[kP] = p;
    h[kCorrAt] = kHeaderWords * 4;
    h[kGroupsAt] = h[kCorrAt] + (n + 1) * 16;
    h[kEntriesAt] = h[kGroupsAt] + RULE_GROUPS * 8;
    h[kRulesAt] = h[kEntriesAt] + e * 12;
    h[kPoolAt] = h[kRulesAt] + r * 12;
    uint32_t textAt = h[kPoolAt] + align4(size_t{p} * 2);
    std::string texts;
    auto place = [&](std::string_view t, uint32_t* at, uint32_t* len) {
        *at = textAt + static_cast<uint32_t>(texts.size());
        *len = static_cast<uint32_t>(t.size());
        texts += t;
    };
    place(set.version, &h[kVersionAt], &h[kVersionLength]);
    std::vector<uint32_t> corr(size_t{n + 1} * 4, 0);
    for (uint32_t i = 1; i <= n; ++i) {
        place(set.correspondences[i].grapheme, &corr[4 * i], &corr[4 * i + 1]);
        place(set.correspondences[i].phones, &corr[4 * i + 2], &corr[4 * i + 3]);
    }
    std::vector<uint32_t> groups, entries, rules;
    std::vector<uint16_t> pool;
    for (const std::vector<GroupEntry>& g : set.groups) {
        groups.push_back(static_cast<uint32_t>(entries.size() / 3));
        groups.push_back(static_cast<uint32_t>(g.size()));
        for (const GroupEntry& x : g)
            entries.insert(entries.end(), {x.correspondence, x.firstRule, x.endRule});
    }
    for (const TransRule& rule : set.rules) {
        rules.push_back(static_cast<uint32_t>(pool.size()));
        rules.push_back(static_cast<uint32_t>(rule.left.size() << 16 | rule.right.size()));
        rules.push_back(static_cast<uint32_t>(rule.weight));
        pool.insert(pool.end(), rule.left.begin(), rule.left.end());
        pool.insert(pool.end(), rule.right.begin(), rule.right.end());
    }
    h[kSize] = textAt + align4(texts.size());
    std::vector<uint8_t> out(h[kSize], 0);
    auto copy = [&](uint32_t at, const auto& v) {
        if (!v.empty()) std::memcpy(out.data() + at, v.data(), v.size() * sizeof(v[0]));
    };
    copy(0, h);
    copy(h[kCorrAt], corr);
    copy(h[kGroupsAt], groups);
    copy(h[kEntriesAt], entries);
    copy(h[kRulesAt], rules);
    copy(h[kPoolAt], pool);
    copy(textAt, texts);
    return out;
}

bool RuleView::attach(std::span<const uint8_t> block, bool everyEntry) {
    clear();
    if (block.size() < kHeaderWords * 4 || reinterpret_cast<uintptr_t>(block.data()) % 4 != 0)
        return false;
    const uint32_t* h = reinterpret_cast<const uint32_t*>(block.data());
    const uint64_t size = h[kSize];
    if (size < kHeaderWords * 4 || size > block.size() || h[kFormat] != kRulesBlockFormat) return false;
    const uint64_t n = h[kN], r = h[kR], e = h[kE], p = h[kP];
    if (n > UINT16_MAX) return false;
    // Each section aligned and inside the block.
    auto inside = [&](uint32_t at, uint64_t bytes) { return at % 4 == 0 && at + bytes <= size; };
    if (!inside(h[kCorrAt], (n + 1) * 16) || !inside(h[kGroupsAt], RULE_GROUPS * 8) ||
        !inside(h[kEntriesAt], e * 12) || !inside(h[kRulesAt], r * 12) || !inside(h[kPoolAt], p * 2))
        return false;
    auto text_ok = [&](uint32_t at, uint32_t len) { return uint64_t{at} + len <= size; };
    if (!text_ok(h[kVersionAt], h[kVersionLength])) return false;
    const uint8_t* base = block.data();
    const uint32_t* corr = reinterpret_cast<const uint32_t*>(base + h[kCorrAt]);
    if (corr[1] != 0 || corr[3] != 0) return false; // entry 0 is empty
    for (uint64_t c = 1; everyEntry && c <= n; ++c) {
        const uint32_t* k = corr + 4 * c;
        if (k[1] == 0 || !text_ok(k[0], k[1]) || !text_ok(k[2], k[3])) return false;
    }
    const uint32_t* groups = reinterpret_cast<const uint32_t*>(base + h[kGroupsAt]);
    for (int g = 0; g < RULE_GROUPS; ++g)
        if (uint64_t{groups[2 * g]} + groups[2 * g + 1] > e) return false;
    const auto* entries = reinterpret_cast<const BlockGroupEntry*>(base + h[kEntriesAt]);
    for (uint64_t i = 0; everyEntry && i < e; ++i) {
        const BlockGroupEntry& x = entries[i];
        if (x.correspondence < 1 || x.correspondence > n || x.firstRule > x.endRule || x.endRule > r)
            return false;
    }
    const uint32_t* rules = reinterpret_cast<const uint32_t*>(base + h[kRulesAt]);
    for (uint64_t i = 0; everyEntry && i < r; ++i) {
        const uint32_t left = rules[3 * i + 1] >> 16, right = rules[3 * i + 1] & 0xFFFFu;
        if (left > RULE_CONTEXT_MAX || right > RULE_CONTEXT_MAX || uint64_t{rules[3 * i]} + left + right > p)
            return false;
    }
    const uint16_t* pool = reinterpret_cast<const uint16_t*>(base + h[kPoolAt]);
    for (uint64_t i = 0; everyEntry && i < p; ++i)
        if (pool[i] < 1 || pool[i] > n) return false;
    base_ = base;
    version_ = text(h[kVersionAt], h[kVersionLength]);
    n_ = static_cast<uint32_t>(n);
    r_ = static_cast<uint32_t>(r);
    corr_ = corr;
    groups_ = groups;
    entries_ = entries;
    rules_ = rules;
    pool_ = pool;
    return true;
}

bool decode_rules(std::span<const uint8_t> block, RuleSet& out) {
    out = RuleSet{};
    // The view needs aligned words; a block from elsewhere is copied first.
    std::vector<uint32_t> aligned((block.size() + 3) / 4);
    if (!block.empty()) std::memcpy(aligned.data(), block.data(), block.size());
    RuleView v;
    if (!v.attach(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(aligned.data()), block.size())))
        return false;
    out.version = v.version();
    out.correspondences.resize(v.correspondence_count());
    for (size_t c = 1; c < out.correspondences.size(); ++c) {
        out.correspondences[c].grapheme = v.grapheme(static_cast<uint16_t>(c));
        out.correspondences[c].phones = v.phones(static_cast<uint16_t>(c));
    }
    for (size_t g = 0; g < RULE_GROUPS; ++g)
        for (const BlockGroupEntry& x : v.group(g))
            out.groups[g].push_back({static_cast<uint16_t>(x.correspondence), x.firstRule, x.endRule});
    out.rules.resize(v.rule_count());
    for (size_t i = 0; i < out.rules.size(); ++i) {
        const RuleRef x = v.rule(i);
        out.rules[i].left.assign(x.left.begin(), x.left.end());
        out.rules[i].right.assign(x.right.begin(), x.right.end());
        out.rules[i].weight = x.weight;
    }
    return true;
}

int load_rules(int zone, SycStad entry, void*) {
    entry.setState(SYC_STAD_FAILED);
    // Mapped, not read: with a good prebuilt block the text is only hashed.
    MappedText file;
    if (!file.open(entry.name())) {
        SycMessage(SYC_ATTENTION, "%s (%d): cannot open \"%s\"\n", kWhere, __LINE__, entry.name());
        return 0;
    }
    const std::string_view text = file.text();
    gTaken = TakenBlock{};
    if (const int pre = eng::load_prebuilt_entry(zone, entry, text, kRulesBlockTag); pre >= 0) {
        // The block file as it is once loaded: a write since moves its
        // change time, and no mark can be of a file changed so lately.
        const std::string blockPath = std::string(entry.name()) + kPrebuiltSuffix;
        const char* const paths[1] = {blockPath.c_str()};
        if (CheckMarkState now; pre == 1 && check_mark_of(paths, now))
            gTaken = TakenBlock{entry.handle(), std::move(now)};
        return pre;
    }
    RuleSet set;
    if (!parse_rules_text(text, set)) return 0;
    const std::vector<uint8_t> block = encode_rules(set);
    return eng::keep_static_block(zone, entry, block, kWhere);
}

bool install_rules(uint32_t offset, int64_t settleNs) {
    gInstalled.clear();
    uint8_t* base = SycStaticBase(SYC_ZONE_EXEC);
    if (!base || offset == 0) return false;
    const uint8_t* p = base + offset;
    uint32_t size = 0;
    std::memcpy(&size, p, 4);
    const std::span<const uint8_t> block(p, size);
    if (gTaken.offset != offset) return gInstalled.attach(block);
    const TakenBlock taken = std::move(gTaken);
    gTaken = TakenBlock{};
    if (check_mark_taken(taken.file)) return gInstalled.attach(block, false);
    if (!gInstalled.attach(block)) return false;
    check_mark_leave(taken.file, settleNs);
    return true;
}

void release_rules(SycStad entry) {
    gInstalled.clear();
    if (!entry) return;
    if (!entry.inImage()) {
        if (entry.handle()) SycStaticDataFree(entry.zone(), entry.handle());
        entry.setHandle(0);
        entry.setState(SYC_STAD_UNLOADED);
    }
}

const RuleView& installed_rules() {
    return gInstalled;
}

} // namespace eng
