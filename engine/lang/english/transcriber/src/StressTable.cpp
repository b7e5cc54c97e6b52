// The stress-pattern table (see StressTable.h) and its search by halving.
#include "exsc/StressTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

#include "engcommon/PrebuiltBlock.h"
#include "engcommon/StaticFile.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

// Each row is a syllable count, one weight letter per syllable and one stress character per
// syllable. {3, "@LH", ".*."} puts the main stress on the second of three syllables; "." means
// that no mark is written.
constexpr StressRow kDT[] = {
    {1, "@", "."}, {1, "H", "*"}, {2, "HH", "*."}, {2, "LH", "*."}, {3, "@LH", ".*."},
};

constexpr StressRow kIN[] = {
    {1, "H", "*"},       {2, "H@", "*."},     {2, "HH", "*."},     {2, "@H", ".*"},
    {2, "LH", ".*"},     {3, "H@H", "~.*"},   {3, "@HH", ".~*"},   {3, "HHH", "~.*"},
    {3, "LHH", "*.."},   {4, "HHHH", "~.*."},
};

// The names must stay in byte order, as find_stress_tag halves this table. "|" sorts after the
// letters and "$", so "NNPS" comes before "NNP|POS". Encoded blocks store a tag as its index here,
// so inserting or moving a name changes what existing blocks mean. Tags with no rows of their own
// fall through to the default rule in Syllables.cpp.
const StressTag kTags[] = {
    {"CC", 4, {}},
    {"CD", 15, {}},
    {"CD|POS", 1, {}},
    {"CD|VBZ", 1, {}},
    {"DT", 5, kDT},
    {"DT|JJ", 1, {}},
    {"DT|NN", 1, {}},
    {"EX", 1, {}},
    {"EX|VBZ", 1, {}},
    {"FW", 45, {}},
    {"FW|POS", 1, {}},
    {"FW|VBZ", 1, {}},
    {"IN", 10, kIN},
    {"IN|VBZ", 1, {}},
    {"JJ", 482, {}},
    {"JJR", 16, {}},
    {"JJS", 17, {}},
    {"LS", 14, {}},
    {"MD", 2, {}},
    {"MD|RB", 3, {}},
    {"MD|TO", 1, {}},
    {"MD|VB", 1, {}},
    {"MD|VBP", 1, {}},
    {"NN", 626, {}},
    {"NNP", 136, {}},
    {"NNPS", 68, {}},
    {"NNPS|POS", 5, {}},
    {"NNP|POS", 56, {}},
    {"NNP|VBZ", 54, {}},
    {"NNS", 331, {}},
    {"NNS|IN", 1, {}},
    {"NNS|MD", 1, {}},
    {"NNS|POS", 21, {}},
    {"NN|IN", 1, {}},
    {"NN|MD", 7, {}},
    {"NN|POS", 99, {}},
    {"NN|VBD", 1, {}},
    {"NN|VBZ", 99, {}},
    {"PDT", 2, {}},
    {"PRP", 5, {}},
    {"PRP$", 1, {}},
    {"PRP|MD", 2, {}},
    {"PRP|VBD", 1, {}},
    {"PRP|VBN", 1, {}},
    {"PRP|VBP", 1, {}},
    {"PRP|VBZ", 1, {}},
    {"RB", 222, {}},
    {"RBR", 6, {}},
    {"RBS", 3, {}},
    {"RB|MD", 1, {}},
    {"RB|VBD", 1, {}},
    {"RB|VBN", 1, {}},
    {"RB|VBP", 1, {}},
    {"RB|VBZ", 1, {}},
    {"RP", 3, {}},
    {"TO", 2, {}},
    {"UH", 26, {}},
    {"VB", 129, {}},
    {"VBD", 125, {}},
    {"VBD|RB", 2, {}},
    {"VBG", 93, {}},
    {"VBG|TO", 2, {}},
    {"VBN", 126, {}},
    {"VBN|TO", 1, {}},
    {"VBP", 129, {}},
    {"VBP|PRP", 1, {}},
    {"VBP|RB", 2, {}},
    {"VBP|RB|VB", 1, {}},
    {"VBP|TO", 2, {}},
    {"VBZ", 123, {}},
    {"VBZ|RB", 2, {}},
    {"VB|TO", 1, {}},
    {"WDT", 2, {}},
    {"WP", 4, {}},
    {"WP$", 1, {}},
    {"WP|MD", 3, {}},
    {"WP|VBD", 1, {}},
    {"WP|VBN", 1, {}},
    {"WP|VBP", 2, {}},
    {"WP|VBP|PRP", 1, {}},
    {"WP|VBZ", 1, {}},
    {"WRB", 8, {}},
    {"WRB|MD", 1, {}},
    {"WRB|VBD", 1, {}},
    {"WRB|VBP", 2, {}},
    {"WRB|VBZ", 2, {}},
};
// stress_string searches with STRESS_TAG_COUNT as the count, so a larger table would have tags
// that are never reached.
static_assert(std::size(kTags) == STRESS_TAG_COUNT);

} // namespace

