// Fuzz target of the engine's text input through the front end and one
// language's chain (CHAIN_LANG, its tasks CHAIN_TASKS, its process prefix
// CHAIN_PREFIX; one target per language): the input is a client's text
// (bytes as REQ_SPEAK hands them over), left in the client link as the
// engine's request handler leaves it, with the client's close already
// given, and run through the channel of the synthetic voice that
// make-test-voice writes (wininput, then predoc to tds) as the engine runs
// it; the output line is a plain item file. A run whose init fails or in which a task loses its
// flow is a failure: text from outside must neither crash the engine nor end its channel before the
// client closes it.
#include <spawn.h>
#include <sys/wait.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ClientLink.h"
#include "SonaroRunDriver.h"
#include "fuzz/FuzzFiles.h"
#include "modules/SonaroModules.h"

extern char** environ;

namespace {

std::string gVoice; // the synthetic voice's folder

// make-test-voice DIR with the chain from predoc to tds (the audio output is
// no part of what text can reach).
void MakeVoice() {
    gVoice = vantor::fuzz::Scratch().path("voice");
    std::vector<std::string> words = {MAKE_TEST_VOICE_PATH, gVoice, "--lang", CHAIN_LANG};
    std::istringstream tasks(CHAIN_TASKS);
    for (std::string t; tasks >> t;)
        words.push_back(t);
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
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    MakeVoice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    std::vector<std::string> words = {"sonaro",
                                      "/c",
                                      gVoice + "/canaux.dsc",
                                      "/v",
                                      gVoice + "/voix.dsc",
                                      "/r",
                                      gVoice + "/rsrc.dsc",
                                      "/P",
                                      CHAIN_PREFIX,
                                      "/i",
                                      in,
                                      "/o",
                                      out,
                                      "/e",
                                      trace};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int result =
        SonaroRunMain(static_cast<int>(words.size()), argv.data(), SonaroModuleTable());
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
