// SycQueue: a first-in first-out list of items that a task holds back while
// it looks ahead (the abbreviations task gathering the words of a possible
// abbreviation, the user exceptions task matching multi-word entries), and
// later writes on or drops.
//
// Invariants: first and last are both null or both set; a queued item owns
// its payload (negative length) or has none (length 0). The queue owns its
// entries; a payload passes to whoever takes its entry out. One queue
// belongs to one task, on the synthesis thread.
#pragma once

#include "syk/SykTask.h"

struct SycQueueEntry {
    SycItem item;
    SycQueueEntry* next = nullptr;
};

struct SycQueue {
    SycQueueEntry* first = nullptr;
    SycQueueEntry* last = nullptr;
};

// Empties the queue (does not free entries); returns it.
SycQueue* QueueInit(SycQueue* queue);
// Appends a copy of *item. A payload still pending in the input stream is
// read first into a block the item owns (SycKeep), and a payload that
// belongs to someone else is copied, so the queued item owns what it
// carries. The payload then belongs to the queue and *item is left without
// it (length 0, data null; kind and value kept). Returns 1, or 0 after a
// level-4 report when no entry (or payload) could be had; *item then stays
// with the caller.
int QueueAdd(SycQueue* queue, SykTask* task, SycItem* item);
// Unlinks and returns the first entry, or null; the caller frees it with
// QueueFreeEntry after taking its item.
SycQueueEntry* QueueGet(SycQueue* queue);
void QueueFreeEntry(SycQueueEntry* entry);
// Releases every item (SycRelease) and frees every entry.
void QueueDiscard(SycQueue* queue, SykTask* task);
// Writes every item on the task's output (SycPut), in order, and frees the
// entries.
void QueuePutAll(SycQueue* queue, SykTask* task);
// The same for the first entry only, when there is one.
void QueuePutFirst(SycQueue* queue, SykTask* task);
