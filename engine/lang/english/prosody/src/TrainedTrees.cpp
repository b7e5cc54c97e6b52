// The trained trees file and its static-data block (see TrainedTrees.h).
// Block layout, little-endian: u32 block size, u32 node count, i32 root,
// then per node i16 feature, f64 threshold, 2 x i16 children, 5 x i16
// targets, then the decision trees (DecisionTreeData.cpp; none in a
// block that ends with the nodes).
#include "epro/TrainedTrees.h"

#include <charconv>
#include <cstring>

#include "engcommon/StaticFile.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

constexpr const char* kWhere = "PROSODY/TREES";
constexpr size_t kNodeBytes = 2 + 8 + 4 + 10;
constexpr long kMaxNodes = 32767;

TrainedTrees gTrees;
bool gInstalled = false;
std::vector<TreeView> gViews; // one per gTrees.decisions

struct Lines {
    std::string_view t;
    size_t at = 0;
    int line = 0;
    // The next line that is not blank or a comment, split into words.
    bool next(std::vector<std::string_view>& words) {
        while (at < t.size()) {
            const size_t end = std::min(t.find('\n', at), t.size());
            std::string_view l = t.substr(at, end - at);
            at = end + 1;
            ++line;
            words.clear();
            size_t i = 0;
            while (i < l.size()) {
                while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\r'))
                    ++i;
                const size_t from = i;
                while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != '\r')
                    ++i;
                if (i > from) words.push_back(l.substr(from, i - from));
            }
            if (!words.empty() && words[0][0] != '#') return true;
        }
        return false;
    }
};

bool integer(std::string_view w, long& v) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}
bool real(std::string_view w, double& v) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

void put16(std::vector<uint8_t>& b, int v) {
    const uint16_t u = static_cast<uint16_t>(v);
    b.push_back(static_cast<uint8_t>(u));
    b.push_back(static_cast<uint8_t>(u >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t u) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
int16_t get16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A tree every walk of which ends at a leaf: children are later nodes.
bool sound(const std::vector<PitchNode>& nodes, int root) {
    if (nodes.empty() || root < 0 || static_cast<size_t>(root) >= nodes.size()) return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const PitchNode& n = nodes[i];
        if (n.feature < 0) continue;
        if (n.feature >= PITCH_FEATURES) return false;
        for (int16_t c : n.child)
            if (c < 0 || static_cast<size_t>(c) >= nodes.size() || static_cast<size_t>(c) <= i) return false;
    }
    return true;
}

} // namespace

bool parse_trained_trees(std::string_view text, TrainedTrees& out, std::string& error) {
    out = TrainedTrees{};
    Lines in{text};
    std::vector<std::string_view> w;
    const auto fail = [&](const char* what) {
        error = "line " + std::to_string(in.line) + ": " + what;
        return false;
    };
    bool seenPitch = false;
    while (in.next(w)) {
        if (w[0] == "tree") {
            long count = 0;
            if (w.size() != 3 || !integer(w[2], count) || count < 1 || count > kMaxNodes)
                return fail("bad tree section head");
            DecisionTreeData t;
            t.name = std::string(w[1]);
            for (const DecisionTreeData& seen : out.decisions)
                if (seen.name == t.name) return fail("a second tree of that name");
            for (long i = 0; i < count; ++i) {
                if (!in.next(w)) return fail("tree cut short");
                TreeNodeData n;
                std::string why;
                if (!parse_tree_node(w, static_cast<size_t>(i), static_cast<size_t>(count), n, why))
                    return fail(why.c_str());
                t.nodes.push_back(std::move(n));
            }
            if (!tree_data_sound(t)) return fail("unknown tree name");
            out.decisions.push_back(std::move(t));
            continue;
        }
        if (w[0] != "f0") return fail("unknown section");
        long count = 0, root = 0;
        if (seenPitch) return fail("a second f0 tree");
        if (w.size() != 3 || !integer(w[1], count) || !integer(w[2], root) || count < 1 || count > kMaxNodes)
            return fail("bad f0 section head");
        for (long i = 0; i < count; ++i) {
            if (!in.next(w)) return fail("f0 tree cut short");
            if (w.size() != 9) return fail("an f0 node needs 9 numbers");
            long feature = 0, c0 = 0, c1 = 0, t[5] = {};
            double threshold = 0;
            if (!integer(w[0], feature) || !real(w[1], threshold) || !integer(w[2], c0) || !integer(w[3], c1))
                return fail("bad f0 node");
            for (int k = 0; k < 5; ++k)
                if (!integer(w[static_cast<size_t>(4 + k)], t[k]) || t[k] < 0 || t[k] > 1000)
                    return fail("bad f0 target");
            if (feature < -1 || feature >= PITCH_FEATURES) return fail("f0 feature out of range");
            if (feature >= 0 && (c0 < 0 || c0 >= count || c1 < 0 || c1 >= count)) return fail("f0 child out of range");
            PitchNode n{static_cast<int16_t>(feature), threshold,
                        {static_cast<int16_t>(feature < 0 ? 0 : c0), static_cast<int16_t>(feature < 0 ? 0 : c1)},
                        {static_cast<int16_t>(t[0]), static_cast<int16_t>(t[1]), static_cast<int16_t>(t[2]),
                         static_cast<int16_t>(t[3]), static_cast<int16_t>(t[4])}};
            out.pitch.push_back(n);
        }
        if (root < 0 || root >= count) return fail("f0 root out of range");
        out.pitchRoot = static_cast<int>(root);
        if (!sound(out.pitch, out.pitchRoot)) return fail("f0 tree has a loop");
        seenPitch = true;
    }
    if (!seenPitch) return fail("no f0 tree");
    return true;
}

