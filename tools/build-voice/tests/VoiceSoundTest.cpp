// What a listener hears from every installed voice through sonaro-say:
// voiceless sounds stay noise as they are in the voice's source (no buzz at
// the 5 ms spacing of the voice's unvoiced marks), the pause the language's
// prosody plans between two sentences lasts its planned length in the WAV,
// and the voices of the reader's menu read ordinary sentences of their
// language at one loudness.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "InstalledVoiceRun.h"

namespace fs = std::filesystem;
using namespace installedvoices;

namespace {

// Sentences thick with s, f, t, k and the like.
constexpr const char* kPortuguese =
    "O cheque está assinado e a senha foi trocada. Pagamos as faturas de setembro.";
constexpr const char* kSpanish =
    "Hay que pagar esta factura antes del sábado. Los cheques se cobran en seis días.";
constexpr const char* kPolish =
    "Faktura jest zapłacona, proszę sprawdzić rachunek. Czek trzeba podpisać.";
constexpr const char* kGerman =
    "Die Rechnung ist bezahlt, bitte prüfen Sie das Konto. Der Scheck ist fast fertig.";
constexpr const char* kFrench =
    "La facture est payée, vérifiez le compte s'il vous plaît. Ce chèque passe à six heures.";
constexpr const char* kEnglish =
    "The invoice is paid, please check the desk first. Six fast ships stopped at the coast.";

// A voice and the command that makes its source speak. Both say the same text, so their shares of
// buzzing frames can be compared.
struct Noisy {
    const char* section;
    const char* folder;
    std::vector<std::string> source; // the source synthesiser, then "-w WAV TEXT" or "-o WAV FILE"
    const char* text;
};

// The voices cut from espeak-ng against espeak-ng's own voice, the US
// festival sets against festival with the same diphones.
const std::vector<Noisy>& NoisyVoices() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Noisy> v = {
        {"LUIZA16CT", "Luiza", {"espeak-ng", "-v", "pt-br+f3"}, kPortuguese},
        {"TIAGO16CT", "Tiago", {"espeak-ng", "-v", "pt-br"}, kPortuguese},
        {"LUCIA16CT", "Lucia", {"espeak-ng", "-v", "es+f3"}, kSpanish},
        {"MATEO16CT", "Mateo", {"espeak-ng", "-v", "es"}, kSpanish},
        {"ZOFIA16CT", "Zofia", {"espeak-ng", "-v", "pl+f3"}, kPolish},
        {"GRETA16CT", "Greta", {"espeak-ng", "-v", "de+f3"}, kGerman},
        {"LUKAS16CT", "Lukas", {"espeak-ng", "-v", "de"}, kGerman},
        {"MARGAUX16CT", "Margaux", {"espeak-ng", "-v", "fr+f3"}, kFrench},
        {"BASTIEN16CT", "Bastien", {"espeak-ng", "-v", "fr"}, kFrench},
        {"HARRIET16CT", "Harriet", {"espeak-ng", "-v", "en+f3"}, kEnglish},
        {"OLIVER16CT", "Oliver", {"espeak-ng", "-v", "en"}, kEnglish},
        {"MEGAN16CT", "Megan", {"espeak-ng", "-v", "en-us+f5"}, kEnglish},
        {"DANIEL16CT", "Kal", {"text2wave", "-eval", "(voice_kal_diphone)"}, kEnglish},
        {"GRANT16CT", "Ked", {"text2wave", "-eval", "(voice_ked_diphone)"}, kEnglish},
    };
    return v;
}

// The source's rendering of the text, read back.
Wav SourceSays(const Noisy& n, const fs::path& dir) {
    // A copy, because the table's entry is shared and its first word is replaced below.
    std::vector<std::string> args = n.source;
    // The table holds short names, while the process is started by its full path.
    args[0] = args[0] == "espeak-ng" ? "/usr/bin/espeak-ng" : "/usr/bin/text2wave";
    const fs::path wav = dir / (std::string(n.folder) + "_source.wav");
    // espeak-ng takes the text as an argument. text2wave reads it from a file, which has to be
    // written first.
    if (n.source[0] == "espeak-ng") {
        args.insert(args.end(), {"-w", wav.string(), n.text});
    } else {
        const fs::path text = dir / (std::string(n.folder) + "_source.txt");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the process starts.
        std::ofstream(text) << n.text << "\n";
        args.insert(args.end(), {"-o", wav.string(), text.string()});
    }
    // A source that fails gives an empty Wav, which the caller takes as a reason to skip the
    // voice.
    if (Spawn(args) != 0) return {};
    return ReadWav(wav);
}

