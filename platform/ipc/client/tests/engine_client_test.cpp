// The client library against a spawned engine stand-in: attach and connect,
// a refused second connect, init with its ping to the window, speak with a
// block to the window, request records, the room reports of the window,
// shut-down and a killed engine.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"
#include "platform/ipc/messages.h"

namespace platform::ipc::client {
namespace {

namespace wire = sonaro::wire;

std::unique_ptr<EngineClient> start(std::vector<std::string> args = {}) {
    StartOptions o;
    o.engine_path = CLIENT_PEER_PATH;
    o.args = std::move(args);
    o.instance = 0x1234;
    o.mapping_size = 4096;
    auto c = EngineClient::start(o);
    EXPECT_TRUE(c.ok()) << status_name(c.status);
    return std::move(c.value);
}

// Brings a client to the connected state that most tests begin from. The peer posts a status for
// an attach only when it refuses the id, so the connect's answer of 1 is the first reply awaited
// here. That connect also fixes this client's thread as the one the peer accepts.
std::unique_ptr<EngineClient> connected() {
    auto c = start();
    EXPECT_EQ(c->attach(), Status::Ok);
    auto r = c->connect(5000);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, 1);
    return c;
}

TEST(EngineClient, AttachAndConnectThenASecondThreadIsRefused) {
    auto c = connected();
    // The refusal is itself an answer: the peer posts (1285, -1) to the asking thread, so the call
    // succeeds and the -1 is in its value.
    auto other = c->connect(5000, c->thread_id() + 1);
    ASSERT_TRUE(other.ok()) << status_name(other.status);
    EXPECT_EQ(other.value, -1);
    auto again = c->connect(5000); // the connected thread itself may connect again
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value, 1);
}

TEST(EngineClient, InitCarriesTheSelectorAndTheWindowAnswersThePing) {
    auto c = connected();
    std::atomic<int> pings{0};
    c->set_window_handler([&](const Message& m) -> std::int64_t {
        // The count makes each answer distinct: 1 + 40 = 41 for the first init's ping, 42 for the
        // second's. It is atomic because the handler runs on the channel's reader thread.
        if (m.message == wire::MSG_PING && m.target == c->window()) return ++pings + 40;
        return 0;
    });
    auto ok = c->init("test-voice", 0x0C, 5000);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value, wire::kInitDone);
    // The peer posts the init status before it pings, so init() can return while the ping is still
    // on its way; status 99 follows once the ping has been answered.
    auto ping = c->wait_status(99, 5000);
    ASSERT_TRUE(ping.ok());
    EXPECT_EQ(ping.value, 41);
    auto bad = c->init("another voice", 0, 5000);
    ASSERT_TRUE(bad.ok());
    EXPECT_EQ(bad.value, wire::kInitFailed);
    ping = c->wait_status(99, 5000);
    ASSERT_TRUE(ping.ok());
    EXPECT_EQ(ping.value, 42);
}

TEST(EngineClient, SpeakPutsTheTextInTheMappingAndEmptyTextIsNoText) {
    auto c = connected();
    ASSERT_TRUE(c->init("test-voice", 0, 5000).ok());
    auto r = c->speak("Ol\xE1 mundo", 5000);
    ASSERT_TRUE(r.ok());
    // Nine bytes: \xE1 is a single byte of the text, which passes through unconverted.
    EXPECT_EQ(r.value, 9);
    EXPECT_EQ(c->last_result(), 9);
    // With no handler set, window messages collect in the queue in order of arrival. The peer
    // finishes the init's ping before it reads the speak request, so the ping comes out first.
    Message ping, block;
    ASSERT_EQ(c->next_window_message(ping, 5000), Status::Ok); // from the init
    EXPECT_EQ(ping.message, wire::MSG_PING);
    ASSERT_EQ(c->next_window_message(block, 5000), Status::Ok);
    EXPECT_EQ(block.message, kWmCopyData);
    EXPECT_EQ(block.lparam, wire::COPYDATA_SAMPLES);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data.data()), block.data.size()),
              "Ol\xE1 mundo");

    auto none = c->speak("", 5000);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value, -5);
    // The text alone is as long as the whole mapping, and it has to start at offset 128.
    EXPECT_EQ(c->speak(std::string(4096, 'x'), 5000).status, Status::TooLarge);
}

TEST(EngineClient, RequestsCarryTheirValueAndInstance) {
    auto c = connected();
    struct {
        std::uint32_t code;
        // The peer answers value + 1000 x code, so -20 with code 7 gives 6980. REQ_WAKE is the
        // exception: it ignores the 7 and returns the record's instance.
        std::int32_t value, expected;
    } rows[] = {{wire::REQ_SET_SPEED, 150, 5150},
                {wire::REQ_SET_PITCH, -20, 6980},
                {wire::REQ_STATUS, 0, 18000},
                {wire::REQ_WAKE, 7, 0x1234},
                {13, 1, 13001}};
    for (const auto& row : rows) {
        auto r = c->request(row.code, row.value, 5000);
        ASSERT_TRUE(r.ok()) << row.code;
        EXPECT_EQ(r.value, row.expected) << row.code;
    }
}

