// Access entries of data files (SycStad): finding or creating the entry of
// a file (SycGetStad), opening or loading it through a reader callback
// (SycLoadStad) and closing or unloading it (SycUnloadStad). Called by every
// module that reads a data file at init.
//
// Entry states and the calls that move them:
//   3 unloaded --SycLoadStad--> 0 open fd | 1 open stream | 2 loaded
//                           \--> 4 failed (terminal for the run)
//   0/1/2 --SycUnloadStad, use count 0, close flag--> 3
// Entries that lie in a mapped image are read-only and count as loaded;
// one that was not loaded when the image was built is copied to a new entry
// by SycGetStad so that it can be loaded now.
#include <cassert>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "StaticState.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

// Keeps, for each zone, a linked list of data file entries stored as raw bytes inside the zone
// itself; a SycStad is just a zone and an offset into it. SycGetStad collects its directories and
// lets SycGetStadList find or create the entry, SycLoadStad opens or loads it and counts its
// users, and SycUnloadStad lowers that count and closes at zero. The handle field changes meaning
// with the state: a file descriptor, a slot number in the shared stream table, or the zone offset
// of loaded data. The state must therefore be read before the handle is used.
#define SYC_SOURCE "GLOBAL/SYC/STAD/SycStad"

using namespace stad_detail;

namespace {

uint8_t* At(int zone, uint32_t offset) {
    return S().zones[zone].base + offset;
}

// The name as compared with the entries of an image: its last component.
std::string_view LastComponent(std::string_view name) {
    // Both separators count, so a name with either kind of slash is cut correctly. A name ending
    // in a separator gives an empty component, which NameEndsWith then refuses.
    size_t cut = name.find_last_of("/\\");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// `name` ends with `wanted` at a component boundary.
bool NameEndsWith(std::string_view name, std::string_view wanted) {
    // An empty wanted name would be a suffix of every entry, so it is refused here. The size test
    // must come before the subtraction in compare, which would wrap for a shorter name.
    if (wanted.empty() || name.size() < wanted.size() ||
        name.compare(name.size() - wanted.size(), wanted.size(), wanted) != 0)
        return false;
    if (name.size() == wanted.size()) return true;
    // For wanted "voc.bin", "data/voc.bin" matches because '/' stands before the suffix, while
    // "myvoc.bin" does not because 'y' does. A wanted name that starts with a separator brings its
    // own boundary.
    char before = name[name.size() - wanted.size() - 1];
    return before == '/' || before == '\\' || wanted.front() == '/' || wanted.front() == '\\';
}

// Returns an empty SycStad when the name is too long or the zone has no room; the chain is left
// untouched in both cases. The longest accepted name has 257 bytes, plus its terminating zero.
SycStad NewEntry(int zone, std::string_view name, int kind) {
    State& s = S();
    if (name.size() >= 258) {
        SycMessage(SYC_ERREUR_FATALE,
                   "SycGetStad, fichier %s, ligne %d: \nnom de fichier trop long pour stockage en "
                   "acces:\n(%.*s)\n",
                   SYC_SOURCE, __LINE__, static_cast<int>(name.size()), name.data());
        return {};
    }
    uint32_t off = SycStaticDataCalloc(zone, 1, SYC_STAD_SIZE);
    if (off == 0) return {};
    uint8_t* e = At(zone, off);
    std::memcpy(e, name.data(), name.size());
    e[name.size()] = 0;
    Put32(e + SYC_STAD_OFF_KIND, static_cast<uint32_t>(kind));
    Put32(e + SYC_STAD_OFF_STATE, SYC_STAD_UNLOADED);
    Put32(e + SYC_STAD_OFF_HANDLE, 0);
    Put32(e + SYC_STAD_OFF_USE, 0);
    // The old head is saved in the new entry before the head is replaced, or the rest of the list
    // would be lost. Inserting in front also means that a copy of an image entry is found before
    // the original.
    Put32(e + SYC_STAD_OFF_NEXT, s.zones[zone].chain);
    s.zones[zone].chain = off;
    return SycStad(zone, off);
}

// Returns slot index + 1, so that 0 can mean failure. With slots {a, null, b} the new stream takes
// the middle slot and gets handle 2.
uint32_t OpenStream(const char* name) {
    FILE* f = std::fopen(name, "r");
    if (f == nullptr) return 0;
    auto& slots = S().streams;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == nullptr) {
            slots[i] = f;
            return static_cast<uint32_t>(i + 1);
        }
    slots.push_back(f);
    return static_cast<uint32_t>(slots.size());
}

void CloseStream(uint32_t handle) {
    auto& slots = S().streams;
    // The slot is cleared, not erased, because erasing would shift the handles held by other
    // entries. A second close of the same handle finds null and does nothing.
    if (handle == 0 || handle > slots.size() || slots[handle - 1] == nullptr) return;
    std::fclose(slots[handle - 1]);
    slots[handle - 1] = nullptr;
}

// Leaves the entry's state and handle as they were; the caller must reset both, or the entry would
// go on naming a closed descriptor or a reusable slot.
void CloseHandle(SycStad e) {
    if (e.state() == SYC_STAD_OPEN_FD)
        ::close(static_cast<int>(e.handle()));
    else if (e.state() == SYC_STAD_OPEN_STREAM)
        CloseStream(e.handle());
}

} // namespace

