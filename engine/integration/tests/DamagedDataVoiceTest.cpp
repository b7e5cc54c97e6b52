// A damaged language data file of an installed voice fails the engine's
// init with a message naming what does not fit, as a damaged signal or
// segmentation file does, instead of passing and changing the speech (a
// halved phoneme description gave 3.91 s of speech instead of 6.80).
//
// Each case mirrors the voice's folder (and the language data folder its
// resources name) as links in a scratch folder, puts a damaged copy of one
// file in place of its link, points the voice and resource files at the
// mirror, and starts the engine on it.
#include "SyntheticVoiceEngine.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace synthetic_voice;

enum class Damage { None, Empty, Halved, HalvedInEntry, LastByteCut, Cut, Overwrite, Replace };

struct DamagedFile {
    const char* name;    // the test's name
    const char* voice;   // folder under the build's voices
    const char* process; // the language's process section
    const char* folder;  // "" the voice's folder, a folder inside it, or the absolute
                         // path of a folder the resources name
    const char* file;
    Damage damage;
    long at;             // Overwrite: the byte offset (negative: from the end); Cut: the
                         // bytes cut from the end
    const char* bytes;   // Overwrite: the bytes written there; Replace: "from|to",
                         // the first "from" replaced by "to"
    const char* message; // a part of the init's message
    // A user exception dictionary written for the case as `file` and named
    // by the voice (null: the voice keeps its own files only).
    const char* userdic = nullptr;
};

void PrintTo(const DamagedFile& d, std::ostream* os) {
    *os << d.name;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
}

// `to` made of links to every entry of `from`, the description files
// (.dsc) copied so that they can be pointed at the mirrors.
void Mirror(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        const fs::path dest = to / e.path().filename();
        if (e.path().extension() == ".dsc")
            fs::copy_file(e.path(), dest);
        else
            fs::create_symlink(e.path(), dest);
    }
}

void Damage_(const fs::path& link, const DamagedFile& d) {
    const fs::path original = fs::read_symlink(link);
    std::string bytes = Slurp(original);
    switch (d.damage) {
    case Damage::Empty:
        bytes.clear();
        break;
    case Damage::Halved:
        bytes.resize(bytes.size() / 2);
        break;
    case Damage::HalvedInEntry: {
        // A text file's first half, ending within the second field of an
        // entry line: a plain half that fell on a line end would be a
        // shorter, well-formed file (as MorphLex.txt of some builds was).
        size_t at = bytes.rfind('\n', bytes.size() / 2);
        at = at == std::string::npos ? 0 : at + 1;
        while (at < bytes.size() && (bytes[at] == '#' || bytes[at] == '\n')) {
            at = bytes.find('\n', at);
            at = at == std::string::npos ? bytes.size() : at + 1;
        }
        const size_t blank = bytes.find(' ', at);
        ASSERT_NE(blank, std::string::npos);
        bytes.resize(blank + 2);
        break;
    }
    case Damage::None:
        return;
    case Damage::LastByteCut:
        bytes.pop_back();
        break;
    case Damage::Cut:
        bytes.resize(bytes.size() - static_cast<size_t>(d.at));
        break;
    case Damage::Overwrite: {
        const size_t n = std::strlen(d.bytes);
        const size_t at = d.at < 0 ? bytes.size() - static_cast<size_t>(-d.at)
                                   : static_cast<size_t>(d.at);
        bytes.replace(at, n, d.bytes, n);
        break;
    }
    case Damage::Replace: {
        const std::string spec = d.bytes;
        const size_t bar = spec.find('|');
        const std::string from = spec.substr(0, bar), to = spec.substr(bar + 1);
        const size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        break;
    }
    }
    fs::remove(link);
    std::ofstream(link, std::ios::binary) << bytes;
}

// A user's own readings, as spellings to say by the rules.
const char kUserDictionary[] = "// iso8859-1\n"
                               "// A user's own readings\n"
                               "Vantor : <Wantor>\n"
                               "Sonaro : <Sonnaro>\n"
                               "Clipora : <Klipora>\n";

// The voice's row of voix.dsc with `file` as its user dictionary (the
// third column).
std::string NameUserDictionary(const std::string& text, const std::string& voice,
                               const std::string& file) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, lang, dict;
        if (words >> name >> lang >> dict && name == voice) {
            const size_t at = line.find(dict, line.find(lang) + lang.size());
            line.replace(at, dict.size(), file);
        }
        out += line + "\n";
    }
    return out;
}

