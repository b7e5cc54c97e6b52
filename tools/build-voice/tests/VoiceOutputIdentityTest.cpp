// The synthesis is rewritten for speed, never for sound: each voice here
// says its sentences exactly as the engine said them before the overlap-add,
// the unit decoding and the join buffers were reworked (the checksums are
// of the samples main's build made at 56fd5c9, in Debug and in Release
// alike; Margaux's since the French phrasing data were filled; all of them
// since voiceless sounds stay noise when lengthened, every planned pause is
// heard, the voices speak at one loudness, a text's last pause is the
// end-of-text pause and the German data are made from named packages
// only), at 16, 11 and 8 kHz. A change meant to be heard (new voice data,
// new prosody) records the new checksums that the failure prints.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "InstalledVoiceRun.h"

using namespace installedvoices;

namespace {

struct Spoken {
    const char* section;
    const char* text;
    uint64_t checksum; // FNV-1a of the sample bytes
    size_t samples;
};

// English is left out: its prosody trees are still being fitted.
constexpr Spoken kSpoken[] = {
    {"LUIZA16CT", "Pague por este cheque a quantia de cem reais. A conta fica em dia.",
     0x882249F724E2A9FBull, 60590},
    {"LUIZA08", "Pague por este cheque a quantia de cem reais. A conta fica em dia.",
     0x99B399B2F8FF3B39ull, 30026},
    {"CHIARA16CT", "Buongiorno, il treno parte alle otto. La fattura è pagata.",
     0xEB85EB32CE8973ECull, 80713},
    {"LUCIA16CT", "Buenos días, el tren sale a las ocho. La factura está pagada.",
     0x74AE1B67AA8DDB3Dull, 93450},
    {"ZOFIA16CT", "Dzień dobry, pociąg odjeżdża o ósmej. Faktura jest zapłacona.",
     0x019B6ADB62FE4EE3ull, 55483},
    {"GRETA16CT", "Guten Morgen, der Zug fährt um acht. Die Rechnung ist bezahlt.",
     0xA962CA1CAC9C6463ull, 63393},
    {"MARGAUX16CT", "Bonjour, le train part à huit heures. La facture est payée.",
     0xF9ED06D8D5C4620Cull, 72443}, // the French phrasing data since cut it otherwise
    {"PAVEL16", "Добрый день, поезд уходит в восемь. Счёт оплачен.",
     0x3ACC763B4CCFD448ull, 68977},
    {"PAVEL11", "Добрый день, поезд уходит в восемь. Счёт оплачен.",
     0xCF0F6E7639A1CB9Aull, 47092},
};

uint64_t Fnv1a(const std::vector<int16_t>& samples) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int16_t s : samples)
        for (int k = 0; k < 2; ++k) {
            h ^= static_cast<uint8_t>(static_cast<uint16_t>(s) >> (8 * k));
            h *= 0x100000001B3ull;
        }
    return h;
}

} // namespace

TEST(VoiceOutputIdentity, EachVoiceSaysItsSentencesSampleForSampleAsBefore) {
    const InstalledVoices voices("voice_identity");
    ASSERT_EQ(voices.status(), 0);
    for (const Spoken& s : kSpoken) {
        const Wav w = voices.Say(s.section, s.text, s.section);
        ASSERT_FALSE(w.samples.empty()) << s.section;
        const uint64_t got = Fnv1a(w.samples);
        char line[128];
        std::snprintf(line, sizeof line, "{\"%s\", ..., 0x%016" PRIX64 "ull, %zu}", s.section, got,
                      w.samples.size());
        EXPECT_EQ(w.samples.size(), s.samples) << line;
        EXPECT_EQ(got, s.checksum) << line;
    }
}
