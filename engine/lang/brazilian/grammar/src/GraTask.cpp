// The grammatical classification task bgra (see GraTask.h): the lexicon's
// global load, the task's open, go loop, reader, flush, reset and
// interrupt. Positions count the sentence's words and held items in input
// order; a position is either a held slot or a word.
#include "bgra/GraTask.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "bgra/BrzHlpRecord.h"
#include "bgra/BrzWord.h"
#include "bgra/GramLexicon.h"
#include "bgra/GramRules.h"
#include "syk/SycMessage.h"

// Collects a sentence's items until one that ends it arrives, then sends the words on with their
// class numbers. For an active voice, graprocess hands items to Read, which puts words in `words`
// and items to be passed on in `held`, while `position` records how the two interleave. At a
// sentence end EndSentence runs GraAnalyse, and Flush walks `position` to send records and held
// items in input order, then empties the state. Each task has its own GraState, built in gra_open
// and destroyed in gra_close; the lexicon in gLexicon is shared between them.
#define SYC_SOURCE "lang/brazilian-grammar/GraTask.cpp"

namespace {

constexpr const char* kLexiconDir = "/usr/local/lib/synth/morenda/gramm";
// Leaves one byte of the field for the zero that BrzHlpSetField writes after the text.
constexpr int kPhonemesMax = BRZ_HLP_PHONEMES_SIZE - 1;

// Set only once a load has passed its checks; while it is empty, LexiconOf gives an empty view and
// look-ups return 0.
SycStad gLexicon;

struct GraState {
    SykTask* task = nullptr;
    int32_t voice = -1;
    // Indexed by voice number: 1 for a served Brazilian voice, else 0. gra_open fills it and
    // FlagOf reads it.
    std::array<int32_t, MAX_SYC_VOX> brazilian{};
    // The flag of `voice`, to be recomputed whenever `voice` changes, because graprocess tests
    // this copy and not the table.
    int32_t active = 0;
    std::vector<BrzWord> words;
    std::array<SycItem, GRA_HELD_MAX> held{};
    // A word, a mark, an exception and its word give -1, 0, 1, -1: two held slots between and
    // before two words.
    std::array<int16_t, GRA_POSITIONS_MAX> position{}; // held slot, or -1 for a word
    int32_t heldCount = 0;
    int32_t positionCount = 0;
};

GraState* State(SykTask* t) {
    return static_cast<GraState*>(SycGetPrivateData(t));
}

// A length without a data pointer means the payload has still to be taken; an item of length 0 has
// none and is not pending.
bool Pending(const SycItem& it) {
    return it.length != 0 && it.data == nullptr;
}

// A length may be negative; its magnitude is the byte count.
int PayloadSize(const SycItem& it) {
    return it.length < 0 ? -it.length : it.length;
}

// Releases by `heldCount`, so a caller that has already dealt with the held items must set the
// count to 0 first, as Flush does.
void Clear(GraState& s) {
    for (int i = 0; i < s.heldCount; ++i) {
        SycRelease(s.task, &s.held[static_cast<size_t>(i)]);
        s.held[static_cast<size_t>(i)] = SycItem{};
    }
    s.position.fill(-1);
    s.heldCount = 0;
    s.positionCount = 0;
}

void Discard(GraState& s) {
    s.words.clear();
    Clear(s);
}

// A number outside the table, such as -1 when no voice was found, counts as not Brazilian instead
// of indexing past the array.
int FlagOf(const GraState& s, int voice) {
    return voice >= 0 && voice < MAX_SYC_VOX ? s.brazilian[static_cast<size_t>(voice)] : 0;
}

void AddWord(GraState& s, std::string text) {
    // A 60-character exception form is stored as its first 50 characters; Flush must cut its copy
    // the same way to recognise the word.
    if (text.size() > BRZ_WORD_MAX) text.resize(BRZ_WORD_MAX);
    BrzWord w;
    w.text = std::move(text);
    s.words.push_back(std::move(w));
    // With no position left the word is still kept: Flush loops over `words`, and Hold refuses
    // items from then on, so the order is not disturbed.
    if (s.positionCount < GRA_POSITIONS_MAX)
        s.position[static_cast<size_t>(s.positionCount++)] = -1;
}

// Holds an item whose payload is already taken; false (item released)
// when the sentence has no room left.
bool Hold(GraState& s, SycItem& it) {
    // Words use up positions too, so a sentence can run out of room with few items held.
    if (s.positionCount >= GRA_POSITIONS_MAX || s.heldCount >= GRA_HELD_MAX) {
        SycRelease(s.task, &it);
        return false;
    }
    s.held[static_cast<size_t>(s.heldCount)] = it;
    // Stores the slot number before counting it; the highest slot, 1199, fits the 16-bit entry.
    s.position[static_cast<size_t>(s.positionCount++)] = static_cast<int16_t>(s.heldCount++);
    return true;
}

// The two forms of an exception item; empty when it holds no exception payload.
void ExceptForms(SycItem& it, std::string& ortho, std::string& phone) {
    // The forms are copied into strings, so they stay usable after the item is released.
    const char* o = ExceptOrtho(it);
    const char* p = ExceptPhone(it);
    ortho = o != nullptr ? o : "";
    phone = p != nullptr ? p : "";
}

// Leaves items alone whose payload is present or empty. On failure SykExit has already been
// called, so the caller has only to return.
bool KeepPayload(SykTask* t, SycItem& it, int code) {
    if (Pending(it) && SycKeep(t, &it) < 0) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "ERREUR SycKeep\n");
        SykExit(t, code);
        return false;
    }
    return true;
}

