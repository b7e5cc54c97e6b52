// The user exceptions task (see UserExcept.h): the dictionary reader and
// its hash table, the look-up, the word window and the exception items.
#include "UserExcept.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "APPL/CPAGE/CodePage.h"
#include "APPL/EXCEPT/Except.h"
#include "APPL/QUEUE/Queue.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "BitReader.h"
#include "Ini.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

// Turns the lines of a user dictionary into a hash table inside one block of bytes, then replaces
// the words or groups of words it lists by exception items. BuildUserDictionary makes the block,
// kept in static data or in the task's own vector. ExceptExec feeds words through AddWord into a
// window, and ProcessStep takes from its front the longest group that Lookup finds. Separators and
// bookmarks wait in one queue, in the order of the window's words, so that they come out behind
// the right word. Voice changes, flushes and the end of the stream empty the window first.
#define SYC_SOURCE "FRONT/EXCEPT/SYC_EXC"

namespace {

// Three 32-bit words open the block: the largest word count of an entry, the offset of the hash
// table (0 without entries) and the number of entries linked. Entries start at 12, which leaves
// offset 0 free to mean none.
constexpr uint32_t kHeader = 12;
constexpr int kLineMax = 1024;
constexpr size_t kPunctMax = 255;

// Option H: each task builds its own dictionary on the heap instead of using the static copy.
// Global init clears it; either init can set it.
bool gHeap = false;
// Option h, read at global init: no dictionary is looked for or loaded.
bool gNone = false;
// Files found at global init, by voice index; they are only located there, and ExceptInit loads
// them.
SycStad gEntry[MAX_SYC_VOX];

// Stored words are little-endian, so a saved image reads the same anywhere.
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Rounds up to a multiple of 4: 19 gives 20, and 20 stays 20.
uint32_t Align4(uint32_t v) {
    return (v + 3) & ~3u;
}

// ---- dictionary ----

uint32_t LinkPosition(const uint8_t* dict, uint32_t entry) {
    const char* key = reinterpret_cast<const char*>(dict + entry);
    const size_t k = std::strlen(key) + 1;
    const size_t v = std::strlen(key + k) + 1;
    // An entry is its key and its value, both zero-terminated, then padding, then the offset of
    // the next entry in its chain. Key "ab" with value "[x]" at 12 takes 3 + 4 bytes, ends at 19
    // and has its link at 20.
    return Align4(static_cast<uint32_t>(entry + k + v));
}

const char* KeyOf(const uint8_t* dict, uint32_t entry) {
    return reinterpret_cast<const char*>(dict + entry);
}
const char* ValueOf(const uint8_t* dict, uint32_t entry) {
    const char* key = KeyOf(dict, entry);
    return key + std::strlen(key) + 1;
}

bool IsBlankTab(char c) {
    return c == ' ' || c == '\t';
}

// Pairs do not overlap: "a####b" counts two, with an empty part between them, which is also how
// PutExceptions splits it.
int CountSeparators(const std::string& s) {
    int n = 0;
    for (size_t p = s.find("##"); p != std::string::npos; p = s.find("##", p + 2))
        ++n;
    return n;
}

void Report(int level, const char* format, const char* a) {
    SYC_WHERE(nullptr);
    SycMessage(level, format, a);
}

// Why the bytes of a dictionary file cannot be a whole one: "" when there
// are none (not even the code-page line), a NUL byte (not a text file), a
// line longer than the reader takes; null when they can.
const char* DamageOf(const std::string& bytes) {
    if (bytes.empty()) return "";
    if (bytes.find('\0') != std::string::npos) return "il contient un octet nul";
    size_t start = 0;
    for (size_t end; start < bytes.size(); start = end + 1) {
        end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        // The buffer must also take the newline and the zero byte, so 1022 characters is the
        // longest line that fits into 1024.
        if (end - start > static_cast<size_t>(kLineMax) - 2) return "une ligne est trop longue";
    }
    return nullptr;
}

bool HasCaseFreeMark(const char* value) {
    return std::strstr(value, "/i") || std::strstr(value, "/I");
}

} // namespace

