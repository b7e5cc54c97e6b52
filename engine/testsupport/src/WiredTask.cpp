// The hand-wired task fixture.
#include "sonaro_test/WiredTask.h"

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace sonaro_test {

// Runs one module row by hand between an upstream and a downstream ring and reads back its items
// and its trace. SetUp resets the process-wide reporting, resources and voices and loads the
// static data; the test then loads what it needs and calls OpenRow, which wires the rings and
// calls the row's init hooks. After that Put, Exec and Take can be repeated in turn, and TearDown
// closes the row and releases the shared data for the next test.
void WiredRow::SetUp() {
    SycResetReporting();
    trace_ = std::tmpfile();
    SycSetTraceFile(trace_);
    if (processName_ != nullptr) SycSetProcessName(processName_);
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    SycResetResources();
    VoiceReset();
}

void WiredRow::TearDown() {
    // The close hooks come first, while the rings, voices and static data still exist. They are
    // skipped if opening failed, since opened_ is set only after init succeeded.
    if (opened_ && row_.close != nullptr) row_.close(&task_);
    if (opened_ && row_.gclose != nullptr) row_.gclose(0);
    SycCloseInput(&down_);
    SycCloseInput(&task_);
    VoiceReset();
    SycResetResources();
    SycFreeInitStatic();
    SycFreeExecStatic();
    // The trace is detached before its file is closed, so that later messages do not go to a
    // closed stream.
    SycSetTraceFile(nullptr);
    std::fclose(trace_);
    SycResetReporting();
}

void WiredRow::OpenRow(const SycModule& row, std::vector<uint8_t> flags,
                        std::vector<std::string> args, const char* name) {
    // The row is copied because task_.module points to it until TearDown, which may be after the
    // caller's own row is gone.
    row_ = row;
    for (SykTask* t : {&task_, &down_}) {
        t->inMethod = SYC_ITF_BUFT;
        ASSERT_EQ(SycOpenInput(t, ""), 1);
    }
    up_.outMethod = SYC_ITF_BUFT;
    task_.outMethod = SYC_ITF_BUFT;
    SykWireRing(&up_, &task_);
    SykWireRing(&task_, &down_);
    task_.module = &row_;
    task_.taskName = name != nullptr && name[0] != 0 ? name : row_.name;
    // A short list is filled up with zeros, so {1} turns on voice 0 alone.
    flags.resize(SYK_VOICE_FLAGS, 0);
    // The strings move into a member so that they outlast this call. The pointer array below is
    // local, so a task may keep an argument's text but not argv itself.
    args_ = std::move(args);
    std::vector<char*> argv;
    for (std::string& a : args_)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args_.size());
    char** av = argc > 0 ? argv.data() : nullptr;
    if (row_.ginit) {
        ASSERT_EQ(row_.ginit(flags.data(), 0, nullptr, nullptr), 1) << Trace();
    }
    ASSERT_EQ(row_.init(&task_, flags.data(), argc, av, nullptr), 1) << Trace();
    opened_ = true;
}

void WiredRow::Put(int kind, const std::string& payload) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.length = static_cast<int16_t>(payload.size());
    it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(payload.data()));
    ASSERT_GT(SycPut(&up_, &it), 0);
}

void WiredRow::PutInline(int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    ASSERT_GT(SycPut(&up_, &it), 0);
}

void WiredRow::Exec() {
    // The limits and the count are set again for each activation, so nothing carries over from the
    // one before.
    task_.maxGo = task_.maxNext = -1;
    task_.goCount = 0;
    row_.exec(&task_);
}

bool WiredRow::Next(TaskOut* o, bool* payload) {
    SycItem it = SycGet(&down_);
    if (it.kind == SYC_NULL) return false;
    o->kind = it.kind;
    o->value = it.value;
    // Callers reuse one TaskOut for all items, so an item without payload would otherwise keep the
    // bytes of the last one.
    o->data.clear();
    *payload = it.length != 0;
    if (*payload) {
        const int n = SycKeep(&down_, &it);
        if (n > 0) o->data.assign(it.data, it.data + n);
        SycRelease(&down_, &it);
    }
    return true;
}

std::vector<TaskOut> WiredRow::TakeItems() {
    std::vector<TaskOut> out;
    TaskOut o;
    for (bool payload; Next(&o, &payload);)
        out.push_back(o);
    return out;
}

// The kind is written as its number, so kind 5 gives "5=120" with the value 120 and "5:abc" with
// the payload "abc".
std::vector<std::string> WiredRow::Take() {
    std::vector<std::string> out;
    TaskOut o;
    for (bool payload; Next(&o, &payload);) {
        const std::string s = std::to_string(o.kind);
        if (payload)
            out.push_back(s + ":" + std::string(o.data.begin(), o.data.end()));
        else
            out.push_back(s + "=" + std::to_string(o.value));
    }
    return out;
}

std::string WiredRow::Trace() {
    std::fflush(trace_);
    std::rewind(trace_);
    std::string s;
    char b[4096];
    for (size_t n; (n = std::fread(b, 1, sizeof b, trace_)) > 0;)
        s.append(b, n);
    // Going back to the end lets later messages follow the old ones, and C requires a
    // repositioning between reading a stream and writing to it. Trace() can thus be called in the
    // middle of a test.
    std::fseek(trace_, 0, SEEK_END);
    return s;
}

} // namespace sonaro_test