struct InitOutcome {
    int32_t init = -1;
    std::string trace;
};

// The engine started on the voice with the case's file (damaged as the case
// says) and initialised.
void StartOn(const DamagedFile& d, InitOutcome* outcome) {
    const fs::path voice = fs::path(VOICES_DIR) / d.voice;
    if (!fs::exists(voice / "voix.dsc")) GTEST_SKIP() << "voice not built: " << voice;
    const fs::path dir =
        fs::temp_directory_path() / ("damaged_" + std::string(d.name) + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path mirror = dir / "voice";
    Mirror(voice, mirror);
    std::vector<std::pair<std::string, std::string>> moves = {
        {fs::canonical(voice).string(), mirror.string()}};
    fs::path target = mirror / d.file;
    if (d.userdic) {
        fs::create_directories(dir / "made");
        std::ofstream(dir / "made" / d.file, std::ios::binary) << d.userdic;
        fs::create_symlink(dir / "made" / d.file, target);
    } else if (d.folder[0] == '/') {
        const fs::path data = fs::canonical(d.folder);
        Mirror(data, dir / "data");
        moves.insert(moves.begin(), {data.string(), (dir / "data").string()});
        target = dir / "data" / d.file;
    } else if (d.folder[0]) {
        // A folder inside the voice's: mirrored in place of its link.
        fs::remove(mirror / d.folder);
        Mirror(voice / d.folder, mirror / d.folder);
        target = mirror / d.folder / d.file;
    }
    ASSERT_TRUE(fs::is_symlink(target)) << target;
    ASSERT_NO_FATAL_FAILURE(Damage_(target, d));
    // The description files name the folders by their paths.
    for (const fs::directory_entry& e : fs::directory_iterator(mirror)) {
        if (e.path().extension() != ".dsc") continue;
        std::string text = Slurp(e.path());
        for (const auto& [from, to] : moves)
            ReplaceAll(text, from, to);
        if (d.userdic && e.path().filename() == "voix.dsc")
            text = NameUserDictionary(text, d.voice, d.file);
        std::ofstream(e.path(), std::ios::binary) << text;
    }
    std::ofstream(dir / "Orvane TTS Tools.ini")
        << "[Damaged]\nCustomCmdLine=/c " << (mirror / "canaux.dsc").string() << " /v "
        << (mirror / "voix.dsc").string() << " /r " << (mirror / "rsrc.dsc").string() << " /P "
        << d.process << " /e " << (dir / "trace.txt").string() << " /m\n";
    platform::ipc::client::StartOptions o;
    const char* engine = std::getenv("SONARO_ENGINE");
    o.engine_path = engine && engine[0] ? engine : SONARO_PATH;
    o.env = {"SONARO_CONFIG_DIR=" + dir.string(), "SONARO_PACING=0"};
    auto started = EngineClient::start(o);
    ASSERT_TRUE(started.ok());
    EngineClient& c = *started.value;
    ASSERT_EQ(c.attach(), Status::Ok);
    ASSERT_TRUE(c.connect(kWait).ok());
    auto init = c.init("Damaged", 0, kWait);
    ASSERT_TRUE(init.ok());
    outcome->init = init.value;
    outcome->trace = ReadAll(dir / "trace.txt");
    c.shutdown(kWait);
    fs::remove_all(dir);
}

class DamagedData : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedData, IsRefusedAtInitWithItsMessage) {
    const DamagedFile& d = GetParam();
    InitOutcome o;
    ASSERT_NO_FATAL_FAILURE(StartOn(d, &o));
    if (o.init < 0) return; // skipped
    EXPECT_EQ(o.init, wire::kInitFailed) << o.trace;
    EXPECT_NE(o.trace.find(d.message), std::string::npos) << o.trace;
}

// The checks refuse only what is damaged: the voice with its own files and
// a whole user dictionary starts.
TEST(DamagedData, WholeUserDictionaryAndAbbreviationsPass) {
    const DamagedFile whole{"Whole", "Greta", "ger", "", "userdic.txt", Damage::None, 0, "",
                            "", kUserDictionary};
    InitOutcome o;
    ASSERT_NO_FATAL_FAILURE(StartOn(whole, &o));
    if (o.init < 0) return; // skipped
    EXPECT_NE(o.init, wire::kInitFailed) << o.trace;
    EXPECT_NE(o.trace.find("nb exceptions : 3"), std::string::npos) << o.trace;
}

