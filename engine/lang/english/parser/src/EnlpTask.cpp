// The parser task enlp (see Enlp.h): the label-pair index's global build
// and free, the task's init, the four parse steps, close and interrupt;
// the stock, its go loop and output are the shared sentence stock's
// (etag/SentenceStock.h), with `step` as the pending sentence.
#include "enlp/Enlp.h"

#include <new>

#include "APPL/RSRC/Resources.h"
#include "engcommon/LexiconStore.h"
#include "english/Lngst.h"
#include "enlp/LabelPairs.h"
#include "etag/SentenceStock.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {

namespace {
void drop_parse(NlpContext* c) {
    c->tokens.clear();
    c->parse.clear();
    c->tagCount = c->bracketCellCount = c->tokenCount = c->parseLength = c->otherCellCount = 0;
}
} // namespace

bool stock_pending(const NlpContext* c) {
    return c->step != 0;
}
void stock_mark_pending(NlpContext* c) {
    c->step = 1;
}
void stock_clear_pending(NlpContext* c) {
    c->step = 0;
    drop_parse(c);
}

namespace {

constexpr const char* kWhere = "PARSER/SYC_NLP";

NlpContext* context_of(SykTask* task) {
    return static_cast<NlpContext*>(SycGetPrivateData(task));
}

void make_tokens(NlpContext* c) {
    const PpxKeys& k = LngstKeys();
    drop_parse(c);
    for (int i = 0; i < c->ringCount; ++i) {
        cell* cl = stock_cell(c, i);
        if (const char* b = cell_pget(k.bracket, cl)) {
            ++c->bracketCellCount;
            // The shared bracket strings stand for the cell's: its text goes
            // with the cell in step 4.
            if (b[0] == '(' || b[0] == ')') c->tokens.push_back(b[0] == '(' ? kOpenBracket : kCloseBracket);
        }
        if (const char* t = cell_pget(k.tag, cl)) {
            ++c->tagCount;
            const char* comment = cell_pget(k.comment, cl);
            if (t[0] == '(')
                t = "-LRB-";
            else if (t[0] == ')')
                t = "-RRB-";
            else if (t[0] == ':' && comment && std::string_view(comment) == "_HYPHEN_")
                t = "-HYPHEN-";
            c->tokens.push_back(t);
        }
    }
    c->tokenCount = static_cast<int32_t>(c->tokens.size());
    c->otherCellCount = c->ringCount - c->tokenCount;
}

bool bracket_and_rebracket(NlpContext* c) {
    c->parse = initial_bracketing(c->tokens);
    c->parseLength = static_cast<int32_t>(c->parse.size());
    const int need = c->parseLength + c->otherCellCount;
    if (need >= NLP_CELLS) {
        SycMessage(SYC_TRACE, "%s (%d): too many items (%d >= NLP_CELLS)\n", kWhere, __LINE__, need);
        drop_parse(c);
        return false;
    }
    rebracket(c->parse, c->verbose != 0);
    return true;
}

// The ring with one bracket cell per bracket of the parse before the tag
// cells they precede; the old bracket cells are reused first.
void rebuild_ring(NlpContext* c) {
    const PpxKeys& k = LngstKeys();
    std::vector<cell*> seq, freed;
    int taken = 0; // cells of the ring's free part
    size_t pos = 0;
    const auto place_brackets = [&] {
        while (pos < c->parse.size() && (c->parse[pos][0] == '(' || is_close(c->parse[pos]))) {
            cell* b = nullptr;
            if (!freed.empty()) {
                b = freed.back();
                freed.pop_back();
            } else if (c->ringCount + taken < NLP_CELLS) {
                b = stock_cell(c, c->ringCount + taken++);
            } else {
                return; // cannot happen below NLP_CELLS, kept safe
            }
            cell_pset_nocopy(k.bracket, c->parse[pos], b);
            seq.push_back(b);
            ++pos;
        }
    };
    for (int i = 0; i < c->ringCount; ++i) {
        place_brackets();
        cell* cl = stock_cell(c, i);
        if (!stock_is_held(cl) && cell_pget(k.bracket, cl)) {
            cell_clear(cl);
            freed.push_back(cl);
            continue;
        }
        seq.push_back(cl);
        if (!stock_is_held(cl) && cell_pget(k.tag, cl)) ++pos;
    }
    for (size_t i = 0; i < seq.size(); ++i)
        c->ring[static_cast<size_t>((c->ringStart + static_cast<int>(i)) % NLP_CELLS)] = seq[i];
    for (size_t i = 0; i < freed.size(); ++i)
        c->ring[static_cast<size_t>((c->ringStart + static_cast<int>(seq.size() + i)) % NLP_CELLS)] =
            freed[i];
    c->ringCount = static_cast<int32_t>(seq.size());
    drop_parse(c);
}

} // namespace

