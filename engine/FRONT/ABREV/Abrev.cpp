// The abbreviations task (see Abrev.h): the file reader, the index search,
// the two-word window and the expansion of a word.
#include "Abrev.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "APPL/CPAGE/CodePage.h"
#include "APPL/QUEUE/Queue.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "Ini.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "FRONT/ABREV/SYC_ABR"

namespace {

constexpr int kLanguages = 14;
constexpr int kWordMax = 510;
constexpr int kLineMax = 1024;

// Per language: the loaded block's offset in zone 0 (0: none).
uint32_t gSlot[kLanguages] = {};

struct FileOfLanguage {
    int language;
    int country; // 0: any
    const char* section;
    const char* file;
};
// A row with country 0 serves its language whatever the country. Language 4 needs 826 or 850; with
// another country it matches no row.
constexpr FileOfLanguage kFiles[] = {
    {1, 0, "Marlane", "abb_fre.txt"},      {2, 0, "Tevrin", "abb_ger.txt"},
    {3, 0, "Ventiro", "abb_ita.txt"},      {4, 826, "Quenford", "abb_eng.txt"},
    {4, 850, "QuenfordUS", "abb_usa.txt"}, {5, 0, "Sorbena", "abb_spa.txt"},
    {9, 0, "Russkij", "abb_rus.txt"},      {10, 0, "Morenda", "abb_bra.txt"},
    {11, 0, "Kalvenor", "abb_pol.txt"},    {12, 0, "Qasimor", "abb_ara.txt"},
    {13, 0, "Fenmark", "abb_nld.txt"},
};

// Block layout: count, index offset, then the entries, then the index.
constexpr uint32_t kHeader = 8;

// Stored words are little-endian, so a saved image reads the same anywhere.
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool IsBlankTab(char c) {
    return c == ' ' || c == '\t';
}

// One task's window. `current` is the last word read, held back until the next item decides how it
// is sent; `previous` is the word on its way out. `state` is 2 after a word, 1 once a bookmark has
// followed that word into `held`, and 0 after a flush or an item that ended the window.
struct AbrevState {
    SykTask* task = nullptr;
    int defaultVoice = 0, currentVoice = 0;
    bool active[MAX_SYC_VOX] = {};
    // Copy of active[currentVoice]; code that changes currentVoice must refresh it.
    bool currentActive = false;
    int language[MAX_SYC_VOX] = {};
    std::string previous, current;
    bool hasCurrent = false;
    int state = 0;
    SycQueue held{};
};

AbrevState* State(SykTask* t) {
    return static_cast<AbrevState*>(SycGetPrivateData(t));
}

void PutWord(SykTask* t, const std::string& w) {
    if (w.empty()) return;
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

// Words cut at blanks, a separator between them. True when something was put.
bool PutWordsAtBlanks(SykTask* t, const std::string& text) {
    bool any = false;
    size_t i = 0;
    while (i < text.size()) {
        // Runs of blanks collapse and outer ones put nothing: " ab  cd " goes out as ab,
        // separator, cd.
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size()) break;
        size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        if (any) PutSeparator(t);
        PutWord(t, text.substr(i, j - i));
        any = true;
        i = j;
    }
    return any;
}

bool IsSubSeparator(char c) {
    return c == ' ' || c == '.' || c == ',' || c == '-' || c == '/' || c == '\\';
}

// Sends a word by the expansion rules; true when the last item put was a
// separator.
bool SendWord(AbrevState& s, const std::string& w, bool periodJoined) {
    SykTask* t = s.task;
    if (w.empty()) return false;
    if (w == "bidon") {
        PutWord(t, w);
        return false;
    }
    bool onlySeparators = true;
    for (char c : w)
        onlySeparators = onlySeparators && IsSubSeparator(c);
    // A word of separators alone, such as "." or "--", has no part to look up; it goes out whole
    // with a separator after it, hence the true result.
    if (onlySeparators) {
        PutWord(t, w);
        PutSeparator(t);
        return true;
    }
    const AbrevIndex idx = AbrevLanguageIndex(s.language[s.currentVoice]);
    std::vector<std::pair<size_t, size_t>> subs;
    for (size_t i = 0; i < w.size();) {
        while (i < w.size() && IsSubSeparator(w[i]))
            ++i;
        if (i >= w.size()) break;
        size_t j = i;
        while (j < w.size() && !IsSubSeparator(w[j]))
            ++j;
        subs.emplace_back(i, j);
        i = j;
    }
    int found = -1;
    size_t candStart = 0, candEnd = 0;
    // The longest run of parts wins, then the leftmost: "abc/def" gives the parts (0,3) and (4,7),
    // and the tries are "abc/def", "abc", "def". Separators inside a run stay in the candidate, so
    // an entry may contain them.
    for (size_t n = subs.size(); n >= 1 && found < 0 && idx.count > 0; --n)
        for (size_t i = 0; i + n <= subs.size() && found < 0; ++i) {
            const size_t start = subs[i].first, end = subs[i + n - 1].second;
            // A period right after the run is first tried as part of the abbreviation: "p.m." is
            // looked up before "p.m".
            const bool period = end < w.size() && w[end] == '.';
            const std::string cand = w.substr(start, end - start + (period ? 1 : 0));
            found = AbbrevSearch(cand.c_str(), idx, 0, idx.count - 1);
            if (found >= 0) {
                candStart = start, candEnd = end + (period ? 1 : 0);
            } else if (period) {
                found =
                    AbbrevSearch(cand.substr(0, cand.size() - 1).c_str(), idx, 0, idx.count - 1);
                // Matched without its period, so candEnd stops before it and the period goes out
                // with `after`.
                if (found >= 0) candStart = start, candEnd = end;
            }
        }
    if (found < 0) {
        PutWordsAtBlanks(t, w);
        return false;
    }
    const std::string before = w.substr(0, candStart);
    const std::string after = w.substr(candEnd);
    std::string expansion = ExpansionOf(idx, found);
    // With a final '+', the character before it is dropped and the '+' stays: "ab.+" becomes
    // "ab+".
    if (expansion.size() >= 2 && expansion.back() == '+') expansion.erase(expansion.size() - 2, 1);
    // When a separate "." item was joined to the word and the match reaches the end, the expansion
    // loses its own final period.
    if (periodJoined && after.empty() && !expansion.empty() && expansion.back() == '.')
        expansion.pop_back();
    // The text before the match may hold abbreviations of its own. The recursion ends because a
    // match is never empty, so each remaining piece is shorter than w.
    if (!before.empty() && !SendWord(s, before, false)) PutSeparator(t);
    // With text before the match a separator has just gone out, and it is still the last item if
    // the expansion put no word.
    bool lastSeparator = !PutWordsAtBlanks(t, expansion) && !before.empty();
    if (!after.empty()) {
        PutSeparator(t);
        lastSeparator = SendWord(s, after, false);
    }
    return lastSeparator;
}

// Shifts the current word out (expanded), then the held bookmarks.
void ShiftOut(AbrevState& s) {
    s.previous = s.hasCurrent ? s.current : std::string();
    s.current.clear();
    s.hasCurrent = false;
    SendWord(s, s.previous, false);
    s.previous.clear();
    QueuePutAll(&s.held, s.task);
}

// Sends what is pending and returns the window to its start. The second QueuePutAll matters after
// a joined period: there is then no current word, yet a later bookmark may be held.
void FlushWindow(AbrevState& s) {
    if (s.hasCurrent) ShiftOut(s);
    QueuePutAll(&s.held, s.task);
    s.previous.clear();
    s.current.clear();
    s.hasCurrent = false;
    s.state = 0;
}

// Fetches the payload of an item whose data pointer is still null; length 0 needs none. On failure
// the task is set to exit with ABREV_EXIT_READ and the caller must drop the item.
bool KeepPayload(SykTask* t, SycItem& it) {
    if (it.length != 0 && it.data == nullptr && SycKeep(t, &it) < 0) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "ERREUR SycRead\n");
        SykExit(t, ABREV_EXIT_READ);
        return false;
    }
    return true;
}