TEST(EngineClient, StatusForAnotherCodeStaysQueued) {
    auto c = connected();
    ASSERT_EQ(c->post_request(wire::REQ_CLOSE), Status::Ok); // no reply expected
    // The peer writes a result into the record for a posted request but sends no status, so this
    // wait has to run out its 200 ms.
    EXPECT_EQ(c->wait_status(wire::REQ_CLOSE, 200).status, Status::TimedOut);
    auto r = c->request(wire::REQ_GET_GAIN, 0, 5000);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, 8000);
}

TEST(EngineClient, ShutdownEndsTheEngineAndKillsOneThatIgnoresQuit) {
    auto c = connected();
    auto code = c->shutdown(5000);
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(code.value, 0);

    // Neither attached nor connected: this peer has no mapping and so skips requests, and it
    // ignores quit as well, which leaves only the kill after 300 ms.
    auto stubborn = start({"stubborn"});
    auto killed = stubborn->shutdown(300);
    ASSERT_TRUE(killed.ok());
    EXPECT_EQ(killed.value, 128 + SIGKILL);
}

TEST(EngineClient, KilledEngineEndsTheWaitWithHangUp) {
    auto c = connected();
    ASSERT_EQ(c->process().kill(SIGKILL), Status::Ok);
    // The wait ends because the channel closes, well before its 5000 ms; a later request gets the
    // same status instead of timing out.
    EXPECT_EQ(c->wait_status(wire::REQ_STATUS, 5000).status, Status::HangUp);
    EXPECT_EQ(c->request(wire::REQ_STATUS, 0, 1000).status, Status::HangUp);
}

TEST(EngineClient, MissingEngineProgramIsNotFound) {
    StartOptions o;
    o.engine_path = "/nonexistent/Sonaro";
    EXPECT_EQ(EngineClient::start(o).status, Status::NotFound);
}

} // namespace
// The report the peer saw last, or none when none came since the last look.
std::optional<std::pair<std::int32_t, std::uint32_t>> report(EngineClient& c) {
    // A zero timeout suffices because callers first complete a request that the peer reads after
    // any report. The peer posts 98 and then 97, so once 98 is there, 97 is certain to follow.
    auto taken = c.wait_status(98, 0);
    if (!taken.ok()) return std::nullopt;
    auto reply = c.wait_status(97, 5000);
    EXPECT_TRUE(reply.ok());
    return std::make_pair(taken.value, static_cast<std::uint32_t>(reply.value));
}

TEST(EngineClient, TheWindowsAnswerToSamplesIsReportedWhenTheEngineRunsShortOfRoom) {
    auto c = connected();
    // Atomic because the test changes it while the reader thread may be reading it in the handler.
    std::atomic<std::int64_t> answer{wire::room_reply(1000, wire::kClientAcceptsData)};
    c->set_window_handler([&](const Message& m) -> std::int64_t {
        return m.message == wire::WM_COPYDATA_MSG ? answer.load() : 0;
    });
    ASSERT_TRUE(c->init("test-voice", 0, 5000).ok());
    ASSERT_TRUE(c->wait_status(99, 5000).ok()); // the init's ping
    // Each block is taken before the status of its request, and the peer
    // passes a report on before it reads the next request.
    auto block = [&](int bytes) {
        ASSERT_TRUE(c->request(13, bytes, 5000).ok());
        // Serves only as a round trip: its status shows that the peer has already dealt with a
        // report sent after the block.
        ASSERT_TRUE(c->request(14, 0, 5000).ok());
    };
    const std::uint32_t room1000 = wire::room_reply(1000, wire::kClientAcceptsData);
    block(100);
    EXPECT_EQ(report(*c), std::make_pair(100, room1000)); // the first one
    block(200);
    // Taken is now 600, which is 500 since the report at 100. 1000 - 500 is exactly half, and a
    // report needs less than half.
    block(300); // 500 of the reported 1000 left: still enough
    EXPECT_EQ(report(*c), std::nullopt);
    block(1); // 499 left: less than half the room
    EXPECT_EQ(report(*c), std::make_pair(601, room1000));
    answer = 1; // no room reply
    block(10);
    EXPECT_EQ(report(*c), std::make_pair(611, 0u)); // withdrawn
    // Nothing stands to be withdrawn any more, so a second answer without the flag sends nothing.
    block(10);
    EXPECT_EQ(report(*c), std::nullopt);
    answer = room1000;
    block(10);
    // 611 + 10 + 10: the block taken while no report stood still counts in the total.
    EXPECT_EQ(report(*c), std::make_pair(631, room1000));
    // Replacing the handler withdraws the report without waiting for another block, and the byte
    // total carries on at 631.
    c->set_window_handler([](const Message&) -> std::int64_t { return 0; });
    ASSERT_TRUE(c->request(14, 0, 5000).ok());
    EXPECT_EQ(report(*c), std::make_pair(631, 0u)); // a new window: withdrawn
}

} // namespace platform::ipc::client
