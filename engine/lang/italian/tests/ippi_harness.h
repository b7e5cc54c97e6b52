// ippi in the engine's one-task harness: its hooks and its SYC_ITA_HLP
// items (word, else punctuation, else bracket in summaries).
#pragma once

#include "italian/Ippi.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;
using ItaOut = sonaro_test::TaskOut;

inline constexpr sonaro_test::OutputStyle kIppiOut{SYC_ITA_HLP,
                                                   sonaro_test::HlpWordPunctOrBracket};

class IppiHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit IppiHarness(std::vector<std::string> args = {}, bool ours = true)
        : OneTaskHarness({"ippi", ita::IppiInit, ita::IppiClose, ppx_handle_item, &kIppiOut},
                         std::move(args), ours) {}
    static std::string summary(const std::vector<ItaOut>& out) {
        return Summary(out, kIppiOut);
    }
};
