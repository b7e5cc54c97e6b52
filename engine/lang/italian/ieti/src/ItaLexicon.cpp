// The Italian function-word lexicon (see ItaLexicon.h): the loader, the
// hash table and the look-up. Called at global init by the tagger ieti and
// for every word it tags, on the synthesis thread.
#include "italian/ItaLexicon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "UserExcept.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

namespace {

// Turns a text file of word forms into a chained hash table in static data and looks words up in
// it. lex_load opens the file and lex_build parses all its lines, copies them into one block and
// links each entry with insert; lex_lookup later walks one chain and lex_entry_parse splits the
// tag list it finds. Entries refer to each other by zone offsets, with 0 as the end. insert and
// the look-up must agree on chain_of and on strcmp order, or stored words are no longer found.
uint32_t load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
// Written byte by byte because a link follows text of any length and so may lie at an unaligned
// address; the stored order does not depend on the machine.
void store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

const char* key_at(int zone, uint32_t entry) {
    return reinterpret_cast<const char*>(SycStaticPtr(zone, entry));
}
// The link word of an entry: after its key and its tag list.
uint8_t* link_at(int zone, uint32_t entry) {
    // Both strings are skipped with their zero bytes. For the key "di" and the list "(FR)" the
    // link lies 3 + 5 = 8 bytes after the start of the entry.
    const char* key = key_at(zone, entry);
    const char* list = key + std::strlen(key) + 1;
    return reinterpret_cast<uint8_t*>(const_cast<char*>(list + std::strlen(list) + 1));
}

// The 1 skips word 0 of the table, which holds the size. The size must not be 0, since the hash is
// reduced to it.
uint32_t chain_of(const char* key, uint32_t size) {
    return 1 + HashCode(reinterpret_cast<const uint8_t*>(key), static_cast<int>(std::strlen(key)),
                        size);
}

// One file line split into its key and tag list; false after a report.
bool parse_line(const char* line, const char* name, std::string* key, std::string* list) {
    const char* colon = std::strchr(line, ':');
    if (colon == nullptr) {
        SycMessage(SYC_ATTENTION, "EXCEPT: pas d'indicateur de fin de grapheme pour %s\n", line);
        return false;
    }
    key->clear();
    // Blanks around the words are dropped and runs between them become one space, so "  a  causa
    // di " is stored as "a causa di". A looked-up word must have the same spacing to match.
    for (const char* p = line; p < colon;) {
        while (p < colon && blank(*p))
            ++p;
        const char* q = p;
        while (q < colon && !blank(*q))
            ++q;
        if (q > p) {
            if (!key->empty()) *key += ' ';
            key->append(p, static_cast<size_t>(q - p));
        }
        p = q;
    }
    const char* p = colon + 1;
    while (blank(*p))
        ++p;
    if (*p == '[') {
        p = std::strchr(p, ']');
        if (p == nullptr) {
            SycMessage(SYC_ATTENTION, "EXCEPT: pas de Code FIN *** pour %s\n", name);
            return false;
        }
        ++p;
        while (blank(*p))
            ++p;
    }
    if (*p != '(') {
        SycMessage(SYC_ATTENTION, "EXCEPT: pas de Code phonetique pour %s\n", name);
        return false;
    }
    *list = p;
    return true;
}

void report_memory(const char* name) {
    SycMessage(SYC_ATTENTION,
               "EXCEPT: Erreur reservation memoire statique pour le fichier des exceptions de %s\n",
               name);
}

// Links the entry into its chain before the first greater key; an equal
// key is not linked (the first entry stays).
void insert(int zone, uint8_t* table, uint32_t size, uint32_t entry) {
    // place is the link word to be rewritten: the chain's head at first, then the link of the last
    // smaller entry. If "di" and "su" share a chain and "per" is added, place moves on to the link
    // of "di" and the loop stops at "su"; "per" then points to "su" and "di" to "per".
    const char* key = key_at(zone, entry);
    uint8_t* place = table + 4 * chain_of(key, size);
    for (uint32_t at = load32(place); at != 0; at = load32(place)) {
        const int order = std::strcmp(key_at(zone, at), key);
        if (order == 0) return;
        if (order > 0) break;
        place = link_at(zone, at);
    }
    // The new entry takes over the old link first; in the other order the rest of the chain would
    // be lost.
    store32(link_at(zone, entry), load32(place));
    store32(place, entry);
}

} // namespace

