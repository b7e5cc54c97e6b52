// The task prosodial in a run of the kernel between a source sending
// SYC_PRO items (and others) and a sink: the announcements of an active
// voice, sentences ended by a pause, a flushing item, the 49th word or
// the end of the stream, held items after their word, voices that pass
// unchanged, the phone format switching the task off and on, the options
// read from the voices' descriptors, and the interrupts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "APPL/VOX/Voice.h"
#include "prosodial/Prosodial.h"
#include "prs_fixture.h"
#include "sonaro_test/ScriptedRun.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"

namespace {

using sonaro_test::Scripted;
using sonaro_test::ScriptItem;
using sonaro_test::TaskOut;
using sonaro_test::TestData;

// Voice numbers count from 0 and index the flags of a run. The trace counts from 1, so kZoe = 4
// appears there as voice #5.
constexpr int kJulie = 0, kAna = 2, kLea = 3, kZoe = 4, kMarc = 5;

ScriptItem Pro(int marker, int pause, const std::string& phonemes) {
    return ScriptItem{SYC_PRO, 0, prs_test::Payload({marker, pause, phonemes})};
}
ScriptItem Inline(int kind, uint32_t value = 0) {
    return ScriptItem{kind, value, {}};
}
// The code sits in the upper 16 bits of the value: Mark(20) sends 20 x 65536 = 1310720, and Text
// shifts it back to "SGM 20".
ScriptItem Mark(int code) {
    return Inline(SYC_SGM, static_cast<uint32_t>(code) << 16);
}

// "PHO x" for a phone, "SIL n", "SGM n", "PRO", "LANG n", ...
std::string Text(const TaskOut& o) {
    switch (o.kind) {
    case SYC_PHO: {
        // The phone's code is in bytes 2 and 3. An item too short to hold them becomes "PHO ?", so
        // it fails the comparison instead of being read past its end.
        std::string c = o.data.size() >= 4 ? std::string(o.data.begin() + 2, o.data.begin() + 4)
                                           : std::string("?");
        if (c.size() == 2 && c[1] == ' ') c.resize(1);
        return "PHO " + c;
    }
    case SYC_SIL:
        return "SIL " + std::to_string(o.value);
    case SYC_SGM:
        return "SGM " + std::to_string(o.value >> 16);
    case SYC_PRO:
        // Skips the four bytes of marker and pause, so the item needs at least those four.
        return "PRO " + std::string(o.data.begin() + 4, o.data.end());
    case SYC_LANG:
        return "LANG " + std::to_string(o.value);
    case SYC_C_PHO:
        return "C_PHO " + std::to_string(o.value);
    case SYC_VOX:
        return "VOX " + std::to_string(o.value);
    case SYC_FLUSH:
        return "FLUSH";
    case SYC_FIN:
        return "FIN";
    default:
        // An unforeseen kind still gives a line and therefore shows up in the comparison.
        return "K" + std::to_string(o.kind);
    }
}

class PrsRun : public ::testing::Test {
  protected:
    // Script, flags and sink live in the shared Scripted(), so each test has to begin with them
    // reset.
    void SetUp() override { sonaro_test::ResetScripted(); }
    void TearDown() override { std::remove(trace_.c_str()); }

    // Runs the task over the script with one voice flagged and returns the sink's items as text.
    // The sink is not emptied here, so a test with several runs resets it between them.
    std::vector<std::string> Run(std::vector<ScriptItem> script, int voice = kJulie) {
        Scripted().script = std::move(script);
        // Clearing comes first: for kJulie, which is voice 0, the opposite order would leave the
        // voice without its flag.
        Scripted().voiceFlags[0] = 0;
        Scripted().voiceFlags[voice] = 1;
        rc_ = sonaro_test::RunScripted(fra_prs::ProsodialRow(), "prosodial", TestData("voix.dsc"),
                                       trace_);
        // The trace file is read only after the run has returned, when its reports can be looked
        // up in log_.
        std::ifstream f(trace_);
        std::stringstream ss;
        ss << f.rdbuf();
        log_ = ss.str();
        std::vector<std::string> out;
        for (const TaskOut& o : Scripted().sink)
            out.push_back(Text(o));
        return out;
    }

