// Prosodic decision trees as data (see DecisionTreeData.h). Block form,
// little-endian: u32 tree count; per tree u8 name length, the name, u32
// node count; per node i8 kind, i8 feature, i8 offset, f64 threshold,
// 2 x i16 next, 2 x f64 leaf, u16 set size, set size x i32.
#include "epro/DecisionTreeData.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// The order must follow the TreeFeature enum, since the enum value is the index. A feature added
// without a name here would leave a null pointer that tree_feature_of then compares against. The
// names are also the words of the text form, so renaming one makes existing text unreadable.
constexpr const char* kNames[TF_COUNT] = {
    "tagWindow", "breakIndexWindow", "breakIndexNorm", "syntaxIndexWindow", "syntaxIndexNorm", "headWindow",
    "stressWindow", "maxBreakIndex", "maxSyntaxIndex", "constituentForm", "breakType", "wordsSinceBoundary",
    "wordSyllablesSinceBoundary", "wordSyllables", "previousBoundary", "nextPunctuationClass",
    "wordsToPunctuation", "previousPunctuationClass", "wordsSincePunctuation", "previousAccent",
    "syllablesSinceAccent", "syllablesSinceBoundary", "positionInWord", "syllableParity", "syllableAccent",
};
// Node indices are stored as int16_t, which 32767 nodes still fit. The set limit stays well inside
// the u16 size field.
constexpr size_t kMaxNodes = 32767, kMaxSet = 4096;

bool word_window(TreeFeature f) {
    // This relies on the windowed word features lying next to each other in the enum, from TF_TAG
    // to TF_HEAD.
    return f >= TF_TAG && f <= TF_HEAD;
}

// The ranges match the centres used by tree_feature: centre 7 with -7 to 7 gives slots 0 to 14,
// and stress with centre 6 gives slots 0 to 13. Features without a window accept only 0.
bool offset_ok(TreeFeature f, int o) {
    if (word_window(f)) return o >= -7 && o <= 7;
    if (f == TF_STRESS) return o >= -6 && o <= 7;
    return o == 0;
}

// The whole word must be a number: "12x", an empty word and "+5" all fail.
bool integer(std::string_view w, long& v) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}
bool real(std::string_view w, double& v) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    // The v == v test turns away NaN, against which every threshold comparison would be false.
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && v == v;
}

// Six significant digits are kept, so 0.1234567 is written as 0.123457. The binary form keeps
// every bit.
std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

// The lowest bytes go out first whatever the host's byte order: 0x1234 in 2 bytes becomes 34 12.
// Higher bits are dropped silently.
void put(std::vector<uint8_t>& b, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_double(std::vector<uint8_t>& b, double d) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    put(b, bits, 8);
}

// Failure is sticky: after one short read, each later get returns 0 and ok stays false, so callers
// can read several fields and test once. The buffer is borrowed, not copied.
struct Reader {
    const uint8_t* p;
    size_t size, at = 0;
    bool ok = true;
    uint64_t get(int bytes) {
        // at never exceeds size, so the subtraction cannot wrap, whereas at + bytes might.
        if (!ok || size - at < static_cast<size_t>(bytes)) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(p[at + static_cast<size_t>(i)]) << (8 * i);
        at += static_cast<size_t>(bytes);
        return v;
    }
    double get_double() {
        const uint64_t bits = get(8);
        double d = 0;
        std::memcpy(&d, &bits, 8);
        return d;
    }
};

bool known_tree(std::string_view name) {
    for (const ProsodyTree& t : prosody_trees())
        if (name == t.name) return true;
    return false;
}

} // namespace

const char* tree_feature_name(TreeFeature f) {
    return f >= 0 && f < TF_COUNT ? kNames[f] : "?";
}

// TF_COUNT stands for an unknown name, and callers must test for it before using the result as a
// feature.
TreeFeature tree_feature_of(std::string_view name) {
    for (int i = 0; i < TF_COUNT; ++i)
        if (name == kNames[i]) return static_cast<TreeFeature>(i);
    return TF_COUNT;
}

