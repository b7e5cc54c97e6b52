// The dictionary and morphology lookup (RusLookup.h): cuts of a word into
// stem and ending, longest ending first; the ending's links and the stem's
// dictionary hits joined into readings through the paradigm forms and the
// stress types. Records taken from the tables are read only within their
// table: a record, a form or a dictionary entry that would pass its end is
// taken as absent.
#include "russian/RusLookup.h"

#include <cstdio>
#include <cstring>

#include "russian/RusCodeSets.h"
#include "russian/RusData.h"
#include "russian/RusText.h"

namespace rus {
namespace {

constexpr unsigned char kE = 0xA5;  // е
constexpr unsigned char kYo = 0xF1; // ё
// Longest word text handled; LookUpWord cuts longer ones to this length, and the stem and ending
// buffers are sized by it.
constexpr int kCutMax = 127;

// Classes 0..7: forms tried per paradigm, paradigms and kinds with ё in
// the ending.
constexpr int kFormsPerClass[8] = {7, 8, 6, 26, 4, 1, 14, 113};
// yo_allowed wants both the paradigm and the kind in the lists of the class; YoParadigm and YoKind
// expose each list alone.
constexpr int kYoParadigms0[] = {1, 2};
constexpr int kYoParadigms1[] = {7, 8, 15, 28, 31, 33, 34, 38, 39, 41,
                                 45, 47, 54, 57, 58, 59, 71, 89, 95, 96};
constexpr int kYoParadigms2[] = {106, 128, 148, 159, 160};
constexpr int kYoParadigms6[] = {26, 27, 30, 32, 33, 34, 35, 37, 38, 39, 40, 41, 43,
                                 44, 45, 46, 66, 67, 68, 77, 79, 80, 83, 84, 87, 88};
constexpr int kYoParadigms7[] = {93,  114, 115, 116, 117, 120, 122, 123, 124, 130,
                                 132, 133, 134, 135, 136, 137, 142, 143, 144};
constexpr int kYoKinds0[] = {1, 2};
constexpr int kYoKinds1[] = {2, 4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19};
constexpr int kYoKinds2[] = {2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 15, 17, 18};
constexpr int kYoKinds6[] = {1, 5, 6, 7, 8, 12};
constexpr int kYoKinds7[] = {1, 5, 7};
// Separates class 5 from classes 3 and 4 when combine_hits meets a six-byte stem record.
constexpr int kClassFive[] = {53, 56, 64, 67, 81, 140, 144, 146, 147, 168, 171};

template <size_t N>
bool in(const int (&list)[N], int v) {
    for (int x : list)
        if (x == v) return true;
    return false;
}

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The record of an ending: its letters and its links, within the table.
struct EndingRecord {
    const uint8_t* text = nullptr;
    int length = 0;
    const uint8_t* links = nullptr;
    int linkBytes = 0;
};

// A record is a size byte, a letter count, the letters and then the links, which fill the rest of
// the size. Size 7 with 2 letters leaves 7 - 1 - 2 = 4 link bytes, two pairs. The pointers handed
// back lead into the table itself.
bool ending_record(int32_t offset, EndingRecord* r) {
    const uint8_t* t = TableAt(Tables().inflexion);
    // Both the size byte and the letter count must lie in the table before either is read.
    if (!t || offset < 0 || static_cast<size_t>(offset) + 2 > kInflexionSize) return false;
    const size_t size = t[offset];
    if (static_cast<size_t>(offset) + 1 + size > kInflexionSize || size < 1) return false;
    const int e = t[offset + 1];
    // The letter count itself takes one byte of the size, hence the + 1.
    if (static_cast<size_t>(e) + 1 > size) return false;
    r->text = t + offset + 2;
    r->length = e;
    r->links = r->text + e;
    r->linkBytes = static_cast<int>(size) - 1 - e;
    return true;
}

// Unsigned byte order, with the shorter text first when one begins the other. The binary search in
// FindEnding relies on the ending lists being sorted this way.
int compare_bytes(const uint8_t* a, int an, const uint8_t* b, int bn) {
    const int n = an < bn ? an : bn;
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return an == bn ? 0 : (an < bn ? -1 : 1);
}

// A dictionary entry of a block: its stem and its data, within the block.
struct StemEntry {
    const uint8_t* stem = nullptr;
    int stemLength = 0;
    const uint8_t* data = nullptr;
    int dataBytes = 0;
};

// Entry i is found through the two-byte offsets at the start of the block. It has the same shape
// as an ending record: size, stem length, stem, data. Size 9 with a stem of 4 leaves 4 data bytes.
// Every step is checked against the block before it is read.
bool stem_entry(const uint8_t* block, int i, StemEntry* e) {
    if (i < 0 || 2 * static_cast<size_t>(i) + 2 > kDictionaryBlock) return false;
    const size_t off = WordAt(block, i);
    if (off + 2 > kDictionaryBlock) return false;
    const size_t size = block[off];
    if (size < 1 || off + 1 + size > kDictionaryBlock) return false;
    const size_t n = block[off + 1];
    if (n + 1 > size) return false;
    e->stem = block + off + 2;
    e->stemLength = static_cast<int>(n);
    e->data = e->stem + n;
    e->dataBytes = static_cast<int>(size - 1 - n);
    return true;
}

// Copies the data bytes behind their count, the layout that uninflected and combine_hits read:
// data[0] is the count, data + 1 the first byte. Hits beyond kMaxHits, or with too much data, are
// dropped without a report.
void add_hit(LookupState* st, const StemEntry& e, int block, int entry) {
    if (st->hitCount >= kMaxHits || e.dataBytes > kStemDataMax) return;
    StemHit& h = st->hits[st->hitCount++];
    h.data[0] = static_cast<uint8_t>(e.dataBytes);
    std::memcpy(h.data + 1, e.data, static_cast<size_t>(e.dataBytes));
    // Position of the first ё in the stem counted from 1, so that 0 can mean none.
    h.yo = 0;
    for (int k = 0; k < e.stemLength; ++k)
        if (e.stem[k] == kYo) {
            h.yo = static_cast<uint8_t>(k + 1);
            break;
        }
    h.block = static_cast<uint8_t>(block);
    h.entry = entry;
}

// Searches one block; the stem's entries are neighbours there.
void search_block(LookupState* st, int i, const char* stem) {
    const uint8_t* block = DictionaryBlock(false, i);
    if (!block) return;
    // The entry count must leave the offset table inside the block, and
    // the last entry is count - 1.
    int count = IndexValue(i);
    if (count > static_cast<int>(kDictionaryBlock / 2)) count = kDictionaryBlock / 2;
    // With a count of zero high is -1 and the loop is never entered.
    int low = 0, high = count - 1;
    int middle = high / 2;
    while (high >= low) {
        if (WordAt(block, middle) >= kDictionaryBlock) return;
        StemEntry e;
        if (!stem_entry(block, middle, &e)) return;
        const int c = CompareStem(e.stem, e.stemLength, stem);
        if (c == 1) {
            add_hit(st, e, i, middle);
            // Staying between low and high is enough: what lies outside has already been found
            // unequal.
            for (int k = middle + 1; k <= high && WordAt(block, k) + 2u < kDictionaryBlock; ++k) {
                StemEntry f;
                if (!stem_entry(block, k, &f) || CompareStem(f.stem, f.stemLength, stem) != 1) break;
                add_hit(st, f, i, k);
            }
            for (int k = middle - 1; k >= low && WordAt(block, k) + 2u < kDictionaryBlock; --k) {
                StemEntry f;
                if (!stem_entry(block, k, &f) || CompareStem(f.stem, f.stemLength, stem) != 1) break;
                add_hit(st, f, i, k);
            }
            return;
        }
        // 2 means that the entry sorts after the wanted stem, so the search goes on in the lower
        // half.
        if (c == 2) high = middle - 1;
        else low = middle + 1;
        middle = (low + high) / 2;
    }
}

uint8_t count_vowels(const uint8_t* t, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i)
        if (IsRusVowel(t[i])) ++v;
    return static_cast<uint8_t>(v);
}

struct Cut {
    const char* stem;
    int stemLength;
    const char* ending;
};

// Tells whether a stressed е in the ending of form j of paradigm c is to be read as ё. The classes
// differ in how they narrow the forms: by code sets for 1 and 2, by a few exceptions for 6, by
// ranges for 7. Classes 3, 4 and 5 have no such endings.
bool yo_allowed(int cls, int kind, int j, int c) {
    switch (cls) {
    case 0: return in(kYoParadigms0, c) && in(kYoKinds0, kind);
    case 1:
        return InCodeSet(CodeSetTable::GovernmentSets, c - 3, j) && in(kYoParadigms1, c) &&
               in(kYoKinds1, kind);
    case 2:
        return InCodeSet(CodeSetTable::Class2YoForms, c - 100, j) && in(kYoParadigms2, c) &&
               in(kYoKinds2, kind);
    case 6:
        if (c == 27 && (j == 12 || j == 13)) return false;
        if ((c == 30 || c == 32 || c == 33) && (j == 1 || j == 8 || j == 11)) return false;
        return in(kYoParadigms6, c) && in(kYoKinds6, kind);
    case 7:
        // These are the forms that type_position puts at 4 and 6.
        return ((j >= 79 && j <= 104) || (j >= 109 && j <= 112)) && in(kYoParadigms7, c) &&
               in(kYoKinds7, kind);
    default: return false;
    }
}

// Maps a form number to its place in the stress type name, counted from 1. Classes 3 and 5 share a
// single place; class 7 groups its 113 forms, so form 60 falls in 53..78 and gives 3. The other
// classes have one place per form.
int type_position(int cls, int j) {
    if (cls == 3 || cls == 5) return 1;
    if (cls != 7) return j;
    if (j <= 26) return 1;
    if (j <= 52) return 2;
    if (j <= 78) return 3;
    if (j <= 104) return 4;
    if (j <= 108) return 5;
    if (j <= 112) return 6;
    return 8;
}

// A '+' at the form's place puts the stress on the stem. A missing name or a place beyond its
// length gives false, and the caller then looks for the stress in the ending.
bool stem_stress(int cls, int kind, int j) {
    const uint8_t* s = TypeNameAt(cls, kind, 0);
    const int n = type_position(cls, j);
    return s && n >= 1 && n <= s[0] && n < kTypeNameSize && s[n] == '+';
}

void add_analysis(RusCan* can, const Analysis& a) {
    WordAnalysis& w = can->analyses[can->current];
    // Entries are numbered from 1, so entries[0] stays unused. Readings past the limit are
    // dropped, which makes the order of the cuts matter.
    if (w.count >= kMaxAnalyses) return;
    w.entries[++w.count] = a;
}

struct FormReading {
    // Callers fill this by position, so the order of the fields must not change.
    int cls, kind, stressed, secondary, subCode;
};

// Turns one matched form into a reading. When the type name stresses the stem, stress and ё come
// from the dictionary record; otherwise the stressed vowel is counted through the stem into the
// ending. form is the text MatchForm gave back, still with its '<'.
void add_form_analysis(RusCan* can, const uint8_t* form, const FormReading& r, int j, int c,
                       StemHit& hit, const Cut& cut) {
    Analysis a{};
    a.cls = static_cast<uint8_t>(r.cls);
    a.code = static_cast<uint8_t>(j);
    a.block = hit.block;
    a.entry = hit.entry;
    if (r.cls == 1 || r.cls == 2) a.subCode = static_cast<uint8_t>(r.subCode);
    if (stem_stress(r.cls, r.kind, j)) {
        a.stress = static_cast<uint8_t>(r.stressed);
        a.secondary = static_cast<uint8_t>(r.secondary);
        a.yo = hit.yo;
        // In these two paradigms ё is kept only for form 8 of kinds 5 and 12 after a stem in е or
        // ё, at the stem's last letter. The position is also stored in the hit, so later
        // stem-stressed readings from that hit start with it.
        if (r.cls == 6 && (c == 34 || c == 35)) {
            const unsigned char last = cut.stemLength ? cut.stem[cut.stemLength - 1] : 0;
            if ((last == kE || last == kYo) && (r.kind == 5 || r.kind == 12) && j == 8)
                hit.yo = a.yo = static_cast<uint8_t>(cut.stemLength);
            else
                a.yo = 0;
        }
    } else {
        const int n = form[0];
        const uint8_t* t = form + 1;
        int upTo = n;
        for (int i = 0; i < n; ++i)
            if (t[i] == '<') {
                // '<' stands before the stressed vowel, so counting runs through the letter after
                // it; without a mark the last vowel of the form is taken. A stem with 2 vowels and
                // the form "ам<и" gives stress 4.
                upTo = i + 2 < n ? i + 2 : n;
                break;
            }
        int vowels = count_vowels(reinterpret_cast<const uint8_t*>(cut.stem), cut.stemLength);
        a.yo = 0;
        for (int i = 0; i < upTo; ++i) {
            if (!IsRusVowel(t[i])) continue;
            // a.yo is set anew at each vowel, so only the last one counted, the stressed one,
            // decides it.
            ++vowels;
            // The position counts letters of the word, so a mark just before the vowel is taken
            // off: stem length 4 and a form starting "<е" give 4 + 1 + 1 - 1 = 5.
            if (t[i] == kE && yo_allowed(r.cls, r.kind, j, c))
                a.yo = static_cast<uint8_t>(cut.stemLength + i + 1 - (i > 0 && t[i - 1] == '<'));
            else
                a.yo = 0;
        }
        a.stress = static_cast<uint8_t>(vowels);
        a.secondary = static_cast<uint8_t>(r.secondary);
    }
    add_analysis(can, a);
}

// The forms of paradigm c that match the ending text.
void try_forms(RusCan* can, bool verb, int c, const FormReading& r, StemHit& hit,
               const Cut& cut, const char* ending) {
    // Guards the paradigm start table as well as kFormsPerClass, which r.cls indexes below.
    if (c < 1 || c >= kClassStarts || r.cls < 0 || r.cls > 7) return;
    const uint8_t* t = TableAt(verb ? Tables().verbEndings : Tables().nonVerbEndings);
    const size_t size = verb ? kVerbSize : kNonVerbSize;
    if (!t) return;
    int32_t pos = ClassStart(verb, c);
    const int32_t next = c < kClassStarts - 1 ? ClassStart(verb, c + 1) : -1;
    // Forms lie one after another, each a length byte and its text, and j becomes the code of the
    // reading. The walk ends at the class limit, at the start of the next paradigm or at the end
    // of the table, whichever comes first.
    for (int j = 1; j <= kFormsPerClass[r.cls]; ++j) {
        if (pos < 0 || static_cast<size_t>(pos) >= size) return;
        const uint8_t* form = t + pos;
        if (static_cast<size_t>(pos) + 1 + form[0] > size) return;
        pos += 1 + form[0];
        uint8_t matched[256];
        // No stop after a match: an ending that fits several forms gives a reading for each.
        if (MatchForm(matched, form, ending)) add_form_analysis(can, matched, r, j, c, hit, cut);
        if ((c < 255 && pos == next) || static_cast<size_t>(pos) >= size) return;
    }
}

// Readings of the stems that do not inflect (empty ending only).
void uninflected(RusCan* can, const StemHit& h) {
    const uint8_t* d = h.data + 1;
    Analysis a{};
    a.yo = h.yo;
    a.block = h.block;
    a.entry = h.entry;
    // The first byte packs class and code into ranges: 85 is class 0 code 4, 76 is class 7 code
    // 107. 100..105 map to class 1 codes 1, 2, 4, 5, 6, 7, leaving out 3. Anything outside the
    // ranges is kept as the code with kNoClass.
    const auto by_first = [&a](int d1) {
        if (d1 >= 82 && d1 <= 88) a.cls = 0, a.code = static_cast<uint8_t>(d1 - 81);
        else if (d1 >= 20 && d1 <= 45) a.cls = 3, a.code = static_cast<uint8_t>(d1 - 19);
        else if (d1 >= 46 && d1 <= 49) a.cls = 4, a.code = static_cast<uint8_t>(d1 - 45);
        else if (d1 == 50) a.cls = 5, a.code = 1;
        else if (d1 >= 60 && d1 <= 73) a.cls = 6, a.code = static_cast<uint8_t>(d1 - 59);
        else if (d1 >= 74 && d1 <= 81) a.cls = 7, a.code = static_cast<uint8_t>(d1 + 31);
        else if (d1 >= 1 && d1 <= 8) a.cls = 1, a.code = static_cast<uint8_t>(d1);
        else if (d1 >= 9 && d1 <= 14) a.cls = 2, a.code = static_cast<uint8_t>(d1 - 8);
        else if (d1 >= 100 && d1 <= 101) a.cls = 1, a.subCode = 7, a.code = static_cast<uint8_t>(d1 - 99);
        else if (d1 >= 102 && d1 <= 105) a.cls = 1, a.subCode = 7, a.code = static_cast<uint8_t>(d1 - 98);
        else a.cls = kNoClass, a.code = static_cast<uint8_t>(d1);
    };
    switch (h.data[0]) {
    case 0: a.cls = 8; break;
    case 3:
        a.cls = 9;
        a.stress = d[0];
        a.secondary = d[1];
        break;
    case 4:
        // 254 and 255 mark an inflected stem of paradigm 1 or 2, which combine_hits handles.
        if (d[0] >= 254) return;
        a.stress = d[1];
        a.secondary = d[2];
        if (d[0] == 0) a.cls = 10;
        else by_first(d[0]);
        break;
    case 5: {
        a.stress = d[1];
        a.secondary = d[2];
        // The five-byte layout carries the sub-code itself, so 100..105 do not get the fixed 7
        // used above.
        a.subCode = d[3];
        const int d1 = d[0];
        if (d1 >= 1 && d1 <= 8) a.cls = 1, a.code = static_cast<uint8_t>(d1);
        else if (d1 >= 9 && d1 <= 14) a.cls = 2, a.code = static_cast<uint8_t>(d1 - 8);
        else if (d1 >= 100 && d1 <= 101) a.cls = 1, a.code = static_cast<uint8_t>(d1 - 99);
        else if (d1 >= 102 && d1 <= 105) a.cls = 1, a.code = static_cast<uint8_t>(d1 - 98);
        else a.cls = kNoClass, a.code = static_cast<uint8_t>(d1);
        break;
    }
    default: return;
    }
    add_analysis(can, a);
}

// Joins the links left by FindEnding with the hits left by FindStem, so both must have run for the
// same cut. A link is a pair: a is 0 for the non-verb table and otherwise holds verb conditions, c
// is the paradigm. A hit whose record names that paradigm has its forms tried.
void combine_hits(RusCan* can, LookupState* st, const Cut& cut) {
    if (!cut.ending[0])
        for (int i = 0; i < st->hitCount; ++i)
            uninflected(can, st->hits[i]);
    // Keeps repeated links from giving the same four-byte hit its readings twice.
    bool applied[kMaxHits] = {};
    const int pairs = st->links[0] / 2;
    for (int l = 0; l < pairs; ++l) {
        const int a = st->links[1 + 2 * l];
        const int c = st->links[2 + 2 * l];
        for (int i = 0; i < st->hitCount; ++i) {
            StemHit& h = st->hits[i];
            const uint8_t* d = h.data + 1;
            const int n = h.data[0];
            if (n == 4 && d[0] >= 254 && a == 0) {
                // 254 stands for paradigm 1 and 255 for paradigm 2.
                if (applied[i] || c != d[0] - 253) continue;
                applied[i] = true;
                try_forms(can, false, c, {0, d[3], d[1], d[2], 0}, h, cut, cut.ending);
            } else if (n == 6 && a == 0) {
                // The last byte tells two layouts apart: from 247 up it is a sub-code plus 247 and
                // two paradigms are listed; below that it is the kind and there are three.
                if (d[5] >= 247) {
                    if (c != d[0] && c != d[1]) continue;
                    const int cls = c >= 3 && c <= 99 ? 1 : 2;
                    try_forms(can, false, c, {cls, d[4], d[2], d[3], d[5] - 247}, h, cut,
                              cut.ending);
                } else {
                    if (c != d[0] && c != d[1] && c != d[2]) continue;
                    const int cls = ClassFiveParadigm(c) ? 5 : (c >= 203 && c <= 231 ? 3 : 4);
                    try_forms(can, false, c, {cls, d[5], d[3], d[4], 0}, h, cut, cut.ending);
                }
            } else if (n == 7 && a != 0) {
                for (int k = 0; k < 2; ++k) {
                    if (c != d[k]) continue;
                    // Low four bits of a: which bit of d[2] is needed, 0 for no condition. Bit 4
                    // must agree with d[3] % 3, where 2 accepts either value. For a = 0x13, u is 3
                    // and r is 1, so bit 2 of d[2] must be set and d[3] % 3 must be 1 or 2.
                    const int u = a & 0x0F, r = (a >> 4) & 1;
                    const bool person = d[3] % 3 == 2 || d[3] % 3 == r;
                    const bool set = u == 0 || (u == 7 && d[3] / 3 == 1) ||
                                     (u >= 1 && u <= 8 && (d[2] >> (u - 1) & 1));
                    if (!person || !set) continue;
                    const int cls = c >= 1 && c <= 88 ? 6 : 7;
                    char text[kCutMax + 1];
                    std::snprintf(text, sizeof text, "%s", cut.ending);
                    // With r set, the last two letters of the ending are not part of the form in
                    // the table and come off a copy; cut.ending must stay whole for the other
                    // links and hits.
                    if (r == 1) {
                        size_t len = std::strlen(text);
                        text[len >= 2 ? len - 2 : 0] = 0;
                        len = std::strlen(text);
                        if (u == 8 && cls == 7 && len >= 2 &&
                            static_cast<unsigned char>(text[len - 2]) == 0xE8 &&
                            static_cast<unsigned char>(text[len - 1]) == 0xA8)
                            text[len - 2] = 0; // ши
                    }
                    try_forms(can, true, c, {cls, d[6], d[4], d[5], 0}, h, cut, text);
                }
            }
        }
    }
}

// Compares without the first '<', but hands back the text with it, because add_form_analysis needs
// the mark to place the stress. A lone '#' in the table stands for the empty ending.
bool match_plain(uint8_t* out, const uint8_t* t, int n, const char* ending) {
    if (n > 255) return false;
    char bare[256];
    int b = 0;
    bool cut = false;
    for (int i = 0; i < n; ++i) {
        if (!cut && t[i] == '<' && i < 80) {
            cut = true;
            continue;
        }
        bare[b++] = static_cast<char>(t[i]);
    }
    bare[b] = 0;
    if (!ending[0] && n == 1 && t[0] == '#') {
        out[0] = 1;
        out[1] = '#';
        return true;
    }
    if (std::strlen(ending) != static_cast<size_t>(b) || std::memcmp(bare, ending, b) != 0)
        return false;
    out[0] = static_cast<uint8_t>(n);
    std::memcpy(out + 1, t, static_cast<size_t>(n));
    return true;
}

// Variants are separated by '/', and the first that fits wins. The separator is sought in the
// first 40 bytes of what is left; if none is there, the rest is compared as one form.
bool match_alternatives(uint8_t* out, const uint8_t* t, int n, const char* ending) {
    for (int i = 0; i < n && i < 40; ++i)
        if (t[i] == '/') {
            if (match_plain(out, t, i, ending)) return true;
            return match_alternatives(out, t + i + 1, n - i - 1, ending);
        }
    return match_plain(out, t, n, ending);
}

// Step 4 of the lookup on one spelling: every cut, longest ending first.
int look_up_cuts(RusCan* can, LookupState* st, const char* word) {
    const int n = static_cast<int>(std::strlen(word));
    // At least one letter stays in the stem, and an ending has at most 10: a word of 4 letters is
    // tried with endings of 3, 2, 1 and 0.
    const int m = n - 1 < 10 ? n - 1 : 10;
    int result = 0;
    for (int e = m; e >= 0; --e) {
        char stem[kCutMax + 1], ending[kCutMax + 1];
        CopyCount(stem, sizeof stem, word, static_cast<size_t>(n - e));
        std::snprintf(ending, sizeof ending, "%s", word + n - e);
        // FindEnding comes first and spares the dictionary search when the ending is unknown. The
        // empty ending needs a record too, or stems that do not inflect would never be reached.
        if (FindEnding(st, ending, e) && FindStem(st, stem)) {
            combine_hits(can, st, {stem, n - e, ending});
            // Filtering after each cut frees places before the next cut adds its readings.
            KeepMarkedAnalyses(can);
        }
        if (can->analyses[can->current].count > 0) result = 1;
    }
    return result;
}

} // namespace

