// The Russian data writer (RussianDataWriter.h): parses the description
// into per-file contents, fills in defaults, and writes the 27 files. The
// text files follow the readers' layouts (russian/RusDataFormat.h), so a
// description value lands where the module reads it.
#include "RussianDataWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <sstream>
#include <vector>

#include "russian/RusData.h"
#include "russian/RusDataFormat.h"

namespace rus_data {
namespace {

using Bytes = std::string;

// Collects the statements of the text in a Description, then lets one builder per file layout turn
// it into bytes, with defaults where nothing was said. Parse stores text already in CP866, so
// sizes taken later count one byte a letter. The contents stay in memory, keyed by file name,
// until the dictionary limits and the raw file names have been checked; only then does Write touch
// the folder. Blocks has to run for d.dat before Index, since it fills the list of last stems and
// counts that d.ind is made from.
struct Description {
    std::vector<Bytes> endings;                       // f1.dat records
    std::map<int, std::vector<Bytes>> forms[2];       // nonverb, verb
    std::map<std::string, std::vector<Bytes>> types;  // num sub adj vrb
    std::vector<std::pair<Bytes, int>> durations;
    // Values stay text, so wordstr.par gets them exactly as typed.
    std::map<int, std::string> params, switches;
    std::map<int, Bytes> zero;                        // 1..4
    // The key is section, number, case, variant.
    std::map<std::tuple<int, int, int, int>, Bytes> digits;
    std::map<int, std::pair<Bytes, std::vector<int>>> tunes;
    std::vector<std::vector<Bytes>> transfers;
    std::map<int, std::vector<std::pair<Bytes, Bytes>>> stems[2]; // d.dat, s.dat
    // -1 means no indexend statement was given; the number of blocks is written then.
    int indexEnd = -1;
    int pitch = 120;
    std::map<std::string, Bytes> raw;
    std::set<std::string> rawFiles;
};

// CP866 splits the small letters: а to п run on from the capitals up to 0xAF, while р to я start
// again at 0xE0, hence two ranges. Я (U+042F) gives 0x80 + 0x1F = 0x9F, р (U+0440) gives 0xE0. A
// character without a case here becomes '?', so each call adds exactly one byte.
void AppendUtf8Cp866(std::string& out, uint32_t cp) {
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp >= 0x410 && cp <= 0x43F)
        out += static_cast<char>(0x80 + (cp - 0x410));
    else if (cp >= 0x440 && cp <= 0x44F)
        out += static_cast<char>(0xE0 + (cp - 0x440));
    else if (cp == 0x401)
        out += '\xF0';
    else if (cp == 0x451)
        out += '\xF1';
    else if (cp == 0x2502)
        out += '\xB3';
    else if (cp == 0x2551)
        out += '\xBA';
    else
        out += '?';
}

// Returns false in every case, so that Parse can report and leave in one statement; a null error
// just drops the text.
bool Fail(std::string* error, int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Blanks are dropped before the digits are paired, so "0 1" reads as the one byte 01. An odd
// number of digits fails, and an empty string succeeds with nothing added. Bytes are appended to
// out, and those before a bad digit stay there on failure.
bool FromHex(const std::string& hex, Bytes* out) {
    std::string h;
    for (char c : hex)
        if (c != ' ') h += c;
    if (h.size() % 2) return false;
    for (size_t i = 0; i < h.size(); i += 2) {
        const int a = HexValue(h[i]), b = HexValue(h[i + 1]);
        if (a < 0 || b < 0) return false;
        out->push_back(static_cast<char>(a * 16 + b));
    }
    return true;
}

// The rest of the line after `n` words (blanks after them skipped).
std::string RestAfter(const std::string& line, int n) {
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        while (i < line.size() && line[i] != ' ')
            ++i;
    }
    // Just one blank goes, the separator; further ones belong to the text, which is how leading
    // blanks survive in types and raw lines.
    if (i < line.size() && line[i] == ' ') ++i;
    return line.substr(i);
}

// Low byte first: 300 is stored as 2C 01. Higher bits are cut off, so values have to stay below
// 65536.
void Le16(Bytes& b, int v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}

// Stops at the first wrong statement and puts its line number into error; d then still holds the
// statements before it. Repeated statements add to a list for endings, forms, types, durations,
// transfers, stems and raw content, but replace the earlier value for params, switches, zero,
// digits, tunes, indexend and pitch.
bool Parse(const std::string& text, Description& d, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Converted before it is split, so the length limits below count letters and not UTF-8
        // bytes.
        const std::string line = ToCp866(raw);
        std::istringstream words(line);
        std::string op;
        if (!(words >> op) || op[0] == '#') continue;
        if (op == "ending") {
            std::string t;
            words >> t;
            if (t.empty()) return Fail(error, n, "ending without text");
            if (t == "#") t.clear();
            // A record is the text's length, the text and two bytes per link: "ending ab 2:5"
            // makes 02 61 62 02 05. The size byte put in front at the end, here 5, does not count
            // itself.
            Bytes rec(1, static_cast<char>(t.size()));
            rec += t;
            for (std::string pair; words >> pair;) {
                const size_t colon = pair.find(':');
                if (colon == std::string::npos) return Fail(error, n, "link is SET:CLASS");
                rec += static_cast<char>(std::atoi(pair.c_str()));
                rec += static_cast<char>(std::atoi(pair.c_str() + colon + 1));
            }
            // The size has to fit the one byte in front. The text is part of the record, so its
            // own length byte fits as well.
            if (rec.size() > 255) return Fail(error, n, "ending record too long");
            d.endings.push_back(Bytes(1, static_cast<char>(rec.size())) + rec);
        } else if (op == "forms") {
            std::string kind;
            int cls = 0;
            words >> kind >> cls;
            if ((kind != "nonverb" && kind != "verb") || cls < 1 || cls > 255)
                return Fail(error, n, "forms nonverb|verb CLASS FORM...");
            // Index 1 is verb, 0 nonverb. A second statement for the same class extends its list.
            auto& f = d.forms[kind == "verb"][cls];
            for (std::string form; words >> form;)
                f.push_back(form);
        } else if (op == "types") {
            std::string kind;
            words >> kind;
            if (kind != "num" && kind != "sub" && kind != "adj" && kind != "vrb")
                return Fail(error, n, "types num|sub|adj|vrb TEXT");
            d.types[kind].push_back(RestAfter(line, 2));
        } else if (op == "duration") {
            std::string code;
            int ms = 0;
            if (!(words >> code >> ms) || code.size() > 2)
                return Fail(error, n, "duration CODE MS");
            for (char& c : code)
                if (c == '_') c = ' ';
            d.durations.push_back({code, ms});
        } else if (op == "param" || op == "switch") {
            int e = -1;
            std::string v;
            words >> e >> v;
            const int max = op == "param" ? rus::kProsodyCount : rus::kSwitchCount;
            // If the entry is not a number the stream has failed, v stays empty and the statement
            // is refused here.
            if (e < 0 || e >= max || v.empty()) return Fail(error, n, op + " ENTRY VALUE");
            (op == "param" ? d.params : d.switches)[e] = v;
        } else if (op == "zero") {
            int f = 0;
            words >> f;
            if (f < 1 || f > 4) return Fail(error, n, "zero FILE TEXT");
            d.zero[f] = RestAfter(line, 2);
        } else if (op == "digit") {
            int s, num, c, v;
            if (!(words >> s >> num >> c >> v)) return Fail(error, n, "digit SECTION N CASE VARIANT TEXT");
            d.digits[{s, num, c, v}] = RestAfter(line, 5);
        } else if (op == "tune") {
            int row = 0;
            std::string name;
            words >> row >> name;
            if (row < 1 || row > 13 || name.empty()) return Fail(error, n, "tune ROW NAME N...");
            std::vector<int> nums;
            for (int x; words >> x;)
                nums.push_back(x);
            d.tunes[row] = {name, nums};
        } else if (op == "transfer") {
            std::vector<Bytes> t(4);
            if (!(words >> t[0] >> t[1] >> t[2] >> t[3])) return Fail(error, n, "transfer A B C D");
            d.transfers.push_back(t);
        } else if (op == "stem" || op == "form") {
            int block = -1;
            std::string stem, hex;
            words >> block >> stem;
            std::getline(words, hex);
            Bytes data;
            // Without a hex part the string stays empty, which FromHex accepts, so the entry
            // simply has no data bytes.
            if (block < 0 || stem.empty() || !FromHex(hex, &data) || data.size() > 7)
                return Fail(error, n, op + " BLOCK STEM [HEX]");
            d.stems[op == "form"][block].push_back({stem, data});
        } else if (op == "indexend") {
            words >> d.indexEnd;
        } else if (op == "pitch") {
            words >> d.pitch;
        } else if (op == "line" || op == "hex") {
            std::string file;
            words >> file;
            if (file.empty()) return Fail(error, n, op + " FILE ...");
            // Both statements append to the same content in the order given, so they can be mixed
            // for one file; "line" adds an LF, "hex" adds nothing of its own.
            d.rawFiles.insert(file);
            if (op == "line") {
                d.raw[file] += RestAfter(line, 2) + "\n";
            } else {
                Bytes b;
                if (!FromHex(RestAfter(line, 2), &b)) return Fail(error, n, "bad hex");
                d.raw[file] += b;
            }
        } else {
            return Fail(error, n, "unknown statement " + op);
        }
    }
    return true;
}

