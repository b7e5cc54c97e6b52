// The prosody task epro (see Epro.h): global load of the two duration
// models, init, the stages, the output slices with their marks, close and
// interrupt. The stock and the go loop are the shared sentence stock's
// (etag/SentenceStock.h) with this task's hooks.
#include "epro/Epro.h"

#include <new>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "english/Lngst.h"
#include "epro/ConnectedSpeech.h"
#include "epro/PhoneOutput.h"
#include "epro/Phrasing.h"
#include "epro/PitchContour.h"
#include "epro/Prominence.h"
#include "epro/ToBITrace.h"
#include "epro/TrainedTrees.h"
#include "etag/SentenceStock.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {
namespace {

constexpr const char* kWhere = "PROSODY/SYC_PRO";
constexpr const char* kDataDir = "/usr/local/lib/synth/english/data";
constexpr int MARK_SYLLABLE = 10, MARK_STRESS = 16, MARK_WORD = 20;

// Filled by EproGlobalInit() and shared by the tasks. Contexts keep pointers into this array, so
// its elements must stay where they are.
DurationModel gModels[2]; // British, American

ProContext* context_of(SykTask* task) {
    return static_cast<ProContext*>(SycGetPrivateData(task));
}

// Finds the model file, has it loaded into static data and decodes it from there into out. A name
// from the resources takes precedence over the fallback name. The entry's handle is the offset of
// the block, and 0 counts as not loaded. A failure at one of these steps is reported and returned
// as false.
bool load_model(const char* variant, const char* fallback, DurationModel& out) {
    SycMessage(SYC_TRACE, "\t%s durations:\t", variant);
    const char* named = GetResource(nullptr, "Syc", "English", "Prosody", "Duration", variant, nullptr);
    const char* name = named && named[0] ? named : fallback;
    char dir[SYC_PATH_MAX] = {};
    GetResource(dir, nullptr);
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kDataDir, nullptr);
    if (!e) {
        SycMessage(SYC_INTERVENTION, "\n%s (%d): cannot load duration parameters from \"%s\"\n", kWhere, __LINE__,
                   name);
        return false;
    }
    SycMessage(SYC_TRACE, "%s\n", e.name());
    if (!SycLoadStad(load_duration_model, SYC_ZONE_EXEC, e, nullptr)) {
        SycMessage(SYC_INTERVENTION, "%s (%d): cannot load duration parameters from \"%s\"\n", kWhere, __LINE__,
                   e.name());
        return false;
    }
    if (e.state() != SYC_STAD_LOADED || e.handle() == 0 || !install_duration_model(SYC_ZONE_EXEC, e.handle(), out)) {
        SycMessage(SYC_INTERVENTION, "%s (%d): no duration parameters loaded into static data\n", kWhere, __LINE__);
        return false;
    }
    return true;
}

// The trained trees: without the file the compiled-in fallback speaks (a
// flat melody), so its absence is said but does not stop the engine; a
// damaged file does.
bool load_trees() {
    // Done before the search, so that a missing file leads to the fallback and not to trees from
    // an earlier load.
    forget_trained_trees();
    SycMessage(SYC_TRACE, "\tTrained trees:\t");
    const char* named = GetResource(nullptr, "Syc", "English", "Prosody", "Trees", nullptr);
    const char* name = named && named[0] ? named : "english_prosody.trees";
    char dir[SYC_PATH_MAX] = {};
    GetResource(dir, nullptr);
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kDataDir, nullptr);
    if (!e) {
        SycMessage(SYC_TRACE, "none (\"%s\" not found): the fallback F0 tree\n", name);
        return true;
    }
    SycMessage(SYC_TRACE, "%s\n", e.name());
    if (!SycLoadStad(load_trained_trees, SYC_ZONE_EXEC, e, nullptr) || e.state() != SYC_STAD_LOADED ||
        !install_trained_trees(SYC_ZONE_EXEC, e.handle())) {
        SycMessage(SYC_INTERVENTION, "%s (%d): cannot load the trained trees from \"%s\"\n", kWhere, __LINE__,
                   e.name());
        return false;
    }
    return true;
}

// Packs the mark number into the upper 16 bits and its value into the lower 16: mark 20 with value
// 3 gives 0x00140003. A counter above 65535 wraps to its low 16 bits.
void write_mark(SykTask* task, int number, int value) {
    SycItem m;
    m.kind = SYC_SGM;
    m.length = 0;
    m.value = (static_cast<uint32_t>(number) << 16) | (static_cast<uint32_t>(value) & 0xFFFFu);
    SycPut(task, &m);
}