int FormsPerParadigm(int cls) {
    return cls >= 0 && cls <= 7 ? kFormsPerClass[cls] : 0;
}

bool YoParadigm(int cls, int paradigm) {
    switch (cls) {
    case 0: return in(kYoParadigms0, paradigm);
    case 1: return in(kYoParadigms1, paradigm);
    case 2: return in(kYoParadigms2, paradigm);
    case 6: return in(kYoParadigms6, paradigm);
    case 7: return in(kYoParadigms7, paradigm);
    default: return false;
    }
}

bool YoKind(int cls, int kind) {
    switch (cls) {
    case 0: return in(kYoKinds0, kind);
    case 1: return in(kYoKinds1, kind);
    case 2: return in(kYoKinds2, kind);
    case 6: return in(kYoKinds6, kind);
    case 7: return in(kYoKinds7, kind);
    default: return false;
    }
}

bool ClassFiveParadigm(int paradigm) {
    return in(kClassFive, paradigm);
}

// Returns 0 when the dictionary text sorts before the stem, 1 when they are equal, 2 when it sorts
// after; a text that begins the other sorts first. ё is folded to е on the dictionary side only,
// so a stem that itself contains ё matches nothing.
int CompareStem(const uint8_t* dict, int dictLength, const char* stem) {
    const size_t n = std::strlen(stem);
    for (size_t i = 0;; ++i) {
        const bool dictEnd = i >= static_cast<size_t>(dictLength);
        const bool stemEnd = i >= n;
        if (dictEnd || stemEnd) return dictEnd && stemEnd ? 1 : (dictEnd ? 0 : 2);
        const unsigned char a = dict[i] == kYo ? kE : dict[i];
        const unsigned char b = static_cast<unsigned char>(stem[i]);
        if (a != b) return a < b ? 0 : 2;
    }
}

