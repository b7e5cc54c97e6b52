// The data writer of file2sp (see FrenchDataWriter.h). Records are laid out
// field by field, little-endian, at the offsets file2sp's reader expects.
#include "FrenchDataWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "file2sp/F2sPhonemes.h"
#include "file2sp/F2sTables.h"
#include "file2sp/LetterGroups.h"

namespace frdata {
namespace {

using Bytes = std::string;

// Low byte first. Masking keeps the two's complement pattern of negative values: -2 becomes FE FF.
// Values outside 16 bits would lose their upper part, so callers check the range first.
void Put16(Bytes& b, int v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, int32_t v) {
    // The shift is done on the unsigned value, so a negative number gives its plain two's
    // complement bytes.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}
// A length-prefixed field of `size` bytes; false when the text does not fit.
bool PutField(Bytes& b, const Bytes& text, int size) {
    // The length byte is part of size: a field of 8 holds at most 7 bytes of text. On failure
    // nothing is appended, but fields put in the record earlier remain.
    if (static_cast<int>(text.size()) > size - 1) return false;
    b.push_back(static_cast<char>(text.size()));
    b += text;
    b.append(static_cast<size_t>(size - 1) - text.size(), '\0');
    return true;
}

bool LessKey(const Bytes& a, const Bytes& b) {
    return a < b; // std::string compares as unsigned bytes, a prefix first
}

// One entry of a lexicon. Lexicon writes both lengths as one byte and cat as 16 bits, so Statement
// checks these limits when it reads the entry.
struct LexEntry {
    Bytes key, trans;
    int cat = 0;
};

// Collects what the statements give until the whole description is read; BuildFrenchData then lays
// it out. The letter and phone tables have their full size from the start and are overwritten in
// place, while the other tables grow.
struct Builder {
    std::vector<Bytes> rule7, rule8, rule12;
    // Table number to its finished records, in input order. Both the raw statement and the
    // statements with named fields add here.
    std::map<int, std::vector<Bytes>> raw;
    int skip = 0;
    std::vector<Bytes> heads; // in order of appearance
    std::map<Bytes, std::vector<Bytes>> idioms; // head -> records
    std::vector<LexEntry> words, names;
    Bytes root, prefix, suffix;
    std::map<int, std::vector<Bytes>> rules; // group start -> records
    Bytes letters = Bytes(f2s::kLetterReplaceCount * f2s::kLetterReplaceRecord, '\0');
    Bytes phones = Bytes(224 * f2s::kPhoneEntry, '\0');
    std::map<int, std::vector<uint8_t>> sets; // set -> 32 bytes
    std::map<int, std::vector<uint8_t>> condSets, seconds;
};

// A lone "-" stands for an empty field, which splitting a line at blanks could not produce
// otherwise.
bool Field(const std::string& f, Bytes* out) {
    if (f == "-") {
        out->clear();
        return true;
    }
    return f2s::ParsePhonemes(f, out);
}

bool Fits16(int v) {
    return v >= -32768 && v <= 32767;
}

bool Int(const std::string& f, int* v) {
    // Base 0 accepts decimal, hexadecimal after "0x" and octal after a leading 0, so "010" is 8.
    // The raw statement relies on this for its hex bytes.
    char* end = nullptr;
    const long n = std::strtol(f.c_str(), &end, 0);
    // The whole field must be a number: both an empty field and "12a" are refused.
    if (end == f.c_str() || *end != 0) return false;
    *v = static_cast<int>(n);
    return true;
}

void SetBit(std::vector<uint8_t>& rec, int v) {
    // Bit v sits in byte v / 8, counted from the lowest bit: 10 sets mask 4 in byte 1. The record
    // must already be long enough.
    rec[static_cast<size_t>(v >> 3)] = static_cast<uint8_t>(rec[static_cast<size_t>(v >> 3)] | (1 << (v & 7)));
}

// Index of the first group start beyond `start` (the group's end).
int GroupEnd(int start) {
    // The highest group has no start after it and keeps this large value as its end. All groups
    // are looked at, so their order in the table does not matter.
    int end = 1 << 30;
    for (const f2s::LetterGroup& g : f2s::kLetterGroups)
        if (g.first > start && g.first < end) end = g.first;
    return end;
}

// Handles one line, whose first field names the statement; f must not be empty. On false, why
// holds the reason and the builder may be partly changed, which is why BuildFrenchData gives up at
// the first failure.
bool Statement(Builder& b, const std::vector<std::string>& f, std::string* why) {
    const std::string& w = f[0];
    const size_t n = f.size();
    Bytes a, c;
    int v = 0, k = 0;
    // The count includes the statement's name, while the message leaves it out. It must be tested
    // first in each condition, so that the fields read after it exist.
    auto need = [&](size_t count) {
        if (n == count) return true;
        *why = "expected " + std::to_string(count - 1) + " fields";
        return false;
    };
    if (w == "rule7" || w == "rule8" || w == "rule12") {
        if (!need(2) || !Field(f[1], &a)) return false;
        const int size = w == "rule7" ? f2s::kRule7Word : w == "rule8" ? f2s::kRule8Word : f2s::kRule12Word;
        Bytes rec;
        // The three statements differ only in the record size and the list they go to.
        if (!PutField(rec, a, size)) return *why = "word too long", false;
        (w == "rule7" ? b.rule7 : w == "rule8" ? b.rule8 : b.rule12).push_back(rec);
        return true;
    }
    if (w == "idiom") {
        Bytes cont, trans;
        // need may already have set a reason, so the text is added to it and not put in its place.
        if (!need(5) || !Field(f[1], &a) || !Field(f[2], &cont) || !Field(f[3], &trans) || !Int(f[4], &v))
            return *why = *why + " (bad field)", false;
        if (!Fits16(v)) return *why = "category out of range", false;
        // Checked here because BuildFrenchData puts the head in its table without looking at the
        // result of PutField.
        if (a.size() > f2s::kInitialHead - 1) return *why = "head too long", false;
        Bytes rec;
        if (!PutField(rec, cont, f2s::kIdiomCont) || !PutField(rec, trans, f2s::kIdiomTrans))
            return *why = "field too long", false;
        Put16(rec, v);
        // The head is noted only at its first idiom, so it gets one entry in the head table. The
        // test must come before the next line, whose lookup creates the map entry.
        if (!b.idioms.count(a)) b.heads.push_back(a);
        b.idioms[a].push_back(rec);
        return true;
    }
    if (w == "word" || w == "name") {
        LexEntry e;
        if (!need(4) || !Field(f[1], &e.key) || !Field(f[2], &e.trans) || !Int(f[3], &e.cat))
            return *why = *why + " (bad field)", false;
        // Lexicon stores each length in a single byte, so 255 is the most it can express.
        if (e.key.size() > 255 || e.trans.size() > 255) return *why = "field too long", false;
        if (!Fits16(e.cat)) return *why = "category out of range", false;
        (w == "word" ? b.words : b.names).push_back(e);
        return true;
    }
    if (w == "root" || w == "prefix" || w == "suffix") {
        if (!need(4) || !Field(f[1], &a) || !Field(f[2], &c) || !Int(f[3], &v))
            return *why = *why + " (bad field)", false;
        // A suffix's number is stored in 16 bits and may be negative. The number of a root or
        // prefix takes one byte.
        if (w == "suffix" ? !Fits16(v) : v < 0 || v > 255) return *why = "number out of range", false;
        Bytes rec;
        bool ok;
        if (w == "root") {
            ok = PutField(rec, a, f2s::kRootRoot) && PutField(rec, c, f2s::kRootRewrite);
            rec.push_back(static_cast<char>(v));
            b.root += rec;
        } else if (w == "prefix") {
            ok = PutField(rec, a, f2s::kPrefixPrefix) && PutField(rec, c, f2s::kPrefixTrans);
            rec.push_back(static_cast<char>(v));
            // Every prefix record ends in a zero byte after its number.
            rec.push_back(0);
            b.prefix += rec;
        } else {
            ok = PutField(rec, a, f2s::kSuffixEnding) && PutField(rec, c, f2s::kSuffixRepl);
            Put16(rec, v);
            b.suffix += rec;
        }
        // The record has been appended even when a field did not fit, but a false return ends the
        // build, so it never reaches the output.
        return ok ? true : (*why = "field too long", false);
    }
    if (w == "rule") {
        Bytes letter, pattern, out;
        if (!need(6) || !Field(f[1], &letter) || letter.size() != 1 || !Field(f[2], &pattern) ||
            !Field(f[3], &out) || !Int(f[4], &v) || !Int(f[5], &k))
            return *why = *why + " (bad field)", false;
        // A rule that consumes nothing would never move the scan on.
        if (v < 1 || v > 255 || k < 0 || k > 255) return *why = "consumed count or condition out of range", false;
        Bytes rec;
        if (!PutField(rec, pattern, f2s::kRulePattern) || !PutField(rec, out, f2s::kRuleOutput))
            return *why = "field too long", false;
        rec.push_back(static_cast<char>(v));
        rec.push_back(static_cast<char>(k));
        const int start = f2s::LetterGroupStart(static_cast<uint8_t>(letter[0]));
        // Start 0 is the group of 'a', so a 0 for any other letter is taken as having no group.
        if (start == 0 && letter[0] != 'a') return *why = "no rule group for this letter", false;
        // Rules keep their input order within a group. The place in the final table is worked out
        // only in BuildFrenchData, once all are known.
        b.rules[start].push_back(rec);
        return true;
    }
    if (w == "letter") {
        if (!need(3) || f[1].size() != 1 || f[1][0] < 'a' || f[1][0] > 'z' || !Field(f[2], &a))
            return *why = "bad letter", false;
        Bytes rec;
        if (!PutField(rec, a, f2s::kLetterReplaceRecord)) return *why = "name too long", false;
        // Each letter has its fixed slot: 'c' starts at twice the record size. PutField pads the
        // name to the full record, so the replacement keeps the table's length. A second statement
        // for a letter replaces the first.
        b.letters.replace(static_cast<size_t>(f[1][0] - 'a') * f2s::kLetterReplaceRecord, rec.size(), rec);
        return true;
    }
    if (w == "phone") {
        // Symbols below 32 have no entry: the table's 224 entries cover 32 to 255. One to four
        // values may follow the symbol.
        if (n < 3 || n > 6 || !Field(f[1], &a) || a.size() != 1 || static_cast<uint8_t>(a[0]) < 32)
            return *why = "bad phone symbol", false;
        // Symbol 65 lands in entry 33. Bytes not given keep what they held, which is zero unless
        // an earlier statement set them.
        const size_t at = (static_cast<uint8_t>(a[0]) - 32u) * f2s::kPhoneEntry;
        for (size_t i = 2; i < n; ++i) {
            if (!Int(f[i], &v) || v < 0 || v > 255) return *why = "bad phone byte", false;
            b.phones[at + i - 2] = static_cast<char>(v);
        }
        return true;
    }
    if (w == "set" || w == "condset" || w == "second") {
        // The upper limit bounds the output, because SetTable writes a record for every number up
        // to the highest one used.
        if (n < 2 || !Int(f[1], &k) || k < 0 || k > 1000) return *why = "bad set number", false;
        const bool cats = w != "set";
        // The widths give records of 32, 64 and 16 bytes. BuildFrenchData passes the same sizes to
        // SetTable, so the two places must change together.
        const int bits = w == "set" ? 256 : w == "condset" ? 512 : 128;
        auto& table = w == "set" ? b.sets : w == "condset" ? b.condSets : b.seconds;
        auto& rec = table[k];
        // A new record is filled with zeros. For a number given before, the size is unchanged and
        // its bits stay, so a long set can be spread over several lines.
        rec.resize(static_cast<size_t>(bits / 8));
        for (size_t i = 2; i < n; ++i) {
            const size_t dots = f[i].find("..");
            if (cats) {
                int hi = 0;
                const bool range = dots != std::string::npos;
                // A single category is treated as a range of itself: "7" sets bit 7, "3..5" sets
                // 3, 4 and 5. Testing hi against bits keeps SetBit within the record.
                if (!Int(range ? f[i].substr(0, dots) : f[i], &v) || v < 0 ||
                    !Int(range ? f[i].substr(dots + 2) : f[i], &hi) || hi < v || hi >= bits)
                    return *why = "bad category", false;
                for (; v <= hi; ++v)
                    SetBit(rec, v);
                continue;
            }
            // Dots at the very start do not make a range; such a field goes on to be read as plain
            // members.
            if (dots != std::string::npos && dots > 0) {
                Bytes lo, hi;
                if (!Field(f[i].substr(0, dots), &lo) || !Field(f[i].substr(dots + 2), &hi) ||
                    lo.size() != 1 || hi.size() != 1)
                    return *why = "bad range", false;
                // The counter is an int, so a range that ends at 255 still terminates, where a
                // byte would wrap to 0.
                for (int x = static_cast<uint8_t>(lo[0]); x <= static_cast<uint8_t>(hi[0]); ++x)
                    SetBit(rec, x);
                continue;
            }
            if (!Field(f[i], &a)) return *why = "bad member", false;
            // One field may hold several members, each setting its own bit. A lone "-" is empty
            // and adds nothing.
            for (const char ch : a)
                SetBit(rec, static_cast<uint8_t>(ch));
        }
        return true;
    }
    if (w == "raw") {
        if (n < 2 || !Int(f[1], &k)) return *why = "bad table", false;
        // The size is looked up before the table number is checked. A number outside 0 to 31
        // therefore reads entry 5 instead, which keeps the index in range until the next test
        // refuses it.
        const int size = k == f2s::kTabDisambRule ? f2s::kDisambRecord : f2s::kRecordSize[k < 0 || k > 31 ? 5 : k];
        if (k != 3 && k != 4 && k != 15 && k != 16 && k != 17 && k != 19) return *why = "no raw records for this table", false;
        Bytes rec;
        for (size_t i = 2; i < n; ++i) {
            // The prefix makes the field hexadecimal: "1F" is 31 and "10" is 16.
            if (!Int("0x" + f[i], &v) || v < 0 || v > 255) return *why = "bad hex byte", false;
            rec.push_back(static_cast<char>(v));
        }
        if (static_cast<int>(rec.size()) != size) return *why = "record size is " + std::to_string(size), false;
        b.raw[k].push_back(rec);
        return true;
    }
    if (w == "lb1" || w == "disamb" || w == "disambtab") {
        // Records of the analysis tables, fields in record order.
        const size_t fields = w == "lb1" ? 9 : w == "disamb" ? 14 : 2;
        if (!need(fields + 1)) return false;
        std::vector<int> x(fields);
        for (size_t i = 0; i < fields; ++i)
            if (!Int(f[i + 1], &x[i])) return *why = "bad number", false;
        Bytes rec;
        auto i16 = [&](int value) {
            rec.push_back(static_cast<char>(value & 0xFF));
            rec.push_back(static_cast<char>((value >> 8) & 0xFF));
        };
        auto u8 = [&](int value) { return value >= 0 && value <= 255 ? (rec.push_back(static_cast<char>(value)), true) : false; };
        const size_t words = w == "lb1" ? 8 : w == "disamb" ? 9 : 0;
        // The 16-bit values come first in the input as in the record; the fields left over are
        // single bytes.
        for (size_t i = 0; i < words; ++i) {
            if (x[i] < -32768 || x[i] > 32767) return *why = "condition out of range", false;
            i16(x[i]);
        }
        for (size_t i = words; i < fields; ++i)
            if (!u8(x[i])) return *why = "byte out of range", false;
        if (w != "disambtab") rec.push_back('\0');
        b.raw[w == "lb1" ? f2s::kTabAnalysisRule : w == "disamb" ? f2s::kTabDisambRule : f2s::kTabDisambTable].push_back(rec);
        return true;
    }
    if (w == "field") {
        if (!need(2) || !Field(f[1], &a)) return *why = "bad pattern", false;
        // A record is 12 bytes, the first being the length, so 11 remain for the pattern. Unused
        // bytes stay zero.
        if (a.size() > 11) return *why = "pattern longer than 11", false;
        Bytes rec(12, '\0');
        rec[0] = static_cast<char>(a.size());
        std::copy(a.begin(), a.end(), rec.begin() + 1);
        b.raw[f2s::kTabSemFields].push_back(rec);
        return true;
    }
    if (w == "skip") {
        if (!need(2) || !Int(f[1], &v) || v < 0) return *why = "bad count", false;
        // Sets how many zero bytes table 5 gets. A later skip replaces the earlier one.
        b.skip = v;
        return true;
    }
    *why = "unknown statement '" + w + "'";
    return false;
}

// A lexicon blob and its jump table; false on a duplicate key.
bool Lexicon(std::vector<LexEntry> entries, Bytes* blob, Bytes* jump, std::string* error) {
    // Sorting puts equal keys side by side, so the loop needs to compare only neighbours to find a
    // duplicate. The entries are taken by value, so the builder's list keeps its order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LexEntry& x, const LexEntry& y) { return LessKey(x.key, y.key); });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && entries[i].key == entries[i - 1].key) {
            *error = "key given twice: " + f2s::ShowPhonemes(entries[i].key);
            return false;
        }
        // The offset is noted before the entry is written. An entry takes 1 + key + 1 + trans + 2
        // bytes: with a key of 3 and a trans of 4 that is 11, so the second offset is 11.
        Put32(*jump, static_cast<int32_t>(blob->size()));
        blob->push_back(static_cast<char>(entries[i].key.size()));
        *blob += entries[i].key;
        blob->push_back(static_cast<char>(entries[i].trans.size()));
        *blob += entries[i].trans;
        Put16(*blob, entries[i].cat);
    }
    return true;
}

// Set k lies at k * recordSize, so unused numbers below the highest become records of zeros: sets
// 0 and 3 give four records. No set record may be longer than recordSize, or it would run into the
// next.
Bytes SetTable(const std::map<int, std::vector<uint8_t>>& sets, size_t recordSize) {
    Bytes t;
    // Needed before the next line, as an empty map has no last element.
    if (sets.empty()) return t;
    const int count = sets.rbegin()->first + 1;
    t.assign(static_cast<size_t>(count) * recordSize, '\0');
    for (const auto& [k, rec] : sets)
        std::copy(rec.begin(), rec.end(), t.begin() + static_cast<long>(static_cast<size_t>(k) * recordSize));
    return t;
}

Bytes Joined(const std::vector<Bytes>& recs) {
    Bytes t;
    for (const Bytes& r : recs)
        t += r;
    return t;
}

} // namespace

