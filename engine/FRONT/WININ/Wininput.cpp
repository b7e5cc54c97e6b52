// wininput's hooks (see Wininput.h): global init and close create and
// remove the client text link's event, task init announces voice and
// alphabet, exec hands the client's text to the channel, and the interrupt
// answers purges and voice resets.
#include "Wininput.h"

#include <cstdio>
#include <cstring>

#include "APPL/VOX/Voice.h"
#include "ClientLink.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "FRONT/WININ/SYC_WIN"

namespace {

uint32_t Mark(int sub, unsigned number) {
    return (static_cast<uint32_t>(sub) << 16) | (number & 0xFFFFu);
}

int PutValue(SykTask* t, int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.length = 0;
    it.value = value;
    const int r = SycPut(t, &it);
    SykClearCounts(t);
    return r;
}

// A failed put is written to the standard error stream, after the location.
void WriteFailure(int line, const char* text) {
    std::fprintf(stderr, "<%s, line %d>%s", SYC_SOURCE, line, text);
}

} // namespace

int WininputGInit(const uint8_t*, int, char**, void*) {
    return InitShared();
}

void WininputGClose(int) {
    CloseShared();
}

int WininputInit(SykTask* t, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    int index = 0;
    while (SycGetOpt(argc, argv, &index) != 0) {
    }
    int voice = -1;
    const int count = VoiceCount();
    for (int v = 0; v < count && v < SYK_VOICE_FLAGS; ++v)
        if (voiceFlags != nullptr && voiceFlags[v] == 1) {
            voice = v;
            break;
        }
    if (voice < 0) voice = VoiceFind("");

    auto* st = static_cast<WininputState*>(SycOpen(t, sizeof(WininputState), 0));
    if (st == nullptr) return 0;
    if (!SycSetInputMethod(t, 0)) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "Impossible de forcer a SYC_ITF_NULL la methode d'entree\n");
        return 0;
    }
    *st = WininputState{};
    st->voice = voice;
    if (PutValue(t, SYC_VOX, static_cast<uint32_t>(voice)) < 0 || PutValue(t, SYC_ALPHA, 0) < 0 ||
        PutValue(t, SYC_SGM, Mark(SGM_SUB_DEB, 1)) < 0) {
        WriteFailure(__LINE__,
                     " erreur d'ecriture d'item sur le stream de sortie a l'initialisation.\n");
        return 0;
    }
    return 1;
}

int WininputExec(SykTask* t) {
    auto* st = static_cast<WininputState*>(SycGetPrivateData(t));
    char piece[CLIENT_TEXT_PIECE];
    for (;;) {
        const int go = SykGo(t);
        if (go == SYK_GO_NEXT) {
            SykCallNext(t);
            continue;
        }
        if (go == SYK_GO_LEAVE) return SykStatus(t);
        if (go != SYK_GO_READ) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            continue;
        }
        if (st->logMark < 0) {
            st->logMark = static_cast<int16_t>(-st->logMark);
            PutValue(t, SYC_SGM, Mark(SGM_SUB_LOG, static_cast<unsigned>(st->logMark)));
        }
        const int r = GetText(piece, CLIENT_TEXT_PIECE);
        st->lastResult = r;
        if (r == 1 || r == 2) {
            SycItem it;
            it.kind = SYC_TXT;
            it.length = static_cast<int16_t>(std::strlen(piece));
            it.data = reinterpret_cast<uint8_t*>(piece);
            if (it.length == 0) it.data = nullptr;
            SycPut(t, &it);
            SykClearCounts(t);
            if (r == 1) PutValue(t, SYC_FLUSH, 0);
            SykSegmentEnd(t);
        } else if (r == 0) {
            st->lastResult = 1;
            WaitForClient();
            SykNullSeen(t);
        } else {
            st->lastResult = 1;
            st->closeSeen = 1;
            SykSegmentEnd(t);
            SykExit(t, WININPUT_EXIT_CLOSED);
        }
    }
}

int WininputInterrupt(SykTask* t, int kind, void* arg) {
    if (kind != SYC_INT_CLEAR && kind != SYC_INT_RESET) return 0;
    auto* st = static_cast<WininputState*>(SycGetPrivateData(t));
    if (st == nullptr) return 1;
    DropText();
    // The next LOG mark is due (negative until it goes out); its number
    // wraps after 32767 as the other segment counters do: past it the mark
    // would stay negative and go out again at every read, for ever.
    const int mark = st->logMark < 0 ? -st->logMark : st->logMark;
    st->logMark = static_cast<int16_t>(-(mark >= 0x7FFF ? 1 : mark + 1));
    st->textMark = 1;
    bool failed = false;
    if (kind == SYC_INT_RESET && arg != nullptr) {
        const int v = *static_cast<const int*>(arg);
        failed |= PutValue(t, SYC_VOX, static_cast<uint32_t>(v < 0 ? st->voice : v)) < 0;
    }
    failed |= PutValue(t, SYC_SGM, Mark(SGM_SUB_TXT, st->textMark)) < 0;
    ++st->textMark;
    if (failed) WriteFailure(__LINE__, " erreur d'ecriture d'item sur le stream de sortie\n");
    if (st->closeSeen == 1) SykExit(t, WININPUT_EXIT_CLOSED);
    return 1;
}
