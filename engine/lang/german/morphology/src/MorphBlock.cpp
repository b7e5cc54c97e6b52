// Field access to the MorphData block (see MorphData.h): the symbol and
// string tables, entries, the character tree, the automaton region, the
// pair table, the rule automata and the final table. Every read record
// number is checked against its table; writes happen only on a writable
// block and only through the build (MorphOps.cpp, MorphFiles.cpp) and the
// symbol look-up of the analysis.
#include <cstring>

#include "dmor/MorphData.h"
#include "syk/SycMessage.h"

namespace dmor {

int16_t MorphBlock::i16(size_t off) const {
    // Put together from single bytes, low byte first, so neither the host's byte order nor
    // alignment matters. The cast restores the sign: FF FF reads as -1.
    return static_cast<int16_t>(static_cast<uint16_t>(base_[off] | base_[off + 1] << 8));
}

int32_t MorphBlock::i32(size_t off) const {
    const uint8_t* p = base_ + off;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Keeps the low 16 bits, so -1 survives a round trip through i16, but 40000 would read back as
// -25536. The method can be const because it writes through base_ and changes no member.
void MorphBlock::set16(size_t off, int v) const {
    const uint16_t u = static_cast<uint16_t>(v);
    base_[off] = static_cast<uint8_t>(u);
    base_[off + 1] = static_cast<uint8_t>(u >> 8);
}

void MorphBlock::set32(size_t off, int32_t v) const {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        base_[off + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
}

// ---- symbols

int MorphBlock::symbolCount() const {
    // The stored count is clamped to the table, so a loop up to symbolCount() stays inside it even
    // when the block holds a negative or oversized number. The other count methods do the same.
    const int n = i32(kOffSymbolCount);
    return n < 0 ? 0 : n > kSymbolMax ? kSymbolMax : n;
}

const char* MorphBlock::symbolName(int symbol) const {
    if (symbol < 0 || symbol >= symbolCount()) return "";
    const uint8_t* p = base_ + kOffSymbols + static_cast<size_t>(symbol) * kSymbolSize;
    // Names are NUL-terminated within their 20 bytes; an image where one is
    // not reads as empty rather than running into the next name.
    return std::memchr(p, 0, kSymbolSize) != nullptr ? reinterpret_cast<const char*>(p) : "";
}

namespace {

// The stored form of a name: ASCII letters upper-cased, at most 19 characters.
void UpperName(std::string_view name, char (&out)[kSymbolSize]) {
    // The bytes of `out` behind the NUL are left as they were, so a caller that stores the whole
    // buffer has to zero it first.
    size_t n = name.size() < kSymbolSize - 1 ? name.size() : kSymbolSize - 1;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    out[n] = 0;
}

} // namespace

// A linear search that compares stored forms: case is ignored for ASCII letters, and a name longer
// than 19 characters matches on its first 19.
int MorphBlock::findSymbol(std::string_view name) const {
    char up[kSymbolSize];
    UpperName(name, up);
    for (int i = 0, n = symbolCount(); i < n; ++i)
        if (std::strcmp(symbolName(i), up) == 0) return i;
    return -1;
}

// Unknown names are added when the block is writable, so a look-up can change the block. On a
// read-only block they give -1.
int MorphBlock::symbolIndex(std::string_view name) const {
    const int found = findSymbol(name);
    if (found >= 0 || !writable_) return found;
    const int n = symbolCount();
    if (n >= kSymbolMax) {
        SycMessage(SYC_ERREUR_FATALE, "*** too many terminal symbols\n");
        return -1;
    }
    // Zeroed: all 20 bytes go into the block, past the name's NUL too.
    char up[kSymbolSize] = {};
    UpperName(name, up);
    std::memcpy(base_ + kOffSymbols + static_cast<size_t>(n) * kSymbolSize, up, kSymbolSize);
    set32(kOffSymbolCount, n + 1);
    // Filling the last slot is reported already here, but the index returned is valid; the next
    // new name gets -1.
    if (n + 1 == kSymbolMax) SycMessage(SYC_ERREUR_FATALE, "*** too many terminal symbols\n");
    return n;
}

// ---- strings

const char* MorphBlock::string(int32_t offset) const {
    if (offset < 0 || offset >= kStringTableSize) return "";
    const uint8_t* p = base_ + kOffStrings + static_cast<size_t>(offset);
    const size_t room = static_cast<size_t>(kStringTableSize - offset);
    return std::memchr(p, 0, room) != nullptr ? reinterpret_cast<const char*>(p) : "";
}

int32_t MorphBlock::storeString(std::string_view text) const {
    int32_t used = i32(kOffStringUse);
    // A fill mark outside the table is treated as a full table, so the test below refuses the text
    // and nothing is written outside.
    if (used < 0 || used > kStringTableSize) used = kStringTableSize;
    // The extra byte is for the NUL: a text of 5 characters needs 6 bytes free and moves the fill
    // mark by 6. The old mark is returned as the string's offset.
    if (static_cast<size_t>(kStringTableSize - used) < text.size() + 1) {
        SycMessage(SYC_ERREUR_FATALE, "*** string table overflow upon storing string '%.*s'\n",
                   static_cast<int>(text.size()), text.data());
        return -1;
    }
    uint8_t* p = base_ + kOffStrings + static_cast<size_t>(used);
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    set32(kOffStringUse, used + static_cast<int32_t>(text.size()) + 1);
    return used;
}

// ---- entries

int MorphBlock::entryCount() const {
    const int n = i32(kOffEntryCount);
    return n < 0 ? 0 : n > kEntryMax ? kEntryMax : n;
}

LexEntry MorphBlock::entry(int index) const {
    LexEntry e;
    if (index < 0 || index >= entryCount()) {
        // Class -2 tells the caller that there is no such entry.
        e.lexClass = -2;
        return e;
    }
    const size_t off = kOffEntries + static_cast<size_t>(index) * kEntrySize;
    e.lexClass = i16(off);
    e.category = i16(off + 2);
    e.lexical = i32(off + 4);
    e.output = i32(off + 8);
    e.value = i32(off + 12);
    const int32_t next = i32(off + 16);
    // A link outside the table reads as -1, the end of the chain, so it cannot lead a walk to a
    // foreign record.
    e.next = next >= 0 && next < entryCount() ? next : -1;
    return e;
}

bool MorphBlock::addLexEntry(int lexClass, int category, std::string_view lexical,
                             std::string_view output, int32_t value) const {
    const int n = entryCount();
    if (n >= kEntryMax) {
        SycMessage(SYC_ERREUR_FATALE, "*** too many lexicon entries\n");
        return false;
    }
    // Just the graphemic class stores its own lexical string; other classes share the
    // placeholder's offset. Their key still reaches the tree, because treeInsert is given
    // `lexical` itself.
    const int32_t lex =
        lexClass == kClassGraphemic ? storeString(lexical) : i32(kOffPlaceholder);
    const int32_t out = storeString(output);
    if (lex < 0 || out < 0) return false;
    const size_t off = kOffEntries + static_cast<size_t>(n) * kEntrySize;
    set16(off, lexClass);
    set16(off + 2, category);
    set32(off + 4, lex);
    set32(off + 8, out);
    set32(off + 12, value);
    set32(off + 16, -1);
    // The count goes up before the tree refers to the entry, since node() reads an entry number at
    // or above the count as -1.
    set32(kOffEntryCount, n + 1);
    return treeInsert(lexical, n);
}

// ---- character tree

int MorphBlock::nodeCount() const {
    const int n = i32(kOffNodeCount);
    return n < 0 ? 0 : n > kNodeMax ? kNodeMax : n;
}

CharTreeNode MorphBlock::node(int index) const {
    CharTreeNode n;
    if (index < 0 || index >= nodeCount()) return n;
    const size_t off = kOffNodes + static_cast<size_t>(index) * kNodeSize;
    // The eight run bytes may fill the field without a NUL. The terminator set next keeps the
    // strlen calls on `run` within bounds.
    std::memcpy(n.run, base_ + off, 8);
    n.run[kRunMax] = 0;
    const int count = nodeCount();
    auto link = [count](int v) { return v >= 0 && v < count ? v : -1; };
    n.child = link(i16(off + 8));
    n.sibling = link(i16(off + 10));
    const int e = i16(off + 12);
    n.entry = e >= 0 && e < entryCount() ? e : -1;
    return n;
}

void MorphBlock::storeNode(int index, const CharTreeNode& n) const {
    const size_t off = kOffNodes + static_cast<size_t>(index) * kNodeSize;
    std::memcpy(base_ + off, n.run, 8);
    set16(off + 8, n.child);
    set16(off + 10, n.sibling);
    set16(off + 12, n.entry);
}

// Gives the node for a key's first byte straight from a table of 32-bit cells, one per byte value,
// instead of walking a sibling list. Byte 0 has no node.
int MorphBlock::firstLevel(int c) const {
    if (c <= 0 || c > 255) return -1;
    const int v = i32(kOffFirstLevel + static_cast<size_t>(c) * 4);
    return v >= 0 && v < nodeCount() ? v : -1;
}

// A position is a node plus the number of characters of its run already matched. `match` gets an
// entry just when the run is used up: with run "ab" and child "c", 'a' leaves it at -1, 'b'
// reports the entry of "ab", and 'c' moves to the child at offset 1. A node of -1 is a dead end
// and stays one. With c = 0 the position does not move, which asks for the entry at the present
// place.
TreePos MorphBlock::treeStep(TreePos pos, uint8_t c, int* match) const {
    *match = -1;
    if (pos.node < 0) return pos;
    if (c != 0) {
        if (pos.node == 0) {
            pos = {firstLevel(c), 1};
        } else {
            const CharTreeNode n = node(pos.node);
            const int len = static_cast<int>(std::strlen(n.run));
            if (pos.offset < len) {
                if (static_cast<uint8_t>(n.run[pos.offset]) == c)
                    ++pos.offset;
                else
                    pos.node = -1;
            } else {
                int child = n.child;
                int found = -1;
                // Bounded by the node count: a cycle in an image ends the scan.
                for (int guard = 0; child >= 0 && guard < kNodeMax; ++guard) {
                    const CharTreeNode k = node(child);
                    const uint8_t first = static_cast<uint8_t>(k.run[0]);
                    // Siblings ascend by first byte, so the first one not below `c` settles the
                    // search. Bytes are compared unsigned, or those from 128 up would sort in
                    // front of the ASCII letters.
                    if (first >= c) {
                        if (first == c) found = child;
                        break;
                    }
                    child = k.sibling;
                }
                // The child's first character was matched by the search, so the offset starts at
                // 1. With no child found, the node is -1 and the position is dead.
                pos = {found, 1};
            }
        }
    }
    if (pos.node >= 0) {
        const CharTreeNode n = node(pos.node);
        if (pos.offset == static_cast<int>(std::strlen(n.run))) *match = n.entry;
    }
    return pos;
}

int MorphBlock::newNode(std::string_view run) const {
    const int n = nodeCount();
    if (n >= kNodeMax) {
        SycMessage(SYC_ERREUR_FATALE, "*** too many nodes in character tree");
        return -1;
    }
    CharTreeNode k;
    std::memcpy(k.run, run.data(), run.size() < kRunMax ? run.size() : kRunMax);
    storeNode(n, k);
    // Until the count includes it, node() does not deliver the new record. A run longer than
    // kRunMax has been cut by then, so callers have to pass one that fits.
    set32(kOffNodeCount, n + 1);
    return n;
}

// Splits node `index` after `at` characters: the rest of its run, its
// children and its entries go to a new only child.
void MorphBlock::splitNode(int index, int at) const {
    // The front part keeps the index, so links from the parent and the siblings stay valid.
    // Splitting "abc" with entry 5 at 1 leaves "a" without an entry and a child "bc" that holds
    // entry 5 and the former children. If no node is free, the record stays unchanged, and the
    // caller sees that by the missing child.
    CharTreeNode n = node(index);
    const int rest = newNode(std::string_view(n.run + at));
    if (rest < 0) return;
    CharTreeNode r = node(rest);
    r.child = n.child;
    r.entry = n.entry;
    storeNode(rest, r);
    std::memset(n.run + at, 0, sizeof n.run - static_cast<size_t>(at));
    n.child = rest;
    n.entry = -1;
    storeNode(index, n);
}

// Follows the tree as far as the key matches, then makes room character by character. If "abc" is
// one node, inserting "abd" matches "ab", splits the node there into "ab" and child "c", and adds
// "d" as the sibling after "c". False means that the node table is full.
bool MorphBlock::treeInsert(std::string_view key, int entryIndex) const {
    TreePos pos{0, 0};
    int match = -1;
    for (char ch : key) {
        const uint8_t c = static_cast<uint8_t>(ch);
        // A NUL would not move treeStep, and it ends a run, so it cannot be part of a key.
        if (c == 0) continue;
        const TreePos next = treeStep(pos, c, &match);
        if (next.node >= 0) {
            pos = next;
            continue;
        }
        CharTreeNode n = node(pos.node);
        int len = static_cast<int>(std::strlen(n.run));
        if (pos.offset < len) {
            splitNode(pos.node, pos.offset);
            n = node(pos.node);
            len = pos.offset;
            if (n.child < 0) return false; // no room for the split
        }
        // A run may grow in place only while no entry ends at the node and no child hangs from it;
        // otherwise the keys already stored there would change. Node 0 is the starting point and
        // never gets a run here.
        if (pos.node != 0 && n.entry < 0 && n.child < 0 && len < kRunMax) {
            n.run[len] = static_cast<char>(c);
            storeNode(pos.node, n);
            pos.offset = len + 1;
            continue;
        }
        const char one[2] = {static_cast<char>(c), 0};
        const int made = newNode(one);
        if (made < 0) return false;
        // Children stay in ascending order of their first character.
        int prev = -1, child = n.child;
        for (int guard = 0; child >= 0 && guard < kNodeMax; ++guard) {
            const CharTreeNode k = node(child);
            if (static_cast<uint8_t>(k.run[0]) > c) break;
            prev = child;
            child = k.sibling;
        }
        CharTreeNode m = node(made);
        // The new node gets its successor before anything points to it. Its predecessor, or the
        // parent if it becomes the first child, is linked afterwards.
        m.sibling = child;
        storeNode(made, m);
        if (prev < 0) {
            n.child = made;
            storeNode(pos.node, n);
        } else {
            CharTreeNode p = node(prev);
            p.sibling = made;
            storeNode(prev, p);
        }
        pos = {made, 1};
    }
    CharTreeNode n = node(pos.node);
    // The key ends inside a run, as "ab" does when "abc" is one node. An entry belongs to the end
    // of a run, so the node is split there first.
    if (pos.offset < static_cast<int>(std::strlen(n.run))) {
        splitNode(pos.node, pos.offset);
        n = node(pos.node);
        if (n.child < 0) return false;
    }
    // Entries with the same key form a chain, newest first. If entry 3 is at the node and entry 8
    // arrives, 8 gets 3 as its next at byte 16 of its record, and the node then points to 8.
    set32(kOffEntries + static_cast<size_t>(entryIndex) * kEntrySize + 16, n.entry);
    n.entry = entryIndex;
    storeNode(pos.node, n);
    return true;
}

// ---- automaton region

int MorphBlock::transitionCount() const {
    const int n = i16(kOffTransitionCount);
    return n < 0 ? 0 : n > kTransitionMax ? kTransitionMax : n;
}

int MorphBlock::stateCount() const {
    const int n = i16(kOffStateCount);
    return n < 0 ? 0 : n > kStateMax ? kStateMax : n;
}

NfaTransition MorphBlock::transition(int index) const {
    NfaTransition t;
    if (index < 0 || index >= transitionCount()) {
        // Since states count from 0, -1 at both ends cannot be taken for a real transition.
        t.from = t.to = -1;
        return t;
    }
    const size_t off = kOffTransitions + static_cast<size_t>(index) * kTransitionSize;
    t.from = i16(off);
    t.symbol = i16(off + 2);
    t.to = i16(off + 4);
    t.value = i16(off + 6);
    const int next = i16(off + 8);
    t.next = next >= 0 && next < transitionCount() ? next : -1;
    return t;
}

// The state is checked against the table size, not against stateCount(), and the cell is returned
// as stored; after resetAutomaton that is -1.
int MorphBlock::accepting(int state) const {
    if (state < 0 || state >= kStateMax) return -1;
    return i16(kOffAccepting + static_cast<size_t>(state) * 2);
}

int MorphBlock::bySymbol(int symbol) const {
    if (symbol < 0 || symbol >= kSymbolMax) return -1;
    const int t = i16(kOffBySymbol + static_cast<size_t>(symbol) * 2);
    return t >= 0 && t < transitionCount() ? t : -1;
}

// One state, number 0, remains. The old transition records are not wiped: a count of 0 and the
// cleared symbol heads put them out of reach. The table of empty transitions is not touched.
void MorphBlock::resetAutomaton() const {
    set16(kOffStateCount, 1);
    set16(kOffTransitionCount, 0);
    for (int s = 0; s < kStateMax; ++s)
        set16(kOffAccepting + static_cast<size_t>(s) * 2, -1);
    for (int y = 0; y < kSymbolMax; ++y)
        set16(kOffBySymbol + static_cast<size_t>(y) * 2, -1);
}

// ---- empty transitions

int MorphBlock::emptyCount() const {
    const int n = i32(kOffEmptyCount);
    return n < 0 ? 0 : n > kEmptyMax ? kEmptyMax : n;
}

EmptyTransition MorphBlock::empty(int index) const {
    EmptyTransition e;
    if (index < 0 || index >= emptyCount()) {
        e.from = e.to = -1;
        return e;
    }
    const size_t off = kOffEmpty + static_cast<size_t>(index) * kEmptySize;
    e.from = i16(off);
    e.to = i16(off + 2);
    e.quality = i16(off + 4);
    // Bytes 6 and 7 of the record are skipped, which puts the 32-bit entry number at 8. It is not
    // checked here, but entry() answers a bad one with class -2.
    e.entry = i32(off + 8);
    e.lexClass = i16(off + 12);
    const int next = i16(off + 14);
    e.next = next >= 0 && next < emptyCount() ? next : -1;
    return e;
}

int MorphBlock::emptyByState(int state) const {
    if (state < 0 || state >= kStateMax) return -1;
    const int e = i16(kOffEmptyByState + static_cast<size_t>(state) * 2);
    return e >= 0 && e < emptyCount() ? e : -1;
}

// ---- pair table

int MorphBlock::pairCount(uint8_t surface) const {
    // Each surface byte has a slot of fixed size that starts with its 16-bit pair count; the pairs
    // follow from byte 2.
    const int n = i16(kOffPairs + static_cast<size_t>(surface) * kPairSlotSize);
    return n < 0 ? 0 : n > kPairMax ? kPairMax : n;
}

// `i` is not checked, so the caller has to keep it from 0 to below pairCount(surface). Byte 1 of a
// pair record is not read.
Pair MorphBlock::pair(uint8_t surface, int i) const {
    const size_t off =
        kOffPairs + static_cast<size_t>(surface) * kPairSlotSize + 2 + static_cast<size_t>(i) * kPairSize;
    return {base_[off], i16(off + 2), i16(off + 4)};
}

// ---- rule automata and final table

size_t MorphBlock::dfaOffset(int set) const {
    // Any negative set means the single gtwol automaton; sets from 0 up lie one after another in
    // the ptwol area. kDfaSize counts 16-bit cells, hence the factor 2.
    return set < 0 ? kOffGtwol : kOffPtwol + static_cast<size_t>(set) * kDfaSize * 2;
}

int MorphBlock::dfaNext(int set, int state, int category) const {
    if (set >= kPtwolSets || state < 0 || state >= kDfaStates || category < 0 ||
        category >= kDfaCategories)
        return -1;
    // Cells are stored state by state: state 2 with category 3 is cell 2 * kDfaCategories + 3. A
    // value that is no state number means that there is no move.
    const int v = i16(dfaOffset(set) + static_cast<size_t>(state * kDfaCategories + category) * 2);
    return v >= 0 && v < kDfaStates ? v : -1;
}

bool MorphBlock::dfaAccepting(int set, int state) const {
    if (set >= kPtwolSets || state < 0 || state >= kDfaStates) return false;
    // The accepting flags follow the automaton's whole transition table, one cell per state. Only
    // the value 1 accepts.
    return i16(dfaOffset(set) + static_cast<size_t>(kDfaStates * kDfaCategories + state) * 2) == 1;
}

int MorphBlock::ptwolCount() const {
    const int n = i32(kOffPtwolCount);
    return n < 0 ? 0 : n > kPtwolSets ? kPtwolSets : n;
}

bool MorphBlock::finalCell(int32_t key) const {
    // The table has room for kStateMax times kDfaStates cells, and the caller passes the finished
    // cell number. A key outside it counts as not final.
    if (key < 0 || key >= kStateMax * kDfaStates) return false;
    return i16(kOffFinal + static_cast<size_t>(key) * 2) == 1;
}

} // namespace dmor
