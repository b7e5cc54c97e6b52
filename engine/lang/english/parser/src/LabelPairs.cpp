// The labels and the label-pair table (see LabelPairs.h), with its index.
#include "enlp/LabelPairs.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engcommon/PrebuiltBlock.h"
#include "engcommon/StaticFile.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

// A label's number is its position here, and that number is what LabelWeight entries and encoded
// blocks store. Reordering the list would make existing blocks name other labels, so a new label
// belongs at the end, with LABEL_COUNT raised to match.
constexpr const char* kLabels[] = {
    "(ADJP",    "(NP",      "(QP",       "nil-(QP",   "(NX",       "nil-(ADJP", "nil-(NP",
    "(NAC",     "nil-(S",   "nil-(SBARQ", "nil-(VP",  "nil-(PP",   "nil-(UCP",  "nil-(ADVP",
    "nil-(PRN", "nil-(NX",  "nil-(SQ",   "nil-(FRAG", "(VP",       "nil-(WHNP", "(FRAG",
    "(PRN",     "(S",       "nil-(SBAR", "nil-(SINV", "(RRC",      "(ADVP",     "nil-(X",
    "(WHNP",    "(PP",      "(SINV",     "(UCP",      "(SBAR",     "(X",        "(SQ",
    "(SBARQ",   "(INTJ",    "nil-(INTJ", "nil-(RRC",  "nil-(NAC",  "(WHADJP",   "(WHADVP",
    "(LST",     "nil-(WHADVP", "nil-(WHADJP", "(CONJP", "nil-(PRT", "nil-(LST", "(WHPP",
    "nil-(CONJP", "(PRT",
};
static_assert(std::size(kLabels) == LABEL_COUNT);

// The labels with their lengths, for the look-up the file's rows make.
constexpr auto kLabelViews = [] {
    std::array<std::string_view, std::size(kLabels)> v{};
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = kLabels[i];
    return v;
}();

// Positions in kLabels for the labels the built-in rows use; they must follow the list by hand. NP
// = 1 is the second string, "(NP", and PP = 29 is "(PP".
enum : int {
    NP = 1, nilQP = 3, nilNP = 6, nilS = 8, nilVP = 10, nilPP = 11, nilFRAG = 17, VP = 18, S = 22,
    nilSINV = 24, ADVP = 26, PP = 29
};

// Each run gives the labels a pair of children may take, with a weight in (0, 1] that label_parse
// multiplies by both children's scores. For DT and NN, each scored 1.0, "(NP" gets 0.9804.
constexpr LabelWeight kDtNn[] = {{NP, 0.9804}, {nilNP, 0.01822}, {nilQP, 0.000785}};
constexpr LabelWeight kInNp[] = {{PP, 0.9758}, {nilPP, 0.02196}, {ADVP, 0.001347}};
constexpr LabelWeight kNpVp[] = {{S, 0.746}, {NP, 0.1657}, {nilS, 0.04407}, {nilVP, 0.0399}};
constexpr LabelWeight kToVp[] = {
    {VP, 0.9875}, {PP, 0.01053}, {nilVP, 0.001317}, {S, 0.0005925}, {nilPP, 6.583e-05}};
constexpr LabelWeight kSDot[] = {{nilS, 0.9563}, {nilNP, 0.01411}, {nilSINV, 0.01101}, {nilFRAG, 0.01032}};

// The key is left child, one blank, right child, the same form for_rows builds for a file's rows,
// so both tables answer the same look-up strings.
const LabelPairRow kRows[] = {
    {"DT NN", kDtNn}, {"IN (NP", kInNp}, {"(NP (VP", kNpVp}, {"TO (VP", kToVp}, {"(S .", kSDot},
};

constexpr const char* kWhere = "PARSER/LABELS";
constexpr size_t kMaxRows = 65535;
constexpr size_t kMaxTag = 15;

