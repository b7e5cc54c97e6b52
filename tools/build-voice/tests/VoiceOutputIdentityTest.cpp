// The synthesis is rewritten for speed, never for sound: each voice here
// says its sentences exactly as the engine said them before the overlap-add,
// the unit decoding and the join buffers were reworked (the checksums are
// of the samples main's build made at 56fd5c9, in Debug and in Release
// alike; Margaux's since the French phrasing data were filled; Chiara's,
// Lucia's, Greta's, Margaux's and Pavel's since a text's last pause is cut
// to the end-of-text pause; Greta's since the German data are made from
// named packages only), at 16, 11 and 8 kHz. A change meant to be heard
// (new voice data, new prosody) records the new checksums that the
// failure prints.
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
     0x33B453B17B92A4ACull, 57212},
    {"LUIZA08", "Pague por este cheque a quantia de cem reais. A conta fica em dia.",
     0xE74E1676EBB1CFACull, 28353},
    {"CHIARA16CT", "Buongiorno, il treno parte alle otto. La fattura è pagata.",
     0x362FC44ABEA62816ull, 80733},
    {"LUCIA16CT", "Buenos días, el tren sale a las ocho. La factura está pagada.",
     0xAEFE77661F3908A3ull, 91975},
    {"ZOFIA16CT", "Dzień dobry, pociąg odjeżdża o ósmej. Faktura jest zapłacona.",
     0x97A8E2134C5049C2ull, 50319},
    {"GRETA16CT", "Guten Morgen, der Zug fährt um acht. Die Rechnung ist bezahlt.",
     0xB05208730407C193ull, 67525}, // the German data since fitted on the named packages' catalogues
    {"MARGAUX16CT", "Bonjour, le train part à huit heures. La facture est payée.",
     0x2F5F940066B3A006ull, 69079}, // the French phrasing data since cut it otherwise
    {"PAVEL16", "Добрый день, поезд уходит в восемь. Счёт оплачен.",
     0xE459D27F88F386E1ull, 68002},
    {"PAVEL11", "Добрый день, поезд уходит в восемь. Счёт оплачен.",
     0xB01C34AF66200A43ull, 47046},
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
