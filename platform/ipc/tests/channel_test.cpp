// Channel between two threads of one process: posts, sends with their
// replies and time-outs, WM_COPYDATA blocks across fragment boundaries,
// descriptor passing, hang-up, and the injected faults.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>
#include <chrono>
#include <thread>

#include "platform/ipc/channel.h"
#include "platform/ipc/mapping.h"
#include "platform/ipc/messages.h"

namespace platform::ipc {
namespace {

using namespace std::chrono;

// Exercises channels over socket pairs inside one process. Some tests adopt both ends and drive
// one from the test thread, with a helper thread serving the other where a reply is needed; others
// keep one end as a raw descriptor, to count datagrams or to write malformed ones. A send that is
// to succeed needs its answerer running meanwhile. Helper threads capture locals by reference, so
// they are joined before those locals go away, and a loop that receives without limit must first
// be ended by shutting the channel down.
struct Pair {
    std::unique_ptr<Channel> a, b;
};

// Uses EXPECT because a gtest ASSERT returns without a value, which only a void function permits.
// SOCK_SEQPACKET keeps datagram boundaries, so one write is one read at the other end.
Pair make_pair() {
    int sv[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
    auto a = Channel::adopt(UniqueFd(sv[0]));
    auto b = Channel::adopt(UniqueFd(sv[1]));
    EXPECT_TRUE(a.ok() && b.ok());
    return {std::move(a.value), std::move(b.value)};
}

// Answers every send with wparam + lparam + the block's byte sum until the
// channel hangs up.
std::thread answerer(Channel& ch) {
    // The thread holds a reference to the channel, so the caller must join it before the Pair is
    // destroyed.
    return std::thread([&ch] {
        Message m;
        while (ch.receive(m, -1) == Status::Ok) {
            std::int64_t sum = 0;
            for (auto b : m.data)
                sum += std::to_integer<int>(b);
            ch.reply(m, m.wparam + m.lparam + sum);
        }
    });
}

TEST(Channel, PostArrivesWithItsFields) {
    auto p = make_pair();
    // A negative wparam and an lparam wider than 32 bits would show a lost sign or a truncated
    // field.
    ASSERT_EQ(p.a->post(77, 1287, -5, 0x7FFFFFFF12345678), Status::Ok);
    Message m;
    ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
    EXPECT_EQ(m.target, 77u);
    EXPECT_EQ(m.message, 1287u);
    EXPECT_EQ(m.wparam, -5);
    EXPECT_EQ(m.lparam, 0x7FFFFFFF12345678);
    EXPECT_FALSE(m.wants_reply());
    // A second receive finds nothing, so the one post was delivered once.
    EXPECT_EQ(p.b->receive(m, 50), Status::TimedOut);
}

TEST(Channel, PostsKeepTheirOrder) {
    auto p = make_pair();
    // Every post is written before the first receive on this same thread, so posting must not
    // depend on the peer taking messages.
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(p.a->post(0, 1283, i, 0), Status::Ok);
    for (int i = 0; i < 500; ++i) {
        Message m;
        ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
        ASSERT_EQ(m.wparam, i);
    }
}

TEST(Channel, SendGetsItsReply) {
    auto p = make_pair();
    auto t = answerer(*p.b);
    auto r = p.a->send(5, 1157, 30, 12, 1000);
    ASSERT_TRUE(r.ok()) << status_name(r.status);
    EXPECT_EQ(r.value, 42);
    // Ends the answerer's unlimited receive; without it the join below would wait for ever.
    p.a->shut_down();
    t.join();
}

TEST(Channel, ConcurrentSendsEachGetTheirOwnReply) {
    auto p = make_pair();
    auto t = answerer(*p.b);
    std::atomic<int> wrong{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < 4; ++s)
        senders.emplace_back([&, s] {
            for (int i = 0; i < 100; ++i) {
                // Each sum is unique because i stays below 1000: sender 2 at turn 37 expects 2037,
                // so a reply handed to another sender is counted as wrong.
                auto r = p.a->send(0, 1141, s * 1000, i, 2000);
                if (!r.ok() || r.value != s * 1000 + i) ++wrong;
            }
        });
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(wrong, 0);
    p.a->shut_down();
    t.join();
}

class CopyDataSize : public testing::TestWithParam<std::size_t> {};

TEST_P(CopyDataSize, BlockArrivesWholeWithItsKind) {
    auto p = make_pair();
    std::vector<std::byte> block(GetParam());
    // Neighbouring bytes differ and the pattern repeats only after 256 (3, 10, 17 and so on), so
    // lost, shifted or repeated bytes generally show in the comparison.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = std::byte((i * 7 + 3) & 0xFF);
    // Receiving happens on a second thread because copy_data blocks this one until the reply
    // comes.
    std::thread t([&] {
        Message m;
        ASSERT_EQ(p.b->receive(m, 2000), Status::Ok);
        EXPECT_EQ(m.message, kWmCopyData);
        EXPECT_EQ(m.lparam, 4);
        EXPECT_EQ(m.data, block);
        p.b->reply(m, static_cast<std::int64_t>(m.data.size()));
    });
    auto r = p.a->copy_data(9, 4, block, 2000);
    // Joined before the ASSERT: a failed ASSERT returns at once, and destroying a thread that is
    // still joinable terminates the program.
    t.join();
    ASSERT_TRUE(r.ok()) << status_name(r.status);
    EXPECT_EQ(r.value, static_cast<std::int64_t>(block.size()));
}

// The sizes sit on the fragment limits: nothing, one byte, a small block, exactly one full frame,
// one byte more, which needs a second fragment, and three full frames with 17 bytes left for a
// fourth.
INSTANTIATE_TEST_SUITE_P(Sizes, CopyDataSize,
                         testing::Values(0, 1, 28, kMaxFramePayload, kMaxFramePayload + 1,
                                         3 * kMaxFramePayload + 17));

// Posted records between sent blocks arrive in the order they were written,
// and a posted record wants no reply.
TEST(Channel, PostedBlocksKeepTheirPlaceAmongSentOnes) {
    auto p = make_pair();
    std::vector<std::int64_t> kinds;
    std::thread t([&] {
        Message m;
        // The loop ends when the sender shuts down, since receive then stops returning Ok.
        while (p.b->receive(m, 2000) == Status::Ok) {
            kinds.push_back(m.lparam);
            // Kind 1 is the one sent with copy_data; kinds 4 and 5 are posted, so they must not
            // ask for a reply.
            EXPECT_EQ(m.wants_reply(), m.lparam == 1);
            EXPECT_EQ(m.data.size(), m.lparam == 1 ? 640u : 28u);
            p.b->reply(m, 1);
        }
    });
    const std::vector<std::byte> samples(640), record(28);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(p.a->post_copy_data(9, 4, record), Status::Ok);
        ASSERT_EQ(p.a->post_copy_data(9, 5, record), Status::Ok);
        // Waits for its reply, so each round of three has been received before the next begins.
        ASSERT_TRUE(p.a->copy_data(9, 1, samples, 2000).ok());
    }
    p.a->shut_down();
    t.join();
    // 50 rounds of three messages. The vector needs no lock because the thread that filled it has
    // been joined.
    ASSERT_EQ(kinds.size(), 150u);
    // Each round repeats the order of the calls above: index 0 is kind 4, index 1 kind 5, index 2
    // kind 1, index 3 kind 4 again.
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], i % 3 == 0 ? 4 : i % 3 == 1 ? 5 : 1) << i;
}

