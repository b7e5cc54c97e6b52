// The English lexicon writer (see EnglishLexiconWriter.h).
#include "EnglishLexiconWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engcommon/LexCoder.h"
#include "engcommon/LexiconStore.h"

namespace englex {
namespace {

using eng::LEX_SYMBOLS;

// Cumulative counts from symbol frequencies, each at least 1, the total
// kept below the coder's limit.
std::vector<uint16_t> model_of(std::vector<long> freq) {
    // Each symbol takes one more than its frequency, so a symbol that never occurs still gets an
    // interval in the table built below.
    auto sum = [&]() {
        long s = 0;
        for (long f : freq)
            s += 1 + f;
        return s;
    };
    // Halving with integer division drives rare counts to 0, where the added 1 still keeps the
    // symbol codable. Frequencies 5 and 0 weigh 6 and 1. After one halving they are 2 and 0,
    // weighing 3 and 1. The loop ends only if the limit is larger than the number of symbols.
    while (sum() >= eng::LEX_TOTAL_LIMIT)
        for (long& f : freq)
            f /= 2;
    std::vector<uint16_t> t(LEX_SYMBOLS, 0);
    // Symbol s owns the range from t[s] up to t[s + 1], so the table has one entry more than there
    // are frequencies. Frequencies 2, 0, 1 give 0, 3, 4, 6.
    for (int s = 0; s + 1 < LEX_SYMBOLS; ++s)
        t[static_cast<size_t>(s) + 1] = static_cast<uint16_t>(t[static_cast<size_t>(s)] + 1 + freq[static_cast<size_t>(s)]);
    return t;
}

// Writes the text as it is, in binary mode so that no line end is translated, and replaces the
// file's earlier content.
bool write_text(const std::string& path, const std::string& text, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The close is tested as well as the write, because buffered bytes may fail only when they are
    // flushed. It comes first in the expression, so the file is closed after a short write too.
    return (std::fclose(f) == 0 && ok) || (error = "cannot write " + path, false);
}

} // namespace

// An empty entry is valid and gives no tokens. On failure the tokens read before the bad piece
// stay in the list.
bool parse_entry(const std::string& entry, std::vector<int>& tokens, std::string& error) {
    tokens.clear();
    std::istringstream in(entry);
    for (std::string piece; in >> piece;) {
        if (piece == "/" || piece == "//") {
            // The table's name for the homograph separator ends in a blank, which the
            // blank-separated reading has removed, so it must be put back for the lookup.
            tokens.push_back(eng::lex_token_number(piece == "/" ? "/" : "// "));
            continue;
        }
        // The first character alone decides: a slash or a capital starts a tag run, which is split
        // at slashes. "NN" without its slash is therefore read just like "/NN".
        const bool tagRun = piece[0] == '/' || (piece[0] >= 'A' && piece[0] <= 'Z');
        if (!tagRun) {
            const int n = eng::lex_token_number(piece.c_str());
            if (!n) return error = "unknown token \"" + piece + "\"", false;
            tokens.push_back(n);
            continue;
        }
        std::istringstream tags(piece);
        for (std::string tag; std::getline(tags, tag, '/');) {
            // A leading slash yields an empty first part: "/NN/VB" splits into "", "NN" and "VB".
            if (tag.empty()) continue;
            const int n = eng::lex_token_number(tag.c_str());
            if (!n) return error = "unknown tag \"" + tag + "\"", false;
            tokens.push_back(n);
        }
    }
    return true;
}

bool parse_source(std::istream& in, std::vector<SourceEntry>& entries, std::string& error) {
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        // Skipped lines count too, so the number in an error is the line's position in the input.
        ++line;
        // Input with CR LF line ends leaves the CR on the line, where it would otherwise become
        // part of a word that stands alone.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        const size_t cut = text.find_first_of(" \t", start);
        SourceEntry e;
        // For a word without an entry, cut is npos and the substring runs to the end of the line.
        // The word then gets an empty token list.
        e.word = text.substr(start, cut - start);
        std::string why;
        if (!parse_entry(cut == std::string::npos ? "" : text.substr(cut), e.tokens, why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

// Works in two passes: the first counts the symbols of the whole input, the second codes each
// entry with the model made from those counts. Words left out in the second pass have still shaped
// the model. A repeated word is an error even when left_out is given.
bool build_lexicon(const std::vector<SourceEntry>& entries, LexiconImage& image, std::string& error,
                   std::vector<std::string>* left_out) {
    std::vector<long> freq(LEX_SYMBOLS - 1, 0);
    std::set<std::string> seen;
    for (const SourceEntry& e : entries) {
        if (!seen.insert(e.word).second) return error = "word \"" + e.word + "\" given twice", false;
        // Bytes of words and token numbers are counted in one array, since keys and entries are
        // coded with the same model. A token number must stay below LEX_SYMBOLS - 1 to index it.
        for (unsigned char c : e.word)
            ++freq[c];
        for (int t : e.tokens)
            ++freq[static_cast<size_t>(t)];
        freq[eng::LEX_END_SYMBOL] += 2;
    }
    image = LexiconImage{};
    // The totals are stored before any coding, so the table written to disk is the one the records
    // are coded with.
    image.totals = model_of(freq);
    const eng::LexTotals model(image.totals.data(), LEX_SYMBOLS);

    // Records by key length, then by key bytes (unsigned).
    std::map<size_t, std::map<std::vector<uint8_t>, std::vector<uint8_t>>> byLength;
    for (const SourceEntry& e : entries) {
        std::vector<uint8_t> key, data;
        std::vector<int> symbols = e.tokens;
        symbols.push_back(eng::LEX_END_SYMBOL);
        std::string text, why;
        // The order of the tests matters: the record size in the third needs the key made by the
        // first, and the fourth needs that key to look for a clash. The spelled text is made only
        // to test that it fits and is not stored.
        if (!eng::lex_key(model, e.word.c_str(), key) || key.size() > eng::LEX_KEY_MAX)
            why = "word \"" + e.word + "\": key over 20 bytes";
        else if (!eng::lex_spell(e.tokens, text))
            why = "word \"" + e.word + "\": entry text over 199 characters";
        else if (!eng::lex_encode(model, symbols, data) || 1 + key.size() + data.size() > 255)
            why = "word \"" + e.word + "\": record over 255 bytes";
        else if (byLength.count(key.size()) && byLength[key.size()].count(key))
            why = "words \"" + e.word + "\" and another share a key";
        if (!why.empty()) {
            // Without left_out the first misfit ends the build. With it, the reason is dropped and
            // only the word is kept.
            if (!left_out) return error = why, false;
            left_out->push_back(e.word);
            continue;
        }
        auto& records = byLength[key.size()];
        std::vector<uint8_t> rec;
        // The length byte counts itself: a key of 3 bytes with 5 of data gives 9. That is why the
        // test above adds 1 before comparing with 255.
        rec.push_back(static_cast<uint8_t>(1 + key.size() + data.size()));
        rec.insert(rec.end(), key.begin(), key.end());
        rec.insert(rec.end(), data.begin(), data.end());
        records[key] = std::move(rec);
    }
    const size_t longest = byLength.empty() ? 0 : byLength.rbegin()->first;
    image.groupCounts.assign(longest + 1, 0);
    for (auto& [length, records] : byLength) {
        // No byte equals -1, so the first record of every key length opens a group, even if the
        // length before it ended on the same first byte.
        int lastFirst = -1;
        for (auto& [key, rec] : records) {
            if (key[0] != lastFirst) {
                lastFirst = key[0];
                // The offset is taken before the record is appended, so it points at the group's
                // first record. Keys 10 5, 10 9 and 20 1 of one length form two groups, the second
                // starting after two records.
                image.groupOffsets.push_back(static_cast<long>(image.records.size()));
                ++image.groupCounts[length];
            }
            image.records.insert(image.records.end(), rec.begin(), rec.end());
        }
    }
    return true;
}

bool write_lexicon_files(const LexiconImage& image, const std::string& dir, std::string& error) {
    // An empty folder name gives bare file names, which means the current folder.
    const std::string base = dir.empty() ? std::string() : dir + "/";
    const auto& names = eng::kLexiconFileNames;
    std::string records(image.records.begin(), image.records.end());
    std::string totals, counts, offsets;
    for (uint16_t t : image.totals)
        totals += std::to_string(t) + " ";
    totals += "\n";
    // The counts file opens with the longest key length, followed by one count for each length
    // from 0 up to it. Counts 0, 0, 2 are written as "2 0 0 2".
    const long n = image.groupCounts.empty() ? 0 : static_cast<long>(image.groupCounts.size()) - 1;
    counts = std::to_string(n) + " ";
    if (image.groupCounts.empty()) counts += "0";
    for (long c : image.groupCounts)
        counts += std::to_string(c) + " ";
    counts += "\n";
    for (long o : image.groupOffsets)
        offsets += std::to_string(o) + " \n";
    // The order of the names in kLexiconFileNames must match these four texts. The first failure
    // stops the chain, and files written before it stay.
    return write_text(base + names[0].defaultName, records, error) &&
           write_text(base + names[1].defaultName, totals, error) &&
           write_text(base + names[2].defaultName, counts, error) &&
           write_text(base + names[3].defaultName, offsets, error);
}

} // namespace englex