// Each record already carries its size byte from Parse, so joining them in order is enough.
Bytes Endings(const Description& d) {
    Bytes out;
    for (const Bytes& r : d.endings)
        out += r;
    if (d.endings.empty()) out += std::string("\x03\x00\x00\x01", 4); // empty ending, class 1
    return out;
}

// Builds a table of 16-bit starts, one for each class from 1 to kClassStarts - 1, followed by the
// forms, each behind its length byte. Starts count from the beginning of the file, so base, the
// table's size, is added to them. The two-byte fallback form sits at base, hence the first
// described class starts at base + 2; with the forms "a" and "bc" it takes 2 + 3 bytes, and the
// next class starts at base + 7.
Bytes Forms(const std::map<int, std::vector<Bytes>>& classes) {
    Bytes forms;
    std::map<int, int> starts;
    const int base = 2 * (rus::kClassStarts - 1);
    const int fallback = base;
    forms += std::string("\x01#", 2); // a class without forms of its own
    for (const auto& [cls, list] : classes) {
        starts[cls] = base + static_cast<int>(forms.size());
        for (const Bytes& f : list) {
            forms += static_cast<char>(f.size());
            forms += f;
        }
    }
    Bytes out;
    // Classes count from 1, so class c has slot c - 1. A class that was not described points at
    // the fallback form.
    for (int c = 1; c < rus::kClassStarts; ++c)
        Le16(out, starts.count(c) ? starts.at(c) : fallback);
    return out + forms;
}

