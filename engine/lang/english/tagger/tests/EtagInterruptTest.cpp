// etag wired by hand, for what a run cannot reach between items: the
// options; the interrupts empty the stock (a sentence in the making is
// dropped) and a reset takes the new voice and its language; other kinds
// are refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "LexiconFixture.h"
#include "english/Lngst.h"
#include "etag/Etag.h"
#include "sonaro_test/WiredTask.h"

namespace {

std::string word_item(const std::string& w) {
    std::string item(eng::LNGST_HEADER_SIZE, '\0');
    item[0] = 1; // the word at offset 1 of the string area
    item += '\0' + w + '\0';
    return item;
}

class EtagWired : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("etag_wired_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        englex::LexiconImage image;
        WriteLexicon("dog /NN d o g\n", dir_.string(), &image);
        std::ofstream((dir_ / "rsrc.dsc").string()) << "// lexicon files beside this one\n";
        ASSERT_EQ(SycLoadResources((dir_ / "rsrc.dsc").c_str()), 1);
        ASSERT_EQ(VoiceLoad((std::string(VANTOR_TEST_DATA) + "/voix.dsc").c_str()), 1);
    }
    void Open(std::vector<std::string> args = {}) { OpenRow(eng::EtagRow(), {1, 2}, std::move(args)); }
    void TearDown() override {
        WiredRow::TearDown();
        std::filesystem::remove_all(dir_);
    }
    eng::TagContext* Ctx() { return static_cast<eng::TagContext*>(SycGetPrivateData(&task_)); }

    std::filesystem::path dir_;
};

TEST_F(EtagWired, OptionsSetCheckAndVerbose) {
    Open({"etag", "/c", "/x", "/v"});
    EXPECT_EQ(Ctx()->check, 1);
    EXPECT_EQ(Ctx()->verbose, 1);
}

TEST_F(EtagWired, ClearDropsTheSentenceInTheMaking) {
    Open();
    EXPECT_EQ(Ctx()->check + Ctx()->verbose, 0);
    Put(SYC_LNGST, word_item("dog"));
    PutInline(SYC_SIL, 10);
    Exec();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Ctx()->ringCount, 2);
    EXPECT_EQ(row_.intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(Ctx()->ringCount, 0);
    EXPECT_EQ(Ctx()->heldCount, 0);
    EXPECT_EQ(Ctx()->pending, 0);
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"125=0"}));
}

TEST_F(EtagWired, ResetTakesTheNewVoice) {
    Open();
    EXPECT_EQ(Ctx()->english, 1);
    Put(SYC_LNGST, word_item("dog"));
    Exec();
    int voice = 1;
    EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, &voice), 1);
    EXPECT_EQ(Ctx()->ringCount, 0);
    EXPECT_EQ(Ctx()->voice, 1);
    EXPECT_EQ(Ctx()->english, 0); // Ana is Brazilian
    voice = -1;
    EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, &voice), 1);
    EXPECT_EQ(Ctx()->voice, 1);
    EXPECT_EQ(row_.intr(&task_, 3, nullptr), 0);
    // Under the Brazilian voice an English item passes unchanged at once.
    Put(SYC_LNGST, word_item("dog"));
    Exec();
    const auto out = Take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], "19:" + word_item("dog"));
}

} // namespace