// The installed file's rows: names and runs kept where the rows point, each
// in one block filled before the rows are pointed at them; `slots` is the
// rows' own index (open addressing by the name's hash, row + 1, 0 empty).
struct Installed {
    // All names in one string, each ended by its NUL, so that a row's name can be a plain pointer
    // into it.
    std::string names;
    std::vector<LabelWeight> runs;
    // Rows point into names and runs, so neither may grow or be reallocated once a row exists, and
    // a copy of this struct would still point into the original.
    std::vector<LabelPairRow> rows;
    // The size is a power of two and at least twice the row count, which lets a mask replace the
    // modulo and leaves empty slots to end every probe.
    std::vector<uint32_t> slots;
};
// Owned here. While it is set, it replaces kRows for all look-ups by row number or name.
Installed* gInstalled = nullptr;
// Raised by every install and forget, so that answers cached from one table are not used with the
// next.
uint64_t gTableSerial = 0;

// FNV-1a up to the NUL. Installing and finding must use the same function, or names land in slots
// the search does not visit.
uint32_t name_hash(const char* s) {
    uint32_t h = 2166136261u;
    for (; *s; ++s)
        h = (h ^ static_cast<uint8_t>(*s)) * 16777619u;
    return h;
}

// The block's header words (see LabelPairs.h), then the rows, the runs'
// entries and the names.
enum BlockHeader : uint32_t {
    kBlockSize,
    kBlockFormat,
    kBlockRows,
    kBlockEntries,
    kBlockNames,
    // The count of header words, so it must stay last: 5 words, which puts the first row at byte
    // 20.
    kBlockWords
};
// Three words: the name's offset, the index of the first entry and the number of entries.
constexpr size_t kRowBytes = 12;
// The label's word at byte 0, four zero bytes, then the weight as a double at byte 8.
constexpr size_t kEntryBytes = 16;

LetterTrie* gIndex = nullptr;

// Rows count from 0 here, and a number outside the current table gives null.
const char* row_name(int row) {
    const auto rows = label_pair_rows();
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)].pair : nullptr;
}