// Writes exactly `lines` lines: the described texts in order, then rows of '+' of the given width.
// A described text is neither padded nor cut to that width, and texts beyond the count are not
// written.
Bytes Types(const Description& d, const std::string& kind, int lines, int width) {
    Bytes out;
    auto it = d.types.find(kind);
    for (int i = 0; i < lines; ++i) {
        if (it != d.types.end() && i < static_cast<int>(it->second.size())) {
            out += it->second[static_cast<size_t>(i)] + "\n";
        } else {
            out += std::string(static_cast<size_t>(width), '+') + "\n";
        }
    }
    return out;
}

Bytes Durations(const Description& d) {
    Bytes out = "allophone durations\n-------\ncode\xB3name\xB3ms\n-------\n";
    auto rows = d.durations;
    if (rows.empty()) rows = {{"a", 80}, {"b", 60}};
    for (const auto& [code, ms] : rows) {
        std::string c = code;
        // Pads a short code to two columns: "a" with 80 becomes "a │x│80".
        c.resize(2, ' ');
        out += c + "\xB3x\xB3" + std::to_string(ms) + "\n";
    }
    return out + "end\n";
}

Bytes Wordstr(const Description& d) {
    std::map<int, std::vector<const rus::ProsodyField*>> byLine;
    for (const rus::ProsodyField& f : rus::ProsodyLayout())
        byLine[f.line].push_back(&f);
    Bytes out;
    for (int line = 1; line <= rus::kProsodyLines; ++line) {
        std::string text = "L" + std::to_string(line);
        auto it = byLine.find(line);
        if (it != byLine.end()) {
            int fields = 0;
            // Runs to the highest field number of the line, so a position the layout does not name
            // still gets a "0" and later fields keep their place: with fields 1 and 3 only, field
            // 2 is written as 0.
            for (const auto* f : it->second)
                fields = std::max(fields, f->field);
            // Chosen once from the line's first field, which relies on a line holding either
            // values or switches, not both.
            const char mark = it->second.front()->kind == 'v' ? '\xB3' : '\xBA';
            for (int k = 1; k <= fields; ++k) {
                std::string v = "0";
                for (const auto* f : it->second)
                    if (f->field == k) {
                        const auto& m = f->kind == 'v' ? d.params : d.switches;
                        if (m.count(f->entry)) v = m.at(f->entry);
                    }
                text += " ";
                text += mark;
                text += v;
            }
        }
        out += text + "\n";
    }
    return out;
}