// Takes in a word and sends the one before it, so output runs one word behind input. KeepPayload
// must have succeeded first, since the data is read here.
void HandleWord(AbrevState& s, SycItem& it) {
    SykTask* t = s.task;
    int n = it.length < 0 ? -it.length : it.length;
    if (n > kWordMax) {
        SYC_WHERE(t);
        SycMessage(SYC_ATTENTION,
                   "Erreur: l'item lu depasse la longueur maximale fixee pour un mot prephonetise, "
                   "lng = %d\n",
                   n);
        n = kWordMax;
    }
    std::string word(reinterpret_cast<const char*>(it.data), static_cast<size_t>(n));
    SycRelease(t, &it);
    s.previous = s.hasCurrent ? s.current : std::string();
    s.current = word;
    s.hasCurrent = true;
    bool joined = false;
    // A period joins the word only across a held bookmark: "etc", bookmark, "." looks up "etc."
    // and then sends the bookmark. When "." follows directly, state is 2, so "etc" goes out alone
    // and "." becomes the current word.
    if (s.state == 1 && s.current == ".") {
        s.previous += ".";
        s.current.clear();
        s.hasCurrent = false;
        s.state = 3;
        joined = true;
    }
    SendWord(s, s.previous, joined);
    s.previous.clear();
    QueuePutAll(&s.held, t);
    s.state = 2;
}

} // namespace