// --- entry fields -----------------------------------------------------------

const char* SycStad::name() const {
    return reinterpret_cast<const char*>(At(zone_, offset_));
}
int32_t SycStad::kind() const {
    return static_cast<int32_t>(Get32(At(zone_, offset_) + SYC_STAD_OFF_KIND));
}
int32_t SycStad::state() const {
    return static_cast<int32_t>(Get32(At(zone_, offset_) + SYC_STAD_OFF_STATE));
}
uint32_t SycStad::handle() const {
    return Get32(At(zone_, offset_) + SYC_STAD_OFF_HANDLE);
}
int32_t SycStad::useCount() const {
    return static_cast<int32_t>(Get32(At(zone_, offset_) + SYC_STAD_OFF_USE));
}

SycStad SycStad::next() const {
    uint32_t n = Get32(At(zone_, offset_) + SYC_STAD_OFF_NEXT);
    return n == 0 ? SycStad() : SycStad(zone_, n);
}

// In mapped mode the arenas lie behind the image, so an offset below the zone's image size can
// only be an image entry, and heap entries have larger offsets.
bool SycStad::inImage() const {
    const State& s = S();
    return s.mode == SycStaticMode::Mapped && offset_ < s.zones[zone_].imageSize;
}

void SycStad::setState(int32_t state) const {
    // The image is mapped PROT_READ, so a write to one of its entries would fault. The same holds
    // for the two setters below.
    assert(!inImage());
    Put32(At(zone_, offset_) + SYC_STAD_OFF_STATE, static_cast<uint32_t>(state));
}

void SycStad::setHandle(uint32_t handle) const {
    assert(!inImage());
    Put32(At(zone_, offset_) + SYC_STAD_OFF_HANDLE, handle);
}

void SycStad::setUseCount(int32_t count) const {
    assert(!inImage());
    Put32(At(zone_, offset_) + SYC_STAD_OFF_USE, static_cast<uint32_t>(count));
}

int SycStad::fd() const {
    return state() == SYC_STAD_OPEN_FD ? static_cast<int>(handle()) : -1;
}

FILE* SycStad::stream() const {
    if (state() != SYC_STAD_OPEN_STREAM) return nullptr;
    const auto& slots = S().streams;
    uint32_t h = handle();
    // The range check matters after CloseStreams, which empties the table: an older handle then
    // gives null instead of reading past the end.
    return h == 0 || h > slots.size() ? nullptr : slots[h - 1];
}