LexResult* lex_result_new() {
    auto* r = static_cast<LexResult*>(std::calloc(1, sizeof(LexResult)));
    return r;
}

void lex_result_free(LexResult* r) {
    std::free(r);
}

void lex_entry_clear(LexResult* r) {
    if (r == nullptr) return;
    r->wordLength = 0;
    r->tableLength = 0;
    r->tags[0] = 0;
}

const char* lex_entry_tags(const LexResult* r) {
    return r != nullptr && r->tableLength != 0 ? r->tags : nullptr;
}

// The result must be cleared beforehand, because used starts at 0 while tableLength is carried on.
// "FR/AR/FR" stores FR at offset 0 and AR at offset 3, finds the second FR known, and ends with
// the tags "FR/AR" and a tableLength of 6. An empty tag between two slashes counts as known and is
// not stored.
void lex_entry_parse(LexResult* r, const char* list) {
    std::string rest(list);
    size_t start = rest.find_first_not_of('/');
    int used = 0;
    bool first = true;
    while (start != std::string::npos && start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        const std::string tag = rest.substr(start, end - start);
        if (!first) SycMessage(SYC_TRACE, "BRK %s\n", rest.c_str() + start);
        first = false;
        bool known = tag.empty();
        for (int t = 0; t < r->tableLength / 3 && !known; ++t) {
            const char* have = r->tags + r->table[3 * t];
            const size_t n = std::strcspn(have, "/");
            known = n == tag.size() && std::memcmp(have, tag.data(), n) == 0;
        }
        const int need = used + (used ? 1 : 0) + static_cast<int>(tag.size());
        // need includes the joining slash. The limit of 254 leaves room for the final zero and
        // keeps each offset within one byte of the table. A tag that does not fit is left out, but
        // a shorter one after it may still be stored.
        if (!known && r->tableLength / 3 < LEX_TAGS && need <= LEX_TAG_TEXT) {
            if (used) r->tags[used++] = '/';
            const int at = used;
            std::memcpy(r->tags + used, tag.data(), tag.size());
            used += static_cast<int>(tag.size());
            r->tags[used] = 0;
            r->table[r->tableLength] = static_cast<uint8_t>(at);
            r->table[r->tableLength + 1] = 0;
            r->table[r->tableLength + 2] = 0;
            r->tableLength = static_cast<uint8_t>(r->tableLength + 3);
        }
        start = end + 1;
    }
}

uint32_t lex_build(int zone, FILE* f, long length, const char* name) {
    // The lines are parsed first: the block is the file's size and 15 per
    // cent, or what the entries need when that is more (the zero bytes and
    // links of short lines take more room than their text in the file).
    std::vector<std::pair<std::string, std::string>> lines;
    size_t need = 0;
    char line[LEX_LINE];
    while (fgetuns(line, sizeof line, f) != nullptr) {
        std::string key, list;
        if (!parse_line(line, name, &key, &list)) return 0;
        need += key.size() + 1 + list.size() + 1 + 4;
        lines.emplace_back(std::move(key), std::move(list));
    }
    if (lines.empty()) {
        // A table of no chains could not be hashed into.
        SycMessage(SYC_ATTENTION, "EXCEPT: aucune entree dans le fichier %s\n", name);
        return 0;
    }
    // With short lines need wins: "a:(B)" and its newline are 6 bytes, still 6 after the extra 15
    // per cent, but the entry takes 1 + 1 + 3 + 1 + 4 = 10. A negative length from ftell counts as
    // 0.
    const size_t room = std::max(
        static_cast<size_t>(length > 0 ? length : 0) * (100 + LEX_EXTRA_PERCENT) / 100, need);
    // A block too large for 32-bit offsets is refused as 0, the same value that a failed
    // allocation gives.
    const uint32_t block = room <= UINT32_MAX / 2 ? SycStaticDataMalloc(zone, room) : 0;
    if (block == 0) {
        report_memory(name);
        return 0;
    }
    // Every failure below gives the entries block back.
    struct Guard {
        int zone;
        uint32_t block;
        ~Guard() {
            if (block) SycStaticDataFree(zone, block);
        }
    } guard{zone, block};
    uint8_t* base = SycStaticPtr(zone, block);
    size_t used = 0;
    std::vector<uint32_t> entries;
    for (const auto& [key, list] : lines) {
        const size_t size = key.size() + 1 + list.size() + 1 + 4;
        std::memcpy(base + used, key.c_str(), key.size() + 1);
        std::memcpy(base + used + key.size() + 1, list.c_str(), list.size() + 1);
        store32(base + used + size - 4, 0);
        entries.push_back(block + static_cast<uint32_t>(used));
        used += size;
    }
    const uint32_t size = HashTableSize(static_cast<uint32_t>(entries.size()));
    // One word after the chains keeps the entries block for the unloader.
    const uint32_t table = SycStaticDataCalloc(zone, static_cast<size_t>(size) + 2, 4);
    if (table == 0) {
        SycMessage(SYC_ATTENTION, "EXCEPT: Erreur reservation memoire statique pour la table de "
                                  "HashCode\n");
        return 0;
    }
    uint8_t* words = SycStaticPtr(zone, table);
    store32(words, size);
    // For a size of 7 the table has 9 words: the size in word 0, the chain heads in words 1 to 7
    // and this offset in word 8. The heads are zero from the calloc, so the chains start empty.
    store32(words + 4 * (static_cast<size_t>(size) + 1), block);
    // Entries go in by file order, which is what makes the first of two equal keys win.
    for (uint32_t e : entries)
        insert(zone, words, size, e);
    // From here the block belongs to the table and is freed by lex_unload, so the guard must let
    // go of it.
    guard.block = 0;
    return table;
}

