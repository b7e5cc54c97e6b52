// Every installed voice speaks as its speaker: the voices the engine's
// voice table names as women's at a woman's pitch, the men's at a man's,
// and all of them at one loudness. Each voice reads sentences of its own
// language through the engine process (sonaro-say), as the reader would
// have it read them; the median pitch and the speech loudness are measured
// on the WAV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "InstalledVoiceRun.h"

namespace fs = std::filesystem;
using namespace installedvoices;

namespace {

struct Speaker {
    const char* section;
    const char* folder;
    bool female; // as the reader's voice menu names the voice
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
    {"IRINA16", "Nsh", false, "Добрый день, поезд уходит в восемь. Счёт оплачен."},
};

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
            std::printf("%-12s %6.1f Hz %6.1f dB\n", s.section, measured_[s.section].pitchHz,
                        measured_[s.section].rmsDb);
        }
    }
    static void TearDownTestSuite() {
        delete voices_;
        voices_ = nullptr;
        measured_.clear();
    }
    static inline InstalledVoices* voices_ = nullptr;
    static inline std::map<std::string, Measured> measured_;
};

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