// Nodes read "leaf A B", "set FEATURE OFFSET YES NO VALUES" or "above FEATURE OFFSET THRESHOLD NO
// YES". As node 0 of 3, "set stressWindow 0 1 2 2 3" goes to node 1 for the values 2 and 3 and
// otherwise to node 2. n is reset first and may be half filled on failure; error is written only
// then.
bool parse_tree_node(const std::vector<std::string_view>& w, size_t index, size_t count, TreeNodeData& n,
                     std::string& error) {
    n = TreeNodeData{};
    const auto fail = [&](const char* why) {
        error = why;
        return false;
    };
    if (w.empty()) return fail("empty node");
    if (w[0] == "leaf") {
        if (w.size() != 3 || !real(w[1], n.leaf[0]) || !real(w[2], n.leaf[1])) return fail("leaf A B");
        return true;
    }
    const bool isSet = w[0] == "set";
    if (!isSet && w[0] != "above") return fail("unknown node kind");
    if (w.size() < (isSet ? 6u : 6u)) return fail("node cut short");
    n.kind = isSet ? TN_SET : TN_THRESHOLD;
    n.feature = tree_feature_of(w[1]);
    long offset = 0, a = 0, b = 0;
    if (n.feature == TF_COUNT) return fail("unknown feature");
    if (!integer(w[2], offset) || !offset_ok(n.feature, static_cast<int>(offset))) return fail("bad offset");
    n.offset = static_cast<int8_t>(offset);
    size_t next = 3;
    if (!isSet) {
        if (w.size() != 6 || !real(w[3], n.threshold)) return fail("above FEATURE OFFSET THRESHOLD NO YES");
        next = 4;
    }
    if (!integer(w[next], a) || !integer(w[next + 1], b)) return fail("bad next node");
    // Both branches must lead forward and stay inside the tree, which rules out loops.
    if (a <= static_cast<long>(index) || b <= static_cast<long>(index) || a >= static_cast<long>(count) ||
        b >= static_cast<long>(count))
        return fail("next node not after its node");
    // The narrowing is lossless only while count is at most kMaxNodes, which is up to the caller.
    n.next = {static_cast<int16_t>(a), static_cast<int16_t>(b)};
    if (isSet) {
        if (w.size() - 5 > kMaxSet) return fail("set too large");
        for (size_t i = 5; i < w.size(); ++i) {
            long v = 0;
            if (!integer(w[i], v) || v < INT32_MIN || v > INT32_MAX) return fail("bad set value");
            n.in.push_back(static_cast<int32_t>(v));
        }
    }
    return true;
}

// These are the rules for a whole tree, including what parse_tree_node cannot see: a known name
// and a node count within limits. Leaves are passed over because their feature and branches are
// not used.
bool tree_data_sound(const DecisionTreeData& t) {
    if (!known_tree(t.name) || t.nodes.empty() || t.nodes.size() > kMaxNodes) return false;
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const TreeNodeData& n = t.nodes[i];
        if (n.kind == TN_LEAF) continue;
        if (n.kind != TN_SET && n.kind != TN_THRESHOLD) return false;
        if (n.feature < 0 || n.feature >= TF_COUNT || !offset_ok(n.feature, n.offset)) return false;
        if (n.in.size() > kMaxSet || (n.kind == TN_THRESHOLD && !n.in.empty())) return false;
        // A negative index fails the first comparison, so the cast to size_t in the second only
        // meets positive values.
        for (int16_t c : n.next)
            if (c <= static_cast<int>(i) || static_cast<size_t>(c) >= t.nodes.size()) return false;
    }
    return true;
}

// Text is appended in the word order that parse_tree_node reads, and both branches are written as
// stored: yes first for a set, no first for a threshold.
void write_tree_data(const DecisionTreeData& t, std::string& out) {
    out += "tree " + t.name + " " + std::to_string(t.nodes.size()) + "\n";
    for (const TreeNodeData& n : t.nodes) {
        if (n.kind == TN_LEAF) {
            out += "leaf " + num(n.leaf[0]) + " " + num(n.leaf[1]) + "\n";
            continue;
        }
        out += std::string(n.kind == TN_SET ? "set " : "above ") + tree_feature_name(n.feature) + " " +
               std::to_string(n.offset);
        if (n.kind == TN_THRESHOLD) out += " " + num(n.threshold);
        out += " " + std::to_string(n.next[0]) + " " + std::to_string(n.next[1]);
        for (int32_t v : n.in)
            out += " " + std::to_string(v);
        out += "\n";
    }
}

