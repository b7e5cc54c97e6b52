// The two static-data zones: choosing the mode at the start of the run's
// init (SycLoadStatic), the allocator, writing the image in build mode
// (SycSaveStatic), mapping it back in mapped mode, and the release of the
// zones at the end of init and at close. Called by the task run and by
// every module that loads tables.
//
// Mode lifecycle (one per run):
//   none --SycLoadStatic--> plain | build | mapped --SycFreeExecStatic--> none
// The image file is checked against its size (header offsets, zone sizes,
// signature, the entry chains) before any of it is used.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StaticState.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

// Owns the single State that holds both zones and moves it through a run. SycLoadStatic reserves
// one address range and lays it out for the chosen mode. Allocate and SycStaticDataMapFile then
// hand out offsets from a zone's base, with 0 for failure. In build mode offsets come from a
// growing fill mark, and SycSaveStatic writes the filled parts out; in the other modes they come
// from arenas whose blocks can be freed. The mode is set only once the layout has succeeded, and
// SycFreeExecStatic releases the entries before it unmaps the range they live in.
#define SYC_SOURCE "GLOBAL/SYC/STAD/SycStaticZone"

namespace stad_detail {

State& S() {
    static State state;
    return state;
}

} // namespace stad_detail

using namespace stad_detail;