// Picks the first prime strictly between 1.25 n and 1.5 n, both rounded down, or the upper bound
// when there is none. For n = 10 the bounds are 12 and 15 and the size is 13; for n = 7 they are 8
// and 10, 9 is composite, and the size is 10.
uint32_t HashTableSize(uint32_t n) {
    const uint64_t low = static_cast<uint64_t>(n) * 10 / 8;
    const uint64_t high = static_cast<uint64_t>(n) * 3 / 2;
    if (high <= low + 1) return static_cast<uint32_t>(high);
    std::vector<bool> composite;
    try {
        composite.assign(static_cast<size_t>(high), false);
    } catch (const std::bad_alloc&) {
        // Without memory for the sieve the lower bound serves. Primality only helps to spread the
        // keys; look-ups read the size back from the block.
        return static_cast<uint32_t>(low);
    }
    for (uint64_t i = 2; i * i < high; ++i)
        if (!composite[i])
            for (uint64_t j = i * i; j < high; j += i)
                composite[j] = true;
    for (uint64_t p = low + 1; p < high; ++p)
        if (p >= 2 && !composite[p]) return static_cast<uint32_t>(p);
    return static_cast<uint32_t>(high);
}

// Folds the key into h from its first byte and reduces h whenever it reaches size. With size 13,
// "a" (97) gives 6, and "ab" goes on with 6 * 256 + 98 = 1634 and gives 9. The builder and
// UserDictionaryFind must get the same slot for a key, so both depend on this exact result.
uint32_t HashCode(const uint8_t* key, int length, uint32_t size) {
    if (size == 0) return 0;
    uint64_t h = 0;
    int index = 0, position = 7;
    while (index < length) {
        // The number of bytes that can be added while h stays within 32 bits: four from zero, and
        // for h = 6, whose top bit is 2, (31 - 2) / 8 = 3.
        int allowance = 4;
        if (h != 0) {
            int top = 31;
            while (top > 0 && ((h >> top) & 1) == 0)
                --top;
            allowance = (31 - top) / 8;
        }
        while (h < size && allowance > 0) {
            h = h * 256 +
                static_cast<uint64_t>(GetRemainingBits(nullptr, &index, length, &position, key));
            --allowance;
        }
        // When the allowance ends below size, single bits follow. Past the end of the key they are
        // zeros, which still double a non-zero h until it reaches size.
        while (h < size) {
            if (h == 0 && index >= length) break; // nothing left to make it grow
            h = 2 * h + static_cast<uint64_t>(GetNextBit(&index, length, &position, key));
        }
        h %= size;
    }
    return static_cast<uint32_t>(h);
}

