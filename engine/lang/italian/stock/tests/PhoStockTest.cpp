// The shared transcriber stock: opening picks the voice and the per-voice
// flags from the voice list; reset_stock empties the stock (cells cleared,
// taken payloads given up, counters 0) and switches the voice only for an
// index of 0 or more; pho_close frees everything (checked by the leak
// sanitizer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "italian/PhoStock.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace {

constexpr int kItalian = 3;

class PhoStockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        VoiceReset();
        ASSERT_EQ(VoiceLoad(VANTOR_TEST_DATA "/voix.dsc"), 1); // Lia (Italian), Ana
        task_.taskName = "ipho";
    }
    void TearDown() override {
        if (SycGetPrivateData(&task_)) pho_close(&task_);
        VoiceReset();
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
    PhoStock* Open(std::vector<uint8_t> flags) {
        flags.resize(SYK_VOICE_FLAGS);
        auto* s = static_cast<PhoStock*>(SycOpen(&task_, sizeof(PhoStock), 0));
        if (!s || !pho_stock_open(s, flags.data(), kItalian)) return nullptr;
        return s;
    }
    // Stocks a word cell and a held item with a taken payload.
    void Fill(PhoStock* s) {
        s->oldest = 748;
        cell_pset("word", "casa", s->cells[748]);
        SycItem& h = s->held[0];
        h.kind = SYC_TXT;
        h.length = -4;
        h.data = static_cast<uint8_t*>(std::malloc(4));
        cell_iset("unknown", 0, s->cells[749]);
        cell_iset("type", SYC_TXT, s->cells[749]);
        cell_pset("word", "rosa", s->cells[0]);
        s->count = 3;
        s->heldNext = 1;
        s->heldCount = 1;
        s->wordsPending = 1;
        s->force = 1;
    }
    SykTask task_;
};

struct OpenCase {
    std::vector<uint8_t> flags;
    int voice;
    int active;
    int italianFlag;
};

class PhoStockOpen : public PhoStockTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PhoStockOpen, ChoosesVoiceAndFlags) {
    PhoStock* s = Open(GetParam().flags);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->voice, GetParam().voice);
    EXPECT_EQ(s->activeNow, GetParam().active);
    EXPECT_EQ(s->active[0], GetParam().italianFlag);
    EXPECT_EQ(s->active[1], 0); // Ana is Brazilian
    EXPECT_EQ(s->count, 0);
    for (cell* c : s->cells)
        EXPECT_NE(c, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PhoStockOpen,
    ::testing::Values(OpenCase{{1, 2}, 0, 1, 1}, // Lia in use and served
                      OpenCase{{1, 1}, 1, 0, 1}, // the last voice marked 1 counts
                      OpenCase{{3, 1}, 1, 0, 1}, // 3 serves without choosing
                      OpenCase{{4, 1}, 1, 0, 0}, // 4 does not serve
                      OpenCase{{2, 0}, 0, 1, 1}, // none in use: the default voice (Lia)
                      OpenCase{{0, 0}, 0, 0, 0}));

TEST_F(PhoStockTest, ResetDropsTheStockWithoutAVoice) {
    PhoStock* s = Open({1, 2});
    ASSERT_NE(s, nullptr);
    Fill(s);
    EXPECT_EQ(reset_stock(&task_, nullptr), 1);
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(s->oldest, 0);
    EXPECT_EQ(s->wordsPending, 0);
    EXPECT_EQ(s->heldNext, 0);
    EXPECT_EQ(s->heldCount, 0);
    EXPECT_EQ(s->force, 0);
    EXPECT_EQ(s->held[0].data, nullptr); // the taken payload is given up
    for (int slot : {748, 749, 0})
        EXPECT_EQ(cell_get_num_keys(s->cells[slot]), 0) << slot;
    EXPECT_EQ(s->voice, 0);
    EXPECT_EQ(s->activeNow, 1);
}

struct VoiceCase {
    int voice;
    int current;
    int active;
};

class PhoStockReset : public PhoStockTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(PhoStockReset, SwitchesVoiceForAnIndexOfZeroOrMore) {
    PhoStock* s = Open({1, 2});
    ASSERT_NE(s, nullptr);
    Fill(s);
    const int voice = GetParam().voice;
    EXPECT_EQ(reset_stock(&task_, &voice), 1);
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(s->voice, GetParam().current);
    EXPECT_EQ(s->activeNow, GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(Voices, PhoStockReset,
                         ::testing::Values(VoiceCase{1, 1, 0}, VoiceCase{0, 0, 1},
                                           VoiceCase{-1, 0, 1}, // only the stock goes
                                           VoiceCase{2, 2, 0},  // beyond the table
                                           VoiceCase{40, 40, 0}));

TEST_F(PhoStockTest, CloseFreesCellsAndHeldPayloads) {
    PhoStock* s = Open({1});
    ASSERT_NE(s, nullptr);
    Fill(s);
    EXPECT_EQ(pho_close(&task_), 0);
    EXPECT_EQ(SycGetPrivateData(&task_), nullptr);
}

} // namespace