// Small posted records travel in batches: thousands of them take a few
// datagrams, arrive whole and in order, and wait for the next message or a
// flush, never for ever.
TEST(Channel, PostedRecordsGoInFewDatagramsInOrderBeforeTheNextMessage) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
    auto a = Channel::adopt(UniqueFd(sv[0]));
    ASSERT_TRUE(a.ok());
    // This end is not adopted, so the test sees the datagrams themselves rather than the messages
    // a Channel would unpack from them.
    UniqueFd raw(sv[1]);
    constexpr int kRecords = 3000;
    // The raw datagrams, read while the records are written: batches, then
    // the post.
    int datagrams = 0, records = 0;
    // Reading has to go on during the writes, or a full socket buffer could hold up the writer
    // before the closing post is sent.
    std::thread reader([&] {
        // One byte more than the largest frame: recv silently cuts a datagram to the buffer, so an
        // oversized one would otherwise look like one of legal size.
        std::vector<std::byte> buf(kMaxFrameSize + 1);
        for (;;) {
            const ssize_t n = ::recv(raw.get(), buf.data(), buf.size(), 0);
            ASSERT_GT(n, 0);
            ++datagrams;
            FrameHeader h;
            ASSERT_EQ(decode_frame_header({buf.data(), static_cast<std::size_t>(n)}, h),
                      Status::Ok);
            // The post is written last, so meeting it ends the reader; a record still queued at
            // that point would be missing from the count checked after the join.
            if (h.type == FrameType::Post) {
                EXPECT_EQ(h.message, 1283u);
                return;
            }
            ASSERT_EQ(h.type, FrameType::Batch);
            std::span<const std::byte> payload(buf.data() + kFrameHeaderSize,
                                               static_cast<std::size_t>(n) - kFrameHeaderSize);
            // Decoding sets next to the start of the following frame, so the walk ends when the
            // last frame finishes exactly at the end of the payload.
            for (std::size_t at = 0, next = 0; at < payload.size(); at = next, ++records) {
                FrameHeader r;
                ASSERT_EQ(decode_batched_frame(payload, at, r, next), Status::Ok);
                EXPECT_EQ(r.message, kWmCopyData);
                // The record number travels both as wparam and in the first four payload bytes, so
                // a header paired with another record's payload is noticed.
                EXPECT_EQ(r.wparam, records);
                EXPECT_EQ(r.lparam, 5);
                ASSERT_EQ(r.total, 28u);
                EXPECT_EQ(get_u32(payload.data() + at + kFrameHeaderSize),
                          static_cast<std::uint32_t>(records));
            }
        }
    });
    for (int i = 0; i < kRecords; ++i) {
        std::array<std::byte, 28> rec{};
        put_u32(rec.data(), static_cast<std::uint32_t>(i));
        ASSERT_EQ(a.value->post_copy_data(9, 5, rec, i), Status::Ok);
    }
    // An ordinary post has to push the queued records out ahead of itself; no flush is called
    // here.
    ASSERT_EQ(a.value->post(0, 1283, 1, 2), Status::Ok);
    // The two counters are plain ints written by the reader, so they may be read only after this
    // join.
    reader.join();
    EXPECT_EQ(records, kRecords);
    // The bound is 204000 bytes at 68 a record, divided by the frame payload, with one added for
    // the rounded-off remainder and one for the post.
    EXPECT_LE(datagrams, 1 + kRecords * 68 / static_cast<int>(kMaxFramePayload) + 1);
}

