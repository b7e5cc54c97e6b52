// The build operations of the MorphData block (see MorphData.h), run by
// dmor's global init between the file readers: reset of symbols, strings,
// tree and entries; the pair table and the graphemic rule automaton; the
// phonetic rule automata; the empty transitions and the final table.
// Faults inside the data are reported and the record dropped.
#include <cstring>

#include "dmor/MorphData.h"
#include "syk/SycMessage.h"

namespace dmor {

// Empties the tables, then seeds them. The counts must be zero before the first symbol, string and
// entry go in, and the tree must stand before addLexEntry hangs an entry on it.
void InitLexAndSym(const MorphBlock& m) {
    std::memset(m.base() + kOffSymbols, 0, kSymbolMax * kSymbolSize);
    m.set32(kOffSymbolCount, 0);
    m.symbolIndex("*");
    m.set32(kOffStringUse, 0);
    m.set32(kOffEntryCount, 0);
    // Root, then the first-level nodes of the characters 255 down to 1.
    std::memset(m.base() + kOffNodes, 0, kNodeMax * kNodeSize);
    // Node i stands for character 256 - i, and the first-level table maps back the same way.
    // Character 97 is node 159, whose next sibling is node 158, character 98; the chain ends at
    // node 1, character 255.
    for (int i = 0; i < 256; ++i) {
        const size_t off = kOffNodes + static_cast<size_t>(i) * kNodeSize;
        if (i > 0) m.base()[off] = static_cast<uint8_t>(256 - i);
        m.set16(off + 8, i == 0 ? 255 : -1);             // root's first child: character 1
        m.set16(off + 10, i >= 2 ? i - 1 : -1);          // next larger character
        m.set16(off + 12, -1);
        m.set32(kOffFirstLevel + static_cast<size_t>(i) * 4, i == 0 ? -1 : 256 - i);
    }
    m.set32(kOffNodeCount, 256);
    m.set32(kOffPlaceholder, m.storeString("???"));
    m.addLexEntry(kClassPhonetic, 0, "", "", 0);
    // Entry 0 keeps the empty lexical string rather than the placeholder.
    m.set32(kOffEntries + 4, m.storeString(""));
}

namespace {

// A table is kDfaStates rows of kDfaCategories 16-bit cells, followed by one accepting flag for
// each state. -1 in a cell means no transition, so state 0 remains usable as a target.
void ClearDfa(const MorphBlock& m, size_t off) {
    for (int i = 0; i < kDfaStates * kDfaCategories; ++i)
        m.set16(off + static_cast<size_t>(i) * 2, -1);
    for (int s = 0; s < kDfaStates; ++s)
        m.set16(off + static_cast<size_t>(kDfaStates * kDfaCategories + s) * 2, 0);
}

// The automaton region (the rule grammar loaded last) into the TwolDfa at off.
void ConvertToDfa(const MorphBlock& m, size_t off) {
    ClearDfa(m, off);
    for (int i = 0, n = m.transitionCount(); i < n; ++i) {
        const NfaTransition t = m.transition(i);
        // The grammar reader checks states only against kStateMax, so they are checked again here
        // against the table's own size; a larger one would write into a neighbouring cell or
        // beyond the table.
        if (t.from < 0 || t.from >= kDfaStates || t.to < 0 || t.to >= kDfaStates) {
            SycMessage(SYC_ERREUR_FATALE, "*** too many states in two-level rules\n");
            continue;
        }
        if (t.symbol < 0 || t.symbol >= kDfaCategories) {
            SycMessage(SYC_ERREUR_FATALE, "*** too many twol character pairs (category %d)\n",
                       t.symbol);
            continue;
        }
        // One cell holds one target, so the rules must be deterministic. When two transitions
        // share state and symbol, the second is reported and replaces the first.
        const size_t cell = off + static_cast<size_t>(t.from * kDfaCategories + t.symbol) * 2;
        if (m.i16(cell) != -1)
            SycMessage(SYC_ERREUR_FATALE, "*** two-level dfa transition %d/%d redefined\n", t.from,
                       t.symbol);
        m.set16(cell, t.to);
    }
    for (int s = 0; s < kDfaStates; ++s)
        if (m.accepting(s) >= 0)
            m.set16(off + static_cast<size_t>(kDfaStates * kDfaCategories + s) * 2, 1);
}

// Adds a pair to the slot of its surface character: a 16-bit count, then the records. Each pair
// gets the cost 1, which the lattice search adds for every pair it uses. A full slot is reported
// and stays unchanged.
void AppendPair(const MorphBlock& m, uint8_t surface, uint8_t lexical, int category) {
    const size_t slot = kOffPairs + static_cast<size_t>(surface) * kPairSlotSize;
    const int n = m.pairCount(surface);
    if (n >= kPairMax) {
        SycMessage(SYC_ERREUR_FATALE, "*** too many pairs with surface character '%c'\n",
                   surface);
        return;
    }
    const size_t p = slot + 2 + static_cast<size_t>(n) * kPairSize;
    m.base()[p] = lexical;
    m.base()[p + 1] = 0;
    m.set16(p + 2, category);
    m.set16(p + 4, 1);
    m.set16(slot, n + 1);
}

} // namespace

// Takes the pairs from the entries and the rules from the automaton, so both must hold the
// graphemic rule data when this runs, before later loads replace them.
void InitGtwol(const MorphBlock& m) {
    for (int s = 0; s < 256; ++s)
        m.set16(kOffPairs + static_cast<size_t>(s) * kPairSlotSize, 0);
    int fallback = -1;
    for (int i = 0, n = m.entryCount(); i < n; ++i) {
        const LexEntry e = m.entry(i);
        const char* lex = m.string(e.lexical);
        const char* out = m.string(e.output);
        if (e.category >= kDfaCategories || e.category < 0) {
            SycMessage(SYC_ERREUR_FATALE, "*** too many gtwol character pairs (category %d)\n",
                       e.category);
            continue;
        }
        if (std::strlen(lex) > 1 || std::strlen(out) > 1) {
            SycMessage(SYC_ERREUR_FATALE,
                       "*** lex or surf symbol too long in gtwol pair '%s'/'%s', category %d\n", lex,
                       out, e.category);
            continue;
        }
        if (lex[0] == 0 && out[0] == 0) continue;
        // The output is the surface side. An empty output gives character 0, so slot 0 collects
        // the pairs that read no letter of the word; Lattice::walk tries them in its phase 0.
        AppendPair(m, static_cast<uint8_t>(out[0]), static_cast<uint8_t>(lex[0]), e.category);
        if (lex[0] == '.' && out[0] == '.') fallback = e.category;
    }
    // A './.' pair lends its category to the characters that have no pair yet: without any pair
    // for surface 'q', q/q is added. Slot 0 is left out because it means no letter. If several
    // such pairs exist, the last one counts.
    if (fallback >= 0)
        for (int c = 1; c < 256; ++c)
            if (m.pairCount(static_cast<uint8_t>(c)) == 0)
                AppendPair(m, static_cast<uint8_t>(c), static_cast<uint8_t>(c), fallback);
    ConvertToDfa(m, kOffGtwol);
}

void InitPtwol(const MorphBlock& m) {
    m.set32(kOffPtwolCount, 0);
}

// Stores the automaton region as the next phonetic rule set, so the set's grammar must be loaded
// just before the call. Sets come in the order 0, 1, ... after InitPtwol, and ApplyPhoneticRules
// runs them in that order.
void AddPtwol(const MorphBlock& m, int setNumber) {
    const int count = m.ptwolCount();
    if (setNumber != count) {
        SycMessage(SYC_ERREUR_FATALE, "*** wrong number of ptwol rule set: %d instead of %d\n",
                   setNumber, count);
        return;
    }
    if (setNumber >= kPtwolSets) {
        SycMessage(SYC_ERREUR_FATALE, "*** too many ptwol rule sets: %d\n", setNumber);
        return;
    }
    // kDfaSize counts 16-bit cells, hence the factor 2 for the byte offset.
    ConvertToDfa(m, kOffPtwol + static_cast<size_t>(setNumber) * kDfaSize * 2);
    m.set32(kOffPtwolCount, setNumber + 1);
}

// Entries with an empty key hang on the root node. Each is joined with the grammar transitions of
// its category into empty transitions, which the search can take without reading a letter. It
// needs the word grammar in the automaton region and the graphemic rules already converted.
void FinalPrep(const MorphBlock& m) {
    const int states = m.stateCount();
    for (int s = 0; s < states; ++s)
        m.set16(kOffEmptyByState + static_cast<size_t>(s) * 2, -1);
    m.set32(kOffEmptyCount, 0);
    int guard = 0;
    for (int e = m.node(0).entry; e >= 0 && guard < kEntryMax; e = m.entry(e).next, ++guard) {
        const LexEntry entry = m.entry(e);
        int steps = 0;
        for (int t = m.bySymbol(entry.category); t >= 0 && steps < kTransitionMax;
             t = m.transition(t).next, ++steps) {
            const NfaTransition tr = m.transition(t);
            const int n = m.emptyCount();
            if (n >= kEmptyMax) {
                SycMessage(SYC_ERREUR_FATALE, "*** too many empty transitions\n");
                break;
            }
            int quality = entry.value + tr.value;
            // The sum has to fit a signed 16-bit field and must not be negative: 3 + 4 is stored
            // as 7, 3 - 5 becomes 1, and 30000 + 10000 becomes 32767.
            if (quality < 0) {
                SycMessage(SYC_ERREUR_FATALE,
                           "*** empty transition %d  %s  %d has quality < 0", tr.from,
                           m.symbolName(entry.category), tr.to);
                quality = 1;
            }
            if (quality > INT16_MAX) quality = INT16_MAX;
            const size_t off = kOffEmpty + static_cast<size_t>(n) * kEmptySize;
            m.set16(off, tr.from);
            m.set16(off + 2, tr.to);
            m.set16(off + 4, quality);
            m.set16(off + 6, 0);
            m.set32(off + 8, e);
            m.set16(off + 12, entry.lexClass);
            // The new record goes to the front of its state's list: it links to the old head here,
            // before the head is overwritten below.
            m.set16(off + 14, m.emptyByState(tr.from));
            m.set32(kOffEmptyCount, n + 1);
            if (tr.from >= 0 && tr.from < kStateMax)
                m.set16(kOffEmptyByState + static_cast<size_t>(tr.from) * 2, n);
        }
    }
    // The index s * kDfaStates + g equals the key of a chart node, so the search can look up a
    // node directly. A cell is 1 only when the word grammar and the graphemic rules (set -1) both
    // accept.
    for (int s = 0; s < kStateMax; ++s)
        for (int g = 0; g < kDfaStates; ++g)
            m.set16(kOffFinal + static_cast<size_t>(s * kDfaStates + g) * 2,
                    s < states && m.accepting(s) >= 0 && m.dfaAccepting(-1, g) ? 1 : 0);
}

// Operations 4 and 5 load rule sets 0 and 1, so they must run in that order after 3. True means
// only that the number is known; faults in the data are reported but do not change the result.
bool RunMorphOperation(const MorphBlock& m, int number) {
    switch (number) {
    case 1: InitLexAndSym(m); return true;
    case 2: InitGtwol(m); return true;
    case 3: InitPtwol(m); return true;
    case 4: AddPtwol(m, 0); return true;
    case 5: AddPtwol(m, 1); return true;
    case 6: FinalPrep(m); return true;
    default: return false;
    }
}

} // namespace dmor