// Checks the bytes as a whole, then reads the file again by lines: the first names the code page,
// the others hold words, a colon and a bracketed value. A bad line is reported and skipped; a
// damaged file or one that outgrows its limit returns false. Entries are appended first and
// chained afterwards, because the table size depends on their number. A file without usable
// entries still returns true, with table offset 0.
bool BuildUserDictionary(const char* path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        Report(SYC_ATTENTION, "EXCEPT: Erreur ouverture fichier %s\n", path);
        return false;
    }
    std::fseek(f, 0, SEEK_END);
    const long fileLength = std::ftell(f);
    std::rewind(f);
    std::string bytes(static_cast<size_t>(fileLength > 0 ? fileLength : 0), '\0');
    // A short read is treated as an empty file, and so is refused below.
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    std::rewind(f);
    if (const char* why = DamageOf(bytes)) {
        Report(SYC_ATTENTION, why[0] ? "EXCEPT: Fichier d'exceptions %s endommag\xE9\n"
                                     : "EXCEPT: Fichier d'exceptions vide : %s\n",
               path);
        if (why[0]) SycMessage(SYC_ATTENTION, "\t%s\n", why);
        std::fclose(f);
        return false;
    }
    // Whether the last line read is a whole entry: a file that ends
    // inside a line that is not was cut.
    bool lastWhole = true;
    // Limit for the entries and their links, without header and table: a file of 100 bytes may use
    // 124.
    const size_t area = static_cast<size_t>(fileLength > 0 ? fileLength : 0) * 12 / 10 + 4;
    std::vector<uint8_t>& d = *out;
    d.assign(kHeader, 0);
    char line[kLineMax];
    int codePage = 0;
    if (std::fgets(line, sizeof line, f) != nullptr) codePage = sonaro::CodePageOfTag(line);
    std::vector<uint32_t> entries;
    uint32_t maxWords = 1;
    while (fgetuns(line, sizeof line, f) != nullptr) {
        char* colon = std::strchr(line, ':');
        if (colon == nullptr) {
            Report(SYC_ATTENTION, "EXCEPT: pas d'indicateur de fin de grapheme pour %s\n", line);
            lastWhole = false;
            continue;
        }
        std::vector<std::string> words;
        for (char* p = line; p < colon;) {
            while (p < colon && IsBlankTab(*p))
                ++p;
            char* q = p;
            while (q < colon && !IsBlankTab(*q))
                ++q;
            if (q > p) words.emplace_back(p, static_cast<size_t>(q - p));
            p = q;
        }
        std::string value(colon + 1);
        if (words.size() > EXCEPT_MAX_WORDS) {
            SYC_WHERE(nullptr);
            SycMessage(
                SYC_ATTENTION,
                "EXCEPT: trop de mots (%d) dans une exception pour:\n %s, max mots: %d mots\n",
                static_cast<int>(words.size()), line, EXCEPT_MAX_WORDS);
            lastWhole = false;
            continue;
        }
        const size_t open = value.find_first_of("[<");
        if (words.empty() || open == std::string::npos) {
            Report(SYC_ATTENTION, "EXCEPT: pas de Code phonetique pour %s\n", line);
            lastWhole = false;
            continue;
        }
        const char closing = value[open] == '[' ? ']' : '>';
        const size_t close = value.find(closing, open);
        // A line without its closing bracket is still stored, but if it also ends the file without
        // a newline, the file is refused as cut.
        lastWhole = close != std::string::npos;
        const std::string inside = value.substr(
            open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        // Words and parts must pair up: "a b:[x##y]" has two words and one "##".
        if (CountSeparators(inside) != static_cast<int>(words.size()) - 1) {
            Report(SYC_ATTENTION, "EXCEPT: nombre de mots diff\xE9rent pour %s\n", line);
            lastWhole = false;
            continue;
        }
        const bool caseFree =
            value.find("/i") != std::string::npos || value.find("/I") != std::string::npos;
        // Words are joined by one space whatever stood between them, the form that Joined gives
        // the window, so that strcmp can match the two.
        std::string key;
        for (size_t i = 0; i < words.size(); ++i) {
            if (i) key += ' ';
            key += words[i];
        }
        // A case-free entry is stored under its lower-case key, the form Lookup uses for its last
        // try.
        if (caseFree)
            for (char& c : key)
                c = static_cast<char>(LowerCharAnsi(static_cast<unsigned char>(c)));
        sonaro::ConvertCodePage(key.data(), codePage);
        // The conversion is done in place; taking the length again from the zero byte keeps
        // key.size() right for the offsets below.
        key.resize(std::strlen(key.c_str()));
        // Starting at '/' as well as at a bracket keeps a case mark that stands before the
        // bracket; UserDictionaryFind needs it later.
        size_t from = value.find_first_of("/[<");
        std::string stored = value.substr(from);
        if (closing == '>') { // the spelling is text of the file's code page
            const size_t a = stored.find('<');
            const size_t b = stored.find('>', a);
            std::string spelling =
                stored.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
            sonaro::ConvertCodePage(spelling.data(), codePage);
            spelling.resize(std::strlen(spelling.c_str()));
            stored = stored.substr(0, a + 1) + spelling +
                     (b == std::string::npos ? "" : stored.substr(b));
        }
        const uint32_t at = static_cast<uint32_t>(d.size());
        const uint32_t link =
            Align4(static_cast<uint32_t>(at + key.size() + 1 + stored.size() + 1));
        if (link + 4 - kHeader > area) {
            Report(SYC_ATTENTION, "EXCEPT: Pas assez de m\xE9moire pour charger : %s\n", path);
            std::fclose(f);
            return false;
        }
        // New bytes are zero, so the link starts as the end of a chain. The block may move as it
        // grows, which is why entries are remembered as offsets and not as pointers.
        d.resize(link + 4, 0);
        std::memcpy(d.data() + at, key.c_str(), key.size() + 1);
        std::memcpy(d.data() + at + key.size() + 1, stored.c_str(), stored.size() + 1);
        entries.push_back(at);
        if (words.size() > maxWords) maxWords = static_cast<uint32_t>(words.size());
    }
    std::fclose(f);
    if (bytes.back() != '\n' && !lastWhole) {
        Report(SYC_ATTENTION, "EXCEPT: Fichier d'exceptions %s endommag\xE9\n", path);
        SycMessage(SYC_ATTENTION, "\tsa derni\xE8re ligne est coup\xE9" "e\n");
        return false;
    }
    Store32(d.data(), maxWords);
    if (entries.empty()) {
        Report(SYC_ATTENTION, "EXCEPT: Fichier d'exceptions vide : %s\n", path);
        return true;
    }
    const uint32_t size = HashTableSize(static_cast<uint32_t>(entries.size()));
    const uint32_t table = static_cast<uint32_t>(d.size());
    d.resize(table + 4 + 4 * static_cast<size_t>(size), 0);
    Store32(d.data() + table, size);
    Store32(d.data() + 4, table);
    uint32_t inserted = 0;
    // Chains are kept in strcmp order. prevLink is the offset of the word to overwrite: the table
    // slot, or the link of the entry before. Of equal keys the first one read stays; a later one
    // remains in the block but is not linked, so no look-up reaches it.
    for (uint32_t e : entries) {
        const char* key = KeyOf(d.data(), e);
        const uint32_t head = table + 4 +
                              4 * HashCode(reinterpret_cast<const uint8_t*>(key),
                                           static_cast<int>(std::strlen(key)), size);
        uint32_t prevLink = head;
        uint32_t cur = Load32(d.data() + head);
        int c = 1;
        while (cur != 0 && (c = std::strcmp(KeyOf(d.data(), cur), key)) < 0) {
            prevLink = LinkPosition(d.data(), cur);
            cur = Load32(d.data() + prevLink);
        }
        if (cur != 0 && c == 0) {
            Report(SYC_ATTENTION,
                   "EXCEPT: l'exception [%s] est un doublon, il est donc ignor\x82!\n", key);
            continue;
        }
        Store32(d.data() + LinkPosition(d.data(), e), cur);
        Store32(d.data() + prevLink, e);
        ++inserted;
    }
    Store32(d.data() + 8, inserted);
    SYC_WHERE(nullptr);
    SycMessage(SYC_TRACE, "EXCEPT: Fichier %s, nb exceptions : %d\n", path,
               static_cast<int>(inserted));
    return true;
}

