// The voices' 8,000 and 11,025 Hz modes as the script ./run calls installs
// them into a fresh configuration folder: every installed voice has its
// <VOICE>08 and <VOICE>11 sections beside its 16 kHz one, the engine
// library offers those modes (their data are there) at the rate of its
// voice-mode table, which is the rate of the mode's voice and channel; and
// one voice of each language speaks through the engine process (sonaro-say)
// in each mode: a WAV at the mode's rate, audible, about as long as in the
// 16 kHz mode. Russian, whose text needs data the build cannot make, speaks
// in-text phones through its channel cut to the synthesis.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "APPL/VOX/Voice.h"
#include "InstalledVoiceRun.h"
#include "InstalledVoices.h"
#include "ModeInfo.h"

namespace fs = std::filesystem;
using namespace installedvoices;

namespace {

// The voice-mode table's row of a voice id, -1 for none.
int RowOf(const std::string& voiceId) {
    for (int row = 0; row < VOICE_MODE_COUNT; ++row)
        if (voiceId == VoiceModeTable[row].voiceId) return row;
    return -1;
}

// The output rate (/n) of a channel file, 0 when it names none.
uint32_t ChannelRate(const fs::path& channel) {
    const std::string text = ReadAll(channel);
    const size_t at = text.find("/n ");
    return at == std::string::npos ? 0 : static_cast<uint32_t>(std::atoi(text.c_str() + at + 3));
}

class VoiceRates : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        voices_ = new InstalledVoices("voicerates");
        config_ = voices_->config();
        status_ = voices_->status();
    }
    static void TearDownTestSuite() {
        delete voices_;
        voices_ = nullptr;
    }
    static fs::path Engine() { return voices_->engine(); }
    static Wav Say(const std::string& section, const std::string& text, const std::string& name) {
        return voices_->Say(section, text, name);
    }
    static inline InstalledVoices* voices_ = nullptr;
    static inline fs::path config_;
    static inline int status_ = -1;
};

TEST_F(VoiceRates, EveryInstalledVoiceIsOfferedAtEachRateOfItsChannel) {
    ASSERT_EQ(status_, 0);
    std::map<std::string, InstalledVoice> listed;
    for (const InstalledVoice& v : ListInstalledVoices(Engine()))
        listed[v.section] = v;
    const std::string ini = ReadAll(Engine() / "Orvane TTS Tools.ini");
    int voices = 0;
    for (const auto& [id, folder] : kVoices) {
        if (!fs::exists(fs::path(BUILD_DIR) / "voices" / folder / "voix.dsc")) continue;
        ++voices;
        for (const char* rate : {"08", "11"}) {
            const std::string section = std::string(id) + rate;
            SCOPED_TRACE(section);
            const int row = RowOf(section);
            ASSERT_GE(row, 0);
            ASSERT_EQ(listed.count(section), 1u) << ini;
            const InstalledVoice& v = listed[section];
            EXPECT_TRUE(sonaro::tts::mode_has_data(row));
            // The reader opens its audio at the mode's rate: the voice and
            // its channel must speak at that rate.
            const uint32_t hz = sonaro::tts::mode_rate(row);
            EXPECT_EQ(hz, rate == std::string("08") ? 8000u : 11025u);
            EXPECT_EQ(v.rate, hz);
            const fs::path dir = Engine() / "voices" / folder / rate;
            EXPECT_EQ(ChannelRate(dir / "canaux.dsc"), hz);
            // Its language data stay in the voice's folder, named by its
            // resource file.
            EXPECT_NE(ini.find("/v \"" + (dir / "voix.dsc").string() + "\" /r \"" +
                               (Engine() / "voices" / folder / "rsrc.dsc").string() + "\""),
                      std::string::npos);
            // The voice of the 16 kHz mode (PAVEL has no variant).
            const std::string wide = std::string(id) + (std::string(id) == "PAVEL" ? "16" : "16CT");
            EXPECT_EQ(v.name, listed[wide].name);
        }
    }
    EXPECT_GT(voices, 0) << "the build made no voice";
    // A second install keeps one section per mode.
    ASSERT_EQ(Spawn({"/bin/bash", INSTALL_SCRIPT, BUILD_DIR}), 0);
    EXPECT_EQ(ReadAll(Engine() / "Orvane TTS Tools.ini"), ini);
}

struct Spoken {
    const char* id;     // the voice-mode table's short name
    const char* folder; // the voice's folder
    const char* text;   // UTF-8
};

class VoiceRatesSpeak : public VoiceRates, public ::testing::WithParamInterface<Spoken> {};

