// The shared body of the fuzz targets of the engine's text input through a
// language's chain (BrazilianChainFuzz, SpanishChainFuzz): the input is a
// client's text (bytes as REQ_SPEAK hands them over), left in the client
// link as the engine's request handler leaves it, and run through the
// channel of the synthetic voice that make-test-voice writes for the
// language (wininput, then predoc to tds) as the engine runs it, one channel
// for all inputs (OpenChannel); the output line is a plain item file. A run
// whose init fails or in which a task loses its flow is a failure: text from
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

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "ClientLink.h"
#include "SonaroRunDriver.h"
#include "syk/SycItemRing.h"
#include "syk/SykRun.h"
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

// The channel kept open across inputs, as the engine keeps it across a
// client's texts: started (global and task init) by the first input; each
// input is handed over as the client's next text and the run goes on until
// the text has left every task (no text waiting and every ring between the
// tasks empty); then the channel is purged, as a client's Stop purges it,
// so that each input starts from a clean channel.
//
//   closed --first input--> open --text--> speaking --idle--> purge + stop --> open
//
// A flow that ends while the client still holds the channel (any task's
// exit reaching the master) is a failure, as an init that fails.
class OpenChannel {
  public:
    static OpenChannel& Get() {
        static OpenChannel c;
        return c;
    }

    void Speak(const std::string& voice, const char* process, const uint8_t* data, size_t size) {
        if (!open_) Open(voice, process);
        {
            // As SpeakText leaves it: exactly the bytes given, then a zero.
            const int locked = LockShared();
            ClientLink& link = ClientLinkState();
            std::free(link.text);
            link.text = static_cast<char*>(std::malloc(size + 1));
            if (size) std::memcpy(link.text, data, size);
            link.text[size] = '\0';
            link.textSize = size + 1;
            link.readPos = 0;
            UnlockShared(locked);
        }
        speaking_ = true;
        SykRun(&cfg_, Argc(), args_.data(), 0, SYK_PHASE_EXEC, 0);
        speaking_ = false;
        if (lost_) Fail("ended (flow lost)");
    }

  private:
    OpenChannel() = default;

    int Argc() const { return static_cast<int>(args_.size()) - 1; }

    void Open(const std::string& voice, const char* process) {
        auto& scratch = vantor::fuzz::Scratch();
        const std::string in = scratch.write("text.txt", "");
        trace_ = scratch.path("trace.txt");
        // The items that leave the channel are not looked at; over a long
        // run a file would only grow.
        words_ = {"sonaro", "/c", voice + "/canaux.dsc", "/v", voice + "/voix.dsc",
                  "/r",     voice + "/rsrc.dsc",      "/P", process,
                  "/i",     in,                       "/o", "/dev/null",
                  "/e",     trace_};
        for (std::string& w : words_)
            args_.push_back(w.data());
        args_.push_back(nullptr);
        SonaroRunConfigure(&cfg_, SonaroModuleTable());
        cfg_.master.input = Master;
        ClientLinkReset();
        ClientLinkSetPoster(Poster);
        ClientLinkSetWindow(1);
        VoiceReset();
        SycResetResources();
        if (SykRun(&cfg_, Argc(), args_.data(), 0, SYK_PHASE_INIT, 0) != 0) Fail("init failed");
        open_ = true;
        std::atexit([] { Get().Close(); });
    }

    void Close() {
        if (!open_) return;
        open_ = false;
        SykRun(&cfg_, Argc(), args_.data(), 0, SYK_PHASE_CLOSE, 0);
        ClientLinkReset();
    }

    [[noreturn]] void Fail(const char* what) {
        std::fprintf(stderr, "channel run %s; trace in %s\n", what, trace_.c_str());
        if (FILE* f = std::fopen(trace_.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f))
                std::fputs(line, stderr);
            std::fclose(f);
        }
        abort();
    }

    // No text waiting and nothing between the tasks.
    static bool Idle() {
        const int locked = LockShared();
        const ClientLink& link = ClientLinkState();
        const bool waiting = link.readPos >= 0 && link.text && link.text[0];
        UnlockShared(locked);
        if (waiting) return false;
        for (int set = SYK_SET_IN; set <= SYK_SET_OUT; ++set)
            for (int i = 0; i < SykRunTaskCount(set); ++i) {
                const SykTask* t = SykRunTask(set, i);
                if (t->inMethod == SYC_ITF_BUFT && t->inStream &&
                    static_cast<const SycItemRing*>(t->inStream)->count() > 0)
                    return false;
            }
        return true;
    }

    static void Request(int kind) {
        SycMasterMessage rq;
        rq.msgClass = SYC_CLASS_RQT;
        rq.kind = kind;
        rq.routeA = 1;
        SykMasterSend(&rq);
    }

    // Text input asks for the client's next text each time it finds none:
    // once the text is through, the channel is purged and the run stops.
    // The event is set so that text input does not wait for a client.
    static void Poster(int64_t, uint32_t message, int64_t, int64_t) {
        OpenChannel& c = Get();
        if (message == LINK_MSG_NEED_TEXT && c.speaking_ && Idle()) {
            c.speaking_ = false;
            Request(SYC_RQ_PURGE);
            Request(SYC_RQ_STOP);
        }
        SetSharedEvent();
    }

    // The driver's master, except that the end of a flow is a failure.
    static void Master(void*, SycMasterMessage* m) {
        if (m->msgClass == SYC_CLASS_CMD) {
            SycMasterMessage rq = *m;
            rq.msgClass = SYC_CLASS_RQT;
            rq.replyWanted = 0;
            SykMasterSend(&rq);
            return;
        }
        if ((m->msgClass == SYC_CLASS_ACK || m->msgClass == SYC_CLASS_RAK) &&
            m->kind == SYC_RQ_MODE) {
            Get().lost_ = true;
            Request(SYC_RQ_STOP);
        }
    }

    SykRunConfig cfg_;
    std::vector<std::string> words_;
    std::vector<char*> args_;
    std::string trace_;
    bool open_ = false;
    bool speaking_ = false;
    bool lost_ = false;
};

// One client text through the channel `process` of the voice in `voice`.
inline int RunText(const std::string& voice, const char* process, const uint8_t* data,
                   size_t size) {
    if (size > 2000) return 0;
    OpenChannel::Get().Speak(voice, process, data, size);
    return 0;
}

} // namespace chain_fuzz
