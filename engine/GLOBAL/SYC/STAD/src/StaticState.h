// Internal state of the static data, shared by the zone allocator and image
// file (SycStaticZone.cpp) and the access entries (SycStad.cpp). One copy
// per engine process, used by the synthesis thread only.
//
// Address layout: one reserved range per run. Build mode: zone 0 then zone
// 1, read-write. Plain mode: two arenas (heap blocks of zones 0 and 1).
// Mapped mode: the image file, then the two arenas. Every zone base lies at
// or before its arena, so the offset of a heap block is positive and below
// 4 GiB.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "stad/SycStatic.h"

namespace stad_detail {

constexpr size_t kArenaReserve = size_t{1} << 30; // address range per arena
constexpr size_t kArenaChunk = size_t{1} << 20;   // committed at a time
constexpr uint32_t kArenaStart = 16;              // offset 0 stays "nothing"

// Address range in which a zone's heap blocks are placed.
struct Arena {
    uint8_t* start = nullptr;
    size_t committed = 0;
    size_t top = kArenaStart;
    size_t touched = kArenaStart; // never handed out above this: still zero
};

struct Record {
    uint32_t offset;
    uint32_t size;
    bool file = false;   // a file is mapped in place in the block,
    uint32_t fileAt = 0; // from this many bytes in
};

struct Zone {
    uint8_t* base = nullptr;
    uint32_t imageSize = 0;  // mapped: the zone's bytes in the image
    uint32_t fill = 0;       // build: next free offset
    uint32_t limit = 0;      // build: zone size
    uint32_t imageChain = 0; // mapped: the chain head stored in the image
    Arena arena;
    std::vector<Record> records;
    uint32_t chain = 0; // offset of the first access entry
};

struct State {
    SycStaticMode mode = SycStaticMode::None;
    Zone zones[SYC_ZONES];
    uint8_t* region = nullptr; // the reserved range
    size_t regionSize = 0;
    int imageFd = -1;
    std::string buildName;
    std::string imagePath;
    std::string imageDir;
    std::vector<FILE*> streams; // stream handles: slot index + 1
};

State& S();

inline uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline bool ValidZone(int zone) {
    return zone >= 0 && zone < SYC_ZONES;
}

// Closes the open descriptors and streams of a zone's entries and unloads
// the loaded ones (entries of the image are left alone).
void ReleaseEntries(int zone);
// Closes an open descriptor or stream entry without a trace; state 3.
void CloseOpenEntry(SycStad entry);
// Forgets every stream slot (after the entries are closed).
void CloseStreams();

} // namespace stad_detail
