// Reader and look-up of the resource file. The reader is a SycLoadStad
// callback: it builds the header entry and one entry per logical line in
// the entry's zone and fails the whole file at the first allocation it
// cannot make, freeing what it built.
#include "APPL/RSRC/Resources.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "APPL/StadBytes.h"
#include "stad/SycStatic.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

// Turns a text file of keys and values into a linked chain in static memory and searches that
// chain from its head. SycLoadResources clears the old state, then hands ReadResourceFile to
// SycLoadStad; the access entry is kept in g_entry only after that succeeds. GetResource gathers
// its arguments and leaves the joining and the search to GetResourceList. g_defaultDir is a copy
// held outside the zone, so the default directory can still be given when the chain itself is
// gone.
#define SYC_SOURCE "GLOBAL/APPL/RSRC"

namespace {

constexpr size_t kEntrySize = 12; // key offset, value offset, next offset

SycStad g_entry; // the resource file's access entry, empty when none
std::string g_defaultDir = SYC_DEFAULT_DATA_DIR;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Allocates `text` in the zone; 0 on failure.
uint32_t StoreText(int zone, const char* text, size_t n, std::vector<uint32_t>& built) {
    // The extra byte holds the terminator added below, since `text` is passed with a length and
    // need not end in a zero. Offset 0 means failure here, which is also why 0 can end the chain.
    uint32_t off = SycStaticDataMalloc(zone, n + 1);
    if (off == 0) return 0;
    built.push_back(off);
    uint8_t* p = SycStaticPtr(zone, off);
    std::memcpy(p, text, n);
    p[n] = 0;
    return off;
}

// One entry (key, value) linked behind `prev` (0 for the header).
uint32_t StoreEntry(int zone, const char* key, size_t keyLen, const char* value, size_t valueLen,
                    uint32_t prev, std::vector<uint32_t>& built) {
    uint32_t e = SycStaticDataMalloc(zone, kEntrySize);
    if (e == 0) return 0;
    // Each block is recorded as soon as it exists, so after a failure further down the caller can
    // release a half-made entry with FreeBuilt.
    built.push_back(e);
    uint32_t k = StoreText(zone, key, keyLen, built);
    uint32_t v = k ? StoreText(zone, value, valueLen, built) : 0;
    if (k == 0 || v == 0) return 0;
    // The pointer is taken only after the key and value have been allocated, so none is held
    // across an allocation.
    uint8_t* p = SycStaticPtr(zone, e);
    StoreI32(p, static_cast<int32_t>(k));
    StoreI32(p + 4, static_cast<int32_t>(v));
    StoreI32(p + 8, 0);
    // Linking comes last: the chain never reaches an entry whose key or value is missing.
    if (prev != 0) StoreI32(SycStaticPtr(zone, prev) + 8, static_cast<int32_t>(e));
    return e;
}

void FreeBuilt(int zone, const std::vector<uint32_t>& built) {
    for (uint32_t off : built)
        SycStaticDataFree(zone, off);
}

// Splits one logical line into key and value (see the file format).
void SplitLine(const char* line, std::string& key, std::string& value) {
    // The first colon splits the line, so the value may hold further colons. "Syc.VoxDsc :
    // voix.dsc" gives key "Syc.VoxDsc" and value "voix.dsc"; without a colon, "a b c" gives key
    // "a" and value "b c".
    if (const char* colon = std::strchr(line, ':')) {
        const char* end = colon;
        while (end > line && IsBlank(end[-1]))
            --end;
        key.assign(line, end);
        const char* v = colon + 1;
        while (IsBlank(*v))
            ++v;
        value = v;
        return;
    }
    const char* end = line;
    while (*end && !IsBlank(*end))
        ++end;
    key.assign(line, end);
    while (IsBlank(*end))
        ++end;
    value = end;
}

int ReadResourceFile(int /*arg*/, SycStad entry, void* /*user*/) {
    const int zone = entry.zone();
    FILE* f = std::fopen(entry.name(), "r");
    if (f == nullptr) {
        SycMessage(SYC_ATTENTION, "Impossible to open ressource file %s\n", entry.name());
        return 0;
    }
    SycMessage(SYC_TRACE, "Ressources in\t\t\t%s\n", entry.name());

    // Header: the file's directory, separator included ("./" when none).
    std::string name = entry.name();
    // Both separator spellings count, and the cut keeps the separator: "/etc/x/rsrc.dsc" gives
    // "/etc/x/".
    size_t cut = name.find_last_of("/\\");
    std::string dir = cut == std::string::npos ? std::string("./") : name.substr(0, cut + 1);
    std::vector<uint32_t> built;
    uint32_t header = StoreEntry(zone, "", 0, dir.data(), dir.size(), 0, built);
    if (header == 0) {
        SycMessage(SYC_ATTENTION,
                   "Impossible to get static memory for \n ressource file header\n\t%s\n",
                   entry.name());
        FreeBuilt(zone, built);
        std::fclose(f);
        return 0;
    }

    char buf[SYC_RSRC_LINE_MAX + 1];
    uint32_t last = header;
    std::string key, value;
    while (char* line = fgetuns(buf, sizeof buf, f)) {
        SplitLine(line, key, value);
        // `last` is the tail of the chain, so entries keep the order of the file. For a key given
        // twice, the look-up therefore returns the earlier line.
        uint32_t e =
            StoreEntry(zone, key.data(), key.size(), value.data(), value.size(), last, built);
        if (e == 0) {
            SycMessage(SYC_ATTENTION, "missing static memory for ressource file\n\t%s\n",
                       entry.name());
            FreeBuilt(zone, built);
            std::fclose(f);
            return 0;
        }
        last = e;
    }
    std::fclose(f);
    // The handle is the header's offset and is published only once the whole file has been read;
    // the failure paths above free the blocks without setting it.
    entry.setHandle(header);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

const char* HeaderValue() {
    if (!StadEntryAlive(g_entry)) return nullptr;
    const uint8_t* p = SycStaticPtr(g_entry.zone(), g_entry.handle());
    return reinterpret_cast<const char*>(
        SycStaticPtr(g_entry.zone(), static_cast<uint32_t>(LoadI32(p + 4))));
}

} // namespace

int SycLoadResources(const char* name) {
    // Clearing first means that a failed or absent file leaves the built-in directory and no
    // table, not those of an earlier load.
    SycResetResources();
    if (name == nullptr || *name == 0) name = SYC_RSRC_DEFAULT_NAME;
    SycStad entry = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, name, SYC_DEFAULT_DATA_DIR, nullptr);
    if (!entry) return 1; // no resource file: every look-up answers nothing
    if (!SycLoadStad(ReadResourceFile, 0, entry, nullptr)) {
        SycMessage(SYC_PERTE_CANAL, "Impossible read of ressources file %s\n", name);
        return 0;
    }
    g_entry = entry;
    // The text is copied into the string because the header's value lies in the zone and goes away
    // with it.
    if (const char* dir = HeaderValue()) g_defaultDir = dir;
    return 1;
}

