// The engine's client protocol against the real Sonaro process, driven
// through the client library: attach and connect, the refused second
// connect and foreign attach, init with the test voice (channel wininput,
// ini, OUT null from tests/data) and its refusals, speak, purge before and
// after the run's end, the parameter requests, codes without a handler, the
// text reaching the channel, and the watchdog ending the engine when its
// client is gone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using namespace platform::ipc;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kWait = 20000;

class EngineProtocol : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() /
               ("sonaro_protocol_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteSettings(0);
    }
    void TearDown() override {
        client_.reset();
        fs::remove_all(dir_);
    }

    void WriteSettings(int watchdogMs) {
        const std::string data = VANTOR_TEST_DATA;
        std::ofstream ini(dir_ / "Orvane TTS Tools.ini");
        ini << "[Kestra]\n";
        if (watchdogMs > 0) ini << "WatchdogPeriod=" << watchdogMs << "\n";
        ini << "[KestraPath]\nError=null\n";
        ini << "[TestVoice]\nData=" << data << "\n";
        ini << "[ItemsVoice]\nCustomCmdLine=/c " << data << "/canaux_items.dsc /v " << data
            << "/voix.dsc /e null /m\n";
    }

    std::string ConfigEnv() const { return "SONARO_CONFIG_DIR=" + dir_.string(); }

    EngineClient& Start() {
        client::StartOptions o;
        o.engine_path = SONARO_PATH;
        o.env = {ConfigEnv()};
        auto c = EngineClient::start(o);
        EXPECT_TRUE(c.ok());
        client_ = std::move(c.value);
        return *client_;
    }

    EngineClient& Connected() {
        EngineClient& c = Start();
        EXPECT_EQ(c.attach(), Status::Ok);
        auto r = c.connect(kWait);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.value, 1);
        return c;
    }

    EngineClient& Running(const char* voice = "TestVoice") {
        EngineClient& c = Connected();
        auto r = c.init(voice, 0, kWait);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.value, wire::kInitDone);
        // (0, 2) comes at the end of the init phase; the run takes commands
        // once text input asks for its first text.
        Message m;
        EXPECT_TRUE(WindowMessage(c, wire::MSG_NEED_TEXT, m));
        return c;
    }

    // The next window message with that number, skipping the others
    // (MSG_NEED_TEXT comes every time the engine idles).
    static bool WindowMessage(EngineClient& c, std::uint32_t number, Message& out, int ms = kWait) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (c.next_window_message(out, 200) != Status::Ok) continue;
            if (out.message == number) return true;
        }
        return false;
    }

    static std::int32_t Ask(EngineClient& c, std::uint32_t code, std::int32_t value = 0) {
        auto r = c.request(code, value, kWait);
        EXPECT_TRUE(r.ok()) << "request " << code;
        return r.value;
    }

    // REQ_SPEAK with a record written by hand: text offset and length as
    // given, whatever the mapping holds.
    static std::int32_t RawSpeak(EngineClient& c, std::uint32_t offset, std::int32_t length) {
        auto view = c.mapping().bytes();
        wire::kestraParam p = *wire::decode_kestra_param(view);
        p.value = length;
        p.offsets = {offset, 0, 0, 0};
        wire::encode_kestra_param(p, view);
        EXPECT_EQ(c.channel().post(0, wire::MSG_REQUEST_REPLY, wire::REQ_SPEAK, 0), Status::Ok);
        auto r = c.wait_status(wire::REQ_SPEAK, kWait);
        EXPECT_TRUE(r.ok());
        return r.value;
    }

    std::string ItemsAfterClose(EngineClient& c) {
        EXPECT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
        auto ended = c.wait_status(1, kWait);
        EXPECT_TRUE(ended.ok());
        std::ifstream in(dir_ / "out.items");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
    std::unique_ptr<EngineClient> client_;
};

TEST_F(EngineProtocol, AttachAndConnectAnswerOneAndAnotherThreadIsRefused) {
    EngineClient& c = Connected();
    Result<std::int32_t> other;
    std::thread second([&] { other = c.connect(kWait, static_cast<std::uint32_t>(::gettid())); });
    second.join();
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other.value, -1);
    // The connected thread may connect again.
    auto again = c.connect(kWait);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value, 1);
}

TEST_F(EngineProtocol, AttachNamingAnotherProcessIsRefused) {
    EngineClient& c = Connected();
    ASSERT_EQ(c.channel().post(0, wire::MSG_ATTACH, 0, 1), Status::Ok);
    auto r = c.wait_status(static_cast<std::int32_t>(wire::MSG_ATTACH), kWait);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, -1);
}

TEST_F(EngineProtocol, InitWithTheTestVoiceStartsTheRunAndSpeakWithoutTextIsBusy) {
    EngineClient& c = Running();
    EXPECT_EQ(Ask(c, wire::REQ_STATUS), 2); // running, nothing to do
    auto none = c.speak("", kWait);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value, -5);
    auto spoken = c.speak("example is", kWait);
    ASSERT_TRUE(spoken.ok());
    EXPECT_EQ(spoken.value, 1);
    EXPECT_EQ(c.last_result(), 1);
}

