// No text is lost, whatever its length: one voice of every language the
// build makes, through the engine process with pacing off. N copies of a
// number-rich sentence, of a long-word sentence and of a short line, as one
// paragraph and as lines, give N times the speech of one copy; a sentence
// of many amounts gives that many times one amount's speech. Speech is
// measured in samples of the client's WAV, cut at each text's end, and
// every text has exactly one end of audio (Speak checks the count).
//
// A text longer than a pre-processing bound (cells, scan buffer, held
// items, a later task's sentence string) is cut into sentences there;
// before, the words past the bound were dropped, so N copies gave a fixed
// fraction of N times one copy.
#include "RealVoiceSession.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace synthetic_voice;

// 40 copies in CI; SONARO_LONG_TEXT_COPIES asks for more (300 for the
// figures, with SONARO_ENGINE naming a release engine).
const int kCopies = [] {
    const char* n = std::getenv("SONARO_LONG_TEXT_COPIES");
    return n && std::atoi(n) > 1 ? std::atoi(n) : 40;
}();
constexpr int kAmounts = 140;
constexpr double kTolerance = 0.05;

struct LongTextCase {
    const char* voice;   // folder under the build's voices
    const char* process; // the language's process section
    const char* numbers; // a number-rich sentence
    const char* longWord;
    const char* line;        // a short line
    const char* amountsHead; // a sentence of amounts: head, then amounts,
    const char* amount;      // each with its separator in front
};

void PrintTo(const LongTextCase& c, std::ostream* os) {
    *os << c.voice;
}

std::string Copies(const std::string& one, int n, const char* between) {
    std::string all;
    for (int i = 0; i < n; ++i) {
        if (i) all += between;
        all += one;
    }
    return all;
}

std::string Amounts(const LongTextCase& c, int n) {
    std::string s = c.amountsHead;
    for (int i = 0; i < n; ++i)
        s += c.amount;
    return s + ".";
}

double Seconds(const WavContent& w) {
    return static_cast<double>(w.samples.size() / 2) / kRate;
}

