// Writes items to an item-stream file through the kernel's own writer, for
// the end-to-end tests whose channel reads its items from such a file
// (channel line "i/o  syc  FILE"). ok() turns false at the first failed
// write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace e2e_test {

class StreamWriter {
  public:
    explicit StreamWriter(const std::string& path) {
        task_.taskName = "e2e";
        task_.outMethod = SYC_ITF_SYC;
        ok_ = SycOpenOutput(&task_, path.c_str()) == 1;
    }
    ~StreamWriter() { SycCloseOutput(&task_); }
    bool ok() const { return ok_; }
    void inlineItem(int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        ok_ = ok_ && SycPut(&task_, &it) == 8;
    }
    void payload(int kind, std::vector<uint8_t> bytes) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.length = static_cast<int16_t>(bytes.size());
        it.data = bytes.data();
        ok_ = ok_ && bytes.size() < 32768 &&
              SycPut(&task_, &it) == 4 + static_cast<int>(bytes.size());
    }

  private:
    SykTask task_;
    bool ok_ = false;
};

} // namespace e2e_test
