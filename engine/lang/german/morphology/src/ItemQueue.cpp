// The shared item queue of the German sentence tasks (see ItemQueue.h).
#include "dmor/ItemQueue.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/german/morphology/ItemQueue.cpp"

namespace dmor {

void NodeList::append(ItemNode* n) {
    n->next = nullptr;
    if (tail != nullptr)
        tail->next = n;
    else
        head = n;
    tail = n;
}

ItemNode* NodeList::pop() {
    ItemNode* n = head;
    if (n == nullptr) return nullptr;
    head = n->next;
    if (head == nullptr) tail = nullptr;
    n->next = nullptr;
    return n;
}

// Deletes just the free list, so nodes still in `input` or `out` have to be recycled through clear
// before the queue goes.
ItemQueue::~ItemQueue() {
    while (free_ != nullptr) {
        ItemNode* n = free_;
        free_ = n->next;
        delete n;
    }
}

// A reused node keeps its old `hlp` bytes; hlpLength = 0 is what marks them as void, so readers
// have to go by that length.
ItemNode* ItemQueue::take() {
    ItemNode* n = free_;
    if (n != nullptr) {
        free_ = n->next;
    } else {
        n = new (std::nothrow) ItemNode;
        if (n == nullptr) {
            SycMessage(SYC_ERREUR_FATALE, "storage overflow in item buffering\n");
            return nullptr;
        }
    }
    n->next = nullptr;
    n->item = SycItem{};
    n->hlpLength = 0;
    n->wordKind = n->firstWordEnd = n->index = n->question = 0;
    return n;
}

// Pass `release` as false once the payload has been handed on, as next() does after SycPut;
// otherwise it would be released a second time.
void ItemQueue::recycle(SykTask* task, ItemNode* n, bool release) {
    if (release) SycRelease(task, &n->item);
    n->item = SycItem{};
    n->next = free_;
    free_ = n;
}

// Takes over the payload whatever the result: without a node the item is released here, so the
// caller must not release it after a false.
bool ItemQueue::output(SykTask* task, const SycItem& item) {
    ItemNode* n = take();
    if (n == nullptr) {
        SycItem lost = item;
        SycRelease(task, &lost);
        return false;
    }
    n->item = item;
    out.append(n);
    return true;
}

bool ItemQueue::outputText(SykTask* task, int kind, const char* text, int length) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.length = static_cast<int16_t>(length);
    if (length == 0) return output(task, it);
    if (SycTake(task, &it) < 0 || it.data == nullptr) {
        SycMessage(SYC_ERREUR_FATALE, "storage overflow in item buffering\n");
        return false;
    }
    std::memcpy(it.data, text, static_cast<size_t>(length));
    return output(task, it);
}

// While an ending item is pending, no new input is read, so the next sentence cannot overtake this
// one. With two queued items, the first two calls send one each and return SYC_NOP, the third
// returns the ending item, and the fourth reads from SycGet again.
SycItem ItemQueue::next(SykTask* task) {
    if (!pending_) return SycGet(task);
    if (ItemNode* n = out.pop()) {
        SycPut(task, &n->item);
        recycle(task, n, false);
        SycItem nop;
        nop.kind = SYC_NOP;
        return nop;
    }
    pending_ = false;
    SycItem it = pendingItem_;
    pendingItem_ = SycItem{};
    return it;
}

void ItemQueue::setPending(SykTask* task, const SycItem& item) {
    pendingItem_ = item;
    // The item has to outlast the current turn, so a payload that has a length but no data yet is
    // fetched now.
    if (pendingItem_.length != 0 && pendingItem_.data == nullptr) SycKeep(task, &pendingItem_);
    pending_ = true;
}

void ItemQueue::clear(SykTask* task, bool freeNodes) {
    // The lists are emptied first because recycle moves their nodes to the free list, where the
    // loop below can delete them too.
    for (NodeList* l : {&input, &out})
        while (ItemNode* n = l->pop())
            recycle(task, n, true);
    if (pending_) SycRelease(task, &pendingItem_);
    pending_ = false;
    pendingItem_ = SycItem{};
    if (freeNodes)
        while (free_ != nullptr) {
            ItemNode* n = free_;
            free_ = n->next;
            delete n;
        }
}

void PassOn(SykTask* task, SycItem& item) {
    // If the payload cannot be kept, the item is reported and not sent.
    if (item.length != 0 && item.data == nullptr && SycKeep(task, &item) < 0) {
        SYC_WHERE(task);
        SycMessage(SYC_PERTE_CANAL, "ERREUR SycKeep\n");
        return;
    }
    SycPut(task, &item);
}

} // namespace dmor
