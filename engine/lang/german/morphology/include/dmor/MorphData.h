// MorphData: the German morphology's one global block (1,074,124 bytes in
// static data, "GLOBALLOC") with its symbol table, string table, lexicon
// entries, character tree, automaton region, pair table, rule automata and
// final table, and the operations that build it. Built once per process by
// dmor's global init (DmorLoad.cpp) from the eleven text files
// (MorphFiles.cpp); read by the word analysis (WordAnalysis.cpp).
//
// The block lives in a static-data image as it is, so every field sits at
// a fixed offset, little-endian, and is read and written field by field
// through MorphBlock. Every record number read from the block is checked
// against its table before use: a record number out of range counts as -1.
// A block mapped from an image is read-only (writable false): nothing
// writes into it, the symbol look-up then only finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dmor {

// Sizes and limits.
constexpr int kSymbolMax = 500;
constexpr int kSymbolSize = 20; // 19 characters and NUL
constexpr int kStringTableSize = 290000;
constexpr int kEntryMax = 15100;
constexpr int kNodeMax = 17500;
constexpr int kRunMax = 7;
constexpr int kTransitionMax = 3500;
constexpr int kStateMax = 1000;
constexpr int kEmptyMax = 500;
constexpr int kPairMax = 21;
constexpr int kDfaStates = 50;
constexpr int kDfaCategories = 150;
constexpr int kDfaSize = kDfaStates * kDfaCategories + kDfaStates; // i16 cells
constexpr int kPtwolSets = 2;

// Region offsets.
constexpr size_t kOffSymbols = 0;
constexpr size_t kOffSymbolCount = 10000;
constexpr size_t kOffStrings = 10004;
constexpr size_t kOffStringUse = 300004;
constexpr size_t kOffEntries = 300008;
constexpr size_t kOffEntryCount = 602008;
constexpr size_t kOffPlaceholder = 602012;
constexpr size_t kOffNodes = 602016;
constexpr size_t kOffNodeCount = 847016;
constexpr size_t kOffFirstLevel = 847020;
constexpr size_t kOffTransitionCount = 848044;
constexpr size_t kOffStateCount = 848046;
constexpr size_t kOffTransitions = 848048;
constexpr size_t kOffAccepting = 883048;
constexpr size_t kOffBySymbol = 885048;
constexpr size_t kOffEmpty = 886048;
constexpr size_t kOffEmptyCount = 894048;
constexpr size_t kOffEmptyByState = 894052;
constexpr size_t kOffPairs = 896052;
constexpr size_t kOffGtwol = 928820;
constexpr size_t kOffFinal = 943920;
constexpr size_t kOffPtwolCount = 1043920;
constexpr size_t kOffPtwol = 1043924;
constexpr size_t kMorphDataSize = 1074124;

constexpr size_t kEntrySize = 20;
constexpr size_t kNodeSize = 14;
constexpr size_t kTransitionSize = 10;
constexpr size_t kEmptySize = 16;
constexpr size_t kPairSlotSize = 128;
constexpr size_t kPairSize = 6;

static_assert(kOffSymbolCount == kOffSymbols + kSymbolMax * kSymbolSize);
static_assert(kOffStringUse == kOffStrings + kStringTableSize);
static_assert(kOffEntryCount == kOffEntries + kEntryMax * kEntrySize);
static_assert(kOffNodeCount == kOffNodes + kNodeMax * kNodeSize);
static_assert(kOffTransitionCount == kOffFirstLevel + 256 * 4);
static_assert(kOffAccepting == kOffTransitions + kTransitionMax * kTransitionSize);
static_assert(kOffBySymbol == kOffAccepting + kStateMax * 2);
static_assert(kOffEmpty == kOffBySymbol + kSymbolMax * 2);
static_assert(kOffEmptyCount == kOffEmpty + kEmptyMax * kEmptySize);
static_assert(kOffPairs == kOffEmptyByState + kStateMax * 2);
static_assert(kOffGtwol == kOffPairs + 256 * kPairSlotSize);
static_assert(kOffFinal == kOffGtwol + kDfaSize * 2);
static_assert(kOffPtwolCount == kOffFinal + kStateMax * kDfaStates * 2);
static_assert(kMorphDataSize == kOffPtwol + kPtwolSets * kDfaSize * 2);
static_assert(2 + kPairMax * kPairSize <= kPairSlotSize);

