// The reader's logic without a dialog, over the test-only engine
// (FakeEngine.h): the speech states with pause and stop, what a clipboard
// text does, a voice the engine refuses, and the levels' settings. The
// engine's end of a text is given by calling AudioStopped, as the dialog
// does on its WM_AUDIO_STOP.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "FakeEngine.h"
#include "ReaderCore.h"
#include "TestSupport.h"

using namespace clipora;

namespace {

constexpr const char* kLuiza = "{2A0EF83C-ED18-4564-BA6E-C1B04398093E}";
constexpr const char* kZofia = "{8C824CC3-1AE5-4037-858C-63CF91C80591}";
constexpr int kLuizaId = 13, kLuizaRow = 11, kZofiaId = 15;

struct Recorder final : ReaderListener {
    std::vector<QString> messages;
    std::vector<QString> notices;
    std::vector<int> states;
    int shownFlag = -1, chosenVoice = -1, pitchLevel = -1, speedLevel = -1;
    bool automatic = false;
    void message(const QString& t) override { messages.push_back(t); }
    void notice(const QString& t) override { notices.push_back(t); }
    void stateChanged(int s) override { states.push_back(s); }
    void voiceShown(int f) override { shownFlag = f; }
    void voiceChosen(int v) override { chosenVoice = v; }
    void pitchChecked(int l) override { pitchLevel = l; }
    void speedChecked(int l) override { speedLevel = l; }
    void automaticChanged(bool on) override { automatic = on; }
};

class Core : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        fake::state().modes = fake::allReaderModes();
        ASSERT_TRUE(engine_.LoadEngine());
    }
    void TearDown() override {
        engine_.ReleaseMode();
        engine_.UnloadEngine();
    }
    std::filesystem::path ini() const {
        return std::filesystem::path(dir_.path().toStdString()) / "Clipora.ini";
    }
    std::unique_ptr<ReaderCore> Make() {
        return std::make_unique<ReaderCore>(engine_, ReaderSettings(ini()), rec_);
    }
    // A core with Luiza in force.
    ReaderCore& WithLuiza() {
        core_ = Make();
        core_->m_nVoiceId = kLuizaId;
        EXPECT_TRUE(core_->SelectVoice());
        return *core_;
    }
    static std::size_t Texts() { return fake::state().texts.size(); }

    QTemporaryDir dir_;
    CSpeechEngine engine_{fake::loader()};
    Recorder rec_;
    std::unique_ptr<ReaderCore> core_;
};

using S = ReaderCore::State;

TEST_F(Core, SpeaksPausesResumesAndEndsOnlyWhenTheEngineSaysSo) {
    ReaderCore& c = WithLuiza();
    EXPECT_EQ(c.state(), S::Idle);
    EXPECT_FALSE(c.Pause()); // nothing to pause
    EXPECT_FALSE(c.Resume());

    c.ReadForced(QStringLiteral("Conta 12"));
    EXPECT_EQ(c.state(), S::Speaking);
    EXPECT_FALSE(c.Resume()); // not paused
    EXPECT_TRUE(c.Pause());
    EXPECT_EQ(c.state(), S::Paused);
    EXPECT_TRUE(c.speaking()); // still under way
    EXPECT_TRUE(c.Resume());
    EXPECT_EQ(c.state(), S::Speaking);

    const int resets = fake::state().resets;
    c.Stop();
    EXPECT_EQ(fake::state().resets, resets + 1);
    EXPECT_EQ(c.state(), S::Speaking); // until the engine ends the text
    c.AudioStopped();
    EXPECT_EQ(c.state(), S::Idle);
    EXPECT_EQ(rec_.states, (std::vector<int>{S::Speaking, S::Paused, S::Speaking, S::Idle}));

    // Stopped while paused: the engine's end brings it back to idle too.
    c.ReadForced(QStringLiteral("Conta 13"));
    ASSERT_TRUE(c.Pause());
    c.Stop();
    c.AudioStopped();
    EXPECT_EQ(c.state(), S::Idle);
    EXPECT_EQ(Texts(), 2u);
}

