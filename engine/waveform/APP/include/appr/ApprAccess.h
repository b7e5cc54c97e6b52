// The access structure of a voice's recorded units and the choice of units
// for a sentence: a b x b matrix (first phoneme, second phoneme) whose cells
// are trees of every unit that begins with that pair, built from the access
// table file ("axm") and, for crypto-polyphone dictionaries, the records of
// the crypto-polyphone list; ChooseUnits covers a phone sequence with a
// chain of units overlapping by one phone, of least cost (best-first
// search). Built when a voice loads; read-only afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "appr/ApprPhone.h"

constexpr int AXM_CELL_COMPRESSED = 8;
constexpr int AXM_CELL_PLAIN = 4;
constexpr int CRY_MAX_KEY = 32;
constexpr int UNIT_SEG_STEP_HNM = 12;
constexpr int UNIT_SEG_STEP = 2112;
constexpr int UNIT_WILDCARD_COST = 1000;

// One recorded unit.
struct UnitRef {
    int32_t position = 0; // compressed: first segment in the sound base
    int32_t number = 0;   // plain: 1-based unit number
    int32_t lengths = -1; // compressed crypto: its CRY_MAX_KEY - 1 further segment lengths
                          // in the table's store; -1: `length` alone
    int16_t length = 0;   // compressed diphone: its one further segment length
    uint8_t type = 0;     // the type byte
};

// A node of a cell's tree; its key is a prefix of a key in the table's key
// store, its links are places in the table's node store (kNoNode: none).
// Places, not pointers: a voice has a node for every cell, and the store's
// size is what its load spends in fresh pages.
struct AccessNode {
    static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
    UnitRef unit;
    uint32_t keyAt = 0; // in the key store
    uint32_t child = kNoNode;
    uint32_t sibling = kNoNode;
    uint8_t keyLength = 0;
    bool hasUnit = false;
};

struct AccessTable {
    int size = 0;        // b, the dictionary's phoneme count
    int compression = 0; // 1: positions and lengths, 0: unit numbers
    int unitType = 0;
    bool hnm = false;
    std::vector<uint32_t> cells; // [i * b + j], a node's place or kNoNode
    // Every node and every key in one block each, sized before the tree is
    // built: a voice's tree costs two allocations.
    std::vector<AccessNode> nodes;
    std::vector<uint8_t> keys;
    std::vector<int16_t> lengths; // the compressed crypto units' segment lengths

    AccessTable() = default;
    AccessTable(const AccessTable&) = delete;
    AccessTable& operator=(const AccessTable&) = delete;

    const AccessNode* node(uint32_t at) const {
        return at == AccessNode::kNoNode ? nullptr : &nodes[at];
    }
    const AccessNode* cell(int i, int j) const {
        if (i < 0 || j < 0 || i >= size || j >= size) return nullptr;
        return node(cells[static_cast<size_t>(i * size + j)]);
    }
    const AccessNode* child(const AccessNode& n) const { return node(n.child); }
    const AccessNode* sibling(const AccessNode& n) const { return node(n.sibling); }
    std::span<const uint8_t> key(const AccessNode& n) const {
        return {keys.data() + n.keyAt, n.keyLength};
    }
    // Segment positions of a unit of `length` phones (length entries).
    void positions(const UnitRef& u, int length, int32_t* out) const;
};

// A unit as written into a PhoneUnit and a SYC_UAC_ID.
struct ChosenUnit {
    int length = 0;
    int type = 0;
    std::array<int32_t, UAC_MAX_SEGMENTS> positions{};
    std::vector<uint8_t> key;
};

// Builds the table from the axm file at `path` and the crypto-polyphone
// records (raw records of the .cry file, `cryCount` of them; null for a
// diphone dictionary). Null after a level-2 message when the file cannot be
// read, is shorter than b x b cells, or the unit type is neither 0 nor 2.
std::unique_ptr<AccessTable> ReadAccessTable(const char* path, int phonemes, int unitType,
                                             int compression, bool hnm, const uint8_t* cryRecords,
                                             int cryCount);

// Every unit of `t` must name segmentation records inside its part's file:
// the unit's type is its part (below `parts`), `segBytes[part]` the size of
// that part's segmentation file (-1: not known here, left unchecked). Plain records are read whole
// at each position; packed ones are the bytes between two positions (16 to 65,536). False after a
// message naming `names[part]` and the unit.
bool UnitsInsideSegmentation(const AccessTable& t, int parts, const int64_t* segBytes,
                             const char* const* names);

// Covers phones[0..a] (phoneme indices) and writes each chosen unit into the
// PhoneUnit of its first phone. `costs` gives each phoneme's cost. True on
// success; false when no chain exists (a single phone succeeds with none).
bool ChooseUnits(const AccessTable& t, const std::vector<PhoneSlot>& phones, int a,
                 const std::vector<float>& costs);
// The unit whose key is exactly `key`.
bool FindUnitExact(const AccessTable& t, const std::vector<int>& key, ChosenUnit* out);
// The root unit of the first non-empty cell, column by column.
bool DefaultUnit(const AccessTable& t, ChosenUnit* out);
