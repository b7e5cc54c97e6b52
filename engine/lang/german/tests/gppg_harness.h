// gppg in the engine's one-task harness: its hooks, and a summary of its
// SYC_GER_HLP items alone (the frame's SYC_ALL_PRE_* words left out): each
// as word/comment, or punct/comment, with "/eos=" and the mark for a
// sentence end; "|" for a separator.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "german/Gppg.h"
#include "ppx/PpxScanner.h"
#include "sonaro_test/OneTaskHarness.h"

using sonaro_test::ReportCapture;

inline std::string GppgCell(const sonaro_test::TaskOut& o) {
    if (o.comment() == "_SEPR_") return "|";
    std::string s = sonaro_test::HlpWordPunctOrBracket(o);
    if (!o.comment().empty()) s += "/" + o.comment();
    if (!o.field(2).empty()) s += "/eos=" + o.field(2);
    if (!o.field(3).empty()) s += "/tag=" + o.field(3);
    return s;
}

inline constexpr sonaro_test::OutputStyle kGppgOut{SYC_GER_HLP, GppgCell, nullptr, false, false};

class GppgHarness : public sonaro_test::OneTaskHarness {
  public:
    explicit GppgHarness(std::vector<std::string> args = {}, bool ours = true)
        : OneTaskHarness({"gppg", ger::GppgInit, ppx_close, ppx_handle_item, &kGppgOut},
                         std::move(args), ours) {}

    // One sentence through the task: its HLP cells, blank-separated.
    std::string hlp(const std::string& text) {
        feed_text(text);
        feed_inline(SYC_FLUSH, 0);
        std::string s;
        for (const sonaro_test::TaskOut& o : take()) {
            if (o.kind != SYC_GER_HLP) continue;
            if (!s.empty()) s += ' ';
            s += GppgCell(o);
        }
        return s;
    }
};

// The cells filed so far, as filed (Windows-1252, before the frame's
// sending): word/comment, punct/comment, "/eos=" and the mark, "#n" for a
// pause; the cells are emptied afterwards.
inline std::string CellsText(PpxContext* ctx) {
    const PpxKeys& k = ctx->build->keys;
    std::string s;
    for (int i = 0; i < ctx->cellCount; ++i) {
        tarch::cell* c = ctx->cells[i];
        auto get = [&](const char* key) {
            const char* v = tarch::cell_pget(key, c);
            return std::string(v ? v : "");
        };
        std::string one = get(k.pause).empty() ? get(k.word) + get(k.punct) : "#" + get(k.pause);
        if (!get(k.comment).empty() && get(k.pause).empty()) one += "/" + get(k.comment);
        if (!get(k.eos).empty()) one += "/eos=" + get(k.eos);
        if (!s.empty()) s += ' ';
        s += one;
        tarch::cell_clear(c);
    }
    ctx->cellCount = 0;
    ctx->runCount = 0;
    return s;
}

// The main scanner's cells for one text. The context keeps its scanner
// state from call to call, as it does from sentence to sentence.
inline std::string ScanCells(PpxContext* ctx, const std::string& text) {
    CellsText(ctx);
    const size_t n = text.size() < PPX_SCAN_SIZE - 2 ? text.size() : PPX_SCAN_SIZE - 2;
    std::memcpy(ctx->scan, text.data(), n);
    ctx->scan[n] = ctx->scan[n + 1] = 0;
    ctx->scanLength = static_cast<int32_t>(n);
    ppx_scan(ctx);
    return CellsText(ctx);
}
