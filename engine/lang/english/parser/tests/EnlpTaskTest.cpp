// enlp in a run of the kernel between a source and a sink: a sentence's
// English items leave in input order between new bracket items, the old
// bracket items replaced; control items pass at once when no sentence is
// pending; other languages pass unparsed; zero-length items are dropped.
// And the parse steps on a context: a parse that would need NLP_CELLS
// cells or more leaves the sentence unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "LngstItems.h"
#include "LngstTaskRun.h"
#include "english/Lngst.h"
#include "enlp/Enlp.h"
#include "enlp/LabelPairs.h"
#include "sonaro_test/ReportCapture.h"
#include "sonaro_test/ScriptedRun.h"
#include "syk/SycMessage.h"

namespace {

using namespace lngst_items;
using sonaro_test::Scripted;

class EnlpRun : public LngstTaskRun {
  protected:
    void Word(const std::string& w, const std::string& tag) {
        Item(SYC_LNGST, lngst({{Field::Word, w}, {Field::Tag, tag}}));
    }
    void Bracket(const std::string& b) { Item(SYC_LNGST, lngst({{Field::Bracket, b}})); }
    int Run() { return RunRow(eng::EnlpRow(), "enlp"); }

    // "word/tag" or the bracket per English item, "KIND=value" else.
    std::string Out() {
        std::string s;
        for (const sonaro_test::TaskOut& o : Scripted().sink) {
            std::string t;
            if (o.kind == SYC_LNGST) {
                t = field_of(o.data, Field::Bracket);
                if (t.empty()) t = field_of(o.data, Field::Word) + "/" + field_of(o.data, Field::Tag);
            } else {
                t = std::to_string(o.kind) + "=" + std::to_string(o.value);
            }
            s += (s.empty() ? "" : " ") + t;
        }
        return s;
    }
};

TEST_F(EnlpRun, SentenceLeavesBracketedInOrder) {
    Word("The", "DT");
    Inline(SYC_SIL, 200);
    Word("dog", "NN");
    Word("barked", "VBD");
    Word(".", ".");
    Inline(SYC_SGM, 48u << 16 | 1);
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "( ( (NP The/DT 43=200 dog/NN ) barked/VBD ) ./. ) 100=3145729 127=2");
}

TEST_F(EnlpRun, OneTagAndTextBrackets) {
    Word("Hello", "UH");
    Inline(SYC_FLUSH, 0);
    Inline(SYC_SIL, 100); // no sentence pending: passes at once
    Bracket("(");
    Word("the", "DT");
    Word("dog", "NN");
    Bracket(")");
    Bracket("(");
    Word("barks", "VBZ");
    Bracket(")");
    Inline(SYC_FLUSH, 0);
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "( Hello/UH ) 125=0 43=100 ( (NP the/DT dog/NN ) barks/VBZ ) 125=0 127=2");
}

TEST_F(EnlpRun, OtherLanguagePassesUnparsedAndEmptyItemsDrop) {
    Item(SYC_LNGST, {});
    Word("dog", "NN");
    Inline(SYC_VOX, 1); // Ana, Brazilian
    Word("cao", "NN");
    Inline(SYC_FLUSH, 0);
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "( dog/NN ) 10=1 cao/NN 125=0 127=2");
}

// The steps on a context of its own, with more English cells than the
// stock lets in, so that the parse passes NLP_CELLS.
TEST(EnlpSteps, ParseOfNlpCellsOrMoreLeavesTheSentenceUnchanged) {
    SycResetReporting();
    sonaro_test::ReportCapture capture;
    eng::set_label_pair_index(eng::label_pairs_build());
    auto* ctx = new eng::NlpContext;
    for (tarch::cell*& c : ctx->ring)
        c = tarch::cell_new();
    for (tarch::cell*& c : ctx->labelCells)
        c = tarch::cell_new();
    const auto& k = eng::LngstKeys();
    for (int words : {3, 600}) {
        for (int i = 0; i < words; ++i)
            tarch::cell_pset(k.tag, i % 2 ? "NN" : "DT", ctx->ring[static_cast<size_t>(i)]);
        ctx->ringCount = words;
        ctx->step = 1;
        eng::enlp_parse_step(ctx);
        eng::enlp_parse_step(ctx);
        if (words == 3) {
            EXPECT_EQ(ctx->step, 3);
            eng::enlp_parse_step(ctx);
            eng::enlp_parse_step(ctx);
            EXPECT_GT(ctx->ringCount, 3); // bracket cells placed before the tag cells
            EXPECT_NE(tarch::cell_pget(k.bracket, ctx->ring[0]), nullptr);
        } else {
            EXPECT_EQ(ctx->step, 0);
            EXPECT_EQ(ctx->ringCount, 600);
            EXPECT_EQ(tarch::cell_pget(k.bracket, ctx->ring[0]), nullptr);
        }
        for (tarch::cell* c : ctx->ring)
            tarch::cell_clear(c);
        ctx->ringCount = 0;
    }
    EXPECT_NE(capture.text().find("too many items (1798 >= NLP_CELLS)"), std::string::npos)
        << capture.text();
    for (tarch::cell* c : ctx->ring)
        tarch::cell_free(c);
    for (tarch::cell* c : ctx->labelCells)
        tarch::cell_free(c);
    delete ctx;
    eng::label_pairs_free(const_cast<eng::LetterTrie*>(eng::label_pair_index()));
    eng::set_label_pair_index(nullptr);
}

} // namespace