// Gives null without a dictionary, without entries, for an absent key, and for a case-free search
// that hits an entry without the mark. The pointer returned lies inside the block and is valid
// only as long as the block is.
const char* UserDictionaryFind(const uint8_t* dict, const char* key, bool caseFree) {
    if (dict == nullptr) return nullptr;
    const uint32_t table = Load32(dict + 4);
    if (table == 0) return nullptr;
    const uint32_t size = Load32(dict + table);
    uint32_t cur = Load32(dict + table + 4 +
                          4 * HashCode(reinterpret_cast<const uint8_t*>(key),
                                       static_cast<int>(std::strlen(key)), size));
    while (cur != 0) {
        const int c = std::strcmp(KeyOf(dict, cur), key);
        if (c == 0) {
            const char* v = ValueOf(dict, cur);
            return (!caseFree || HasCaseFreeMark(v)) ? v : nullptr;
        }
        // The chain is sorted, so a larger key proves that this one is absent.
        if (c > 0) return nullptr;
        cur = Load32(dict + LinkPosition(dict, cur));
    }
    return nullptr;
}

int UserDictionaryMaxWords(const uint8_t* dict) {
    return dict != nullptr ? static_cast<int>(Load32(dict)) : 1;
}

// The size is known only once the dictionary is built, so it is built on the heap and then copied
// into a single static block. Links are offsets from the start of the block, so they hold after
// the copy.
int ReadUserDictionary(int zone, SycStad entry, void*) {
    std::vector<uint8_t> d;
    if (!BuildUserDictionary(entry.name(), &d)) return 0;
    const uint32_t block = SycStaticDataMalloc(zone, d.size());
    if (block == 0) {
        Report(SYC_ATTENTION,
               "EXCEPT: Erreur reservation memoire statique pour le fichier des exceptions de %s\n",
               entry.name());
        return 0;
    }
    std::memcpy(SycStaticPtr(zone, block), d.data(), d.size());
    entry.setHandle(block);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// ---- the task ----

namespace {

// A word still waiting for a decision, stored without its trailing punctuation.
struct WindowWord {
    std::string text;
    int held = 0; // items held after this word
};

// Lives in the task's private block: ExceptInit constructs it in place, so ExceptClose must run
// its destructor before the block is freed.
struct ExceptState {
    SykTask* task = nullptr;
    int defaultVoice = 0, currentVoice = 0;
    bool active[MAX_SYC_VOX] = {};
    bool currentActive = false;
    int defaultLanguage = 0;
    // Points into static data or into heapDict, which must therefore not change while this is in
    // use.
    const uint8_t* dict = nullptr;
    std::vector<uint8_t> heapDict;
    int maxWords = 1;
    std::vector<WindowWord> window;
    // Punctuation cut from the last window word, or, with punctAlone, a punctuation word that came
    // by itself.
    std::string punct;
    bool punctAlone = false;
    bool periodBefore = false;
    // Separators and bookmarks in reading order; the held counts of the window words share it out
    // between them.
    SycQueue held{};
};

ExceptState* State(SykTask* t) {
    return static_cast<ExceptState*>(SycGetPrivateData(t));
}

bool IsPunct(char c) {
    // strchr also finds the terminating zero, hence the second test.
    return std::strchr("`,;:.!?\"()=|}{][/><+", c) != nullptr && c != 0;
}

void PutWord(SykTask* t, const std::string& w) {
    SycItem it;
    it.kind = SYC_PTM_WORD;
    it.length = static_cast<int16_t>(w.size());
    it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(w.data()));
    SycPut(t, &it);
}

void PutSeparator(SykTask* t) {
    static char blank[] = " ";
    SycItem it;
    it.kind = SYC_PTM_SEPR;
    it.length = 1;
    it.data = reinterpret_cast<uint8_t*>(blank);
    SycPut(t, &it);
}

// Takes from the front of the queue, so it must be called for the window words in order, starting
// with the first.
void PutHeld(ExceptState& s, int count) {
    for (int i = 0; i < count; ++i)
        QueuePutFirst(&s.held, s.task);
}

// In language 2 a label with '+' becomes "+", else one with '$' becomes "$", else '%' is put in
// front. Languages outside the listed ones get an empty string.
std::string Gram(int language, const std::string& label) {
    if (label.empty()) return {};
    switch (language) {
    case 2:
        if (label.find('+') != std::string::npos) return "+";
        if (label.find('$') != std::string::npos) return "$";
        return "%" + label;
    case 1:
    case 3:
    case 4:
    case 11:
        return label;
    default:
        return {};
    }
}

// The exception items of a found entry for the first n words.
void PutExceptions(ExceptState& s, const char* value, size_t n) {
    const std::string v(value);
    // A bracket is there to be found, since the builder stores no value without one.
    const size_t open = v.find_first_of("[<");
    const bool phonetic = v[open] == '[';
    const size_t close = v.find(phonetic ? ']' : '>', open);
    const std::string inside =
        v.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::vector<std::string> parts;
    for (size_t p = 0;;) {
        const size_t q = inside.find("##", p);
        parts.push_back(inside.substr(p, q == std::string::npos ? std::string::npos : q - p));
        if (q == std::string::npos) break;
        p = q + 2;
    }
    std::vector<std::string> labels;
    // Labels stand in parentheses behind the closing bracket, parted by blanks: "[x##y](n v)"
    // gives x with n to the first word and y with v to the second.
    if (close != std::string::npos) {
        const size_t lp = v.find('(', close);
        const size_t rp = lp == std::string::npos ? std::string::npos : v.find(')', lp);
        if (lp != std::string::npos) {
            const std::string all =
                v.substr(lp + 1, rp == std::string::npos ? std::string::npos : rp - lp - 1);
            for (size_t i = 0; i < all.size();) {
                while (i < all.size() && IsBlankTab(all[i]))
                    ++i;
                size_t j = i;
                while (j < all.size() && !IsBlankTab(all[j]))
                    ++j;
                if (j > i) labels.push_back(all.substr(i, j - i));
                i = j;
            }
        }
    }
    // A word beyond the last part or label gets an empty one. Its held items are put out even when
    // ExceptMake yields no item, which keeps the queue in step with the window.
    for (size_t i = 0; i < n; ++i) {
        const std::string part = i < parts.size() ? parts[i] : std::string();
        char phone[EXCEPT_PHONE_SIZE] = {};
        if (phonetic) ExceptLabelsToCodes(s.defaultLanguage, part.c_str(), phone, sizeof phone);
        const std::string gram =
            Gram(s.defaultLanguage, i < labels.size() ? labels[i] : std::string());
        SycItem it = ExceptMake(s.task, gram.c_str(), phone, phonetic ? "" : part.c_str(),
                                s.window[i].text.c_str(), "");
        if (it.kind != SYC_NULL) SycPut(s.task, &it);
        PutHeld(s, s.window[i].held);
    }
}

std::string Joined(const std::vector<WindowWord>& w, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += w[i].text;
    }
    return out;
}