// The phone items of one phoneme with the marks around it; the items
// written, and whether it closed a word.
int write_phoneme(SykTask* task, ProContext* c, int ph, bool first, bool last, bool& closesWord) {
    const Sentence& s = c->sentence;
    const Phoneme& p = s.phonemes[static_cast<size_t>(ph)];
    closesWord = false;
    // A phoneme may belong to no syllable, and a syllable to no word; the null pointers then
    // switch off the tests below, and such a phoneme gets no marks.
    const Syllable* syl = p.syllable >= 0 ? &s.syllables[static_cast<size_t>(p.syllable)] : nullptr;
    const Word* word = syl && syl->word >= 0 ? &s.words[static_cast<size_t>(syl->word)] : nullptr;
    const bool opensSyllable = syl && !syl->phonemes.empty() && syl->phonemes.front() == ph;
    const bool closesSyllable = syl && !syl->phonemes.empty() && syl->phonemes.back() == ph;
    const bool firstOfWord = word && !word->syllables.empty() && word->syllables.front() == p.syllable;
    const bool lastOfWord = word && !word->syllables.empty() && word->syllables.back() == p.syllable;
    // The mark that closes a word also opens the next, so the opening mark is left out while
    // closedWord is set. Two words, the first of two syllables, give word 1, syllable 1, word 2,
    // word 3. The flag is kept in the context because the next word may begin in a later slice.
    if (c->marks && opensSyllable && !c->closedWord) {
        if (firstOfWord)
            write_mark(task, MARK_WORD, ++c->wordMarkCount);
        else
            write_mark(task, MARK_SYLLABLE, ++c->syllableMarkCount);
    }
    std::vector<OutItem>& items = c->outItems;
    phoneme_items(p, first, last, c->prosodyKind, items);
    for (const OutItem& it : items) {
        SycItem out;
        out.kind = static_cast<int16_t>(it.kind);
        // A silence carries its number in value; other items point into the payload held in
        // outItems, which must stay unchanged until SycPut() has returned.
        if (it.kind == SYC_SIL) {
            out.value = it.value;
        } else {
            out.length = static_cast<int16_t>(it.payload.size());
            out.data = const_cast<uint8_t*>(it.payload.data());
        }
        SycPut(task, &out);
    }
    c->closedWord = false;
    // closesWord is set whether or not marks are on, and tells the caller that a slice may end
    // here. closedWord records that a closing word mark was really written.
    if (closesSyllable && lastOfWord) closesWord = true;
    // The closing marks follow the phoneme's items, with the stress mark in front of the word
    // mark. A syllable with stress 0 gets no stress mark.
    if (c->marks && closesSyllable) {
        if (syl->lexStress != 0) write_mark(task, MARK_STRESS, syl->lexStress);
        if (lastOfWord) {
            write_mark(task, MARK_WORD, ++c->wordMarkCount);
            c->closedWord = true;
        }
    }
    return static_cast<int>(items.size());
}

// The end of a sentence's output: everything back to empty.
void reset_sentence(ProContext* c) {
    // The cells are cleared while ringCount and ringStart still describe them; both are zeroed
    // afterwards.
    for (int i = 0; i < c->ringCount; ++i)
        cell_clear(stock_cell(c, i));
    c->ringCount = c->ringStart = 0;
    c->sentence.clear();
    c->cursor = 0;
    c->closedWord = false;
    c->stage = 0;
    c->heldNext = c->heldCount = 0;
    c->syllableMarkCount = c->wordMarkCount = 0;
    c->flush = 0;
}

} // namespace

const DurationModel& epro_model(bool american) {
    return gModels[american ? 1 : 0];
}

// Drops the sentence in progress and its output position. Unlike reset_sentence(), it leaves the
// ring cells, the held counters and the flush flag as they are.
void stock_clear_pending(ProContext* c) {
    c->stage = 0;
    c->sentence.clear();
    c->cursor = 0;
    c->closedWord = false;
    c->syllableMarkCount = c->wordMarkCount = 0;
}

// Copies the voice's properties from the tables in the context. A number out of range is still
// stored in voice, but gets fixed defaults: not English, sex 1, country 0, prosody kind 2. A
// country other than COUNTRY_AMERICAN uses the British durations.
void stock_set_voice(ProContext* c, int voice) {
    c->voice = voice;
    const bool in = voice >= 0 && voice < EPRO_VOICES;
    const size_t v = in ? static_cast<size_t>(voice) : 0;
    c->english = in ? c->voiceIsEnglish[v] : 0;
    c->sex = in ? c->voiceSex[v] : 1;
    c->country = in ? c->voiceCountry[v] : 0;
    c->prosodyKind = in ? c->voiceProsodyKind[v] : 2;
    c->durationModel = &gModels[c->country == COUNTRY_AMERICAN ? 1 : 0];
}

