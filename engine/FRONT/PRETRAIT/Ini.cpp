// The word splitting task (see Ini.h).
#include "Ini.h"

#include <cstring>

#include "APPL/VOX/Voice.h"
#include "syk/SycMessage.h"

// Splits text items into words and separators for the voices the front end handles and passes
// other items on. IniGlobalInit records the voices' languages, which IniInit needs to mark the
// active voices and choose the cut limit. For a text item IniExec calls Split, which puts the
// unfinished word in front of what it reads and hands Walk the part up to the last white space.
// The rest waits in the word buffer of IniState until more text completes it or SendPending puts
// it out ahead of a control item.
#define SYC_SOURCE "FRONT/PRETRAIT/SYC_PTM"

namespace {

constexpr int kWordMax = 256;
constexpr int kPieceMax = 512;

int gLanguage[MAX_SYC_VOX] = {}; // per voice, recorded at global init

enum class Last { Nothing, Hyphenated, Exception };

struct IniState {
    SykTask* task;
    int defaultVoice;
    int currentVoice;
    bool active[MAX_SYC_VOX];
    bool currentActive;
    char word[kPieceMax + 1]; // an open word or a hyphenated one
    int wordLength;
    Last last;
    int limit;
};

IniState* State(SykTask* t) {
    return static_cast<IniState*>(SycGetPrivateData(t));
}

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void PutWord(SykTask* t, const char* p, int n) {
    SycItem it;
    it.kind = SYC_PTM_WORD;
    it.length = static_cast<int16_t>(n);
    it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(p));
    SycPut(t, &it);
}

void PutSeparator(SykTask* t) {
    static char blank[] = " ";
    SycItem it;
    it.kind = SYC_PTM_SEPR;
    it.length = 1;
    it.data = reinterpret_cast<uint8_t*>(blank);
    SycPut(t, &it);
}

// A hyphenated word still waiting goes out with its hyphen, since only Split drops it. The state
// is reset even when no word was pending, so callers set last after this call.
void SendPending(IniState& s) {
    if (s.wordLength > 0) {
        PutWord(s.task, s.word, s.wordLength);
        PutSeparator(s.task);
    }
    s.wordLength = 0;
    s.last = Last::Nothing;
}

// Walks text[0, n): separators and words. Returns false when a hyphenated
// word stopped the walk (it is then in the word buffer).
bool Walk(IniState& s, const char* text, int n) {
    int i = 0;
    while (i < n) {
        if (IsWhite(text[i])) {
            while (i < n && IsWhite(text[i]))
                ++i;
            PutSeparator(s.task);
            continue;
        }
        const int start = i;
        while (i < n && !IsWhite(text[i]))
            ++i;
        int len = i - start;
        const bool lineEnd = i == n || text[i] == '\n' || text[i] == '\r';
        // A lone "-" has length 1 and stays a word, and a hyphen before a blank or tab does not
        // join lines. The word must be shorter than the limit, which is also how it fits in the
        // word buffer.
        if (len > 1 && len < s.limit && text[i - 1] == '-' && lineEnd) {
            std::memcpy(s.word, text + start, static_cast<size_t>(len));
            s.wordLength = len;
            s.last = Last::Hyphenated;
            return false;
        }
        const char* p = text + start;
        // With a limit of 25, 60 letters give pieces of 25, 25 and 10; a word of exactly 25 stays
        // whole. The last piece gets no separator here, as white space after it gives one.
        while (len > s.limit) {
            PutWord(s.task, p, s.limit);
            PutSeparator(s.task);
            p += s.limit;
            len -= s.limit;
        }
        if (len > 0) PutWord(s.task, p, len);
    }
    return true;
}

// Splits the pending SYC_TXT payload. False after a failed read.
bool Split(IniState& s) {
    SykTask* t = s.task;
    char piece[kPieceMax + 1];
    bool stopped = false; // a hyphenated word ended the walk of this item
    while (t->inPending > 0) {
        if (stopped) { // the rest of the item after a hyphenated word is dropped
            if (SycRead(t, piece, kPieceMax) <= 0) break;
            continue;
        }
        if (s.last == Last::Hyphenated && s.wordLength > 0) {
            // After "exam-" the length goes from 5 to 4, so "ple" read next lands right behind
            // "exam".
            --s.wordLength; // the hyphen goes: the word continues here
            s.last = Last::Nothing;
        }
        int have = s.wordLength;
        std::memcpy(piece, s.word, static_cast<size_t>(have));
        // At least 1: a kept tail follows at least one white space and so has at most kPieceMax -
        // 1 bytes, and a hyphenated word is shorter still.
        const int want = kPieceMax - have;
        const int n = SycRead(t, piece + have, want);
        if (n < 0) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "ERREUR SycRead\n");
            SykExit(t, INI_EXIT_READ);
            return false;
        }
        if (n == 0) break;
        // Cleared only after a read that gave bytes, so an empty one leaves the pending word in
        // place, and before Walk, which may store a hyphenated word there.
        s.wordLength = 0;
        const int total = have + n;
        int cut = total;
        // For "x ab" the cut falls after the blank: Walk gets "x " and "ab" is kept, since its end
        // has not been seen.
        while (cut > 0 && !IsWhite(piece[cut - 1]))
            --cut;
        if (cut == 0) cut = total; // no white space: walked whole
        if (!Walk(s, piece, cut)) {
            stopped = true;
            continue;
        }
        const int keep = total - cut;
        std::memcpy(s.word, piece + cut, static_cast<size_t>(keep));
        s.wordLength = keep;
    }
    return true;
}

