// What users type at the edges, through sonaro-say and the engine with the
// voices the build makes: a zero byte is a blank, a UTF-16 file is read as
// its text, a foreign word is transliterated or is a word break (never a
// question end), a text the voice cannot read is refused with a message,
// long numbers, digit strings and words are spoken whole (N of them give N
// times the speech), letter-first codes are heard in Brazilian, and what
// the engine had to change is said on standard error once.
//
// Speech is measured in samples of the WAV that sonaro-say writes.
// SONARO_SAY names another sonaro-say to run these against (an older
// build, to see the faults).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Voice {
    const char* folder; // under the build's voices
    const char* process;
};

const Voice kVoices[] = {{"Luiza", "brz"}, {"Marco", "ita"}, {"Lucia", "spa"},  {"Zofia", "pol"},
                         {"Kal", "eng"},   {"Greta", "ger"}, {"Margaux", "fra"}, {"Nsh", "rus"}};

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Said {
    int status = -1;
    std::string wav;  // the samples, without the header
    std::string errs; // standard error
    double seconds() const { return static_cast<double>(wav.size()) / 32000.0; }
};

// The settings of one voice per language, every one in the build's voices.
class Edges : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() / ("text_edges_" + std::to_string(::getpid())));
        fs::remove_all(*dir_);
        fs::create_directories(*dir_);
        std::ofstream ini(*dir_ / "Orvane TTS Tools.ini");
        ini << "[KestraPath]\nError=null\n";
        for (const Voice& v : kVoices) {
            const fs::path d = fs::path(VOICES_DIR) / v.folder;
            ini << "[" << v.folder << "]\nCustomCmdLine=/c \"" << (d / "canaux.dsc").string()
                << "\" /v \"" << (d / "voix.dsc").string() << "\" /r \""
                << (d / "rsrc.dsc").string() << "\" /P " << v.process << " /m\n";
        }
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    void SetUp() override {
        for (const Voice& v : kVoices)
            if (!fs::exists(fs::path(VOICES_DIR) / v.folder / "voix.dsc"))
                GTEST_SKIP() << "voice not built: " << v.folder;
    }

    // The text from a file in its bytes, spoken by `voice`.
    static Said Say(const std::string& voice, const std::string& bytes) {
        static int n = 0;
        const fs::path text = *dir_ / ("text" + std::to_string(++n));
        const fs::path wav = *dir_ / "said.wav", errs = *dir_ / "said.err";
        std::ofstream(text, std::ios::binary) << bytes;
        fs::remove(wav);
        const char* other = std::getenv("SONARO_SAY");
        const std::string cmd = "SONARO_CONFIG_DIR='" + dir_->string() + "' '" +
                                (other ? other : SONARO_SAY_PATH) + "' -v " + voice + " -w '" +
                                wav.string() + "' -f '" + text.string() + "' 2>'" +
                                errs.string() + "'";
        const int st = std::system(cmd.c_str());
        Said s;
        s.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        const std::string all = ReadAll(wav);
        s.wav = all.size() > 44 ? all.substr(44) : "";
        s.errs = ReadAll(errs);
        return s;
    }

    static fs::path* dir_;
};
fs::path* Edges::dir_ = nullptr;

// A sentence of each language, its second sentence, and a word of a
// script the voice does not write.
struct Sentences {
    const char* voice;
    const char* first;
    const char* second;
    const char* foreign;      // a sentence with a word of another script in it
    const char* foreignAlone; // the same sentence with that word as the voice reads it
};