// Blanks fail too, because the blank is what separates the two children in a pair's name. Bytes
// above 127 fail whether char is signed or not.
bool printable(std::string_view s) {
    for (char c : s)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// A child label: a tag, a label "(X", or on the right also "nil-(X".
bool good_child(std::string_view s, bool right) {
    if (s.empty() || !printable(s)) return false;
    if (s[0] == '(') return constituent_label_number(s) >= 0;
    if (s.substr(0, 5) == "nil-(") return right && constituent_label_number(s) >= 0;
    return s.size() <= kMaxTag;
}

// Each row of the text in order: (pair name, run); false at the first
// fault, with its line.
template <class Row>
bool for_rows(std::string_view text, std::string& error, Row&& row) {
    size_t at = 0;
    int line = 0;
    // The pairs met so far, as their two children (views into `text`).
    using Pair = std::pair<std::string_view, std::string_view>;
    struct PairHash {
        size_t operator()(const Pair& p) const {
            const size_t a = std::hash<std::string_view>{}(p.first);
            return a ^ (std::hash<std::string_view>{}(p.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
        }
    };
    std::unordered_set<Pair, PairHash> seen;
    seen.reserve(1024);
    std::vector<LabelWeight> run;
    std::vector<std::string_view> w;
    while (at < text.size()) {
        // A last line without a newline ends at the text's end; `at` then passes the size and
        // stops the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view l = text.substr(at, end - at);
        at = end + 1;
        ++line;
        w.clear();
        size_t i = 0;
        // Stops one word past the longest legal row, enough for the size check below to refuse the
        // line without splitting the rest of it.
        while (i < l.size() && w.size() <= 2 + 2 * LABEL_COUNT) {
            while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\r'))
                ++i;
            const size_t from = i;
            while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != '\r')
                ++i;
            if (i > from) w.push_back(l.substr(from, i - from));
        }
        // Blank lines and comments are skipped after being counted, so error messages give the
        // line's true place in the file.
        if (w.empty() || w[0][0] == '#') continue;
        const auto fail = [&](const char* what) {
            error = "line " + std::to_string(line) + ": " + what;
            return false;
        };
        if (w.size() < 4 || w.size() % 2 != 0 || w.size() > 2 + 2 * LABEL_COUNT)
            return fail("a row needs two children and pairs of label and weight");
        if (!good_child(w[0], false) || !good_child(w[1], true)) return fail("bad child label");
        const Pair pair{w[0], w[1]};
        if (seen.count(pair)) return fail("pair named twice");
        // Tested before the insert, so row 65535 is accepted and the next one is refused.
        if (seen.size() == kMaxRows) return fail("too many rows");
        run.clear();
        uint64_t used = 0;
        for (size_t k = 2; k < w.size(); k += 2) {
            const int label = constituent_label_number(w[k]);
            if (label < 0) return fail("unknown label");
            // One bit per label number; this holds for up to 64 labels.
            if (used & (uint64_t{1} << label)) return fail("label twice in a row");
            used |= uint64_t{1} << label;
            double v = 0;
            const auto [p, ec] = std::from_chars(w[k + 1].data(), w[k + 1].data() + w[k + 1].size(), v);
            // The number must fill the whole word, so "0.5x" fails, and "inf" or "nan", which
            // from_chars can read, are stopped by isfinite.
            if (ec != std::errc{} || p != w[k + 1].data() + w[k + 1].size() || !std::isfinite(v) || v <= 0 ||
                v > 1)
                return fail("bad weight");
            run.push_back({label, v});
        }
        const std::string name = std::string(w[0]) + " " + std::string(w[1]);
        // `run` is reused for the next line, so the callback must copy what it keeps. Rows before
        // a fault have already been passed on when false is returned.
        row(name, run);
        seen.insert(pair);
    }
    return true;
}

} // namespace

std::span<const char* const> constituent_labels() {
    return kLabels;
}

int constituent_label_number(std::string_view label) {
    // Open addressing over 256 slots, built once: a label file's rows look up
    // thousands of labels at every start.
    constexpr size_t kSlots = 256;
    const auto hash = [](std::string_view s) {
        uint32_t h = 2166136261u;
        for (char c : s)
            h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return static_cast<size_t>(h) & (kSlots - 1);
    };
    static const auto table = [&] {
        std::array<int8_t, kSlots> t{};
        // -1 marks an empty slot because 0 is a real label number, that of "(ADJP".
        t.fill(-1);
        for (size_t i = 0; i < kLabelViews.size(); ++i) {
            size_t h = hash(kLabelViews[i]);
            while (t[h] >= 0)
                h = (h + 1) & (kSlots - 1);
            t[h] = static_cast<int8_t>(i);
        }
        return t;
    }();
    // Ends for unknown labels too: far fewer labels than slots means a probe reaches an empty one.
    for (size_t h = hash(label);; h = (h + 1) & (kSlots - 1)) {
        const int i = table[h];
        if (i < 0) return -1;
        if (kLabelViews[static_cast<size_t>(i)] == label) return i;
    }
}

// The span points into the current table, so a span of an installed table dangles after the next
// install or forget.
std::span<const LabelPairRow> label_pair_rows() {
    if (gInstalled) return gInstalled->rows;
    return kRows;
}

// The index holds row numbers of the table current at this moment, and label_pair_find applies
// them to the table current at the look-up; the two must be the same.
LetterTrie* label_pairs_build() {
    return trie_build(row_name);
}
void label_pairs_free(LetterTrie* index) {
    trie_free(index);
}

const LabelPairRow* label_pair_find(const LetterTrie* index, const char* pair) {
    // Without a trie, an installed table is searched through its own slots, where 0 ends the probe
    // and any other value is the row number plus 1.
    if (!index && gInstalled && pair) {
        const Installed& t = *gInstalled;
        const size_t mask = t.slots.size() - 1;
        for (size_t h = name_hash(pair) & mask; t.slots[h] != 0; h = (h + 1) & mask)
            if (std::strcmp(t.rows[t.slots[h] - 1].pair, pair) == 0) return &t.rows[t.slots[h] - 1];
        return nullptr;
    }
    const int row = trie_find(pair, index);
    const auto rows = label_pair_rows();
    // The trie's answers count from 1, with 0 for no row, hence the shift by one.
    return row > 0 && row <= static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(row - 1)] : nullptr;
}

