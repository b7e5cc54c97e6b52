// pppp in the engine's one-task harness: its hooks and its SYC_POL_HLP
// items (word, else punctuation, else bracket in summaries). Texts are
// given and read back in UTF-8; the task sees ISO 8859-2.
#pragma once

#include <string>

#include "polish/Latin2.h"
#include "polish/Pppp.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;
using PolOut = sonaro_test::TaskOut;

inline constexpr sonaro_test::OutputStyle kPpppOut{SYC_POL_HLP,
                                                   sonaro_test::HlpWordPunctOrBracket};

class PpppHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit PpppHarness(std::vector<std::string> args = {}, bool ours = true)
        : OneTaskHarness({"pppp", pol::PpppInit, pol::PpppClose, ppx_handle_item, &kPpppOut},
                         std::move(args), ours) {}
    static std::string summary(const std::vector<PolOut>& out) {
        return pol::Utf8OfLatin2(Summary(out, kPpppOut));
    }
    // A UTF-8 text through the task; the words it sends, in UTF-8.
    std::string say(const std::string& utf8) {
        return pol::Utf8OfLatin2(speak(pol::Latin2OfUtf8(utf8)));
    }
    // The HLP items a UTF-8 text gives (after a final flush).
    std::vector<PolOut> items(const std::string& utf8) {
        feed_text(pol::Latin2OfUtf8(utf8));
        feed_inline(SYC_FLUSH, 0);
        std::vector<PolOut> hlp;
        for (auto& o : take())
            if (o.kind == SYC_POL_HLP) hlp.push_back(o);
        return hlp;
    }
};

inline std::string U8(const std::string& latin2) {
    return pol::Utf8OfLatin2(latin2);
}
