// fppf in the engine's one-task harness: its hooks, and its SYC_FRA_HLP
// items shown as word/comment (the punctuation or bracket when there is no
// word; "eos=" and the mark added for a sentence end), code page 437.
#pragma once

#include "french/Fppf.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;
using FraOut = sonaro_test::TaskOut;

inline std::string FppfCell(const FraOut& o) {
    std::string s = sonaro_test::HlpWordPunctOrBracket(o) + "/" + o.comment();
    if (!o.field(2).empty()) s += "/" + o.field(2);
    return s;
}

inline constexpr sonaro_test::OutputStyle kFppfOut{SYC_FRA_HLP, FppfCell};

class FppfHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit FppfHarness(std::vector<std::string> args = {}, bool ours = true)
        : OneTaskHarness({"fppf", fra::FppfInit, fra::FppfClose, fra::fppf_handle_item, &kFppfOut},
                         std::move(args), ours) {}
};