const LetterTrie* label_pair_index() {
    return gIndex;
}
void set_label_pair_index(LetterTrie* index) {
    gIndex = index;
}

// Runs the same parse as the encoder but only counts. After a fault the counts cover the rows
// before it.
bool check_label_pair_file(std::string_view text, size_t& rows, size_t& entries, std::string& error) {
    rows = entries = 0;
    if (!for_rows(text, error, [&](const std::string&, const std::vector<LabelWeight>& run) {
            ++rows;
            entries += run.size();
        }))
        return false;
    if (rows == 0) {
        error = "no rows";
        return false;
    }
    return true;
}

bool encode_label_pair_file(std::string_view text, std::vector<uint8_t>& block,
                            std::string& error) {
    block.clear();
    std::string names;
    std::vector<uint32_t> rows; // name at, first entry, count
    std::vector<LabelWeight> entries;
    if (!for_rows(text, error, [&](const std::string& name, const std::vector<LabelWeight>& run) {
            rows.insert(rows.end(),
                        {static_cast<uint32_t>(names.size()), static_cast<uint32_t>(entries.size()),
                         static_cast<uint32_t>(run.size())});
            // The extra byte copies the NUL, which the installer needs to read each name in place.
            names.append(name.c_str(), name.size() + 1);
            entries.insert(entries.end(), run.begin(), run.end());
        }))
        return false;
    if (rows.empty()) {
        error = "no rows";
        return false;
    }
    const size_t r = rows.size() / 3;
    const size_t entriesAt = kBlockWords * 4 + r * kRowBytes;
    const size_t namesAt = entriesAt + entries.size() * kEntryBytes;
    // Rounded up to whole words with zeros. One row "DT NN" with 3 entries takes 20 + 12 + 48 + 6
    // = 86 bytes, so the block is 88 long.
    block.assign((namesAt + names.size() + 3) & ~size_t{3}, 0);
    put_block_word(block, 4 * kBlockSize, static_cast<uint32_t>(block.size()));
    put_block_word(block, 4 * kBlockFormat, kLabelPairsBlockFormat);
    put_block_word(block, 4 * kBlockRows, static_cast<uint32_t>(r));
    put_block_word(block, 4 * kBlockEntries, static_cast<uint32_t>(entries.size()));
    // The length without the padding, so that the installer can find the last name's NUL.
    put_block_word(block, 4 * kBlockNames, static_cast<uint32_t>(names.size()));
    std::memcpy(block.data() + kBlockWords * 4, rows.data(), rows.size() * 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        put_block_word(block, entriesAt + i * kEntryBytes, static_cast<uint32_t>(entries[i].label));
        std::memcpy(block.data() + entriesAt + i * kEntryBytes + 8, &entries[i].weight, 8);
    }
    std::memcpy(block.data() + namesAt, names.data(), names.size());
    return true;
}

int load_label_pair_file(int zone, SycStad entry, void*) {
    return load_encoded_file(zone, entry, kLabelPairsBlockTag, kWhere, encode_label_pair_file);
}

