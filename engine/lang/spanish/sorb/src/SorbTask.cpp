// The task frame of sorb (see Sorb.h): init, go loop, the intake of items
// into the sentence text with its limits and messages, the holding of
// foreign items, the sentence close and the reset. The sentence text
// holds at most kTextMax bytes of items plus the closing " ." and its
// NUL; every read of a payload is bounded by the item's length.
#include <cstring>
#include <new>
#include <string>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "APPL/VOX/Voice.h"
#include "ppx/PpxContext.h"
#include "sorb/Sorb.h"
#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "sorb/SorbState.h"
#include "sorb/SorbTables.h"
#include "syk/SycMessage.h"

namespace sorb {
namespace {

constexpr const char* kSource = "SYC_SORB";
constexpr int kWordItemsMax = 70;
// Both limits are tested after the text has been added, so a sentence may run past them before it
// is closed. The hard limit, tested before copying, is kTextMax.
constexpr int kWordTextLimit = 924, kSeparatorTextLimit = 960;
constexpr int kPreprocMin = 14; // the offsets at 7, 9, 11 and 13

SorbTask* State(SykTask* t) {
    return static_cast<SorbTask*>(SycGetPrivateData(t));
}

// Stands for "no item": Dispatch ignores it, and a heldBoundary of this kind means that no
// boundary is waiting.
SycItem Nop() {
    SycItem it;
    it.kind = SYC_NOP;
    return it;
}

// An item's length may be negative; its magnitude is the number of payload bytes.
int PayloadSize(const SycItem& it) {
    return it.length < 0 ? -it.length : it.length;
}

// Reports the error and asks the scheduler to leave the task. Callers must return straight
// afterwards, as the item can't be used any more.
void Fail(SorbTask& s, int line, const char* message) {
    SycMessageWhere(s.task, kSource, line);
    SycMessage(SYC_PERTE_CANAL, "%s", message);
    SykExit(s.task, kExitSentence);
}

// The item's payload into buf (at most cap bytes); its size, or -1.
int ReadPayload(SorbTask& s, SycItem& it, char* buf, int cap) {
    // A payload larger than the buffer is refused whole, not cut short.
    const int n = PayloadSize(it);
    if (n > cap) return -1;
    if (it.data != nullptr) {
        std::memcpy(buf, it.data, static_cast<size_t>(n));
        return n;
    }
    // The payload is not in memory yet, so it is read from the channel; an empty one needs no
    // read.
    return n == 0 ? 0 : SycRead(s.task, buf, n) < 0 ? -1 : n;
}

// A payload still in the channel has to be kept before the item is put on, otherwise the item
// would go out without its bytes.
void PassThrough(SorbTask& s, SycItem& it) {
    if (it.length != 0 && it.data == nullptr) SycKeep(s.task, &it);
    SycPut(s.task, &it);
}

// Cuts the text so that the NUL always fits: with textLength at kTextRoom - 3, an append of 5
// bytes copies 2.
void Append(SorbTask& s, const char* text, int n) {
    if (s.textLength + n > kTextRoom - 1) n = kTextRoom - 1 - s.textLength;
    if (n <= 0) return;
    std::memcpy(s.text + s.textLength, text, static_cast<size_t>(n));
    s.textLength += n;
    s.text[s.textLength] = 0;
}

// Overwrites heldBoundary and the queue without releasing what they hold, so Reset discards both
// first.
void ClearState(SorbTask& s) {
    s.outputPosition = 0;
    s.outputPending = 0;
    s.heldBoundary = Nop();
    s.workText[0] = 0;
    s.textLength = 0;
    s.exceptionPhones[0] = 0;
    s.exceptionPhoneCount = 0;
    s.exceptionClassCount = 0;
    QueueInit(&s.heldItems);
}

// Copies the collected text into workText, runs the pipeline over it and empties the per-sentence
// state. Both buffers keep the same positions, so an index into one is valid for the other.
void ProcessSentence(SorbTask& s) {
    const int n = s.textLength < kTextRoom ? s.textLength : kTextRoom - 1;
    // Runs up to and including n, so the closing NUL is handled like an inner one: a blank in
    // workText, a NUL in text.
    for (int i = 0; i <= n; ++i) {
        const char c = s.text[i];
        if (c == 0 || c == '\'') {
            s.workText[i] = ' ';
            s.text[i] = 0;
        } else {
            s.workText[i] = c;
        }
    }
    // Drops the last byte of the text: the six bytes "hola. " leave "hola." for RepairEndMark.
    s.workText[n > 0 ? n - 1 : 0] = 0;
    // Marks the sentence as no longer open; until the next word, ReadItem passes other items
    // straight on and EndAtBoundary has nothing to close.
    s.wordCount = 0;
    SentencePipeline(s);
    s.workText[0] = 0;
    // Exception phones and classes belong to the words of one sentence and must not reach the
    // next.
    s.exceptionPhones[0] = 0;
    s.exceptionPhoneCount = 0;
    s.exceptionClassCount = 0;
    s.textLength = 0;
}

// Used when no punctuation ended the sentence: at a boundary item or when a limit is reached.
void CloseSentence(SorbTask& s) {
    Append(s, " .", 2);
    ProcessSentence(s);
}

bool SentenceMark(char c) {
    return c == '!' || c == '.' || c == ';' || c == '?';
}

// The HLP item's word (or punctuation) string; false when the payload
// cannot be read.
bool HlpText(SorbTask& s, SycItem& it, std::string* text, bool* punctuation) {
    // One byte more than the payload, so the buffer ends in a NUL even if the payload doesn't.
    std::string payload(static_cast<size_t>(PayloadSize(it)) + 1, '\0');
    char* buf = payload.data();
    const int n = ReadPayload(s, it, buf, PayloadSize(it));
    if (n < 0) return false;
    // Reads four bytes, lowest first, so 2C 01 00 00 gives 300. A field that runs past the payload
    // reads as 0, which means absent.
    auto field = [&](int at) -> int32_t {
        if (n < at + 4) return 0;
        const auto* p = reinterpret_cast<const uint8_t*>(buf + at);
        return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    };
    // Offsets count from the end of the header. Zero, negative or too large ones give an empty
    // string, and strnlen stops at the end of the payload if no NUL comes first.
    auto string = [&](int32_t off) {
        if (off <= 0 || HLP_HEADER_SIZE + off >= n) return std::string();
        return std::string(buf + HLP_HEADER_SIZE + off, strnlen(buf + HLP_HEADER_SIZE + off,
                                                                static_cast<size_t>(n - HLP_HEADER_SIZE - off)));
    };
    const int32_t word = field(HLP_OFF_WORD), punct = field(HLP_OFF_PUNCT);
    *punctuation = false;
    // The word wins if both offsets are set; punctuation is reported only when there is no word.
    if (word != 0) {
        *text = string(word);
    } else if (punct != 0) {
        *text = string(punct);
        *punctuation = true;
    }
    return true;
}

// Takes the three kinds of word item. HLP and exception items are first turned into a string and
// released; a PTM word stays in its item until its size has been checked and is then read straight
// into the sentence text. Afterwards the word is counted and the sentence closed if a mark or a
// limit calls for it.
void AddWord(SorbTask& s, SycItem& it) {
    std::string text;
    bool punctuation = false, hlp = false;
    if (it.kind == SYC_SPA_HLP) {
        hlp = true;
        const bool ok = HlpText(s, it, &text, &punctuation);
        SycRelease(s.task, &it);
        if (!ok) return Fail(s, 2259, "ERREUR SycRead\n");
    } else if (it.kind == SYC_EXCEPT) {
        // The Except accessors look into the payload, so it must be in memory before they are
        // called.
        if (it.data == nullptr && it.length != 0 && SycKeep(s.task, &it) < 0)
            return Fail(s, 2202, "ERREUR SycKeep\n");
        const char* ortho = ExceptOrtho(it);
        const char* reglo = ExceptReglo(it);
        const char* phone = ExceptPhone(it);
        // Phones count only together with a written form. They are stored apart from the text, and
        // the marker bytes around the written form show where they apply.
        if (phone && *phone && ortho && *ortho) {
            AddExceptionPhones(s, phone, kClassNone);
            text = std::string("\xC8\xC9") + ortho + "\xCA\xC8";
        } else if (reglo && *reglo) {
            text = reglo;
        }
        // Released only now, as the three pointers above are used until the string has been built.
        SycRelease(s.task, &it);
    }
    const int length = it.kind == SYC_PTM_WORD ? PayloadSize(it) : static_cast<int>(text.size());
    // Tested before anything is copied, so a word that is too long leaves the sentence text as it
    // was.
    if (s.textLength + length > kTextMax) {
        SycMessageWhere(s.task, kSource, 2289);
        SycMessage(SYC_PERTE_CANAL,
                   "ERREUR : l'item lu depasse la longueur maximale fixee pour une phrase, lng = %d\n",
                   length);
        // The other kinds were released above; only a PTM word still holds its payload here.
        if (it.kind == SYC_PTM_WORD) SycRelease(s.task, &it);
        SykExit(s.task, kExitSentence);
        return;
    }
    if (it.kind == SYC_PTM_WORD) {
        const int n = ReadPayload(s, it, s.text + s.textLength, kTextMax - s.textLength);
        SycRelease(s.task, &it);
        if (n < 0) return Fail(s, 2316, "ERREUR SycRead\n");
        s.textLength += n;
        s.text[s.textLength] = 0;
    } else {
        Append(s, text.data(), static_cast<int>(text.size()));
    }
    // Punctuation doesn't count, so it can't open a sentence by itself.
    if (!punctuation) ++s.wordCount;
    if (hlp && !text.empty()) {
        Append(s, " ", 1);
        // The blank just added is the last byte, so the mark is the one before it. Only
        // punctuation items are tested: a word such as "Sr." doesn't end the sentence.
        if (punctuation && s.textLength >= 2 && SentenceMark(s.text[s.textLength - 2]))
            return ProcessSentence(s);
    }
    // A word that brings the text from 920 to 930 bytes stays in the sentence, which is then
    // closed after it.
    if (s.textLength >= kWordTextLimit) {
        SycMessage(SYC_ATTENTION, "sorb : phrase trop longue (sans doute due a une absence de "
                                  "ponctuation. On force une fin de phrase\n");
        CloseSentence(s);
    } else if (s.wordCount >= kWordItemsMax) {
        SycMessage(SYC_ATTENTION, "sorb : trop de mot dans une phrase sans doute due a une absence "
                                  "de ponctuation. On force une fin de phrase\n");
        CloseSentence(s);
    }
}

// Adds the separator's bytes to the text and closes the sentence after a sentence mark or at the
// length limit. Separators leave wordCount alone.
void AddSeparator(SorbTask& s, SycItem& it) {
    const int n = PayloadSize(it);
    if (s.textLength + n > kTextMax) {
        SycMessageWhere(s.task, kSource, 2103);
        SycMessage(SYC_PERTE_CANAL,
                   "ERREUR : l'item lu depasse la longueur maximale fixee pour une phrase, lng = %d\n",
                   n);
        SycRelease(s.task, &it);
        SykExit(s.task, kExitSentence);
        return;
    }
    const int got = ReadPayload(s, it, s.text + s.textLength, kTextMax - s.textLength);
    SycRelease(s.task, &it);
    if (got < 0) return Fail(s, 2114, "ERREUR SycRead\n");
    s.textLength += got;
    s.text[s.textLength] = 0;
    // Looks at the last byte but one of the whole text: after "hola" a separator ". " ends the
    // sentence, while ", " doesn't.
    if (s.textLength >= 2 && SentenceMark(s.text[s.textLength - 2]))
        ProcessSentence(s);
    else if (s.textLength >= kSeparatorTextLimit)
        CloseSentence(s);
}

// A replay word: one-byte offsets at 7 (fallback text), 9 (phones), 11
// (text) and 13 (tag name) of NUL-terminated strings in the record. An
// offset outside the record, or a string not ended inside it, makes the
// item unreadable: it is reported and ignored.
void AddPreprocWord(SorbTask& s, SycItem& it) {
    char buf[32768];
    const int n = ReadPayload(s, it, buf, static_cast<int>(sizeof buf) - 1);
    // The strings below point into buf, not into the item, so the payload can go already.
    SycRelease(s.task, &it);
    if (n < 0) return Fail(s, 2750, "ERREUR SycRead\n");
    bool bad = n < kPreprocMin;
    // Null means that the slot is empty, "" that the item is bad. Once one slot fails, the later
    // ones are not looked at. With 20 bytes, an offset of 16 needs a NUL within bytes 16 to 19,
    // and an offset of 25 is bad.
    auto string = [&](int slot) -> const char* {
        if (bad) return "";
        // Read as unsigned, or offsets above 127 could turn negative.
        const int off = static_cast<unsigned char>(buf[slot]);
        if (off == 0) return nullptr;
        if (off >= n || std::memchr(buf + off, 0, static_cast<size_t>(n - off)) == nullptr) {
            bad = true;
            return "";
        }
        return buf + off;
    };
    const char* fallback = string(7);
    const char* phones = string(9);
    const char* text = string(11);
    const char* tag = string(13);
    if (bad) {
        SycMessage(SYC_ATTENTION, "sorb : item SYC_PREPROC mal forme (%d octets), ignore\n", n);
        return;
    }
    if (tag == nullptr) tag = "";
    // Items with these two tags add nothing and don't switch replay mode on.
    if (std::strcmp(tag, "PNC") == 0 || std::strcmp(tag, "EMP") == 0) return;
    if (phones == nullptr) {
        if (text == nullptr) return;
        // From here on ReadItem drops ordinary words and separators, so that the same text is not
        // spoken twice, until a segment mark 34 arrives.
        s.replayMode = 1;
        const std::string marked = std::string("\xC8 ") + text + "\xC8 ";
        // Without phones, the class from the tag goes with the text; with phones, it goes with
        // them and the text gets 0.
        AddMarkedText(s, marked.c_str(), TagWordClass(tag));
    } else {
        s.replayMode = 1;
        // The fallback is used only when the text slot is empty; without either, the phones stand
        // with an empty word.
        const char* word = text != nullptr ? text : fallback != nullptr ? fallback : "";
        if (s.textLength + static_cast<int>(std::strlen(word)) > kTextMax) {
            SycMessageWhere(s.task, kSource, 2818);
            SycMessage(SYC_PERTE_CANAL, "ERROR: Longitud M\xE1xima Excedida");
            SykExit(s.task, kExitSentence);
            return;
        }
        AddExceptionPhones(s, phones, TagWordClass(tag));
        const std::string marked = std::string("\xC8 ") + word + "\xC8 ";
        AddMarkedText(s, marked.c_str(), 0);
    }
    // A replay word opens the sentence as any word does, or a sentence of
    // replay words alone would never close.
    ++s.wordCount;
}

// Sorts the items read under an active voice into words, separators and others. Others go straight
// on between sentences; inside a sentence they are held so that they come out at their place among
// the words.
void ReadItem(SorbTask& s, SycItem& it) {
    switch (it.kind) {
    case SYC_PREPROC:
        return AddPreprocWord(s, it);
    case SYC_SPA_HLP:
    case SYC_PTM_WORD:
    case SYC_EXCEPT:
        if (s.replayMode) {
            SycRelease(s.task, &it);
            return;
        }
        return AddWord(s, it);
    case SYC_PTM_SEPR:
        if (s.replayMode) {
            SycRelease(s.task, &it);
            return;
        }
        return AddSeparator(s, it);
    case SYC_SGM:
        // The mark code is the upper half of the value: 0x00220005 is mark 34. Marks that reach
        // this point are consumed, not passed on.
        if (static_cast<int16_t>(it.value >> 16) == 34) s.replayMode = 0;
        return;
    default:
        break;
    }
    // No word is waiting, so passing the item on at once keeps the order.
    if (s.wordCount == 0) return PassThrough(s, it);
    // The item's place for the character pass; without room it is put
    // after the sentence.
    if (s.textLength + 2 <= kTextMax) Append(s, "&&", 2);
    if (!QueueAdd(&s.heldItems, s.task, &it)) SykExit(s.task, kExitHold);
}

// Closes the pending sentence at a boundary item; true when the item may
// be passed on now.
bool EndAtBoundary(SorbTask& s, const SycItem& boundary) {
    // With no open sentence the boundary can go on at once.
    if (s.wordCount == 0) return true;
    CloseSentence(s);
    if (s.outputPending) {
        // The output didn't fit into one burst. The item now belongs to heldBoundary, and the
        // caller must leave it alone; ResumeOutput hands it back later.
        s.heldBoundary = boundary;
        SykSegmentEnd(s.task);
        return false;
    }
    s.outputPosition = 0;
    s.heldBoundary = Nop();
    s.workText[0] = 0;
    s.textLength = 0;
    return true;
}

// Puts one more burst of the pending sentence. While output remains it returns a NOP; after the
// last burst it returns the held boundary, which Dispatch then handles as if it had just been
// read. As wordCount is 0 by then, EndAtBoundary lets it through. If punctuation had closed the
// sentence, the result is again a NOP.
SycItem ResumeOutput(SorbTask& s) {
    EmitPhones(s);
    SykSegmentEnd(s.task);
    if (s.outputPending) return Nop();
    SycItem it = s.heldBoundary;
    s.heldBoundary = Nop();
    s.workText[0] = 0;
    s.textLength = 0;
    s.outputPosition = 0;
    return it;
}

// Drops the sentence and all held items. A null or negative voice keeps the present voice setting;
// a number from kVoices up makes the task inactive.
void Reset(SorbTask& s, SykTask* t, const int* voice) {
    s.task = t;
    // Queue and boundary are released before ClearState, which would overwrite them and lose their
    // payloads.
    QueueDiscard(&s.heldItems, t);
    SycRelease(t, &s.heldBoundary);
    ClearState(s);
    if (voice != nullptr && *voice >= 0) {
        const int v = *voice;
        s.active = v < kVoices ? s.spanishVoice[static_cast<size_t>(v)] : 0;
        s.country = v < VoiceCount() && v < kVoices ? s.voiceCountry[static_cast<size_t>(v)] : 0;
    }
}

// Handles one item; a boundary item that closed a sentence whose output is
// pending waits in heldBoundary (with its payload kept).
void Dispatch(SorbTask& s, SycItem& it) {
    SykTask* t = s.task;
    // For example, 0x002C0001 is mark 44, the lowest one that counts as a boundary.
    const int mark = static_cast<int16_t>(it.value >> 16);
    const bool boundary = it.kind == SYC_VOX || it.kind == SYC_FLUSH || it.kind == SYC_NIP ||
                          it.kind == SYC_FIN || (it.kind == SYC_SGM && mark >= 44 && mark <= 126);
    // A boundary may have to wait through several bursts, so its payload is kept before anything
    // else happens.
    if (boundary && it.length != 0 && it.data == nullptr) SycKeep(t, &it);
    switch (it.kind) {
    case SYC_NULL:
        SykNullSeen(t);
        return;
    case SYC_VOX:
        // The open sentence is finished under the old voice before active changes. If its output
        // is still pending, the change waits until the item comes back from ResumeOutput.
        if (EndAtBoundary(s, it)) {
            const uint32_t v = it.value;
            s.active = v < static_cast<uint32_t>(kVoices) ? s.spanishVoice[v] : 0;
            PassThrough(s, it);
            SykSegmentEnd(t);
        }
        return;
    case SYC_NOP:
        return;
    case SYC_FLUSH:
    case SYC_NIP:
        if (EndAtBoundary(s, it)) {
            PassThrough(s, it);
            SykSegmentEnd(t);
        }
        return;
    case SYC_FIN:
        // The exit waits until the last sentence has been put out completely.
        if (EndAtBoundary(s, it)) SykExit(t, static_cast<int>(it.value));
        return;
    default:
        break;
    }
    if (boundary) { // a segment mark 44..126
        if (EndAtBoundary(s, it)) {
            // The payload was kept above, so the item can be put without PassThrough.
            SycPut(t, &it);
            SykSegmentEnd(t);
        }
        return;
    }
    // Under a voice that isn't Spanish, items go on unread; boundaries have been handled before
    // this point.
    if (s.active)
        ReadItem(s, it);
    else
        PassThrough(s, it);
}

} // namespace

// The order is fixed: the passes share their data through the task, and each works on what earlier
// ones left there. The end mark is repaired before the text is coded, the vowels are counted on
// the codes, and the prosody stream is built last.
void SentencePipeline(SorbTask& s) {
    RepairEndMark(s.workText, kWorkTextSize);
    CodeSentence(s);
    CountVowels(s.codes, s.vowelCounts);
    WordClassPass(s);
    PhrasingPass(s);
    TranscriptionPass(s);
    BuildProsodyStream(s);
}

int SorbGlobalInit(const uint8_t*, int, char**, void*) {
    Tables();
    return 1;
}

// Builds the task inside memory obtained from SycOpen, so SorbClose must run the destructor itself
// before that memory is freed. Returns 0 if there is no memory, otherwise 1.
int SorbOpen(SykTask* t, const uint8_t* voiceStates, int argc, char** argv, void*) {
    void* block = SycOpen(t, static_cast<int>(sizeof(SorbTask)), 0);
    if (block == nullptr) return 0;
    SorbTask& s = *new (block) SorbTask;
    s.task = t;
    int index = 0;
    for (int c; (c = SycGetOpt(argc, argv, &index)) != 0;)
        if (c == 'L' || c == 'l') s.textItems = 1;
    s.voice = -1;
    for (int i = 0; i < VoiceCount() && i < kVoices; ++i) {
        const int state = voiceStates != nullptr ? voiceStates[i] : 0;
        // The first voice in state 1 becomes the opening voice: states 2, 1, 1 choose voice 1.
        // Language and country are recorded for states 1 to 3.
        if (state == 1 && s.voice < 0) s.voice = i;
        SycVoice rec;
        if ((state == 1 || state == 2 || state == 3) && VoiceRecord(i, &rec)) {
            s.spanishVoice[static_cast<size_t>(i)] = rec.language == SYC_LANG_SPANISH ? 1 : 0;
            s.voiceCountry[static_cast<size_t>(i)] = rec.country;
        }
    }
    if (s.voice < 0) s.voice = VoiceFind("");
    // VoiceFind may give a number outside the tables, so it is checked before it is used as an
    // index.
    const bool valid = s.voice >= 0 && s.voice < kVoices && s.voice < VoiceCount();
    s.country = valid ? s.voiceCountry[static_cast<size_t>(s.voice)] : 0;
    s.openingVoice = s.voice;
    s.active = valid && s.spanishVoice[static_cast<size_t>(s.voice)] ? 1 : 0;
    s.replayMode = 0;
    s.sentenceNumber = 0;
    s.wordRecords = 0;
    ClearState(s);
    s.wordCount = 0;
    return 1;
}

// Does one step at a time as SykGo directs, until it says to leave.
int SorbExec(SykTask* t) {
    SorbTask& s = *State(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            // No new item is read while output is pending, so the prosody stream and held items
            // stay untouched until their sentence is out.
            SycItem it = s.outputPending ? ResumeOutput(s) : SycGet(t);
            Dispatch(s, it);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SycMessageWhere(t, kSource, 3269);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int SorbClose(SykTask* t) {
    // Held payloads are released while the task still exists; then comes the destructor, and last
    // the memory itself.
    if (SorbTask* s = State(t)) {
        QueueDiscard(&s->heldItems, t);
        SycRelease(t, &s->heldBoundary);
        s->~SorbTask();
    }
    return SycFreePrivateData(t);
}

// Returns 1 if the interrupt was handled, and 0 for other kinds or when the task has no state. A
// clear keeps the voice; a reset may bring a new voice number through arg.
int SorbInterrupt(SykTask* t, int kind, void* arg) {
    SorbTask* s = State(t);
    if (s == nullptr) return 0;
    if (kind == SYC_INT_CLEAR) {
        Reset(*s, t, nullptr);
        return 1;
    }
    if (kind == SYC_INT_RESET) {
        Reset(*s, t, static_cast<const int*>(arg));
        return 1;
    }
    return 0;
}

} // namespace sorb