// The tests share one installation, made before the first of them and deleted after the last. Each
// test checks its status before it lets a voice speak.
class VoiceSound : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { voices_ = new InstalledVoices("voicesound"); }
    static void TearDownTestSuite() {
        delete voices_;
        voices_ = nullptr;
    }
    // Looks in the build's own folder, not in the installed copy: a voice the build did not make
    // is skipped rather than failed.
    static bool Installed(const char* folder) {
        return fs::exists(fs::path(BUILD_DIR) / "voices" / folder / "voix.dsc");
    }
    static inline InstalledVoices* voices_ = nullptr;
};

// Each voice and its source synthesiser say the same sentences, and the share of buzzing frames is
// compared between the two. The source sets the measure, since it may have some buzz of its own.
TEST_F(VoiceSound, VoicelessSoundsStayNoiseAsInTheSource) {
    ASSERT_EQ(voices_->status(), 0);
    int measured = 0;
    std::printf("| voice | voiceless frames | buzzing | source frames | source buzzing |\n"
                "|---|---|---|---|---|\n");
    for (const Noisy& n : NoisyVoices()) {
        // A voice is left out when it was not built or when its source synthesiser is not on this
        // machine.
        if (!Installed(n.folder) ||
            !fs::exists(n.source[0] == "espeak-ng" ? "/usr/bin/espeak-ng" : "/usr/bin/text2wave"))
            continue;
        SCOPED_TRACE(n.section);
        const Wav ours = voices_->Say(n.section, n.text, n.folder);
        const Wav theirs = SourceSays(n, voices_->config());
        ASSERT_FALSE(ours.samples.empty());
        if (theirs.samples.empty()) continue; // a festival set not installed
        const Buzz a = BuzzAtFiveMs(ours), b = BuzzAtFiveMs(theirs);
        std::printf("| %s | %zu | %.1f %% | %zu | %.1f %% |\n", n.section, a.frames,
                    100 * a.share(), b.frames, 100 * b.share());
        // A share taken from a handful of frames would mean little, so at least 21 are required.
        ASSERT_GT(a.frames, 20u) << "hardly a voiceless frame";
        // Up to five percentage points above the source are allowed: with 10 % buzzing in the
        // source, ours may reach 15 %.
        EXPECT_LE(a.share(), b.share() + 0.05);
        ++measured;
    }
    // Without this the test would pass when every voice had been skipped.
    EXPECT_GT(measured, 0) << "no voice measured";
}

// The voice's code page, as the engine reads its text (field 2 of voix.dsc).
std::string CodePage(const fs::path& voixDsc) {
    std::ifstream f(voixDsc);
    for (std::string line; std::getline(f, line);) {
        // Blank and comment lines are passed over. The first line left decides, as each path below
        // it returns.
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        std::istringstream words(line);
        std::string name, lang;
        words >> name >> lang;
        // Takes what follows the last dot. Without a dot, rfind gives npos, npos + 1 wraps to 0
        // and the whole word is compared, which normally ends in the ISO-8859-1 default.
        const std::string page = lang.substr(lang.rfind('.') + 1);
        if (page == "iso8859-2") return "ISO-8859-2";
        if (page == "cp1251") return "CP1251";
        return "ISO-8859-1";
    }
    return "ISO-8859-1";
}