// Tries the first n window words as written, then, after a period, with a small first letter, then
// all in lower case, where only entries with the case mark count. After a period "Casa" thus
// matches an unmarked "casa"; elsewhere it needs the mark.
const char* Lookup(ExceptState& s, size_t n) {
    std::string cand = Joined(s.window, n);
    if (const char* v = UserDictionaryFind(s.dict, cand.c_str(), false)) return v;
    if (s.periodBefore && !cand.empty()) {
        std::string first = cand;
        first[0] = static_cast<char>(LowerCharAnsi(static_cast<unsigned char>(first[0])));
        if (const char* v = UserDictionaryFind(s.dict, first.c_str(), false)) return v;
    }
    for (char& c : cand)
        c = static_cast<char>(LowerCharAnsi(static_cast<unsigned char>(c)));
    return UserDictionaryFind(s.dict, cand.c_str(), true);
}

// The separator is asked for when the punctuation was attached to a word that is now replaced, as
// nothing else would part the two.
void PutPendingPunct(ExceptState& s, bool separatorFirst) {
    if (s.punct.empty()) return;
    if (separatorFirst) PutSeparator(s.task);
    PutWord(s.task, s.punct);
    s.punct.clear();
    s.punctAlone = false;
}

// Settles the front of the window. With "bom dia x" waiting and "bom dia" listed, k = 3 fails, k =
// 2 puts out two exceptions, and "x" stays for the next step. When no length matches, only the
// first word leaves, unchanged, so that a group starting at the second can still be found.
void ProcessStep(ExceptState& s) {
    const size_t n = s.window.size();
    if (n == 0) return;
    // Read here because the punctuation may be put out and cleared before periodBefore is set.
    const bool period = s.punct.find('.') != std::string::npos;
    for (size_t k = n; k >= 1; --k) {
        const char* value = Lookup(s, k);
        if (value == nullptr) continue;
        PutExceptions(s, value, k);
        s.window.erase(s.window.begin(), s.window.begin() + static_cast<long>(k));
        if (s.window.empty())
            PutPendingPunct(s, !s.punctAlone); // a held separator already stands before it
        s.periodBefore = period;
        return;
    }
    std::string first = s.window[0].text;
    const int held = s.window[0].held;
    const bool last = n == 1;
    // An unlisted word gets its own punctuation back, so "casa." leaves as the one word it was.
    // Punctuation that came alone is put out after the held items instead.
    if (last && !s.punctAlone && !s.punct.empty()) {
        first += s.punct;
        s.punct.clear();
    }
    PutWord(s.task, first);
    PutHeld(s, held);
    if (last) PutPendingPunct(s, false);
    s.window.erase(s.window.begin());
    s.periodBefore = period;
}