int FindEnding(LookupState* st, const char* ending, int length) {
    // Cleared first, so a failed search leaves no links from the cut before.
    st->links[0] = 0;
    if (length < 0 || length >= kInflexionLengths) return 0;
    const uint8_t* e = reinterpret_cast<const uint8_t*>(ending);
    int low = 1, high = InflexionCount(length);
    while (high >= low) {
        const int middle = (low + high) / 2;
        EndingRecord r;
        // Positions count from 1 here, while the offsets are indexed from 0.
        if (!ending_record(InflexionOffset(length, middle - 1), &r)) return 0;
        const int c = compare_bytes(r.text, r.length, e, length);
        if (c == 0) {
            // A longer link list is cut to kLinkMax bytes.
            const int n = r.linkBytes < kLinkMax ? r.linkBytes : kLinkMax;
            st->links[0] = static_cast<uint8_t>(n);
            std::memcpy(st->links + 1, r.links, static_cast<size_t>(n));
            return 1;
        }
        if (c < 0) low = middle + 1;
        else high = middle - 1;
    }
    return 0;
}

// Walks the block index, where a key is the upper end of its block. Blocks whose key sorts before
// the stem are skipped and the next one is searched. If its key equals the stem, entries may run
// on into the following block, so the walk goes on until a key sorts after.
int FindStem(LookupState* st, const char* stem) {
    st->hitCount = 0;
    const int blocks = IndexCount();
    for (int i = 0; i < blocks; ++i) {
        const char* key = IndexKey(i);
        if (!key) break;
        const int c = CompareStem(reinterpret_cast<const uint8_t*>(key),
                                  static_cast<int>(strnlen(key, kIndexKeySize)), stem);
        if (c == 0) continue;
        search_block(st, i, stem);
        if (c != 1) break;
    }
    return st->hitCount > 0;
}