TEST(Channel, QueuedRecordsArriveOnAFlushAndALargerRecordAfterThemKeepsItsPlace) {
    auto p = make_pair();
    // One byte over the batching limit, so this record cannot join the queue.
    const std::vector<std::byte> small(28), large(kMaxBatchedPayload + 1);
    ASSERT_EQ(p.a->post_copy_data(9, 4, small), Status::Ok);
    Message m;
    EXPECT_EQ(p.b->receive(m, 50), Status::TimedOut); // queued
    ASSERT_EQ(p.a->flush_posts(), Status::Ok);
    ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
    EXPECT_EQ(m.lparam, 4);
    EXPECT_FALSE(m.wants_reply());
    ASSERT_EQ(p.a->post_copy_data(9, 5, small), Status::Ok);
    // The larger record must first send out the small one still waiting; the receives below get
    // kind 5 and then 6 without a flush.
    ASSERT_EQ(p.a->post_copy_data(9, 6, large), Status::Ok);
    ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
    EXPECT_EQ(m.lparam, 5);
    ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
    EXPECT_EQ(m.lparam, 6);
    EXPECT_EQ(m.data.size(), large.size());
}

// A block after queued records shares their datagram when it fits there,
// else goes in its own after them; either way it arrives whole and in place.
TEST(Channel, ABlockThatFitsClosesTheBatchInItsDatagram) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
    auto a = Channel::adopt(UniqueFd(sv[0]));
    ASSERT_TRUE(a.ok());
    UniqueFd raw(sv[1]);
    // The fill bytes tell the blocks apart: 1 for records, 2 for the block that fits. The last
    // block takes a whole frame payload, leaving no room beside a queued record.
    const std::vector<std::byte> rec(28, std::byte{1}), fits(30000, std::byte{2}),
        too_big(kMaxFramePayload, std::byte{3});
    ASSERT_EQ(a.value->post_copy_data(9, 4, rec), Status::Ok);
    ASSERT_EQ(a.value->post_copy_data(9, 1, fits), Status::Ok);
    ASSERT_EQ(a.value->post_copy_data(9, 4, rec), Status::Ok);
    ASSERT_EQ(a.value->post_copy_data(9, 1, too_big), Status::Ok);
    // Each datagram as the kinds and sizes of its messages.
    std::vector<std::vector<std::pair<std::int64_t, std::uint32_t>>> got;
    std::vector<std::byte> buf(kMaxFrameSize + 1);
    for (int i = 0; i < 3; ++i) {
        // Does not wait: the block posted last is expected to have sent everything by the time its
        // call returned, so all three datagrams are already in the socket.
        const ssize_t n = ::recv(raw.get(), buf.data(), buf.size(), MSG_DONTWAIT);
        ASSERT_GT(n, 0);
        FrameHeader h;
        ASSERT_EQ(decode_frame_header({buf.data(), static_cast<std::size_t>(n)}, h), Status::Ok);
        got.emplace_back();
        // A message in a datagram of its own is described by the outer header, so its kind and
        // size are taken from there.
        if (h.type != FrameType::Batch) {
            got.back().emplace_back(h.lparam, h.total);
            continue;
        }
        std::span<const std::byte> payload(buf.data() + kFrameHeaderSize,
                                           static_cast<std::size_t>(n) - kFrameHeaderSize);
        for (std::size_t at = 0, next = 0; at < payload.size(); at = next) {
            FrameHeader r;
            ASSERT_EQ(decode_batched_frame(payload, at, r, next), Status::Ok);
            got.back().emplace_back(r.lparam, r.total);
            // Checks the last byte of each payload, which for a 28-byte record is byte 27 after
            // its header; a wrong frame start or length would hit other data.
            const std::byte want = r.lparam == 1 ? std::byte{2} : std::byte{1};
            EXPECT_EQ(payload[at + kFrameHeaderSize + r.total - 1], want);
        }
    }
    using Datagram = std::vector<std::pair<std::int64_t, std::uint32_t>>;
    // The first record shares a datagram with the 30000-byte block, the second goes alone because
    // the full-size block cannot join it, and that block follows.
    EXPECT_EQ(got, (std::vector<Datagram>{{{4, 28}, {1, 30000}},
                                          {{4, 28}},
                                          {{1, static_cast<std::uint32_t>(kMaxFramePayload)}}}));
    EXPECT_LT(::recv(raw.get(), buf.data(), buf.size(), MSG_DONTWAIT), 0); // nothing more
}

