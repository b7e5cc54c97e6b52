// The hooks of the French prosody task prosodial (see Prosodial.h): the
// global init that reads every served voice's options from the voice file
// and its sound-dictionary descriptor, the task's open, go loop, close and
// interrupt, and the item handling between them. Synthesis thread only;
// the voice options are written by PrsLoad before any task runs.
#include "prosodial/Prosodial.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "dico/DicoFiles.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

// Turns prosodic words into phone items while the current voice is in use, the language is French,
// prosody is 2 and the phone format is 0; otherwise the items it would collect are forwarded.
// PrsGo passes one item at a time to Handle, which updates the settings or gathers words and the
// items following them in the PrsCan canvas. A complete sentence is run, and its output list
// leaves in batches between calls to SykGo. An item that closes a sentence waits in the re-read
// slot until that output is gone, which keeps the stream in order.
#define SYC_SOURCE "SYC_PRS"

namespace fra_prs {
namespace {

constexpr const char* kTaskName = "prosodial";
constexpr const char* kDefaultDescriptor = "dph08std.dsc";
constexpr const char* kLastDirectory = "c:\\newdic";
// Items put per batch: a list of 25 leaves as 10, 10 and 5.
constexpr int kFlushStep = 10;
constexpr int kBigMark = 40; // SYC_SGM marks from here on end the sentence
// Compared with indexes, not counts: reaching index 48, the 49th word or held item, runs the
// sentence even without a pause.
constexpr int kSentenceWords = 48;

PrsVoiceOptions gOptions[PRS_VOICES];
const PrsVoiceOptions kNoVoice{};

PrsCan* Can(SykTask* t) {
    return static_cast<PrsCan*>(SycGetPrivateData(t));
}

// An index outside the table, such as -1, gives the default options, so c.voice always has
// something valid to point to.
const PrsVoiceOptions& OptionsOf(int v) {
    return v >= 0 && v < PRS_VOICES ? gOptions[v] : kNoVoice;
}

// A payload still in the input stream (data not loaded).
bool Pending(const SycItem& it) {
    return it.length != 0 && it.data == nullptr;
}

// Releases an item that owns its payload; any other is only forgotten
// (releasing it would skip the pending input).
void ReleaseOwned(SykTask* t, SycItem& it) {
    if (it.length < 0 && it.data != nullptr) SycRelease(t, &it);
    it = SycItem{};
}

// Loads a pending payload into a block the item owns; false on failure.
bool Keep(SykTask* t, SycItem& it) {
    if (Pending(it)) return SycKeep(t, &it) >= 0;
    return true;
}

// A payload still in the input stream has to be loaded before the item can be put; if loading
// fails, the item is not sent.
void Forward(SykTask* t, SycItem& it) {
    if (Keep(t, it)) SycPut(t, &it);
}

void PutInline(SykTask* t, int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    SycPut(t, &it);
}

int CheckActive(PrsCan& c) {
    c.voice = &OptionsOf(c.currentVoice);
    PrsSelectSex(c);
    const bool inUse = c.currentVoice >= 0 && c.currentVoice < PRS_VOICES &&
                       c.inUse[static_cast<size_t>(c.currentVoice)] != 0;
    const bool ok = inUse && c.language == SYC_LANG_FRENCH && c.prosody == 2 && c.phoneFormat == 0;
    // Only the change from inactive to active announces the output format; a repeated call while
    // active puts nothing.
    if (ok && !c.active) {
        PutInline(c.task, SYC_LANG, SYC_LANG_FRENCH);
        PutInline(c.task, SYC_C_PHO, 0);
    }
    c.active = ok ? 1 : 0;
    return c.active;
}

// The voice's own language and prosody replace whatever earlier items had set, and the phone
// format returns to 0.
void SelectVoice(PrsCan& c, int v) {
    c.currentVoice = v;
    c.language = OptionsOf(v).language;
    c.prosody = OptionsOf(v).prosody;
    c.phoneFormat = 0;
    CheckActive(c);
}

// Run before PrsResetCanvas, while outNext and outCount still describe the unsent part of the
// list.
void Discard(PrsCan& c) {
    for (int k = c.outNext; k < c.outCount; ++k)
        ReleaseOwned(c.task, c.out[static_cast<size_t>(k)]);
    for (SycItem& it : c.held)
        ReleaseOwned(c.task, it);
    ReleaseOwned(c.task, c.reread);
    c.rereadFull = false;
}

// Puts the next items of the output list; 1 when it is empty afterwards.
int FlushOutput(PrsCan& c) {
    // The slot is cleared after each put, so a later Discard finds nothing there to release. When
    // the last item has gone, or the list was empty, the canvas is reset and can take the next
    // sentence.
    for (int n = 0; n < kFlushStep && c.outNext < c.outCount; ++n) {
        SycItem& it = c.out[static_cast<size_t>(c.outNext++)];
        SycPut(c.task, &it);
        it = SycItem{};
    }
    SykSegmentEnd(c.task);
    if (c.outNext < c.outCount) return 0;
    PrsResetCanvas(c);
    return 1;
}

// Runs the open sentence and sends what fits now; false when output is
// still pending.
bool RunAndFlush(PrsCan& c) {
    c.words[0].start = 0;
    PrsRunSentence(c);
    return FlushOutput(c) == 1;
}

// Finishes the open sentence before `it` is handled; false when `it` has
// gone to the re-read slot to wait for the output.
bool FinishSentence(PrsCan& c, SycItem& it) {
    // With no open word there is nothing to run, so the caller goes on with the item at once.
    if (!c.active || c.lastWord < 0) return true;
    if (RunAndFlush(c)) return true;
    // The payload is loaded before parking, since the item outlives this pass of the loop. PrsGo
    // hands it to Handle again once the output is empty, and this function then lets it through.
    Keep(c.task, it);
    c.reread = it;
    c.rereadFull = true;
    return false;
}

// The first payload bytes of an item (pending or owned), at most the
// reader's maximum.
struct ItemBytes {
    std::array<uint8_t, PRS_ITEM_READ_MAX> b{};
    int n = 0;
    std::span<const uint8_t> span() const { return {b.data(), static_cast<size_t>(n)}; }
};

ItemBytes PayloadOf(SykTask* t, SycItem& it) {
    ItemBytes out;
    // A negative length marks an owned payload, so its size is the absolute value: -12 means 12
    // bytes. Longer payloads are cut to the reader's maximum.
    const int length = std::min<int>(it.length < 0 ? -it.length : it.length, PRS_ITEM_READ_MAX);
    if (Pending(it)) {
        // SycRead does not touch the item, so Pending still holds afterwards and TakeItem knows to
        // release the remainder. A failed read counts as zero bytes.
        const int n = SycRead(t, out.b.data(), length);
        out.n = n > 0 ? n : 0;
    } else if (it.data != nullptr) {
        std::copy(it.data, it.data + length, out.b.begin());
        out.n = length;
    }
    return out;
}

void TakeItem(PrsCan& c, SycItem& it) {
    SykTask* t = c.task;
    if (c.active && it.kind == SYC_PRO && c.lastWord + 1 < PRS_WORDS) {
        // The index moves first because the reader fills the word at lastWord; a word it rejects
        // is taken back below, leaving the earlier ones intact.
        ++c.lastWord;
        const ItemBytes bytes = PayloadOf(t, it);
        if (Pending(it))
            SycRelease(t, &it); // the rest of the payload
        else
            ReleaseOwned(t, it);
        if (!ReadProsodicWord(c, bytes.span())) {
            --c.lastWord;
            SYC_WHERE(t);
            SycMessage(SYC_ERREUR, "[X%d]mot prosodique incorrect - ignore.\n", 9);
            return;
        }
        PrsWord& w = c.words[static_cast<size_t>(c.lastWord)];
        w.held = 0;
        // A pause of 2 or more ends the sentence. The result can be ignored because this item is
        // already consumed; PrsGo sends whatever is left before reading on.
        if (w.pause >= 2 || c.lastWord >= kSentenceWords) RunAndFlush(c);
        return;
    }
    // Other items wait behind the word they follow, counted in that word's held field, so they are
    // not sent ahead of speech that has yet to be computed.
    if (c.active && c.lastWord >= 0 && c.lastHeld + 1 < PRS_HELD) {
        if (!Keep(t, it)) return;
        c.held[static_cast<size_t>(++c.lastHeld)] = it;
        ++c.words[static_cast<size_t>(c.lastWord)].held;
        if (c.lastHeld >= kSentenceWords) RunAndFlush(c);
        return;
    }
    Forward(t, it);
}

void Handle(PrsCan& c, SycItem& it) {
    SykTask* t = c.task;
    switch (it.kind) {
    case SYC_NULL:
        SykNullSeen(t);
        return;
    case SYC_LANG:
    case SYC_C_PRO:
    case SYC_C_PHO: {
        const int32_t v = static_cast<int32_t>(it.value);
        int32_t& field = it.kind == SYC_LANG    ? c.language
                         : it.kind == SYC_C_PRO ? c.prosody
                                                : c.phoneFormat;
        // Stored before the tests below, so CheckActive sees the new value. If the item is parked
        // and handled again, the same value is simply written twice.
        field = v;
        if (c.active) {
            // An item that confirms the active setting is swallowed, since it changes nothing
            // downstream. Any other value first lets the open sentence finish, then switches the
            // task off and is passed on.
            const bool ours = (it.kind == SYC_LANG && v == SYC_LANG_FRENCH) ||
                              (it.kind == SYC_C_PRO && v == 2) || (it.kind == SYC_C_PHO && v == 0);
            if (ours) return ReleaseOwned(t, it);
            if (!FinishSentence(c, it)) return;
            c.active = 0;
            return Forward(t, it);
        }
        // On activation CheckActive has already put the language and phone format, so the
        // triggering item is dropped.
        if (CheckActive(c)) return ReleaseOwned(t, it);
        return Forward(t, it);
    }
    case SYC_VOX:
        if (!FinishSentence(c, it)) return;
        // The voice item goes first, because SelectVoice may put language and format items that
        // belong after it.
        Forward(t, it);
        SelectVoice(c, static_cast<int32_t>(it.value));
        return;
    case SYC_SGM:
        // The mark is the signed upper half of the value: 0x00270000 gives 39 and is treated like
        // any other item, 0x00280000 gives 40 and ends the sentence.
        if (static_cast<int16_t>(it.value >> 16) < kBigMark) return TakeItem(c, it);
        if (!FinishSentence(c, it)) return;
        return Forward(t, it);
    case SYC_FLUSH:
    case SYC_NIP:
        if (!FinishSentence(c, it)) return;
        return Forward(t, it);
    case SYC_FIN:
        // The exit waits until the last sentence has been sent in full.
        if (!FinishSentence(c, it)) return;
        SykExit(t, static_cast<int>(it.value));
        return;
    default:
        return TakeItem(c, it);
    }
}

// The voice's sound-dictionary descriptor, searched as the unit matcher
// searches it; an empty handle when it cannot be found.
SycStad FindDescriptor(const SycVoice& rec, const char* optionDir) {
    // An empty name or "-" means the voice names no descriptor.
    const char* name = rec.descriptor[0] == '\0' || std::strcmp(rec.descriptor, "-") == 0
                           ? kDefaultDescriptor
                           : rec.descriptor;
    const char* res = GetResource(nullptr, "Syc", "Synthe", "Td", "DescDir", nullptr);
    if (res == nullptr) res = GetResource(nullptr, "Syc", "Synthe", "DescDir", nullptr);
    if (res == nullptr) res = ".";
    std::vector<const char*> further;
    // Order matters: the directory from the command line comes before the current one, then the
    // resource directory, then the fixed one. The null ends the list.
    if (optionDir != nullptr) further.push_back(optionDir);
    further.push_back(".");
    further.push_back(res);
    further.push_back(kLastDirectory);
    further.push_back(nullptr);
    return SycGetStadList(SYC_ZONE_INIT, SYC_STAD_READER, name, VoiceDirectory(), further.data());
}

// Setting bit 0x20 folds capitals, so the prefix must be given in lower case: "DPH08" matches
// "dph". The end test comes first, so a short name such as "dp" fails without reading past its
// end.
bool StartsWith3(const char* s, const char* prefix) {
    for (int k = 0; k < 3; ++k)
        if (s[k] == '\0' || (s[k] | 0x20) != prefix[k]) return false;
    return true;
}

void ReadFlags(PrsVoiceOptions& o, const SycVoice& rec, const char* optionDir) {
    SycStad e = FindDescriptor(rec, optionDir);
    bool loaded = false;
    if (e) {
        SycMessage(SYC_TRACE, "\tdescript. de dicophone\t%s\n", e.name());
        loaded =
            SycLoadStad(ReadDicoDescriptor, SYC_ZONE_INIT, e, nullptr) != 0 && e.data() != nullptr;
    }
    // Without a usable descriptor the voice's sex decides: 1 gets doubling and [W][A] to [OI], any
    // other value gets the schwa and reduction options.
    if (!loaded) {
        if (rec.sex == 1)
            o.doubling = o.waToOi = 1;
        else
            o.schwaEu = o.reduction = 1;
        return;
    }
    const char* signal = DicoName(e.data(), DICO_OFF_SIGNAL, 0);
    const char* base = signal;
    // Keeps what follows the last separator of either kind, so the prefix tests see the file name
    // and not its directories.
    for (const char* p = signal; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    // A "dph" name counts only with diphone units; a name matching neither test leaves all four
    // options off.
    if (StartsWith3(base, "dph") && DicoI32(e.data(), DICO_OFF_UNIT) == DICO_UNIT_DIPHONE)
        o.doubling = o.waToOi = 1;
    else if (StartsWith3(base, "kup"))
        o.schwaEu = o.reduction = 1;
}

} // namespace

const PrsVoiceOptions& PrsVoiceOptionsOf(int v) {
    return OptionsOf(v);
}

int PrsLoad(const uint8_t* voiceFlags, int argc, char** argv, void*) {
    const char* optionDir = nullptr;
    int index = 0;
    // The directory is the argument after S or s; if the option is repeated, the last one wins.
    for (int ch; (ch = SycGetOpt(argc, argv, &index)) != 0;)
        if ((ch == 'S' || ch == 's') && index + 1 < argc) optionDir = argv[index + 1];
    for (int d = 0; d < PRS_VOICES; ++d) {
        PrsVoiceOptions& o = gOptions[d];
        // Every slot is reset first, so a missing voice keeps defaults and a second load leaves
        // nothing stale.
        o = PrsVoiceOptions{};
        SycVoice rec;
        if (d >= VoiceCount() || !VoiceRecord(d, &rec)) continue;
        o.language = rec.language;
        o.sex = rec.sex;
        o.pitch[0] = rec.pitchMin;
        o.pitch[1] = rec.pitchMed;
        o.pitch[2] = rec.pitchMax;
        o.speed[0] = rec.phoneRate;
        o.speed[1] = rec.pauseRate;
        o.energy = rec.energy;
        o.prosody = rec.prosody;
        // Voices not flagged for use keep their basic values, but their descriptor is not looked
        // up.
        if (voiceFlags == nullptr || voiceFlags[d] == 0) continue;
        SycMessage(SYC_TRACE, "Module %s, Acces a la voix #%d (%s):\n", kTaskName, d + 1,
                   VoiceGet(d));
        ReadFlags(o, rec, optionDir);
        const char* name = VoiceGet(d);
        if (o.doubling)
            SycMessage(SYC_TRACE, "\tDoublement des consonnes pour la voix #%d (%s).\n", d + 1,
                       name);
        if (o.waToOi)
            SycMessage(SYC_TRACE, "\t[W][A] -> [OI] pour la voix #%d (%s).\n", d + 1, name);
        if (o.schwaEu)
            SycMessage(SYC_TRACE, "\tRemplacement des schwa par 'eu' pour la voix #%d (%s).\n",
                       d + 1, name);
        if (o.reduction)
            SycMessage(SYC_TRACE,
                       "\tReduction des consonnes sourdes doublees pour la voix #%d (%s).\n", d + 1,
                       name);
    }
    return 1;
}

int PrsOpen(SykTask* t, const uint8_t* voiceFlags, int, char**, void*) {
    void* block = SycOpen(t, sizeof(PrsCan), 0);
    if (block == nullptr) return 0;
    // The block is raw memory, so the object is built in place; PrsClose has to call its
    // destructor by hand.
    PrsCan& c = *new (block) PrsCan;
    c.task = t;
    for (int v = 0; v < PRS_VOICES; ++v) {
        const int use = voiceFlags != nullptr ? voiceFlags[v] : 0;
        // Flag 1 also names the default voice, the last such flag winning; flags 1 to 3 mark a
        // voice as in use. With no flag 1, VoiceFind supplies the default.
        if (use == 1) c.defaultVoice = v;
        c.inUse[static_cast<size_t>(v)] = use >= 1 && use <= 3 ? 1 : 0;
    }
    if (c.defaultVoice < 0) c.defaultVoice = VoiceFind(nullptr);
    // Must be 0 before SelectVoice, so that an eligible default voice is announced as a fresh
    // activation.
    c.active = 0;
    SelectVoice(c, c.defaultVoice);
    c.reread = SycItem{};
    c.rereadFull = false;
    PrsResetCanvas(c);
    return 1;
}

int PrsGo(SykTask* t) {
    PrsCan& c = *Can(t);
    for (;;) {
        const int r = SykGo(t);
        if (r == SYK_GO_NEXT) {
            SykCallNext(t);
            continue;
        }
        if (r == SYK_GO_LEAVE) return SykStatus(t);
        if (r != SYK_GO_READ) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            continue;
        }
        // Waiting output goes before any new input. While some remains, the loop returns to SykGo
        // between batches, so the scheduler keeps its turn.
        if (c.outNext < c.outCount && !FlushOutput(c)) continue;
        SycItem it;
        // The slot is emptied before handling, because Handle may park another item in it.
        if (c.rereadFull) {
            it = c.reread;
            c.reread = SycItem{};
            c.rereadFull = false;
        } else {
            it = SycGet(t);
        }
        Handle(c, it);
    }
}

int PrsClose(SykTask* t) {
    if (PrsCan* c = Can(t)) {
        // Owned payloads are released before the destructor runs and the block is given back.
        Discard(*c);
        PrsResetCanvas(*c);
        c->~PrsCan();
    }
    return SycFreePrivateData(t);
}

int PrsIntr(SykTask* t, int request, void* voice) {
    if (SycTraceLevel() >= 8) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   request == SYC_INT_CLEAR   ? "SYC_INT_CLEAR"
                   : request == SYC_INT_RESET ? "SYC_INT_RESET"
                                              : "non traitee");
    }
    PrsCan* c = Can(t);
    // Returns 0 for a request it does not act on, or when the task has no canvas.
    if (c == nullptr || (request != SYC_INT_CLEAR && request != SYC_INT_RESET)) return 0;
    // The open sentence is dropped without being run, along with unsent output and any parked
    // item.
    Discard(*c);
    PrsResetCanvas(*c);
    if (request == SYC_INT_RESET) {
        const int* v = static_cast<const int*>(voice);
        // A null or negative voice falls back to the default chosen at open.
        SelectVoice(*c, v != nullptr && *v >= 0 ? *v : c->defaultVoice);
    }
    return 1;
}

} // namespace fra_prs