bool install_label_pair_block(std::span<const uint8_t> block) {
    if (block.size() < kBlockWords * 4) return false;
    const uint8_t* b = block.data();
    // Held in 64 bits so that the products and sums below cannot wrap, whatever 32-bit counts the
    // header has.
    const uint64_t r = block_word(b + 4 * kBlockRows), w = block_word(b + 4 * kBlockEntries),
                   nb = block_word(b + 4 * kBlockNames);
    const uint64_t entriesAt = kBlockWords * 4 + r * kRowBytes,
                   namesAt = entriesAt + w * kEntryBytes;
    // The order matters: the names must be known to lie inside the block and not be empty before
    // their last byte is read. That byte being 0 guarantees that a name starting anywhere among
    // them ends in time.
    if (block_word(b + 4 * kBlockSize) != block.size() ||
        block_word(b + 4 * kBlockFormat) != kLabelPairsBlockFormat || r == 0 || r > kMaxRows ||
        w > r * LABEL_COUNT || namesAt + nb > block.size() || nb == 0 || b[namesAt + nb - 1] != 0)
        return false;
    auto* t = new Installed;
    t->names.assign(reinterpret_cast<const char*>(b + namesAt), nb);
    t->runs.resize(w);
    for (uint64_t i = 0; i < w; ++i) {
        const uint8_t* e = b + entriesAt + i * kEntryBytes;
        const uint32_t label = block_word(e);
        double v;
        // Copied rather than read through a pointer, since the weight may not lie on an 8-byte
        // boundary: with two rows the entries start at byte 44 and the first weight at 52.
        std::memcpy(&v, e + 8, 8);
        if (label >= LABEL_COUNT || !std::isfinite(v) || v <= 0 || v > 1) {
            delete t;
            return false;
        }
        t->runs[i] = {static_cast<int>(label), v};
    }
    t->rows.reserve(r);
    for (uint64_t i = 0; i < r; ++i) {
        const uint8_t* row = b + kBlockWords * 4 + i * kRowBytes;
        const uint64_t at = block_word(row), first = block_word(row + 4), count = block_word(row + 8);
        // The offset is checked before the name's first letter is read, and the run must end
        // within the w entries already copied.
        if (at >= nb || t->names[at] == 0 || count == 0 || count > LABEL_COUNT ||
            first + count > w) {
            delete t;
            return false;
        }
        t->rows.push_back(
            {t->names.c_str() + at, std::span<const LabelWeight>(t->runs.data() + first, count)});
    }
    size_t slots = 1;
    // Doubles until at least 2 * r: 4 rows get 8 slots, 5 rows get 16.
    while (slots < 2 * r)
        slots <<= 1;
    t->slots.assign(slots, 0);
    for (uint32_t i = 0; i < r; ++i) {
        const char* name = t->rows[i].pair;
        for (size_t h = name_hash(name) & (slots - 1);; h = (h + 1) & (slots - 1)) {
            if (t->slots[h] == 0) {
                t->slots[h] = i + 1;
                break;
            }
            if (std::strcmp(t->rows[t->slots[h] - 1].pair, name) == 0)
                break; // a name twice keeps its first row
        }
    }
    // The old table goes only once the new one is complete, so a refused block leaves the current
    // table and its serial as they were.
    forget_label_pair_file();
    gInstalled = t;
    ++gTableSerial;
    return true;
}

bool install_label_pair_file(int zone, uint32_t offset) {
    uint8_t* base = SycStaticBase(zone);
    if (!base || offset == 0) return false;
    // The block's first word is its own size in bytes and gives the span its length, so kBlockSize
    // must stay first in the header.
    return install_label_pair_block(std::span<const uint8_t>(base + offset, block_word(base + offset)));
}

// Spans and row pointers taken from the installed table are invalid after this, and look-ups fall
// back to the built-in rows. The serial rises even when nothing was installed.
void forget_label_pair_file() {
    delete gInstalled;
    gInstalled = nullptr;
    ++gTableSerial;
}

uint64_t label_pair_table_serial() {
    return gTableSerial;
}

bool label_pair_file_installed() {
    return gInstalled != nullptr;
}

} // namespace eng
