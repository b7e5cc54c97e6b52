// rppr in the engine's one-task harness: its hooks, and its SYC_RUS_HLP
// items shown in UTF-8 as word/comment (the punctuation or bracket when
// there is no word; "/" and the eos value added for a sentence end).
#pragma once

#include "rus_codepages.h"
#include "russian/Rppr.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;
using RusOut = sonaro_test::TaskOut;

inline std::string RpprCell(const RusOut& o) {
    std::string s = rus_test::FromDos(sonaro_test::HlpWordPunctOrBracket(o)) + "/" + o.comment();
    if (!o.field(2).empty()) s += "/" + o.field(2);
    return s;
}

inline constexpr sonaro_test::OutputStyle kRpprOut{SYC_RUS_HLP, RpprCell};

class RpprHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit RpprHarness(std::vector<std::string> args = {}, bool ours = true)
        : OneTaskHarness({"rppr", rus::RpprInit, rus::RpprClose, ppx_handle_item, &kRpprOut},
                         std::move(args), ours) {}
    // UTF-8 text in (sent as Windows-1251 words), cells out, in UTF-8.
    std::string say(const std::string& utf8) { return speak(rus_test::W1251(utf8)); }
};
