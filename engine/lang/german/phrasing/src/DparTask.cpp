// The German phrasing and accent task dpar (see Dpar.h): open, the exec
// loop (dmor's, without the 501-item cut), the sentence type, the window
// of 21 words and the two trees, close and interrupt.
//
// Per sentence:  reading --sentence end--> PhraseSentence fills the
//   output queue; it is sent one item per turn while the ending item
//   waits (dmor::ItemQueue), then the ending item goes.
// Window: position 10 is the current word, 0 to 9 the ten before it, 11
// to 20 the ten after; each position holds a class and the punctuation
// after the word (-1 none).
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "dmor/GermanVoices.h"
#include "dmor/ItemQueue.h"
#include "dpar/ClassifyWord.h"
#include "dpar/Dpar.h"
#include "dpar/PhraseTables.h"
#include "syk/SycMessage.h"

// Gives each German word of a sentence an accent item, its text with a class mark and, where the
// tree asks for one, a boundary symbol. BufferItem collects items until the sentence ends;
// EndSentence then has PhraseSentence classify them all, ask TypeOf for the kind of sentence, and
// take the list apart from its head, one window and one SendWord per word. The queues, the window
// and the current voice live in PhraseTask, the task's private data, from open to close.
#define SYC_SOURCE "lang/german/phrasing/DparTask.cpp"