// A batch whose frames go wrong part way: the whole ones before the fault
// arrive, the rest is counted once, and the channel goes on.
TEST(Channel, ABatchWithABadFrameDeliversTheFramesBeforeIt) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
    UniqueFd raw(sv[0]);
    auto ch = Channel::adopt(UniqueFd(sv[1]));
    ASSERT_TRUE(ch.ok());
    struct Case {
        const char* what;
        FrameType innerType;
        std::uint32_t innerOffset;
        std::uint32_t claimedTotal; // of the second frame
    };
    // Each row spoils only the second frame: by a type that expects a reply, by an offset that
    // marks a later fragment, or by a length of 5000 where far fewer bytes follow.
    const Case cases[] = {
        {"a send inside", FrameType::Send, 0, 4},
        {"a fragment inside", FrameType::Post, 4, 4},
        {"a frame past the batch's end", FrameType::Post, 0, 5000},
    };
    std::uint64_t bad = 0;
    for (const Case& c : cases) {
        // Room for the outer header is left at the front and filled in last, when the total of the
        // inner frames is known.
        std::vector<std::byte> dg(kFrameHeaderSize);
        auto add = [&](FrameType type, std::uint32_t offset, std::uint32_t total, int message) {
            FrameHeader h{type, 0, 0, static_cast<std::uint32_t>(message), 0, 0, total, offset};
            const std::size_t at = dg.size();
            // Adds four payload bytes whatever total the header claims, which is how the third row
            // overstates its length. The resize may move the buffer, so the span for the header is
            // taken afterwards.
            dg.resize(at + kFrameHeaderSize + 4);
            encode_frame_header(h, std::span<std::byte, kFrameHeaderSize>(dg.data() + at,
                                                                         kFrameHeaderSize));
        };
        add(FrameType::Post, 0, 4, 1);
        add(c.innerType, c.innerOffset, c.claimedTotal, 2);
        // A sound third frame, which must be dropped too: only message 1 arrives, and the next
        // receive times out.
        add(FrameType::Post, 0, 4, 3);
        FrameHeader b;
        b.type = FrameType::Batch;
        b.total = static_cast<std::uint32_t>(dg.size() - kFrameHeaderSize);
        encode_frame_header(b, std::span<std::byte, kFrameHeaderSize>(dg.data(), kFrameHeaderSize));
        ASSERT_EQ(::send(raw.get(), dg.data(), dg.size(), 0), ssize_t(dg.size())) << c.what;
        Message m;
        ASSERT_EQ(ch.value->receive(m, 1000), Status::Ok) << c.what;
        EXPECT_EQ(m.message, 1u) << c.what;
        EXPECT_EQ(ch.value->receive(m, 100), Status::TimedOut) << c.what;
        // One channel serves all rows, so the count has to read 1, 2 and 3 in turn: one per batch,
        // not one per lost frame.
        EXPECT_EQ(ch.value->bad_frames(), ++bad) << c.what;
    }
}

