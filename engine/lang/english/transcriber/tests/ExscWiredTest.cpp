// exsc wired by hand, for what a run cannot reach between items: the
// option v, the voices' countries, and a reset that takes a new voice
// with its language and its variety.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "LexiconFixture.h"
#include "RulesFixture.h"
#include "exsc/Exsc.h"
#include "sonaro_test/WiredTask.h"

namespace {

// Opens the exsc row directly and looks into its private context after opening and after each
// reset. Setup writes the lexicon and rules, loads a resource file and then the voices, all before
// the test opens the row; the test then sends interrupts and reads the voice, language and country
// fields back.
class ExscWired : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("exsc_wired_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        englex::LexiconImage image;
        WriteLexicon("dog /NN d o g\n", dir_.string(), &image);
        std::ofstream((dir_ / "trans_rules").string()) << RulesText(kSmallRules);
        // Holds only a comment line, so no entry names the lexicon or the rules.
        std::ofstream((dir_ / "rsrc.dsc").string()) << "// lexicon and rules beside this one\n";
        ASSERT_EQ(SycLoadResources((dir_ / "rsrc.dsc").c_str()), 1);
        ASSERT_EQ(VoiceLoad((std::string(VANTOR_TEST_DATA) + "/voix.dsc").c_str()), 1);
    }
    void TearDown() override {
        // The task is taken down before its files are deleted.
        WiredRow::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    eng::XscContext* Ctx() { return static_cast<eng::XscContext*>(SycGetPrivateData(&task_)); }
};

TEST_F(ExscWired, VoicesCountriesAndReset) {
    OpenRow(eng::ExscRow(), {1, 2}, {"exsc", "/v"}); // Kate current, Mary served, Ana not
    EXPECT_EQ(Ctx()->verbose, 1);
    EXPECT_EQ(Ctx()->voiceCountry[0], 826);
    EXPECT_EQ(Ctx()->voiceCountry[1], 850);
    EXPECT_EQ(Ctx()->voiceCountry[2], 0);
    EXPECT_EQ(Ctx()->country, 826);
    const struct {
        // Voice 2 is not English here and 40 is no voice opened above: both are stored as the
        // voice but clear the language and the country. Going back to 0 must restore 826.
        int voice, english, country;
    } resets[] = {{1, 1, 850}, {2, 0, 0}, {40, 0, 0}, {0, 1, 826}};
    for (const auto& r : resets) {
        int voice = r.voice;
        EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, &voice), 1);
        EXPECT_EQ(Ctx()->voice, r.voice);
        EXPECT_EQ(Ctx()->english, r.english) << r.voice;
        EXPECT_EQ(Ctx()->country, r.country) << r.voice;
    }
    // An interrupt code the row does not handle returns 0, where a reset returns 1.
    EXPECT_EQ(row_.intr(&task_, 3, nullptr), 0);
}

} // namespace