const Sentences kSentences[] = {
    {"Luiza", "Bom dia.", "Boa tarde, tudo bem?", "Hola 你好 amigo.", "Hola  amigo."},
    {"Marco", "Buongiorno.", "Come stai oggi?", "Il treno per Москва parte.", "Il treno per Moskva parte."},
    {"Lucia", "Buenos días.", "¿Qué tal?", "Hola 你好 amigo, ¿qué tal?",
     "Hola  amigo, ¿qué tal?"},
    {"Zofia", "Dzień dobry.", "Jak się masz?", "Jadę do Москва jutro.",
     "Jadę do Moskva jutro."},
    {"Kal", "Good morning.", "How are you today?", "The train to Москва leaves.",
     "The train to Moskva leaves."},
    {"Greta", "Guten Morgen.", "Wie geht es dir?", "Der Zug nach Ελλάδα fährt.",
     "Der Zug nach Ellada fährt."},
    {"Margaux", "Bonjour.", "Comment allez-vous?", "Le train pour Москва part.",
     "Le train pour Moskva part."},
    {"Nsh", "Доброе утро.", "Как дела?", "Поезд в Ελλάδα идёт.", "Поезд в Еллада идёт."},
};

// The words after a zero byte are spoken, as after a blank; a UTF-16 file
// is its text.
TEST_F(Edges, AZeroIsABlankAndAUtf16FileIsItsText) {
    for (const Sentences& s : kSentences) {
        const std::string first = s.first, second = s.second;
        const Said one = Say(s.voice, first);
        const Said blank = Say(s.voice, first + " " + second);
        const Said zero = Say(s.voice, first + std::string(1, '\0') + second);
        ASSERT_EQ(zero.status, 0) << s.voice << zero.errs;
        EXPECT_GT(blank.seconds(), one.seconds() + 0.3) << s.voice;
        EXPECT_TRUE(zero.wav == blank.wav)
            << s.voice << ": " << zero.seconds() << " s after a zero, " << blank.seconds()
            << " s after a blank";
        // UTF-16 with its mark, as a Windows editor saves it.
        std::string utf16 = "\xFF\xFE";
        const std::u16string wide = [&] {
            std::u16string w;
            const std::string t = first + " " + second;
            for (size_t i = 0; i < t.size();) {
                const unsigned char c = static_cast<unsigned char>(t[i]);
                char32_t cp = c;
                int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
                if (extra) cp = c & (0x3F >> extra);
                for (int k = 1; k <= extra; ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(t[i + static_cast<size_t>(k)]) & 0x3F);
                i += static_cast<size_t>(extra) + 1;
                w += static_cast<char16_t>(cp);
            }
            return w;
        }();
        for (char16_t u : wide) {
            utf16 += static_cast<char>(u & 0xFF);
            utf16 += static_cast<char>(u >> 8);
        }
        const Said wideSaid = Say(s.voice, utf16);
        EXPECT_EQ(wideSaid.status, 0) << wideSaid.errs;
        EXPECT_TRUE(wideSaid.wav == blank.wav)
            << s.voice << ": " << wideSaid.seconds() << " s from UTF-16, " << blank.seconds()
            << " s from UTF-8";
    }
}

// A word the voice's alphabet lacks is read in its letters (Cyrillic and
// Greek transliterated) or is a word break: the sentence sounds as it does
// with the word so written, with no question's tune or pause of a "?".
// The change is said on standard error.
TEST_F(Edges, AForeignWordIsTransliteratedOrAWordBreak) {
    for (const Sentences& s : kSentences) {
        const Said foreign = Say(s.voice, s.foreign);
        const Said alone = Say(s.voice, s.foreignAlone);
        ASSERT_EQ(foreign.status, 0) << s.voice << foreign.errs;
        EXPECT_TRUE(foreign.wav == alone.wav)
            << s.voice << ": " << foreign.seconds() << " s with the foreign word, "
            << alone.seconds() << " s as read";
        EXPECT_NE(foreign.errs.find(std::string("sonaro-say: the voice ") + s.voice),
                  std::string::npos)
            << foreign.errs;
    }
}

// A text of nothing the voice can read is refused with a message.
TEST_F(Edges, ATextTheVoiceCannotReadIsRefusedWithAMessage) {
    for (const Voice& v : kVoices) {
        const Said s = Say(v.folder, "你好，世界");
        EXPECT_EQ(s.status, 1) << v.folder;
        EXPECT_NE(s.errs.find("cannot read this text"), std::string::npos) << s.errs;
    }
    // A file in no encoding the command can tell is refused with the reason.
    const Said latin1 = Say("Luiza", "Cora\xE7\xE3o");
    EXPECT_EQ(latin1.status, 1);
    EXPECT_NE(latin1.errs.find("not UTF-8"), std::string::npos) << latin1.errs;
}

