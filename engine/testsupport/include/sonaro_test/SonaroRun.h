// The sonaro-run driver spawned on plain item files, as a language's
// channel tests run it: a channel file, a voice file and a prefix, the
// items as text lines in, the output's item lines back. And the words a
// test reads off those lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sonaro_test {

// Runs `exe` on `items`; returns the output lines ({} when it could not
// start). A run that does not exit with 0 fails the test.
std::vector<std::string> RunSonaroRun(const char* exe, const std::string& channels,
                                      const std::string& voices, const char* prefix,
                                      const std::string& items);
// The same with further driver options (such as "/r" and a resource file).
std::vector<std::string> RunSonaroRun(const char* exe, const std::string& channels,
                                      const std::string& voices, const char* prefix,
                                      const std::string& items,
                                      const std::vector<std::string>& options);

// The value of attribute `name` in an item line's "{name=value:...}"
// (backslash escapes undone), "" when absent.
std::string ItemAttr(const std::string& line, const std::string& name);

// What `word` makes of each line, joined by blanks, with "|" for each
// SYC_SGM line; lines `word` refuses (returns false) are left out.
std::string JoinWords(const std::vector<std::string>& lines,
                      const std::function<bool(const std::string&, std::string*)>& word);

// The phone codes a language's chain makes of each text with an installed
// voice's own data: one sonaro-run over a channel of `modules` (the text
// tasks up to the prosody) with the folder's voix.dsc and rsrc.dsc, each
// text a segment of its own. Per text the codes of its SYC_PHO items joined
// by blanks (pauses as their code), "|" for each sentence mark.
std::vector<std::string> ChainPhones(const char* exe, const std::string& voiceDir, const char* prefix,
                                     const std::string& modules, const std::vector<std::string>& texts);

// A phone of a chain's output and the pitch points of its SYC_PHO item
// (Hz, 0 where it is unvoiced).
struct PhonePitch {
    std::string code;
    std::vector<int> points;
};

// The phones and their pitch points a language's chain gives each text,
// run as ChainPhones runs it.
std::vector<std::vector<PhonePitch>> ChainPitches(const char* exe, const std::string& voiceDir,
                                                  const char* prefix, const std::string& modules,
                                                  const std::vector<std::string>& texts);

} // namespace sonaro_test
