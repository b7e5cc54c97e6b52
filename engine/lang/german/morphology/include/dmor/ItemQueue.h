// The item queue the German sentence tasks share (dmor, dpar): an input
// queue of the buffered items of the current sentence, an output queue of
// items ready to go, a free list of nodes, and the pending ending item
// that waits while output is queued.
//
// Pacing: while an item is pending, each turn of a task's exec loop sends
// one item of the output queue and gets SYC_NOP to drop; once the output
// queue is empty the turn gets the pending item back, so the loop ends the
// sentence a second time with nothing queued and the item goes out.
// Invariants: a node is on exactly one of the three lists; a queued item
// owns its payload or has none; a sent item's payload went with SycPut.
#pragma once

#include <cstdint>

#include "syk/SykTask.h"

namespace dmor {

constexpr int kHlpCopyMax = 796; // an HlpItem

struct ItemNode {
    ItemNode* next = nullptr;
    SycItem item{};
    // dmor: a copy of a SYC_GER_HLP payload.
    uint8_t hlp[kHlpCopyMax] = {};
    int hlpLength = 0;
    // dpar: the morphology item's classification.
    int wordKind = 0;
    int firstWordEnd = 0;
    int index = 0;
    int question = 0;
};

struct NodeList {
    ItemNode* head = nullptr;
    ItemNode* tail = nullptr;
    bool empty() const { return head == nullptr; }
    void append(ItemNode* n);
    ItemNode* pop();
};

class ItemQueue {
  public:
    ItemQueue() = default;
    ~ItemQueue();
    ItemQueue(const ItemQueue&) = delete;
    ItemQueue& operator=(const ItemQueue&) = delete;

    // A clean node (free list first); null after "storage overflow in
    // item buffering\n" when none can be had.
    ItemNode* take();
    // Back to the free list; `release` releases its item's payload first.
    void recycle(SykTask* task, ItemNode* n, bool release);
    // Queues an item for output (the queue owns its payload from now on);
    // false when no node could be had (the item is released).
    bool output(SykTask* task, const SycItem& item);
    // Queues text as an item of `kind` for output.
    bool outputText(SykTask* task, int kind, const char* text, int length);

    bool bothEmpty() const { return input.empty() && out.empty(); }
    // The next item for the exec loop: the pacing above, else SycGet.
    SycItem next(SykTask* task);
    // Makes `item` wait (its payload read in first).
    void setPending(SykTask* task, const SycItem& item);

    // Releases every queued item and the pending one; frees the free list
    // when `freeNodes`.
    void clear(SykTask* task, bool freeNodes);

    NodeList input, out;

  private:
    ItemNode* free_ = nullptr;
    bool pending_ = false;
    SycItem pendingItem_{};
};

// Sends an item whose payload is still in the stream, read in first.
void PassOn(SykTask* task, SycItem& item);

} // namespace dmor