// The user tabs on: each field's phrase replaces the one under way, whose
// end (it comes after its successor began) leaves the reader speaking.
TEST_F(Core, ANewTextReplacesTheOneUnderWay) {
    ReaderCore& c = WithLuiza();
    c.ToggleAutomatic();
    const QString amount = QStringLiteral("Vinte e um euros e cinquenta centimos");
    const QString place = QStringLiteral("Lisboa"), payee = QStringLiteral("Joaquim Sousa");
    const int resets = fake::state().resets;
    c.ClipboardChanged(amount);
    EXPECT_EQ(fake::state().resets, resets); // nothing to purge yet
    c.ClipboardChanged(place);
    c.ClipboardChanged(payee);
    EXPECT_EQ(fake::state().resets, resets + 2);
    ASSERT_EQ(Texts(), 3u);
    EXPECT_EQ(fake::state().texts.back(), payee.toStdString() + '\0');
    c.ClipboardChanged(payee); // the same field again: it goes on
    EXPECT_EQ(Texts(), 3u);
    // The purged texts' ends, then the last text's own.
    c.AudioStopped();
    c.AudioStopped();
    EXPECT_EQ(c.state(), S::Speaking);
    c.AudioStopped();
    EXPECT_EQ(c.state(), S::Idle);
    EXPECT_EQ(rec_.states, (std::vector<int>{S::Speaking, S::Idle}));
    // The Speak button while speaking replaces too; the tray's Read waits.
    c.SpeakButton(amount);
    c.SpeakButton(place);
    EXPECT_EQ(Texts(), 5u);
    c.ReadForcedUnlessSpeaking(payee);
    EXPECT_EQ(Texts(), 5u);
    EXPECT_TRUE(c.m_bForceRead);
    EXPECT_TRUE(rec_.messages.empty());
}

// A text whose letters are all outside the voice's set gives a notice (no
// box) and goes nowhere; a spoken text clears the notice.
TEST_F(Core, ATextTheVoiceCannotReadGivesANotice) {
    ReaderCore& c = WithLuiza();
    struct Case {
        const char* text;
        bool spoken;
    };
    const std::vector<Case> cases = {
        {"Привет, как дела?", false}, // Cyrillic to a Latin-script voice
        {"東京 2", true},             // a digit it can say
        {"Привет Ana", true},         // a word of its own
        {"...!?", true},              // no letter at all: left to the engine
        {"Ação", true},
    };
    for (const Case& k : cases) {
        const std::size_t before = Texts();
        rec_.notices.clear();
        c.ReadForced(QString::fromUtf8(k.text));
        EXPECT_EQ(Texts(), before + (k.spoken ? 1 : 0)) << k.text;
        if (k.spoken) {
            EXPECT_EQ(rec_.notices, std::vector<QString>{QString()}) << k.text;
        } else {
            ASSERT_EQ(rec_.notices.size(), 1u) << k.text;
            EXPECT_TRUE(rec_.notices[0].startsWith(QStringLiteral("Luiza cannot read this text")));
        }
        c.AudioStopped();
    }
    EXPECT_TRUE(rec_.messages.empty());
    // The Russian voice reads the Cyrillic text.
    c.m_nVoiceId = 17;
    ASSERT_TRUE(c.SelectVoice());
    c.ReadForced(QString::fromUtf8(cases[0].text));
    EXPECT_EQ(c.state(), S::Speaking);
}

TEST_F(Core, AVoiceThatIsNotInstalledSaysWhy) {
    ReaderCore& c = WithLuiza();
    // Zofia's row as an engine without her leaves it: no speaker.
    for (VoiceEntry& row : voiceEntries())
        if (field_text(row.modeInfo.szSpeaker) == "Zofia") row.modeInfo.szSpeaker = {};
    c.m_nVoiceId = kZofiaId;
    EXPECT_FALSE(c.SelectVoice());
    EXPECT_EQ(rec_.messages, std::vector<QString>{QStringLiteral(
                                 "Can't select :Zofia (this voice is not installed)")});
    EXPECT_EQ(c.m_strSpeaker, QStringLiteral("Luiza"));
}

TEST_F(Core, ATextTheEngineDoesNotTakeLeavesTheReaderIdle) {
    ReaderCore& c = WithLuiza();
    fake::state().failTextData = true;
    c.ReadForced(QStringLiteral("Conta 12"));
    EXPECT_EQ(c.state(), S::Idle);
    EXPECT_TRUE(rec_.states.empty());
}

