// bppb in the engine's one-task harness: its hooks, and its records read
// by their fixed fields ("|" a sentence mark in summaries, no pauses).
#pragma once

#include "brazilian/Bppb.h"
#include "brazilian/BrzHlp.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;
using BrzOut = sonaro_test::TaskOut;

inline std::string BrzRecordWord(const BrzOut& o) {
    return o.data.size() == brz::BRZ_HLP_SIZE
               ? brz::BrzGetField(o.data.data(), brz::BRZ_HLP_WORD, brz::BRZ_HLP_WORD_SIZE)
               : std::string();
}
inline constexpr sonaro_test::OutputStyle kBppbOut{SYC_BRZ_HLP, BrzRecordWord, BrzRecordWord,
                                                   true, false};

class BppbHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit BppbHarness(std::vector<std::string> args = {}, bool ours = true)
        : OneTaskHarness({"bppb", brz::BppbInit, brz::BppbClose, ppx_handle_item, &kBppbOut},
                         std::move(args), ours) {}
    static std::string summary(const std::vector<BrzOut>& out) {
        return Summary(out, kBppbOut);
    }
};
