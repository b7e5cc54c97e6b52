// The access table of a voice's units (ReadAccessTable, the unit trees) and
// the unit choice of a sentence (ChooseUnits, best-first over chains of
// units that overlap by one phone), with the exact look-up and the default
// unit used after the unit rules. Every cell and record read from a file is
// checked against the file's size and the matrix before use.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "appr/ApprAccess.h"
#include "dico/DicoFiles.h"
#include "syk/SycMessage.h"

// Turns the cells of a voice's access file, plus polyphone records when given, into trees held in
// flat stores, and answers unit look-ups from them. ReadAccessTable sizes the stores, then
// InsertUnit links each key below the cell of its first two phones. UnitsInsideSegmentation checks
// the finished trees against the segmentation file sizes. ChooseUnits asks UnitsAt for the units
// that fit at a phone, extends partial chains from an ordered open list, and at the end writes the
// cheapest chain into the PhoneUnits. Links and keys are places in the table's stores, so the
// AccessTable must outlive the searches over it.
#define SYC_SOURCE "waveform/APP/ApprAccess.cpp"

namespace {

// Orders by the first n bytes. A key shorter than n compares as if padded with 0, and anything
// past n is ignored, so a node's key can be tested against a longer phone sequence.
int CompareKey(std::span<const uint8_t> a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = i < a.size() ? a[i] : 0;
        if (x != b[i]) return x < b[i] ? -1 : 1;
    }
    return 0;
}

// Stores `u` with key `key` (at `keyAt` in t's key store) in the sibling
// list `*slot` of keys `level` long; new nodes come from t's node store,
// sized beforehand. Siblings share all but their last phone with `key`, so
// only that one is compared.
void InsertUnit(AccessTable& t, uint32_t* slot, std::span<const uint8_t> key, uint32_t keyAt,
                const UnitRef& u, size_t level, const char* path) {
    // Each turn settles one level. Storing {3, 5, 7, 2} from cell (3, 5) visits levels 2, 3 and 4:
    // nodes for {3, 5} and {3, 5, 7} are made without a unit if absent, and the level 4 node takes
    // the unit.
    for (;;) {
        const uint8_t last = key[level - 1];
        // Siblings stay in ascending order of their last phone. The look-ups rely on it: they skip
        // smaller keys and give up at the first larger one.
        while (*slot != AccessNode::kNoNode && t.keys[t.nodes[*slot].keyAt + level - 1] < last)
            slot = &t.nodes[*slot].sibling;
        if (*slot == AccessNode::kNoNode || t.keys[t.nodes[*slot].keyAt + level - 1] > last) {
            // `slot` may point into t.nodes itself, so this append must not reallocate the store;
            // otherwise the write through `slot` below would go to freed memory. The reserve in
            // ReadAccessTable guarantees the room.
            AccessNode& n = t.nodes.emplace_back();
            // The node borrows the first `level` bytes of the inserted key, so the nodes created
            // along one key share its stored bytes.
            n.keyAt = keyAt;
            n.keyLength = static_cast<uint8_t>(level);
            n.sibling = *slot;
            *slot = static_cast<uint32_t>(t.nodes.size() - 1);
        }
        AccessNode& node = t.nodes[*slot];
        if (key.size() > level) {
            slot = &node.child;
            ++level;
            continue;
        }
        // The first unit stored under a key wins; a duplicate is reported and dropped, and loading
        // goes on.
        if (node.hasUnit) {
            SycMessage(SYC_ATTENTION, "attention dans le fichier %s ligne %d\n", path, __LINE__);
            SycMessage(SYC_ATTENTION, "l'unite est deja presente dans l'arbre d'acces\n");
            return;
        }
        node.hasUnit = true;
        node.unit = u;
        return;
    }
}

