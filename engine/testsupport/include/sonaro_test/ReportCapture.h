// Captures the engine's trace file (the task reports) in memory while it
// lives, so that a test can read what was reported.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace sonaro_test {

class ReportCapture {
  public:
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;
    std::string text();

  private:
    char* buf_ = nullptr;
    size_t size_ = 0;
    FILE* file_ = nullptr;
};

} // namespace sonaro_test