TEST_P(VoiceRatesSpeak, EachModeSpeaksAtItsRate) {
    ASSERT_EQ(status_, 0);
    const Spoken& s = GetParam();
    if (!fs::exists(fs::path(BUILD_DIR) / "voices" / s.folder / "voix.dsc"))
        GTEST_SKIP() << s.folder << " was not made (its Debian package is missing)";
    const Wav wide = Say(std::string(s.id) + "16CT", s.text, std::string(s.id) + "16");
    ASSERT_EQ(wide.rate, 16000u);
    ASSERT_GT(wide.seconds(), 0.8);
    for (const auto& [rate, hz] : {std::pair{"08", 8000u}, std::pair{"11", 11025u}}) {
        SCOPED_TRACE(rate);
        const Wav w = Say(std::string(s.id) + rate, s.text, std::string(s.id) + rate);
        EXPECT_EQ(w.rate, hz);
        EXPECT_GT(w.peak(), 3000);
        // The same phones at the same pace: the length in seconds of the
        // 16 kHz mode, not its length in samples.
        EXPECT_NEAR(w.seconds(), wide.seconds(), 0.1 * wide.seconds())
            << w.samples.size() << " samples";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, VoiceRatesSpeak,
    ::testing::Values(Spoken{"LUIZA", "Luiza", "Pague por este cheque a quantia de cem reais."},
                      Spoken{"MARCO", "Marco", "Buongiorno, il treno parte alle otto."},
                      Spoken{"LUCIA", "Lucia", "Buenos días, el tren sale a las ocho."},
                      Spoken{"ZOFIA", "Zofia", "Dzień dobry, pociąg odjeżdża o ósmej."},
                      Spoken{"MARGAUX", "Margaux", "Bonjour, le train part à huit heures."},
                      Spoken{"DANIEL", "Kal", "Pay to the order of John Smith one hundred dollars."},
                      Spoken{"GRANT", "Ked", "The train leaves at eight in the morning."},
                      Spoken{"MEGAN", "Megan", "The train leaves at eight in the morning."},
                      Spoken{"HARRIET", "Harriet", "The train leaves at half past eight."}),
    [](const auto& i) { return std::string(i.param.folder); });

// The phones of "мама моет раму" as in-text phones in the Russian
// phonetic input's labels, 100 ms a phone, pitch falling.
std::string RussianPhones() {
    std::map<std::string, std::string> labelOf{{"#", "#"}};
    for (const ExceptLabel& e : ExceptLabelTable(9, true)) {
        std::string code = e.code;
        if (!code.empty() && code.back() == ' ') code.pop_back();
        labelOf.emplace(code, e.label);
    }
    const char* codes[] = {"#", "m", "a0", "m", "a1", "m", "o0", "j", "e4", "t", "r", "a0", "m", "u1", "#"};
    std::string s = "\\proso{";
    int pitch = 130;
    for (const char* c : codes) {
        const auto it = labelOf.find(c);
        if (it == labelOf.end()) return "";
        s += (s.size() > 7 ? " " : "") + it->second + " " + std::to_string(pitch) + " 0 100 " +
             std::to_string(pitch - 2) + " 0";
        pitch -= 2;
    }
    return s + "}";
}

TEST_F(VoiceRates, RussianModesSpeakPhonesAtTheirRate) {
    ASSERT_EQ(status_, 0);
    const fs::path voice = Engine() / "voices" / "Nsh";
    if (!fs::exists(voice / "voix.dsc")) GTEST_SKIP() << "Nsh was not made (festvox-ru)";
    const std::string phones = RussianPhones();
    ASSERT_FALSE(phones.empty()) << "a code without a phonetic-input label";
    // Each mode's own channel without its text modules, as a section of
    // its own beside the installed ones.
    std::ofstream ini(Engine() / "Orvane TTS Tools.ini", std::ios::app);
    for (const char* rate : {"", "08", "11"}) {
        const fs::path dir = *rate ? voice / rate : voice;
        std::ifstream in(dir / "canaux.dsc");
        const fs::path cut = config_ / (std::string("phones") + rate + ".dsc");
        std::ofstream out(cut);
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("mdl  predoc", 0) == 0 ? "mdl  predoc appr rgl tds waveout" : line)
                << "\n";
        ini << "[PHONES" << rate << "]\nCustomCmdLine=/c \"" << cut.string() << "\" /v \""
            << (dir / "voix.dsc").string() << "\" /r \"" << (voice / "rsrc.dsc").string()
            << "\" /P rus /m\n";
    }
    ini.close();
    const Wav wide = Say("PHONES", phones, "ru16");
    ASSERT_EQ(wide.rate, 16000u);
    ASSERT_GT(wide.seconds(), 1.0); // 15 phones of 100 ms
    for (const auto& [rate, hz] : {std::pair{"08", 8000u}, std::pair{"11", 11025u}}) {
        SCOPED_TRACE(rate);
        const Wav w = Say(std::string("PHONES") + rate, phones, std::string("ru") + rate);
        EXPECT_EQ(w.rate, hz);
        EXPECT_GT(w.peak(), 3000);
        EXPECT_NEAR(w.seconds(), wide.seconds(), 0.1 * wide.seconds());
    }
}

} // namespace
