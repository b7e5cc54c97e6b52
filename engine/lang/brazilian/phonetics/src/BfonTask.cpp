// The Brazilian phonetic conversion task bfon (see Bfon.h). Its private
// block holds a pointer to the task state, made at open and deleted at
// close. Runs on the synthesis thread through row 26 of the module table.
#include "brazilian/Bfon.h"

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "brazilian/BrzHlp.h"
#include "brazilian/BrzTranscriber.h"
#include "syk/SycMessage.h"

namespace brz {
namespace {

// Buffers a Brazilian voice's sentence and replays it in input order once its words are
// transcribed. BfonExec pulls items and gives them to bfon_handle_item, which puts them straight
// through, lets collect store them, or calls end_sentence when a closing item arrives. Words go to
// one list and other items to another, while a list of slots records how the two interleave. The
// methods reach this shared state through the pointer in the task's private block, so BfonInit
// must succeed before items are handled. Interruption and close empty the same lists through
// clear_sentence.
constexpr const char* kWhereExec = "lang/brazilian/fonprocess";
constexpr int kBrazilian = 10;

struct BfonState {
    int32_t voice = -1;
    std::array<bool, MAX_SYC_VOX> brazilian{};
    // Cached result of flag_of for the current voice; recompute it whenever the voice or its flag
    // changes.
    bool active = false;
    std::vector<BrzWordEntry> words;
    std::vector<SycItem> held;
    // The -1 entries match `words` in order, so their number must equal the size of `words`.
    std::vector<int> slots; // index in `held`, or -1 for the next word
};

BfonState* state_of(SykTask* task) {
    void* block = task->privateData;
    return block ? *static_cast<BfonState**>(block) : nullptr;
}

bool flag_of(const BfonState& s, int voice) {
    return voice >= 0 && voice < MAX_SYC_VOX && s.brazilian[static_cast<size_t>(voice)];
}

// Drops the sentence unsent. A negative length marks data that has to be released here before the
// list forgets it.
void clear_sentence(SykTask* task, BfonState& s) {
    for (SycItem& it : s.held)
        if (it.length < 0 && it.data) SycRelease(task, &it);
    s.held.clear();
    s.slots.clear();
    s.words.clear();
}

// Pushes the slot and the item together, or neither when a limit is reached; the caller detects a
// drop by the unchanged size of `held`.
void hold(BfonState& s, const SycItem& item) {
    if (static_cast<int>(s.slots.size()) >= BFON_SLOTS_MAX ||
        static_cast<int>(s.held.size()) >= BFON_HELD_MAX)
        return; // dropped
    s.slots.push_back(static_cast<int>(s.held.size()));
    s.held.push_back(item);
}

std::string joined(const std::vector<std::string>& ph) {
    std::string out;
    for (const std::string& p : ph)
        out += p + " ";
    if (!out.empty()) out.pop_back();
    return out;
}

std::string joined_syllables(const std::vector<std::vector<std::string>>& syl) {
    std::string out;
    for (const auto& s : syl) {
        for (const std::string& p : s)
            out += p + " ";
        out += "- ";
    }
    // The last syllable leaves a trailing " - " of three characters: "kk aa - zz 'AA - " becomes
    // "kk aa - zz 'AA". An empty list stays empty.
    if (out.size() >= 3) out.erase(out.size() - 3);
    return out;
}

bool put_word(SykTask* task, const BrzWordEntry& w) {
    SycItem rec;
    rec.kind = SYC_BRZ_HLP;
    rec.length = BRZ_HLP_SIZE;
    if (SycTake(task, &rec) < 0) return false;
    BrzClearRecord(rec.data);
    BrzSetField(rec.data, BRZ_HLP_WORD, BRZ_HLP_WORD_SIZE, w.text.c_str());
    BrzSetField(rec.data, BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE, joined(w.phonemes).c_str());
    BrzSetField(rec.data, BRZ_HLP_SYLLABLES, BRZ_HLP_SYLLABLES_SIZE,
                joined_syllables(w.syllables).c_str());
    rec.data[BRZ_HLP_STRESS] = static_cast<uint8_t>(w.stressPos);
    rec.data[BRZ_HLP_GRAM_CLASS] = static_cast<uint8_t>(w.gramClass);
    SycPut(task, &rec);
    return true;
}

// Transcribes and sends the sentence; false after a failed run.
bool end_sentence(SykTask* task, BfonState& s) {
    // A sentence without words skips the transcriber, but its held items are still sent below.
    if (!s.words.empty() && TranscribeWords(s.words) != 0) {
        SycMessageWhere(task, kWhereExec, 212);
        SycMessage(SYC_PERTE_CANAL, "ERREUR fonprocess\n");
        clear_sentence(task, s);
        SykExit(task, BFON_EXIT_FAILED);
        return false;
    }
    size_t word = 0;
    for (int slot : s.slots) {
        if (slot >= 0) {
            SycPut(task, &s.held[static_cast<size_t>(slot)]);
            // The entry is blanked once put, so that a later release of the list cannot touch the
            // same data again.
            s.held[static_cast<size_t>(slot)] = SycItem{};
            continue;
        }
        SykSegmentEnd(task);
        // Words are taken in the order collect stored them, one for each -1 slot.
        if (word < s.words.size()) put_word(task, s.words[word++]);
    }
    s.held.clear();
    s.slots.clear();
    s.words.clear();
    return true;
}

void collect(SykTask* task, BfonState& s, SycItem& item) {
    // Owned data carries its size negated, hence the sign change before the size test.
    if (item.kind == SYC_BRZ_HLP && item.data && -item.length == BRZ_HLP_SIZE) {
        // An empty phoneme field means the word still needs transcribing. Its fields are copied
        // out and the record released, because put_word builds a new one. A filled field marks an
        // exception word, which is reformatted and held like any other item.
        if (item.data[BRZ_HLP_PHONEMES] == 0) {
            if (static_cast<int>(s.slots.size()) < BFON_SLOTS_MAX) {
                BrzWordEntry w;
                w.text = BrzGetField(item.data, BRZ_HLP_WORD, BRZ_HLP_WORD_SIZE);
                w.gramClass = item.data[BRZ_HLP_GRAM_CLASS];
                w.stressPos = item.data[BRZ_HLP_STRESS];
                s.words.push_back(std::move(w));
                s.slots.push_back(-1);
            }
            SycRelease(task, &item);
            return;
        }
        BfonReformatException(item.data);
    }
    const size_t before = s.held.size();
    hold(s, item);
    // An unchanged size means hold refused the item, so its data must be released here or it would
    // leak.
    if (s.held.size() == before && item.length < 0 && item.data) SycRelease(task, &item);
}

} // namespace

// Reads the phoneme text in pairs of characters and builds the syllable text first, then derives
// the phoneme text from it by leaving out the hyphens. The pairs "kk", "* ", "aa", "- ", "zz",
// "aa" give the syllables "kk 'aa - zz aa" and the phonemes "kk 'aa zz aa".
void BfonReformatException(uint8_t* record) {
    const std::string text = BrzGetField(record, BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE);
    std::string syl;
    for (size_t i = 0; i < text.size(); i += 2) {
        const char a = text[i];
        // An odd last character is paired with a space, which keeps the three-character step of
        // the second loop valid.
        const char b = i + 1 < text.size() ? text[i + 1] : ' ';
        if (a == '\'' || a == '*') {
            syl += '\'';
            record[BRZ_HLP_STRESS] = 1;
        } else if (a == '-' || a == '.') {
            syl += '-';
            syl += b;
        } else {
            syl += a;
            syl += b;
            syl += ' ';
        }
    }
    std::string ph;
    // The steps mirror what the first loop wrote: one character for a stress mark, two for a
    // hyphen and its companion, three for a phoneme with its space.
    for (size_t i = 0; i < syl.size();) {
        if (syl[i] == '\'') {
            ph += '\'';
            ++i;
        } else if (syl[i] == '-') {
            i += 2;
        } else {
            ph.append(syl, i, 3);
            i += 3;
        }
    }
    if (!ph.empty() && ph.back() == ' ') ph.pop_back();
    if (!syl.empty() && syl.back() == ' ') syl.pop_back();
    BrzSetField(record, BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE, ph.c_str());
    BrzSetField(record, BRZ_HLP_SYLLABLES, BRZ_HLP_SYLLABLES_SIZE, syl.c_str());
    if (record[BRZ_HLP_GRAM_CLASS] == 0) record[BRZ_HLP_GRAM_CLASS] = BRZ_NO_CLASS;
}

void bfon_set_voice_flag(SykTask* task, int voice, bool brazilian) {
    BfonState* s = state_of(task);
    if (!s || voice < 0 || voice >= MAX_SYC_VOX) return;
    s->brazilian[static_cast<size_t>(voice)] = brazilian;
    s->active = flag_of(*s, s->voice);
}

int BfonInit(SykTask* task, const uint8_t* voiceFlags, int, char**, void*) {
    // The block holds just a pointer, since BfonState has vectors and needs real construction and
    // deletion.
    void* block = SycOpen(task, sizeof(BfonState*), 0);
    if (!block) return 0;
    BfonState* s = new (std::nothrow) BfonState;
    if (!s) {
        SycFreePrivateData(task);
        return 0;
    }
    *static_cast<BfonState**>(block) = s;
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        const int flag = voiceFlags ? voiceFlags[v] : 0;
        SycVoice rec;
        s->brazilian[static_cast<size_t>(v)] = flag >= 1 && flag <= 3 && v < VoiceCount() &&
                                               VoiceRecord(v, &rec) && rec.language == kBrazilian;
        // The first voice flagged 1 becomes the current one, whatever its language; without one,
        // VoiceFind supplies the default below.
        if (flag == 1 && s->voice < 0) s->voice = v;
    }
    if (s->voice < 0) s->voice = VoiceFind(nullptr);
    s->active = flag_of(*s, s->voice);
    return 1;
}

