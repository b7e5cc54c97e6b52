// Little-endian 32-bit fields of the application layer's records in static
// data (resource entries, voice records, the channel description). Records
// there are read and written field by field at explicit offsets so that an
// image is the same bytes on every host. Also the check that an access
// entry kept by a loader still exists (zone 1 is released after init).
// Internal to sonaro::appl.
#pragma once

#include <cstdint>

#include "stad/SycStatic.h"

inline int32_t LoadI32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreI32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// True while `entry` is still an entry of its zone's chain with data: after
// the zone is released its records are gone and must not be read.
inline bool StadEntryAlive(SycStad entry) {
    if (!entry || SycStaticBase(entry.zone()) == nullptr) return false;
    for (SycStad e = SycStadFirst(entry.zone()); e; e = e.next())
        if (e == entry) return e.handle() != 0;
    return false;
}