// Binary search over the inclusive range low to high, returning a position in the sorted index or
// -1. It relies on ReadAbrevFile sorting by the same strcmp order. Among equal abbreviations it
// returns the one the halving meets first: position 1 of three equal entries.
int AbbrevSearch(const char* word, const AbrevIndex& index, int low, int high) {
    if (word == nullptr || word[0] == 0 || index.index == nullptr) return -1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int c = std::strcmp(word, AbbrevOf(index, mid));
        if (c == 0) return mid;
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

// Index words are offsets from the block's start, not addresses. The caller keeps position within
// 0 to count - 1.
const char* AbbrevOf(const AbrevIndex& index, int position) {
    return reinterpret_cast<const char*>(index.base + Load32(index.index + 4 * position));
}

const char* ExpansionOf(const AbrevIndex& index, int position) {
    const char* a = AbbrevOf(index, position);
    return a + std::strlen(a) + 1;
}

// Rebuilt from the zone's base at each call, because gSlot keeps an offset and not a pointer. A
// language without a table gets a default AbrevIndex.
AbrevIndex AbrevLanguageIndex(int language) {
    AbrevIndex idx;
    if (language < 0 || language >= kLanguages || gSlot[language] == 0) return idx;
    uint8_t* zone = SycStaticBase(SYC_ZONE_EXEC);
    if (zone == nullptr) return idx;
    idx.base = zone + gSlot[language];
    idx.count = static_cast<int>(Load32(idx.base));
    idx.index = idx.base + Load32(idx.base + 4);
    return idx;
}

// Reader handed to SycLoadStad: 1 when the table is in the zone, 0 on failure. Entries are
// gathered in local vectors first, so the zone is not touched until the end mark has been seen.
int ReadAbrevFile(int zone, SycStad entry, void*) {
    const char* name = entry.name();
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr) {
        SYC_WHERE(nullptr);
        SycMessage(SYC_ATTENTION, "ABREV: Erreur ouverture fichier %s\n", name);
        return 0;
    }
    char line[kLineMax];
    int codePage = 0;
    if (std::fgets(line, sizeof line, f) != nullptr) codePage = sonaro::CodePageOfTag(line);
    std::rewind(f);
    std::vector<std::pair<std::string, std::string>> entries;
    bool ended = false;
    while (fgetuns(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "***", 3) == 0) {
            ended = true;
            break;
        }
        char* p = line;
        while (*p && !IsBlankTab(*p))
            ++p;
        if (*p == 0) {
            // The entries after it would be lost: the file is damaged.
            SYC_WHERE(nullptr);
            SycMessage(SYC_ATTENTION, "ABREV: pas de correspondance pour %s\n dans le fichier %s",
                       line, name);
            std::fclose(f);
            return 0;
        }
        *p++ = 0;
        while (IsBlankTab(*p))
            ++p;
        char* e = p;
        while (*e && *e != '\t')
            ++e;
        *e = 0;
        // Converted before sorting, so that the index follows the order of the bytes the search
        // compares.
        sonaro::ConvertCodePage(line, codePage);
        sonaro::ConvertCodePage(p, codePage);
        entries.emplace_back(line, p);
    }
    std::fclose(f);
    if (!ended) {
        // Cut before its end mark: what followed is lost.
        SYC_WHERE(nullptr);
        SycMessage(SYC_ATTENTION, "ABREV: Fichier abreviation %s format invalide ou vide.\n", name);
        return 0;
    }
    // Insertion into the index, ascending; equal abbreviations all stay.
    std::vector<size_t> order;
    // Stopping at the first entry that is not greater keeps equal abbreviations in file order:
    // "b", "a", "b" gives the order 1, 0, 2.
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t k = order.size();
        while (k > 0 &&
               std::strcmp(entries[order[k - 1]].first.c_str(), entries[i].first.c_str()) > 0)
            --k;
        order.insert(order.begin() + static_cast<long>(k), i);
    }
    // An empty list is reported but still loads: the block is then the header alone, with count 0.
    if (entries.empty()) {
        SYC_WHERE(nullptr);
        SycMessage(SYC_ATTENTION, "ABREV: Fichier abreviation %s vide.\n", name);
    }
    size_t size = kHeader;
    for (const auto& e : entries)
        size += e.first.size() + e.second.size() + 2;
    // Rounded up to a multiple of 4, where the index starts. One entry "Dr" with "doctor" needs 8
    // + 2 + 6 + 2 = 18 bytes, so the index is at 20 and the block takes 24.
    size = (size + 3) & ~size_t{3};
    const size_t indexAt = size;
    size += 4 * entries.size();
    // Offset 0 means the allocation failed, which leaves 0 free to mean "no table" in gSlot.
    const uint32_t block = SycStaticDataMalloc(zone, size);
    if (block == 0) {
        SYC_WHERE(nullptr);
        SycMessage(SYC_ATTENTION,
                   "ABREV: Erreur reservation memoire statique pour la table d'offset de %s\n",
                   name);
        return 0;
    }
    uint8_t* b = SycStaticPtr(zone, block);
    std::memset(b, 0, size);
    Store32(b, static_cast<uint32_t>(entries.size()));
    Store32(b + 4, static_cast<uint32_t>(indexAt));
    std::vector<uint32_t> at(entries.size());
    size_t pos = kHeader;
    for (size_t i = 0; i < entries.size(); ++i) {
        at[i] = static_cast<uint32_t>(pos);
        std::memcpy(b + pos, entries[i].first.c_str(), entries[i].first.size() + 1);
        pos += entries[i].first.size() + 1;
        std::memcpy(b + pos, entries[i].second.c_str(), entries[i].second.size() + 1);
        pos += entries[i].second.size() + 1;
    }
    for (size_t k = 0; k < order.size(); ++k)
        Store32(b + indexAt + 4 * k, at[order[k]]);
    entry.setHandle(block);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Loads one table per language of the flagged voices, after forgetting earlier slots. Option h