// out needs 256 bytes, a length and up to 255 of text. Without a match out[0] stays 0.
bool MatchForm(uint8_t* out, const uint8_t* form, const char* ending) {
    out[0] = 0;
    return match_alternatives(out, form + 1, form[0], ending);
}

// Removes the readings that contradict the user's marks for ё, stress and secondary stress; a zero
// mark sets no condition. Going from the last entry down means that the entries moved up by a
// removal have already been checked.
void KeepMarkedAnalyses(RusCan* can) {
    WordAnalysis& w = can->analyses[can->current];
    const uint8_t* m = can->userMarks[can->current];
    for (int e = w.count; e >= 1; --e) {
        const Analysis& a = w.entries[e];
        if ((m[0] && a.yo != m[0]) || (m[1] && a.stress != m[1]) || (m[2] && a.secondary != m[2])) {
            for (int k = e; k < w.count; ++k)
                w.entries[k] = w.entries[k + 1];
            --w.count;
        }
    }
}

bool DictionaryForm(int block, int entry, char* out, size_t size) {
    const uint8_t* b = DictionaryBlock(false, block);
    StemEntry e;
    // A size of 0 is refused, since size - 1 below would wrap around.
    if (!b || !size || entry >= IndexValue(block) || !stem_entry(b, entry, &e)) return false;
    // A stem too long for the buffer is cut, and the call still returns true.
    const size_t n = static_cast<size_t>(e.stemLength) < size - 1 ? e.stemLength : size - 1;
    std::memcpy(out, e.stem, n);
    out[n] = 0;
    return true;
}

// Fills the analyses of the current word and returns 1 when it counts as known. Earlier readings
// are cleared once here, so those of both spellings below end up in the same list.
int LookUpWord(RusCan* can, const char* text) {
    if (!can || !can->analyses || can->current < 0 || can->current > kMaxWords) return 0;
    WordAnalysis& w = can->analyses[can->current];
    w.count = 0;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    // Empty text and text starting with a character up to '-' counts as known, with no reading.
    if (first <= 0x2D) return 1;
    if (is_digit(first)) {
        Analysis a{};
        a.cls = 12;
        add_analysis(can, a);
        // A number gets its class 12 reading either way, but one with a hyphen returns 0.
        return std::strchr(text, '-') ? 0 : 1;
    }
    thread_local LookupState st; // one lookup at a time per thread
    char word[kCutMax + 1];
    std::snprintf(word, sizeof word, "%s", text);
    int result = look_up_cuts(can, &st, word);
    // When ToLowerText returns true, the lowered spelling is searched as well and adds to the
    // readings already found.
    if (ToLowerText(word) && look_up_cuts(can, &st, word)) result = 1;
    return result;
}

} // namespace rus
