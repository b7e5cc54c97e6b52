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
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/german/prosody/DproTask.cpp"

namespace ger {

namespace {

constexpr int kBufferMax = 16;
constexpr int kNone = -1; // running pitch

struct BufferedPhoneme {
    char code[4] = {};
    int32_t stress = 0;
    int32_t cls = 0; // 1 other, 2 voiced, 3 syllabic; negative before a syllable boundary
};

struct ProsodyTask {
    SykTask* task = nullptr;
    dmor::GermanVoices voices;
    int32_t debug = 0;
    dmor::ItemQueue queue;
    std::unique_ptr<dpro::ProsodyCoder> coder;
    int32_t lastAccent = 0;
    std::array<BufferedPhoneme, kBufferMax> buffer{};
    int count = 0, split = 0;
    std::unique_ptr<dpro::ProsodySentence> sentence;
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

void EmitSentence(ProsodyTask& s) {
    dpro::ProsodySentence& y = *s.sentence;
    Pass(s, IsWordItem, IsAccent);
    for (int k = 0; k < y.count; ++k) {
        const char c = y.at(k).after().empty() ? 0 : y.at(k).after()[0];
        y.at(k).pause = std::strchr("%*.?", c) != nullptr && c != 0   ? 500
                        : std::strchr("&+,:;", c) != nullptr && c != 0 ? 200
                                                                       : 0;
    }
    int running = kNone;
    for (int k = 0; k < y.count; ++k) {
        dpro::Syllable& syl = y.at(k);
        std::array<int32_t, dpro::kDurationFeatures> df{};
        for (int j = 0; j < syl.count; ++j) {
            dpro::DurationFeatures(*s.coder->inventory, y, k, j, df);
            syl.duration[static_cast<size_t>(j)] = dpro::DurationTree(df);
        }
        dpro::Encoded pf{};
        dpro::EncodeInput(*s.coder, dpro::kPitchCoding, y, k, pf);
        const std::array<int32_t, 5> t = dpro::PitchTree(pf);
        int nucleus = -1;
        for (int j = 0; j < syl.count; ++j)
            if (syl.cls[static_cast<size_t>(j)] == 'n') nucleus = j;
        if (nucleus < 0) nucleus = syl.count / 2;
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
    dpro::ProsodySentence& y = *s.sentence;
    if (y.count > 0 && y.count < dpro::kSyllablesMax) {
        dpro::Syllable& last = y.at(y.count - 1);
        const char c = last.after().empty() ? 0 : last.after()[0];
        if (c == 0 || std::strchr(".?%)", c) == nullptr) last.setBoundary(".");
    }
    dpro::NormaliseAccents(y);
    EmitSentence(s);
    y.count = 0;
}

// --- cutting words

int FindSplit(const ProsodyTask& s) {
    int c1 = -1;
    for (int i = 0; i < s.count; ++i) {
        const int cls = s.buffer[static_cast<size_t>(i)].cls;
        const bool syllabic = cls == 3 || cls == -3;
        if (syllabic && c1 >= 0) {
            const int g = i - c1;
            return g <= 2 ? c1 + 1 : g <= 4 ? c1 + 2 : g == 5 ? c1 + 3 : g == 6 ? c1 + 4 : (c1 + i) / 2 + 1;
        }
        if (cls < 0) return i + 1;
        if (syllabic) c1 = i;
    }
    return 0;
}

void RemoveSplit(ProsodyTask& s) {
    if (s.split <= 0) return;
    const int n = s.split < s.count ? s.split : s.count;
    for (int i = n; i < s.count; ++i)
        s.buffer[static_cast<size_t>(i - n)] = s.buffer[static_cast<size_t>(i)];
    s.count -= n;
    s.split = 0;
}

void AddSyllable(ProsodyTask& s) {
    dpro::ProsodySentence& y = *s.sentence;
    if (y.count >= dpro::kSyllablesMax) {
        SYC_WHERE(s.task);
        SycMessage(SYC_ATTENTION,
                   "this is a very long sentence; the prosody might be of lower quality\n");
        FinishSentence(s);
    }
    dpro::Syllable& syl = y.at(y.count);
    syl = dpro::Syllable{};
    const int n = s.split < s.count ? s.split : s.count;
    for (int i = 0; i < n && i < dpro::kSyllablePhonemes; ++i) {
        const BufferedPhoneme& p = s.buffer[static_cast<size_t>(i)];
        std::memcpy(syl.codes[static_cast<size_t>(i)].data(), p.code, 4);
        const int cls = std::abs(p.cls);
        syl.cls[static_cast<size_t>(i)] = cls == 3 ? 'n' : cls == 2 ? 'v' : 'u';
        if (p.stress > 0) syl.accent = p.stress;
        syl.count = i + 1;
    }
    syl.setBoundary("-");
    ++y.count;
}

void AddPhoneme(ProsodyTask& s, std::string_view code, int stress) {
    RemoveSplit(s);
    if (code == "-") {
        if (s.count > 0 && s.buffer[static_cast<size_t>(s.count - 1)].cls > 0)
            s.buffer[static_cast<size_t>(s.count - 1)].cls = -s.buffer[static_cast<size_t>(s.count - 1)].cls;
    } else if (s.count < kBufferMax) {
        BufferedPhoneme& p = s.buffer[static_cast<size_t>(s.count++)];
        std::memset(p.code, 0, sizeof p.code);
        std::memcpy(p.code, code.data(), code.size() < 3 ? code.size() : 3);
        p.stress = stress;
        const dpro::PhonemeInventory& inv = *s.coder->inventory;
        p.cls = dpro::IsSyllabic(inv, code) ? 3 : dpro::IsVoiced(inv, code) ? 2 : 1;
    }
    if (s.count > 0 && (s.buffer[static_cast<size_t>(s.count - 1)].cls == 3 || s.count == kBufferMax)) {
        s.split = FindSplit(s);
        if (s.split == 0 && s.count == kBufferMax) s.split = kBufferMax;
        if (s.split > dpro::kSyllablePhonemes) s.split = dpro::kSyllablePhonemes;
    }
}

void AddWord(ProsodyTask& s, std::string_view word) {
    s.count = s.split = 0;
    enum { kNoStress, kMain, kSecondary } mark = kNoStress;
    for (size_t i = 0; i < word.size();) {
        std::string_view code;
        if (i + 2 < word.size() && word[i + 2] == '"') {
            code = word.substr(i, 2);
            i += 3;
        } else {
            const char c = word[i];
            code = word.substr(i, 1);
            ++i;
            if (c == '\'') continue;
            if (c == '^') {
                mark = kMain;
                continue;
            }
            if (c == ',') {
                mark = kSecondary;
                continue;
            }
        }
        int stress = 0;
        if (mark == kMain) {
            stress = s.lastAccent;
            s.lastAccent = 1;
        } else if (mark == kSecondary) {
            stress = 1;
        }
        AddPhoneme(s, code, stress);
        if (s.split > 0) AddSyllable(s);
        mark = kNoStress;
    }
    for (;;) {
        RemoveSplit(s);
        s.split = FindSplit(s);
        if (s.split == 0) s.split = s.count;
        if (s.split > dpro::kSyllablePhonemes) s.split = dpro::kSyllablePhonemes;
        if (s.split <= 0) break;
        AddSyllable(s);
    }
    if (s.sentence->count > 0) s.sentence->at(s.sentence->count - 1).setBoundary("|");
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
                AddWord(s, t.substr(0, static_cast<size_t>(c.firstWordEnd)));
            } else if (s.sentence->count > 0) {
                s.sentence->at(s.sentence->count - 1).setBoundary(dpar::kBoundarySymbols[static_cast<size_t>(c.index)]);
            }
        } else if (IsAccent(n)) {
            s.lastAccent = static_cast<int32_t>(n->item.value);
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
    s.count = s.split = 0;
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
    if (!s.coder || !s.sentence) {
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