// ends the init with success and no table.
int AbrevGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void*) {
    for (uint32_t& s : gSlot)
        s = 0;
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "abrev");
    int index = 0;
    for (int c; (c = SycGetOpt(argc, argv, &index)) != 0;)
        if (c == 'h') return 1;
    // The first flagged voice that loads a table settles it for its language: a second voice of
    // language 4 is skipped once the slot is filled, whatever its country.
    for (int v = 0; v < VoiceCount() && v < MAX_SYC_VOX; ++v) {
        if (voiceFlags == nullptr || voiceFlags[v] == 0) continue;
        SycVoice rec;
        if (!VoiceRecord(v, &rec) || rec.language < 0 || rec.language >= kLanguages ||
            gSlot[rec.language] != 0)
            continue;
        const FileOfLanguage* file = nullptr;
        for (const FileOfLanguage& f : kFiles)
            if (f.language == rec.language && (f.country == 0 || f.country == rec.country))
                file = &f;
        if (file == nullptr) continue; // no file for this language (or English country)
        char dir[SYC_PATH_MAX] = {};
        const char* named =
            GetResource(dir, "Syc", file->section, "Abrev", "Abreviations", nullptr);
        std::string name = (named != nullptr && named[0] != 0)
                               ? std::string(named)
                               : std::string("\\vexor\\front\\abrev\\") + file->file;
        SycStad entry = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name.c_str(), dir,
                                   VoiceDirectory(), nullptr);
        if (!entry) {
            SYC_WHERE(nullptr);
            SycMessage(SYC_PERTE_CANAL, "ABREV: Erreur SycGetStad du fichier %s\n", name.c_str());
            continue;
        }
        if (!SycLoadStad(ReadAbrevFile, SYC_ZONE_EXEC, entry, nullptr)) {
            // A file that is there but does not read whole fails the init
            // rather than changing what is said.
            SYC_WHERE(nullptr);
            SycMessage(SYC_PERTE_CANAL, "ABREV: Erreur SycLoadStad pour le fichier %s\n",
                       name.c_str());
            return 0;
        }
        gSlot[rec.language] = entry.handle();
    }
    return 1;
}