// Each ProcessStep removes at least one word, so the loop ends.
void ProcessAll(ExceptState& s) {
    while (!s.window.empty())
        ProcessStep(s);
    PutPendingPunct(s, false);
    QueuePutAll(&s.held, s.task);
}

// Trailing punctuation closes a group: no entry is matched across it, so the window is emptied at
// once. Otherwise words gather until there are as many as the longest entry has.
void AddWord(ExceptState& s, const std::string& w) {
    size_t end = w.size();
    while (end > 0 && IsPunct(w[end - 1]))
        --end;
    if (end == 0) {
        // With no word waiting, bare punctuation has nothing to close and passes straight through.
        if (s.window.empty()) {
            PutWord(s.task, w);
            return;
        }
        s.punct = w.substr(0, kPunctMax);
        s.punctAlone = true;
        ProcessAll(s);
        return;
    }
    s.window.push_back({w.substr(0, end), 0});
    if (end < w.size()) {
        s.punct = w.substr(end, kPunctMax);
        s.punctAlone = false;
        ProcessAll(s);
    } else if (static_cast<int>(s.window.size()) >= s.maxWords) {
        // One step is enough to bring the window back below maxWords.
        ProcessStep(s);
    }
}

// A length without data means that the payload has still to be taken with SycKeep. On failure the
// task is told to exit, and the caller must not use the item.
bool KeepPayload(SykTask* t, SycItem& it) {
    if (it.length != 0 && it.data == nullptr && SycKeep(t, &it) < 0) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "ERREUR SycKeep\n");
        SykExit(t, EXCEPT_EXIT_KEEP);
        return false;
    }
    return true;
}

