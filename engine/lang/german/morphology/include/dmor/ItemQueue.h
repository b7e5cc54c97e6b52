// The item queue the German sentence tasks share (dmor, dpar, dpro): an input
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

#include "syk/SycMessage.h"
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

// A SYC_SGM from here on ends the sentence.
constexpr int32_t kSentenceMark = 3145728;

// The exec loop of the German sentence tasks: items come through the
// queue's pacing; SYC_NULL is noted and SYC_NOP dropped; SYC_FLUSH, SYC_NIP,
// SYC_FIN and a sentence mark end the sentence (`endSentence(item)`), as a
// voice change does, which takes effect (`setVoice`) once the end lets it
// through; every other item is buffered (`buffer(item)`), its payload read
// in first. Returns the task's status when the channel leaves; `where` is
// the task's message location.
template <class EndSentence, class Buffer, class SetVoice>
int SentenceGo(SykTask* t, const char* where, ItemQueue& queue, EndSentence endSentence,
               Buffer buffer, SetVoice setVoice) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = queue.next(t);
            const bool mark = it.kind == SYC_SGM && static_cast<int32_t>(it.value) >= kSentenceMark;
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
            } else if (it.kind == SYC_NOP) {
                SycRelease(t, &it);
            } else if (it.kind == SYC_VOX) {
                const int32_t voice = static_cast<int32_t>(it.value);
                if (endSentence(it)) setVoice(voice);
            } else if (it.kind == SYC_FLUSH || it.kind == SYC_NIP || mark ||
                       it.kind == SYC_FIN) {
                endSentence(it);
            } else {
                if (it.length != 0 && it.data == nullptr && SycKeep(t, &it) < 0) {
                    SycMessageWhere(t, where, __LINE__);
                    SycMessage(SYC_ERREUR_FATALE, "storage overflow in item buffering\n");
                    break;
                }
                buffer(it);
            }
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SycMessageWhere(t, where, __LINE__);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

} // namespace dmor