    // The process number keeps test processes running at the same time from sharing one trace
    // file.
    std::string trace_ = "/tmp/prosodial_run_trace_" + std::to_string(::getpid());
    std::string log_;
    // Starts at -1 so that a run that never happened is not taken for the success value 0.
    int rc_ = -1;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(PrsRun, PauseWordEndsTheSentence) {
    const Lines out = Run({Pro(1, 500, "LA"), Pro(5, 0, "PA"), Inline(SYC_FLUSH)});
    EXPECT_EQ(rc_, 0) << log_;
    EXPECT_EQ(out, (Lines{"LANG 1", "C_PHO 0", "PHO #", "PHO L", "PHO A", "PHO ^", "SIL 500",
                          "PHO #", "PHO P", "PHO A", "FLUSH", "FIN"}))
        << log_;
}

TEST_F(PrsRun, HeldItemsFollowTheirWord) {
    const Lines out = Run(
        {Pro(5, 0, "LA"), Mark(20), Pro(5, 0, "PA"), Mark(48), Pro(0, 0, "MA"), Inline(SYC_FLUSH)});
    // P follows SGM 20 with no "PHO #" between them, so mark 20 stays inside the sentence; after
    // SGM 48 a new "PHO #" opens MA.
    EXPECT_EQ(out, (Lines{"LANG 1", "C_PHO 0", "PHO #", "PHO L", "PHO A", "SGM 20", "PHO P",
                          "PHO A", "SGM 48", "PHO #", "PHO M", "PHO A", "FLUSH", "FIN"}))
        << log_;
}

TEST_F(PrsRun, OtherVoicesPassUnchangedInOrder) {
    const std::vector<ScriptItem> script = {Pro(5, 0, "LA"), Mark(20), Pro(0, 500, "PA"),
                                            Inline(SYC_FLUSH)};
    for (int voice : {kAna, kLea}) {
        EXPECT_EQ(Run(script, voice), (Lines{"PRO LA", "SGM 20", "PRO PA", "FLUSH", "FIN"}))
            << voice << log_;
        // Without this the second voice would be compared with the output of both runs.
        sonaro_test::ResetScripted();
    }
}

TEST_F(PrsRun, VoiceSwitchEndsTheSentenceAndTheNextVoiceDecides) {
    const Lines out = Run({Pro(5, 0, "LA"), Inline(SYC_VOX, kAna), Pro(5, 0, "PA"),
                           Inline(SYC_VOX, kJulie), Pro(5, 2, "MA"), Inline(SYC_FLUSH)});
    // The open sentence LA leaves before VOX 2. Coming back to kJulie repeats the announcement,
    // and the last "PHO #" is the closing boundary of pause 2.
    EXPECT_EQ(out,
              (Lines{"LANG 1", "C_PHO 0", "PHO #", "PHO L", "PHO A", "VOX 2", "PRO PA", "VOX 0",
                     "LANG 1", "C_PHO 0", "PHO #", "PHO M", "PHO A", "PHO #", "FLUSH", "FIN"}))
        << log_;
}

// Another phone format speaks the open sentence, passes, and keeps the
// task off until a format 0 comes back.
TEST_F(PrsRun, PhoneFormatSwitchesTheTaskOffAndOn) {
    const Lines out = Run({Pro(5, 0, "LA"), Inline(SYC_C_PHO, 1), Pro(5, 0, "PA"),
                           Inline(SYC_C_PHO, 0), Pro(5, 0, "MA"), Inline(SYC_FLUSH)});
    // The incoming format 0 is not seen as an extra item: a single "C_PHO 0" stands in the renewed
    // announcement.
    EXPECT_EQ(out, (Lines{"LANG 1", "C_PHO 0", "PHO #", "PHO L", "PHO A", "C_PHO 1", "PRO PA",
                          "LANG 1", "C_PHO 0", "PHO #", "PHO M", "PHO A", "FLUSH", "FIN"}))
        << log_;
}

TEST_F(PrsRun, FortyNinthWordEndsTheSentence) {
    std::vector<ScriptItem> script(49, Pro(5, 0, "PA"));
    script.push_back(Pro(5, 0, "LA"));
    script.push_back(Inline(SYC_FLUSH));
    const Lines out = Run(script);
    // Two announcements, one boundary, 49 x 2 = 98 phones, then # L A, FLUSH and FIN: 106 items.
    // The second boundary is therefore at index 101.
    ASSERT_EQ(out.size(), 2u + 1 + 98 + 3 + 2) << log_;
    EXPECT_EQ(out[2], "PHO #");
    EXPECT_EQ(out[3 + 98], "PHO #"); // the 50th word opens the next sentence
    EXPECT_EQ(out[4 + 98], "PHO L");
}

// The end of the stream waits for the sentence's output, put 10 at a time.
TEST_F(PrsRun, EndOfStreamAfterAllTheOutput) {
    std::vector<ScriptItem> script(30, Pro(5, 0, "PA"));
    const Lines out = Run(script);
    // Two announcements, one boundary, 30 x 2 = 60 phones and FIN make 64 items. No flush is sent,
    // so the end of the stream alone has to bring out the sentence.
    ASSERT_EQ(out.size(), 2u + 1 + 60 + 1) << log_;
    EXPECT_EQ(out[2], "PHO #");
    EXPECT_EQ(out[62], "PHO A");
    EXPECT_EQ(out.back(), "FIN");
}

TEST_F(PrsRun, BadWordIsDroppedAndTheSentenceGoesOn) {
    const Lines out = Run({Pro(5, 0, "LA"), Pro(90, 0, "PA"), Pro(5, 2, "MA"), Inline(SYC_FLUSH)});
    // Marker 90 is refused. M follows A without a "PHO #", which shows that the dropped word does
    // not split the sentence.
    EXPECT_EQ(out, (Lines{"LANG 1", "C_PHO 0", "PHO #", "PHO L", "PHO A", "PHO M", "PHO A", "PHO #",
                          "FLUSH", "FIN"}))
        << log_;
    EXPECT_NE(log_.find("[X9]mot prosodique incorrect - ignore.\n"), std::string::npos) << log_;
}

namespace {

// Calls the task's hooks one by one instead of running a script, so that output can be checked
// between two items and interrupts sent at a chosen moment.
class PrsWired : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        // The voices have to be loaded before the row is opened, because opening reads their
        // options.
        ASSERT_EQ(VoiceLoad(TestData("voix.dsc").c_str()), 1);
        OpenRow(fra_prs::ProsodialRow(), {1, 0, 2});
    }
    void PutPro(int marker, int pause, const std::string& phonemes) {
        const std::vector<uint8_t> b = prs_test::Payload({marker, pause, phonemes});
        // Built from the byte range because the payload contains zeros: the high byte of marker 5
        // would already end a C string.
        Put(SYC_PRO, std::string(b.begin(), b.end()));
    }
    // Takes the waiting items away, so each call shows only what was put since the last one.
    std::vector<std::string> Heads() {
        std::vector<std::string> out;
        for (const TaskOut& o : TakeItems())
            out.push_back(Text(o));
        return out;
    }
};

} // namespace