// Converts UTF-8 to the voice's code page. If iconv does not know the conversion, the text is
// returned as it came.
std::string Encoded(const std::string& utf8, const std::string& page) {
    iconv_t cd = iconv_open(page.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
    // The code pages used here have one byte a character, so twice the UTF-8 length is more than
    // enough room.
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    size_t left = utf8.size(), room = out.size();
    iconv(cd, &in, &left, &to, &room);
    iconv_close(cd);
    // iconv lowers room by each byte it writes, so the size less room is the length of the result.
    // For a lone "é", 2 bytes in give 4 of room, 3 are left over and 1 is kept.
    out.resize(out.size() - room);
    return out;
}

// The pause the language's chain plans between the two sentences of
// `text`: its silence phones (the voice's phonemes of type SI) and pause
// items after the first sentence's last phone, in ms. The chain is the
// installed channel's, up to the unit matcher, run by sonaro-run.
int PlannedPauseMs(const fs::path& voice, const std::string& text, const fs::path& dir) {
    std::string process, tasks;
    {
        std::ifstream c(voice / "canaux.dsc");
        for (std::string line; std::getline(c, line);) {
            std::istringstream w(line);
            std::string key;
            w >> key;
            if (key == "PROCES") w >> process;
            // Keeps the modules named before appr. From "mdl  predoc appr rgl tds waveout" the
            // text starts at 5 and " appr " at 11, so tasks becomes "predoc".
            if (key == "mdl" && line.find(" appr ") != std::string::npos) {
                const size_t from = line.find_first_not_of(' ', 3);
                tasks = line.substr(from, line.find(" appr ") - from);
            }
        }
    }
    std::set<std::string> silences;
    for (const auto& e : fs::directory_iterator(voice))
        if (e.path().string().size() > 8 && e.path().string().ends_with(".dsc.pho")) {
            std::ifstream p(e.path());
            for (std::string line; std::getline(p, line);) {
                std::istringstream w(line);
                std::string code, type;
                // The second word of a line is the phoneme's type. Lines with fewer than two
                // words, or with another type, add nothing.
                if (w >> code >> type && type == "SI") silences.insert(code);
            }
        }
    const fs::path channel = dir / "canaux_pause.dsc", in = dir / "pause_in.txt",
                   out = dir / "pause_out.txt";
    // A channel that reads text from one file, runs only the modules found above and writes their
    // items to another, so the plan can be read before any sound is made.
    std::ofstream(channel) << "PROCES  " << process << "\nIN  standard\nmdl  null\ni/o  plain  "
                           << in.string() << "\nSYN  standard\nmdl  " << tasks
                           << "\nprm  /n 16000\nOUT  pass\nmdl  null\ni/o  plain  " << out.string()
                           << "\n";
    // The text goes in the voice's own code page, and the flush item follows it.
    std::ofstream(in, std::ios::binary)
        << "SYC_TXT {" << Encoded(text, CodePage(voice / "voix.dsc")) << "}\nSYC_FLUSH 0\n";
    // The file names are the same for every voice, so a result left by the previous one must not
    // be read as this one's.
    fs::remove(out);
    if (Spawn({SONARO_RUN_PATH, "/c", channel.string(), "/v", (voice / "voix.dsc").string(), "/r",
               (voice / "rsrc.dsc").string(), "/P", process, "/e",
               (dir / "pause_trace.txt").string(), "/i", in.string(), "/o", out.string()}) != 0)
        return -1;
    std::ifstream items(out);
    // Silence in phase 0 is ignored, so a pause before the first phone does not count. For example
    // a phone, a silence phone of 100, SYC_SIL 300 and another phone move the phase 0, 1, 2, 2 and
    // return 400.
    int phase = 0, planned = 0; // 0 before the first sentence, 1 in it, 2 in the pause after it
    for (std::string line; std::getline(items, line);) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "SYC_SIL" && phase >= 1) {
            int ms = 0;
            w >> ms;
            planned += ms;
            phase = 2;
        } else if (kind == "SYC_PHO") {
            std::string code;
            w >> code;
            const bool silence = silences.count(code) > 0;
            // The first sounding phone after a silence ends the sum. A silence inside the first
            // sentence would therefore be returned in place of the pause between the two, hence
            // the texts without a comma there.
            if (!silence && phase == 2) return planned;
            if (!silence) phase = 1;
            if (silence && phase >= 1) {
                // durations stand outside the brackets of the pitch points
                std::string rest, token;
                std::getline(w, rest);
                // Square brackets become round ones, so that the loop below has only one kind to
                // look for.
                for (char& ch : rest)
                    if (ch == '[' || ch == ']') ch = ch == '[' ? '(' : ')';
                std::istringstream t(rest);
                bool inside = false;
                while (t >> token) {
                    if (token.front() == '(') inside = true;
                    // Only numbers outside the brackets are added: "80 (50 120) 40" gives 80 + 40
                    // = 120. The closing bracket is looked at after the sum, so the token that
                    // carries it is still left out.
                    if (!inside) planned += std::atoi(token.c_str());
                    if (token.back() == ')') inside = false;
                }
                phase = 2;
            }
        }
    }
    // Reached when no sounding phone follows a silence. A pause at the very end of the text is not
    // one between sentences, and the caller fails on -1.
    return -1;
}