TEST_F(EngineProtocol, SecondInitWhileTheRunLivesIsRefused) {
    EngineClient& c = Running();
    auto r = c.init("TestVoice", 0, kWait);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, -5);
    // The first run still answers.
    EXPECT_EQ(Ask(c, wire::REQ_WAKE), 1);
}

TEST_F(EngineProtocol, InitOfAVoiceWithoutDataFails) {
    EngineClient& c = Connected();
    auto r = c.init("NoSuchVoice", 0, kWait);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, wire::kInitFailed);
    // Nothing runs: commands are refused, the status is "not running".
    EXPECT_EQ(Ask(c, wire::REQ_PAUSE), -3);
    EXPECT_EQ(Ask(c, wire::REQ_STATUS), 1);
}

TEST_F(EngineProtocol, PurgeAfterTheRunEndedAnswersMinusOneAndTellsTheWindow) {
    EngineClient& c = Running();
    ASSERT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
    auto ended = c.wait_status(1, kWait);
    ASSERT_TRUE(ended.ok());
    EXPECT_EQ(ended.value, wire::kRunEnded);
    EXPECT_EQ(Ask(c, wire::REQ_PURGE), -1);
    Message m;
    ASSERT_TRUE(WindowMessage(c, wire::MSG_PURGED, m));
    EXPECT_EQ(m.wparam, 1);
    EXPECT_EQ(m.lparam, 1);
}

TEST_F(EngineProtocol, PurgeWhileRunningReachesTextInputAndTellsTheWindow) {
    EngineClient& c = Running();
    EXPECT_EQ(Ask(c, wire::REQ_PURGE), 1);
    Message m;
    ASSERT_TRUE(WindowMessage(c, wire::MSG_PURGED, m));
    EXPECT_EQ(m.wparam, 1);
    EXPECT_EQ(m.lparam, 1);
    // Text input is free for the next text.
    auto spoken = c.speak("is", kWait);
    ASSERT_TRUE(spoken.ok());
    EXPECT_EQ(spoken.value, 1);
}

TEST_F(EngineProtocol, ParametersAreKeptAndRefusedWhileNotRunning) {
    EngineClient& c = Connected();
    EXPECT_EQ(Ask(c, wire::REQ_GET_SPEED), 100);
    EXPECT_EQ(Ask(c, wire::REQ_SET_SPEED, 150), -3); // no run: not queued, but kept
    EXPECT_EQ(Ask(c, wire::REQ_GET_SPEED), 150);
    auto r = c.init("TestVoice", 0, kWait);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.value, wire::kInitDone);
    Message m;
    ASSERT_TRUE(WindowMessage(c, wire::MSG_NEED_TEXT, m));
    EXPECT_EQ(Ask(c, wire::REQ_SET_PITCH, 80), 1);
    EXPECT_EQ(Ask(c, wire::REQ_GET_PITCH), 80);
    EXPECT_EQ(Ask(c, wire::REQ_SET_GAIN, 70), 1);
    EXPECT_EQ(Ask(c, wire::REQ_GET_GAIN), 70);
    EXPECT_EQ(Ask(c, wire::REQ_PAUSE), 1);
    EXPECT_EQ(Ask(c, wire::REQ_RESUME), 1);
}

TEST_F(EngineProtocol, CodesWithoutHandlerReplyWithTheUnchangedResult) {
    EngineClient& c = Connected();
    EXPECT_EQ(Ask(c, 3), 0);
    auto none = c.speak("", kWait); // leaves -5 in the record
    ASSERT_TRUE(none.ok());
    for (std::uint32_t code : {3u, 13u, 14u, 15u, 16u, 17u})
        EXPECT_EQ(Ask(c, code), -5) << code;
}

TEST_F(EngineProtocol, TextReachesTheChannelAsWords) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_); // the channel writes out.items here
    EngineClient& c = Running("ItemsVoice");
    fs::current_path(before);
    auto spoken = c.speak("example is", kWait);
    ASSERT_TRUE(spoken.ok());
    ASSERT_EQ(spoken.value, 1);
    // Wait until the text was taken (the engine asks for the next one).
    Message m;
    ASSERT_TRUE(WindowMessage(c, wire::MSG_NEED_TEXT, m));
    ASSERT_EQ(c.post_request(wire::REQ_CLOSE), Status::Ok);
    auto ended = c.wait_status(1, kWait);
    ASSERT_TRUE(ended.ok());
    std::ifstream in(dir_ / "out.items");
    std::stringstream text;
    text << in.rdbuf();
    const std::string items = text.str();
    EXPECT_NE(items.find("example"), std::string::npos) << items;
    EXPECT_NE(items.find("is"), std::string::npos) << items;
    EXPECT_NE(items.find("SYC_FIN"), std::string::npos) << items;
}