// Speech of 2N of a thing less that of N, against that of N less N/2: one
// when every one of them is spoken.
double Growth(const Said& half, const Said& one, const Said& two) {
    return (two.seconds() - one.seconds()) / (2 * (one.seconds() - half.seconds()));
}

std::string Figures(size_t n) {
    std::string d;
    for (size_t i = 0; i < n; ++i)
        d += static_cast<char>('1' + (i * 7 + i / 9) % 9);
    return d;
}

// A long digit string is read in groups, all of it, in every language; the
// grouping is said once on standard error.
TEST_F(Edges, LongDigitStringsAreSpokenWhole) {
    for (const Sentences& s : kSentences) {
        const Said a = Say(s.voice, Figures(40) + ".");
        const Said b = Say(s.voice, Figures(80) + ".");
        const Said c = Say(s.voice, Figures(160) + ".");
        ASSERT_EQ(c.status, 0) << c.errs;
        EXPECT_NEAR(Growth(a, b, c), 1.0, 0.1)
            << s.voice << ": 40, 80 and 160 figures: " << a.seconds() << ", " << b.seconds()
            << ", " << c.seconds() << " s";
        const std::string line = "the engine read numbers of more than 15 figures in groups";
        const size_t at = c.errs.find(line);
        EXPECT_NE(at, std::string::npos) << c.errs;
        EXPECT_EQ(c.errs.find(line, at + 1), std::string::npos) << c.errs;
    }
}

// A word of hundreds of letters is spoken whole, in every language.
TEST_F(Edges, LongWordsAreSpokenWhole) {
    for (const Sentences& s : kSentences) {
        const bool cyrillic = std::string(s.voice) == "Nsh";
        auto word = [cyrillic](size_t syllables) {
            std::string w;
            for (size_t i = 0; i < syllables; ++i)
                w += cyrillic ? (i % 2 ? "ко" : "ба") : (i % 2 ? "ko" : "ba");
            return w + ".";
        };
        const Said a = Say(s.voice, word(50));
        const Said b = Say(s.voice, word(100));
        const Said c = Say(s.voice, word(200));
        ASSERT_EQ(c.status, 0) << c.errs;
        EXPECT_NEAR(Growth(a, b, c), 1.0, 0.1)
            << s.voice << ": 100, 200 and 400 letters: " << a.seconds() << ", " << b.seconds()
            << ", " << c.seconds() << " s";
    }
}

// Russian: a sentence of 30 numbers is three times one of 10, past the
// analysis's 80 words; and a long list of amounts likewise.
TEST_F(Edges, RussianSentencesOfManyNumbersAreSpokenWhole) {
    auto numbers = [](int n, const char* each) {
        std::string t = "Суммы:";
        for (int i = 0; i < n; ++i)
            t += " " + std::to_string(1000 + 37 * i) + each;
        return t + ".";
    };
    for (const char* each : {"", " руб.,"}) {
        const Said a = Say("Nsh", numbers(10, each));
        const Said b = Say("Nsh", numbers(20, each));
        const Said c = Say("Nsh", numbers(40, each));
        ASSERT_EQ(c.status, 0) << c.errs;
        EXPECT_NEAR(Growth(a, b, c), 1.0, 0.05)
            << "\"" << each << "\": 10, 20 and 40: " << a.seconds() << ", " << b.seconds() << ", "
            << c.seconds() << " s";
        EXPECT_EQ(c.errs.find("left out"), std::string::npos) << c.errs;
    }
}