// Sends one held item and empties its place, so that it is not sent twice. A voice change takes
// effect here, when its turn in the output comes. A voice item, a flush or an empty segment mark
// numbered above 55 also clears the recency record that read_sentence() is given; the marks
// written by this task (10, 16, 20) lie below that limit.
void stock_output_held(SykTask* task, ProContext* c, SycItem& item) {
    const bool clears = item.kind == SYC_VOX || item.kind == SYC_FLUSH ||
                        (item.kind == SYC_SGM && item.length == 0 && (item.value >> 16) > 55);
    if (clears) c->recency.clear();
    if (item.kind == SYC_FIN) {
        // The exit code is copied before the item is released and cleared, and the held count is
        // corrected before SykExit() is called.
        const int code = static_cast<int>(item.value);
        SycRelease(task, &item);
        item = SycItem{};
        --c->heldCount;
        SykExit(task, code);
        return;
    }
    if (item.kind == SYC_VOX) stock_set_voice(c, static_cast<int32_t>(item.value));
    SycPut(task, &item);
    item = SycItem{};
    --c->heldCount;
}

// Runs one stage and moves on to the next, so the caller can spread a sentence over several calls.
// The stages share the sentence and build on one another, hence the fixed order. After EPRO_STAGES
// the stage becomes 0, which means ready for output, and the cursor returns to the start. Called
// with stage 0 it does no work and stays at 0.
void epro_run_stage(ProContext* c) {
    Sentence& s = c->sentence;
    switch (c->stage) {
    case 1: {
        std::vector<ItemRef> items;
        for (int i = 0; i < c->ringCount; ++i) {
            cell* cl = stock_cell(c, i);
            // A held cell is passed on by the number stored in it, an ordinary one by a pointer to
            // the cell itself.
            if (stock_is_held(cl))
                items.push_back({true, cell_iget(kStockUnknownKey, cl), nullptr});
            else
                items.push_back({false, 0, cl});
        }
        s.clear();
        read_sentence(items, s, c->recency);
        break;
    }
    case 2:
        phrase_sentence(s);
        break;
    case 3:
        word_strength_classes(s);
        predict_prosody(s);
        accent_cleanup(s);
        if (c->trace) tobi_trace(s);
        break;
    case 4:
        connected_speech(s, c->country, c->prosodyKind);
        segment_durations(s, c->durationModel ? *c->durationModel : gModels[0]);
        break;
    case 5:
        pitch_contour(s, c->sex);
        break;
    case 6:
        allophones(s, c->country, c->prosodyKind);
        break;
    default:
        break;
    }
    c->stage = c->stage >= EPRO_STAGES || c->stage <= 0 ? 0 : c->stage + 1;
    if (c->stage == 0) c->cursor = 0;
}

// Writes the finished sentence in slices. The cursor in the context remembers where a slice
// stopped, and flush set to 1 tells that more is to come; the last slice resets the sentence
// instead.
void stock_output_slice(SykTask* task, ProContext* c) {
    // A sentence not yet processed (a voice switch interrupted it) is
    // finished first, so its items are never lost.
    while (c->stage != 0)
        epro_run_stage(c);
    const Sentence& s = c->sentence;
    if (s.phoneOrder.empty()) {
        // Nothing was read: the held cells go out in order, the English
        // ones (no words, nothing to say) are dropped.
        for (int i = 0; i < c->ringCount; ++i)
            if (stock_is_held(stock_cell(c, i))) stock_output_cell(task, c, stock_cell(c, i));
        reset_sentence(c);
        SykSegmentEnd(task);
        return;
    }
    // Found anew for each slice over the whole order and not from the cursor on, so the first and
    // last flags stay with the same two phonemes however the sentence is cut.
    int firstPh = -1, lastPh = -1;
    for (const PhoneLink& l : s.phoneOrder)
        if (!l.held) {
            if (firstPh < 0) firstPh = l.index;
            lastPh = l.index;
        }
    int count = 0;
    while (c->cursor < s.phoneOrder.size()) {
        const PhoneLink l = s.phoneOrder[c->cursor++];
        bool closesWord = false;
        if (l.held) {
            if (l.index >= 0 && l.index < EPRO_HELD && c->held[static_cast<size_t>(l.index)].kind != SYC_NULL) {
                stock_output_held(task, c, c->held[static_cast<size_t>(l.index)]);
                ++count;
            }
        } else {
            count += write_phoneme(task, c, l.index, l.index == firstPh, l.index == lastPh, closesWord);
        }
        // The limit is checked after a phoneme or held item, so a slice can exceed it. With marks
        // on, it goes on until a phoneme closes a word; a held item cannot end it. The cursor test
        // keeps the last link out, so that the end of the sentence reaches the reset below.
        if (count > EPRO_SLICE && (!c->marks || closesWord) && c->cursor < s.phoneOrder.size()) {
            c->flush = 1;
            SykSegmentEnd(task);
            return;
        }
    }
    // Held items of the stock the walk did not meet (none in a read
    // sentence; kept for safety) go out before the reset.
    for (SycItem& item : c->held)
        if (item.kind != SYC_NULL) stock_output_held(task, c, item);
    reset_sentence(c);
    SykSegmentEnd(task);
}

