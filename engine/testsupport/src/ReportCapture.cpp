// The trace file held in a memory stream.
#include "sonaro_test/ReportCapture.h"

#include <cstdlib>

#include "syk/SycMessage.h"

namespace sonaro_test {

ReportCapture::ReportCapture() {
    file_ = open_memstream(&buf_, &size_);
    SycSetTraceFile(file_);
}

ReportCapture::~ReportCapture() {
    SycSetTraceFile(nullptr);
    std::fclose(file_);
    std::free(buf_);
}

std::string ReportCapture::text() {
    std::fflush(file_);
    return std::string(buf_, size_);
}

} // namespace sonaro_test