int lex_load(int zone, SycStad entry, void*) {
    const char* name = entry.name();
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr) {
        SycMessage(SYC_ATTENTION, "EXCEPT: Erreur ouverture fichier %s\n", name);
        entry.setState(SYC_STAD_FAILED);
        return 0;
    }
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::rewind(f);
    const uint32_t table = lex_build(zone, f, length, name);
    std::fclose(f);
    if (table == 0) {
        entry.setState(SYC_STAD_FAILED);
        return 0;
    }
    entry.setHandle(table);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

void lex_unload(int zone, SycStad entry, void*) {
    const uint32_t table = entry.handle();
    if (table != 0 && !entry.inImage()) {
        const uint8_t* words = SycStaticPtr(zone, table);
        // The offset of the entries block is stored in the table, so it has to be read before the
        // table is freed.
        SycStaticDataFree(zone, load32(words + 4 * (static_cast<size_t>(load32(words)) + 1)));
        SycStaticDataFree(zone, table);
    }
    entry.setHandle(0);
    entry.setState(SYC_STAD_UNLOADED);
}

int lex_lookup_table(int zone, uint32_t table, const char* word, LexResult* r) {
    lex_entry_clear(r);
    if (table == 0 || word == nullptr) return 0;
    const uint8_t* words = SycStaticPtr(zone, table);
    const uint32_t size = load32(words);
    if (size == 0) return 0;
    for (uint32_t at = load32(words + 4 * chain_of(word, size)); at != 0;
         at = load32(link_at(zone, at))) {
        const char* key = key_at(zone, at);
        const int order = std::strcmp(key, word);
        // Chains are sorted, so once a key is greater than the word no later one can match.
        if (order > 0) break;
        if (order < 0) continue;
        const char* value = key + std::strlen(key) + 1;
        while (blank(*value))
            ++value;
        // The list without its "(" and its last character.
        std::string list(value);
        // "(FR/AR)" becomes "FR/AR". An empty "()" leaves nothing to parse: the look-up still
        // returns 1, but lex_entry_tags gives null.
        if (!list.empty()) list.erase(0, 1);
        if (!list.empty()) list.pop_back();
        if (list.size() > static_cast<size_t>(LEX_LIST_MAX)) list.resize(LEX_LIST_MAX);
        lex_entry_parse(r, list.c_str());
        return 1;
    }
    return 0;
}

int lex_lookup(SycStad entry, const char* word, LexResult* r) {
    // The result is cleared here too, so that tags from an earlier word are not taken for this
    // one.
    if (!entry || entry.state() != SYC_STAD_LOADED) {
        lex_entry_clear(r);
        return 0;
    }
    return lex_lookup_table(entry.zone(), entry.handle(), word, r);
}