// Meaningful only for an entry in the loaded state; in the open states the handle is a descriptor
// or a slot number, not an offset.
uint8_t* SycStad::data() const {
    return At(zone_, handle());
}

// --- finding entries --------------------------------------------------------

SycStad SycStadFirst(int zone) {
    if (!ValidZone(zone) || S().zones[zone].base == nullptr || S().zones[zone].chain == 0)
        return {};
    return SycStad(zone, S().zones[zone].chain);
}

SycStad SycGetStadList(int zone, int kind, const char* name, const char* firstDir,
                       const char* const* further) {
    State& s = S();
    if (!ValidZone(zone) || name == nullptr) return {};
    char full[SYC_PATH_MAX];
    char dir[SYC_PATH_MAX];
    std::string wanted;
    bool resolved = true;
    if (kind == SYC_STAD_NAME) {
        wanted = name;
    } else if (s.mode == SycStaticMode::Mapped) {
        // The image may come from another directory layout, so only the last path component is
        // compared, and a hit needs no access to the original data file.
        wanted = LastComponent(name); // the image may hold it: no search yet
        resolved = false;
    } else {
        if (!FindDataFile(full, dir, name, firstDir, further)) return {};
        wanted = full;
    }
    for (SycStad e = SycStadFirst(zone); e; e = e.next()) {
        if (e.kind() != kind || !NameEndsWith(e.name(), wanted)) continue;
        // An unloaded image entry cannot be changed in place. The copy goes to the front of the
        // chain, so the next request for the same name finds the copy and not this entry again.
        if (e.inImage() && e.state() == SYC_STAD_UNLOADED) {
            SycStad copy = NewEntry(zone, e.name(), kind);
            return copy;
        }
        return e;
    }
    if (s.mode == SycStaticMode::None) return {};
    if (!resolved) {
        // Nothing in the zone matched, so the file is now searched for on disk and the new entry
        // gets the path found, which SycLoadStad later opens.
        if (!FindDataFile(full, dir, name, firstDir, further)) return {};
        wanted = full;
    }
    return NewEntry(zone, wanted, kind);
}

// The directories after firstDir must end with a null pointer, as that is what stops the va_arg
// loop. When firstDir is null no further argument is read.
SycStad SycGetStad(int zone, int kind, const char* name, const char* firstDir, ...) {
    std::vector<const char*> further;
    if (firstDir != nullptr) {
        va_list ap;
        va_start(ap, firstDir);
        while (const char* d = va_arg(ap, const char*))
            further.push_back(d);
        va_end(ap);
    }
    further.push_back(nullptr);
    return SycGetStadList(zone, kind, name, firstDir, further.data());
}

// --- loading and unloading --------------------------------------------------

