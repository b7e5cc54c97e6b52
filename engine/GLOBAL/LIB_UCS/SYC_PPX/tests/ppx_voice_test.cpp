// ppx_open against a loaded voice table: which voices the build serves,
// their country and code page, and the current voice from the voice list.
#include <gtest/gtest.h>

#include <string>

#include "APPL/VOX/Voice.h"
#include "ppx/PpxContext.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace {

class PpxVoices : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        VoiceReset();
        ASSERT_EQ(VoiceLoad((std::string(VANTOR_TEST_DATA) + "/voix.dsc").c_str()), 1);
    }
    void TearDown() override {
        if (task_.privateData) ppx_close(&task_);
        VoiceReset();
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
    PpxContext* open(const PpxBuild& build, const uint8_t* flags) {
        char name[] = "gppg";
        char* argv[] = {name};
        if (ppx_open(&task_, &build, flags, 1, argv) != 1) return nullptr;
        return static_cast<PpxContext*>(task_.privateData);
    }
    SykTask task_;
};

TEST_F(PpxVoices, VoicesOfTheBuildsLanguageAreOurs) {
    uint8_t flags[36] = {2, 1, 3};
    PpxContext* ctx = open(kPpxGerman, flags);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->voiceOurs[0], 1); // Hans, German
    EXPECT_EQ(ctx->voiceCountry[0], 280);
    EXPECT_EQ(ctx->voiceCodePage[0], 11);
    EXPECT_EQ(ctx->voiceOurs[1], 0); // Clara, French
    EXPECT_EQ(ctx->voiceOurs[2], 1); // Greta, German, DOS
    EXPECT_EQ(ctx->voiceCountry[2], 40);
    EXPECT_EQ(ctx->voiceCodePage[2], 0);
    EXPECT_EQ(ctx->voiceOurs[3], 0);
    EXPECT_EQ(ctx->voiceCodePage[3], 127);
    EXPECT_EQ(ctx->currentVoice, 1); // the one marked 1
    EXPECT_EQ(ctx->currentOurs, 0);
    EXPECT_EQ(ctx->currentCountry, 250);
}

TEST_F(PpxVoices, WithoutAVoiceMarkedOneTheDefaultVoiceIsCurrent) {
    uint8_t flags[36] = {2, 0, 2};
    PpxContext* ctx = open(kPpxGerman, flags);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->currentVoice, VoiceDefault());
    EXPECT_EQ(ctx->voiceOurs[1], 0); // not served: flag 0
    EXPECT_EQ(ctx->voiceCodePage[1], 127);
}

} // namespace
