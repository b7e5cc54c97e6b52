// The shared body of the fuzz targets of the engine's text input through a
// language's chain (BrazilianChainFuzz, SpanishChainFuzz): the input is a
// client's text (bytes as REQ_SPEAK hands them over), left in the client
// link as the engine's request handler leaves it, with the client's close
// already given, and run through the channel of the synthetic voice that
// make-test-voice writes for the language (wininput, then predoc to tds)
// as the engine runs it; the output line is a plain item file. A run whose
// init fails or in which a task loses its flow is a failure: text from
// outside must neither crash the engine nor end its channel before the
// client closes it.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClientLink.h"
#include "SonaroRunDriver.h"
#include "fuzz/FuzzFiles.h"
#include "modules/SonaroModules.h"

extern char** environ;

namespace chain_fuzz {

// make-test-voice into the scratch folder "voice" with `lang` and the
// tasks of its synthesis line; returns the folder.
inline std::string MakeVoice(const char* lang, std::vector<std::string> tasks) {
    const std::string dir = vantor::fuzz::Scratch().path("voice");
    std::vector<std::string> words = {MAKE_TEST_VOICE_PATH, dir, "--lang", lang};
    words.insert(words.end(), tasks.begin(), tasks.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "make-test-voice failed\n");
        abort();
    }
    return dir;
}

// One client text through the channel `process` of the voice in `voice`.
inline int RunText(const std::string& voice, const char* process, const uint8_t* data,
                   size_t size) {
    if (size > 2000) return 0;
    auto& scratch = vantor::fuzz::Scratch();
    const std::string in = scratch.write("text.txt", "");
    // As SpeakText leaves it: exactly the bytes given, then a zero.
    ClientLinkReset();
    ClientLink& link = ClientLinkState();
    link.text = static_cast<char*>(std::malloc(size + 1));
    if (size) std::memcpy(link.text, data, size);
    link.text[size] = '\0';
    link.textSize = size + 1;
    link.readPos = 0;
    link.synEngFlg = true;
    const std::string out = scratch.path("items.txt");
    const std::string trace = scratch.path("trace.txt");
    std::vector<std::string> words = {"sonaro", "/c", voice + "/canaux.dsc",
                                      "/v",     voice + "/voix.dsc",
                                      "/r",     voice + "/rsrc.dsc",
                                      "/P",     process,
                                      "/i",     in,
                                      "/o",     out,
                                      "/e",     trace};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int result = SonaroRunMain(static_cast<int>(words.size()), argv.data(), SonaroModuleTable());
    if (result != SONARO_RUN_OK) {
        std::fprintf(stderr, "channel run %s; trace in %s\n",
                     result == SONARO_RUN_INIT_FAILED ? "init failed" : "ended (flow lost)",
                     trace.c_str());
        if (FILE* f = std::fopen(trace.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f))
                std::fputs(line, stderr);
            std::fclose(f);
        }
        abort();
    }
    ClientLinkReset();
    return 0;
}

} // namespace chain_fuzz