// clang-format off
const DamagedFile kCases[] = {
    // Brazilian: the prosody's phoneme description, parameters, patterns and
    // network; the grammar's lexicon of 27-byte records.
    {"BrazilianPhonemesHalved", "Luiza", "brz", "", "fonemas", Damage::Halved, 0, "",
     "phoneme description file"},
    {"BrazilianParametersEmpty", "Luiza", "brz", "", "prosfem", Damage::Empty, 0, "",
     "DURACAO"},
    {"BrazilianPatternsCut", "Luiza", "brz", "", "f0", Damage::LastByteCut, 0, "",
     "F0 patterns file"},
    {"BrazilianSynapsesCut", "Luiza", "brz", "", "sinapses", Damage::LastByteCut, 0, "",
     "NN Sinapses file"},
    {"BrazilianLexiconCut", "Luiza", "brz", "", "lexico", Damage::LastByteCut, 0, "",
     "Lexique file"},
    {"BrazilianLexiconOutOfOrder", "Luiza", "brz", "", "lexico", Damage::Overwrite, 0, "z",
     "records out of order"},
    // English: the lexicon's records (range) and group offsets, beside the voice.
    {"EnglishRecordsHalved", "Kal", "eng", "", "lexicon_range.all", Damage::Halved,
     0, "", "is damaged"},
    {"EnglishOffsetsHalved", "Kal", "eng", "", "offset_fin_grp.all",
     Damage::Halved, 0, "", "is damaged"},
    {"EnglishOffsetPastTheEnd", "Kal", "eng", "", "offset_fin_grp.all",
     Damage::Replace, 0, "0 \n|999999999 \n", "not the start of a record"},
    {"EnglishGroupCountsEmpty", "Kal", "eng", "", "adr_fin_groupe.all",
     Damage::Empty, 0, "", "group counts"},
    // Polish: the transcriber's exception and function-word lexicons.
    {"PolishFunctionWordsLongLine", "Zofia", "pol", "", "php_dips.dat", Damage::Replace, 0,
     "\n|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", "endommage"},
    {"PolishFunctionWordsCut", "Zofia", "pol", "", "php_dips.dat", Damage::LastByteCut, 0, "",
     "endommage"},
    // German: the morphology's lexicons and grammars (text lines).
    {"GermanMorphLexiconHalved", "Greta", "ger", "", "MorphLex.txt", Damage::HalvedInEntry, 0, "",
     "not loaded"},
    {"GermanWordGrammarHalved", "Greta", "ger", "", "WordGram.txt", Damage::HalvedInEntry, 0, "",
     "not loaded"},
    // Italian: the tagger's lexicon.
    {"ItalianLexiconEmpty", "Marco", "ita", "", "fw.dat", Damage::Empty, 0, "", "fw.dat"},
    // Russian: the prosody's durations and parameters, a dictionary.
    {"RussianDurationsEmpty", "Nsh", "rus", "russian", "duration.par", Damage::Empty, 0, "",
     "duration.par"},
    {"RussianDictionaryCut", "Nsh", "rus", "russian", "d.dat", Damage::LastByteCut, 0, "",
     "not whole blocks"},
    {"RussianPitchEmpty", "Nsh", "rus", "russian", "pitch.par", Damage::Empty, 0, "",
     "pitch.par is bad"},
    // The front end: a language's abbreviations cut before their end mark or
    // with a line that lost its expansion, a user dictionary emptied or cut
    // inside its last line.
    {"GermanAbbreviationsHalved", "Greta", "ger", "", "abb_ger.txt", Damage::Halved, 0, "",
     "ABREV: Erreur SycLoadStad pour le fichier abb_ger.txt"},
    {"GermanAbbreviationsWithoutEndMark", "Greta", "ger", "", "abb_ger.txt", Damage::Cut, 4, "",
     "format invalide ou vide"},
    {"BrazilianAbbreviationWithoutExpansion", "Luiza", "brz", "", "abb_bra.txt",
     Damage::Replace, 0, "\t|\n", "pas de correspondance"},
    {"UserDictionaryEmpty", "Greta", "ger", "", "userdic.txt", Damage::Empty, 0, "",
     "Fichier d'exceptions vide", kUserDictionary},
    {"UserDictionaryCutInItsLastLine", "Greta", "ger", "", "userdic.txt", Damage::Cut, 2, "",
     "ligne est coup", kUserDictionary},
    // French: the analysis's main data file.
    {"FrenchAnalysisHalved", "Margaux", "fra", "", "aglofic.rdm", Damage::Halved, 0, "",
     "aglofic.rdm"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Files, DamagedData, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
