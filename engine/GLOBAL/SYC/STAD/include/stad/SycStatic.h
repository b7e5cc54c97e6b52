// Static data: the two zones in which modules allocate and load their
// read-only tables, the access entries of data files (SycStad), and the
// image file by which a loaded state is saved once and mapped back.
//
// Zone 0 holds the data of execution (kept for the whole run), zone 1 the
// data of initialisation (released at the end of init). Everything a module
// keeps is a 32-bit offset from its zone's base, never an address: add
// SycStaticBase(zone) when using it. Offset 0 is never a block, so it means
// "nothing".
//
// Modes (fixed by SycLoadStatic for the run):
//   none    before SycLoadStatic and after SycFreeExecStatic: no allocation
//   plain   no image: each block is a heap block placed in the zone's
//           address range so that its offset stays 32-bit
//   build   (option s) bump allocation inside two fixed-size zones, then
//           SycSaveStatic writes the image
//   mapped  (option d) the image mapped read-only; its entries count as
//           loaded; new blocks as in plain mode, after the image
//
// Reader callbacks of SycLoadStad allocate in the entry's zone, store the
// data's offset with entry.setHandle(), set state SYC_STAD_LOADED and
// return non-zero; zero fails the whole file.
//
// Everything runs on the synthesis thread; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int SYC_ZONE_EXEC = 0; // "d'execution"
constexpr int SYC_ZONE_INIT = 1; // "d'initialisation"
constexpr int SYC_ZONES = 2;

constexpr int SYC_DATA_NB = 32768; // recorded allocations per zone
constexpr uint32_t SYC_ZONE_EXEC_DEFAULT = 35000000;
constexpr uint32_t SYC_ZONE_INIT_DEFAULT = 850000;
constexpr const char* SYC_DEFAULT_DATA_DIR = "/usr/local/lib/synth";

// Access kinds of a data file.
constexpr int SYC_STAD_FD = 0;     // opened as a descriptor, no text translation
constexpr int SYC_STAD_STREAM = 1; // opened as a text stream
constexpr int SYC_STAD_READER = 2; // loaded by a reader callback
constexpr int SYC_STAD_NAME = 3;   // name only (no file search)

// States of an access entry.
constexpr int SYC_STAD_OPEN_FD = 0;
constexpr int SYC_STAD_OPEN_STREAM = 1;
constexpr int SYC_STAD_LOADED = 2;
constexpr int SYC_STAD_UNLOADED = 3;
constexpr int SYC_STAD_FAILED = 4;

// The access entry record, 280 bytes in its zone, little-endian:
// name 260 (zero-terminated), kind, state, handle, use count, next (offset
// in the zone of the next entry of the chain, 0 ends it), 32 bits each.
constexpr size_t SYC_STAD_NAME_SIZE = 260;
constexpr size_t SYC_STAD_NAME_MAX = 257; // longest name stored
constexpr size_t SYC_STAD_OFF_KIND = 260;
constexpr size_t SYC_STAD_OFF_STATE = 264;
constexpr size_t SYC_STAD_OFF_HANDLE = 268;
constexpr size_t SYC_STAD_OFF_USE = 272;
constexpr size_t SYC_STAD_OFF_NEXT = 276;
constexpr size_t SYC_STAD_SIZE = 280;
static_assert(SYC_STAD_OFF_NEXT + 4 == SYC_STAD_SIZE);

// The image file: header of four 32-bit words (zone sizes, zone offsets),
// the zone bytes, then the signature (33 characters, no terminator).
constexpr size_t SYC_IMAGE_HEADER_SIZE = 16;
constexpr const char SYC_IMAGE_SIGNATURE[] = "Orvane engine static image, 1995.";
constexpr size_t SYC_IMAGE_SIGNATURE_SIZE = sizeof(SYC_IMAGE_SIGNATURE) - 1;
static_assert(SYC_IMAGE_SIGNATURE_SIZE == 33);

enum class SycStaticMode { None, Plain, Build, Mapped };