// Reads one item of an active voice; false when the run was ended.
bool Read(GraState& s, SycItem& it) {
    SykTask* t = s.task;
    switch (it.kind) {
    case SYC_TXT:
    case SYC_PTM_WORD: {
        int n = PayloadSize(it);
        if (n > BRZ_WORD_MAX) {
            SycMessage(SYC_ATTENTION,
                       "L'item lu depasse la longueur maximale fixee pour un mot, lng = %d\n", n);
            n = BRZ_WORD_MAX;
        }
        char buf[BRZ_WORD_MAX + 1] = {};
        int got = 0;
        // The payload is either in memory already or read straight into `buf`; a read may give
        // fewer than `n` bytes, hence the separate `got`.
        if (it.data != nullptr) {
            std::memcpy(buf, it.data, static_cast<size_t>(n));
            got = n;
        } else if (n > 0) {
            got = SycRead(t, buf, n);
        }
        if (got < 0) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "ERREUR SycRead\n");
            SykExit(t, GRA_EXIT_FAILED);
            return false;
        }
        // `buf` has 51 bytes, so there is room for the zero even after 50 characters. A zero byte
        // inside the payload ends the word earlier.
        buf[got] = 0;
        AddWord(s, buf);
        SycRelease(t, &it);
        return true;
    }
    case SYC_PTM_SEPR:
        SycRelease(t, &it);
        return true;
    case SYC_EXCEPT: {
        if (!KeepPayload(t, it, GRA_EXIT_KEEP)) return false;
        std::string ortho, phone;
        ExceptForms(it, ortho, phone);
        if (ortho.empty() || phone.empty()) {
            SycRelease(t, &it);
            return true;
        }
        // The exception must be held before its word is added, since Flush attaches it to the next
        // word. If Hold has no room, the word is still added and goes out without the phonetic
        // form.
        Hold(s, it);
        AddWord(s, ortho);
        return true;
    }
    case SYC_BRZ_HLP: {
        if (!KeepPayload(t, it, GRA_EXIT_FAILED)) return false;
        // Only the word is taken over; phonemes, syllables, stress and class of the incoming
        // record are dropped, and Flush builds a new one.
        std::string word =
            BrzHlpField(it.data, PayloadSize(it), BRZ_HLP_WORD_OFFSET, BRZ_HLP_WORD_SIZE);
        AddWord(s, std::move(word));
        SycRelease(t, &it);
        return true;
    }
    default:
        // The item will wait until the sentence end, so its payload is taken now.
        if (!KeepPayload(t, it, GRA_EXIT_FAILED)) return false;
        Hold(s, it);
        return true;
    }
}

// Forwards the held items from position p on, up to the next word; an
// exception with both forms is held back in `exception` instead.
void ForwardHeld(GraState& s, int& p, int& remaining, SycItem& exception) {
    // An entry of -1 stops the walk at the next word; `remaining` and the position limits stop it
    // after the last item.
    while (remaining > 0 && p < s.positionCount && p < GRA_POSITIONS_MAX &&
           s.position[static_cast<size_t>(p)] >= 0) {
        SycItem& it = s.held[static_cast<size_t>(s.position[static_cast<size_t>(p)])];
        std::string ortho, phone;
        if (it.kind == SYC_EXCEPT) ExceptForms(it, ortho, phone);
        if (it.kind == SYC_EXCEPT && !ortho.empty() && !phone.empty()) {
            SycRelease(s.task, &exception); // an earlier one that found no word
            exception = it;
        } else {
            SycPut(s.task, &it);
        }
        // The item now belongs to the receiver or to `exception`; emptying the slot keeps the
        // final sweep in Flush from releasing it again.
        it = SycItem{};
        ++p;
        --remaining;
    }
}