TEST(Channel, OversizedBlockIsRefusedBeforeSending) {
    auto p = make_pair();
    std::vector<std::byte> block(kMaxMessagePayload + 1);
    EXPECT_EQ(p.a->copy_data(0, 1, block, 100).status, Status::TooLarge);
    Message m;
    // The peer receives nothing at all, so the size was checked before any fragment went out.
    EXPECT_EQ(p.b->receive(m, 50), Status::TimedOut);
}

TEST(Channel, SendTimesOutAfterItsTimeOutWhenThePeerDoesNotAnswer) {
    auto p = make_pair();
    auto t0 = steady_clock::now();
    auto r = p.a->send(0, 1142, 0, 0, 300);
    auto elapsed = duration_cast<milliseconds>(steady_clock::now() - t0).count();
    EXPECT_EQ(r.status, Status::TimedOut);
    // The lower bound is exact because a send may not give up early; the upper one leaves room for
    // a slow scheduler.
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 1500);
    // The message did arrive; the peer just never answered it.
    Message m;
    ASSERT_EQ(p.b->receive(m, 100), Status::Ok);
    EXPECT_TRUE(m.wants_reply());
}

TEST(Channel, LateReplyIsDroppedAndDoesNotAnswerTheNextSend) {
    auto p = make_pair();
    EXPECT_EQ(p.a->send(0, 1141, 0, 0, 100).status, Status::TimedOut);
    Message late;
    ASSERT_EQ(p.b->receive(late, 100), Status::Ok);
    // Replying succeeds although the sender has given up. The answer 111 is written before the
    // next send, so it reaches that sender first.
    ASSERT_EQ(p.b->reply(late, 111), Status::Ok);
    std::thread t([&] {
        Message m;
        ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
        p.b->reply(m, 222);
    });
    auto r = p.a->send(0, 1141, 0, 0, 1000);
    t.join();
    ASSERT_TRUE(r.ok());
    // Getting 222 shows that a reply is matched to its own send and not simply handed to whoever
    // waits.
    EXPECT_EQ(r.value, 222);
}

TEST(Channel, DroppedRepliesFaultMakesThePeersSendTimeOut) {
    auto p = make_pair();
    // The fault goes on the answering side; the sender sees nothing but its own time-out.
    p.b->inject_fault({Fault::Kind::DropReplies, 0});
    auto t = answerer(*p.b);
    EXPECT_EQ(p.a->send(0, 1157, 0, 0, 200).status, Status::TimedOut);
    p.a->shut_down();
    t.join();
}

TEST(Channel, HangUpIsReportedToReceiverWaitingSenderAndPoster) {
    auto p = make_pair();
    // Written before the hang-up, so that one message is on its way to the first end when the
    // second closes.
    ASSERT_EQ(p.b->post(0, 1286, 1285, 1), Status::Ok);
    std::thread killer([&] {
        std::this_thread::sleep_for(milliseconds(100));
        // Destroys the peer about 100 ms into the send, while that send is waiting for its reply.
        p.b.reset();
    });
    auto t0 = steady_clock::now();
    auto r = p.a->send(0, 1157, 0, 0, 5000);
    killer.join();
    EXPECT_EQ(r.status, Status::HangUp);
    // Far below the 5000 ms time-out, so the hang-up itself must have woken the sender.
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - t0).count(), 2000);
    // What arrived before the hang-up is still delivered, then the hang-up.
    Message m;
    ASSERT_EQ(p.a->receive(m, 100), Status::Ok);
    EXPECT_EQ(m.message, 1286u);
    EXPECT_EQ(p.a->receive(m, 100), Status::HangUp);
    EXPECT_TRUE(p.a->hung_up());
    EXPECT_EQ(p.a->post(0, 1283, 0, 0), Status::HangUp);
    EXPECT_EQ(p.a->send(0, 1283, 0, 0, 100).status, Status::HangUp);
}

