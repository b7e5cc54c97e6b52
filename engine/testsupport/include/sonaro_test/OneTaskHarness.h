// One pre-processing task wired between two item rings for the tests: a
// feeder puts items into the task's input ring, the task's own item hook
// reads them, and what it puts downstream is read back from a sink ring.
// Everything runs through the real stream calls, the frame and the real
// scanners. A language's tests give the task's hooks (open, close, item
// handler) and its OutputStyle; the task is opened on voice 0, of its own
// language or not.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ppx/PpxContext.h"
#include "sonaro_test/ReportCapture.h"
#include "sonaro_test/TaskOut.h"
#include "syk/SykTask.h"

namespace sonaro_test {

struct TaskHooks {
    const char* name = "";
    // The module row's init hook (voice flags are null: no voice is loaded).
    std::function<int(SykTask*, const uint8_t*, int, char**, void*)> open;
    std::function<int(SykTask*)> close;
    std::function<void(SykTask*, PpxContext*, SycItem&)> handle;
    const OutputStyle* style = nullptr;
};

class OneTaskHarness {
  public:
    // Opens the task with `args` after its name; `ours` makes voice 0 one
    // of the task's language.
    OneTaskHarness(TaskHooks hooks, std::vector<std::string> args = {}, bool ours = true);
    ~OneTaskHarness();
    OneTaskHarness(const OneTaskHarness&) = delete;
    OneTaskHarness& operator=(const OneTaskHarness&) = delete;

    int opened() const { return opened_; }
    SykTask* feeder() { return &feeder_; }
    SykTask* task() { return &frame_; }
    SykTask* sink() { return &sink_; }
    PpxContext* ctx() { return ctx_; }

    // Puts an item into the task's input and lets the task read everything.
    void feed(SycItem item);
    void feed_word(const std::string& w, int kind = SYC_PTM_WORD);
    // One item per blank-separated word, as the word-splitting task sends them.
    void feed_text(const std::string& text);
    void feed_inline(int kind, uint32_t value);
    void drain();
    // Everything the task has put downstream since the last call.
    std::vector<TaskOut> take();
    // The sink becomes the task's downstream task: a step that fills the
    // ring has it read (kept for take()), as a channel's next task would.
    // The task's exit then no longer sets its status (it has a next task).
    void drain_when_full();
    std::string summary(const std::vector<TaskOut>& out) const {
        return Summary(out, *hooks_.style);
    }
    // Text in, words out: one sentence through the task.
    std::string speak(const std::string& text);

  private:
    // The sink's ring read into `out`; also run as the task's downstream
    // when one step fills the ring, as the next task of a channel would be.
    void collect(std::vector<TaskOut>& out);
    static int drainSink(SykTask* sink);

    TaskHooks hooks_;
    SykTask feeder_, frame_, sink_;
    std::vector<TaskOut> early_; // taken from the ring before take()
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    int opened_ = 0;
    PpxContext* ctx_ = nullptr;
};

} // namespace sonaro_test