bool SycResourcesLoader(const SykOptions& opts) {
    return SycLoadResources(opts.resources.c_str()) == 1;
}

const char* GetResourceList(char* dirOut, std::span<const char* const> parts) {
    // The directory is filled in before the key is looked at, so the caller receives it even when
    // the result is null.
    if (dirOut != nullptr) {
        const char* dir = SycStaticImageDir();
        if (dir == nullptr || *dir == 0) dir = g_defaultDir.c_str();
        std::snprintf(dirOut, SYC_PATH_MAX, "%s", dir);
    }
    std::string key;
    // {"Syc", "VoxDsc"} becomes "Syc.VoxDsc". With no parts the key stays empty and matches the
    // header, the first entry of the chain, whose value is the directory.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) key += '.';
        key += parts[i];
    }
    if (key.size() > static_cast<size_t>(SYC_RSRC_KEY_MAX)) {
        SYC_WHERE(nullptr);
        SycMessage(SYC_ATTENTION, "Ressource request for too much long properties list\n");
        return nullptr;
    }
    // Without this check the walk would follow offsets into a zone that may already have been
    // released.
    if (!StadEntryAlive(g_entry)) return nullptr;
    const int zone = g_entry.zone();
    for (uint32_t e = g_entry.handle(); e != 0;) {
        const uint8_t* p = SycStaticPtr(zone, e);
        const char* k = reinterpret_cast<const char*>(SycStaticPtr(zone, LoadI32(p)));
        if (key == k) return reinterpret_cast<const char*>(SycStaticPtr(zone, LoadI32(p + 4)));
        e = static_cast<uint32_t>(LoadI32(p + 8));
    }
    return nullptr;
}

const char* GetResource(char* dirOut, ...) {
    std::vector<const char*> parts;
    va_list ap;
    va_start(ap, dirOut);
    // The closing null must have pointer type, as nullptr has; a plain 0 would be passed as an int
    // and could be misread here.
    while (const char* part = va_arg(ap, const char*))
        parts.push_back(part);
    va_end(ap);
    return GetResourceList(dirOut, parts);
}

const char* SycResourceDir() {
    const char* dir = SycStaticImageDir();
    return dir != nullptr && *dir ? dir : g_defaultDir.c_str();
}

void SycResetResources() {
    g_entry = SycStad();
    g_defaultDir = SYC_DEFAULT_DATA_DIR;
}