// Sends the analysed sentence; false when the run was ended.
bool Flush(GraState& s) {
    SykTask* t = s.task;
    int p = 0;
    int remaining = s.heldCount;
    SycItem exception{};
    bool ok = true;
    for (const BrzWord& w : s.words) {
        ForwardHeld(s, p, remaining, exception);
        SycItem rec;
        rec.kind = SYC_BRZ_HLP;
        rec.length = BRZ_HLP_SIZE;
        if (SycTake(t, &rec) < 0) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "ERREUR  graprocess\n");
            SykExit(t, GRA_EXIT_FAILED);
            ok = false;
            break;
        }
        std::string phonemes;
        if (exception.data != nullptr) {
            std::string ortho, phone;
            ExceptForms(exception, ortho, phone);
            // Same cut as in AddWord, otherwise an overlong form would never equal its word.
            if (ortho.size() > BRZ_WORD_MAX) ortho.resize(BRZ_WORD_MAX);
            if (w.text == ortho) {
                // BrzHlpSetField would cut the text anyway; doing it here allows a warning that
                // names the word.
                if (phone.size() > static_cast<size_t>(kPhonemesMax)) {
                    SycMessage(SYC_ATTENTION,
                               "phonetic form of exception \"%s\" cut to %d characters\n",
                               ortho.c_str(), kPhonemesMax);
                    phone.resize(static_cast<size_t>(kPhonemesMax));
                }
                phonemes = phone;
            }
            // An exception serves one word at most, so it is released whether or not it matched.
            SycRelease(t, &exception);
            exception = SycItem{};
        }
        BrzHlpFill(rec.data, w.text, phonemes, "", 0, w.gramClass);
        SycPut(t, &rec);
        // Steps over the word's own -1 entry, so that the next ForwardHeld starts on the items
        // behind it.
        ++p;
    }
    // Sends the items that follow the last word, or the whole list when the sentence has no words.
    if (ok) ForwardHeld(s, p, remaining, exception);
    SycRelease(t, &exception);
    // Whatever was not forwarded (a run ended midway) is released here.
    for (int i = 0; i < s.heldCount; ++i)
        if (s.held[static_cast<size_t>(i)].kind != SYC_NULL)
            SycRelease(t, &s.held[static_cast<size_t>(i)]);
    // Set to 0 before Discard, which would otherwise release the same slots a second time.
    s.heldCount = 0;
    Discard(s);
    return ok;
}

// Ends the sentence: analysis and flush; false when the run was ended.
bool EndSentence(GraState& s) {
    // Without words there is nothing to classify, but held items must still go out ahead of the
    // item that ended the sentence.
    if (s.words.empty()) return Flush(s);
    if (GraAnalyse(LexiconOf(gLexicon), s.words) != GRA_OK) {
        SYC_WHERE(s.task);
        SycMessage(SYC_PERTE_CANAL, "ERREUR  graprocess\n");
        Discard(s);
        SykExit(s.task, GRA_EXIT_FAILED);
        return false;
    }
    return Flush(s);
}

// Drops the sentence collected so far without sending it. A null pointer or a negative number
// keeps the current voice; otherwise the voice and its flag change together.
int Reset(GraState& s, const int* voice) {
    if (voice != nullptr && *voice >= 0) {
        s.voice = *voice;
        s.active = FlagOf(s, s.voice);
    }
    Discard(s);
    return s.active;
}

} // namespace