int BfonClose(SykTask* task) {
    if (BfonState* s = state_of(task)) {
        // Held data must go back through the task before the state that lists it is deleted.
        clear_sentence(task, *s);
        delete s;
    }
    return SycFreePrivateData(task);
}

int BfonIntr(SykTask* task, int kind, void* arg) {
    BfonState* s = state_of(task);
    if (SycMasterTraceLevel() > 7) {
        SycMessageWhere(task, "lang/brazilian/fonintr", 23);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_CLEAR   ? "SYC_INT_CLEAR"
                   : kind == SYC_INT_RESET ? "SYC_INT_RESET"
                                           : "non traitee");
    }
    if (!s || (kind != SYC_INT_CLEAR && kind != SYC_INT_RESET)) return 0;
    clear_sentence(task, *s);
    // A reset may also name a new voice through `arg`; a null pointer or a negative number keeps
    // the current one.
    if (kind == SYC_INT_RESET && arg) {
        const int voice = *static_cast<int*>(arg);
        if (voice >= 0) {
            s->voice = voice;
            s->active = flag_of(*s, voice);
        }
    }
    return s->active ? 1 : 0;
}

void bfon_handle_item(SykTask* task, SycItem& item) {
    BfonState& s = *state_of(task);
    switch (item.kind) {
    case SYC_NULL:
        SykNullSeen(task);
        return;
    case SYC_VOX:
        // The pending sentence belongs to the old voice, so it is sent before the voice changes.
        if (!end_sentence(task, s)) return;
        s.voice = static_cast<int32_t>(item.value);
        s.active = flag_of(s, s.voice);
        SycPut(task, &item);
        SykSegmentEnd(task);
        return;
    case SYC_SGM:
        // The mark sits in the upper 16 bits: 48 << 16 ends the sentence, while 47 << 16 is
        // treated as an ordinary item.
        if (static_cast<int16_t>(item.value >> 16) < 48) break;
        [[fallthrough]];
    case SYC_FLUSH:
    case SYC_NIP:
        if (!end_sentence(task, s)) return;
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        SycPut(task, &item);
        SykSegmentEnd(task);
        return;
    case SYC_FIN:
        if (!end_sentence(task, s)) return;
        SykExit(task, static_cast<int>(item.value));
        return;
    default:
        break;
    }
    // This comes before collect because a held item outlives this call.
    if (item.length != 0 && item.data == nullptr && SycKeep(task, &item) < 0) {
        SycMessageWhere(task, kWhereExec, 168);
        SycMessage(SYC_PERTE_CANAL, "ERREUR SycKeep\n");
        SykExit(task, BFON_EXIT_FAILED);
        return;
    }
    if (s.active)
        collect(task, s, item);
    else
        SycPut(task, &item);
}

int BfonExec(SykTask* task) {
    for (;;) {
        switch (SykGo(task)) {
        case SYK_GO_READ: {
            SycItem item = SycGet(task);
            bfon_handle_item(task, item);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(task);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(task);
        default:
            SycMessageWhere(task, kWhereExec, 132);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            // SykExit does not end this loop; it runs on until SykGo answers SYK_GO_LEAVE.
            SykExit(task, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

} // namespace brz