// Drops what is waiting without putting it out. Queue and window are cleared together, because the
// held counts refer to the queue.
void ClearWindow(ExceptState& s) {
    QueueDiscard(&s.held, s.task);
    s.window.clear();
    s.punct.clear();
    s.punctAlone = false;
    s.periodBefore = false;
}

// An empty name or "-" stands for no dictionary.
bool HasDictionary(const SycVoice& rec) {
    return rec.userDict[0] != 0 && std::strcmp(rec.userDict, "-") != 0;
}

} // namespace

int ExceptGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void*) {
    gHeap = false;
    gNone = false;
    for (SycStad& e : gEntry)
        e = SycStad{};
    int index = 0;
    for (int c; (c = SycGetOpt(argc, argv, &index)) != 0;) {
        if (c == 'H') gHeap = true;
        if (c == 'h') gNone = true;
    }
    if (gNone) return 1;
    for (int v = 0; v < VoiceCount() && v < MAX_SYC_VOX; ++v) {
        SycVoice rec;
        if (voiceFlags == nullptr || voiceFlags[v] == 0 || !VoiceRecord(v, &rec) ||
            !FrontLanguage(rec.language))
            continue;
        SycMessage(SYC_TRACE, "Module %s, Acces a la voix #%d (%s):\n", "except", v + 1,
                   VoiceGet(v));
        if (!HasDictionary(rec)) continue;
        char dir[SYC_PATH_MAX] = {};
        GetResource(dir, nullptr);
        // A file that is not found is only reported; the entry stays empty and the init still
        // succeeds.
        gEntry[v] = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, rec.userDict, VoiceDirectory(), dir,
                               nullptr);
        if (!gEntry[v])
            SycMessage(SYC_ATTENTION, "Module %s, loadfile : impossible de trouver l'userdic %s\n",
                       "except", rec.userDict);
        else
            SycMessage(SYC_TRACE, "\tuserdic:\t\t%s\n", gEntry[v].name());
    }
    return 1;
}

void ExceptGlobalClose(int) {}

int ExceptInit(SykTask* t, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(t, sizeof(ExceptState), 0);
    if (block == nullptr) return 0;
    ExceptState& s = *new (block) ExceptState;
    s.task = t;
    QueueInit(&s.held);
    int index = 0;
    for (int c; (c = SycGetOpt(argc, argv, &index)) != 0;)
        if (c == 'H') gHeap = true;
    s.defaultVoice = VoiceDefault();
    bool found = false;
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        SycVoice rec;
        const bool known = v < VoiceCount() && VoiceRecord(v, &rec);
        const int code = voiceFlags != nullptr ? voiceFlags[v] : 0;
        s.active[v] = known && FrontVoiceActive(code, rec.language);
        // The first voice flagged 1 takes the place of the general default.
        if (!found && code == 1) s.defaultVoice = v, found = true;
        if (!known || !s.active[v] || (code != 1 && code != 2)) continue;
        s.dict = nullptr;
        s.heapDict.clear();
        if (!HasDictionary(rec) || gNone) continue;
        bool ok = false;
        if (gEntry[v]) {
            if (gHeap) {
                ok = BuildUserDictionary(gEntry[v].name(), &s.heapDict);
                if (ok) s.dict = s.heapDict.data();
            } else if (SycLoadStad(ReadUserDictionary, SYC_ZONE_EXEC, gEntry[v], nullptr)) {
                s.dict = gEntry[v].data();
                ok = s.dict != nullptr;
            }
        }
        if (!ok) {
            SYC_WHERE(t);
            SycMessage(SYC_ATTENTION,
                       "Module %s, Impossible de charger l'userdic %s pour la voix #%d (%s):\n",
                       "except", rec.userDict, v + 1, VoiceGet(v));
            // A dictionary that is there but does not read whole fails the
            // init rather than leaving the voice without its exceptions.
            if (gEntry[v]) {
                // The state is already constructed, so a failed init has to go through ExceptClose
                // to destroy it.
                ExceptClose(t);
                return 0;
            }
        }
    }
    // The default voice indexes active[] just below, so it must lie in range.
    if (s.defaultVoice < 0 || s.defaultVoice >= MAX_SYC_VOX) s.defaultVoice = 0;
    SycVoice def;
    if (VoiceRecord(s.defaultVoice, &def)) s.defaultLanguage = def.language;
    s.currentVoice = s.defaultVoice;
    s.currentActive = s.active[s.currentVoice];
    // Bounds the window to the longest entry; without a dictionary each word is settled as soon as
    // it comes.
    s.maxWords = s.dict != nullptr ? UserDictionaryMaxWords(s.dict) : 1;
    if (s.maxWords < 1) s.maxWords = 1;
    return 1;
}