struct Paused {
    const char* section;
    const char* folder;
    const char* text;
};

// One voice a language; two sentences each, no comma in the first.
constexpr Paused kPaused[] = {
    {"LUIZA16CT", "Luiza", "Pagamos hoje. Amanhã fechamos as contas."},
    {"CHIARA16CT", "Chiara", "Paghiamo oggi. Domani chiudiamo i conti."},
    {"LUCIA16CT", "Lucia", "Pagamos hoy. Mañana cerramos las cuentas."},
    {"ZOFIA16CT", "Zofia", "Płacimy dzisiaj. Jutro zamykamy rachunki."},
    {"GRETA16CT", "Greta", "Wir zahlen heute. Morgen schließen wir die Konten."},
    {"MARGAUX16CT", "Margaux", "Nous payons aujourd'hui. Demain nous fermons les comptes."},
    {"HARRIET16CT", "Harriet", "We pay today. Tomorrow we close the accounts."},
    {"DANIEL16CT", "Kal", "We pay today. Tomorrow we close the accounts."},
    {"PAVEL16", "Nsh", "Мы платим сегодня. Завтра мы закрываем счета."},
};

// Compares two independent figures: the pause as the installed language modules plan it, and the
// longest quiet stretch inside the WAV that the whole engine makes from the same text.
TEST_F(VoiceSound, ThePausePlannedBetweenTwoSentencesLastsItsLength) {
    ASSERT_EQ(voices_->status(), 0);
    int measured = 0;
    std::printf("| voice | planned | in the WAV |\n|---|---|---|\n");
    for (const Paused& p : kPaused) {
        if (!Installed(p.folder)) continue;
        SCOPED_TRACE(p.section);
        const int planned =
            PlannedPauseMs(voices_->engine() / "voices" / p.folder, p.text, voices_->config());
        // Also catches the -1 of a chain that failed to run.
        ASSERT_GT(planned, 0) << "the chain planned no pause between the sentences";
        const double heard = LongestInnerQuietMs(voices_->Say(p.section, p.text, p.folder));
        std::printf("| %s | %d ms | %.0f ms |\n", p.section, planned, heard);
        // The tolerance is 15 % of the plan but at least 40 ms: a pause of 200 ms may be off by
        // 40, one of 400 ms by 60. The two limits meet near 267 ms.
        EXPECT_NEAR(heard, planned, std::max(40.0, 0.15 * planned));
        ++measured;
    }
    EXPECT_GT(measured, 0) << "no voice measured";
}

// A voice and the prose it reads. Voices of one language share a text, so differences among them
// do not come from the wording.
struct Reader {
    const char* section;
    const char* folder;
    const char* text;
};

// Ordinary office prose of each language, three or four sentences.
constexpr const char* kPortugueseProse =
    "Recebemos a sua carta de ontem. O pagamento será feito no fim do mês. Se tiver dúvidas, "
    "ligue para o escritório. Obrigado pela paciência.";
constexpr const char* kItalianProse =
    "Abbiamo ricevuto la sua lettera di ieri. Il pagamento sarà fatto alla fine del mese. Se "
    "ha domande, chiami l'ufficio. Grazie per la pazienza.";