namespace {

constexpr const char* kWhere = "TRANSCRIBER/STRESS";

// The installed file's rows: strings kept where the rows point.
struct Installed {
    // The rows hold pointers into this buffer and the tags hold spans over the rows, so neither
    // may grow, move or be copied once those are taken.
    std::string strings;
    std::vector<StressRow> rows; // by tag, in the file's order within a tag
    std::vector<StressTag> tags;
};
// Owned here; null means the built-in kTags are in force. Replaced only by a complete table, in
// install_stress_block.
Installed* gInstalled = nullptr;

// The block's header words (see StressTable.h), then the rows and strings.
enum BlockHeader : uint32_t { kBlockSize, kBlockFormat, kBlockRows, kBlockStrings, kBlockWords };
// Three 32-bit words: the tag index, then the offsets of the weights and of the stresses within
// the string area.
constexpr size_t kRowBytes = 12;
constexpr size_t kLongest = 11;

int tag_index(std::string_view tag) {
    // The tags' lengths taken once: every init asks this of every row.
    static const auto kNames = [] {
        std::array<std::string_view, std::size(kTags)> v{};
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = kTags[i].tag;
        return v;
    }();
    // The tags are in byte order (find_stress_tag halves them too): the
    // first not below `tag` is the one, else none.
    static const bool kSorted = std::is_sorted(kNames.begin(), kNames.end());
    if (kSorted) {
        // "DT" gives 4. "DU" lands on "EX", the first name not below it, and the comparison turns
        // that into -1.
        const auto it = std::lower_bound(kNames.begin(), kNames.end(), tag);
        return it != kNames.end() && *it == tag ? static_cast<int>(it - kNames.begin()) : -1;
    }
    // Keeps the answer right even if kTags falls out of order, at the cost of a scan for each row.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (tag == kNames[i]) return static_cast<int>(i);
    return -1;
}

bool good_string(std::string_view s, const char* allowed) {
    // The same length limit as good_block_string applies on the way back in.
    if (s.empty() || s.size() > kLongest) return false;
    for (char c : s)
        if (!std::strchr(allowed, c)) return false;
    return true;
}

// Each row of the text in order: (tag index, weights, stresses); false at
// the first fault, with its line.
template <class Row>
bool for_rows(std::string_view text, std::string& error, Row&& row) {
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        // Without a final newline the end is the text's size, so the last line is still read and
        // `at` then passes the end of the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view l = text.substr(at, end - at);
        at = end + 1;
        ++line;
        std::string_view w[4];
        int n = 0;
        size_t i = 0;
        // Up to four words are kept although a row has three: the fourth is how surplus fields, a
        // trailing comment included, get noticed. "\r" counts as blank, so lines ending in CR LF
        // read the same.
        while (i < l.size() && n < 4) {
            while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\r'))
                ++i;
            const size_t from = i;
            while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != '\r')
                ++i;
            if (i > from) w[n++] = l.substr(from, i - from);
        }
        // The count is tested first because w[0] is empty on a blank line. Such lines and comments
        // still advance the line number used in errors.
        if (n == 0 || w[0][0] == '#') continue;
        const auto fail = [&](const char* what) {
            error = "line " + std::to_string(line) + ": " + what;
            return false;
        };
        if (n != 3) return fail("a row needs a tag, weights and stresses");
        const int tag = tag_index(w[0]);
        if (tag < 0) return fail("unknown tag");
        if (!good_string(w[1], "HL@")) return fail("bad weights");
        // Both strings need one character per syllable: assign_stress indexes the stresses by the
        // position of a weight.
        if (!good_string(w[2], "*~.") || w[2].size() != w[1].size()) return fail("bad stresses");
        // Rows before a fault have already been handed over when for_rows returns false, so a
        // caller must drop what it gathered.
        row(tag, w[1], w[2]);
    }
    return true;
}

} // namespace