int SycLoadStad(SycStadReader reader, int arg, SycStad entry, void* user) {
    State& s = S();
    // A failed entry is refused at once, so a missing or unreadable file is tried only once per
    // run.
    if (!entry || entry.state() == SYC_STAD_FAILED) {
        SycMessage(SYC_ATTENTION, "Acces denie pour le chargement de %s\n",
                   entry ? entry.name() : "");
        return 0;
    }
    if (s.mode == SycStaticMode::None || entry.inImage()) {
        // An image entry that holds data counts as loaded, but its use count stays as it is
        // because the image cannot be written.
        if (entry.state() != SYC_STAD_UNLOADED) return 1;
        SycMessageWhere(nullptr, SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, "Chargements complementaires impossibles (demande pour %s)\n",
                   entry.name());
        return 0;
    }
    // Already open or loaded: only the count grows, and the reader is not called again. This also
    // revives an entry left open with count 0 by an unload without the close flag.
    if (entry.state() != SYC_STAD_UNLOADED) {
        entry.setUseCount(entry.useCount() + 1);
        return 1;
    }
    int result = 0;
    switch (entry.kind()) {
    case SYC_STAD_FD: {
        SycMessage(SYC_TRACE, "\tOuverture de\t\t%s\n", entry.name());
        int fd = ::open(entry.name(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            entry.setHandle(static_cast<uint32_t>(fd));
            entry.setState(SYC_STAD_OPEN_FD);
            result = 1;
        }
        break;
    }
    case SYC_STAD_STREAM: {
        SycMessage(SYC_TRACE, "\tOuverture(f) de\t\t%s\n", entry.name());
        uint32_t h = OpenStream(entry.name());
        if (h != 0) {
            entry.setHandle(h);
            entry.setState(SYC_STAD_OPEN_STREAM);
            result = 1;
        }
        break;
    }
    default:
        SycMessage(SYC_TRACE, "\tChargement de\t\t%s\n", entry.name());
        // Unlike the two cases above, no state or handle is set here, so that is left to the
        // reader, which reports success by a nonzero result. A null reader counts as a failed
        // load.
        result = reader != nullptr ? reader(arg, entry, user) : 0;
        break;
    }
    if (result != 0) {
        entry.setUseCount(1);
        return result;
    }
    SycMessage(SYC_ATTENTION, "Echec du chargement de %s\n", entry.name());
    // Clearing the handle along with the state keeps later code from taking a leftover value for a
    // valid one.
    entry.setState(SYC_STAD_FAILED);
    entry.setUseCount(0);
    entry.setHandle(0);
    return 0;
}

void SycUnloadStad(int closeFlag, SycStadUnloader unloader, int zone, SycStad entry, void* user) {
    if (S().mode == SycStaticMode::None || !entry || entry.inImage()) return;
    int32_t state = entry.state();
    if (state == SYC_STAD_UNLOADED || state == SYC_STAD_FAILED) return;
    // After two loads the count is 2: the first unload leaves 1 and returns, the second reaches 0
    // and closes. Without the close flag the entry stays open at 0, ready for a later load.
    int32_t use = entry.useCount() - 1;
    entry.setUseCount(use > 0 ? use : 0);
    if (use > 0 || !closeFlag) return;
    switch (state) {
    case SYC_STAD_OPEN_FD:
    case SYC_STAD_OPEN_STREAM:
        SycMessage(SYC_TRACE, "\tFermeture de\t\t%s\n", entry.name());
        CloseHandle(entry);
        break;
    case SYC_STAD_LOADED:
        if (unloader != nullptr) {
            SycMessage(SYC_TRACE, "\tDechargement de\t\t%s\n", entry.name());
            unloader(zone, entry, user);
        } else {
            // With no unloader the handle is taken as the offset of a single block. Data made of
            // several blocks needs its own unloader to give back the others.
            SycStaticDataFree(entry.zone(), entry.handle());
        }
        break;
    default:
        break;
    }
    entry.setState(SYC_STAD_UNLOADED);
    entry.setHandle(0);
}

namespace stad_detail {

// SycSaveStatic uses this so that no descriptor or slot number of the running process ends up in
// the image.
void CloseOpenEntry(SycStad e) {
    CloseHandle(e);
    e.setState(SYC_STAD_UNLOADED);
    e.setHandle(0);
    e.setUseCount(0);
}

void ReleaseEntries(int zone) {
    for (SycStad e = SycStadFirst(zone); e; e = e.next()) {
        if (e.inImage()) continue;
        int32_t st = e.state();
        if (st == SYC_STAD_OPEN_FD || st == SYC_STAD_OPEN_STREAM || st == SYC_STAD_LOADED) {
            // Forcing the count to 1 makes the single unload below reach zero, however many users
            // are still registered.
            e.setUseCount(1);
            SycUnloadStad(1, nullptr, zone, e, nullptr);
        }
    }
}

void CloseStreams() {
    for (FILE*& f : S().streams)
        if (f != nullptr) {
            std::fclose(f);
            f = nullptr;
        }
    // Emptying the table restarts handles at 1, so entries with open streams must have been closed
    // before.
    S().streams.clear();
}

} // namespace stad_detail
