// AudioSink: the client window's side of the engine's audio protocol, as a
// test client plays it. It answers the state query (accepts data) and the
// room query (the free part of a playback buffer), takes the sample blocks
// at the pace of playback (the buffer drains at the sample rate in real
// time) and writes them to a WAV file, keeps the notification records and
// end-of-data messages it saw, answers the watchdog's ping, and, when the
// engine says it waits for its client (MSG_NEED_TEXT) while audio is still
// due, wakes it once half the buffer has played. Audio is due from the
// moment a text is handed over (textSent), not only from its first sample:
// an engine asking for its client before it has sent anything is woken at
// once.
//
// A sample block is answered with the room after it, as the room query
// would be, so the client can report it (EngineClient's room reports).
//
// The window procedure `handle` runs on the channel's reader thread
// (EngineClient::set_window_handler); the queries may come from any thread.
// The wake runs on the sink's own thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WavWriter.h"
#include "platform/ipc/channel.h"

struct SinkOptions {
    uint32_t rate = 8000;         // of the samples the engine sends
    uint32_t bufferBytes = 16000; // the playback buffer (one second at 8000 Hz)
    std::string wavPath;          // empty: the samples are counted, not kept
    FILE* wavStream = nullptr;    // else the WAV goes to this stream as it comes
    bool paced = true;            // false: a file takes the samples at once, so the
                                  // buffer is always free (text to WAV as fast as
                                  // the engine goes)
    bool keepEvents = true;       // false: records are answered, not kept
};

// One record or message the window got besides samples.
struct SinkEvent {
    uint32_t message = 0; // the window message; WM_COPYDATA for a record
    uint32_t kind = 0;    // the record's kind
    int64_t wparam = 0;
    int64_t lparam = 0;
    std::vector<uint8_t> data;
    uint64_t samplesBefore = 0; // sample bytes received before it
    int64_t atMs = 0;
};

class AudioSink {
  public:
    using Clock = std::function<int64_t()>; // milliseconds, monotonic
    using Waker = std::function<void()>;    // e.g. posts REQ_WAKE to the engine

    explicit AudioSink(SinkOptions options, Waker wake = {}, Clock clock = {});
    ~AudioSink();
    AudioSink(const AudioSink&) = delete;
    AudioSink& operator=(const AudioSink&) = delete;

    // Creates the WAV file (when one is named); false when it cannot.
    bool open();
    // The window procedure: the reply of a sent message.
    int64_t handle(const platform::ipc::Message& m);
    // A text is handed to the engine (call before the speak request): its
    // audio is due from now on.
    void textSent();
    // Closes the WAV file with its sizes; false on a write error.
    bool close();

    uint32_t room();
    uint64_t sampleBytes() const;
    int ends() const;
    std::vector<SinkEvent> events() const;
    int64_t firstSampleMs() const;
    int64_t lastEndMs() const;
    // Waits until `n` end-of-data messages have come; false on time-out.
    bool waitForEnds(int n, int timeoutMs);

  private:
    void advanceLocked(int64_t now);
    int64_t now() const;
    void wakerMain();

    SinkOptions options_;
    Waker wake_;
    Clock clock_;
    WavWriter wav_;

    mutable std::mutex mu_;
    std::condition_variable endCv_;  // an end of data came
    std::condition_variable wakeCv_; // a wake became due sooner, or stopping
    uint64_t received_ = 0;
    uint64_t pending_ = 0; // received, not played yet
    int64_t anchorMs_ = 0; // playback of the pending bytes runs from here
    uint64_t playedSinceAnchor_ = 0;
    int ends_ = 0;
    bool idle_ = true; // the last thing seen was an end of data
    int64_t firstSampleMs_ = -1;
    int64_t lastEndMs_ = -1;
    std::vector<SinkEvent> events_;
    int64_t wakeDueMs_ = -1;
    bool stopping_ = false;
    std::thread waker_;
};