namespace {

constexpr size_t kWritePiece = 4096;

// Rounds up to whole pages: with 4096-byte pages 5000 becomes 8192, 4096 stays as it is and 0
// stays 0.
size_t PageRound(size_t n) {
    size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (n + page - 1) / page * page;
}

uint8_t* Reserve(size_t size) {
    // PROT_NONE with MAP_NORESERVE claims addresses only. Each part must be opened with mprotect
    // or mapped over before use, but the range never moves, so offsets and base pointers stay
    // valid for the whole run.
    void* p = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

// Resetting the whole State drops modes, names, chains and records together, so pointers and
// offsets taken before are void. It also works on a half-finished layout, which is how
// SycLoadStatic cleans up after a failure.
void ReleaseRegion() {
    State& s = S();
    if (s.region != nullptr) ::munmap(s.region, s.regionSize);
    if (s.imageFd >= 0) ::close(s.imageFd);
    s = State{};
}

// A block of `size` bytes in the zone's arena; null when the range is used
// up or cannot be committed.
uint8_t* ArenaAlloc(Arena& a, size_t size) {
    // Blocks start on 16-byte boundaries: after a block that ends at 116 the next one starts at
    // 128. An empty block still takes one byte, so that two blocks never share an offset.
    size_t pos = (a.top + 15) & ~size_t{15};
    size_t end = pos + std::max<size_t>(size, 1);
    // The size is tested first because pos + size could wrap for a huge request, and end would
    // then look small.
    if (size >= kArenaReserve || end > kArenaReserve) return nullptr;
    if (end > a.committed) {
        // Memory is opened in whole chunks to keep mprotect calls rare: the first 100-byte block
        // ends at 116 and commits 1 MiB, and later blocks use that up first.
        size_t want = std::min(kArenaReserve, (end + kArenaChunk - 1) / kArenaChunk * kArenaChunk);
        if (::mprotect(a.start + a.committed, want - a.committed, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        a.committed = want;
    }
    a.top = end;
    return a.start + pos;
}

// A block whose file was mapped in place becomes plain arena memory again
// (read-write, zero), so the range can be handed out anew.
void UnmapFile(uint8_t* block, const Record& r) {
    if (!r.file) return;
    uint8_t* from = block + r.fileAt;
    // The recorded size runs to the end of the last mapped page, so this length covers the whole
    // file mapping. The bytes ahead of fileAt are ordinary arena memory and are not remapped.
    const size_t len = PageRound(static_cast<size_t>(r.size - r.fileAt));
    ::mmap(from, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
}

// Gives the pages of a freed block back to the system.
void ArenaDiscard(uint8_t* from, size_t size) {
    size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // Rounds inwards, because the first and last page may hold parts of neighbouring blocks. With
    // 4096-byte pages a block from 100 to 9000 gives back only 4096 to 8192, and a block within
    // one page gives back nothing.
    auto lo = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
    auto hi = (reinterpret_cast<uintptr_t>(from) + size) / page * page;
    if (hi > lo) ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
}

// Only these modes have arenas; build mode fills its zones from the front and frees nothing piece
// by piece.
bool HeapMode(SycStaticMode m) {
    return m == SycStaticMode::Plain || m == SycStaticMode::Mapped;
}

bool PrepareArenas(uint8_t* at) {
    State& s = S();
    for (int z = 0; z < SYC_ZONES; ++z) {
        s.zones[z].arena = Arena{};
        // Arenas lie side by side, so zone 1 starts exactly 1 GiB after zone 0. Nothing is
        // committed yet; ArenaAlloc does that on demand.
        s.zones[z].arena.start = at + static_cast<size_t>(z) * kArenaReserve;
    }
    return true;
}

// Chain of access entries in the image: every entry inside the zone, its
// name terminated, each link pointing strictly backwards, loaded data
// starting inside the zone.
bool ValidImageChain(const Zone& z) {
    uint32_t off = z.imageChain;
    while (off != 0) {
        // The comparison with imageSize comes before the subtraction, which would wrap otherwise.
        // Offsets below 4 are refused because the zone's first word is the chain head.
        if (off < 4 || off > z.imageSize || z.imageSize - off < SYC_STAD_SIZE) return false;
        const uint8_t* e = z.base + off;
        if (std::memchr(e, 0, SYC_STAD_NAME_SIZE) == nullptr) return false;
        uint32_t next = Get32(e + SYC_STAD_OFF_NEXT);
        // Strictly falling offsets also guarantee that the walk ends. A build meets this rule by
        // itself: its fill mark only grows and NewEntry links each new entry to an older one.
        if (next >= off) return false;
        // Loaded data must lie inside the zone as well.
        if (Get32(e + SYC_STAD_OFF_STATE) == SYC_STAD_LOADED &&
            Get32(e + SYC_STAD_OFF_HANDLE) >= z.imageSize)
            return false;
        off = next;
    }
    return true;
}

int MapImage(const char* imageName) {
    State& s = S();
    char full[SYC_PATH_MAX];
    char dir[SYC_PATH_MAX];
    if (!FindDataFileV(full, dir, imageName, SYC_DEFAULT_DATA_DIR, nullptr)) {
        SycMessage(SYC_ERREUR_FATALE, "Impossible to find static data file  %s\n", imageName);
        return 0;
    }
    // Kept in State, so that SycStaticImagePath and SycStaticImageDir can report where the image
    // was found.
    s.imagePath = full;
    s.imageDir = dir;
    s.imageFd = ::open(full, O_RDONLY | O_CLOEXEC);
    if (s.imageFd < 0) {
        SycMessage(SYC_ERREUR_FATALE, "Can't open static data file (CreateFile) %s", full);
        return 0;
    }
    struct stat st {};
    // The 2 GiB limit on the file plus two arenas of 1 GiB keeps the whole range within 4 GiB, so
    // an offset from a zone base fits in 32 bits.
    if (::fstat(s.imageFd, &st) != 0 || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > (uint64_t{1} << 31)) {
        SycMessage(SYC_ERREUR_FATALE, "Can't create file mapping (%d) ", errno);
        return 0;
    }
    auto fileSize = static_cast<size_t>(st.st_size);
    size_t imageSpan = PageRound(std::max<size_t>(fileSize, 1));
    // The image gets whole pages, so the first arena starts on a page boundary, as mprotect
    // requires. An empty file still gets one page and is refused by the checks below.
    s.regionSize = imageSpan + SYC_ZONES * kArenaReserve;
    s.region = Reserve(s.regionSize);
    if (s.region == nullptr) {
        s.regionSize = 0;
        SycMessage(SYC_ERREUR_FATALE, "Can't create file mapping (%d) ", errno);
        return 0;
    }
    if (fileSize > 0 &&
        ::mmap(s.region, fileSize, PROT_READ, MAP_SHARED | MAP_FIXED, s.imageFd, 0) == MAP_FAILED) {
        // The early returns leave the descriptor and range in State; SycLoadStatic frees them
        // through ReleaseRegion.
        SycMessage(SYC_ERREUR_FATALE, "Can't map view of file (%d) ", errno);
        return 0;
    }
    const uint8_t* view = s.region;
    bool valid = fileSize >= SYC_IMAGE_HEADER_SIZE + SYC_IMAGE_SIGNATURE_SIZE &&
                 std::memcmp(view + fileSize - SYC_IMAGE_SIGNATURE_SIZE, SYC_IMAGE_SIGNATURE,
                             SYC_IMAGE_SIGNATURE_SIZE) == 0;
    // Wraps for a file shorter than the signature, but is used only when valid already holds,
    // which requires room for header and signature.
    size_t zoneEnd = fileSize - SYC_IMAGE_SIGNATURE_SIZE;
    for (int z = 0; valid && z < SYC_ZONES; ++z) {
        // The header holds both sizes, then both offsets. Sizes 100 and 52 give the words 100, 52,
        // 16, 116, and zone 1 ends at 168, where the signature starts. The sums are made in 64
        // bits so that large header values cannot wrap.
        uint64_t size = Get32(view + 4 * z);
        uint64_t at = Get32(view + 8 + 4 * z);
        valid = size >= 4 && at >= SYC_IMAGE_HEADER_SIZE && at + size <= zoneEnd;
        if (valid) {
            Zone& zone = s.zones[z];
            zone.base = s.region + at;
            zone.imageSize = static_cast<uint32_t>(size);
            zone.imageChain = Get32(zone.base);
            // The run's chain starts at the image's entries and new ones go in front. imageChain
            // keeps the original head, so that FreeZoneHeap can return to it.
            zone.chain = zone.imageChain;
            valid = ValidImageChain(zone);
        }
    }
    if (!valid) {
        SycMessage(SYC_ERREUR_FATALE, "Invalid static data file %s\n", full);
        return 0;
    }
    PrepareArenas(s.region + imageSpan);
    return 1;
}

int PrepareBuild(uint32_t size0, uint32_t size1) {
    State& s = S();
    uint32_t sizes[SYC_ZONES] = {size0 ? size0 : SYC_ZONE_EXEC_DEFAULT,
                                 size1 ? size1 : SYC_ZONE_INIT_DEFAULT};
    size_t spans[SYC_ZONES];
    for (int z = 0; z < SYC_ZONES; ++z)
        spans[z] = PageRound(std::max<uint32_t>(sizes[z], 4));
    s.regionSize = spans[0] + spans[1];
    s.region = Reserve(s.regionSize);
    size_t at = 0;
    for (int z = 0; z < SYC_ZONES; ++z) {
        if (s.region == nullptr ||
            ::mprotect(s.region + at, spans[z], PROT_READ | PROT_WRITE) != 0) {
            SycMessage(SYC_ERREUR_FATALE, "impossible malloc for static data #%d in %s, line %d\n",
                       z, SYC_SOURCE, __LINE__);
            return 0;
        }
        Zone& zone = s.zones[z];
        zone.base = s.region + at;
        zone.limit = std::max<uint32_t>(sizes[z], 4);
        zone.fill = 4; // the first word keeps the chain head in the image
        at += spans[z];
    }
    return 1;
}

int PreparePlain() {
    State& s = S();
    s.regionSize = SYC_ZONES * kArenaReserve;
    s.region = Reserve(s.regionSize);
    if (s.region == nullptr) {
        s.regionSize = 0;
        SycMessage(SYC_ERREUR_FATALE, "impossible malloc for static data #%d in %s, line %d\n", 0,
                   SYC_SOURCE, __LINE__);
        return 0;
    }
    PrepareArenas(s.region);
    for (int z = 0; z < SYC_ZONES; ++z)
        s.zones[z].base = s.zones[z].arena.start;
    return 1;
}

std::string DefaultImageName() {
    return std::string(SycProcessName() ? SycProcessName() : "") + ".dat";
}

// Frees every recorded heap block of the zone (plain and mapped modes).
void FreeZoneHeap(Zone& z) {
    // Mapped files are replaced first, because MADV_DONTNEED on a file mapping would bring back
    // the file's contents and not zeros.
    for (const Record& r : z.records)
        UnmapFile(z.base + r.offset, r);
    if (z.arena.start != nullptr && z.arena.committed > 0) {
        ArenaDiscard(z.arena.start, z.arena.committed);
        // committed is kept, since the pages stay writable and need no new mprotect. Only their
        // contents are dropped.
        z.arena.top = kArenaStart;
        z.arena.touched = kArenaStart; // every page discarded: zeros again
    }
    z.records.clear();
    // In plain mode imageChain is 0, so the chain becomes empty. In mapped mode only the image's
    // entries remain, as the others lay in the memory just discarded.
    z.chain = z.imageChain;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    // write may take less than asked, so the loop advances by what was really written; 10000 bytes
    // go out as 4096, 4096 and 1808 when no write is cut short. An interrupted call is repeated.
    while (size > 0) {
        size_t piece = std::min(size, kWritePiece);
        ssize_t n = ::write(fd, data, piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the image into `fd`; false after its message.
bool WriteImage(int fd, const std::string& name) {
    State& s = S();
    uint8_t header[SYC_IMAGE_HEADER_SIZE];
    static_assert(sizeof header == 16);
    uint32_t size0 = s.zones[0].fill;
    uint32_t size1 = s.zones[1].fill;
    Put32(header + 0, size0);
    Put32(header + 4, size1);
    Put32(header + 8, SYC_IMAGE_HEADER_SIZE);
    // Zone 1 follows zone 0 without padding, and only the filled part of each zone is written, not
    // its full limit.
    Put32(header + 12, SYC_IMAGE_HEADER_SIZE + size0);
    if (!WriteAll(fd, header, sizeof header)) {
        SycMessage(SYC_ERREUR_FATALE,
                   "Impossible d'ecrire dans le fichier de donnees statiques %s\n", name.c_str());
        return false;
    }
    long at = SYC_IMAGE_HEADER_SIZE;
    for (int z = 0; z < SYC_ZONES; ++z) {
        const Zone& zone = s.zones[z];
        SycMessage(SYC_MESSAGE, "\tecriture des statiques %s:\toffset=%7ld, size=%7ld\n",
                   z == 0 ? "d'execution     " : "d'initialisation", at,
                   static_cast<long>(zone.fill));
        if (!WriteAll(fd, zone.base, zone.fill)) {
            SycMessage(SYC_ERREUR_FATALE, "erreur ou ecriture incomplete de %s\n", name.c_str());
            return false;
        }
        at += zone.fill;
    }
    if (!WriteAll(fd, reinterpret_cast<const uint8_t*>(SYC_IMAGE_SIGNATURE),
                  SYC_IMAGE_SIGNATURE_SIZE)) {
        SycMessage(SYC_ERREUR_FATALE, "erreur ou ecriture incomplete de %s\n", name.c_str());
        return false;
    }
    return true;
}

uint32_t Allocate(int zone, size_t size, bool zeroed, size_t count, size_t each) {
    State& s = S();
    const char* fn = zeroed ? "SycStaticDataCalloc" : "SycStaticDataMalloc";
    if (s.mode == SycStaticMode::None || !ValidZone(zone)) {
        SycMessage(SYC_ATTENTION,
                   "Tentative de SycStaticDataMalloc sur base de donnees pre-chargee\n");
        return 0;
    }
    Zone& z = s.zones[zone];
    // Build mode records its blocks too, so this limit counts entries and data blocks alike in
    // every mode. Freed blocks leave the list and make room again.
    if (z.records.size() >= static_cast<size_t>(SYC_DATA_NB)) {
        SycMessage(SYC_ERREUR_FATALE, "%s, fichier %s, ligne %d: SYC_DATA_NB insuffisant (%d)\n",
                   fn, SYC_SOURCE, __LINE__, SYC_DATA_NB);
        return 0;
    }
    uint32_t offset = 0;
    if (s.mode == SycStaticMode::Build) {
        uint64_t end = uint64_t{z.fill} + size;
        // The end is rounded up to 4 so that the next block is aligned: from fill 4 a 10-byte
        // block ends at 14 and fill moves to 16. The limit is tested after rounding.
        end = (end + 3) & ~uint64_t{3};
        if (size > UINT32_MAX || end > z.limit) {
            if (zeroed)
                SycMessage(SYC_ERREUR_FATALE,
                           "SycStaticDataCalloc, fichier %s, ligne %d: manque de place "
                           "d'allocation en #%d\n",
                           SYC_SOURCE, __LINE__, zone);
            else
                SycMessage(SYC_ERREUR_FATALE,
                           "SycStaticDataMalloc, fichier %s, ligne %d: manque de place "
                           "d'allocation en #%d. "
                           "offset=%i. MaxOffset[duration]=%i. \n",
                           SYC_SOURCE, __LINE__, zone, static_cast<int>(z.fill),
                           static_cast<int>(z.limit));
            return 0;
        }
        // fill starts at 4, so a block never gets offset 0, which callers read as failure.
        offset = z.fill;
        z.fill = static_cast<uint32_t>(end);
        if (zeroed) std::memset(z.base + offset, 0, size);
    } else {
        uint8_t* block = size > UINT32_MAX ? nullptr : ArenaAlloc(z.arena, size);
        if (block == nullptr) {
            if (zeroed)
                SycMessage(SYC_ERREUR_FATALE,
                           "SycStaticDataCalloc, fichier %s, ligne %d: calloc(%i,%i) impossible\n",
                           SYC_SOURCE, __LINE__, static_cast<int>(count), static_cast<int>(each));
            else
                SycMessage(SYC_ERREUR_FATALE,
                           "SycStaticDataMalloc, fichier %s, ligne %d: malloc(%i) impossible.\n",
                           SYC_SOURCE, __LINE__, static_cast<int>(size));
            return 0;
        }
        // Pages never handed out are still the system's zeros: clearing
        // them would only fault them in.
        const size_t at = static_cast<size_t>(block - z.arena.start);
        // Only the part below touched can hold old bytes: with touched at 1000, a 100-byte block
        // at 960 has its first 40 bytes cleared.
        if (zeroed && at < z.arena.touched)
            std::memset(block, 0, std::min(size, z.arena.touched - at));
        z.arena.touched = std::max(z.arena.touched, at + size);
        // Measured from the zone base and not the arena start. In mapped mode the base lies inside
        // the image, so the offset also covers the distance from there to the arena.
        offset = static_cast<uint32_t>(block - z.base);
    }
    z.records.push_back(Record{offset, static_cast<uint32_t>(size)});
    return offset;
}

} // namespace

int SycLoadStatic(const char* imageName, const char* buildName, uint32_t size0, uint32_t size1) {
    // Data of an earlier run is dropped before the arguments are looked at, so even a call refused
    // just below has already ended that run.
    if (S().mode != SycStaticMode::None || S().region != nullptr) SycFreeExecStatic();
    if (imageName != nullptr && buildName != nullptr) {
        SycMessage(SYC_ERREUR_FATALE,
                   "Saving already saved memory data base doesn't make great sense!\n");
        return 0;
    }
    State& s = S();
    int ok = 0;
    SycStaticMode mode = SycStaticMode::Plain;
    if (imageName != nullptr) {
        std::string name = imageName[0] != '\0' ? std::string(imageName) : DefaultImageName();
        ok = MapImage(name.c_str());
        mode = SycStaticMode::Mapped;
    } else if (buildName != nullptr) {
        // Stored after the cleanup above, which would have erased it; SycSaveStatic falls back on
        // it when it is given no name.
        s.buildName = buildName[0] != '\0' ? std::string(buildName) : DefaultImageName();
        ok = PrepareBuild(size0, size1);
        mode = SycStaticMode::Build;
    } else {
        ok = PreparePlain();
    }
    if (!ok) {
        ReleaseRegion();
        return 0;
    }
    // Set last, since Allocate and SycGetStadList treat a mode other than None as a zone layout
    // that is ready for use.
    s.mode = mode;
    return 1;
}

int SycSaveStatic(const char* buildName) {
    State& s = S();
    if (s.mode != SycStaticMode::Build) {
        SycMessage(SYC_INTERVENTION,
                   "Erreur interne, sauvegarde de base de donneesdemandee, mais non preparee, "
                   "fichier %s, ligne %d\n",
                   SYC_SOURCE, __LINE__);
        return 0;
    }
    for (int z = 0; z < SYC_ZONES; ++z) {
        for (SycStad e = SycStadFirst(z); e; e = e.next()) {
            switch (e.state()) {
            case SYC_STAD_OPEN_FD:
            case SYC_STAD_OPEN_STREAM:
                SycMessage(SYC_TRACE, "Fermeture du fichier %s\n", e.name());
                // Descriptors and stream slots mean nothing in a later process. The entry is saved
                // as unloaded, and in mapped mode SycGetStadList makes a loadable copy of it.
                CloseOpenEntry(e);
                break;
            case SYC_STAD_UNLOADED:
                SycMessage(SYC_INTERVENTION, "Donnees statiques %s non chargees.\n", e.name());
                break;
            case SYC_STAD_FAILED:
                SycMessage(SYC_INTERVENTION,
                           "Les donnees statiques %s n'ont pas pu etre chargees.\n", e.name());
                break;
            default:
                break;
            }
        }
        // Puts the chain head in the word reserved at the start of the zone, where MapImage reads
        // it. It must be stored after the last entry is created and before WriteImage runs.
        Put32(s.zones[z].base, s.zones[z].chain);
    }
    std::string name =
        buildName != nullptr && buildName[0] != '\0' ? std::string(buildName) : s.buildName;
    // Written beside the target and renamed over it at the end, so that a
    // failed save leaves an existing image as it was.
    std::string temp = name + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        SycMessage(SYC_ERREUR_FATALE,
                   "Impossible d'ouvrir en ecriture le fichier de donnees statiques %s\n",
                   name.c_str());
        return 0;
    }
    SycMessage(SYC_MESSAGE, "Sauvegarde des donnees statiques dans\t%s\n", name.c_str());
    bool ok = WriteImage(fd, name);
    // Some file systems report a failed write only at close, so its result decides too. The ok
    // test avoids a second message after WriteImage has given its own.
    if (::close(fd) != 0 && ok) {
        SycMessage(SYC_ERREUR_FATALE, "erreur ou ecriture incomplete de %s\n", name.c_str());
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), name.c_str()) != 0) {
        SycMessage(SYC_ERREUR_FATALE,
                   "Impossible d'ouvrir en ecriture le fichier de donnees statiques %s\n",
                   name.c_str());
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok ? 1 : 0;
}

void SycFreeInitStatic() {
    State& s = S();
    SycMessage(SYC_TRACE, "Freeing init static datas\n");
    if (!HeapMode(s.mode)) return; // build mode keeps zone 1 for the image
    // The entries of zone 1 lie in the heap freed next, so their descriptors and streams must be
    // closed while the entries can still be read.
    ReleaseEntries(SYC_ZONE_INIT);
    FreeZoneHeap(s.zones[SYC_ZONE_INIT]);
}

void SycFreeExecStatic() {
    State& s = S();
    SycMessage(SYC_TRACE, "Freeing exec static datas\n");
    if (s.mode != SycStaticMode::None) {
        // Entries are closed while the mode is still set, because SycUnloadStad does nothing in
        // mode None, and before ReleaseRegion unmaps the memory that holds them.
        for (int z = SYC_ZONES - 1; z >= 0; --z)
            ReleaseEntries(z);
    }
    CloseStreams();
    ReleaseRegion();
}

SycStaticMode SycStaticModeNow() {
    return S().mode;
}
// Empty unless an image is mapped. The pointer refers to the string in State, so it must not be
// kept past the release of the run.
const char* SycStaticImagePath() {
    return S().imagePath.c_str();
}
const char* SycStaticImageDir() {
    return S().imageDir.c_str();
}

uint32_t SycStaticDataMalloc(int zone, size_t size) {
    return Allocate(zone, size, false, 1, size);
}

// Returns 0 without a message when the file cannot be placed. Otherwise the block is `before`
// writable bytes followed by the read-only file pages; size must not exceed the file, since
// touching a page wholly past its end raises SIGBUS.
uint32_t SycStaticDataMapFile(int zone, int fd, uint64_t size, uint32_t before) {
    State& s = S();
    if (!HeapMode(s.mode) || !ValidZone(zone) || fd < 0 || size == 0 ||
        size > UINT32_MAX - before)
        return 0;
    Zone& z = s.zones[zone];
    Arena& a = z.arena;
    if (a.start == nullptr || z.records.size() >= static_cast<size_t>(SYC_DATA_NB)) return 0;
    // The file starts on a page, the block's own `before` bytes just ahead
    // of it, in the page before (committed read-write like any block).
    const size_t dataAt = PageRound(a.top + before);
    // With 4096-byte pages, top 16, before 64 and a 5000-byte file, dataAt is 4096, pos 4032 and
    // mapEnd 12288. A `before` that is a multiple of 16 keeps the block aligned like the others.
    const size_t pos = dataAt - before;
    const size_t mapEnd = dataAt + PageRound(static_cast<size_t>(size));
    if (mapEnd > kArenaReserve || mapEnd - pos > UINT32_MAX) return 0;
    // Only the space ahead of the file needs committing; the file pages get their protection from
    // the mmap below.
    if (dataAt > a.committed) {
        if (::mprotect(a.start + a.committed, dataAt - a.committed, PROT_READ | PROT_WRITE) != 0)
            return 0;
        a.committed = dataAt;
    }
    if (::mmap(a.start + dataAt, mapEnd - dataAt, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) ==
        MAP_FAILED) {
        // Whatever stood there is gone: plain memory again, the range in use.
        ::mmap(a.start + dataAt, mapEnd - dataAt, PROT_READ | PROT_WRITE,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        a.committed = std::max(a.committed, mapEnd);
        a.touched = std::max(a.touched, pos);
        return 0;
    }
    // Later blocks are committed after it, never over it.
    a.committed = std::max(a.committed, mapEnd);
    a.touched = std::max(a.touched, mapEnd);
    // The block runs to the end of the last page, so no later block shares
    // that read-only page.
    a.top = mapEnd;
    const uint32_t offset = static_cast<uint32_t>(a.start + pos - z.base);
    z.records.push_back(Record{offset, static_cast<uint32_t>(mapEnd - pos), true, before});
    return offset;
}

uint32_t SycStaticDataCalloc(int zone, size_t count, size_t size) {
    // Checks the product by division, because count * size could wrap to a small number and pass
    // as a valid request.
    if (size != 0 && count > SIZE_MAX / size) {
        SycMessage(SYC_ERREUR_FATALE,
                   "SycStaticDataCalloc, fichier %s, ligne %d: calloc(%i,%i) impossible\n",
                   SYC_SOURCE, __LINE__, static_cast<int>(count), static_cast<int>(size));
        return 0;
    }
    return Allocate(zone, count * size, true, count, size);
}

void SycStaticDataFree(int zone, uint32_t offset) {
    State& s = S();
    if (!HeapMode(s.mode) || !ValidZone(zone) || offset == 0) return;
    Zone& z = s.zones[zone];
    // imageSize is 0 in plain mode, so this test then lets every offset through.
    if (offset < z.imageSize) return; // inside the image: never freed piece by piece
    // A mapped file's block is also found by an offset inside its file
    // (a block that starts past the file's own header).
    auto it = std::find_if(z.records.begin(), z.records.end(), [offset](const Record& r) {
        return r.offset == offset ||
               (r.file && offset > r.offset && offset - r.offset < r.size);
    });
    // An unknown or already freed offset matches no record and is ignored.
    if (it == z.records.end()) return;
    uint8_t* block = z.base + it->offset;
    // Taken before the record is overwritten by the last one below, which keeps the list dense
    // without shifting it. The order of the records therefore says nothing about addresses.
    size_t end = static_cast<size_t>(block - z.arena.start) + std::max<uint32_t>(it->size, 1);
    UnmapFile(block, *it);
    ArenaDiscard(block, it->size);
    *it = z.records.back();
    z.records.pop_back();
    if (end == z.arena.top) { // the top block: the range below it is reusable
        size_t top = kArenaStart;
        for (const Record& r : z.records)
            top = std::max(top, static_cast<size_t>(z.base + r.offset - z.arena.start) +
                                    std::max<uint32_t>(r.size, 1));
        // With blocks 16 to 116 and 128 to 178, freeing the second moves top back to 116. Freeing
        // only the first leaves top at 178; its whole pages go back to the system, but its
        // addresses wait until the top block is freed. touched stays put, so a later calloc still
        // clears old bytes.
        z.arena.top = top;
    }
}

// Add an offset to this base to get an address. It is null for an invalid zone and while no run is
// active, and it stays the same until the run is released.
uint8_t* SycStaticBase(int zone) {
    return ValidZone(zone) ? S().zones[zone].base : nullptr;
}