// Nothing is checked here: a name over 255 bytes or a set over 65535 values would have its length
// cut off and give an unreadable block. Every node carries all fields, used or not, so only the
// set varies in size.
void encode_tree_data(const std::vector<DecisionTreeData>& trees, std::vector<uint8_t>& b) {
    put(b, trees.size(), 4);
    for (const DecisionTreeData& t : trees) {
        put(b, t.name.size(), 1);
        b.insert(b.end(), t.name.begin(), t.name.end());
        put(b, t.nodes.size(), 4);
        for (const TreeNodeData& n : t.nodes) {
            put(b, static_cast<uint8_t>(n.kind), 1);
            put(b, static_cast<uint8_t>(n.feature), 1);
            // A negative offset is kept as its byte, so -3 is stored as 0xFD and becomes -3 again
            // through int8_t in decode_tree_data.
            put(b, static_cast<uint8_t>(n.offset), 1);
            put_double(b, n.threshold);
            put(b, static_cast<uint16_t>(n.next[0]), 2);
            put(b, static_cast<uint16_t>(n.next[1]), 2);
            put_double(b, n.leaf[0]);
            put_double(b, n.leaf[1]);
            put(b, n.in.size(), 2);
            for (int32_t v : n.in)
                put(b, static_cast<uint32_t>(v), 4);
        }
    }
}

// On failure out may already hold the trees read before the bad one, so it is usable only when the
// result is true.
bool decode_tree_data(const uint8_t* p, size_t size, std::vector<DecisionTreeData>& out) {
    out.clear();
    Reader r{p, size};
    const uint64_t count = r.get(4);
    if (count > 16) return false;
    for (uint64_t k = 0; k < count && r.ok; ++k) {
        DecisionTreeData t;
        const size_t len = static_cast<size_t>(r.get(1));
        // The name length is checked against the bytes left before the string is built, since this
        // copy bypasses Reader::get.
        if (!r.ok || size - r.at < len) return false;
        t.name.assign(reinterpret_cast<const char*>(p + r.at), len);
        r.at += len;
        const uint64_t nodes = r.get(4);
        if (nodes == 0 || nodes > kMaxNodes) return false;
        for (uint64_t i = 0; i < nodes && r.ok; ++i) {
            TreeNodeData n;
            // Any byte value can end up in the enum here; tree_data_sound sorts out the invalid
            // ones once the tree is complete.
            n.kind = static_cast<TreeNodeKind>(static_cast<int8_t>(r.get(1)));
            n.feature = static_cast<TreeFeature>(static_cast<int8_t>(r.get(1)));
            n.offset = static_cast<int8_t>(r.get(1));
            n.threshold = r.get_double();
            // Braced lists are evaluated left to right, so the two reads happen in stored order.
            // Ordinary function arguments would not guarantee that.
            n.next = {static_cast<int16_t>(r.get(2)), static_cast<int16_t>(r.get(2))};
            n.leaf = {r.get_double(), r.get_double()};
            const size_t set = static_cast<size_t>(r.get(2));
            if (set > kMaxSet) return false;
            for (size_t j = 0; j < set && r.ok; ++j)
                n.in.push_back(static_cast<int32_t>(static_cast<uint32_t>(r.get(4))));
            t.nodes.push_back(std::move(n));
        }
        if (!r.ok || !tree_data_sound(t)) return false;
        for (const DecisionTreeData& seen : out)
            if (seen.name == t.name) return false;
        out.push_back(std::move(t));
    }
    // Bytes left over after the last tree count as an error too.
    return r.ok && r.at == size;
}

// The view borrows: its nodes point at the sets inside t, so t must outlive it and stay unchanged.
// Name and fallback come from the compiled tree.
void make_tree_view(const DecisionTreeData& t, const ProsodyTree& compiled, TreeView& out) {
    out.nodes.clear();
    for (const TreeNodeData& n : t.nodes)
        out.nodes.push_back(TreeNode{n.kind, n.feature, n.offset, n.threshold, std::span<const int32_t>(n.in), n.next,
                                     n.leaf});
    // This has to follow the loop, because push_back may move out.nodes while it grows.
    out.tree = ProsodyTree{compiled.name, out.nodes, compiled.fallback};
}

} // namespace eng