TEST_F(EngineProtocol, SpeakRecordsReachingPastTheMappingAreRefused) {
    EngineClient& c = Running();
    const auto size = static_cast<std::uint32_t>(c.mapping().size());
    EXPECT_EQ(RawSpeak(c, size, 4), -5);                              // offset at the end
    EXPECT_EQ(RawSpeak(c, 128, static_cast<std::int32_t>(size)), -5); // length past the end
    EXPECT_EQ(RawSpeak(c, 128, -1), -5);                              // negative length
    auto tail = c.mapping().bytes().last(8);
    std::memset(tail.data(), 'a', tail.size());
    EXPECT_EQ(RawSpeak(c, size - 8, 0), -5); // no terminator inside the mapping
    // The engine still takes a sound record.
    EXPECT_EQ(RawSpeak(c, 128, 0), 1);
}

TEST_F(EngineProtocol, SpeakHandsOnExactlyTheGivenLength) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    EngineClient& c = Running("ItemsVoice");
    fs::current_path(before);
    const char text[] = "example is";
    std::memcpy(c.mapping().bytes().data() + 128, text, sizeof text);
    ASSERT_EQ(RawSpeak(c, 128, 7), 1);
    Message m;
    ASSERT_TRUE(WindowMessage(c, wire::MSG_NEED_TEXT, m));
    const std::string items = ItemsAfterClose(c);
    EXPECT_NE(items.find("{example}"), std::string::npos) << items;
    EXPECT_EQ(items.find("{is}"), std::string::npos) << items;
}

// A zero byte inside a text is a blank: the words after it are spoken,
// also when it is the first byte. A text of nothing but zeros, or one that
// ends at its first zero, is no text: refused, as an empty one.
TEST_F(EngineProtocol, AZeroByteInsideATextIsABlank) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    EngineClient& c = Running("ItemsVoice");
    fs::current_path(before);
    std::memcpy(c.mapping().bytes().data() + 128, "\0\0\0", 3);
    EXPECT_EQ(RawSpeak(c, 128, 3), -5);
    EXPECT_EQ(RawSpeak(c, 128, 0), -5);
    const char text[] = "\0example\0is";
    std::memcpy(c.mapping().bytes().data() + 128, text, sizeof text);
    ASSERT_EQ(RawSpeak(c, 128, sizeof text), 1);
    Message m;
    ASSERT_TRUE(WindowMessage(c, wire::MSG_NEED_TEXT, m));
    const std::string items = ItemsAfterClose(c);
    EXPECT_NE(items.find("{example}"), std::string::npos) << items;
    EXPECT_NE(items.find("{is}"), std::string::npos) << items;
}

// "Done" means texts are taken: a speak right after the init's answer is
// accepted, also with engine and client sharing one core.
TEST_F(EngineProtocol, SpeakRightAfterInitIsTakenOnOneCore) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0); // the engine inherits it
    struct Restore {
        cpu_set_t* set;
        ~Restore() { sched_setaffinity(0, sizeof *set, set); }
    } restore{&saved};
    for (int round = 0; round < 5; ++round) {
        EngineClient& c = Connected();
        auto r = c.init("TestVoice", 0, kWait);
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.value, wire::kInitDone);
        auto spoken = c.speak("example", kWait);
        ASSERT_TRUE(spoken.ok());
        EXPECT_EQ(spoken.value, 1) << "round " << round;
        client_.reset();
    }
}

TEST_F(EngineProtocol, WithoutAttachedClientTheFirstFailedPingEndsTheEngine) {
    WriteSettings(200);
    EngineClient& c = Start();
    auto code = c.process().wait_exit(kWait);
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(code.value, wire::kExitClientGone);
}

TEST_F(EngineProtocol, KilledClientEndsTheEngineAtTheNextWatchdogTick) {
    WriteSettings(300);
    // The engine outlives its killed parent; as subreaper this test gets it
    // and can read its exit code.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string env = ConfigEnv();
    const pid_t helper = ::fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(KILLABLE_CLIENT_PATH, KILLABLE_CLIENT_PATH, SONARO_PATH, env.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char line[32] = {};
    ssize_t n = 0, got;
    while (n < static_cast<ssize_t>(sizeof line - 1) &&
           (got = ::read(out[0], line + n, sizeof line - 1 - static_cast<size_t>(n))) > 0) {
        n += got;
        if (std::string(line).find('\n') != std::string::npos) break;
    }
    ::close(out[0]);
    const pid_t engine = static_cast<pid_t>(std::atoi(line));
    ASSERT_GT(engine, 0) << line;
    ::kill(helper, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    pid_t done = 0;
    while (done == 0 && std::chrono::steady_clock::now() < end) {
        done = ::waitpid(engine, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(done, engine);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), wire::kExitClientGone);
}

} // namespace