// Runs until SykGo says to leave. Words and the separators and bookmarks behind them are delayed
// in the window; any other item read for an active voice empties it before passing on, which keeps
// the stream in order.
int ExceptExec(SykTask* t) {
    ExceptState& s = *State(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            const bool segmentMark = it.kind == SYC_SGM && it.length == 0 &&
                                     (it.value >> 16) >= 56 && (it.value >> 16) <= 126;
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
            } else if (it.kind == SYC_VOX) {
                // Waiting words belong to the voice before the change, so they go out before
                // currentVoice is set and before the change itself.
                ProcessAll(s);
                if (it.value < MAX_SYC_VOX) s.currentVoice = static_cast<int>(it.value);
                s.currentActive = s.active[s.currentVoice];
                SycPut(t, &it);
            } else if (it.kind == SYC_FLUSH || it.kind == SYC_NIP || segmentMark) {
                ProcessAll(s);
                if (!KeepPayload(t, it)) break;
                SycPut(t, &it);
                SykSegmentEnd(t);
            } else if (it.kind == SYC_FIN) {
                ProcessAll(s);
                SykExit(t, static_cast<int>(it.value));
            } else if (!KeepPayload(t, it)) {
                break;
            } else if (!s.currentActive) {
                // For an inactive voice items pass through untouched.
                SycPut(t, &it);
            } else if (it.kind == SYC_PTM_WORD) {
                // The length may be negative; its size is the number of bytes. The text is copied
                // before SycRelease gives the payload back.
                const int n = it.length < 0 ? -it.length : it.length;
                std::string w(reinterpret_cast<const char*>(it.data), static_cast<size_t>(n));
                SycRelease(t, &it);
                AddWord(s, w);
            } else if ((it.kind == SYC_PTM_SEPR || it.kind == SYC_NOTIF) && !s.window.empty()) {
                // The count goes up only when the queue took the item; otherwise PutHeld would
                // take an item that belongs to a later word.
                if (QueueAdd(&s.held, t, &it)) s.window.back().held++;
            } else {
                ProcessAll(s);
                SycPut(t, &it);
            }
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int ExceptClose(SykTask* t) {
    if (ExceptState* s = State(t)) {
        QueueDiscard(&s->held, t);
        s->~ExceptState();
    }
    return SycFreePrivateData(t);
}

// A clear or a reset throws the waiting words away and returns 1; other kinds return 0. A voice
// number may come with it, and one out of range leaves the current voice as it is.
int ExceptInterrupt(SykTask* t, int kind, void* arg) {
    ExceptState* s = State(t);
    if (s == nullptr || (kind != SYC_INT_CLEAR && kind != SYC_INT_RESET)) return 0;
    ClearWindow(*s);
    const int* v = static_cast<const int*>(arg);
    if (v != nullptr && *v >= 0 && *v < MAX_SYC_VOX) {
        s->currentVoice = *v;
        s->currentActive = s->active[*v];
    }
    return 1;
}