// Passes an item on with its payload read whole.
void PassOn(SykTask* t, SycItem& it) {
    if (it.length != 0 && it.data == nullptr && SycKeep(t, &it) < 0) return;
    SycPut(t, &it);
}

} // namespace

bool FrontLanguage(int language) {
    return (language >= 1 && language <= 5) || (language >= 9 && language <= 13);
}
bool FrontVoiceActive(int code, int language) {
    return code >= 1 && code <= 3 && FrontLanguage(language);
}

int IniGlobalInit(const uint8_t*, int, char**, void*) {
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        SycVoice rec;
        // Language 0 is no front-end language, so voice numbers without a record cannot become
        // active in IniInit.
        gLanguage[v] = (v < VoiceCount() && VoiceRecord(v, &rec)) ? rec.language : 0;
    }
    return 1;
}

void IniGlobalClose(int) {}

int IniInit(SykTask* t, const uint8_t* voiceFlags, int, char**, void*) {
    auto* s = static_cast<IniState*>(SycOpen(t, sizeof(IniState), 0));
    if (s == nullptr) return 0;
    s->task = t;
    s->defaultVoice = VoiceDefault();
    bool found = false;
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        // Without flags every code is 0: no voice is active and text passes through unsplit.
        const int code = voiceFlags != nullptr ? voiceFlags[v] : 0;
        s->active[v] = FrontVoiceActive(code, gLanguage[v]);
        if (!found && code == 1) s->defaultVoice = v, found = true;
    }
    if (s->defaultVoice < 0 || s->defaultVoice >= MAX_SYC_VOX) s->defaultVoice = 0;
    s->currentVoice = s->defaultVoice;
    s->currentActive = s->active[s->currentVoice];
    s->limit = FrontLanguage(gLanguage[s->defaultVoice]) ? kWordMax : 25;
    s->last = Last::Nothing;
    return 1;
}

int IniExec(SykTask* t) {
    IniState& s = *State(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            switch (it.kind) {
            case SYC_NULL:
                SykNullSeen(t);
                break;
            case SYC_VOX:
                // Sent before the voice changes, as the pending word belongs to the old one's
                // text. A number of MAX_SYC_VOX or more keeps the current voice, yet the item
                // still passes.
                SendPending(s);
                if (it.value < MAX_SYC_VOX) s.currentVoice = static_cast<int>(it.value);
                s.currentActive = s.active[s.currentVoice];
                PassOn(t, it);
                break;
            case SYC_FLUSH:
            case SYC_NIP:
                SendPending(s);
                PassOn(t, it);
                SykSegmentEnd(t);
                break;
            case SYC_FIN:
                SendPending(s);
                SykExit(t, static_cast<int>(it.value));
                break;
            default:
                // Tested before the active flag, so such an item ends the segment for inactive
                // voices too. The lowest value that matches is 56 << 16, or 3670016.
                if (it.kind == SYC_SGM && it.length == 0 && (it.value >> 16) >= 56 &&
                    (it.value >> 16) <= 126) {
                    SendPending(s);
                    PassOn(t, it);
                    SykSegmentEnd(t);
                } else if (!s.currentActive) {
                    // Nothing needs sending first: the SYC_VOX case empties the word buffer before
                    // the voice changes, and IniInterrupt clears it.
                    PassOn(t, it);
                } else if (it.kind == SYC_TXT) {
                    if (s.last == Last::Exception) s.last = Last::Nothing;
                    if (Split(s)) SykSegmentEnd(t);
                } else {
                    if (it.length != 0 && it.data == nullptr && SycKeep(t, &it) < 0) break;
                    SendPending(s);
                    SycPut(t, &it);
                    if (it.kind == SYC_EXCEPT) {
                        PutSeparator(t);
                        s.last = Last::Exception;
                    }
                }
                break;
            }
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int IniClose(SykTask* t) {
    return SycFreePrivateData(t);
}

// Unlike SendPending, this discards the waiting word without putting it out. The voice is
// optional: a null arg or a number out of range leaves the current one.
int IniInterrupt(SykTask* t, int kind, void* arg) {
    IniState* s = State(t);
    if (s == nullptr || (kind != SYC_INT_CLEAR && kind != SYC_INT_RESET)) return 0;
    s->wordLength = 0;
    s->last = Last::Nothing;
    const int* v = static_cast<const int*>(arg);
    if (v != nullptr && *v >= 0 && *v < MAX_SYC_VOX) {
        s->currentVoice = *v;
        s->currentActive = s->active[*v];
    }
    return 1;
}