void AbrevGlobalClose(int) {}

int AbrevInit(SykTask* t, const uint8_t* voiceFlags, int, char**, void*) {
    void* block = SycOpen(t, sizeof(AbrevState), 0);
    if (block == nullptr) return 0;
    // The state holds strings, so it is constructed in place in the block from SycOpen; AbrevClose
    // runs the matching destructor.
    AbrevState& s = *new (block) AbrevState;
    s.task = t;
    QueueInit(&s.held);
    s.defaultVoice = VoiceDefault();
    bool found = false;
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        SycVoice rec;
        if (v < VoiceCount() && VoiceRecord(v, &rec)) s.language[v] = rec.language;
        const int code = voiceFlags != nullptr ? voiceFlags[v] : 0;
        s.active[v] = FrontVoiceActive(code, s.language[v]);
        if (!found && code == 1) s.defaultVoice = v, found = true;
    }
    if (s.defaultVoice < 0 || s.defaultVoice >= MAX_SYC_VOX) s.defaultVoice = 0;
    s.currentVoice = s.defaultVoice;
    s.currentActive = s.active[s.currentVoice];
    return 1;
}

int AbrevExec(SykTask* t) {
    AbrevState& s = *State(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            const bool segmentMark = it.kind == SYC_SGM && it.length == 0 &&
                                     (it.value >> 16) >= 56 && (it.value >> 16) <= 126;
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
            } else if (it.kind == SYC_VOX) {
                // The pending word goes out before the switch, so it is expanded in the language
                // of the voice it was read under. A number out of range leaves the voice
                // unchanged, and the item is forwarded either way.
                FlushWindow(s);
                if (it.value < MAX_SYC_VOX) s.currentVoice = static_cast<int>(it.value);
                s.currentActive = s.active[s.currentVoice];
                SycPut(t, &it);
            } else if (it.kind == SYC_FLUSH || it.kind == SYC_NIP || segmentMark) {
                FlushWindow(s);
                if (!KeepPayload(t, it)) break;
                SycPut(t, &it);
                SykSegmentEnd(t);
            } else if (it.kind == SYC_FIN) {
                FlushWindow(s);
                SykExit(t, static_cast<int>(it.value));
            } else if (!KeepPayload(t, it)) {
                break;
            } else if (!s.currentActive) {
                // Items of an inactive voice pass unchanged. The window is empty here, because a
                // voice change flushes it and an interrupt discards it.
                SycPut(t, &it);
            } else if (it.kind == SYC_PTM_WORD) {
                HandleWord(s, it);
            } else if (it.kind == SYC_NOTIF && s.state == 2) {
                // Only the first bookmark after a word is held. A second one finds state 1 and
                // takes the branch below, which sends the word, the held bookmark and then this
                // one.
                if (QueueAdd(&s.held, t, &it)) s.state = 1;
            } else {
                s.state = 0;
                ShiftOut(s);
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

// Held items are discarded, not sent, and the destructor must run before SycFreePrivateData gives
// the block back.
int AbrevClose(SykTask* t) {
    if (AbrevState* s = State(t)) {
        QueueDiscard(&s->held, t);
        s->~AbrevState();
    }
    return SycFreePrivateData(t);
}

// Clear and reset drop the pending word and bookmarks unsent, unlike FlushWindow; other kinds
// return 0 and change nothing. A non-null arg points to the voice number to continue with, ignored
// when out of range.
int AbrevInterrupt(SykTask* t, int kind, void* arg) {
    AbrevState* s = State(t);
    if (s == nullptr || (kind != SYC_INT_CLEAR && kind != SYC_INT_RESET)) return 0;
    QueueDiscard(&s->held, t);
    s->previous.clear();
    s->current.clear();
    s->hasCurrent = false;
    s->state = 0;
    const int* v = static_cast<const int*>(arg);
    if (v != nullptr && *v >= 0 && *v < MAX_SYC_VOX) {
        s->currentVoice = *v;
        s->currentActive = s->active[*v];
    }
    return 1;
}