int gra_load(const uint8_t*, int, char**, void*) {
    gLexicon = SycStad{};
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "bgra");
    SycMessage(SYC_TRACE, "\tgrammatical lexicon:\t");
    char dir[SYC_PATH_MAX] = {};
    const char* named = GetResource(dir, "Syc", "Morenda", "Gramm", "Lexicon", nullptr);
    // A missing or empty resource value falls back to the default file name.
    const char* name = named != nullptr && named[0] != 0 ? named : "lexico";
    SycStad entry = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kLexiconDir, nullptr);
    if (!entry) {
        SycMessage(SYC_INTERVENTION, "\n%s (%d): cannot find \"%s\" (grammatical lexicon)\n",
                   SYC_SOURCE, __LINE__, name);
        return 0;
    }
    SycMessage(SYC_TRACE, "%s\n", entry.name());
    if (!SycLoadStad(LexiconLoad, SYC_ZONE_EXEC, entry, nullptr)) {
        SycMessage(SYC_INTERVENTION, "%s (%d): cannot load grammatical lexicon from \"%s\"\n",
                   SYC_SOURCE, __LINE__, entry.name());
        return 0;
    }
    // Checks the outcome as well as the return value, so gLexicon is never set to an entry without
    // a usable block.
    if (entry.state() == SYC_STAD_FAILED || LexiconOf(entry).block == nullptr) {
        SycMessage(SYC_INTERVENTION, "%s (%d): no grammatical lexicon loaded into static data\n",
                   SYC_SOURCE, __LINE__);
        return 0;
    }
    gLexicon = entry;
    return 1;
}

void gra_unload(int) {
    if (gLexicon) SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, gLexicon, nullptr);
    gLexicon = SycStad{};
}

int gra_open(SykTask* t, const uint8_t* voiceFlags, int, char**, void*) {
    void* block = SycOpen(t, sizeof(GraState), 0);
    if (block == nullptr) return 0;
    // The block is raw storage, so the state is constructed in place; gra_close must run the
    // destructor itself before freeing it.
    GraState& s = *new (block) GraState;
    s.task = t;
    s.position.fill(-1);
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        const int state = voiceFlags != nullptr ? voiceFlags[v] : 0;
        SycVoice rec;
        const bool served = state == 1 || state == 2 || state == 3;
        // States 1 to 3 count as served, but the voice must also exist and have a Brazilian
        // record.
        s.brazilian[static_cast<size_t>(v)] = served && v < VoiceCount() && VoiceRecord(v, &rec) &&
                                              rec.language == SYC_LANG_BRAZILIAN;
        // The first voice in state 1 becomes the current one, whatever its language; if it is not
        // Brazilian, items pass through until the voice changes.
        if (state == 1 && s.voice < 0) s.voice = v;
    }
    if (s.voice < 0) s.voice = VoiceFind(nullptr);
    s.active = FlagOf(s, s.voice);
    return 1;
}

int graprocess(SykTask* t) {
    GraState& s = *State(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            // The mark class is the signed upper half of the value: 0x00300000 gives 48 and ends
            // the sentence, 0x002F0000 gives 47 and is held like other items.
            const bool bigMark = it.kind == SYC_SGM && static_cast<int16_t>(it.value >> 16) >= 48;
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
            } else if (it.kind == SYC_VOX) {
                // The old voice's sentence goes out before the switch, so its words are classified
                // and sent ahead of the voice item.
                if (!EndSentence(s) || !KeepPayload(t, it, GRA_EXIT_FAILED)) break;
                s.voice = static_cast<int32_t>(it.value);
                s.active = FlagOf(s, s.voice);
                SycPut(t, &it);
                SykSegmentEnd(t);
            } else if (bigMark || it.kind == SYC_FLUSH || it.kind == SYC_NIP) {
                if (!EndSentence(s) || !KeepPayload(t, it, GRA_EXIT_FAILED)) break;
                SycPut(t, &it);
                SykSegmentEnd(t);
            } else if (it.kind == SYC_FIN) {
                // The end item is not sent on; its value becomes the exit status once the last
                // sentence is out.
                if (!EndSentence(s)) break;
                SykExit(t, static_cast<int>(it.value));
            } else if (s.active == 1) {
                // The result can be ignored: on failure SykExit has been called, and the loop
                // leaves when SykGo says so.
                Read(s, it);
            } else if (KeepPayload(t, it, GRA_EXIT_FAILED)) {
                SycPut(t, &it);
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

int gra_close(SykTask* t) {
    if (GraState* s = State(t)) {
        // Held items are released through the task, so this comes before the state and its private
        // data go.
        Discard(*s);
        s->~GraState();
    }
    return SycFreePrivateData(t);
}

int gra_intr(SykTask* t, int kind, void* arg) {
    GraState* s = State(t);
    if (SycMasterTraceLevel() > 7)
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_RESET   ? "SYC_INT_RESET"
                   : kind == SYC_INT_CLEAR ? "SYC_INT_CLEAR"
                                           : "non traitee");
    // An interrupt for a task without state has nothing to discard.
    if (s == nullptr) return 0;
    if (kind == SYC_INT_CLEAR) return Reset(*s, nullptr);
    if (kind == SYC_INT_RESET) return Reset(*s, static_cast<const int*>(arg));
    return 0;
}