namespace ger {

namespace {

constexpr int kWindow = 21;
constexpr int kCurrent = 10;
// These are positions in kWordClasses and, for kQuestion, in kPunctuation; a change to the order
// of those tables must be followed here.
constexpr int kClassH = 20;   // "%H"
constexpr int kClassK = 30;   // "%K"
constexpr int kClassAt = 36;  // "%@"
constexpr int kQuestion = 2;  // "?" in the punctuation table
constexpr int kPassThrough = -1;

struct PhraseTask {
    SykTask* task = nullptr;
    int32_t debug = 0;
    int32_t active = 0;
    dmor::ItemQueue queue;
    int fill = 0;
    std::array<int32_t, kWindow> classes{};
    std::array<int32_t, kWindow> punct{};
    dmor::GermanVoices voices;
};

PhraseTask* State(SykTask* t) {
    return static_cast<PhraseTask*>(SycGetPrivateData(t));
}

// A negative length still stands for a payload of its absolute size: -12 gives 12 bytes.
int PayloadSize(const SycItem& it) {
    return it.length < 0 ? -it.length : it.length;
}

std::string_view Text(const SycItem& it) {
    if (it.data == nullptr) return {};
    return {reinterpret_cast<const char*>(it.data), static_cast<size_t>(PayloadSize(it))};
}

struct SentenceType {
    // Takes the place of a "." boundary chosen by the phrase tree.
    const char* symbol = ".";
    int marked = 0; // 1-based number of the word whose boundary is marked, 0 none
};

// Besides finding the type this rewrites nodes, so it must run after classification and before the
// first FillWindow. Example: a question of five words whose third is "%@" gives symbol "*" and
// marks word 2.
SentenceType TypeOf(PhraseTask& s) {
    bool question = false, wh = false;
    int words = 0, lastAt = 0;
    for (dmor::ItemNode* n = s.queue.input.head; n != nullptr; n = n->next) {
        if (n->wordKind == 2 && n->index == kQuestion) {
            // The trees then see a question mark as a full stop. With the built-in phrase tree
            // index 0 yields ".", which SendWord replaces by the type's symbol; index 2 would
            // yield "," and the question would be lost.
            n->index = 0;
            question = true;
        }
        if (n->wordKind != 1) continue;
        ++words;
        // The count already includes this word, so "%H" matters only as the first or second word.
        if (n->index == kClassH && words <= 2) wh = true;
        if (n->index == kClassAt) {
            // From here on the word has class "%K"; only the number of the last "%@" word is kept.
            n->index = kClassK;
            lastAt = words;
        }
    }
    SentenceType t;
    if (!question) return t;
    // A "%@" on the first word has no word before it to mark, and one on the last word counts as
    // an ordinary question.
    if (lastAt > 1 && lastAt < words) {
        t.symbol = "*";
        t.marked = lastAt - 1;
    } else {
        t.symbol = wh ? "%" : "?";
    }
    return t;
}

// Fills the window's positions 10 to 20 from the word node `from` on.
void FillWindow(PhraseTask& s, const dmor::ItemNode* from) {
    // Starts one below the current position, so that the word `from` itself lands on 10.
    int k = kCurrent - 1;
    for (const dmor::ItemNode* n = from; n != nullptr; n = n->next) {
        if (n->wordKind == 1) {
            ++k;
            if (k < kWindow) {
                s.classes[static_cast<size_t>(k)] = n->index;
                s.punct[static_cast<size_t>(k)] = -1;
            }
        } else if (n->wordKind == 2 && k >= kCurrent) {
            // Punctuation after words beyond the window is stored at position 20, which so ends up
            // with the last punctuation of the rest of the sentence.
            s.punct[static_cast<size_t>(k < kWindow ? k : kWindow - 1)] = n->index;
        }
    }
    for (int p = k + 1; p < kWindow; ++p) {
        s.classes[static_cast<size_t>(p)] = -1;
        s.punct[static_cast<size_t>(p)] = -1;
    }
    s.fill = kWindow;
}

void QueueText(PhraseTask& s, const std::string& text) {
    s.queue.outputText(s.task, SYC_ALL_TRAN, text.data(), static_cast<int>(text.size()));
}

// Queues the accent, then the word with its mark, then the boundary. Example: "haUs %K" has class
// 30 and mark "%0", so the text sent is "haUs %0".
void SendWord(PhraseTask& s, const dmor::ItemNode& n, const SentenceType& type, int number) {
    std::array<int32_t, dpar::kFeatures> f{};
    for (int k = 0; k < kWindow; ++k) {
        // Class and punctuation alternate, so the current word (position 10) is features 20 and
        // 21, the ones the built-in trees test.
        f[static_cast<size_t>(2 * k)] = s.classes[static_cast<size_t>(k)];
        f[static_cast<size_t>(2 * k + 1)] = s.punct[static_cast<size_t>(k)];
    }
    int accent = dpar::WalkTree(dpar::AccentTree(), f);
    if (accent < 0 || accent >= static_cast<int>(dpar::kAccentCodes.size())) {
        SycMessage(SYC_ERREUR_FATALE, "*** erroneous accent category yielded by decision tree: %d\n",
                   accent);
        // An unusable result, such as the walk's -1, falls back to entry 0, accent code 11; for
        // the phrase tree entry 0 means no boundary.
        accent = 0;
    }
    int phrase = dpar::WalkTree(dpar::PhraseTree(), f);
    if (phrase < 0 || phrase >= static_cast<int>(dpar::kBoundarySymbols.size())) {
        SycMessage(SYC_ERREUR_FATALE, "*** erroneous phrase category yielded by decision tree: %d\n",
                   phrase);
        phrase = 0;
    }
    std::string boundary = phrase == 0 ? "" : dpar::kBoundarySymbols[static_cast<size_t>(phrase)];
    // Words count from 1, so a `marked` of 0 matches none. The marked word gets a boundary in any
    // case: "$" where the tree gave none or "/", otherwise "+".
    if (number == type.marked)
        boundary = boundary.empty() || boundary == "/" ? "$" : "+";
    else if (boundary == ".")
        boundary = type.symbol;
    std::string mark;
    if (n.index < 0 || n.index >= static_cast<int>(dpar::kClassMarks.size())) {
        SycMessage(SYC_ERREUR_FATALE, "*** illegal word class %d\n", n.index);
        mark = "+";
    } else {
        mark = dpar::kClassMarks[static_cast<size_t>(n.index)];
    }
    SycItem acc;
    acc.kind = SYC_ALL_ACCNT;
    acc.value = static_cast<uint32_t>(dpar::kAccentCodes[static_cast<size_t>(accent)]);
    s.queue.output(s.task, acc);
    const std::string_view text = Text(n.item);
    size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32 && text[start] != 0)
        ++start;
    // firstWordEnd is the word's real end, so a long word is sent whole although the table lookup
    // compares only its first positions.
    const size_t end = static_cast<size_t>(n.firstWordEnd);
    std::string word(text.substr(start, end > start ? end - start : 0));
    if (mark == " ")
        word += " ";
    else if (!mark.empty())
        word += " " + mark;
    QueueText(s, word);
    if (!boundary.empty()) QueueText(s, " " + boundary);
}

void PhraseSentence(PhraseTask& s) {
    // The whole sentence is classified before anything is sent, because the sentence type and the
    // window both look ahead.
    for (dmor::ItemNode* n = s.queue.input.head; n != nullptr; n = n->next) {
        if (n->wordKind == kPassThrough) continue;
        if (n->item.kind == SYC_ALL_MOR_WORD) {
            const dpar::WordClass c =
                dpar::ClassifyWord(Text(n->item), dpar::kPunctuation, dpar::kWordClasses);
            n->wordKind = c.kind;
            n->firstWordEnd = c.firstWordEnd;
            n->index = c.index;
        } else {
            n->wordKind = 0;
        }
    }
    const SentenceType type = TypeOf(s);
    // Clears the ten positions before the first word, so that no word of the previous sentence
    // counts as its context.
    for (int k = 0; k < kCurrent; ++k) {
        s.classes[static_cast<size_t>(k)] = -1;
        s.punct[static_cast<size_t>(k)] = -1;
    }
    s.fill = kCurrent;
    int number = 0;
    while (dmor::ItemNode* n = s.queue.input.head) {
        if (n->wordKind == 1) {
            FillWindow(s, n);
            SendWord(s, *n, type, ++number);
            // Only now may the node go: FillWindow and SendWord both read it at the head of the
            // list.
            s.queue.recycle(s.task, s.queue.input.pop(), true);
            // Moves the current word to position 9; positions 10 to 20 are filled afresh for the
            // next word.
            for (int k = 0; k + 1 < kWindow; ++k) {
                s.classes[static_cast<size_t>(k)] = s.classes[static_cast<size_t>(k + 1)];
                s.punct[static_cast<size_t>(k)] = s.punct[static_cast<size_t>(k + 1)];
            }
            --s.fill;
        } else if (n->wordKind == 2 || n->item.kind == SYC_ALL_MOR_SEPR) {
            // Punctuation is not sent on itself; its effect is already in the boundaries.
            s.queue.recycle(s.task, s.queue.input.pop(), true);
        } else {
            // Other items move to the output between the words' items, which keeps their place in
            // the sentence.
            s.queue.out.append(s.queue.input.pop());
        }
    }
}

// Ends the sentence with `item`; false when the task was ended.
bool EndSentence(PhraseTask& s, SycItem& item) {
    PhraseSentence(s);
    // The ending item must not overtake the sentence's output, so it waits; with nothing to send
    // it is dealt with at once.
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

void BufferItem(PhraseTask& s, SycItem& it) {
    const bool german = s.voices.current();
    const bool ours = it.kind == SYC_ALL_MOR_WORD || it.kind == SYC_ALL_MOR_SEPR;
    // An item that needs no phrasing goes straight on only while both queues are empty; otherwise
    // it would overtake words still waiting.
    if ((!german || !ours) && s.queue.bothEmpty()) {
        SycPut(s.task, &it);
        return;
    }
    dmor::ItemNode* n = s.queue.take();
    if (n == nullptr) {
        // Without a node the item cannot be queued; it is released and dropped.
        SycRelease(s.task, &it);
        return;
    }
    if (!german) n->wordKind = kPassThrough;
    n->item = it;
    s.queue.input.append(n);
}

} // namespace

int PhraseOpen(SykTask* t, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(t, sizeof(PhraseTask), 0);
    if (block == nullptr) return 0;
    // Builds the state inside the block from SycOpen, which is why PhraseClose calls the
    // destructor by hand.
    PhraseTask& s = *new (block) PhraseTask;
    s.task = t;
    int index = 0;
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;)
        if (letter == 'd' && index + 1 < argc) s.debug = std::atoi(argv[index + 1]);
    s.voices.open(voiceFlags);
    s.active = 1;
    s.classes.fill(-1);
    s.punct.fill(-1);
    return 1;
}