TEST(Channel, ShortWriteIsReportedAndTheNextMessageStillArrives) {
    auto p = make_pair();
    p.a->inject_fault({Fault::Kind::ShortWrite, 20});
    EXPECT_EQ(p.a->post(0, 1283, 1, 0), Status::ShortWrite);
    std::vector<std::byte> block(100, std::byte{9});
    // This cut falls after the header, so 50 of the block's 100 bytes go out behind a header that
    // promises them all.
    p.a->inject_fault({Fault::Kind::ShortWrite, kFrameHeaderSize + 50});
    EXPECT_EQ(p.a->copy_data(0, 1, block, 200).status, Status::ShortWrite);
    ASSERT_EQ(p.a->post(0, 1283, 2, 0), Status::Ok);
    Message m;
    ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
    EXPECT_EQ(m.wparam, 2);
    // One for each cut frame; neither stops the whole post that follows.
    EXPECT_EQ(p.b->bad_frames(), 2u);
}

TEST(Channel, ShortWriteInsideAFragmentedBlockDropsTheWholeBlock) {
    auto p = make_pair();
    // Two full frames and 10 bytes over, so the block needs three fragments.
    std::vector<std::byte> block(2 * kMaxFramePayload + 10, std::byte{1});
    // The fault cuts the first fragment: the receiver drops what it began.
    p.a->inject_fault({Fault::Kind::ShortWrite, kFrameHeaderSize + kMaxFramePayload - 1});
    EXPECT_EQ(p.a->copy_data(0, 1, block, 200).status, Status::ShortWrite);
    ASSERT_EQ(p.a->post(0, 1283, 3, 0), Status::Ok);
    Message m;
    ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
    EXPECT_EQ(m.message, 1283u);
    EXPECT_EQ(m.wparam, 3);
    // The block counts as one bad frame, not one for each of its fragments.
    EXPECT_EQ(p.b->bad_frames(), 1u);
}

TEST(Channel, GarbageDatagramIsCountedAndItsDescriptorClosed) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
    UniqueFd raw(sv[0]);
    auto ch = Channel::adopt(UniqueFd(sv[1]));
    ASSERT_TRUE(ch.ok());
    const char junk[] = "not a frame";
    ASSERT_GT(::send(raw.get(), junk, sizeof junk, 0), 0);
    ASSERT_EQ(ch.value->post(0, 1, 0, 0), Status::Ok); // still usable
    Message m;
    // The junk is counted and dropped, so the receiver only sees its wait run out.
    EXPECT_EQ(ch.value->receive(m, 200), Status::TimedOut);
    EXPECT_EQ(ch.value->bad_frames(), 1u);
}

TEST(Channel, EmptyDatagramIsABadFrameNotAHangUp) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
    UniqueFd raw(sv[0]);
    auto ch = Channel::adopt(UniqueFd(sv[1]));
    ASSERT_TRUE(ch.ok());
    // A zero-length datagram makes recv return 0, the same value as for a closed peer, so the
    // channel has to tell the two apart.
    ASSERT_EQ(::send(raw.get(), "", 0, 0), 0);
    FrameHeader h;
    h.message = 1283;
    std::array<std::byte, kFrameHeaderSize> frame{};
    encode_frame_header(h, frame);
    ASSERT_EQ(::send(raw.get(), frame.data(), frame.size(), 0), ssize_t(frame.size()));
    Message m;
    ASSERT_EQ(ch.value->receive(m, 1000), Status::Ok);
    EXPECT_EQ(m.message, 1283u);
    EXPECT_FALSE(ch.value->hung_up());
    EXPECT_EQ(ch.value->bad_frames(), 1u);
    // Closing the raw end now gives the real hang-up, to set against the empty datagram above.
    raw.reset();
    EXPECT_EQ(ch.value->receive(m, 1000), Status::HangUp);
}

TEST(Channel, RefusesADescriptorThatIsNotASeqpacketSocket) {
    int sv[2];
    // A stream socket does not keep message boundaries, which the framing relies on; the pipe
    // further down is not a socket at all.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    UniqueFd keep(sv[1]);
    EXPECT_EQ(Channel::adopt(UniqueFd(sv[0])).status, Status::Refused);
    int pfd[2];
    ASSERT_EQ(::pipe(pfd), 0);
    UniqueFd w(pfd[1]);
    EXPECT_EQ(Channel::adopt(UniqueFd(pfd[0])).status, Status::Refused);
}