// The file's bytes, mapped read-only where it is a regular file (the
// access table is read once, straight from the page cache), else read.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
        if (mapped_ != nullptr) ::munmap(mapped_, size_);
    }
    bool open(const char* path) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        // mmap refuses a length of 0, so an empty file goes through ReadRest, which succeeds with
        // no bytes. The mapping outlives the descriptor, which is why the file can be closed at
        // once.
        if (regular && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                mapped_ = p;
                size_ = static_cast<size_t>(st.st_size);
                ::close(fd);
                return true;
            }
        }
        const bool ok = ReadRest(fd);
        ::close(fd);
        return ok;
    }
    const uint8_t* data() const {
        return mapped_ != nullptr ? static_cast<const uint8_t*>(mapped_) : copy_.data();
    }
    size_t size() const { return mapped_ != nullptr ? size_ : copy_.size(); }

private:
    bool ReadRest(int fd) {
        uint8_t buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            // A read interrupted by a signal has transferred nothing and is simply repeated; any
            // other error fails the load.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            copy_.insert(copy_.end(), buf, buf + n);
        }
    }
    void* mapped_ = nullptr;
    size_t size_ = 0;
    std::vector<uint8_t> copy_;
};

const uint8_t kWildcardBytes[2] = {UNIT_WILDCARD, UNIT_WILDCARD};
const std::span<const uint8_t> kWildcardKey(kWildcardBytes);

// A unit the search may take: its key is the table node's (or the
// wildcard's), which outlives the search, so a candidate copies no key.
struct Candidate {
    std::span<const uint8_t> key = kWildcardKey;
    UnitRef unit;
    bool wildcard = false;
};

