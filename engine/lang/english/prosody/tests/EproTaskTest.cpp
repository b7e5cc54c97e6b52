// epro in a run of the kernel between a source and a sink, with duration
// models made by the writer: a sentence's English items leave as phone and
// pause items with the held items at their places, marks under option B, a
// voice switch taking effect when it is written out,
// other languages pass unchanged, and the global init fails without its
// models.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DurationFixture.h"
#include "LngstItems.h"
#include "LngstTaskRun.h"
#include "epro/Epro.h"
#include "sonaro_test/ScriptedRun.h"

namespace {

using namespace lngst_items;
using sonaro_test::Scripted;

class EproRun : public LngstTaskRun {
  protected:
    void SetUp() override {
        LngstTaskRun::SetUp();
        std::ofstream((dir_ / "british_duration.mdl").string()) << DurationsText(kSmallDurations);
        std::ofstream((dir_ / "american_duration.mdl").string()) << DurationsText(kSmallDurations);
        Resources("// models by their default names\n");
    }
    void Bracket(const std::string& b) { Item(SYC_LNGST, lngst({{Field::Bracket, b}})); }
    void Word(const std::string& w, const std::string& tag, const std::string& xsc) {
        Item(SYC_LNGST, lngst({{Field::Word, w}, {Field::Tag, tag}, {Field::Xsc, xsc}}));
    }
    void Sentence() {
        Bracket("(S");
        Bracket("(NP");
        Word("the", "DT", "dh @");
        Word("dog", "NN", "d o * g");
        Bracket(")");
        Bracket("(VP");
        Word("barked", "VBD", "b aa * k t");
        Bracket(")");
        Bracket(")");
    }
    int Run() { return RunRow(eng::EproRow(), "epro"); }

