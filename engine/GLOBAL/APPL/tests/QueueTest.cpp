// Tests of the item queue on a hand-wired chain upstream -> task -> down:
// order through QueuePutAll, payloads that were still pending when queued,
// a caller's buffer copied, the empty-queue transitions, and discarding
// (the sanitizer checks that nothing leaks).
#include "ItemChain.h"

#include <cstring>
#include <string>

#include "APPL/QUEUE/Queue.h"

namespace {

// Runs a queue between the tasks of the chain: items put by up_ are fetched from task_ and queued,
// then written through task_ to down_, where TakeDown reads them. Each test calls QueueInit before
// it uses the queue and leaves the queue empty at the end, by writing the items out or discarding
// them. In an empty queue both first and last are null; with one entry they are equal.
class QueueChain : public ItemChain {
  protected:
    SycQueue queue_;
};

TEST_F(QueueChain, PendingPayloadsComeOutInOrder) {
    PutText(&up_, "alpha");
    PutInline(&up_, SYC_SIL, 200);
    PutText(&up_, "beta");
    QueueInit(&queue_);
    for (int i = 0; i < 3; ++i) {
        SycItem it = SycGet(&task_);
        ASSERT_NE(it.kind, SYC_NULL);
        // The item must be queued before the next SycGet, while its payload can still be taken
        // from the input.
        ASSERT_EQ(QueueAdd(&queue_, &task_, &it), 1);
        EXPECT_EQ(it.data, nullptr); // the payload went to the queue
    }
    // The input has moved on past every queued item.
    EXPECT_EQ(SycGet(&task_).kind, SYC_NULL);
    QueuePutAll(&queue_, &task_);
    EXPECT_EQ(queue_.first, nullptr);
    EXPECT_EQ(queue_.last, nullptr);
    EXPECT_EQ(TakeDown(), "1:alpha");
    // 43 is the number of SYC_SIL; an item without payload travels by its value alone.
    EXPECT_EQ(TakeDown(), "43=200");
    EXPECT_EQ(TakeDown(), "1:beta");
    EXPECT_EQ(TakeDown(), "empty");
}

TEST_F(QueueChain, PutFirstWritesOneItem) {
    QueueInit(&queue_);
    QueuePutFirst(&queue_, &task_); // empty: nothing
    for (uint32_t v : {1u, 2u}) {
        SycItem it;
        it.kind = SYC_SIL;
        it.value = v;
        ASSERT_EQ(QueueAdd(&queue_, &task_, &it), 1);
    }
    QueuePutFirst(&queue_, &task_);
    EXPECT_EQ(TakeDown(), "43=1");
    EXPECT_EQ(TakeDown(), "empty");
    ASSERT_NE(queue_.first, nullptr);
    // Equal ends show that exactly one entry, the second, is left.
    EXPECT_EQ(queue_.first, queue_.last);
    QueueDiscard(&queue_, &task_);
    EXPECT_EQ(queue_.first, nullptr);
}

TEST_F(QueueChain, CallersBufferIsCopied) {
    char buffer[] = "mine";
    SycItem it;
    it.kind = SYC_WORD;
    it.length = 4;
    it.data = reinterpret_cast<uint8_t*>(buffer);
    QueueInit(&queue_);
    ASSERT_EQ(QueueAdd(&queue_, &task_, &it), 1);
    // Had the queue kept the caller's pointer, down_ would now receive "gone".
    std::memcpy(buffer, "gone", 4);
    QueuePutAll(&queue_, &task_);
    EXPECT_EQ(TakeDown(), "26:mine");
}

TEST_F(QueueChain, EmptyQueueTransitions) {
    QueueInit(&queue_);
    EXPECT_EQ(QueueGet(&queue_), nullptr);
    EXPECT_EQ(queue_.first, nullptr);
    EXPECT_EQ(queue_.last, nullptr);
    SycItem a;
    a.kind = SYC_SIL;
    a.value = 5;
    ASSERT_EQ(QueueAdd(&queue_, &task_, &a), 1);
    // The entry is unlinked and passes to the caller, who has to free it with QueueFreeEntry.
    SycQueueEntry* e = QueueGet(&queue_);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->item.value, 5u);
    EXPECT_EQ(queue_.first, nullptr);
    EXPECT_EQ(queue_.last, nullptr);
    QueueFreeEntry(e);
    SycItem b;
    b.kind = SYC_SIL;
    // Adding after the queue has run empty must set both ends anew; a stale last would link the
    // entry to a freed one.
    ASSERT_EQ(QueueAdd(&queue_, &task_, &b), 1);
    EXPECT_NE(queue_.first, nullptr);
    EXPECT_EQ(queue_.first, queue_.last);
    QueueDiscard(&queue_, &task_);
}

TEST_F(QueueChain, DiscardFreesOwnedPayloads) {
    PutText(&up_, "one");
    PutText(&up_, "two");
    QueueInit(&queue_);
    for (int i = 0; i < 2; ++i) {
        SycItem it = SycGet(&task_);
        ASSERT_EQ(QueueAdd(&queue_, &task_, &it), 1);
    }
    QueueDiscard(&queue_, &task_);
    EXPECT_EQ(queue_.first, nullptr);
    // Discarded items are not written downstream.
    EXPECT_EQ(TakeDown(), "empty");
}

} // namespace
