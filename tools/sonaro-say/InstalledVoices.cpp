// Finds the installed voices through the engine's own settings file and the
// voice files its sections name (see InstalledVoices.h).
#include "InstalledVoices.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/settings/profile.h"

namespace {

// Sections of the tools key that are not voices.
bool IsVoiceSection(const std::string& s) {
    using platform::settings::equal_no_case;
    // Compared without regard to case. "Kestra" is where the default voice's name is kept
    // (DefVoice), so it must not be offered as a voice itself.
    return !equal_no_case(s, "Kestra") && !equal_no_case(s, "KestraPath") &&
           !equal_no_case(s, "SpeechParam");
}

} // namespace

std::string VoiceFileOf(const std::string& commandLine) {
    // Arguments split at blanks; a double-quoted one keeps its blanks.
    std::vector<std::string> args;
    std::string a;
    bool quoted = false, any = false;
    // The added blank ends the last argument, which would otherwise never be pushed. If a quote is
    // left open, that blank counts as text and the unfinished argument is dropped.
    for (char c : commandLine + " ") {
        if (c == '"') {
            quoted = !quoted;
            // Marks an argument as begun even if nothing stands between the quotes, so "" counts
            // as an empty argument and does not vanish.
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) args.push_back(a);
            a.clear();
            any = false;
        } else {
            a += c;
            any = true;
        }
    }
    // The first /v with something after it wins: x /v "a b.dsc" gives a b.dsc, and a /v at the
    // very end gives nothing.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "/v") return args[i + 1];
    return "";
}

std::optional<InstalledVoice> ReadFirstVoice(const std::filesystem::path& voiceFile) {
    std::ifstream f(voiceFile);
    for (std::string line; std::getline(f, line);) {
        if (const size_t c = line.find("//"); c != std::string::npos) line.resize(c);
        std::istringstream in(line);
        InstalledVoice v;
        std::string dict, sex;
        // Blank and comment-only lines are passed over. The first line with a name decides the
        // result: if it is malformed, the lines after it are not tried.
        if (!(in >> v.name)) continue;
        if (!(in >> v.language >> dict >> sex) || sex.size() != 1) return std::nullopt;
        const char s = sex[0];
        if (s == 'F' || s == 'f' || s == 'W' || s == 'w') v.sex = 'F';
        else if (s == 'M' || s == 'm' || s == 'H' || s == 'h') v.sex = 'M';
        else return std::nullopt;
        // Fields 5 to 13, then the signal coding: coding "." rate.
        std::string skip, coding;
        // A line that ends early leaves the stream failed, so the read of `coding` fails too and
        // the default rate of 16000 stays.
        for (int k = 5; k <= 13 && in >> skip; ++k) {
        }
        if (in >> coding) {
            const size_t dot = coding.find('.');
            // "l.22050" gives 22050. Without a dot the value is 0, which the range check rejects,
            // again leaving the default.
            const long r = dot == std::string::npos ? 0 : std::strtol(coding.c_str() + dot + 1, nullptr, 10);
            if (r >= 4000 && r <= 48000) v.rate = static_cast<uint32_t>(r);
        }
        return v;
    }
    return std::nullopt;
}

std::optional<InstalledVoice> FindInstalledVoice(const std::filesystem::path& configDir,
                                                 const std::string& section) {
    if (section.empty() || !IsVoiceSection(section)) return std::nullopt;
    const std::string file = VoiceFileOf(platform::settings::get_profile_string(
        configDir / "Orvane TTS Tools.ini", section, "CustomCmdLine", ""));
    if (file.empty()) return std::nullopt;
    auto v = ReadFirstVoice(file);
    // ReadFirstVoice knows only the file, so the section is filled in here.
    if (v) v->section = section;
    return v;
}

std::vector<InstalledVoice> ListInstalledVoices(const std::filesystem::path& configDir) {
    const std::filesystem::path ini = configDir / "Orvane TTS Tools.ini";
    std::vector<InstalledVoice> out;
    std::ifstream f(ini);
    for (std::string line; std::getline(f, line);) {
        // getline keeps the carriage return of a CRLF file, and with it the header test below
        // would not see the closing bracket.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Three characters is the shortest header with a name, so "[]" is passed over.
        if (line.size() < 3 || line.front() != '[' || line.back() != ']') continue;
        const std::string section = line.substr(1, line.size() - 2);
        if (!IsVoiceSection(section)) continue;
        const std::string file = VoiceFileOf(
            platform::settings::get_profile_string(ini, section, "CustomCmdLine", ""));
        if (file.empty()) continue;
        auto v = ReadFirstVoice(file);
        // A section whose voice file cannot be read is left out and the listing goes on.
        if (!v) continue;
        v->section = section;
        out.push_back(*v);
    }
    return out;
}