TEST_F(Core, AutomaticReadingSpeaksEachNewTextOnce) {
    ReaderCore& c = WithLuiza();
    const QString a = QStringLiteral("Conta 12"), b = QStringLiteral("Emissão");
    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t texts;
    };
    const std::vector<Step> steps = {
        {"automatic off: nothing", [&] { c.ClipboardChanged(a); }, 0},
        {"turned on", [&] { c.ToggleAutomatic(); }, 0},
        {"a new text", [&] { c.ClipboardChanged(a); }, 1},
        {"ended", [&] { c.AudioStopped(); }, 1},
        {"the same text again: not read", [&] { c.ClipboardChanged(a); }, 1},
        {"no text on the clipboard", [&] { c.ClipboardChanged(std::nullopt); }, 1},
        {"an empty text", [&] { c.ClipboardChanged(QString()); }, 1},
        {"the reader's own text", [&] { c.ClipboardChanged(b, true); }, 1},
        {"another text is new", [&] { c.ClipboardChanged(b); }, 2},
        {"ended", [&] { c.AudioStopped(); }, 2},
        {"the same one forced: read", [&] { c.ReadForced(b); }, 3},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Texts(), s.texts) << s.what;
    }
    EXPECT_EQ(c.m_strLastText, b);
    EXPECT_FALSE(c.m_bForceRead);
    EXPECT_TRUE(rec_.automatic);
    EXPECT_TRUE(rec_.messages.empty());
}

TEST_F(Core, WithoutAVoiceEveryReadingAnswersItsMessage) {
    core_ = Make();
    ReaderCore& c = *core_;
    c.SpeakButton(QStringLiteral("x"));
    c.ReadForced(QStringLiteral("x"));
    c.ReadForced(QString());
    c.ToggleAutomatic();
    c.ClipboardChanged(QStringLiteral("x"));
    c.ClipboardChanged(QStringLiteral("y")); // said once per run, not once per copy
    c.ClipboardChanged(QStringLiteral("z"));
    EXPECT_EQ(rec_.messages,
              (std::vector<QString>{QStringLiteral("No engine selected"),
                                    QStringLiteral("No Engine selected"),
                                    QStringLiteral("Nothing selected in your clipboard"),
                                    QStringLiteral("There is not any locutor selected")}));
    EXPECT_EQ(Texts(), 0u);
}

TEST_F(Core, AVoiceTheEngineRefusesKeepsTheVoiceInForceWithItsLevels) {
    fake::state().refusedModes = {platform::sapi::guid(kZofia)};
    ReaderCore& c = WithLuiza();
    c.SetSpeed(2);
    const auto levels = fake::state().pitchSpeedSets.back();
    c.m_nVoiceId = kZofiaId;
    EXPECT_FALSE(c.SelectVoice());
    EXPECT_TRUE(c.m_bVoiceKept);
    EXPECT_EQ(rec_.messages, std::vector<QString>{QStringLiteral(
                                 "Can't select :Zofia (the engine could not load this voice)")});
    EXPECT_EQ(fake::state().selected, platform::sapi::guid(kLuiza));
    EXPECT_EQ(fake::state().pitchSpeedSets.back(), levels);
    EXPECT_EQ(c.m_nVoiceRow, kLuizaRow);
    EXPECT_EQ(c.m_nFlagBitmap, 255);
    EXPECT_EQ(c.m_strSpeaker, QStringLiteral("Luiza"));
    c.ReadForced(QStringLiteral("Conta 12"));
    EXPECT_EQ(c.state(), S::Speaking);
    EXPECT_EQ(fake::state().selected, platform::sapi::guid(kLuiza));
}

TEST_F(Core, LevelsAreStoredAndComeBackWithTheVoice) {
    ReaderCore& c = WithLuiza(); // the engine's pitch 100, speed 150
    c.SetPitch(0);
    c.SetSpeed(2);
    EXPECT_EQ(fake::state().pitchSpeedSets.back(), (std::pair<WORD, DWORD>{200, 100}));
    engine_.ReleaseMode();
    // A new run: the engine starts at its own levels again.
    fake::state().pitch = 100;
    fake::state().speed = 150;

    auto again = Make();
    again->LoadSettings();
    EXPECT_FALSE(again->m_bNoVoice);
    EXPECT_EQ(again->m_nVoiceId, kLuizaId);
    EXPECT_EQ(again->m_nPitch, 200u);
    EXPECT_EQ(again->m_nSpeed, 100u);
    EXPECT_EQ(rec_.pitchLevel, 0);
    EXPECT_EQ(rec_.speedLevel, 2);
    EXPECT_EQ(rec_.shownFlag, 255);
    EXPECT_EQ(rec_.chosenVoice, kLuizaId);
}

} // namespace
