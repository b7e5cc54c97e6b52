// Every installed voice speaks as its speaker: the voices the reader's voice
// table names as women's (and whose engine voice file says so) at a woman's
// pitch, the men's at a man's, and all of them at one loudness. Each voice
// reads sentences of its own language through the engine process
// (sonaro-say), as the reader would have it read them; the median pitch and
// the speech loudness are measured on the WAV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "InstalledVoiceRun.h"

namespace fs = std::filesystem;
using namespace installedvoices;

namespace {

struct Speaker {
    const char* section;
    const char* folder;
    bool female; // as the reader's voice table names the voice (none: a man)
    const char* text;
};

// Two sentences of office text a voice's language reads.
constexpr Speaker kSpeakers[] = {
    {"LUIZA16CT", "Luiza", true, "Pague por este cheque a quantia de cem reais. A conta fica em dia."},
    {"TIAGO16CT", "Tiago", false, "Pague por este cheque a quantia de cem reais. A conta fica em dia."},
    {"CHIARA16CT", "Chiara", true, "Buongiorno, il treno parte alle otto. La fattura è pagata."},
    {"MARCO16CT", "Marco", false, "Buongiorno, il treno parte alle otto. La fattura è pagata."},
    {"LUCIA16CT", "Lucia", true, "Buenos días, el tren sale a las ocho. La factura está pagada."},
    {"MATEO16CT", "Mateo", false, "Buenos días, el tren sale a las ocho. La factura está pagada."},
    {"ZOFIA16CT", "Zofia", true, "Dzień dobry, pociąg odjeżdża o ósmej. Faktura jest zapłacona."},
    {"GRETA16CT", "Greta", true, "Guten Morgen, der Zug fährt um acht. Die Rechnung ist bezahlt."},
    {"LUKAS16CT", "Lukas", false, "Guten Morgen, der Zug fährt um acht. Die Rechnung ist bezahlt."},
    {"MARGAUX16CT", "Margaux", true, "Bonjour, le train part à huit heures. La facture est payée."},
    {"BASTIEN16CT", "Bastien", false, "Bonjour, le train part à huit heures. La facture est payée."},
    {"HARRIET16CT", "Harriet", true, "Good morning, the train leaves at eight. The invoice is paid."},
    {"OLIVER16CT", "Oliver", false, "Good morning, the train leaves at eight. The invoice is paid."},
    {"DANIEL16CT", "Kal", false, "Good morning, the train leaves at eight. The check is paid."},
    {"MEGAN16CT", "Megan", true, "Good morning, the train leaves at eight. The check is paid."},
    // The second US set, in a mode the reader's table does not offer.
    {"GRANT16CT", "Ked", false, "Good morning, the train leaves at eight. The check is paid."},
    {"PAVEL16", "Nsh", false, "Добрый день, поезд уходит в восемь. Счёт оплачен."},
};

// The sex field of the voice's line in the engine's voice file: 'F' or 'M'
// (0 when the file cannot be read).
char VoiceFileSex(const fs::path& voixDsc) {
    std::ifstream f(voixDsc);
    for (std::string line; std::getline(f, line);) {
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        std::istringstream words(line);
        std::string w;
        for (int i = 0; i < 4 && words >> w; ++i) {
        }
        return w.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])))
                             : '\0';
    }
    return '\0';
}

struct Measured {
    double pitchHz = 0, rmsDb = 0;
};

class VoiceSpeakers : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        voices_ = new InstalledVoices("voicespeakers");
        if (voices_->status() != 0) return;
        for (const Speaker& s : kSpeakers) {
            if (!fs::exists(fs::path(BUILD_DIR) / "voices" / s.folder / "voix.dsc")) continue;
            const Wav w = voices_->Say(s.section, s.text, s.folder);
            if (w.samples.empty()) continue;
            measured_[s.section] = {MedianPitchHz(w), SpeechRmsDb(w)};
        }
        std::printf("| voice | folder | sex | pitch | RMS |\n|---|---|---|---|---|\n");
        for (const Speaker& s : kSpeakers)
            if (const auto it = measured_.find(s.section); it != measured_.end())
                std::printf("| %s | %s | %c | %.0f Hz | %.1f dB |\n", s.section, s.folder,
                            s.female ? 'F' : 'M', it->second.pitchHz, it->second.rmsDb);
    }
    static void TearDownTestSuite() {
        delete voices_;
        voices_ = nullptr;
        measured_.clear();
    }
    static inline InstalledVoices* voices_ = nullptr;
    static inline std::map<std::string, Measured> measured_;
};

TEST_F(VoiceSpeakers, EveryInstalledVoiceIsMeasuredAndItsVoiceFileGivesItsSex) {
    ASSERT_EQ(voices_->status(), 0);
    for (const auto& [id, folder] : kVoices) {
        const fs::path dsc = fs::path(BUILD_DIR) / "voices" / folder / "voix.dsc";
        if (!fs::exists(dsc)) continue;
        SCOPED_TRACE(folder);
        const auto s = std::find_if(std::begin(kSpeakers), std::end(kSpeakers),
                                    [folder = folder](const Speaker& k) { return std::string(k.folder) == folder; });
        ASSERT_NE(s, std::end(kSpeakers)) << "an installed voice without a row here";
        EXPECT_TRUE(measured_.count(s->section)) << "said nothing";
        // A woman's name in the reader is a woman in the engine's voice file.
        EXPECT_EQ(VoiceFileSex(dsc), s->female ? 'F' : 'M');
    }
}

TEST_F(VoiceSpeakers, WomenSpeakAtAWomansPitchAndMenAtAMans) {
    ASSERT_EQ(voices_->status(), 0);
    ASSERT_FALSE(measured_.empty()) << "the build made no voice";
    for (const Speaker& s : kSpeakers) {
        const auto it = measured_.find(s.section);
        if (it == measured_.end()) continue;
        SCOPED_TRACE(s.section);
        if (s.female)
            EXPECT_GT(it->second.pitchHz, 160.0);
        else
            EXPECT_LT(it->second.pitchHz, 150.0);
        EXPECT_GT(it->second.pitchHz, 60.0); // voiced at all
    }
}

TEST_F(VoiceSpeakers, EveryVoiceSpeaksAtOneLoudness) {
    ASSERT_EQ(voices_->status(), 0);
    ASSERT_FALSE(measured_.empty()) << "the build made no voice";
    double quietest = 0, loudest = -200;
    std::string quiet, loud;
    for (const auto& [section, m] : measured_) {
        if (quiet.empty() || m.rmsDb < quietest) quietest = m.rmsDb, quiet = section;
        if (m.rmsDb > loudest) loudest = m.rmsDb, loud = section;
    }
    EXPECT_LE(loudest - quietest, 2.0) << loud << " " << loudest << " dB, " << quiet << " "
                                       << quietest << " dB";
}

} // namespace