void enlp_parse_step(NlpContext* c) {
    switch (c->step) {
    case 1:
        make_tokens(c);
        c->step = 2;
        break;
    case 2:
        c->step = bracket_and_rebracket(c) ? 3 : 0;
        break;
    case 3:
        label_parse(c->parse, c->labelCells);
        c->step = 4;
        break;
    case 4:
        rebuild_ring(c);
        c->step = 0;
        break;
    default:
        c->step = 0;
        break;
    }
}

// The label-pair file: without it the compiled-in rows stay (most
// constituents then keep a plain "("), so its absence is said but does not
// stop the engine; a damaged file does.
static bool load_label_pairs() {
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux:\n", "enlp");
    SycMessage(SYC_TRACE, "\tlabel pairs:\t");
    const char* named = GetResource(nullptr, "Syc", "English", "Parser", "Labels", nullptr);
    const char* name = named && named[0] ? named : "label_pairs";
    char dir[SYC_PATH_MAX] = {};
    GetResource(dir, nullptr);
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kLexiconDataDir, nullptr);
    if (!e) {
        SycMessage(SYC_TRACE, "none (\"%s\" not found)\n", name);
        return true;
    }
    SycMessage(SYC_TRACE, "%s\n", e.name());
    if (!SycLoadStad(load_label_pair_file, SYC_ZONE_EXEC, e, nullptr) || e.state() != SYC_STAD_LOADED ||
        !install_label_pair_file(SYC_ZONE_EXEC, e.handle())) {
        SycMessage(SYC_INTERVENTION, "%s (%d): cannot load the label pairs from \"%s\"\n", kWhere, __LINE__,
                   e.name());
        return false;
    }
    return true;
}

int EnlpGlobalInit(const uint8_t*, int, char**, void*) {
    EnlpGlobalClose(0);
    if (!load_label_pairs()) return 0;
    // An installed file's rows are found by their own index.
    if (label_pair_file_installed()) return 1;
    LetterTrie* index = label_pairs_build();
    if (!index) {
        forget_label_pair_file();
        return 0;
    }
    set_label_pair_index(index);
    return 1;
}

void EnlpGlobalClose(int) {
    label_pairs_free(const_cast<LetterTrie*>(label_pair_index()));
    set_label_pair_index(nullptr);
    forget_label_pair_file();
}

int EnlpInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(task, sizeof(NlpContext), 0);
    if (!block) return 0;
    NlpContext* ctx = new (block) NlpContext;
    if (!stock_create_cells(ctx)) return 0;
    for (cell*& cl : ctx->labelCells) {
        cl = cell_new();
        if (!cl) return 0;
    }
    int index = 0;
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;)
        if (letter == 'v') ctx->verbose = 1;
    stock_read_voices(ctx, voiceFlags);
    return 1;
}

int EnlpExec(SykTask* task) {
    NlpContext* ctx = context_of(task);
    return stock_go(
        task, ctx, kWhere, [&](SycItem& item) { stock_store(task, ctx, item, kWhere); },
        [](NlpContext* c) { enlp_parse_step(c); });
}

int EnlpClose(SykTask* task) {
    if (NlpContext* ctx = context_of(task)) {
        stock_empty(task, ctx);
        stock_free_cells(ctx);
        for (cell*& cl : ctx->labelCells) {
            if (cl) cell_free(cl);
            cl = nullptr;
        }
        ctx->~NlpContext();
    }
    return SycFreePrivateData(task);
}

int EnlpIntr(SykTask* task, int kind, void* arg) {
    return stock_interrupt(task, context_of(task), kind, arg, kWhere);
}

} // namespace eng