TEST(Channel, MappingDescriptorPassesAndSharesItsBytes) {
    auto p = make_pair();
    auto mine = SharedMapping::create("Kestra32Mem", 4096);
    ASSERT_TRUE(mine.ok());
    ASSERT_EQ(mine.value.write_u32(8, 0xCAFEF00D), Status::Ok);
    ASSERT_EQ(p.a->post(0, 1285, 0, 1234, mine.value.fd()), Status::Ok);
    Message m;
    ASSERT_EQ(p.b->receive(m, 1000), Status::Ok);
    ASSERT_TRUE(m.fd.valid());
    EXPECT_EQ(m.lparam, 1234);
    // Moves the received descriptor out of the message, so the mapping takes it over.
    auto theirs = SharedMapping::map(std::move(m.fd));
    ASSERT_TRUE(theirs.ok());
    EXPECT_EQ(theirs.value.size(), 4096u);
    EXPECT_EQ(theirs.value.read_u32(8).value, 0xCAFEF00Du);
    // The last valid offset: 4092 + 4 is exactly 4096, while a read at 4093 would end at 4097.
    // Seeing this write from the first mapping shows that the bytes are shared both ways.
    ASSERT_EQ(theirs.value.write_u32(4092, 7), Status::Ok);
    EXPECT_EQ(mine.value.read_u32(4092).value, 7u);
    EXPECT_EQ(theirs.value.read_u32(4093).status, Status::OutOfRange);
}

TEST(Channel, WaitFdIsReadableExactlyWhileAMessageWaits) {
    auto p = make_pair();
    auto readable = [&] {
        pollfd f{p.b->wait_fd(), POLLIN, 0};
        return ::poll(&f, 1, 0) == 1;
    };
    EXPECT_FALSE(readable());
    ASSERT_EQ(p.a->post(0, 1, 0, 0), Status::Ok);
    // Polls for up to about half a second, because a message reaches the inbox through the reader
    // thread, some time after the post returns.
    for (int i = 0; i < 100 && !readable(); ++i)
        std::this_thread::sleep_for(milliseconds(5));
    EXPECT_TRUE(readable());
    Message m;
    ASSERT_EQ(p.b->receive(m, 100), Status::Ok);
    EXPECT_FALSE(readable());
}

