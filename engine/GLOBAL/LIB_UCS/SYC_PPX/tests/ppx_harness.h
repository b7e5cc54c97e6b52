// A pre-processing task built from the frame alone (a build's settings and
// a test scanner) in the engine's one-task harness, for the frame's tests.
// Summaries show each HLP item's word, punctuation and bracket, "|" for a
// separator.
#pragma once

#include <string>
#include <vector>

#include "ppx/PpxContext.h"
#include "ppx/PpxScanner.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;
using OutItem = sonaro_test::TaskOut;

// The fields of an HLP payload, by name.
struct Hlp {
    std::string word, punct, eos, tag, xsc, bracket, comment;
};

inline Hlp decode_hlp(const OutItem& it) {
    return Hlp{it.field(0), it.field(1), it.field(2), it.field(3),
               it.field(4), it.field(5), it.field(6)};
}

inline std::string PpxSummaryText(const OutItem& o) {
    const Hlp h = decode_hlp(o);
    return h.comment == "_SEPR_" ? std::string("|") : h.word + h.punct + h.bracket;
}

// The build's settings, kept for the task's life ahead of the harness.
struct PpxBuildCopy {
    PpxBuild build;
    sonaro_test::OutputStyle style;
};

class Harness : private PpxBuildCopy, public sonaro_test::OneTaskHarness {
  public:
    Harness(const PpxBuild& settings, PpxMainScan scan, std::vector<std::string> args = {},
            bool ours = true)
        : PpxBuildCopy{WithScan(settings, scan), {settings.hlpKind, PpxSummaryText, nullptr,
                                                  false, false}},
          OneTaskHarness({settings.taskName,
                          [this](SykTask* t, const uint8_t*, int argc, char** argv, void*) {
                              return ppx_open(t, &build, nullptr, argc, argv);
                          },
                          ppx_close, ppx_handle_item, &style},
                         std::move(args), ours) {}

  private:
    static PpxBuild WithScan(PpxBuild b, PpxMainScan scan) {
        b.mainScan = scan;
        return b;
    }
};
