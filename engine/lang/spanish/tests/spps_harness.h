// spps in the engine's one-task harness: its hooks and its SYC_SPA_HLP
// items (word, else punctuation, "_" for a separator in summaries), and
// Windows-1252 text as the task writes it (code page 437).
#pragma once

#include "sonaro_test/OneTaskHarness.h"
#include "spanish/Spps.h"

using sonaro_test::ReportCapture;
using SpaOut = sonaro_test::TaskOut;

inline std::string SpaSummaryText(const SpaOut& o) {
    const std::string w = o.word(), p = o.punct();
    return !w.empty() ? w : p == " " ? "_" : p;
}
inline constexpr sonaro_test::OutputStyle kSppsOut{SYC_SPA_HLP, SpaSummaryText};

inline std::string To437(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        out += static_cast<char>(kPpx1252To437[c]);
    return out;
}

class SppsHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit SppsHarness(bool ours = true)
        : OneTaskHarness({"spps", spa::SppsInit, ppx_close, ppx_handle_item, &kSppsOut}, {},
                         ours) {}
    static std::string summary(const std::vector<SpaOut>& out) {
        return Summary(out, kSppsOut);
    }
};