int PhraseGo(SykTask* t) {
    PhraseTask& s = *State(t);
    // The voice callback sets the voice that BufferItem checks for each later item.
    return dmor::SentenceGo(
        t, SYC_SOURCE, s.queue, [&](SycItem& it) { return EndSentence(s, it); },
        [&](SycItem& it) { BufferItem(s, it); },
        [&](int32_t voice) { s.voices.voice = voice; });
}

int PhraseClose(SykTask* t) {
    if (PhraseTask* s = State(t)) {
        // The queue must be emptied while the state still exists: destructor next, memory last.
        s->queue.clear(t, true);
        s->~PhraseTask();
    }
    return SycFreePrivateData(t);
}

// A clear drops the queued items and returns 1; the window needs no reset, as PhraseSentence
// starts it afresh. A reset takes over the voice number only when it is not negative, and returns
// 0.
int PhraseInterrupt(SykTask* t, int kind, void* arg) {
    PhraseTask* s = State(t);
    if (s == nullptr) return 0;
    if (kind == SYC_INT_CLEAR) {
        s->queue.clear(t, true);
        return 1;
    }
    if (kind == SYC_INT_RESET && arg != nullptr && *static_cast<const int*>(arg) >= 0)
        s->voices.voice = *static_cast<const int*>(arg);
    return 0;
}

} // namespace ger
