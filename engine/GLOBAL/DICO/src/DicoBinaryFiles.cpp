// Readers of the binary files of a sound dictionary: the crypto-polyphone
// list (".cry", fixed records, indexed by unit length), the segmentation
// (".seg") and the speech signal (".ana"), loaded whole. A loaded ".seg" or
// ".ana" block starts with its byte count (see DicoFiles.h) so that its
// users can check every offset they take from it. On failure these readers
// free what they took and leave the entry's state as it was.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DicoRecord.h"
#include "dico/SignalSum.h"
#include "syk/SycMessage.h"

#define DICO_SOURCE "GLOBAL/DICO/DicoBinaryFiles"

namespace {

bool gOnDemand = false;

// "error in file ... line ..." with this reader's place, then the text.
void Fault(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Fault(int line, const char* format, ...) {
    SycMessage(SYC_ATTENTION, "error in file %s line %d\n", DICO_SOURCE, line);
    char text[SYC_MESSAGE_MAX + 1];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    SycMessage(SYC_ATTENTION, "%s", text);
}

// Opens the file read-only; its byte count in *size.
int OpenSized(const char* path, uint64_t* size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

// Reads up to n bytes; the count read.
uint64_t ReadFully(int fd, uint8_t* out, uint64_t n) {
    uint64_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<uint64_t>(r);
    }
    return got;
}

// The file stays open for reads on demand: the entry holds the descriptor.
int KeepOpen(SycStad entry, int fd) {
    entry.setHandle(static_cast<uint32_t>(fd));
    entry.setState(SYC_STAD_OPEN_FD);
    return 1;
}

// A length-prefixed block of `bytes` bytes in the zone; 0 when impossible.
uint32_t Block(int zone, uint64_t bytes) {
    if (bytes > UINT32_MAX - DICO_BLOCK_OFF_BYTES) return 0;
    const uint32_t off = SycStaticDataMalloc(zone, DICO_BLOCK_OFF_BYTES + bytes);
    if (off != 0)
        DicoPut32(SycStaticPtr(zone, off), DICO_BLOCK_OFF_SIZE, static_cast<uint32_t>(bytes));
    return off;
}

// The file mapped in place behind its byte count (read-only, shared with
// other engines, read only where units are taken); closes `fd` when done.
// 0 when it cannot be, and the caller reads the file.
uint32_t MappedBlock(int zone, int fd, uint64_t bytes) {
    if (bytes == 0 || bytes > UINT32_MAX - DICO_BLOCK_OFF_BYTES) return 0;
    const uint32_t off = SycStaticDataMapFile(zone, fd, bytes, DICO_BLOCK_OFF_BYTES);
    if (off == 0) return 0;
    DicoPut32(SycStaticPtr(zone, off), DICO_BLOCK_OFF_SIZE, static_cast<uint32_t>(bytes));
    ::close(fd);
    return off;
}

int Loaded(SycStad entry, uint32_t off) {
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

} // namespace

void DicoSetOnDemand(bool on) {
    gOnDemand = on;
}
bool DicoOnDemand() {
    return gOnDemand;
}

int ReadCryptoList(int zone, SycStad entry, void* arg) {
    const CryptoListArg* dico = static_cast<const CryptoListArg*>(arg);
    const bool compressed = dico != nullptr && dico->compression != 0;
    const int recordSize = compressed ? CRY_RECORD_SIZE_COMPRESSED : CRY_RECORD_SIZE;
    const int unitOffset = compressed ? CRY_UNIT_OFFSET_COMPRESSED : CRY_UNIT_OFFSET;
    uint64_t size = 0;
    const int fd = OpenSized(entry.name(), &size);
    if (fd < 0) {
        Fault(__LINE__, "crypto-polyphone file open %s impossible", entry.name());
        return 0;
    }
    const uint64_t n = size / static_cast<uint64_t>(recordSize);
    if (n > CRY_MAX_RECORDS) {
        Fault(__LINE__, compressed ? " too much crypto-polyphone " : "Too much crypto-polyphone");
        ::close(fd);
        return 0;
    }
    const uint64_t bytes = n * static_cast<uint64_t>(recordSize);
    const uint32_t table = SycStaticDataMalloc(zone, bytes > 0 ? bytes : 4);
    if (table == 0) {
        Fault(__LINE__, compressed
                            ? "impossible memory allocation for crypto table \n"
                            : " impossible memory allocation for crypto-polyphones table \n");
        ::close(fd);
        return 0;
    }
    const uint64_t got = ReadFully(fd, SycStaticPtr(zone, table), bytes);
    ::close(fd);
    if (got != bytes) {
        Fault(__LINE__, compressed ? "read error on file .cry\n" : "read error on file .cry \n");
        SycStaticDataFree(zone, table);
        return 0;
    }
    const uint32_t index = SycStaticDataMalloc(zone, 4 * n + 8);
    if (index == 0) {
        Fault(__LINE__, compressed ? "impossible memory allocation for index table\n"
                                   : "impossible memory allocation for index table \n");
        SycStaticDataFree(zone, table);
        return 0;
    }
    // Unit length of each record: its 16-bit entries before the first
    // negative one (all of them when none is negative).
    const int slots = (recordSize - unitOffset) / 2;
    std::vector<int> length(n);
    int longest = 0;
    const uint8_t* records = SycStaticPtr(zone, table);
    for (uint64_t r = 0; r < n; ++r) {
        int len = 0;
        while (len < slots && DicoI16(records + r * recordSize, unitOffset + 2 * len) >= 0)
            ++len;
        length[r] = len;
        if (len > longest) longest = len;
    }
    uint8_t* ix = SycStaticPtr(zone, index);
    DicoPut32(ix, CRY_INDEX_OFF_TABLE, table);
    DicoPut32(ix, CRY_INDEX_OFF_COUNT, static_cast<uint32_t>(n));
    int placed = 0;
    for (int j = 0; j <= longest; ++j)
        for (uint64_t r = 0; r < n; ++r)
            if (length[r] == j)
                DicoPut32(ix, CRY_INDEX_OFF_ORDER + 4 * placed++, static_cast<uint32_t>(r));
    return Loaded(entry, index);
}

int ReadSegFile(int zone, SycStad entry, void* recordCheck) {
    uint64_t size = 0;
    const int fd = OpenSized(entry.name(), &size);
    if (fd < 0) {
        Fault(__LINE__, " .seg file open %s impossible\n", entry.name());
        return 0;
    }
    if (gOnDemand && size >= SEG_ON_DEMAND_MIN) return KeepOpen(entry, fd);
    const bool records = recordCheck != nullptr;
    const uint64_t bytes = records ? size / SEG_RECORD_SIZE * SEG_RECORD_SIZE : size;
    if (const uint32_t mapped = MappedBlock(zone, fd, bytes); mapped != 0)
        return Loaded(entry, mapped);
    const uint32_t off = Block(zone, bytes);
    if (off == 0) {
        Fault(__LINE__, records ? "impossible memory allocation fro .seg \n"
                                : "impossible memory allocation for .seg \n");
        ::close(fd);
        return 0;
    }
    const uint64_t got = ReadFully(fd, SycStaticPtr(zone, off) + DICO_BLOCK_OFF_BYTES, bytes);
    ::close(fd);
    if (got != bytes) {
        Fault(__LINE__, records ? " .seg read error : %s\n" : " .seg read error : %s \n",
              entry.name());
        SycStaticDataFree(zone, off);
        return 0;
    }
    return Loaded(entry, off);
}

namespace {

// A signal with a ".sum" file beside it must still match it, read once
// through (a signal without one, made before the voices had them, is taken
// as it is).
bool SignalMatchesSum(const char* path, int fd, uint64_t size) {
    const std::string sumPath = std::string(path) + ".sum";
    uint64_t sumSize = 0;
    const int sfd = OpenSized(sumPath.c_str(), &sumSize);
    if (sfd < 0) return true;
    std::string text(sumSize > 64 ? 64 : sumSize, '\0');
    const uint64_t got = ReadFully(sfd, reinterpret_cast<uint8_t*>(text.data()), text.size());
    ::close(sfd);
    uint64_t want = 0, wantBytes = 0;
    if (got != sumSize || !DicoParseSignalSum(text, &want, &wantBytes)) {
        Fault(__LINE__, " .ana check %s unreadable\n", sumPath.c_str());
        return false;
    }
    if (size != wantBytes) {
        Fault(__LINE__, " .ana %s cut: %llu bytes where its check %s has %llu\n", path,
              static_cast<unsigned long long>(size), sumPath.c_str(),
              static_cast<unsigned long long>(wantBytes));
        return false;
    }
    uint64_t h = kSignalSumBasis, at = 0;
    std::vector<uint8_t> chunk(1 << 16);
    while (at < size) {
        const ssize_t r = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        h = DicoSignalSum(chunk.data(), static_cast<size_t>(r), h);
        at += static_cast<uint64_t>(r);
    }
    if (at == size && h == want) return true;
    Fault(__LINE__, " .ana %s altered: it does not match its check %s\n", path, sumPath.c_str());
    return false;
}

} // namespace

int ReadAnaFile(int zone, SycStad entry, void*) {
    uint64_t size = 0;
    const int fd = OpenSized(entry.name(), &size);
    if (fd < 0) {
        Fault(__LINE__, " .ana file open %s impossible\n", entry.name());
        return 0;
    }
    if (!SignalMatchesSum(entry.name(), fd, size)) {
        ::close(fd);
        return 0;
    }
    if (gOnDemand) return KeepOpen(entry, fd);
    if (const uint32_t mapped = MappedBlock(zone, fd, size); mapped != 0) return Loaded(entry, mapped);
    const uint32_t off = Block(zone, size);
    if (off == 0) {
        Fault(__LINE__, "impossible memory allocation for .ana\n");
        ::close(fd);
        return 0;
    }
    const uint64_t got = ReadFully(fd, SycStaticPtr(zone, off) + DICO_BLOCK_OFF_BYTES, size);
    ::close(fd);
    if (got != size) {
        Fault(__LINE__, " .ana read error\n");
        SycStaticDataFree(zone, off);
        return 0;
    }
    return Loaded(entry, off);
}