// Units of the sentence's phones from s on, longest match first, into
// `found`. The phones are taken only as deep as the table's keys go.
void UnitsAt(const AccessTable& t, const std::vector<PhoneSlot>& ph, int s, int n,
             std::vector<Candidate>& found, std::vector<uint8_t>& phones) {
    found.clear();
    if (s + 1 >= n) return;
    const int a = ph[static_cast<size_t>(s)].phoneme, b = ph[static_cast<size_t>(s + 1)].phoneme;
    // Unknown or deleted phones have index -1 and start no unit. Indices at or past the matrix
    // size get a null cell below, with the same empty result.
    if (a < 0 || b < 0) return;
    const AccessNode* node = t.cell(a, b);
    const size_t rest = static_cast<size_t>(n - s);
    phones.assign({static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
    size_t level = 2;
    while (node != nullptr) {
        while (node != nullptr && CompareKey(t.key(*node), phones.data(), level) < 0)
            node = t.sibling(*node);
        if (node == nullptr || CompareKey(t.key(*node), phones.data(), level) != 0) break;
        // Deeper levels mean longer keys, so inserting at the front leaves the longest match
        // first. Nodes without a unit are only steps towards longer keys.
        if (node->hasUnit) found.insert(found.begin(), Candidate{t.key(*node), node->unit, false});
        // Stops before reading past the sentence. With n = 4 and s = 1, `rest` is 3: level 2 goes
        // on to read ph[3], and level 3 ends here.
        if (level + 1 > rest) break;
        node = t.child(*node);
        phones.push_back(static_cast<uint8_t>(ph[static_cast<size_t>(s) + level].phoneme));
        ++level;
    }
}

const AccessNode* FirstRoot(const AccessTable& t) {
    for (int j = 0; j < t.size; ++j)
        for (int i = 0; i < t.size; ++i) {
            const AccessNode* n = t.cell(i, j);
            // A root without a unit exists when only longer keys start with that pair; it is
            // skipped, since its UnitRef holds nothing usable.
            if (n != nullptr && n->hasUnit) return n;
        }
    return nullptr;
}

void Fill(const AccessTable& t, std::span<const uint8_t> key, const UnitRef& u, ChosenUnit* out) {
    out->length = static_cast<int>(key.size());
    out->type = u.type;
    out->key.assign(key.begin(), key.end());
    // positions() writes at most `length` entries, or none at all for other unit types, so the
    // rest must be cleared first.
    out->positions.fill(0);
    t.positions(u, out->length, out->positions.data());
}

struct ChoiceNode {
    int parent = -1;
    Candidate unit;
    // g is the cost of the chain so far, h the estimate for the remainder, and p the number of
    // phones covered from the sentence start, so the last covered phone is p - 1.
    int16_t g = 0, h = 0, p = 0;
};

} // namespace

void AccessTable::positions(const UnitRef& u, int length, int32_t* out) const {
    if (unitType != DICO_UNIT_DIPHONE && unitType != DICO_UNIT_CRYPTO) return;
    if (length > UAC_MAX_SEGMENTS) length = UAC_MAX_SEGMENTS;
    if (compression == 1) {
        out[0] = u.position;
        const int16_t* more = u.lengths >= 0 ? lengths.data() + u.lengths : nullptr;
        // Each position is the previous one plus a segment length: position 1000 with lengths 40
        // and 60 gives 1000, 1040, 1100. A diphone has just its own `length`, and entries beyond
        // the stored lengths repeat the last position.
        for (int k = 1; k < length; ++k) {
            const int16_t l = k - 1 >= CRY_MAX_KEY - 1 ? 0
                              : more != nullptr    ? more[k - 1]
                              : k == 1             ? u.length
                                                   : 0;
            out[k] = out[k - 1] + l;
        }
    } else {
        const int step = hnm ? UNIT_SEG_STEP_HNM : UNIT_SEG_STEP;
        // Unit numbers start at 1. Unit 3 with the HNM step of 12 starts at 24 and its next phone
        // is at 36.
        out[0] = (u.number - 1) * step;
        for (int k = 1; k < length; ++k)
            out[k] = out[k - 1] + step;
    }
}

std::unique_ptr<AccessTable> ReadAccessTable(const char* path, int b, int unitType, int compression,
                                             bool hnm, const uint8_t* cry, int cryCount) {
    if (unitType != DICO_UNIT_DIPHONE && unitType != DICO_UNIT_CRYPTO) {
        SycMessage(SYC_ATTENTION, "erreur dans le fichier %s ligne %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION,
                   "traitement specifique aux dictionnaires de diphones ou de cryptos\n");
        return nullptr;
    }
    FileBytes bytes;
    if (!bytes.open(path)) {
        SycMessage(SYC_ATTENTION, "ouverture du fichier .axm %s impossible", path);
        return nullptr;
    }
    const size_t cellSize = compression == 1 ? AXM_CELL_COMPRESSED : AXM_CELL_PLAIN;
    // Testing b first keeps a negative count out of the unsigned product. For 40 phonemes,
    // compressed cells need 40 * 40 * 8 = 12,800 bytes; a longer file is accepted and its tail
    // ignored.
    if (b <= 0 || bytes.size() < static_cast<size_t>(b) * static_cast<size_t>(b) * cellSize) {
        SycMessage(SYC_ATTENTION, "table d'acces %s trop courte pour %d phonemes\n", path, b);
        return nullptr;
    }
    auto t = std::make_unique<AccessTable>();
    t->size = b;
    t->compression = compression == 1 ? 1 : 0;
    t->unitType = unitType;
    t->hnm = hnm;
    t->cells.assign(static_cast<size_t>(b * b), AccessNode::kNoNode);
    const int recordSize = compression == 1 ? CRY_RECORD_SIZE_COMPRESSED : CRY_RECORD_SIZE;
    const int keyAt = compression == 1 ? CRY_UNIT_OFFSET_COMPRESSED : CRY_UNIT_OFFSET;
    // A crypto dictionary without records still loads, with the pairs of the matrix alone.
    const bool crypto = unitType == DICO_UNIT_CRYPTO && cry != nullptr;
    auto cellAt = [&](int i, int j) {
        return bytes.data() + (static_cast<size_t>(i) * b + j) * cellSize;
    };
    // The two cell layouts differ: compressed cells hold position at 0, length at 4 and type at 6;
    // plain ones hold type at 0 and number at 2. Type -1 marks an empty cell.
    auto cellType = [&](const uint8_t* c) { return DicoI16(c, compression == 1 ? 6 : 0); };
    auto keyLength = [&](const uint8_t* rec) {
        int n = 0;
        // A negative entry ends the key; a key filling all CRY_MAX_KEY entries has no terminator.
        while (n < CRY_MAX_KEY && DicoI16(rec, keyAt + 2 * n) >= 0)
            ++n;
        return n;
    };
    // Both stores sized first: every key once, at most one node per key
    // phone past the first.
    size_t nodeCount = 0, keyBytes = 0;
    for (int i = 0; i < b; ++i)
        for (int j = 0; j < b; ++j)
            if (cellType(cellAt(i, j)) != -1) {
                ++nodeCount;
                keyBytes += 2;
            }
    if (crypto)
        for (int r = 0; r < cryCount; ++r) {
            const int n = keyLength(cry + static_cast<size_t>(r) * recordSize);
            keyBytes += static_cast<size_t>(n);
            // Trees begin at level 2, so a key of 5 phones adds at most 4 nodes, for levels 2 to
            // 5. Shorter keys than 2 add none and are rejected further down.
            nodeCount += n > 1 ? static_cast<size_t>(n - 1) : 0;
        }
    // Required for correctness, not just speed: InsertUnit holds pointers into this store while
    // appending. Any new source of units must be counted in the loops above.
    t->nodes.reserve(nodeCount);
    t->keys.reserve(keyBytes);
    if (crypto && compression == 1)
        t->lengths.reserve(static_cast<size_t>(cryCount) * (CRY_MAX_KEY - 1));
    auto storeKey = [&](size_t n) {
        const size_t at = t->keys.size();
        t->keys.resize(at + n);
        return std::span<uint8_t>(t->keys.data() + at, n);
    };
    auto keyPlace = [&](std::span<uint8_t> key) {
        return static_cast<uint32_t>(key.data() - t->keys.data());
    };
    for (int i = 0; i < b; ++i)
        for (int j = 0; j < b; ++j) {
            const uint8_t* c = cellAt(i, j);
            UnitRef u;
            const int type = cellType(c);
            if (type == -1) continue;
            if (compression == 1) {
                u.position = DicoI32(c, 0);
                u.length = DicoI16(c, 4);
            } else {
                u.number = DicoI16(c, 2);
            }
            u.type = static_cast<uint8_t>(type);
            const std::span<uint8_t> key = storeKey(2);
            key[0] = static_cast<uint8_t>(i);
            key[1] = static_cast<uint8_t>(j);
            InsertUnit(*t, &t->cells[static_cast<size_t>(i * b + j)], key, keyPlace(key), u, 2,
                       path);
        }
    if (crypto) {
        // Runs after the matrix, so a two-phone record whose cell is already filled is reported as
        // a duplicate and the matrix unit stays.
        for (int r = 0; r < cryCount; ++r) {
            const uint8_t* rec = cry + static_cast<size_t>(r) * recordSize;
            UnitRef u;
            const std::span<uint8_t> key = storeKey(static_cast<size_t>(keyLength(rec)));
            for (size_t k = 0; k < key.size(); ++k)
                key[k] = static_cast<uint8_t>(DicoI16(rec, keyAt + 2 * static_cast<int>(k)));
            if (compression == 1) {
                u.position = DicoI32(rec, 0);
                // Kept as an offset, because the vector's data may move. Each record adds exactly
                // CRY_MAX_KEY - 1 lengths whatever its key length, so positions() can index up to
                // that bound.
                u.lengths = static_cast<int32_t>(t->lengths.size());
                for (int k = 0; k < CRY_MAX_KEY - 1; ++k)
                    t->lengths.push_back(DicoI16(rec, 4 + 2 * k));
                u.type = static_cast<uint8_t>(DicoI16(rec, 130));
            } else {
                u.number = DicoI16(rec, 0);
                u.type = static_cast<uint8_t>(DicoI16(rec, 2));
            }
            // The size test comes first because key[0] and key[1] do not exist in a shorter key.
            // One bad record discards the whole table, since its pair has no cell to hang from.
            if (key.size() < 2 || key[0] >= b || key[1] >= b) {
                SycMessage(SYC_ATTENTION, "erreur dans le fichier %s ligne %d\n", SYC_SOURCE,
                           __LINE__);
                SycMessage(SYC_ATTENTION, "crypto-polyphone %d hors de la matrice d'acces\n", r);
                return nullptr;
            }
            InsertUnit(*t, &t->cells[static_cast<size_t>(key[0] * b + key[1])], key, keyPlace(key), u,
                       2, path);
        }
    }
    return t;
}

namespace {

// Whether unit node `n` names segments outside its part's file. The
// positions are summed here as positions() makes them, in 64 bits, with no
// array per unit: every unit of the voice passes through at each load.
bool Outside(const AccessTable& t, const AccessNode& n, int parts, const int64_t* segBytes) {
    const int part = n.unit.type;
    // Must precede the read of segBytes[part], which has `parts` entries.
    if (part >= parts) return true;
    const int64_t limit = segBytes[part];
    if (limit < 0) return false; // a missing file is its reader's to report
    const int length = std::min(static_cast<int>(n.keyLength), UAC_MAX_SEGMENTS);
    const int64_t record = t.hnm ? UNIT_SEG_STEP_HNM : UNIT_SEG_STEP;
    if (t.unitType != DICO_UNIT_DIPHONE && t.unitType != DICO_UNIT_CRYPTO)
        return length > 1 && (t.compression == 1 || record > limit); // every segment at 0
    const UnitRef& u = n.unit;
    if (t.compression == 1) {
        const int16_t* more = u.lengths >= 0 ? t.lengths.data() + u.lengths : nullptr;
        int64_t from = u.position;
        // A unit of `length` phones spans length - 1 segments, each lying between two neighbouring
        // positions. Position 1000 with length 40 needs a file of at least 1040 bytes.
        for (int k = 1; k < length; ++k) {
            const int l = k - 1 >= CRY_MAX_KEY - 1 ? 0
                          : more != nullptr    ? more[k - 1]
                          : k == 1             ? u.length
                                               : 0;
            const int64_t to = from + l;
            if (from < 0 || l < 16 || l > 65536 || to > limit) return true;
            from = to;
        }
        return false;
    }
    // A unit number below 1 gives a negative start and is caught by the loop. Unit 3 of two HNM
    // phones reads bytes 24 to 35, so the limit must be at least 36.
    int64_t from = static_cast<int64_t>(u.number - 1) * record;
    for (int k = 0; k + 1 < length; ++k, from += record)
        if (from < 0 || from + record > limit) return true;
    return false;
}

// The first unit of the tree at `n` whose segments leave their file; null when none.
const AccessNode* UnitOutside(const AccessTable& t, const AccessNode* n, int parts,
                              const int64_t* segBytes) {
    // Visits a node before its children and its children before its next sibling, so the unit
    // found first is the first in key order within the cell. Recursion goes only down levels,
    // which keys bound to CRY_MAX_KEY.
    for (; n != nullptr; n = t.sibling(*n)) {
        if (n->hasUnit && Outside(t, *n, parts, segBytes)) return n;
        if (const AccessNode* c = UnitOutside(t, t.child(*n), parts, segBytes)) return c;
    }
    return nullptr;
}

} // namespace

bool UnitsInsideSegmentation(const AccessTable& t, int parts, const int64_t* segBytes,
                             const char* const* names) {
    // The store in one sweep; the trees are walked, in order, only to name
    // the first unit of a damaged file.
    bool inside = true;
    for (const AccessNode& n : t.nodes)
        if (n.hasUnit && Outside(t, n, parts, segBytes)) {
            inside = false;
            break;
        }
    if (inside) return true;
    for (const uint32_t cell : t.cells) {
        const AccessNode* bad = UnitOutside(t, t.node(cell), parts, segBytes);
        if (bad == nullptr) continue;
        const int part = bad->unit.type;
        std::string key;
        for (uint8_t k : t.key(*bad)) {
            if (!key.empty()) key += ' ';
            key += std::to_string(k);
        }
        // A part at or past `parts` has no entry in `names`, hence the placeholder.
        SycMessage(SYC_ATTENTION, "unite (%s) hors de la segmentation %s de la partie %d\n",
                   key.c_str(), part < parts ? names[part] : "?", part);
        return false;
    }
    return true;
}

bool FindUnitExact(const AccessTable& t, const std::vector<int>& key, ChosenUnit* out) {
    if (key.size() < 2) return false;
    // Keys are stored as bytes, so a value outside 0 to 255 would wrap in the conversion below and
    // could match another phone.
    for (int k : key)
        if (k < 0 || k > 255) return false;
    std::vector<uint8_t> want(key.begin(), key.end());
    const AccessNode* node = t.cell(key[0], key[1]);
    size_t level = 2;
    while (node != nullptr) {
        while (node != nullptr && CompareKey(t.key(*node), want.data(), level) < 0)
            node = t.sibling(*node);
        if (node == nullptr || CompareKey(t.key(*node), want.data(), level) != 0) return false;
        if (level == want.size()) {
            // Reaching the full key is not enough: the node may be a mere prefix of longer units.
            // Unlike UnitsAt, no shorter unit is accepted, and `out` is left untouched on failure.
            if (!node->hasUnit) return false;
            Fill(t, t.key(*node), node->unit, out);
            return true;
        }
        node = t.child(*node);
        ++level;
    }
    return false;
}

bool DefaultUnit(const AccessTable& t, ChosenUnit* out) {
    const AccessNode* n = FirstRoot(t);
    if (n == nullptr) return false;
    Fill(t, t.key(*n), n->unit, out);
    return true;
}

bool ChooseUnits(const AccessTable& t, const std::vector<PhoneSlot>& ph, int a,
                 const std::vector<float>& costs) {
    // `a` is the index of the last phone, so n is the phone count. With one phone or none there is
    // nothing to join, and no PhoneUnit is written.
    const int n = a + 1;
    if (n <= 1) return true;
    if (n > static_cast<int>(ph.size())) return false;
    auto cost = [&](const Candidate& c) {
        if (c.wildcard) return static_cast<float>(UNIT_WILDCARD_COST);
        // A unit is charged for its last phoneme, the one shared with the unit that follows.
        // Phonemes without an entry in `costs` are free.
        const uint8_t last = c.key.back();
        return last < costs.size() ? costs[last] : 0.0f;
    };
    // The search's lists, kept from one sentence to the next so that a
    // sentence's search does not grow them from nothing again.
    struct Scratch {
        std::vector<ChoiceNode> nodes;
        std::vector<std::pair<int, int>> open; // (priority, node), in order
        std::vector<int> closed;
        std::vector<Candidate> cands;
        std::vector<uint8_t> phones;
        std::vector<int> chain;
    };
    thread_local Scratch scratch;
    std::vector<ChoiceNode>& nodes = scratch.nodes;
    std::vector<std::pair<int, int>>& open = scratch.open;
    std::vector<int>& closed = scratch.closed;
    std::vector<Candidate>& cands = scratch.cands;
    std::vector<uint8_t>& phones = scratch.phones;
    // Everything left from the previous sentence is dropped before use, because old candidates may
    // refer to keys of a table since freed. The vectors keep their capacity.
    nodes.assign(1, ChoiceNode{}); // the root
    open.assign(1, {0, 0});
    closed.clear();
    cands.clear();
    phones.clear();
    int best = -1;
    auto queue = [&](int node, int priority) {
        auto it = open.begin();
        // Passing over equal priorities makes ties first in, first out.
        while (it != open.end() && it->first <= priority)
            ++it;
        open.insert(it, {priority, node});
    };
    while (!open.empty()) {
        const int cur = open.front().second;
        open.erase(open.begin());
        closed.push_back(cur);
        // A chain covering all n phones is complete and is not extended. The search still goes on
        // until the open list is empty, as a cheaper chain may be waiting.
        if (cur != 0 && nodes[static_cast<size_t>(cur)].p == n) {
            if (best < 0 || nodes[static_cast<size_t>(cur)].g < nodes[static_cast<size_t>(best)].g)
                best = cur;
            continue;
        }
        // The next unit starts on the last phone of the previous one. With 5 phones, a unit of 3
        // from phone 0 gives p = 3, so the next starts at phone 2, and another unit of 3 reaches p
        // = 5.
        const int s = cur == 0 ? 0 : nodes[static_cast<size_t>(cur)].p - 1;
        UnitsAt(t, ph, s, n, cands, phones);
        if (cands.empty()) {
            // Where no unit fits, the default unit stands in under the wildcard key. It covers two
            // phones, so the chain moves on by one, and its cost of 1000 makes real units
            // preferable.
            if (const AccessNode* root = FirstRoot(t))
                cands.push_back(Candidate{kWildcardKey, root->unit, true});
        }
        for (const Candidate& c : cands) {
            const int len = static_cast<int>(c.key.size());
            // The sum is cut to a whole number at every step: 10 plus a cost of 2.7 gives 12.
            const int16_t g = static_cast<int16_t>(
                static_cast<float>(nodes[static_cast<size_t>(cur)].g) + cost(c));
            const int p = s + len;
            const int left = n - p;
            // Charges 10 for each further stretch of up to 49 phones, the gain of a 50-phone unit
            // after its overlap: 2 to 50 phones left give 10, 51 to 99 give 20.
            const int h = 10 * ((left - 1) / 49 + ((left - 1) % 49 != 0 ? 1 : 0));
            // Drops partial chains whose estimated total does not beat the best complete one.
            if (best >= 0 && g + h >= nodes[static_cast<size_t>(best)].g) continue;
            bool handled = false;
            for (auto it = open.begin(); it != open.end(); ++it) {
                ChoiceNode& o = nodes[static_cast<size_t>(it->second)];
                // The same unit ending at the same place is already waiting, so one entry is
                // enough, and the cheaper way to reach it is kept. The flag separates a wildcard
                // from a stored key with the same bytes.
                if (o.p == p && std::ranges::equal(o.unit.key, c.key) && o.unit.wildcard == c.wildcard) {
                    if (g < o.g) {
                        o.g = g;
                        o.parent = cur;
                        // The id is saved because erase invalidates `it`. Removing and queueing
                        // again is needed since the list is sorted by priority, which has just
                        // dropped.
                        const int id = it->second;
                        open.erase(it);
                        queue(id, g + h);
                    }
                    handled = true;
                    break;
                }
            }
            if (handled) continue;
            bool worse = false;
            for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
                const ChoiceNode& o = nodes[static_cast<size_t>(*it)];
                // What can follow depends on p alone, so here the units need not be the same. The
                // most recently closed node ending at p decides; the root covers nothing and is
                // left out.
                if (*it != 0 && o.p == p) {
                    worse = o.g <= g;
                    break;
                }
            }
            if (worse) continue;
            ChoiceNode node;
            node.parent = cur;
            node.unit = c;
            node.g = g;
            node.h = static_cast<int16_t>(h);
            node.p = static_cast<int16_t>(p);
            // May move the store, which is why nodes are named by index everywhere and re-read on
            // each use.
            nodes.push_back(std::move(node));
            queue(static_cast<int>(nodes.size()) - 1, g + h);
        }
    }
    // Reached when a phone has no matching unit and the table has no root unit to stand in. No
    // PhoneUnit has been changed at this point.
    if (best < 0) return a == 0;
    std::vector<int>& chain = scratch.chain;
    chain.clear();
    // Parent links lead from the end back to the root, node 0, which carries no unit and is
    // excluded.
    for (int i = best; i > 0; i = nodes[static_cast<size_t>(i)].parent)
        chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const ChoiceNode& c = nodes[static_cast<size_t>(*it)];
        const int len = static_cast<int>(c.unit.key.size());
        // p counts phones up to the unit's end, so p - len is its first phone: p = 5 and len = 3
        // give phone 2. Only that phone is written; the others inside the unit keep their earlier
        // unitLength.
        PhoneUnit* u = ph[static_cast<size_t>(c.p - len)].unit;
        ChosenUnit chosen;
        Fill(t, c.unit.key, c.unit.unit, &chosen);
        u->unitLength = static_cast<int16_t>(len);
        u->unitType = static_cast<int16_t>(chosen.type);
        // A wildcard records the bytes 255, 255 as its key, while its type and positions are those
        // of the default unit.
        u->key.assign(c.unit.key.begin(), c.unit.key.end());
        u->positions = chosen.positions;
    }
    return true;
}
