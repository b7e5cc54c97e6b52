// One task of a module row wired by hand between two item rings, for what
// a channel run cannot reach (bytes the plain input cannot carry,
// interrupts between items): Put() items upstream, Exec() runs one
// activation of the exec hook until its input is dry or it has exited,
// Take() gives what it put, one text per item ("KIND=value" or
// "KIND:payload"), TakeItems() the items themselves. The engine's static
// data are loaded for every test and the trace goes to a file of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sonaro_test/TaskOut.h"
#include "syk/SykTask.h"

namespace sonaro_test {

class WiredRow : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Wires and opens the task of `row` with the voice flags `flags` (every
    // other voice 0) and the module arguments `args` (argv[0] first; none
    // gives argc 0). `name` names the task ("" for the row's name).
    // Voices and resources are loaded by the caller first.
    void OpenRow(const SycModule& row, std::vector<uint8_t> flags,
                 std::vector<std::string> args = {}, const char* name = "");
    void Put(int kind, const std::string& payload);
    void PutInline(int kind, uint32_t value);
    void Exec();
    std::vector<std::string> Take();
    std::vector<TaskOut> TakeItems();
    std::string Trace();

  private:
    // The next item downstream; false when there is none.
    bool Next(TaskOut* o, bool* payload);

  protected:

    const char* processName_ = nullptr; // set before SetUp to name the process
    FILE* trace_ = nullptr;
    SycModule row_{};
    bool opened_ = false;
    std::vector<std::string> args_;
    SykTask up_, task_, down_;
};

} // namespace sonaro_test