Bytes Digits(const Description& d, int file) {
    Bytes out;
    auto zero = d.zero.find(file);
    out += (zero != d.zero.end() ? zero->second : "zero" + std::to_string(file)) + "\n";
    int heading = 0;
    for (size_t i = 1; i < rus::DigitSchema().size(); ++i) {
        const rus::DigitLine& l = rus::DigitSchema()[i];
        if (l.heading) {
            out += "[" + std::to_string(++heading) + "]\n";
            continue;
        }
        std::string text;
        for (const rus::DigitSlot& s : l.slots) {
            // A negative variant in the schema stands for all variants, tried from 0 up; otherwise
            // just the named one is looked up. Slots are tried in order and the first text that is
            // not empty wins, so a text given for a later slot of the same line goes unused.
            for (int v = s.variant < 0 ? 0 : s.variant;
                 v <= (s.variant < 0 ? rus::kDigitVariants - 1 : s.variant) && text.empty(); ++v) {
                auto it = d.digits.find({l.section, s.n, s.c, v});
                if (it != d.digits.end()) text = it->second;
            }
        }
        // The placeholder is spelled from the line's first slot: section 2, number 5, case 1 with
        // a negative variant gives "w2n5c1v0". This needs at least one slot on every line that is
        // not a heading.
        if (text.empty()) {
            const rus::DigitSlot& s = l.slots.front();
            text = "w" + std::to_string(l.section) + "n" + std::to_string(s.n) + "c" +
                   std::to_string(s.c) + "v" + std::to_string(s.variant < 0 ? 0 : s.variant);
        }
        out += text + "\n";
    }
    return out;
}

Bytes Physical(const Description& d) {
    Bytes out;
    for (int row = 1; row <= 13; ++row) {
        auto it = d.tunes.find(row);
        std::string line = it != d.tunes.end() ? it->second.first : "T" + std::to_string(row);
        // A row has a fixed count of numbers: missing ones become 0, and extra ones from the
        // description are not written.
        for (int k = 0; k < rus::kPitchNumbers; ++k) {
            const int v = it != d.tunes.end() && k < static_cast<int>(it->second.second.size())
                              ? it->second.second[static_cast<size_t>(k)]
                              : 0;
            line += " " + std::to_string(v);
        }
        out += line + "\n";
    }
    return out;
}

