// The Italian transcriber task ipho: its open, exec and interrupt hooks
// and the transcription pass; the stock flow (go loop, held items, flush in
// portions of 251) is StockFlow.h's over the shared stock of 750 cells.
// Called through row 30 of the module table on the synthesis thread.
#include "italian/Ipho.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ItaPhonetics.h"
#include "ItaStressExceptions.h"
#include "italian/Ippi.h"
#include "italian/StockFlow.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace ita {
namespace {

constexpr const char* kWhere = "FONETISORE/SYC_PHO";
constexpr int kItalian = 3;
constexpr int kXscMax = 767; // the work buffer holds 767 characters and a zero

const StockPlan kPlan = {SYC_ITA_HLP, PHO_STOCK_CELLS, 251,        kWhere, 215, 300,
                         309,         ita_hlp_read,    ita_hlp_put};

const PpxKeys& keys() {
    return kIppiBuild.keys;
}

// The tag that follows entry k, as the stress rules read it; `context`
// keeps its value when nothing after the word decides.
void next_context(PhoStock* s, int k, std::string& context) {
    const PpxKeys& key = keys();
    for (int j = k + 1; j < s->count; ++j) {
        cell* c = stock_entry(s, kPlan, j);
        if (const char* w = cell_pget(key.word, c)) {
            const char* tag = cell_pget(key.tag, c);
            if (tag == nullptr)
                context.clear();
            else if (!std::strcmp(w, "e") || !std::strcmp(w, "ma") || !std::strcmp(w, "ed"))
                context = "FC";
            else
                context = tag;
            return;
        }
        if (cell_pget(key.bracket, c)) {
            context = "FW";
            return;
        }
        if (cell_pget(key.punct, c) || cell_pget(key.xsc, c)) {
            context.clear();
            return;
        }
    }
}

void pass(SykTask* task, PhoStock* s, const StockPlan&) {
    transcribe_stock(task, s);
}

} // namespace

void transcribe_stock(SykTask*, PhoStock* s) {
    const PpxKeys& key = keys();
    char buffer[kXscMax + 1] = {};
    std::string context;
    for (int k = 0; k < s->count; ++k) {
        cell* c = stock_entry(s, kPlan, k);
        const char* word = cell_pget(key.word, c);
        if (word == nullptr || cell_pget(key.punct, c) != nullptr) continue;
        if (k != s->count - 1) next_context(s, k, context);
        const std::string spelling = word;
        char* end = ita_g2p(spelling.c_str(), buffer, kXscMax);
        if (const char* given = cell_pget(key.xsc, c))
            std::snprintf(buffer, sizeof buffer, "%s", given);
        const char* stored = cell_pget(key.tag, c);
        cell* after = s->cells[(s->oldest + k + 1) % kPlan.ring];
        // A function word stays unstressed inside its stretch.
        const bool unstressed = stored != nullptr && stored[0] == 'F' && stored[1] != 'W' &&
                                k + 2 != s->count && cell_pget(key.punct, after) == nullptr;
        if (!unstressed) {
            // The stress rules may change the tag: the cell's value is
            // replaced, never written over in place.
            std::string tag = stored ? stored : "";
            end = ita_stress_word(buffer, sizeof buffer, stored ? &tag : nullptr, context.c_str(), kXscMax);
            if (stored != nullptr && tag != stored) cell_pset(key.tag, tag.c_str(), c);
        }
        if (end == nullptr || end == buffer) {
            SycMessage(SYC_ATTENTION, "%s (%d): failed to transcribe \"%s\"\n", kWhere, 576,
                       spelling.c_str());
        } else if (end == buffer + kXscMax) {
            SycMessage(SYC_ATTENTION, "%s (%d): maximum transciption length exceeded for \"%s\"\n",
                       kWhere, 581, spelling.c_str());
        } else {
            cell_pset(key.xsc, buffer, c);
        }
    }
    s->wordsPending = 0;
}

int pho_open(SykTask* task, const uint8_t* voiceFlags, int, char**, void*) {
    auto* s = static_cast<PhoStock*>(SycOpen(task, sizeof(PhoStock), 0));
    if (s == nullptr) return 0;
    if (!pho_stock_open(s, voiceFlags, kItalian)) {
        SycFreePrivateData(task);
        return 0;
    }
    return 1;
}

int pho_exec(SykTask* task) {
    return stock_go(task, kPlan, stock_item, pass);
}

int pho_intr(SykTask* task, int kind, void* arg) {
    return stock_intr(task, kind, arg, kWhere, 234);
}

} // namespace ita