// A handle on one access entry: its zone and its offset there. Cheap to
// copy; an empty handle (offset 0) means no entry.
class SycStad {
  public:
    SycStad() = default;
    SycStad(int zone, uint32_t offset) : zone_(zone), offset_(offset) {}
    explicit operator bool() const { return offset_ != 0; }
    bool operator==(const SycStad&) const = default;

    int zone() const { return zone_; }
    uint32_t offset() const { return offset_; }

    const char* name() const; // the file name as found
    int32_t kind() const;
    int32_t state() const;
    uint32_t handle() const; // descriptor, stream slot or data offset
    int32_t useCount() const;
    SycStad next() const; // the next entry of the zone's chain
    bool inImage() const; // lies in the mapped image (read-only)

    // For readers: never on an entry that lies in the image.
    void setState(int32_t state) const;
    void setHandle(uint32_t handle) const;
    void setUseCount(int32_t count) const;

    int fd() const;        // kind 0 while open, else -1
    FILE* stream() const;  // kind 1 while open, else null
    uint8_t* data() const; // zone base + handle (loaded kind 2)

  private:
    int zone_ = 0;
    uint32_t offset_ = 0;
};

// Chooses the mode and prepares the zones. imageName: the d option's value
// (null when absent; "" means the process name + ".dat"); buildName: the s
// option's value, likewise; sizes: its two numbers (0 takes the default).
// Returns 1, or 0 after a level-5 message.
int SycLoadStatic(const char* imageName, const char* buildName, uint32_t size0, uint32_t size1);
// Writes the image (build mode only); null or "" names the file chosen by
// SycLoadStatic. 1 or 0.
int SycSaveStatic(const char* buildName);
// Releases zone 1 (end of a successful init) / everything (close).
void SycFreeInitStatic();
void SycFreeExecStatic();

SycStaticMode SycStaticModeNow();
// Full path of the mapped image and the directory it was found in ("" when
// none is mapped).
const char* SycStaticImagePath();
const char* SycStaticImageDir();

// Offset of a new block in the zone, 0 when impossible (after a message).
uint32_t SycStaticDataMalloc(int zone, size_t size);
uint32_t SycStaticDataCalloc(int zone, size_t count, size_t size);
// A block of `before` writable bytes followed by the `size` bytes of the
// file `fd`, mapped in place read-only (its pages shared with every process
// that maps the file, read only when touched); plain and mapped modes only.
// 0 when it cannot be done (no message): the caller reads the file instead.
// SycStaticDataFree takes the block's offset or any offset inside the file.
uint32_t SycStaticDataMapFile(int zone, int fd, uint64_t size, uint32_t before);
// Frees a heap block (plain and mapped modes); zone memory is never freed
// piece by piece.
void SycStaticDataFree(int zone, uint32_t offset);
// Base of a zone (null in mode none); block = base + offset. In mapped mode
// the zone's image part is mapped read-only: only new blocks are writable.
uint8_t* SycStaticBase(int zone);
inline uint8_t* SycStaticPtr(int zone, uint32_t offset) {
    return SycStaticBase(zone) + offset;
}

// The access entry of a data file, found or created; an empty handle when
// the file is not found or no entry can be made. Kind 3 takes the name as
// it is; other kinds search it with FindDataFile in `firstDir`, then the
// further directories, a list ended by nullptr.
SycStad SycGetStad(int zone, int kind, const char* name, const char* firstDir, ...);
SycStad SycGetStadList(int zone, int kind, const char* name, const char* firstDir,
                       const char* const* further);
// The first entry of a zone's chain (newest first).
SycStad SycStadFirst(int zone);

// Reader callback: (argument, entry, user data) -> non-zero on success.
using SycStadReader = int (*)(int arg, SycStad entry, void* user);
// Unloader: (zone, entry, user data); null means freeing the data block.
using SycStadUnloader = void (*)(int zone, SycStad entry, void* user);

// Non-zero when the entry's data are available (opened, loaded, or in the
// image); raises the use count.
int SycLoadStad(SycStadReader reader, int arg, SycStad entry, void* user);
// Lowers the use count; at 0 with `closeFlag` closes or unloads the entry.
void SycUnloadStad(int closeFlag, SycStadUnloader unloader, int zone, SycStad entry, void* user);