// Both duration models are required, and the first failure ends the load with 0. The trees come
// last and fail only if a file was found but could not be loaded.
int EproGlobalInit(const uint8_t*, int, char**, void*) {
    gModels[0] = DurationModel{};
    gModels[1] = DurationModel{};
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux:\n", "epro");
    if (!load_model("British", "british_duration.mdl", gModels[0])) return 0;
    if (!load_model("American", "american_duration.mdl", gModels[1])) return 0;
    if (!load_trees()) return 0;
    return 1;
}

// Builds the task's context in the block from SycOpen(). The object is made by placement new, so
// EproClose() must call its destructor by hand. Option B turns on the marks, option V the ToBI
// trace.
int EproInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(task, sizeof(ProContext), 0);
    if (!block) return 0;
    ProContext* ctx = new (block) ProContext;
    if (!stock_create_cells(ctx)) return 0;
    int index = 0;
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;) {
        if (letter == 'B') ctx->marks = 1;
        if (letter == 'V') ctx->trace = 1;
    }
    for (int v = 0; v < EPRO_VOICES; ++v) {
        const int use = voiceFlags ? voiceFlags[v] : 0;
        SycVoice rec;
        // The tests run from left to right, so a record is fetched only for a voice that is
        // flagged 1, 2 or 3 and lies below VoiceCount(). The fields of rec are read only when this
        // succeeded; other voices get the defaults that stock_set_voice() also uses for a number
        // out of range.
        const bool used = (use == 1 || use == 2 || use == 3) && v < VoiceCount() && VoiceRecord(v, &rec);
        const size_t i = static_cast<size_t>(v);
        ctx->voiceSex[i] = used ? rec.sex : 1;
        ctx->voiceCountry[i] = used ? rec.country : 0;
        // Prosody kinds are reduced to two values: PROSODY_KIND_MRPA stays, anything else becomes
        // 2.
        ctx->voiceProsodyKind[i] = used ? (rec.prosody == PROSODY_KIND_MRPA ? PROSODY_KIND_MRPA : 2) : 2;
    }
    stock_read_voices(ctx, voiceFlags);
    return 1;
}

// The shared loop does the work; this task supplies how an item is stored and how one stage is
// run.
int EproExec(SykTask* task) {
    ProContext* ctx = context_of(task);
    return stock_go(
        task, ctx, kWhere, [&](SycItem& item) { stock_store(task, ctx, item, kWhere); },
        [](ProContext* c) { epro_run_stage(c); });
}

// The stock is emptied and its cells freed while the context still exists, then the context is
// destroyed, and its memory is given back last. Without a context only that last step is done.
int EproClose(SykTask* task) {
    if (ProContext* ctx = context_of(task)) {
        stock_empty(task, ctx);
        stock_free_cells(ctx);
        ctx->~ProContext();
    }
    return SycFreePrivateData(task);
}

// Clear and reset both throw away the stock and the current sentence with its counters; they
// return 1. Other kinds, or a task without a context, change nothing and return 0.
int EproIntr(SykTask* task, int kind, void* arg) {
    if (SycMasterTraceLevel() > 7)
        SycMessage(SYC_ATTENTION, "%s (line %d): interruption requete %s\n", kWhere, __LINE__,
                   kind == SYC_INT_CLEAR   ? "SYC_INT_CLEAR"
                   : kind == SYC_INT_RESET ? "SYC_INT_RESET"
                                           : "non traitee");
    ProContext* c = context_of(task);
    if (!c || (kind != SYC_INT_CLEAR && kind != SYC_INT_RESET)) return 0;
    stock_empty(task, c);
    reset_sentence(c);
    const int* voice = static_cast<const int*>(arg);
    // The argument is read for a reset only. A null pointer or a negative number keeps the current
    // voice.
    if (kind == SYC_INT_RESET && voice && *voice >= 0) stock_set_voice(c, *voice);
    return 1;
}

} // namespace eng
