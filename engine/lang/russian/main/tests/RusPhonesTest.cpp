// The phone stages end to end: text in Windows-1251 through rppr, its
// items through daravel with the module's stages and data made by the
// writer, down to the SYC_PHO and SYC_SIL items; and the allophone codes,
// the phone output's glide, limits and report, case by case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RussianDataWriter.h"
#include "modules/SonaroModules.h"
#include "rppr_harness.h"
#include "rus_codepages.h"
#include "russian/Daravel.h"
#include "russian/RusAllophones.h"
#include "russian/RusData.h"
#include "russian/RusPhoneOutput.h"
#include "russian/RusSettings.h"
#include "russian/RusStages.h"
#include "russian/RusTiming.h"
#include "sonaro_test/ChannelRunner.h"
#include "sonaro_test/ReportCapture.h"
#include "sonaro_test/WiredTask.h"
#include "stad/SycStatic.h"

namespace {

constexpr const char* kVoiceData =
    "duration m 60\nduration a0 120\nduration a4 80\nduration a1 90\nduration s 70\n"
    "duration t' 50\nduration i0 100\nduration SC 90\nduration sc 90\nduration ch 80\n"
    "duration A0 120\nduration e1 70\nduration t 50\nduration e4 60\nduration d 50\n"
    "duration l' 50\nduration C 60\nduration c 60\nduration a3 60\nduration l 50\n"
    "duration o0 80\nduration j 50\nduration n 50\nduration u0 100\n"
    "param 19 2\nparam 20 0.5\nparam 28 1\nparam 29 1\nparam 30 100\nparam 31 200\n"
    "param 32 300\nparam 34 0\nparam 24 3\n";

struct Pho {
    std::string code;
    std::vector<int> durations;
    std::vector<int> changes;
    int start = 0;
};

Pho ReadPho(const std::vector<uint8_t>& d) {
    Pho p;
    const int parts = d[0] | d[1] << 8;
    p.code = std::string(reinterpret_cast<const char*>(d.data() + 2), 2);
    p.start = static_cast<int16_t>(d[4] | d[5] << 8);
    for (int k = 0; k < parts; ++k) {
        p.durations.push_back(d[8 + 4 * k]);
        p.changes.push_back(static_cast<int8_t>(d[9 + 4 * k]));
    }
    return p;
}

class RussianPhones : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        char tmpl[] = "/tmp/rus-phones-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::string error;
        ASSERT_TRUE(rus_data::WriteRussianData(kVoiceData, dir_, &error)) << error;
        ASSERT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 1);
        rus::InitSettings();
        rus::Settings().pauseFactor = 1.0;
        rus::PreviousPhoneFlags() = 0;
        rus::Stages() = rus::RusStages{};
        rus::InstallBuiltStages();
        SycModule row = rus::DaravelRow();
        row.ginit = nullptr;
        row.gclose = nullptr;
        OpenRow(row, {1});
    }
    void TearDown() override {
        rus::Stages() = rus::RusStages{};
        rus::FreeLabels();
        WiredRow::TearDown();
        rus::FreeRussianData();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The phone codes, "#n" for a pause phone of n and "SIL n" for a silence.
    std::vector<std::string> Speak(const std::string& utf8) {
        RpprHarness rppr;
        rppr.feed_text(rus_test::W1251(utf8));
        rppr.feed_inline(SYC_FLUSH, 0);
        for (const auto& o : rppr.take()) {
            if (o.data.empty()) PutInline(o.kind, o.value);
            else Put(o.kind, std::string(o.data.begin(), o.data.end()));
        }
        Exec();
        std::vector<std::string> out;
        phones_.clear();
        for (const auto& o : TakeItems()) {
            if (o.kind == SYC_PHO) {
                phones_.push_back(ReadPho(o.data));
                const Pho& p = phones_.back();
                out.push_back(p.code == "# " ? "#" + std::to_string(p.durations.at(0)) : p.code);
            } else if (o.kind == SYC_SIL) {
                out.push_back("SIL " + std::to_string(o.value));
            }
        }
        return out;
    }
    std::string dir_;
    std::vector<Pho> phones_;
};

TEST_F(RussianPhones, MamaGivesItsPhonesThePausePhoneAndTheSilence) {
    // мама takes its default stress on the first а, raised to the phrase
    // accent; the last а is reduced (class 4). The sentence end "///" is a
    // long pause, 300 less a tenth.
    EXPECT_EQ(Speak("мама."), (std::vector<std::string>{"m ", "a0", "m ", "a4", "#50", "SIL 270"}));
}

TEST_F(RussianPhones, CommaGivesAMediumPause) {
    const auto out = Speak("мама, мама.");
    const std::vector<std::string> expected{"m ", "a0", "m ", "a4", "#50", "SIL 180",
                                            "m ", "a0", "m ", "a4", "#50", "SIL 270"};
    EXPECT_EQ(out, expected);
}

// An interjection before punctuation is lengthened 2.5 times, the
// sentence end counting as the last word's punctuation; not as the last
// word of a sentence of two or more words.
TEST_F(RussianPhones, InterjectionBeforePunctuationIsLengthened) {
    const auto vowel = [this](const std::string& text) {
        Speak(text);
        int ms = 0;
        for (const Pho& p : phones_)
            if (p.code == "o0")
                for (int d : p.durations)
                    ms += d;
        return ms;
    };
    const int alone = vowel("ой!"), last = vowel("ну, ой!");
    ASSERT_GT(last, 0);
    EXPECT_NEAR(static_cast<double>(alone) / last, 2.5, 0.1) << alone << " " << last;
}

