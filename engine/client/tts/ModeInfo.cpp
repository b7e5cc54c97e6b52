// Mode records of the engine library from the engine's voice mode table.
// See ModeInfo.h.
#include "ModeInfo.h"

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include "APPL/VOX/Voice.h"
#include "platform/settings/engine_settings.h"
#include "platform/settings/profile.h"
#include "platform/settings/registry.h"

namespace sonaro::tts {

namespace {

// Turns rows of the voice mode table into what the client side needs: a mode record, a language
// id, a sample rate, the selector for REQ_INIT, and whether the voice's files are on disk. Lookups
// by row treat a null entry from VoiceModeGet as a row that does not exist and answer 0, false or
// an empty string. mode_has_data builds on mode_selector: the first character of the selector
// decides whether it looks for one image file or reads the voice's settings section.
struct LanguageName {
    std::string_view word; // after "Orvane " in the display name
    WORD id;
};

// Longest words first, so "US English" is not taken for "English".
constexpr LanguageName kLanguages[] = {
    {"Latin American Spanish", LANG_SPANISH_LATAM},
    {"US English", LANG_ENGLISH_US},
    {"Brazilian", LANG_PORTUGUESE_BR},
    {"English", LANG_ENGLISH_UK},
    {"French", LANG_FRENCH},
    {"German", LANG_GERMAN},
    {"Spanish", LANG_SPANISH},
    {"Russian", LANG_RUSSIAN},
    {"Italian", LANG_ITALIAN},
    {"Polish", LANG_POLISH},
};

} // namespace

int mode_count() {
    return VOICE_MODE_COUNT;
}

// The name must be the prefix, a known word and then a blank: "Orvane Polish X" loses its prefix,
// matches "Polish" and gives LANG_POLISH. A name that ends right after the word gives 0.
WORD mode_language(int row) {
    const VoiceModeEntry* e = VoiceModeGet(row);
    if (e == nullptr) return 0;
    std::string_view name = e->displayName;
    constexpr std::string_view prefix = "Orvane ";
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    for (const LanguageName& l : kLanguages)
        if (name.substr(0, l.word.size()) == l.word && name.size() > l.word.size() &&
            name[l.word.size()] == ' ')
            return l.id;
    return 0;
}

std::uint32_t mode_rate(int row) {
    const VoiceModeEntry* e = VoiceModeGet(row);
    if (e == nullptr) return 0;
    const std::string_view id = e->voiceId;
    // The order of the tests decides: an id holding both "08" and "11" gives 8000, and one holding
    // neither gives 16000.
    if (id.find("08") != std::string_view::npos) return 8000;
    if (id.find("11") != std::string_view::npos) return 11025;
    return 16000;
}

bool mode_info(int row, TTSMODEINFOA& out) {
    const VoiceModeEntry* e = VoiceModeGet(row);
    if (e == nullptr) return false;
    const auto id = parse_guid(e->modeId);
    // A row whose mode id does not parse is refused before out is touched, so the caller's record
    // keeps its old content.
    if (!id) return false;
    // Clears the whole record first, so fields not filled below do not carry over from the
    // caller's buffer.
    out = TTSMODEINFOA{};
    out.gEngineID = kEngineId;
    set_field(out.szMfgName, kMfgName);
    set_field(out.szProductName, kProductName);
    out.gModeID = *id;
    set_field(out.szModeName, e->displayName);
    out.language.LanguageID = mode_language(row);
    set_field(out.szSpeaker, e->shortName);
    set_field(out.szStyle, e->voiceId);
    return true;
}

int mode_row(const GUID& mode) {
    for (int row = 0; row < VOICE_MODE_COUNT; ++row) {
        const auto id = parse_guid(VoiceModeTable[row].modeId);
        // Rows with an unparsable id are passed over, and of two rows with the same id the first
        // wins.
        if (id && *id == mode) return row;
    }
    return -1;
}

std::string mode_selector(int row) {
    const VoiceModeEntry* e = VoiceModeGet(row);
    if (e == nullptr) return {};
    const auto file = platform::settings::key_file(platform::settings::kToolsKey);
    if (!file.empty()) {
        const auto p = platform::settings::Profile::load(file);
        if (p && p->has_section(e->voiceId)) return e->voiceId;
    }
    // Also reached when the settings file is absent or does not load. Row 3 with voice id "abc"
    // gives "@3|abc".
    return "@" + std::to_string(row) + "|" + e->voiceId;
}

} // namespace sonaro::tts

namespace sonaro::tts {

namespace {

bool is_file(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code form makes a missing or unreachable path answer false instead of throwing.
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

bool mode_has_data(int row) {
    const VoiceModeEntry* e = VoiceModeGet(row);
    if (e == nullptr) return false;
    namespace settings = platform::settings;
    const std::string selector = mode_selector(row);
    // A leading '@' means that no settings section was found, so the mode depends on its image
    // file alone.
    if (selector.empty() || selector[0] == '@') {
        std::error_code ec;
        return is_file(std::filesystem::current_path(ec) / e->dataFile);
    }
    const std::string command =
        settings::read_engine_string(settings::kToolsKey, selector, "CustomCmdLine");
    if (!command.empty()) {
        // The engine runs on this command line: the channel, voice and
        // image files it names must be there.
        std::istringstream words(command);
        std::string w, previous;
        int named = 0;
        while (words >> w) {
            // An option and its file are separate words, so the word before decides: "/c a /v b"
            // checks a and b and leaves named at 2.
            if (previous == "/c" || previous == "/v" || previous == "/d" || previous == "/D") {
                if (w.size() > 1 && w.front() == '"' && w.back() == '"')
                    w = w.substr(1, w.size() - 2);
                if (!is_file(w)) return false;
                ++named;
            }
            previous = w;
        }
        // A command line that names no file at all counts as a voice without data.
        return named > 0;
    }
    const std::string data = settings::read_engine_string(settings::kToolsKey, selector, "Data");
    if (data.empty()) return false;
    // A DicoFreq of 16 selects the file pair with 16 in its names; both files of the pair must
    // exist.
    const bool freq16 =
        settings::read_engine_int(settings::kToolsKey, "SpeechParam", "DicoFreq") == 16;
    const std::filesystem::path dir(data);
    return is_file(dir / (freq16 ? "canaux16.dsc" : "canaux.dsc")) &&
           is_file(dir / (freq16 ? "voix16.dsc" : "voix.dsc"));
}

} // namespace sonaro::tts