// Brazilian letter-first codes are read as their letters, then their
// number: each sounds as its words written out.
TEST_F(Edges, BrazilianCodesAreReadAsLettersThenNumber) {
    const struct {
        const char* code;
        const char* words;
    } codes[] = {{"H2", "agá dois"},
                 {"H-2", "agá dois"},
                 {"MP3", "ême pê três"},
                 {"COVID-19", "covid dezenove"}};
    const Said none = Say("Luiza", "Modelo agora.");
    for (const auto& c : codes) {
        const Said code = Say("Luiza", std::string("Modelo ") + c.code + " agora.");
        const Said words = Say("Luiza", std::string("Modelo ") + c.words + " agora.");
        ASSERT_EQ(code.status, 0) << code.errs;
        EXPECT_GT(code.seconds(), none.seconds() + 0.2) << c.code;
        EXPECT_TRUE(code.wav == words.wav)
            << c.code << ": " << code.seconds() << " s, as words " << words.seconds() << " s";
    }
    // The letters spelled, then the number.
    const Said number = Say("Luiza", "Modelo 1234 agora.");
    EXPECT_GT(Say("Luiza", "Modelo ABC-1234 agora.").seconds(), number.seconds() + 0.3);
    for (const char* code : {"A4", "X5", "B-52"})
        EXPECT_GT(Say("Luiza", std::string("Modelo ") + code + " agora.").seconds(),
                  none.seconds() + 0.2)
            << code;
}

// Spanish ü is not a stressed ú.
TEST_F(Edges, SpanishDieresisIsNotAStressedU) {
    for (const char* w : {"pingüino", "vergüenza", "bilingüe"}) {
        std::string stressed = w;
        stressed.replace(stressed.find("ü"), 2, "ú");
        EXPECT_FALSE(Say("Lucia", std::string(w) + ".").wav == Say("Lucia", stressed + ".").wav) << w;
    }
}

// Texts of each language's words with what users paste between them:
// zero bytes, words of scripts no voice writes, emoji, runs of blanks.
// Each of these is a word break, so the text sounds as its words with
// blanks between them: every written word reaches the speech, none is cut
// off, none gets a question's tune. Long figure runs and long words added
// to a text add their whole speech. Fixed seed: the same texts every run.
TEST_F(Edges, PastedBreaksLoseNoWordAndLongRunsAddTheirSpeech) {
    const char* const breaks[] = {std::string_view("\0", 1).data(), "你好", "\xF0\x9F\x98\x80",
                                  "  ", "\xE2\x80\x8B\xE3\x80\x80"};
    uint32_t seed = 59;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (const Sentences& s : kSentences) {
        std::vector<std::string> words;
        std::istringstream in(std::string(s.first) + " " + s.second);
        for (std::string w; in >> w;)
            words.push_back(w);
        for (int round = 0; round < 4; ++round) {
            std::string pasted, blanks;
            for (size_t i = 0; i < words.size(); ++i) {
                const char* b = breaks[next(5)];
                const size_t len = b[0] == '\0' ? 1 : std::strlen(b);
                pasted += (i ? " " : "") + std::string(b, len) + words[i];
                blanks += (i ? " " : "") + std::string(" ") + words[i];
            }
            const Said p = Say(s.voice, pasted);
            const Said b = Say(s.voice, blanks);
            ASSERT_EQ(p.status, 0) << s.voice << p.errs;
            EXPECT_TRUE(p.wav == b.wav) << s.voice << ": " << p.seconds() << " s pasted, "
                                        << b.seconds() << " s with blanks";
        }
        // A long run in the middle of the text adds what it says alone.
        const std::string head = s.first, tail = s.second;
        const Said plain = Say(s.voice, head + " " + tail);
        for (const std::string& run : {Figures(60 + next(60)), std::string(90 + next(90), 'a')}) {
            const Said alone = Say(s.voice, run + ".");
            const Said inside = Say(s.voice, head + " " + run + ". " + tail);
            ASSERT_EQ(inside.status, 0) << inside.errs;
            EXPECT_GT(inside.seconds(), plain.seconds() + 0.8 * alone.seconds())
                << s.voice << ": " << run.size() << " characters";
        }
    }
}

} // namespace