// Each statement gives two lines, with A and B in the first column and C and D in the second: "a b
// c d" becomes "a c" and "b d".
Bytes Transfers(const Description& d) {
    Bytes out;
    auto rows = d.transfers;
    if (rows.empty()) rows = {{"a", "b", "c", "d"}};
    for (const auto& t : rows)
        out += t[0] + " " + t[2] + "\n" + t[1] + " " + t[3] + "\n";
    return out;
}

// The lookup compares stems with ё read as е: entries are kept in that
// order (the spelling itself breaks ties).
Bytes SortKey(Bytes s) {
    // Changes the copy only; the stored stem keeps its ё.
    for (char& c : s)
        if (c == '\xF1') c = '\xA5';
    return s;
}

// Equal keys fall back to the real spelling and then to the data, so еж (0xA5 first) comes before
// ёж (0xF1 first). std::string compares bytes as unsigned, which puts Cyrillic letters after
// ASCII.
bool StemBefore(const std::pair<Bytes, Bytes>& a, const std::pair<Bytes, Bytes>& b) {
    const Bytes ka = SortKey(a.first), kb = SortKey(b.first);
    return ka != kb ? ka < kb : a < b;
}

// The blocks of d.dat or s.dat; empty with `error` set when a block's
// entries do not fit its 16384 bytes.
Bytes Blocks(const std::map<int, std::vector<std::pair<Bytes, Bytes>>>& stems,
             std::vector<std::pair<Bytes, int>>* index, std::string* error) {
    std::map<int, std::vector<std::pair<Bytes, Bytes>>> all = stems;
    // The default stem also keeps the map filled, which rbegin() below depends on.
    if (all.empty()) all[0] = {{"\xA0", ""}};
    // Block numbers that were left out still make blocks: stems in 0 and 2 alone give three, the
    // middle one all zeros, with an empty key and count 0 in the index.
    const int blocks = all.rbegin()->first + 1;
    Bytes out;
    for (int b = 0; b < blocks; ++b) {
        auto list = all.count(b) ? all.at(b) : std::vector<std::pair<Bytes, Bytes>>{};
        std::sort(list.begin(), list.end(), StemBefore);
        Bytes table, entries;
        const int tableSize = 2 * static_cast<int>(list.size());
        for (const auto& [stem, data] : list) {
            // Offsets count from the block's start and so include the table. With "ab" (data 01
            // 02) and "cd" (no data) the table takes 4 bytes, the first entry is 05 02 61 62 01 02
            // at offset 4, and the second starts at 10. The entry's first byte does not count
            // itself.
            Le16(table, tableSize + static_cast<int>(entries.size()));
            entries += static_cast<char>(1 + stem.size() + data.size());
            entries += static_cast<char>(stem.size());
            entries += stem + data;
        }
        Bytes block = table + entries;
        if (block.size() > rus::kDictionaryBlock) {
            if (error) *error = "dictionary block " + std::to_string(b) + " holds " +
                                std::to_string(block.size()) + " bytes, more than a block";
            return Bytes();
        }
        // Full-size blocks put block b at b * kDictionaryBlock. They also make every good result
        // longer than zero, which lets an empty one signal failure.
        block.resize(rus::kDictionaryBlock, '\0');
        out += block;
        // The list is sorted by now, so its last stem is the greatest of the block in the lookup's
        // order.
        if (index) index->push_back({list.empty() ? Bytes() : list.back().first,
                                     static_cast<int>(list.size())});
    }
    return out;
}

// A block gives its key's length, the key and a 16-bit count: last stem "ab" of 2 stems becomes 02
// 61 62 02 00. The end number follows once, after all blocks.
Bytes Index(const std::vector<std::pair<Bytes, int>>& index, int end) {
    Bytes out;
    for (const auto& [key, count] : index) {
        out += static_cast<char>(key.size());
        out += key;
        Le16(out, count);
    }
    Le16(out, end);
    return out;
}