    // "code/ms" per phone, "SIL ms", "SGM n:v", "LNGST", other kinds by number.
    std::string Out() {
        std::string s;
        for (const sonaro_test::TaskOut& o : Scripted().sink) {
            std::string t;
            if (o.kind == SYC_PHO) {
                EXPECT_GE(o.data.size(), 12u);
                if (o.data.size() < 8) continue;
                const int parts = o.data[0] | (o.data[1] << 8);
                EXPECT_EQ(o.data.size(), 8u + 4u * static_cast<size_t>(parts));
                int ms = 0;
                for (int i = 0; i < parts && 8 + 4 * static_cast<size_t>(i) < o.data.size(); ++i)
                    ms += o.data[8 + 4 * static_cast<size_t>(i)];
                std::string code(reinterpret_cast<const char*>(o.data.data() + 2), 2);
                if (code[1] == ' ') code.resize(1);
                t = code + "/" + std::to_string(ms);
            } else if (o.kind == SYC_SIL) {
                t = "SIL" + std::to_string(o.value);
            } else if (o.kind == SYC_SGM) {
                t = "SGM" + std::to_string(o.value >> 16) + ":" + std::to_string(o.value & 0xFFFF);
            } else if (o.kind == SYC_LNGST) {
                t = "LNGST";
            } else {
                t = "K" + std::to_string(o.kind);
            }
            s += (s.empty() ? "" : " ") + t;
        }
        return s;
    }
};

TEST_F(EproRun, SentenceBecomesPhonesWithHeldItemsInPlace) {
    Sentence();
    Inline(SYC_SGM, 5u << 16); // a held mark between words' items and the end
    Inline(SYC_FLUSH, 3);
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string out = Out();
    // The 50 ms start pause, the phones, the final pause, then the held items.
    EXPECT_EQ(out.substr(0, 14), "SIL30 #/20 dh/") << out;
    EXPECT_NE(out.find(" $d/"), std::string::npos) << out; // a stop after a vowel
    EXPECT_NE(out.find("#/20 SIL"), std::string::npos) << out;
    EXPECT_NE(out.find("#/20 SIL480 SGM5:0 K" + std::to_string(SYC_FLUSH)), std::string::npos) << out;
    EXPECT_EQ(out.find("LNGST"), std::string::npos) << out;
}

TEST_F(EproRun, LongSentenceLeavesWholeOverSeveralSlices) {
    Bracket("(NP");
    for (int i = 0; i < 40; ++i)
        Word("dog", "NN", "d o * g");
    Bracket(")");
    Inline(SYC_FLUSH, 3);
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string out = Out();
    size_t dogs = 0;
    for (size_t at = out.find(" o/"); at != std::string::npos; at = out.find(" o/", at + 1))
        ++dogs;
    EXPECT_EQ(dogs, 40u) << out; // 120 phones and more: slices of about 75
    EXPECT_NE(out.find("SIL480 K" + std::to_string(SYC_FLUSH)), std::string::npos) << out;
}

TEST_F(EproRun, MarksAroundSyllablesAndWords) {
    Scripted().synParams = "/B";
    Bracket("(NP");
    Word("dog", "NN", "d o * g");
    Bracket(")");
    Inline(SYC_FLUSH, 3);
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string out = Out();
    // One stressed syllable: word mark before, stress and word marks after.
    EXPECT_NE(out.find("SGM20:1 d/"), std::string::npos) << out;
    EXPECT_NE(out.find("g/"), std::string::npos) << out;
    const size_t g = out.find("g/");
    EXPECT_NE(out.find("SGM16:3 SGM20:2", g), std::string::npos) << out;
}

TEST_F(EproRun, VoiceSwitchTakesEffectWhenItIsWrittenOut) {
    Scripted().voiceFlags[1] = 2; // Mary, American, served
    Bracket("(NP");
    Word("water", "NN", "w oo * . t @");
    Bracket(")");
    Inline(SYC_VOX, 1);
    Bracket("(NP");
    Word("water", "NN", "w oo * . t @");
    Bracket(")");
    Inline(SYC_FLUSH, 3);
    ASSERT_EQ(Run(), 0) << Trace();
    const std::string out = Out();
    const size_t vox = out.find("K" + std::to_string(SYC_VOX));
    ASSERT_NE(vox, std::string::npos) << out;
    // British before the switch, American (flap, word-edge marks) after it.
    EXPECT_NE(out.substr(0, vox).find(" w/"), std::string::npos) << out;
    EXPECT_NE(out.substr(0, vox).find(" t/"), std::string::npos) << out;
    EXPECT_NE(out.substr(vox).find(" |w/"), std::string::npos) << out;
    EXPECT_NE(out.substr(vox).find(" d^/"), std::string::npos) << out;
}

TEST_F(EproRun, OtherLanguagePassesUnchanged) {
    Scripted().voiceFlags[0] = 0;
    Scripted().voiceFlags[2] = 1; // Ana, Brazilian
    Word("dog", "NN", "d o * g");
    Inline(SYC_FLUSH, 3);
    ASSERT_EQ(Run(), 0) << Trace();
    EXPECT_EQ(Out(), "LNGST K" + std::to_string(SYC_FLUSH) + " K" + std::to_string(SYC_FIN));
}

TEST_F(EproRun, GlobalInitFailsWithoutTheModels) {
    std::filesystem::remove(dir_ / "american_duration.mdl");
    Inline(SYC_FLUSH, 3);
    EXPECT_NE(Run(), 0);
    EXPECT_NE(Trace().find("cannot load duration parameters from \"american_duration.mdl\""), std::string::npos)
        << Trace();
}

TEST_F(EproRun, GlobalInitFailsOnAMalformedModel) {
    std::ofstream((dir_ / "british_duration.mdl").string()) << ":start duration_phone\nparameter{0}2\na 1 1\n]\n:end\n";
    Inline(SYC_FLUSH, 3);
    EXPECT_NE(Run(), 0);
    EXPECT_NE(Trace().find("incompatible model size"), std::string::npos) << Trace();
    EXPECT_NE(Trace().find("cannot load duration parameters from"), std::string::npos) << Trace();
}

} // namespace
