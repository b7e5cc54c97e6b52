// The German morphology task dmor (see Dmor.h): open, the exec loop,
// buffering, word assembly, word flush, exceptions, close and interrupt.
//
// Per sentence:  reading --sentence end--> worked off into the output queue
//   output queue empty: the ending item goes now (SycPut, SykSegmentEnd)
//   else: it waits as pending; each turn sends one queued item (ItemQueue)
//         and the ending item comes back once the queue is empty.
// A sentence of 501 buffered items without an end is cut by a sentence
// mark (48) that goes out once, after the items: a SYC_FLUSH there would
// end the text's audio early, and the text's own SYC_FLUSH a second time.
// Items arriving while the current voice is not German pass unchanged.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "APPL/EXCEPT/Except.h"
#include "dmor/Dmor.h"
#include "dmor/GermanVoices.h"
#include "dmor/ItemQueue.h"
#include "dmor/WordAnalysis.h"
#include "ppx/PpxContext.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/german/morphology/DmorTask.cpp"

namespace ger {

namespace {

constexpr int kItemsMax = 501;
constexpr int kWordBufferMax = 149;
constexpr int kSeparatorMax = 10;
constexpr int kHlpWordMax = 150;
constexpr int kHlpPunctMax = 9;
constexpr int kPassThrough = -1;           // ItemNode::wordKind of a foreign voice's item

struct MorphTask {
    SykTask* task = nullptr;
    int32_t debug = 0;
    int32_t active = 0;
    dmor::ItemQueue queue;
    int buffered = 0;
    dmor::MorphBlock morph;
    dmor::WorkArea* work = nullptr;
    dmor::GermanVoices voices;
    // Word assembly.
    char word[kWordBufferMax + 1] = {};
    int wordLength = 0;
    char separator[kSeparatorMax + 1] = {};
    int separatorLength = 0;
    char analysis[dmor::kTextMax] = {};
};

MorphTask* State(SykTask* t) {
    return static_cast<MorphTask*>(SycGetPrivateData(t));
}

bool German(const MorphTask& s) {
    return s.voices.current();
}

int PayloadSize(const SycItem& it) {
    return it.length < 0 ? -it.length : it.length;
}

// A text of the HLP copy: its field's offset into the string area, cut at
// `max` characters; empty when the offset or the text leaves the copy.
std::string_view HlpText(const dmor::ItemNode& n, int field, int max) {
    if (n.hlpLength < HLP_HEADER_SIZE) return {};
    const uint8_t* p = n.hlp + field;
    const int32_t off = static_cast<int32_t>(static_cast<uint32_t>(p[0]) |
                                             static_cast<uint32_t>(p[1]) << 8 |
                                             static_cast<uint32_t>(p[2]) << 16 |
                                             static_cast<uint32_t>(p[3]) << 24);
    const int area = n.hlpLength - HLP_HEADER_SIZE;
    if (off < 0 || off >= area) return {};
    const char* text = reinterpret_cast<const char*>(n.hlp + HLP_HEADER_SIZE + off);
    const void* end = std::memchr(text, 0, static_cast<size_t>(area - off));
    if (end == nullptr) return {};
    size_t len = static_cast<size_t>(static_cast<const char*>(end) - text);
    if (len > static_cast<size_t>(max)) len = static_cast<size_t>(max);
    return {text, len};
}

std::string_view PayloadText(const SycItem& it) {
    if (it.data == nullptr) return {};
    return {reinterpret_cast<const char*>(it.data), static_cast<size_t>(PayloadSize(it))};
}

void QueueText(MorphTask& s, int kind, std::string_view text) {
    s.queue.outputText(s.task, kind, text.data(), static_cast<int>(text.size()));
}

// FlushWord: analyses the word buffer with the tag and empties it.
void FlushWord(MorphTask& s, std::string_view tag) {
    s.word[s.wordLength] = 0;
    const int n = s.wordLength;
    s.wordLength = 0;
    bool blank = true;
    for (int i = 0; i < n; ++i)
        blank = blank && s.word[i] == ' ';
    if (blank) return;
    for (int i = 0; i < n; ++i)
        s.word[i] = static_cast<char>(GermanLower(static_cast<uint8_t>(s.word[i])));
    dmor::AnalyseWord(s.morph, *s.work, s.task, std::string_view(s.word, static_cast<size_t>(n)),
                      tag, s.analysis);
    const size_t len = std::strlen(s.analysis);
    if (len == 0) return;
    QueueText(s, SYC_ALL_MOR_WORD, std::string_view(s.analysis, len));
    QueueText(s, SYC_ALL_MOR_SEPR, " ");
}

void AppendWordChar(MorphTask& s, char c) {
    s.word[s.wordLength++] = c;
    if (s.wordLength >= kWordBufferMax) {
        SYC_WHERE(s.task);
        SycMessage(SYC_TRACE, "*** very long input word has been split\n");
        FlushWord(s, "");
    }
}

void FlushSeparator(MorphTask& s) {
    const int n = s.separatorLength;
    s.separatorLength = 0;
    if (n > 0 && static_cast<uint8_t>(s.separator[0]) >= 33 &&
        static_cast<uint8_t>(s.separator[0]) <= 127)
        QueueText(s, SYC_ALL_MOR_WORD, std::string_view(s.separator, static_cast<size_t>(n)));
}

void CollectSeparator(MorphTask& s, std::string_view text, bool mapped) {
    for (char c : text) {
        if (mapped) {
            if (c == '(') c = ' ';
            if (c == ')' || c == '-' || c == '/') c = ',';
        }
        s.separator[s.separatorLength++] = c;
        if (s.separatorLength >= kSeparatorMax) {
            SycMessage(SYC_TRACE, "*** very long input spearator has been split\n");
            FlushSeparator(s);
        }
    }
    FlushSeparator(s);
}

// The first character of the word a word-piece item starts with; 0 when
// the item is no word piece.
char NextWordStart(const dmor::ItemNode* n) {
    if (n == nullptr) return 0;
    std::string_view w;
    if (n->item.kind == SYC_ALL_PRE_WORD)
        w = PayloadText(n->item);
    else if (n->item.kind == SYC_GER_HLP)
        w = HlpText(*n, HLP_OFF_WORD, kHlpWordMax);
    return w.empty() ? 0 : w[0];
}

void SendException(MorphTask& s, SycItem& it) {
    const char* gramField = ExceptGram(it);
    const char* phone = ExceptPhone(it);
    const char* reglo = ExceptReglo(it);
    std::string_view gram = gramField != nullptr ? gramField : "";
    std::string_view tag = gram;
    for (const char& c : gram)
        if (c == '$' || c == '+') tag = std::string_view(&c, 1);
    if (phone != nullptr && phone[0] != 0) {
        char text[EXCEPT_PHONE_SIZE + EXCEPT_GRAM_SIZE + 4];
        int n = 0;
        for (const char* p = phone; *p != 0 && n < EXCEPT_PHONE_SIZE; ++p)
            text[n++] = *p;
        text[n++] = ' ';
        if (!tag.empty()) {
            for (char c : tag)
                text[n++] = c;
            text[n++] = ' ';
        }
        QueueText(s, SYC_ALL_MOR_WORD, std::string_view(text, static_cast<size_t>(n)));
        QueueText(s, SYC_ALL_MOR_SEPR, " ");
        return;
    }
    if (reglo == nullptr || reglo[0] == 0) return;
    s.wordLength = 0;
    for (const char* p = reglo; *p != 0; ++p)
        AppendWordChar(s, *p);
    // The tag lives in the item's payload, which stays until the node is consumed.
    FlushWord(s, tag);
}

void Consume(MorphTask& s, dmor::ItemNode* n) {
    s.queue.recycle(s.task, n, true);
}

void AssembleWords(MorphTask& s) {
    while (dmor::ItemNode* n = s.queue.input.pop()) {
        const int kind = n->item.kind;
        if (n->wordKind == kPassThrough) {
            s.queue.out.append(n);
            continue;
        }
        if (kind == SYC_GER_HLP || kind == SYC_ALL_PRE_WORD || kind == SYC_ALL_PRE_SEPR) {
            std::string_view tag;
            std::string_view text;
            bool isWord = kind == SYC_ALL_PRE_WORD;
            if (kind == SYC_GER_HLP) {
                text = HlpText(*n, HLP_OFF_WORD, kHlpWordMax);
                isWord = !text.empty();
                if (text.empty()) text = HlpText(*n, HLP_OFF_PUNCT, kHlpPunctMax);
                if (HlpText(*n, HLP_OFF_COMMENT, 2) == "+") tag = "+";
            } else {
                text = PayloadText(n->item);
            }
            if (isWord && text.size() == 1 && (text[0] == '_' || text[0] == '+')) {
                Consume(s, n);
                continue;
            }
            if (isWord) {
                for (char c : text)
                    AppendWordChar(s, c);
            } else {
                CollectSeparator(s, text, kind == SYC_GER_HLP);
            }
            if (kind == SYC_ALL_PRE_WORD || (kind == SYC_GER_HLP && !text.empty())) {
                const char next = NextWordStart(s.queue.input.head);
                if (next == '+') {
                    FlushWord(s, "+");
                } else if (next != '_') {
                    FlushWord(s, tag);
                }
            }
            Consume(s, n);
        } else if (kind == SYC_EXCEPT) {
            if (s.wordLength > 0) FlushWord(s, "");
            SendException(s, n->item);
            Consume(s, n);
            s.wordLength = 0;
        } else {
            s.queue.out.append(n);
        }
    }
    if (s.wordLength > 0) {
        SycMessage(SYC_TRACE, "*** word part left over at end of sentence\n");
        FlushWord(s, "");
    }
}

// Ends the sentence with `item`; false when the task was ended.
bool EndSentence(MorphTask& s, SycItem& item) {
    AssembleWords(s);
    s.buffered = 0;
    if (!s.queue.out.empty()) {
        s.queue.setPending(s.task, item);
        return true;
    }
    if (item.kind == SYC_FIN) {
        SykExit(s.task, static_cast<int>(item.value));
        return false;
    }
    dmor::PassOn(s.task, item);
    SykSegmentEnd(s.task);
    return true;
}

bool WordPiece(int kind) {
    return kind == SYC_GER_HLP || kind == SYC_ALL_PRE_WORD || kind == SYC_ALL_PRE_SEPR ||
           kind == SYC_EXCEPT;
}

// BufferItem: an item whose payload is owned already.
void BufferItem(MorphTask& s, SycItem& it) {
    const bool german = German(s);
    if ((!german || !WordPiece(it.kind)) && s.queue.bothEmpty()) {
        SycPut(s.task, &it);
        return;
    }
    dmor::ItemNode* n = s.queue.take();
    if (n == nullptr) {
        SycRelease(s.task, &it);
        return;
    }
    if (!german) n->wordKind = kPassThrough;
    if (german && it.kind == SYC_GER_HLP) {
        const int len = PayloadSize(it) < dmor::kHlpCopyMax ? PayloadSize(it) : dmor::kHlpCopyMax;
        if (it.data != nullptr && len > 0) std::memcpy(n->hlp, it.data, static_cast<size_t>(len));
        n->hlpLength = len;
        SycRelease(s.task, &it);
        it.length = 0;
        it.data = nullptr;
    }
    n->item = it;
    s.queue.input.append(n);
    ++s.buffered;
}

void ReleaseAll(MorphTask& s, bool freeNodes) {
    s.queue.clear(s.task, freeNodes);
    s.buffered = 0;
    s.wordLength = 0;
    s.separatorLength = 0;
}

} // namespace

int MorphOpen(SykTask* t, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(t, sizeof(MorphTask), 0);
    if (block == nullptr) return 0;
    MorphTask& s = *new (block) MorphTask;
    s.task = t;
    int index = 0;
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;)
        if (letter == 'd' && index + 1 < argc) s.debug = std::atoi(argv[index + 1]);
    s.voices.open(voiceFlags);
    s.active = 1;
    s.morph = MorphDataBlock();
    s.work = new (std::nothrow) dmor::WorkArea;
    if (s.work == nullptr) {
        SycMessage(SYC_ERREUR_FATALE, "storage overflow in item buffering\n");
        s.~MorphTask();
        SycFreePrivateData(t);
        return 0;
    }
    return 1;
}