// The event is kept only once asked for: asked when messages already wait,
// it is readable at once, and stays so until the last one is taken.
TEST(Channel, WaitFdAskedForLateShowsTheMessagesAlreadyWaiting) {
    auto p = make_pair();
    ASSERT_EQ(p.a->post(0, 1, 0, 0), Status::Ok);
    ASSERT_EQ(p.a->post(0, 2, 0, 0), Status::Ok);
    // Watches the inbox and not wait_fd, since asking for the descriptor here would create the
    // event before the messages are waiting.
    for (int i = 0; i < 200 && p.b->inbox_empty(); ++i)
        std::this_thread::sleep_for(milliseconds(5));
    ASSERT_FALSE(p.b->inbox_empty());
    auto readable = [&] {
        pollfd f{p.b->wait_fd(), POLLIN, 0};
        return ::poll(&f, 1, 0) == 1;
    };
    EXPECT_TRUE(readable());
    Message m;
    ASSERT_EQ(p.b->receive(m, 100), Status::Ok);
    EXPECT_EQ(m.message, 1u);
    if (p.b->inbox_empty()) { // the second may still be on its way
        for (int i = 0; i < 200 && p.b->inbox_empty(); ++i)
            std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_TRUE(readable());
    ASSERT_EQ(p.b->receive(m, 100), Status::Ok);
    EXPECT_EQ(m.message, 2u);
    EXPECT_FALSE(readable());
}

// A receiver takes every message on the reader thread itself, in order:
// those already in the inbox first, then posts, batched records, a block
// of several fragments, and sends it answers from there; the hang-up is
// told once; nothing goes into the inbox any more.
TEST(Channel, AReceiverTakesEveryMessageInOrderOnTheReaderThread) {
    auto p = make_pair();
    ASSERT_EQ(p.a->post(0, 1, 0, 0), Status::Ok);
    ASSERT_EQ(p.a->post(0, 2, 0, 0), Status::Ok);
    for (int i = 0; i < 200 && p.b->inbox_empty(); ++i)
        std::this_thread::sleep_for(milliseconds(5));

    // Guards everything the callbacks record, as they run both on this thread and on the reader
    // thread.
    std::mutex mu;
    std::condition_variable cv;
    std::vector<std::uint32_t> order;
    std::vector<std::size_t> sizes;
    std::set<std::thread::id> threads;
    int gone = 0;
    Channel& b = *p.b;
    b.set_receiver(
        [&](Message& m) {
            // Answers before recording the message, so the sender may wake before message 6 is in
            // the list.
            if (m.wants_reply()) b.reply(m, m.wparam * 2);
            std::lock_guard lk(mu);
            order.push_back(m.message);
            sizes.push_back(m.data.size());
            threads.insert(std::this_thread::get_id());
            cv.notify_all();
        },
        [&] {
            std::lock_guard lk(mu);
            ++gone;
            cv.notify_all();
        });
    const std::vector<std::byte> record(28, std::byte{7});
    const std::vector<std::byte> block(3 * kMaxFramePayload + 5, std::byte{1});
    ASSERT_EQ(p.a->post(0, 3, 0, 0), Status::Ok);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(p.a->post_copy_data(0, 4, record), Status::Ok);
    ASSERT_EQ(p.a->post_copy_data(0, 5, block), Status::Ok);
    auto r = p.a->send(0, 6, 21, 0, 2000);
    ASSERT_TRUE(r.ok()) << status_name(r.status);
    EXPECT_EQ(r.value, 42);
    p.a->shut_down();
    std::unique_lock lk(mu);
    // Waits for the hang-up callback, not just for the reply: it comes after the last message has
    // been handled, so the lists are complete.
    ASSERT_TRUE(cv.wait_for(lk, seconds(5), [&] { return gone > 0; }));
    // The run of four WM_COPYDATA is three records and then the block, which arrives as one
    // message however many fragments it took.
    const std::vector<std::uint32_t> want = {1, 2, 3, kWmCopyData, kWmCopyData, kWmCopyData,
                                             kWmCopyData, 6};
    EXPECT_EQ(order, want);
    ASSERT_EQ(sizes.size(), want.size());
    EXPECT_EQ(sizes[3], 28u);
    EXPECT_EQ(sizes[6], block.size());
    // The two taken from the inbox ran on the caller's thread, the rest on one reader.
    threads.erase(std::this_thread::get_id());
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(gone, 1);
    lk.unlock();
    EXPECT_TRUE(b.inbox_empty());
}

TEST(Channel, ATapTakesItsMessagesOnTheReaderThreadAndTheRestKeepTheirWay) {
    Pair p = make_pair();
    Channel& b = *p.b;
    std::mutex mu;
    std::condition_variable cv;
    std::vector<std::int64_t> tapped;
    std::set<std::thread::id> threads;
    b.set_tap(7, [&](const Message& m) {
        std::lock_guard lk(mu);
        tapped.push_back(m.wparam);
        threads.insert(std::this_thread::get_id());
        cv.notify_all();
    });
    ASSERT_EQ(p.a->post(0, 7, 1, 0), Status::Ok);
    ASSERT_EQ(p.a->post(0, 3, 2, 0), Status::Ok);
    ASSERT_EQ(p.a->post(0, 7, 3, 0), Status::Ok);
    ASSERT_EQ(p.a->post_copy_data(0, 1, std::vector<std::byte>(5000, std::byte{1})), Status::Ok);
    ASSERT_EQ(p.a->post(0, 7, 4, 0), Status::Ok);
    Message m;
    // The first message received is 3, although a tapped 7 was posted ahead of it.
    ASSERT_EQ(b.receive(m, 5000), Status::Ok);
    EXPECT_EQ(m.message, 3u);
    ASSERT_EQ(b.receive(m, 5000), Status::Ok);
    EXPECT_EQ(m.message, kWmCopyData);
    EXPECT_EQ(m.data.size(), 5000u);
    {
        std::unique_lock lk(mu);
        // The last tapped post follows the block, so receiving the block does not prove that the
        // tap has run for it yet.
        ASSERT_TRUE(cv.wait_for(lk, seconds(5), [&] { return tapped.size() == 3; }));
        EXPECT_EQ(tapped, (std::vector<std::int64_t>{1, 3, 4}));
        EXPECT_EQ(threads.size(), 1u);
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    }
    // All three tapped messages have been handled by now, so a receive that does not wait is
    // enough to show the inbox is empty.
    EXPECT_EQ(b.receive(m, 0), Status::TimedOut); // none of the tapped ones reached the inbox
}

} // namespace
} // namespace platform::ipc
