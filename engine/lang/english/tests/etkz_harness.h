// etkz in the engine's one-task harness: its hooks, its SYC_LNGST items
// (word, else punctuation, else bracket in summaries) and the voice
// variant (826 British, 850 American) of voice 0.
#pragma once

#include "english/Etkz.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;
using EngOut = sonaro_test::TaskOut;

inline constexpr sonaro_test::OutputStyle kEtkzOut{SYC_LNGST, sonaro_test::HlpWordPunctOrBracket};

class EtkzHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit EtkzHarness(std::vector<std::string> args = {}, bool ours = true, int variant = 826)
        : OneTaskHarness({"etkz", eng::EtkzInit, eng::EtkzClose, ppx_handle_item, &kEtkzOut},
                         std::move(args), ours) {
        if (!opened()) return;
        ctx()->voiceCountry[0] = variant;
        ctx()->voiceCodePage[0] = 11;
        ppx_set_voice(ctx(), 0);
    }
    static std::string summary(const std::vector<EngOut>& out) {
        return Summary(out, kEtkzOut);
    }
};