TEST_F(PrsWired, InterruptsDropTheSentenceAndChooseTheVoice) {
    EXPECT_EQ(Heads(), (Lines{"LANG 1", "C_PHO 0"})); // announced at open
    PutPro(5, 0, "LA");
    Exec();
    // The word is held in the open sentence; nothing leaves before something ends it.
    EXPECT_TRUE(Heads().empty());
    EXPECT_EQ(row_.intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    PutInline(SYC_FLUSH, 0);
    Exec();
    // LA is gone, and no new announcement follows a clear.
    EXPECT_EQ(Heads(), (Lines{"FLUSH"}));
    int ana = kAna;
    // The argument points to the voice number; a null pointer chooses the default voice. kAna gets
    // no announcement, as its words pass unchanged.
    EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, &ana), 1);
    PutPro(5, 0, "LA");
    Exec();
    EXPECT_EQ(Heads(), (Lines{"PRO LA"}));
    EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, nullptr), 1); // back to the default voice
    // The interrupt itself sends the announcement, before any Exec.
    EXPECT_EQ(Heads(), (Lines{"LANG 1", "C_PHO 0"}));
    PutPro(5, 2, "LA"); // pause 2 is no pause: the sentence stays open
    Exec();
    EXPECT_TRUE(Heads().empty());
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Heads(), (Lines{"PHO #", "PHO L", "PHO A", "PHO #", "FLUSH"}));
    // A mark interrupt returns 0, unlike the clear and reset above.
    EXPECT_EQ(row_.intr(&task_, SYC_INT_MARK, nullptr), 0);
}

namespace {

class PrsOptions : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        ASSERT_EQ(VoiceLoad(TestData("voix.dsc").c_str()), 1);
        // One flag for each voice number from 0 to 5. The zero of kAna is why the trace must not
        // name voice #3.
        OpenRow(fra_prs::ProsodialRow(), {1, 2, 0, 0, 2, 2});
    }
};

} // namespace

TEST_F(PrsOptions, FollowTheDescriptorElseTheSex) {
    const std::string log_ = Trace();
    // Each line is searched on its own, so their order in the trace is not checked.
    for (const char* line :
         {"Module prosodial, Acces a la voix #1 (Julie):\n",
          "\tRemplacement des schwa par 'eu' pour la voix #1 (Julie).\n",
          "\tReduction des consonnes sourdes doublees pour la voix #1 (Julie).\n",
          "\tDoublement des consonnes pour la voix #2 (Remi).\n",
          "\t[W][A] -> [OI] pour la voix #2 (Remi).\n",
          "\tDoublement des consonnes pour la voix #5 (Zoe).\n",
          "\t[W][A] -> [OI] pour la voix #5 (Zoe).\n",
          "\tRemplacement des schwa par 'eu' pour la voix #6 (Marc).\n"})
        EXPECT_NE(log_.find(line), std::string::npos) << line << log_;
    // The missing line and the 0 in schwaEu below have to agree: the trace tells what the options
    // of kZoe really hold.
    EXPECT_EQ(log_.find("Remplacement des schwa par 'eu' pour la voix #5"), std::string::npos);
    EXPECT_EQ(log_.find("Acces a la voix #3"), std::string::npos); // Ana is not served
    EXPECT_EQ(fra_prs::PrsVoiceOptionsOf(kZoe).doubling, 1);
    EXPECT_EQ(fra_prs::PrsVoiceOptionsOf(kZoe).schwaEu, 0);
    EXPECT_EQ(fra_prs::PrsVoiceOptionsOf(kMarc).reduction, 1);
    EXPECT_EQ(fra_prs::PrsVoiceOptionsOf(kMarc).waToOi, 0);
}