// The folder has to exist, since ofstream creates files but no directories. Binary mode matters
// for the tables, where a byte 0A must not be widened to CR LF on Windows.
bool Write(const std::string& folder, const std::string& name, const Bytes& content,
           std::string* error) {
    std::ofstream f(folder + "/" + name, std::ios::binary | std::ios::trunc);
    f.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!f) {
        if (error) *error = "cannot write " + folder + "/" + name;
        return false;
    }
    return true;
}

} // namespace

// The lead byte selects the length, and the following bytes add six bits each: D1 91 gives 0x11 <<
// 6 | 0x11 = 0x451, ё, which is stored as 0xF1.
std::string ToCp866(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0xE0 && i + 2 < utf8.size()) {
            cp = (c & 0x0F) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6 |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = (c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            len = 2;
        }
        AppendUtf8Cp866(out, cp);
        i += len;
    }
    return out;
}

bool WriteRussianData(const std::string& description, const std::string& folder,
                      std::string* error) {
    Description d;
    if (!Parse(description, d, error)) return false;
    std::vector<std::pair<Bytes, int>> index;
    std::map<std::string, Bytes> files;
    files["f1.dat"] = Endings(d);
    files["f2.dat"] = "";
    files["non_verb1.flx"] = Forms(d.forms[0]);
    files["non_verb2.flx"] = "";
    files["vverb1.flx"] = Forms(d.forms[1]);
    files["vverb2.flx"] = "";
    files["types.num"] = Types(d, "num", 2, 7);
    files["types.sub"] = Types(d, "sub", 19, 14);
    files["types.adj"] = Types(d, "adj", 11, 6);
    files["types.vrb"] = Types(d, "vrb", 15, 22);
    files["duration.par"] = Durations(d);
    files["wordstr.par"] = Wordstr(d);
    for (int i = 1; i <= 4; ++i)
        files["digit" + std::to_string(i) + ".ini"] = Digits(d, i);
    files["physical.int"] = Physical(d);
    files["tr_file1.lst"] = Transfers(d);
    files["tr_file2.lst"] = Transfers(d);
    // Only this call collects the index, because d.ind describes d.dat alone; s.dat passes null.
    files["d.dat"] = Blocks(d.stems[0], &index, error);
    files["s.dat"] = Blocks(d.stems[1], nullptr, error);
    if (files["d.dat"].empty() || files["s.dat"].empty()) return false;
    files["d.ind"] = Index(index, d.indexEnd >= 0 ? d.indexEnd : static_cast<int>(index.size()));
    // What the loader would cut silently is refused here.
    for (const auto& [key, count] : index)
        if (key.size() >= static_cast<size_t>(rus::kIndexKeySize)) {
            if (error) *error = "a block's last stem is longer than an index key";
            return false;
        }
    if (index.size() > static_cast<size_t>(rus::kIndexMaxEntries) ||
        files["d.ind"].size() > rus::kIndexFileMax || files["d.dat"].size() > rus::kDictionarySize ||
        files["s.dat"].size() > rus::kDictionarySize) {
        if (error) *error = "the dictionary passes its limits (79 blocks, 2048 index bytes)";
        return false;
    }
    files["pitch.par"] = "pitch=" + std::to_string(d.pitch) + "\n";
    for (const std::string& f : d.rawFiles) {
        // Raw statements can replace one of the files built above but not add another, so a
        // mistyped name is refused.
        if (!files.count(f)) {
            if (error) *error = "no data file " + f;
            return false;
        }
        // Takes the place of the whole generated content. The limit checks above have looked at
        // the generated bytes only.
        files[f] = d.raw[f];
    }
    // Files go out in the order of their names; when one fails, those before it stay in the
    // folder.
    for (const auto& [name, content] : files)
        if (!Write(folder, name, content, error)) return false;
    return true;
}

} // namespace rus_data
