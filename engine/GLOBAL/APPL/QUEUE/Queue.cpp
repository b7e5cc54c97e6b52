// The item queue of look-ahead tasks: a singly linked list of entries, each
// a copy of one item that owns its payload.
#include "APPL/QUEUE/Queue.h"

#include <cstring>
#include <new>

#include "syk/SycMessage.h"

#define SYC_SOURCE "GLOBAL/APPL/QUEUE"

namespace {

void ReportNoMemory(SykTask* task) {
    SYC_WHERE(task);
    SycMessage(SYC_PERTE_CANAL,
               "erreur malloc: un 'wait' entrant dans une file d'attente dans QUEUE\n");
}

// Writes the entry's item; a payload the put did not take (a stopped
// output) is released rather than lost.
void PutEntry(SykTask* task, SycQueueEntry* entry) {
    SycPut(task, &entry->item);
    if (entry->item.length < 0 && entry->item.data != nullptr) SycRelease(task, &entry->item);
    QueueFreeEntry(entry);
}

} // namespace

SycQueue* QueueInit(SycQueue* queue) {
    queue->first = nullptr;
    queue->last = nullptr;
    return queue;
}

int QueueAdd(SycQueue* queue, SykTask* task, SycItem* item) {
    if (item->length != 0 && item->data == nullptr && SycKeep(task, item) < 0) return 0;
    if (item->length > 0 && item->data != nullptr) {
        // Someone else's buffer: the queue keeps a copy of its own.
        SycItem copy = *item;
        if (SycTake(task, &copy) < 0) return 0;
        std::memcpy(copy.data, item->data, static_cast<size_t>(item->length));
        *item = copy;
    }
    auto* entry = new (std::nothrow) SycQueueEntry;
    if (entry == nullptr) {
        ReportNoMemory(task);
        return 0;
    }
    entry->item = *item;
    entry->next = nullptr;
    if (queue->last == nullptr)
        queue->first = entry;
    else
        queue->last->next = entry;
    queue->last = entry;
    item->length = 0;
    item->data = nullptr;
    return 1;
}

SycQueueEntry* QueueGet(SycQueue* queue) {
    SycQueueEntry* entry = queue->first;
    if (entry == nullptr) return nullptr;
    queue->first = entry->next;
    if (queue->first == nullptr) queue->last = nullptr;
    entry->next = nullptr;
    return entry;
}

void QueueFreeEntry(SycQueueEntry* entry) {
    delete entry;
}

void QueueDiscard(SycQueue* queue, SykTask* task) {
    while (SycQueueEntry* entry = QueueGet(queue)) {
        SycRelease(task, &entry->item);
        QueueFreeEntry(entry);
    }
}

void QueuePutAll(SycQueue* queue, SykTask* task) {
    while (SycQueueEntry* entry = QueueGet(queue))
        PutEntry(task, entry);
}

void QueuePutFirst(SycQueue* queue, SykTask* task) {
    if (SycQueueEntry* entry = QueueGet(queue)) PutEntry(task, entry);
}