int MorphGo(SykTask* t) {
    MorphTask& s = *State(t);
    return dmor::SentenceGo(
        t, SYC_SOURCE, s.queue, [&](SycItem& it) { return EndSentence(s, it); },
        [&](SycItem& it) {
            BufferItem(s, it);
            if (s.buffered >= kItemsMax) {
                SycItem mark;
                mark.kind = SYC_SGM;
                mark.value = 48u << 16;
                SycMessage(SYC_TRACE, "%s: sentence cut after %d items\n", SYC_SOURCE, kItemsMax);
                EndSentence(s, mark);
            }
        },
        [&](int32_t voice) { s.voices.voice = voice; });
}

int MorphClose(SykTask* t) {
    if (MorphTask* s = State(t)) {
        ReleaseAll(*s, true);
        delete s->work;
        s->~MorphTask();
    }
    return SycFreePrivateData(t);
}

int MorphInterrupt(SykTask* t, int kind, void* arg) {
    MorphTask* s = State(t);
    if (s == nullptr) return 0;
    if (kind == SYC_INT_CLEAR) {
        ReleaseAll(*s, true);
        return 1;
    }
    // A voice switch is not this task's to handle, but it says which voice
    // the next items belong to.
    if (kind == SYC_INT_RESET && arg != nullptr && *static_cast<const int*>(arg) >= 0)
        s->voices.voice = *static_cast<const int*>(arg);
    return 0;
}

} // namespace ger
