// The Italian tagger task ieti: its hooks, the stocking of its items (user
// exceptions applied to the word before them), and the tagging pass run
// when a stretch is forced out. The stock flow (go loop, held items,
// portions of 37) is the transcribers' (StockFlow.h) over a ring of 500.
// Called through row 29 of the module table on the synthesis thread.
#include "italian/Ieti.h"

#include <cstring>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "APPL/RSRC/Resources.h"
#include "ItaTagRules.h"
#include "italian/Ippi.h"
#include "italian/ItaLexicon.h"
#include "italian/StockFlow.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace ita {
namespace {

// Tags the cells of a held stretch, with one lexicon shared by all instances of the task.
// IetiGlobalInit loads it into gLexicon, IetiInit opens a stock for its task, and IetiExec hands
// stock_go two callbacks: ieti_stock for incoming items and tag_stock for the tagging pass. A user
// exception writes its tag into a cell before that pass, and tag_stock leaves tagged cells as they
// are, so the exception wins over rules and lexicon.
constexpr const char* kWhere = "ETICHETTATORE/SYC_ETI";
constexpr int kItalian = 3;
constexpr char kGarbage[] = "_GARBAGE_";

SycStad gLexicon;

const PpxKeys& keys() {
    return kIppiBuild.keys;
}

const StockPlan kPlan = {SYC_ITA_HLP, 500, 37, kWhere, 222, 398, 408, ita_hlp_read, ita_hlp_put};

// A user exception names the word stocked just before it: its tag and
// transcription go into that word's cell, and the item goes no further.
void apply_exception(SykTask* task, PhoStock* s, SycItem& item) {
    if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
    // The fields are copied because the item may be released below. A missing field becomes an
    // empty string, which matches no word and sets nothing.
    const std::string ortho = ExceptOrtho(item) ? ExceptOrtho(item) : "";
    const std::string phone = ExceptPhone(item) ? ExceptPhone(item) : "";
    const std::string gram = ExceptGram(item) ? ExceptGram(item) : "";
    if (item.length < 0) SycRelease(task, &item);
    // Goes back over cells without a word, such as punctuation, and stops at the first word,
    // matching or not. After "la casa ," an exception for "casa" is applied, while one for "la" is
    // dropped. The comparison is byte for byte, so case counts.
    for (int k = s->count - 1; k >= 0; --k) {
        cell* c = stock_entry(s, kPlan, k);
        const char* word = cell_pget(keys().word, c);
        if (word == nullptr) continue;
        if (!ortho.empty() && ortho == word) {
            if (!gram.empty()) cell_pset(keys().tag, gram.c_str(), c);
            if (!phone.empty()) cell_pset(keys().xsc, phone.c_str(), c);
        }
        return;
    }
}

void ieti_stock(SykTask* task, PhoStock* s, const StockPlan& plan, SycItem& item) {
    if (item.kind == SYC_EXCEPT && s->activeNow) {
        apply_exception(task, s, item);
        return;
    }
    stock_item(task, s, plan, item);
}

// Tags every word and punctuation cell of the stretch.
void tag_stock(SykTask*, PhoStock* s, const StockPlan& plan) {
    const PpxKeys& k = keys();
    LexResult* found = lex_result_new();
    TagFlags flags;
    int entries = 0, written = 0;
    for (int e = 0; e < s->count; ++e) {
        cell* c = stock_entry(s, plan, e);
        const char* text = cell_pget(k.word, c);
        bool word = text != nullptr;
        if (!word) text = cell_pget(k.punct, c);
        if (text == nullptr) continue;
        ++entries;
        // A tag set earlier, as by an exception, is kept but still counted as written, or the
        // check after the loop would report a mismatch.
        if (cell_pget(k.tag, c) != nullptr) {
            ++written;
            continue;
        }
        const char* comment = cell_pget(k.comment, c);
        std::string tag;
        if (comment && std::strcmp(comment, kGarbage) == 0) {
            tag = "SYM";
        } else if (const char* sym = word ? symbol_tag(text) : nullptr) {
            tag = sym;
        } else if (!word) {
            // Punctuation of several characters that has no rule goes on to word_tag. A single
            // such character stays untagged and shows up as a difference between entries and
            // written.
            if (const char* p = punct_tag(text)) {
                tag = p;
            } else if (std::strlen(text) > 1) {
                SycMessage(SYC_ATTENTION, "\"%s\" punctuation treated as a word by tagger\n", text);
                word = true;
            }
        }
        if (tag.empty() && word) {
            // The tag text points into found and is overwritten by the next look-up, so it is used
            // at once. If found could not be allocated, word_tag works without lexicon tags.
            const char* lexicon =
                found && lex_lookup(gLexicon, text, found) ? lex_entry_tags(found) : nullptr;
            tag = word_tag(text, lexicon, flags);
        }
        if (tag.empty()) continue;
        cell_pset(k.tag, tag.c_str(), c);
        ++written;
    }
    lex_result_free(found);
    if (written != entries)
        SycMessage(SYC_ATTENTION, "%s (%d): something terrible has happened ...\n", kWhere, 597);
    s->wordsPending = 0;
}

} // namespace

SycStad IetiLexicon() {
    return gLexicon;
}

int IetiGlobalInit(const uint8_t*, int, char**, void*) {
    const char* task = IetiRow().name;
    gLexicon = SycStad{};
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", task);
    SycMessage(SYC_TRACE, "\tlexicon:\t");
    char dir[SYC_PATH_MAX] = {};
    const char* named = GetResource(dir, "Syc", "Italiano", "Etichetta", "Lessico", nullptr);
    const char* name = named != nullptr && named[0] != 0 ? named : "fw.dat";
    SycStad entry = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, nullptr);
    if (!entry) {
        SycMessage(SYC_INTERVENTION, "Module %s, loadfile : impossible de trouver l'userdic %s\n",
                   task, name);
        return 0;
    }
    SycMessage(SYC_TRACE, "\t%s\n", entry.name());
    SycLoadStad(lex_load, SYC_ZONE_EXEC, entry, nullptr);
    // lex_load records its outcome in the entry's state, and that decides here. gLexicon is set
    // after this check, so a failed load leaves it empty.
    if (entry.state() != SYC_STAD_LOADED) {
        SycMessage(SYC_PERTE_CANAL, "TAGGER : Erreur SycLoadStad pour le fichier %s\n", name);
        return 0;
    }
    gLexicon = entry;
    return 1;
}

void IetiGlobalClose(int) {
    if (gLexicon) SycUnloadStad(1, lex_unload, SYC_ZONE_EXEC, gLexicon, nullptr);
    // With an empty handle lex_lookup reports nothing found and does not reach the freed blocks.
    gLexicon = SycStad{};
}

int IetiInit(SykTask* task, const uint8_t* voiceFlags, int, char**, void*) {
    auto* s = static_cast<PhoStock*>(SycOpen(task, sizeof(PhoStock), 0));
    if (s == nullptr) return 0;
    // A failed init must give back the private data that SycOpen has just attached to the task.
    if (!pho_stock_open(s, voiceFlags, kItalian, kPlan.ring)) {
        SycFreePrivateData(task);
        return 0;
    }
    return 1;
}

int IetiExec(SykTask* task) {
    return stock_go(task, kPlan, ieti_stock, tag_stock);
}

int IetiClose(SykTask* task) {
    return pho_close(task);
}

int IetiIntr(SykTask* task, int kind, void* arg) {
    return stock_intr(task, kind, arg, kWhere, 260);
}

} // namespace ita