std::vector<uint8_t> encode_trained_trees(const TrainedTrees& t) {
    std::vector<uint8_t> b;
    put32(b, 0);
    put32(b, static_cast<uint32_t>(t.pitch.size()));
    put32(b, static_cast<uint32_t>(t.pitchRoot));
    for (const PitchNode& n : t.pitch) {
        put16(b, n.feature);
        uint64_t bits = 0;
        std::memcpy(&bits, &n.threshold, 8);
        put32(b, static_cast<uint32_t>(bits));
        put32(b, static_cast<uint32_t>(bits >> 32));
        put16(b, n.child[0]);
        put16(b, n.child[1]);
        for (int16_t v : n.target)
            put16(b, v);
    }
    if (!t.decisions.empty()) encode_tree_data(t.decisions, b);
    const uint32_t size = static_cast<uint32_t>(b.size());
    for (int i = 0; i < 4; ++i)
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return b;
}

bool decode_trained_trees(const uint8_t* p, size_t size, TrainedTrees& out) {
    out = TrainedTrees{};
    if (size < 12 || get32(p) != size) return false;
    const uint32_t count = get32(p + 4);
    const int32_t root = static_cast<int32_t>(get32(p + 8));
    if (count == 0 || count > kMaxNodes || size < 12 + count * kNodeBytes) return false;
    const uint8_t* q = p + 12;
    for (uint32_t i = 0; i < count; ++i, q += kNodeBytes) {
        PitchNode n{};
        n.feature = get16(q);
        const uint64_t bits = get32(q + 2) | static_cast<uint64_t>(get32(q + 6)) << 32;
        std::memcpy(&n.threshold, &bits, 8);
        n.child = {get16(q + 10), get16(q + 12)};
        for (int k = 0; k < 5; ++k)
            n.target[static_cast<size_t>(k)] = get16(q + 14 + 2 * k);
        out.pitch.push_back(n);
    }
    out.pitchRoot = root;
    const size_t rest = size - (12 + count * kNodeBytes);
    if (rest > 0 && !decode_tree_data(q, rest, out.decisions)) return false;
    return sound(out.pitch, root);
}

int load_trained_trees(int zone, SycStad entry, void*) {
    entry.setState(SYC_STAD_FAILED);
    std::string text;
    if (!read_whole_file(entry.name(), text)) {
        SycMessage(SYC_ATTENTION, "%s (line %d): cannot open \"%s\"\n", kWhere, __LINE__, entry.name());
        return 0;
    }
    TrainedTrees t;
    std::string error;
    if (!parse_trained_trees(text, t, error)) {
        SycMessage(SYC_ATTENTION, "%s (line %d): \"%s\" %s\n", kWhere, __LINE__, entry.name(), error.c_str());
        return 0;
    }
    const uint32_t off = store_static_block(zone, encode_trained_trees(t));
    if (off == 0) {
        SycMessage(SYC_ATTENTION, "%s (line %d): malloc failed\n", kWhere, __LINE__);
        return 0;
    }
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

bool install_trained_trees(int zone, uint32_t offset) {
    uint8_t* base = SycStaticBase(zone);
    if (!base || offset == 0) return false;
    const uint8_t* p = base + offset;
    TrainedTrees t;
    if (!decode_trained_trees(p, get32(p), t)) return false;
    gTrees = std::move(t);
    gInstalled = true;
    gViews.assign(gTrees.decisions.size(), TreeView{});
    for (size_t i = 0; i < gTrees.decisions.size(); ++i)
        for (const ProsodyTree& compiled : prosody_trees())
            if (gTrees.decisions[i].name == compiled.name) make_tree_view(gTrees.decisions[i], compiled, gViews[i]);
    return true;
}

void forget_trained_trees() {
    gViews.clear();
    gTrees = TrainedTrees{};
    gInstalled = false;
}

const ProsodyTree* installed_decision_tree(std::string_view name) {
    if (!gInstalled) return nullptr;
    for (size_t i = 0; i < gTrees.decisions.size() && i < gViews.size(); ++i)
        if (gTrees.decisions[i].name == name) return &gViews[i].tree;
    return nullptr;
}

const PitchTree* installed_pitch_tree() {
    static PitchTree tree;
    if (!gInstalled) return nullptr;
    tree = PitchTree{gTrees.pitch, gTrees.pitchRoot};
    return &tree;
}

} // namespace eng