TEST_F(RussianPhones, PendingSilenceComesFirst) {
    rus::Settings().pendingMute = 500;
    const auto out = Speak("мама.");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), "SIL 500");
}

TEST_F(RussianPhones, MissingCodeIsReported) {
    sonaro_test::ReportCapture report;
    const char code[2] = {'q', 'z'};
    EXPECT_EQ(rus::AllophoneDuration(code, "2"), 0);
    EXPECT_NE(report.text().find("Allophon [qz] is't found in 2\n"), std::string::npos);
}

struct ItemCase {
    const char* name;
    int targets[3];
    int duration;
    std::vector<int> durations;
    std::vector<int> changes;
};

class RusPhoneItems : public ::testing::TestWithParam<ItemCase> {
  protected:
    void SetUp() override {
        saved_ = rus::Settings();
        rus::RusSettings& s = rus::Settings();
        s.basePitch = 90;
        s.prosody[rus::kBand] = 1;
        s.prosody[rus::kTime] = 1;
        s.prosody[rus::kPitchRatioMax] = 2;
        s.prosody[rus::kPitchRatioMin] = 0.5;
        s.prosody[rus::kTapPitchLimit] = 0;
    }
    void TearDown() override { rus::Settings() = saved_; }
    rus::RusSettings saved_;
};

TEST_P(RusPhoneItems, PartsOfOnePhone) {
    rus::RusCan can;
    can.lastPitch = 90;
    rus::PhoneGroup g{};
    g.phones[0] = '\x80';
    g.code[0][0] = 'a';
    g.code[0][1] = '0';
    g.duration[0] = GetParam().duration;
    for (int k = 0; k < 3; ++k)
        g.pitch[0][k] = GetParam().targets[k];
    int f = 0;
    const rus::PhoneItem item = rus::MakePhoneItem(&can, g, 0, f);
    EXPECT_EQ(item.start, 90);
    EXPECT_EQ(std::vector<int>(item.duration, item.duration + item.parts), GetParam().durations);
    EXPECT_EQ(std::vector<int>(item.change, item.change + item.parts), GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RusPhoneItems,
    ::testing::Values(
        // Three equal targets glide a third of the way per part: 100, 110,
        // 120; each part's duration scaled by its pitch over the base.
        ItemCase{"EvenGlide", {120, 120, 120}, 30, {33, 36, 40}, {10, 10, 10}},
        ItemCase{"NoTargets", {0, 0, 0}, 30, {30}, {0}},
        ItemCase{"LongDurationIsCut", {0, 0, 0}, 300, {255}, {0}},
        ItemCase{"KeepThenMove", {-1, 150, 0}, 30, {30, 50}, {0, 60}},
        // The change of 310 Hz does not fit a signed byte.
        ItemCase{"ChangeIsClamped", {400, 0, 0}, 30, {60}, {127}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RusPhoneOutput, BandScalesAroundTheBasePitch) {
    const rus::RusSettings saved = rus::Settings();
    rus::Settings().basePitch = 90;
    rus::Settings().prosody[rus::kBand] = 1;
    EXPECT_EQ(rus::ScalePitch(150), 150);
    rus::Settings().prosody[rus::kBand] = 0.5;
    EXPECT_EQ(rus::ScalePitch(150), 120);
    EXPECT_EQ(rus::ScalePitch(0), 0);
    rus::Settings() = saved;
}

} // namespace

namespace {

// The Russian front end and main task in a channel of the engine's module
// table, the run reading plain text (Windows-1251) and writing item lines;
// the data folder comes from the resource Syc.Russkij.DataDir, a path of
// its own or one beside the resource file (as the build writes it).
TEST(RussianChannel, TextBecomesPhonesAndPauses) {
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative data folder" : "absolute data folder");
        char tmpl[] = "/tmp/rus-channel-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        const std::string dir = tmpl;
        std::string error;
        ASSERT_TRUE(std::filesystem::create_directory(dir + "/russian"));
        ASSERT_TRUE(rus_data::WriteRussianData(kVoiceData, dir + "/russian", &error)) << error;
        const std::string voices = dir + "/voix.dsc", resources = dir + "/sonaro.res";
        std::ofstream(voices)
            << "// One Russian voice\n"
               "Olga   ru.RUS.cp1251  -  F  90 200 320  100 100  80  -  olga.rgl  "
               "olga.dsc  l.16000\n";
        std::ofstream(resources) << "Syc.Russkij.DataDir : "
                                 << (relative ? std::string("russian") : dir + "/russian") << "\n";
        sonaro_test::ChannelSpec spec;
        spec.table = SonaroModuleTable();
        spec.tasks = {"predoc", "ini", "abrev", "except", "rppr", "daravel"};
        spec.input = rus_test::W1251("мама.") + "\n";
        spec.voices = voices;
        spec.resources = resources;
        const sonaro_test::ChannelResult r = sonaro_test::RunChannel(spec);
        std::vector<std::string> items;
        for (const std::string& l : sonaro_test::Compact(r.lines))
            if (l.rfind("SYC_PHO", 0) == 0 || l.rfind("SYC_SIL", 0) == 0) items.push_back(l);
        // The writer's pitch rows are flat: every phone at the base pitch 120.
        EXPECT_EQ(items, (std::vector<std::string>{
                             "SYC_PHO m [120,0] 60 [120,0]", "SYC_PHO a0 [120,0] 120 [120,0]",
                             "SYC_PHO m [120,0] 60 [120,0]", "SYC_PHO a4 [120,0] 80 [120,0]",
                             "SYC_PHO # [ 0,0] 50 [ 0,0]", "SYC_SIL 270 ms"}))
            << r.trace;
        std::filesystem::remove_all(dir);
    }
}

} // namespace