class LongTexts : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LongTexts, CopiesAndAmountsGiveTheirWholeSpeech) {
    const LongTextCase& c = GetParam();
    const fs::path voice = fs::path(VOICES_DIR) / c.voice;
    if (!fs::exists(voice / "voix.dsc")) GTEST_SKIP() << "voice not built: " << voice;
    const fs::path dir = fs::temp_directory_path() /
                         ("longtext_" + std::string(c.voice) + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each sentence once and as one paragraph of copies; the short line also
    // as lines (a column of figures reads as lines too).
    struct Form {
        std::string text;
        const char* between;
    };
    const std::vector<Form> forms = {
        {c.numbers, " "}, {c.longWord, " "}, {c.line, " "}, {c.line, "\n"}};
    std::vector<std::string> texts;
    for (const Form& f : forms) {
        texts.push_back(f.text);
        texts.push_back(Copies(f.text, 2, f.between));
        texts.push_back(Copies(f.text, kCopies, f.between));
    }
    texts.push_back(Amounts(c, 1));
    texts.push_back(Amounts(c, 2));
    texts.push_back(Amounts(c, kAmounts));
    const Session spoken = Speak("LongText", c.process, voice, voice / "canaux.dsc", dir, texts);
    ASSERT_EQ(spoken.pieces.size(), texts.size()) << ReadAll(dir / "trace.txt");
    // One copy's speech is what a second copy adds (the text's own leading
    // and closing silence counted once).
    for (size_t f = 0; f < forms.size(); ++f) {
        const double one = Seconds(spoken.pieces[3 * f]);
        const double copy = Seconds(spoken.pieces[3 * f + 1]) - one;
        const double many = Seconds(spoken.pieces[3 * f + 2]);
        ASSERT_GT(copy, 0.2) << forms[f].text;
        const char* form = forms[f].between[0] == ' ' ? "as a paragraph" : "as lines";
        EXPECT_NEAR((many - one) / ((kCopies - 1) * copy), 1.0, kTolerance)
            << kCopies << " copies of \"" << forms[f].text << "\" " << form << ": " << many
            << " s, one copy " << one << " s, a second copy " << copy << " s";
        std::printf("%s: %d copies of \"%s\" %s: %.3f times %d copies (%.2f times one copy)\n",
                    c.voice, kCopies, forms[f].text.c_str(), form,
                    (many - one) / ((kCopies - 1) * copy), kCopies - 1, many / one);
    }
    const size_t a = 3 * forms.size();
    const double head = Seconds(spoken.pieces[a]);
    const double amount = Seconds(spoken.pieces[a + 1]) - head;
    const double all = Seconds(spoken.pieces[a + 2]) - head;
    ASSERT_GT(amount, 0.2);
    EXPECT_NEAR(all / ((kAmounts - 1) * amount), 1.0, kTolerance)
        << kAmounts << " amounts: " << Seconds(spoken.pieces[a + 2]) << " s, one amount " << amount
        << " s";
    std::printf("%s: %d amounts: %.3f times %d times one amount\n", c.voice, kAmounts,
                all / ((kAmounts - 1) * amount), kAmounts - 1);
    fs::remove_all(dir);
}

// Texts of bytes the German chain reads as nothing but separators ended
// twice: the morphology cut the long run of items by a SYC_FLUSH of its
// own, which ended the audio before the text's own end did. Each text now
// ends once, and the text after them is still heard.
TEST(LongTextsGerman, EveryTextEndsItsAudioOnce) {
    const fs::path voice = fs::path(VOICES_DIR) / "Greta";
    if (!fs::exists(voice / "voix.dsc")) GTEST_SKIP() << "voice not built: " << voice;
    const fs::path dir = fs::temp_directory_path() / ("longtext_ends" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<std::string> texts = {Copies("\x81", 200, " ") + " ",
                                            Copies("\x80\x81\x8D\x9F", 200, ""), "Guten Tag."};
    const Session spoken = Speak("LongText", "ger", voice, voice / "canaux.dsc", dir, texts);
    ASSERT_EQ(spoken.pieces.size(), texts.size()) << ReadAll(dir / "trace.txt");
    EXPECT_GT(Seconds(spoken.pieces[2]), 0.3);
    fs::remove_all(dir);
}

// Each language's texts in its voice's code page (Polish and Russian
// written as their bytes where they leave ASCII).
const LongTextCase kCases[] = {
    {"Luiza", "brz", "A nota 4711 de 12/03/2024 vale R$ 1.234,56.", "Inconstitucionalissimamente.",
     "Linha curta.", "Valores:", " R$ 1.234,56,"},
    {"Marco", "ita", "La fattura 4711 del 12/03/2024 vale 1.234,56 euro.",
     "Precipitevolissimevolmente.", "Riga corta.", "Importi:", " 1.234,56 euro,"},
    {"Lucia", "spa", "La factura 4711 del 12/03/2024 vale 1.234,56 euros.",
     "Anticonstitucionalmente.", "Linea corta.", "Importes:", " 1.234,56 euros,"},
    {"Zofia", "pol", "Faktura 4711 z dnia 12.03.2024 na 1234 zlote.",
     "Konstantynopolitanczykowianeczka.", "Krotka linia.", "Kwoty:", " 1234 zl,"},
    {"Kal", "eng", "Invoice 4711 of 12/03/2024 is $1,234.56.", "Internationalisation works.",
     "Line one is here.", "Amounts:", " $1,234.56,"},
    {"Greta", "ger",
     "Rechnung 4711 vom 12.03.2024 \xFC"
     "ber 1.234,56 Euro.",
     "Donaudampfschifffahrtsgesellschaft.", "Eine kurze Zeile.", "Betr\xE4ge:", " 1.234,56 Euro,"},
    {"Margaux", "fra", "La facture 4711 du 12/03/2024 vaut 1 234,56 euros.",
     "Anticonstitutionnellement.", "Une ligne courte.", "Montants :", " 1 234,56 euros,"},
    {"Nsh", "rus", "\xD1\xF7\xE5\xF2 4711 \xEE\xF2 12.03.2024 \xED\xE0 1234 \xF0\xF3\xE1\xEB\xFF.",
     "\xC4\xEE\xF1\xF2\xEE\xEF\xF0\xE8\xEC\xE5\xF7\xE0\xF2\xE5\xEB\xFC\xED\xEE\xF1\xF2\xE8.",
     "\xD1\xF2\xF0\xEE\xEA\xE0 \xE5\xF1\xF2\xFC.",
     "\xD1\xF3\xEC\xEC\xFB:", " 1234,56 \xF0\xF3\xE1.,"},
};

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LongTexts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.voice); });

} // namespace
