// SycItemRing: the in-memory ring that joins two tasks of a channel. The
// writer's SycPut puts, the reader's SycGet gets; both run on the synthesis
// thread.
//
// Invariants: 1,800 slots, cursors start at 0; a put that would land on the
// read cursor fails, so at most 1,799 items are held. Items in the ring
// carry a positive length and a malloc'd block the ring owns (or length 0
// and an inline value). The slot last got keeps its payload until the next
// get, so the current item can be looked at again.
#pragma once

#include <cstdint>

#include "syk/SycItem.h"

constexpr int SYC_GO_MAX_ITEM = 1800;
constexpr int SYC_RING_NEAR_FULL = 1500;
constexpr int SYC_RING_LOW = 300;

class SycItemRing {
  public:
    SycItemRing() = default;
    ~SycItemRing();
    SycItemRing(const SycItemRing&) = delete;
    SycItemRing& operator=(const SycItemRing&) = delete;

    // Puts an item (its block passes to the ring). False when full;
    // *nearFull tells whether the count after the put is 1,500 or more.
    bool put(const SycItem& item, bool* nearFull);
    // The next item, or an empty one when the ring is empty; *low tells
    // whether the count after the get is below 300.
    SycItem get(bool* low);
    // The slot last got (its payload still held by the ring).
    SycItem& current() { return slots_[read_]; }
    int count() const { return (write_ - read_ + SYC_GO_MAX_ITEM) % SYC_GO_MAX_ITEM; }
    // Frees the current slot's payload (the item was dropped).
    void dropCurrent();
    // The reader took the current payload's block (SycKeep).
    void releaseCurrent();
    // Takes and frees every remaining item, and a current payload still held.
    void clear();

  private:
    SycItem slots_[SYC_GO_MAX_ITEM];
    int write_ = 0;
    int read_ = 0;
    bool held_ = false; // the current slot still owns its block
};
