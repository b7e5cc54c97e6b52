// The German prosody task dpro (see Dpro.h): open, the exec loop (dmor's
// scheme), cutting words into phonemes and syllables, accent
// normalisation, the durations and pitch contour of each syllable, and
// the phone and pause items.
//
// Per sentence:  reading --sentence end--> ProsodySentence: words cut
//   into syllables (a sentence of 500 syllables is sent and a new one
//   begun), then FinishSentence sends the phones into the output queue,
//   which goes out one item per turn while the ending item waits.
// The items of the sentence are worked off in order through a cursor
// (`head`): every item is either dropped or moved to the output queue
// exactly once.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dmor/GermanVoices.h"
#include "dmor/ItemQueue.h"
#include "dpar/ClassifyWord.h"
#include "dpar/PhraseTables.h"
#include "dpro/Dpro.h"
#include "dpro/PhoneEmitter.h"
#include "dpro/ProsodyCoder.h"
#include "dpro/WordCutter.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/german/prosody/DproTask.cpp"

namespace ger {

namespace {

constexpr int kNone = -1; // running pitch

struct ProsodyTask {
    SykTask* task = nullptr;
    dmor::GermanVoices voices;
    int32_t debug = 0;
    dmor::ItemQueue queue;
    std::unique_ptr<dpro::ProsodyCoder> coder;
    std::unique_ptr<dpro::ProsodySentence> sentence;
    std::unique_ptr<dpro::WordCutter> cutter;
    // The sentence's items while it is worked off.
    std::vector<dmor::ItemNode*> items;
    size_t head = 0;
};

ProsodyTask* State(SykTask* t) {
    return static_cast<ProsodyTask*>(SycGetPrivateData(t));
}

std::string_view Text(const SycItem& it) {
    if (it.data == nullptr) return {};
    const int n = it.length < 0 ? -it.length : it.length;
    return {reinterpret_cast<const char*>(it.data), static_cast<size_t>(n)};
}

bool IsTran(const dmor::ItemNode* n) {
    return n->item.kind == SYC_ALL_TRAN;
}
bool IsAccent(const dmor::ItemNode* n) {
    return n->item.kind == SYC_ALL_ACCNT;
}
// A word item: a transcription whose first character is not a blank.
bool IsWordItem(const dmor::ItemNode* n) {
    const std::string_view t = Text(n->item);
    return IsTran(n) && !t.empty() && t[0] != ' ';
}

void Drop(ProsodyTask& s, dmor::ItemNode* n) {
    s.queue.recycle(s.task, n, true);
}
void Move(ProsodyTask& s, dmor::ItemNode* n) {
    s.queue.out.append(n);
}

// --- phones

void EmitPhone(ProsodyTask& s, std::string_view code, int duration, int p0, int p1) {
    if (!dpro::IsVoiced(*s.coder->inventory, code)) p0 = p1 = 0;
    const std::vector<dpro::PhonePart> parts = dpro::CutPhone(code, duration, p0, p1);
    const std::vector<uint8_t> payload = dpro::PhonePayload(code, p0, parts);
    s.queue.outputText(s.task, SYC_PHO, reinterpret_cast<const char*>(payload.data()),
                       static_cast<int>(payload.size()));
}

void EmitPause(ProsodyTask& s, int value) {
    EmitPhone(s, ":", 10, 0, 0);
    SycItem sil;
    sil.kind = SYC_SIL;
    sil.value = static_cast<uint32_t>(value);
    s.queue.output(s.task, sil);
}

// --- the sentence's items

// Moves other items to the output queue up to the next item that `stop`
// accepts; `drop` says which of the passed items are dropped.
template <typename Stop, typename DropIt> void Pass(ProsodyTask& s, Stop stop, DropIt drop) {
    while (s.head < s.items.size() && !stop(s.items[s.head])) {
        dmor::ItemNode* n = s.items[s.head++];
        if (drop(n))
            Drop(s, n);
        else
            Move(s, n);
    }
}

// A question whose last accent is on its last syllable rises within it:
// its nucleus starts this low (per cent of the tree's start) and climbs
// this much above the tree's start, and again as much to the syllable's
// end (the nucleus alone carries the rise when no voiced phone follows).
constexpr int kLowStart = 85;
constexpr int kEndRise = 10;

// That syllable, or -1 when the sentence is no such question.
int FinalRiseSyllable(const dpro::ProsodySentence& y) {
    if (y.count == 0 || y.at(y.count - 1).after().substr(0, 1) != "?") return -1;
    int last = -1;
    for (int k = 0; k < y.count; ++k)
        if (y.at(k).accent >= 40) last = k;
    return last == y.count - 1 ? last : -1;
}

using Targets = std::array<int32_t, 5>;

// A yes/no question ends above its highest point, rising from its last
// accent on; a question with a question word falls after its last accent
// as a statement does (the tree lifts the end of both). Per cent of the
// sentence's peak the yes/no question ends on.
constexpr int kQuestionEnd = 115;
// A question word's question: its last accent's nucleus ends this low (per
// cent of its start).
constexpr int kWhFall = 85;
// An open last syllable rises within its nucleus alone: this much (per
// cent of its start).
constexpr int kOpenRise = 135;

void ShapeQuestionEnd(const dpro::ProsodySentence& y, std::vector<Targets>& t) {
    if (y.count == 0) return;
    const std::string_view end = y.at(y.count - 1).after().substr(0, 1);
    int last = -1;
    for (int k = 0; k < y.count; ++k)
        if (y.at(k).accent >= 40) last = k;
    if (last < 0) return;
    if (end == "%") {
        for (int k = last; k < y.count; ++k) {
            Targets& x = t[static_cast<size_t>(k)];
            if (k > last) x[0] = x[1] = std::min(x[1], t[static_cast<size_t>(k - 1)][4]);
            // the accented syllable falls within its nucleus
            x[3] = std::min(x[3], k == last ? x[1] * kWhFall / 100 : x[1]);
            x[4] = std::min(x[4], x[3] * 95 / 100);
        }
        return;
    }
    if (end != "?") return;
    int32_t peak = 0;
    for (const Targets& x : t)
        peak = std::max({peak, x[0], x[1], x[3], x[4]});
    const int32_t goal = peak * kQuestionEnd / 100;
    if (last == y.count - 1) {
        // FinalRiseSyllable's rise, carried on above the sentence's peak
        // through what follows the nucleus
        Targets& x = t[static_cast<size_t>(last)];
        x[4] = std::max(x[4], goal);
        const dpro::Syllable& syl = y.at(last);
        if (dpro::NucleusOf(syl) == syl.count - 1) x[3] = std::max(x[3], x[1] * kOpenRise / 100); // open
        return;
    }
    // From the accent's low end up to the goal, syllable by syllable, each
    // starting a step above the last (no leap within a short syllable).
    const int32_t from = t[static_cast<size_t>(last)][4];
    const int n = y.count - 1 - last;
    for (int i = 1; i <= n; ++i) {
        Targets& x = t[static_cast<size_t>(last + i)];
        const int32_t a = from + (goal - from) * i / (n + 1), b = from + (goal - from) * (i + 1) / (n + 1);
        x[0] = x[1] = std::max(x[1], a);
        // the last syllable's nucleus reaches the goal: what follows it
        // may be voiceless
        x[3] = std::max(x[3], i == n ? b : (a + b) / 2);
        x[4] = std::max(x[4], b);
    }
}

void EmitSentence(ProsodyTask& s) {
    dpro::ProsodySentence& y = *s.sentence;
    Pass(s, IsWordItem, IsAccent);
    for (int k = 0; k < y.count; ++k)
        y.at(k).pause = dpro::PauseAfter(y.at(k).after());
    int running = kNone;
    const int finalRise = FinalRiseSyllable(y);
    std::vector<Targets> targets(static_cast<size_t>(y.count));
    for (int k = 0; k < y.count; ++k) {
        dpro::Syllable& syl = y.at(k);
        std::array<int32_t, dpro::kDurationFeatures> df{};
        for (int j = 0; j < syl.count; ++j) {
            dpro::DurationFeatures(*s.coder->inventory, y, k, j, df);
            syl.duration[static_cast<size_t>(j)] = dpro::DurationTree(df);
        }
        dpro::Encoded pf{};
        dpro::EncodeInput(*s.coder, dpro::kPitchCoding, y, k, pf);
        Targets& t = targets[static_cast<size_t>(k)];
        t = dpro::PitchTree(pf);
        if (k == finalRise) {
            // the tree keeps a question's last syllable nearly level when it
            // carries the last accent: it starts low and rises within it
            const int32_t high = t[1];
            t[0] = t[1] = high * kLowStart / 100;
            t[3] = std::max(t[3], high + high * kEndRise / 100);
            t[4] = std::max(t[4], t[3] + t[3] * kEndRise / 100);
        }
    }
    ShapeQuestionEnd(y, targets);
    for (int k = 0; k < y.count; ++k) {
        dpro::Syllable& syl = y.at(k);
        const Targets& t = targets[static_cast<size_t>(k)];
        const int nucleus = dpro::NucleusOf(syl);
        int T1 = 0, T2 = 0, T = 0;
        for (int j = 0; j < syl.count; ++j) {
            T += syl.duration[static_cast<size_t>(j)];
            if (j < nucleus) T1 = T;
            if (j <= nucleus) T2 = T;
        }
        if (running == kNone) running = t[0];
        int c = 0;
        for (int j = 0; j < syl.count; ++j) {
            const int d = syl.duration[static_cast<size_t>(j)];
            c += d;
            const int end = j < nucleus    ? dpro::Interp(0, T1, t[0], t[1], c)
                            : j == nucleus ? t[3]
                                           : dpro::Interp(T2, T, t[3], t[4], c);
            if (syl.code(j) == "ts") {
                EmitPhone(s, "t.", d / 2, running, end);
                EmitPhone(s, "s.", d / 2, running, end);
            } else {
                EmitPhone(s, syl.code(j), d, running, end);
            }
            running = end;
        }
        if (syl.after() != "-") {
            if (s.head < s.items.size() && IsWordItem(s.items[s.head])) {
                Drop(s, s.items[s.head++]);
            } else {
                SycMessage(SYC_FONCTION, "internal error: word transcription item expected\n");
            }
            Pass(s, IsTran, IsAccent);
        }
        if (syl.pause > 0) {
            EmitPause(s, syl.pause);
            running = kNone;
        }
        Pass(s, IsWordItem, [](const dmor::ItemNode* n) { return IsTran(n) || IsAccent(n); });
    }
}

void FinishSentence(ProsodyTask& s) {
    dpro::CloseSentence(*s.sentence);
    EmitSentence(s);
    s.sentence->count = 0;
}

void ProsodySentence(ProsodyTask& s) {
    s.items.clear();
    while (dmor::ItemNode* n = s.queue.input.pop())
        s.items.push_back(n);
    s.head = 0;
    s.sentence->count = 0;
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (i < s.head) i = s.head; // a cut sentence has worked these off
        if (i >= s.items.size()) break;
        const dmor::ItemNode* n = s.items[i];
        if (IsTran(n)) {
            const dpar::WordClass c =
                dpar::ClassifyWord(Text(n->item), dpar::kBoundarySymbols, dpar::kClassMarks);
            if (c.kind == 1) {
                std::string_view t = Text(n->item);
                s.cutter->addWord(t.substr(0, static_cast<size_t>(c.firstWordEnd)));
            } else if (s.sentence->count > 0) {
                s.sentence->at(s.sentence->count - 1).setBoundary(dpar::kBoundarySymbols[static_cast<size_t>(c.index)]);
            }
        } else if (IsAccent(n)) {
            s.cutter->setAccent(static_cast<int32_t>(n->item.value));
        }
    }
    if (s.sentence->count > 0) FinishSentence(s);
    while (s.head < s.items.size()) {
        dmor::ItemNode* n = s.items[s.head++];
        if (IsTran(n)) {
            SycMessage(SYC_FONCTION, "internal error: not all word or boundary items treated\n");
            Drop(s, n);
        } else if (IsAccent(n)) {
            Drop(s, n);
        } else {
            Move(s, n);
        }
    }
    s.items.clear();
}

bool EndSentence(ProsodyTask& s, SycItem& item) {
    ProsodySentence(s);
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

void BufferItem(ProsodyTask& s, SycItem& it) {
    if (!s.voices.current() || ((it.kind != SYC_ALL_TRAN && it.kind != SYC_ALL_ACCNT) &&
                                s.queue.bothEmpty())) {
        SycPut(s.task, &it);
        return;
    }
    dmor::ItemNode* n = s.queue.take();
    if (n == nullptr) {
        SycRelease(s.task, &it);
        return;
    }
    n->item = it;
    s.queue.input.append(n);
}

void Release(ProsodyTask& s) {
    s.queue.clear(s.task, true);
    s.cutter->reset();
    s.sentence->count = 0;
}

} // namespace

int ProsodyOpen(SykTask* t, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(t, sizeof(ProsodyTask), 0);
    if (block == nullptr) return 0;
    ProsodyTask& s = *new (block) ProsodyTask;
    s.task = t;
    int index = 0;
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;)
        if (letter == 'd' && index + 1 < argc) s.debug = std::atoi(argv[index + 1]);
    s.voices.open(voiceFlags);
    s.coder = dpro::NewProsodyCoder();
    s.sentence.reset(new (std::nothrow) dpro::ProsodySentence);
    if (s.coder && s.sentence)
        s.cutter.reset(new (std::nothrow) dpro::WordCutter(*s.coder->inventory, *s.sentence, [&s] {
            SYC_WHERE(s.task);
            SycMessage(SYC_ATTENTION,
                       "this is a very long sentence; the prosody might be of lower quality\n");
            FinishSentence(s);
        }));
    if (!s.coder || !s.sentence || !s.cutter) {
        s.~ProsodyTask();
        SycFreePrivateData(t);
        return 0;
    }
    return 1;
}

int ProsodyGo(SykTask* t) {
    ProsodyTask& s = *State(t);
    return dmor::SentenceGo(
        t, SYC_SOURCE, s.queue, [&](SycItem& it) { return EndSentence(s, it); },
        [&](SycItem& it) { BufferItem(s, it); },
        [&](int32_t voice) { s.voices.voice = voice; });
}

int ProsodyClose(SykTask* t) {
    if (ProsodyTask* s = State(t)) {
        Release(*s);
        s->~ProsodyTask();
    }
    return SycFreePrivateData(t);
}

int ProsodyInterrupt(SykTask* t, int kind, void* arg) {
    ProsodyTask* s = State(t);
    if (s == nullptr) return 0;
    if (kind == SYC_INT_CLEAR) {
        Release(*s);
        return 1;
    }
    if (kind == SYC_INT_RESET) {
        Release(*s);
        if (arg != nullptr && *static_cast<const int*>(arg) >= 0)
            s->voices.voice = *static_cast<const int*>(arg);
        return 1;
    }
    return 0;
}

} // namespace ger