constexpr const char* kSpanishProse =
    "Hemos recibido su carta de ayer. El pago se hará a final de mes. Si tiene preguntas, "
    "llame a la oficina. Gracias por su paciencia.";
constexpr const char* kPolishProse =
    "Otrzymaliśmy pana list z wczoraj. Płatność nastąpi pod koniec miesiąca. W razie pytań "
    "proszę dzwonić do biura. Dziękujemy za cierpliwość.";
constexpr const char* kGermanProse =
    "Wir haben Ihren Brief von gestern erhalten. Die Zahlung erfolgt am Ende des Monats. Bei "
    "Fragen rufen Sie bitte das Büro an. Vielen Dank für Ihre Geduld.";
constexpr const char* kFrenchProse =
    "Nous avons reçu votre lettre d'hier. Le paiement sera fait à la fin du mois. Si vous "
    "avez des questions, appelez le bureau. Merci de votre patience.";
constexpr const char* kEnglishProse =
    "We received your letter of yesterday. The payment will be made at the end of the month. "
    "If you have any questions, please call the office. Thank you for your patience.";
constexpr const char* kRussianProse =
    "Мы получили ваше письмо вчера. Оплата будет сделана в конце месяца. Если у вас есть "
    "вопросы, позвоните в офис. Спасибо за терпение.";

// The voices of the reader's menu.
constexpr Reader kReaders[] = {
    {"LUIZA16CT", "Luiza", kPortugueseProse}, {"TIAGO16CT", "Tiago", kPortugueseProse},
    {"CHIARA16CT", "Chiara", kItalianProse},  {"MARCO16CT", "Marco", kItalianProse},
    {"LUCIA16CT", "Lucia", kSpanishProse},    {"MATEO16CT", "Mateo", kSpanishProse},
    {"ZOFIA16CT", "Zofia", kPolishProse},     {"GRETA16CT", "Greta", kGermanProse},
    {"LUKAS16CT", "Lukas", kGermanProse},     {"MARGAUX16CT", "Margaux", kFrenchProse},
    {"BASTIEN16CT", "Bastien", kFrenchProse}, {"HARRIET16CT", "Harriet", kEnglishProse},
    {"OLIVER16CT", "Oliver", kEnglishProse},  {"DANIEL16CT", "Kal", kEnglishProse},
    {"MEGAN16CT", "Megan", kEnglishProse},    {"PAVEL16", "Nsh", kRussianProse},
};

// Measures the speech level of each voice that was built and bounds the distance between the
// loudest and the quietest, which bounds it for every other pair too.
TEST_F(VoiceSound, EveryVoiceOfTheMenuReadsProseAtOneLoudness) {
    ASSERT_EQ(voices_->status(), 0);
    std::map<std::string, double> db;
    for (const Reader& r : kReaders) {
        if (!Installed(r.folder)) continue;
        const Wav w = voices_->Say(r.section, r.text, r.folder);
        // A level taken from a few words would say little about how the voice reads prose.
        EXPECT_GT(w.seconds(), 3.0) << r.section << " said hardly anything";
        db[r.section] = SpeechRmsDb(w);
    }
    // This must stop the test: with an empty map, minmax_element returns the end iterator, which
    // is dereferenced below.
    ASSERT_FALSE(db.empty()) << "the build made no voice";
    // Orders the entries by level, since the map itself is sorted by section name.
    const auto [quiet, loud] = std::minmax_element(
        db.begin(), db.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::printf("| voice | RMS |\n|---|---|\n");
    for (const auto& [section, level] : db)
        std::printf("| %s | %.2f dB |\n", section.c_str(), level);
    // Levels of -20.0 and -20.8 dB differ by 0.8 and pass. With a single voice both iterators
    // point to it, and the difference is 0.
    EXPECT_LE(loud->second - quiet->second, 1.0) << loud->first << " " << loud->second << " dB, "
                                                 << quiet->first << " " << quiet->second << " dB";
}

} // namespace