// Lexicon classes.
constexpr int kClassGraphemic = -1;
constexpr int kClassPhonetic = 0;
constexpr int kClassFunction = 1;
constexpr int kClassMorpheme = 2;
constexpr int kClassCluster = 3;

struct LexEntry {
    int lexClass = 0;
    int category = 0;
    int32_t lexical = 0; // string offset
    int32_t output = 0;  // string offset
    int32_t value = 0;
    int next = -1;
};

struct CharTreeNode {
    char run[8] = {};
    int child = -1;
    int sibling = -1;
    int entry = -1;
};

struct NfaTransition {
    int from = 0, symbol = 0, to = 0, value = 0, next = -1;
};

struct EmptyTransition {
    int from = 0, to = 0, quality = 0;
    int32_t entry = 0;
    int lexClass = 0;
    int next = -1;
};

struct Pair {
    uint8_t lexical = 0;
    int category = 0;
    int cost = 0;
};

// A walk position in the character tree: node -1 means the walk died.
struct TreePos {
    int node = 0;
    int offset = 0;
};

// A view of one MorphData block; cheap to copy.
class MorphBlock {
  public:
    MorphBlock() = default;
    MorphBlock(uint8_t* base, bool writable) : base_(base), writable_(writable) {}
    explicit operator bool() const { return base_ != nullptr; }
    bool writable() const { return writable_; }
    uint8_t* base() const { return base_; }

    int16_t i16(size_t off) const;
    int32_t i32(size_t off) const;
    void set16(size_t off, int v) const;
    void set32(size_t off, int32_t v) const;

    // Symbols.
    int symbolCount() const;
    const char* symbolName(int symbol) const; // "" out of range
    // Number of a name (upper-cased); added when new and the block is
    // writable; -1 when it is not there and cannot be added.
    int symbolIndex(std::string_view name) const;
    int findSymbol(std::string_view name) const;

    // Strings: the text at an offset ("" when out of range).
    const char* string(int32_t offset) const;
    // Offset of the stored copy, or -1 after the overflow message.
    int32_t storeString(std::string_view text) const;

    // Entries (entry 0 ... count - 1); a record out of range reads as class
    // -2 with no strings.
    int entryCount() const;
    LexEntry entry(int index) const;
    // Adds an entry and links it into the tree; false when dropped.
    bool addLexEntry(int lexClass, int category, std::string_view lexical,
                     std::string_view output, int32_t value) const;

    // Character tree.
    int nodeCount() const;
    CharTreeNode node(int index) const;
    int firstLevel(int c) const;
    // One step with character c; *match receives the entry list (or -1).
    TreePos treeStep(TreePos pos, uint8_t c, int* match) const;
    bool treeInsert(std::string_view key, int entryIndex) const;

    // Automaton region.
    int transitionCount() const;
    int stateCount() const;
    NfaTransition transition(int index) const;
    int accepting(int state) const; // -1 not accepting or out of range
    int bySymbol(int symbol) const;
    void resetAutomaton() const;

    // Empty transitions.
    int emptyCount() const;
    EmptyTransition empty(int index) const;
    int emptyByState(int state) const;

    // Pair table.
    int pairCount(uint8_t surface) const; // bounded by 21
    Pair pair(uint8_t surface, int i) const;

    // Rule automata: set -1 is the graphemic one, 0 and 1 the phonetic ones.
    int dfaNext(int set, int state, int category) const; // -1 none
    bool dfaAccepting(int set, int state) const;
    int ptwolCount() const; // bounded by 2

    bool finalCell(int32_t key) const;

  private:
    size_t dfaOffset(int set) const;
    void storeNode(int index, const CharTreeNode& n) const;
    int newNode(std::string_view run) const;
    void splitNode(int index, int at) const;

    uint8_t* base_ = nullptr;
    bool writable_ = false;
};

// The build operations (1 to 6); each reports its faults and goes on.
void InitLexAndSym(const MorphBlock& m);           // 1
void InitGtwol(const MorphBlock& m);               // 2
void InitPtwol(const MorphBlock& m);               // 3
void AddPtwol(const MorphBlock& m, int setNumber); // 4 and 5
void FinalPrep(const MorphBlock& m);               // 6
// Runs operation `number`; false for an unknown number.
bool RunMorphOperation(const MorphBlock& m, int number);

} // namespace dmor
