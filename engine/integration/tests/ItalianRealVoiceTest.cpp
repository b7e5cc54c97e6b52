// The Italian voices made from festvox-italp16k (Chiara) and
// festvox-itapc16k (Marco), through the engine process on in-text phone
// sequences (the Italian codes with durations and pitch, written here as
// the prosody would send them): each phrase comes out as audible speech at
// the client, about as long as its phones' durations (0.8 to 1.1 times
// their sum), with the client told
// of every phone in order; Italian text through the whole installed channel
// is spoken, and ten sentences so spoken are each nearer (DTW over MFCCs) to
// espeak-ng's and festival's renderings of the same sentence than to their
// renderings of any other. And every phone pair the module says over a word
// list (tests/data/italian_words.txt, run through the chain up to the
// prosody by sonaro-run) is one the voice has a unit for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <set>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RealVoiceSession.h"
#include "SyntheticVoiceEngine.h"
#include "EngineSpeech.h"
#include "speechcompare/ReferenceRendering.h"
#include "speechcompare/SpeechDistance.h"

namespace {

using namespace synthetic_voice;

struct Phrase {
    const char* text;
    std::vector<std::pair<const char*, int>> phones; // code, duration in ms
};

const Phrase kPhrases[] = {
    {"la casa bella", {{"l", 50}, {"a", 71}, {"k", 80}, {"a", 170}, {"z", 68}, {"a", 71},
                       {"b", 71}, {"E", 105}, {"l", 50}, {"l", 50}, {"a", 156}}},
    {"buongiorno", {{"b", 71}, {"w", 45}, {"O", 65}, {"n", 53}, {"dZ", 91}, {"o", 130},
                    {"r", 38}, {"n", 53}, {"o", 140}}},
    {"grazie mille", {{"g", 58}, {"r", 38}, {"a", 140}, {"ts", 111}, {"j", 58}, {"e", 62},
                      {"m", 65}, {"i", 120}, {"l", 50}, {"l", 50}, {"e", 150}}},
    {"che cosa fai", {{"k", 80}, {"e", 62}, {"k", 80}, {"O", 130}, {"z", 68}, {"a", 71},
                      {"f", 93}, {"a", 150}, {"i", 120}}},
    {"ciao a tutti", {{"tS", 104}, {"a", 140}, {"o", 65}, {"a", 71}, {"t", 75}, {"u", 130},
                      {"t", 75}, {"t", 75}, {"i", 150}}},
};

// The phrase as an in-text phone sequence between pauses, the pitch
// falling from `high` to `high` - 50 Hz over it.
std::string ProsoText(const Phrase& p, int high, int* totalMs) {
    std::ostringstream s;
    s << "\\proso{# " << high << " 0 100 " << high << " 0";
    *totalMs = 200;
    const size_t n = p.phones.size();
    for (size_t i = 0; i < n; ++i) {
        const int from = high - static_cast<int>(50 * i / n),
                  to = high - static_cast<int>(50 * (i + 1) / n);
        s << " " << p.phones[i].first << "\" " << from << " 0 " << p.phones[i].second << " " << to
          << " 0";
        *totalMs += p.phones[i].second;
    }
    s << " # " << high - 50 << " 0 100 " << high - 50 << " 0}";
    return s.str();
}

struct RealVoice {
    const char* name;
    int high;            // the pitch the phrases start at
    const char* espeak;   // espeak-ng's Italian voice of the same sex
    const char* festival; // festival's voice of the diphone set it was made from
};

void PrintTo(const RealVoice& v, std::ostream* os) {
    *os << v.name;
}

class ItalianRealVoice : public ::testing::TestWithParam<RealVoice> {};

TEST_P(ItalianRealVoice, PhonesBecomeAudibleSpeechOfTheirLength) {
    const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
    ASSERT_TRUE(fs::exists(voice / "voix.dsc"))
        << GetParam().name << " was not made (scripts/deps.sh installs its package)";
    const fs::path dir =
        fs::temp_directory_path() / (std::string("itvoice_") + GetParam().name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The Italian channel without its text modules: phones in, audio out.
    {
        std::ifstream in(voice / "canaux.dsc");
        std::ofstream out(dir / "canaux.dsc");
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("mdl  predoc", 0) == 0 ? "mdl  predoc appr rgl tds waveout" : line)
                << "\n";
    }
    std::vector<std::string> texts;
    std::vector<int> totals;
    for (const Phrase& p : kPhrases) {
        int total = 0;
        texts.push_back(ProsoText(p, GetParam().high, &total));
        totals.push_back(total);
    }
    const Session spoken = Speak("Italian", "ita", voice, dir / "canaux.dsc", dir, texts);
    ASSERT_EQ(spoken.pieces.size(), std::size(kPhrases));
    for (size_t i = 0; i < spoken.pieces.size(); ++i) {
        const WavContent& one = spoken.pieces[i];
        const double ms = static_cast<double>(one.samples.size() / 2) * 1000.0 / kRate;
        EXPECT_GT(PeakOf(one), 3000) << kPhrases[i].text;
        std::printf("%s: %s: %.0f ms for %d\n", GetParam().name, kPhrases[i].text, ms, totals[i]);
        EXPECT_GT(ms, 0.8 * totals[i]) << kPhrases[i].text;
        // Measured 0.88-1.0 for both voices: a phrase's edge pauses are the
        // recording's, at most 100 ms. Marco's set records pauses of about
        // 400 ms, which made its phrases start late (up to 1.31 here).
        EXPECT_LT(ms, 1.1 * totals[i]) << kPhrases[i].text;
    }
    // Every phone was announced, in order.
    std::string expected;
    for (const Phrase& p : kPhrases) {
        expected += "# ";
        for (const auto& [code, ms] : p.phones)
            expected += std::string(code) + (code[1] ? "" : " ");
        expected += "# # "; // the closing pause phone, then the pause it plans
    }
    EXPECT_EQ(spoken.heard, expected);
    if (!HasFailure()) fs::remove_all(dir);
}

// Italian text through the voice's own channel as it is installed (the
// whole Italian module, the tagger reading the voice's fw.dat): audible
// speech with the words' phones in order.
TEST_P(ItalianRealVoice, TextThroughTheWholeChannelIsSpoken) {
    const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
    ASSERT_TRUE(fs::exists(voice / "fw.dat")) << GetParam().name << " has no tagger lexicon";
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("ittext_") + GetParam().name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Session spoken =
        Speak("Italian", "ita", voice, voice / "canaux.dsc", dir,
              {"\\alpha{cp1252}Buongiorno, la casa della nonna \xe8 bella."});
    ASSERT_EQ(spoken.pieces.size(), 1u);
    EXPECT_GT(PeakOf(spoken.pieces[0]), 3000);
    EXPECT_GT(spoken.pieces[0].samples.size() / 2, static_cast<size_t>(kRate)); // over a second
    const std::string& heard = spoken.heard;
    size_t at = 0;
    // Two-letter codes run into the next one here ("dZO").
    for (const char* word : {"b w O n dZO r n o ", "k a s a ", "n O n n a ", "E b E l l a "}) {
        const size_t found = heard.find(word, at);
        EXPECT_NE(found, std::string::npos) << word << " in " << heard;
        if (found != std::string::npos) at = found;
    }
    if (!HasFailure()) fs::remove_all(dir);
}

// Ten everyday sentences, Windows-1252, none of them in the module's tables.
const char* const kSentences[] = {
    "Domani mattina andiamo al mercato con la macchina nuova",
    "Il treno per Firenze parte dal secondo binario",
    "Mia sorella lavora in una biblioteca vicino al fiume",
    "Questa sera guardiamo un film alla televisione",
    "I bambini giocano nel giardino dietro la scuola",
    "Ho comprato tre chili di pomodori e un po' di formaggio",
    "La montagna era coperta di neve fino a maggio",
    "Il medico ha detto che devo riposare per una settimana",
    "Abbiamo visitato un piccolo museo pieno di quadri antichi",
    "Luned\xec prossimo comincia il corso di chitarra",
};

// Each sentence through the whole installed channel is nearer to espeak-ng's
// Italian rendering of it than to its rendering of any other sentence, and
// nearer still to festival's rendering with the diphone set the voice was
// made from. Two synthesisers as unlike as these two stay apart: festival's
// own rendering comes at 0.79-0.90 of the nearest other sentence against
// espeak-ng's (printed with the figures), so 0.95 is the bound there; the
// engine against festival measured 0.53-0.72, bound 0.8.
TEST_P(ItalianRealVoice, SentencesAreNearestToTheReferenceRenderingsOfThem) {
    const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
    ASSERT_TRUE(fs::exists(voice / "fw.dat")) << GetParam().name << " has no tagger lexicon";
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("itdtw_") + GetParam().name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> texts;
    for (const char* s : kSentences)
        texts.push_back(std::string("\\alpha{cp1252}") + s + ".");
    const Session spoken = Speak("Italian", "ita", voice, voice / "canaux.dsc", dir, texts);
    ASSERT_EQ(spoken.pieces.size(), std::size(kSentences));
    std::vector<speechcompare::Frames> ours, espeak, festival;
    for (size_t i = 0; i < std::size(kSentences); ++i) {
        ours.push_back(voicecheck::Mfcc(Samples(spoken.pieces[i])));
        ASSERT_GT(ours.back().size(), 50u) << kSentences[i] << " barely spoken";
        espeak.push_back(voicecheck::Mfcc(
            voicecheck::EspeakRendering(voicecheck::Utf8(kSentences[i]), GetParam().espeak)));
        ASSERT_GT(espeak.back().size(), 50u) << "espeak-ng said nothing";
        std::string error;
        festival.push_back(voicecheck::Mfcc(speechcompare::Festival(
            std::string(kSentences[i]) + ".", GetParam().festival, dir.string(), &error)));
        ASSERT_GT(festival.back().size(), 50u) << error;
    }
    const auto toEspeak = speechcompare::CompareSentences(ours, espeak);
    const auto toFestival = speechcompare::CompareSentences(ours, festival);
    const auto ceiling = speechcompare::CompareSentences(festival, espeak);
    for (size_t i = 0; i < std::size(kSentences); ++i) {
        const double e = toEspeak[i].same / toEspeak[i].nearestOther,
                     f = toFestival[i].same / toFestival[i].nearestOther,
                     fe = ceiling[i].same / ceiling[i].nearestOther;
        std::printf("%s: sentence %zu: to espeak-ng %.2f/%.2f = %.2f (festival itself %.2f), "
                    "to festival %.2f/%.2f = %.2f\n",
                    GetParam().name, i, toEspeak[i].same, toEspeak[i].nearestOther, e, fe,
                    toFestival[i].same, toFestival[i].nearestOther, f);
        EXPECT_LT(e, 0.95) << kSentences[i];
        EXPECT_LT(f, 0.8) << kSentences[i];
    }
    if (!HasFailure()) fs::remove_all(dir);
}

// The voice's phoneme codes in file order, and whether the cell of each
// pair (left * count + right) names a record: read off its phoneme file and
// its access table (4-byte cells of the fixed segmentation, 8-byte cells of
// the packed one, whose type word is -1 for none; voicecheck's reader
// reads the fixed form only).
struct VoiceCells {
    std::vector<std::string> codes;
    std::vector<bool> filled;
};

VoiceCells ReadCells(const fs::path& voice, const std::string& stem) {
    VoiceCells v;
    std::istringstream pho(ReadAll(voice / (stem + ".dsc.pho")));
    bool packed = false, on = false;
    for (std::string line; std::getline(pho, line);) {
        if (!on) {
            on = line == "PHONEMES";
            packed = packed || line == "COMPRESSE";
            continue;
        }
        std::istringstream in(line);
        std::string code;
        if (in >> code) v.codes.push_back(code);
    }
    std::ifstream f(voice / (stem + ".axm"), std::ios::binary);
    const std::string axm{std::istreambuf_iterator<char>(f), {}};
    const size_t cell = packed ? 8 : 4, word = packed ? 6 : 0, n = v.codes.size() * v.codes.size();
    for (size_t c = 0; c < n && (c + 1) * cell <= axm.size(); ++c)
        v.filled.push_back(!(axm[c * cell + word] == '\xff' && axm[c * cell + word + 1] == '\xff'));
    return v;
}

TEST_P(ItalianRealVoice, EveryPairTheModuleSaysOverAWordListHasAUnit) {
    const fs::path voice = fs::path(VOICES_DIR) / GetParam().name;
    ASSERT_TRUE(fs::exists(voice / "fw.dat")) << GetParam().name << " has no tagger lexicon";
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("itcover_") + GetParam().name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string stem = GetParam().name;
    for (char& ch : stem)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const VoiceCells v = ReadCells(voice, stem);
    const size_t b = v.codes.size();
    ASSERT_EQ(v.filled.size(), b * b) << "access table of " << stem;
    // Each line of the word list through the Italian chain up to the
    // prosody: the phone codes it sends on, "#" for the pauses.
    std::vector<std::string> lines;
    std::ifstream words(fs::path(VANTOR_TEST_DATA) / "italian_words.txt");
    for (std::string line; std::getline(words, line);)
        if (!line.empty()) lines.push_back(line + ".");
    const auto runs = voicecheck::ChainPhones(SONARO_RUN_PATH, voice, "ita",
                                              "predoc ini abrev except ippi ieti ipho ipri", lines,
                                              "#", dir);
    ASSERT_EQ(runs.size(), 20u); // the list's lines, one sentence each
    std::set<std::string> codes;
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& run : runs)
        for (size_t k = 0; k < run.size(); ++k) {
            codes.insert(run[k]);
            if (k + 1 < run.size()) pairs.insert({run[k], run[k + 1]});
        }
    auto index = [&v](const std::string& code) {
        return static_cast<size_t>(std::find(v.codes.begin(), v.codes.end(), code) - v.codes.begin());
    };
    for (const std::string& code : codes)
        EXPECT_LT(index(code), b) << code << " is not one of " << GetParam().name << "'s phonemes";
    for (const auto& [l, r] : pairs)
        if (index(l) < b && index(r) < b)
            EXPECT_TRUE(v.filled[index(l) * b + index(r)]) << l << "-" << r << " has no unit";
    std::printf("%s: %zu codes in %zu pairs over the word list, of %zu codes\n", GetParam().name,
                codes.size(), pairs.size(), b);
    EXPECT_EQ(codes.size(), b); // the list says every Italian code, the pause too
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Voices, ItalianRealVoice,
                         ::testing::Values(RealVoice{"Chiara", 240, "it+f3", "(voice_lp_diphone)"},
                                           RealVoice{"Marco", 140, "it", "(voice_pc_diphone)"}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