std::span<const StressTag> stress_tags() {
    if (gInstalled) return gInstalled->tags;
    return kTags;
}

// On a fault `rows` holds the number of rows accepted before it. A text of only comments and blank
// lines fails too, with "no rows".
bool check_stress_file(std::string_view text, size_t& rows, std::string& error) {
    rows = 0;
    if (!for_rows(text, error, [&](int, std::string_view, std::string_view) { ++rows; })) return false;
    if (rows == 0) {
        error = "no rows";
        return false;
    }
    return true;
}

// Gathers rows and strings apart, then lays them out as header, rows, strings. The block is
// cleared first and filled only after the whole text has passed, so it is empty on failure.
bool encode_stress_file(std::string_view text, std::vector<uint8_t>& block, std::string& error) {
    block.clear();
    std::string strings;
    std::vector<uint32_t> rows; // tag, weights at, stresses at
    if (!for_rows(text, error, [&](int tag, std::string_view w, std::string_view st) {
            // The offsets are taken before the strings are appended. For a first row "DT H *" the
            // words are 4, 0 and 2 and the strings become "H", NUL, "*", NUL; the next row starts
            // at 4.
            rows.insert(rows.end(),
                        {static_cast<uint32_t>(tag), static_cast<uint32_t>(strings.size()),
                         static_cast<uint32_t>(strings.size() + w.size() + 1)});
            strings.append(w).push_back('\0');
            strings.append(st).push_back('\0');
        }))
        return false;
    if (rows.empty()) {
        error = "no rows";
        return false;
    }
    const size_t r = rows.size() / 3, stringsAt = kBlockWords * 4 + r * kRowBytes;
    // Rounded up to whole words with zero padding. One row "DT HH *." needs 16 + 12 + 6 = 34 bytes
    // and gets 36, while the kBlockStrings word still says 6, so the installer finds the last NUL
    // where the strings really end.
    block.assign((stringsAt + strings.size() + 3) & ~size_t{3}, 0);
    put_block_word(block, 4 * kBlockSize, static_cast<uint32_t>(block.size()));
    put_block_word(block, 4 * kBlockFormat, kStressBlockFormat);
    put_block_word(block, 4 * kBlockRows, static_cast<uint32_t>(r));
    put_block_word(block, 4 * kBlockStrings, static_cast<uint32_t>(strings.size()));
    // The rows are copied as they lie in memory, so block_word has to read words in the machine's
    // own byte order.
    std::memcpy(block.data() + kBlockWords * 4, rows.data(), rows.size() * 4);
    std::memcpy(block.data() + stringsAt, strings.data(), strings.size());
    return true;
}

int load_stress_file(int zone, SycStad entry, void*) {
    return load_encoded_file(zone, entry, kStressBlockTag, kWhere, encode_stress_file);
}

namespace {

// A string of the block: NUL-ended at `at`, 1 to 11 characters of `allowed`.
bool good_block_string(const std::string& strings, uint64_t at, const char* allowed,
                       size_t* length) {
    if (at >= strings.size()) return false;
    // install_stress_block has checked that last NUL before it calls here, which is what bounds
    // the scan below.
    const char* p = strings.c_str() + at; // the last byte is a NUL
    size_t n = 0;
    while (p[n] != 0 && n <= kLongest &&
           (p[n] == allowed[0] || p[n] == allowed[1] || p[n] == allowed[2]))
        ++n;
    *length = n;
    // A string that is too long leaves the loop with n at 12 and fails here, as does one stopped
    // by a foreign character.
    return n >= 1 && n <= kLongest && p[n] == 0;
}

} // namespace