// Reads every statement first and lays out the tables afterwards, so the order of lines matters
// only among records of the same table. The first bad line ends the build, and out is filled only
// after the last check that can fail.
bool BuildFrenchData(const std::string& description, FrenchDataFiles* out, std::string* error) {
    Builder b;
    std::istringstream in(description);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::istringstream words(line);
        std::vector<std::string> f;
        for (std::string w; words >> w;)
            f.push_back(w);
        if (f.empty() || f[0][0] == '#') continue;
        std::string why;
        if (!Statement(b, f, &why)) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    // Idiom lexicon and its head table (heads sorted, entries kept together).
    std::vector<Bytes> heads = b.heads;
    // Only the heads are sorted; the idioms of one head keep their input order.
    std::sort(heads.begin(), heads.end(), LessKey);
    Bytes initial, sen1;
    // Idioms are numbered from 1 across all heads, and each head stores the number of its first
    // one. A head with 3 idioms followed by one with 2 gives 1 and 4.
    int number = 1;
    for (const Bytes& h : heads) {
        // 32767 is the largest value of a signed 16-bit number. The test is on the first idiom of
        // a head, the only number that is stored.
        if (number > 32767) {
            *error = "more idioms than a head's 16-bit entry number reaches";
            return false;
        }
        PutField(initial, h, f2s::kInitialHead);
        Put16(initial, number);
        for (const Bytes& rec : b.idioms[h]) {
            sen1 += rec;
            ++number;
        }
    }
    Bytes sen2, jump, sen3, jumpNP;
    if (!Lexicon(b.words, &sen2, &jump, error) || !Lexicon(b.names, &sen3, &jumpNP, error)) return false;
    // Letter rules at their groups' fixed starts; gaps hold rules that never match.
    Bytes never;
    // Fields follow the order of a normal rule record: pattern, output, consumed count, condition.
    // The filler must have exactly that size, or all rules after a gap would shift.
    PutField(never, "", f2s::kRulePattern);
    PutField(never, "", f2s::kRuleOutput);
    never.push_back(1);
    never.push_back(static_cast<char>(255));
    Bytes rule;
    int count = 0;
    // The map yields the starts in ascending order, so count only has to move forward. With 4
    // rules written and the next group at 10, six fillers are added.
    for (const auto& [start, recs] : b.rules) {
        for (; count < start; ++count)
            rule += never;
        // The limit is the next group's start in the fixed table, even if that group has no rules
        // in this description. Without it, rules would spill into another letter's range.
        if (start + static_cast<int>(recs.size()) > GroupEnd(start)) {
            *error = "too many rules in the group starting at " + std::to_string(start);
            return false;
        }
        for (const Bytes& r : recs) {
            rule += r;
            ++count;
        }
    }
    Bytes sets = SetTable(b.sets, 32), conds = SetTable(b.condSets, 64), seconds = SetTable(b.seconds, 16);
    // Keyed by table number, the same number that indexes the length header, so the order of this
    // list has no effect on the output.
    std::map<int, Bytes> tables = {
        {0, Joined(b.rule7)},  {1, Joined(b.rule8)},   {2, Joined(b.rule12)}, {3, Joined(b.raw[3])},
        {4, Joined(b.raw[4])}, {5, Bytes(static_cast<size_t>(b.skip), '\0')}, {6, initial},
        {7, jump},             {24, jumpNP},           {8, b.root},           {9, b.prefix},
        {10, b.suffix},        {11, rule},             {12, b.letters},       {13, b.phones},
        {14, sets},            {15, Joined(b.raw[15])}, {17, Joined(b.raw[17])}, {18, conds},
        {19, Joined(b.raw[19])}, {20, seconds},
    };
    // Starts at zero, so a table number that nothing fills is declared as empty.
    int32_t len[f2s::kTabCount] = {};
    for (const auto& [k, t] : tables)
        len[k] = static_cast<int32_t>(t.size());
    out->ambirl = Joined(b.raw[16]);
    // Tables kept in files of their own have their lengths in this header as well, while their
    // bytes stay out of glofic.
    len[f2s::kTabDisambRule] = static_cast<int32_t>(out->ambirl.size());
    len[f2s::kTabSen1] = static_cast<int32_t>(sen1.size());
    len[f2s::kTabSen2] = static_cast<int32_t>(sen2.size());
    len[f2s::kTabSen3] = static_cast<int32_t>(sen3.size());
    // Put32 appends, so old content must go first when the caller reuses the object.
    out->glofic.clear();
    for (const int32_t l : len)
        Put32(out->glofic, l);
    // The bytes follow kGlobalOrder, not the ascending numbers of the header. A number without a
    // table contributes nothing.
    for (const int k : f2s::kGlobalOrder)
        out->glofic += tables[k];
    out->sen1 = sen1;
    out->sen2 = sen2;
    out->sen3 = sen3;
    return true;
}

bool WriteFrenchFiles(const FrenchDataFiles& files, const std::string& dir, char prefix, std::string* error) {
    const std::pair<const char*, const std::string*> parts[] = {
        {"glofic.rdm", &files.glofic}, {"sen1.rdm", &files.sen1}, {"sen2.rdm", &files.sen2},
        {"sen3.rdm", &files.sen3},     {"ambirl.rdm", &files.ambirl},
    };
    for (const auto& [base, bytes] : parts) {
        // The prefix goes directly before the base name: folder "d" and prefix 'x' give
        // "d/xglofic.rdm". An empty folder name would lead to the root folder.
        const std::string path = dir + "/" + prefix + base;
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << *bytes;
        // A failed open is caught here too, as it leaves the stream in a failed state. Files
        // written before the failure stay on disk.
        if (!f) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

bool WriteFrenchData(const std::string& description, const std::string& dir, char prefix, std::string* error) {
    FrenchDataFiles files;
    // All five files are built in memory before the first is opened, so an error in the
    // description leaves existing files untouched.
    return BuildFrenchData(description, &files, error) && WriteFrenchFiles(files, dir, prefix, error);
}

} // namespace frdata