bool install_stress_block(std::span<const uint8_t> block) {
    // Comes before any header word is read.
    if (block.size() < kBlockWords * 4) return false;
    const uint8_t* b = block.data();
    // Held in 64 bits so that the row count times 12 cannot wrap and slip past the size comparison
    // below.
    const uint64_t r = block_word(b + 4 * kBlockRows), sb = block_word(b + 4 * kBlockStrings);
    const uint64_t stringsAt = kBlockWords * 4 + r * kRowBytes;
    if (block_word(b + 4 * kBlockSize) != block.size() ||
        block_word(b + 4 * kBlockFormat) != kStressBlockFormat || r == 0 ||
        stringsAt + sb > block.size() || sb == 0 || b[stringsAt + sb - 1] != 0)
        return false;
    // The new table is built to one side: a bad row frees it and leaves the table in force
    // untouched. Its strings are copied, so the block need not outlive this call.
    auto* t = new Installed;
    t->strings.assign(reinterpret_cast<const char*>(b + stringsAt), sb);
    // Counted by tag first, so each tag's run lies whole in one array.
    std::vector<uint32_t> start(std::size(kTags) + 1, 0);
    for (uint64_t i = 0; i < r; ++i) {
        const uint8_t* row = b + kBlockWords * 4 + i * kRowBytes;
        const uint32_t tag = block_word(row);
        size_t w = 0, st = 0;
        if (tag >= std::size(kTags) || !good_block_string(t->strings, block_word(row + 4), "HL@", &w) ||
            !good_block_string(t->strings, block_word(row + 8), "*~.", &st) || w != st) {
            delete t;
            return false;
        }
        // Counted one place further on, so that the running sums below turn start[k] into tag k's
        // first row and start[k + 1] into its end. Rows of tags 4, 12, 4 give start[4] = 0,
        // start[5] = 2 and start[13] = 3.
        ++start[tag + 1];
    }
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    t->rows.resize(r);
    // A second copy moves on as rows are placed, while `start` stays whole for the spans. Rows of
    // one tag keep their file order, which matters because the first match wins in stress_string.
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (uint64_t i = 0; i < r; ++i) {
        const uint8_t* row = b + kBlockWords * 4 + i * kRowBytes;
        const char* weights = t->strings.c_str() + block_word(row + 4);
        t->rows[next[block_word(row)]++] = {static_cast<int>(std::strlen(weights)), weights,
                                       t->strings.c_str() + block_word(row + 8)};
    }
    t->tags.reserve(std::size(kTags));
    // Every tag gets an entry, with an empty span if the file had no rows for it. An installed
    // file thus replaces the built-in DT and IN rows altogether; nothing is merged.
    for (size_t i = 0; i < std::size(kTags); ++i)
        t->tags.push_back(
            {kTags[i].tag, kTags[i].expectedRows,
             std::span<const StressRow>(t->rows.data() + start[i], start[i + 1] - start[i])});
    // Must come before the assignment, since it deletes whatever gInstalled points at.
    forget_stress_file();
    gInstalled = t;
    return true;
}

bool install_stress_file(int zone, uint32_t offset) {
    uint8_t* base = SycStaticBase(zone);
    if (!base || offset == 0) return false;
    // The block's first word is its own size (kBlockSize is 0), and that gives the span its
    // length. Offset 0 means that there is no block.
    return install_stress_block(std::span<const uint8_t>(base + offset, block_word(base + offset)));
}

// Goes back to the built-in table; harmless when nothing is installed. Spans from stress_tags and
// row pointers taken from an installed table are dead after this.
void forget_stress_file() {
    delete gInstalled;
    gInstalled = nullptr;
}

// Searches the half-open range [lo, hi) of the first `count` entries, cut to the table's size. For
// "DT" among the first five tags, mid is 2 ("CD|POS", below), then 4, which matches. A null tag, a
// negative count or an unknown name gives -1.
int find_stress_tag(const char* tag, std::span<const StressTag> table, int count) {
    if (!tag || count < 0) return -1;
    int lo = 0, hi = count < static_cast<int>(table.size()) ? count : static_cast<int>(table.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = std::strcmp(table[static_cast<size_t>(mid)].tag, tag);
        if (c == 0) return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

} // namespace eng
