// The task frame of file2sp: global and task init, the go loop with its
// sentence cycle, voice switches, interrupts, debug switches and the
// release of the sentence state.
//
// States:
//     passive --SYC_VOX / reset naming a usable French voice--> active
//     active  --SYC_VOX / reset naming any other voice------> passive
// Entering active announces French downstream once (SYC_LANG 1,
// SYC_C_PRO 2, SYC_C_PHO 0). Passive, every item passes through (but
// SYC_NULL, SYC_FIN and the voice switch); active, the sentence cycle reads,
// analyses and sends one sentence at a time (ReadSentence, F2sAnalyse,
// FormBreathGroups, F2sPhonetics, F2sOutput, F2sEndSentence), again while
// item_stop is set.
// Context state: 0 before the first sentence, 1 after it, 2 from the
// second on; a full release returns to 0.
#include <cstdlib>
#include <cstring>
#include <new>

#include "APPL/VOX/Voice.h"
#include "file2sp/Analysis.h"
#include "file2sp/F2sStages.h"
#include "file2sp/F2sTables.h"
#include "file2sp/File2sp.h"
#include "file2sp/Transcribe.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/french/file2sp/F2sTask.cpp"

namespace f2s {
namespace {

constexpr const char* kModule = "file2sp";

void Announce(SykTask* task) {
    const std::pair<int, uint32_t> items[] = {{SYC_LANG, 1}, {SYC_C_PRO, 2}, {SYC_C_PHO, 0}};
    for (const auto& [kind, value] : items) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        SycPut(task, &it);
    }
}

// The range test comes first, so a voice of -1 is simply not French; neither is one whose record
// can't be read.
bool IsFrench(int voice) {
    SycVoice rec;
    return voice >= 0 && voice < VoiceCount() && VoiceRecord(voice, &rec) && rec.language == SYC_LANG_FRENCH;
}

// Empties the slots but keeps the array itself for reuse. It walks all kContextWords slots
// whatever the count says, and sets each to null so that a second call frees nothing twice.
void FreeBlocks(uint8_t** blocks, int32_t* count) {
    if (blocks == nullptr) return;
    for (int i = 0; i < kContextWords; ++i) {
        std::free(blocks[i]);
        blocks[i] = nullptr;
    }
    *count = 0;
}

// Meant for a fresh context: the word records are overwritten without freeing their data. If an
// allocation fails, those made before it are released and their pointers nulled, so the caller
// only has to drop the context.
int F2sInitSentence(F2sContext* c) {
    c->input_text.b[0] = 0;
    c->context_state = 0;
    c->prev_count = c->prev_count2 = 0;
    c->word_count = 0;
    c->context_mark_a = c->context_mark_b = 0;
    for (F2sWord& w : c->words)
        w = F2sWord{};
    std::memset(c->word_origin, 0, sizeof c->word_origin);
    // calloc leaves every slot null, which lets FreeBlocks and F2sEndSentence run before any slot
    // has been filled.
    c->prev_words = static_cast<uint8_t**>(std::calloc(kContextWords, sizeof(uint8_t*)));
    if (c->prev_words == nullptr) {
        SycMessage(SYC_INTERVENTION, "file2sp : malloc impossible pour  PrevContext1\n");
        return 0;
    }
    c->prev_words2 = static_cast<uint8_t**>(std::calloc(kContextWords, sizeof(uint8_t*)));
    if (c->prev_words2 == nullptr) {
        SycMessage(SYC_INTERVENTION, "file2sp : malloc impossible pour  PrevContext2\n");
        std::free(c->prev_words);
        c->prev_words = nullptr;
        return 0;
    }
    c->held_items = new (std::nothrow) HeldRing(kRingGroups, kRingSlots);
    if (c->held_items == nullptr) {
        SycMessage(SYC_INTERVENTION, "file2sp : alloc impossible pour items inconnus\n");
        std::free(c->prev_words);
        std::free(c->prev_words2);
        c->prev_words = c->prev_words2 = nullptr;
        return 0;
    }
    c->roman_numerals = 1;
    return 1;
}

// Ages the context by one sentence: the words' data blocks move to prev_words, the former
// prev_words become prev_words2, and the oldest are freed. With full set, everything is freed and
// the state returns to 0.
int F2sEndSentence(F2sContext* c, bool full) {
    // Only in state 2 do both arrays hold blocks. The older set must go before the swap below, or
    // its slots would be overwritten and the blocks lost.
    if (c->context_state == 2 || full) FreeBlocks(c->prev_words2, &c->prev_count2);
    int keep = 0;
    if (!full) {
        // The first kContextWords words of the sentence are kept, not the last ones; the loop
        // below frees the data of the others.
        keep = c->word_count < kContextWords ? c->word_count : kContextWords;
        if (c->context_state != 0) {
            // Swapping the arrays avoids copying, and hands the emptied one back to take this
            // sentence's blocks. In state 0 there is no earlier sentence, so prev_words is filled
            // directly.
            std::swap(c->prev_words, c->prev_words2);
            c->prev_count2 = c->prev_count;
        }
    } else {
        FreeBlocks(c->prev_words, &c->prev_count);
    }
    if (keep < 0) keep = 0;
    c->prev_count = keep;
    // The whole array is walked, not just word_count entries, so that data left beyond the count
    // is released too.
    for (int i = 0; i < kMaxWords + 1; ++i) {
        F2sWord& w = c->words[i];
        if (i < keep && c->prev_words != nullptr) {
            c->prev_words[i] = w.data;
        } else {
            std::free(w.data);
        }
        // The block now belongs to prev_words or is gone; a pointer left here would lead to a
        // second free.
        w.data = nullptr;
        w.category = 0;
        w.flags = 0;
    }
    if (full && c->held_items != nullptr) FlushHeldItems(c->task, c->held_items, false);
    std::memset(c->word_origin, 0, sizeof c->word_origin);
    if (full) {
        c->context_state = 0;
        c->word_count = 0;
        c->context_mark_a = c->context_mark_b = 0;
        return 0;
    }
    const int old = c->context_state;
    if (c->context_state < 2) ++c->context_state;
    // Gives -1, 0 or 1 for a sentence ended in state 0, 1 or 2.
    return old - 1;
}

// Returns 0 when the text analysis fails or when exit_code is set, by a word or by the category
// step. F2sExec then sends nothing but still ends the sentence.
int F2sAnalyse(F2sContext* c) {
    if (!AnalyseText(c)) return 0;
    c->prev_class = 0;
    for (c->cur_word = 0; c->cur_word < c->word_count; ++c->cur_word) {
        c->trans_start = 1;
        if (c->words[c->cur_word].text.len() > 0) ConvertToSpeech(c->cur_word, c);
        if (c->exit_code != 0) return 0;
    }
    AnalyseCategories(c);
    return c->exit_code == 0 ? 1 : 0;
}

void F2sPhonetics(F2sContext* c) {
    SetMarkers(c);
    ApplyNumeralRules(c);
    ApplyLiaisons(c);
    ApplySchwaRules(c);
    FinishPhoneticSentence(c);
    AdjustSchwaAndGlides(c->phon_sentence.p());
}

void F2sOutput(F2sContext* c) {
    // The closing blank goes in before the traces and the send, so all of them see the same
    // string.
    pappend_char(c->phon_sentence.p(), ' ', kStrLimit);
    if (c->trace_file != nullptr) WriteOrigins(c->trace_file, c);
    if (c->trace) TraceSentence(c);
    SendSentence(c);
}

// Releases what the context owns but not the context, which the caller deletes. F2sOpen also calls
// it when the options fail, before F2sInitSentence has run, so it must cope with null arrays and a
// null ring.
void F2sFree(SykTask* task, F2sContext* c) {
    F2sEndSentence(c, true);
    for (F2sWord& w : c->words) {
        std::free(w.data);
        w.data = nullptr;
    }
    std::free(c->prev_words);
    std::free(c->prev_words2);
    c->prev_words = c->prev_words2 = nullptr;
    if (c->held_items != nullptr) {
        FlushHeldItems(task, c->held_items, false);
        delete c->held_items;
        c->held_items = nullptr;
    }
    if (c->cur_item.length < 0) SycRelease(task, &c->cur_item);
    // Only a file opened by fopen sets trace_file_owned, so stdout, chosen with "-g -", stays
    // open.
    if (c->trace_file_owned && c->trace_file != nullptr) std::fclose(c->trace_file);
    c->trace_file = nullptr;
}

// Reads the task options; false after the message (the record stays).
bool ReadTaskOptions(SykTask* task, F2sContext* c, int argc, char** argv) {
    int index = 0;
    for (int ch; (ch = SycGetOpt(argc, argv, &index)) != 0;) {
        // The option's value is the argument after it, or null at the end of the list, in which
        // case -g and -x are ignored.
        const char* value = index + 1 < argc ? argv[index + 1] : nullptr;
        switch (ch) {
        case '2': c->opt_2 = 1; break;
        case 'b': case 'B': c->opt_b = 1; break;
        // The detail switches also raise trace, because F2sOutput calls TraceSentence only when
        // trace is set.
        case 'l': case 'L': c->trace = c->trace_l = 1; break;
        case 'p': case 'P': c->trace = c->trace_p = 1; break;
        case 't': case 'T': c->trace = 1; break;
        case 'u': case 'U': c->opt_u = 1; break;
        case 'g': case 'G':
            if (value == nullptr) break;
            if (std::strcmp(value, "-") == 0) {
                c->trace_file = stdout;
            } else {
                c->trace_file = std::fopen(value, "w");
                if (c->trace_file == nullptr) {
                    SYC_WHERE(task);
                    SycMessage(SYC_INTERVENTION, "impossible d'ouvrir %s\n", value);
                    return false;
                }
                c->trace_file_owned = true;
            }
            break;
        case 'x': case 'X': {
            if (value == nullptr) break;
            // Compares two letters without regard to case (| 32 lowers an ASCII letter) and
            // ignores the rest, so "FR" and "france" both match "fr". A one-letter value fails on
            // its terminating zero.
            auto starts = [value](const char* two) {
                return (value[0] | 32) == two[0] && value[0] != 0 && (value[1] | 32) == two[1];
            };
            if (starts("fr")) c->number_dialect = 1789;
            else if (starts("ch")) c->number_dialect = 2002;
            else if (starts("mx")) c->number_dialect = 1995;
            else {
                SYC_WHERE(task);
                SycMessage(SYC_INTERVENTION, "-x %s: Valeur d'option inconnue\n", value);
                return false;
            }
            break;
        }
        default: break;
        }
    }
    return true;
}

} // namespace

// The task's private block holds just a pointer to the context, hence the double indirection. The
// result is null when the task has no block.
F2sContext* ContextOf(SykTask* task) {
    void* block = task != nullptr ? task->privateData : nullptr;
    return block ? *static_cast<F2sContext**>(block) : nullptr;
}

// Sets the globals back to their defaults before reading the options, so nothing carries over from
// an earlier load. The letters are not those of ReadTaskOptions: p picks the rule variant here but
// a trace there.
int F2sLoad(const uint8_t* voiceFlags, int argc, char** argv, void*) {
    F2sGlobals& g = Globals();
    g = F2sGlobals{};
    bool perVoice = true;
    int index = 0;
    for (int ch; (ch = SycGetOpt(argc, argv, &index)) != 0;) {
        const char* value = index + 1 < argc ? argv[index + 1] : nullptr;
        switch (ch) {
        case 'a': case 'A':
            if (value) std::snprintf(g.data_dir_a, sizeof g.data_dir_a, "%s", value);
            break;
        case 'r': case 'R':
            if (value) {
                std::snprintf(g.data_dir_r, sizeof g.data_dir_r, "%s", value);
                // -r also serves as the -a directory while none is set. A later -a overwrites it,
                // so -a wins in either order.
                if (g.data_dir_a[0] == 0) std::snprintf(g.data_dir_a, sizeof g.data_dir_a, "%s", value);
            }
            break;
        case 'h': perVoice = false; break;
        case 'p': g.rule_variant = 0; break;
        default: break;
        }
    }
    if (perVoice)
        for (int v = 0; v < kMaxVoices && v < VoiceCount(); ++v)
            if (voiceFlags != nullptr && voiceFlags[v] != 0 && IsFrench(v))
                SycMessage(SYC_TRACE, "Module %s, Acces a la voix #%d (%s):\n", kModule, v + 1, VoiceGet(v));
    return LoadGlobalData();
}

// Returns 1 with a ready context, or 0 after giving back the context and the private block.
int F2sOpen(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(task, sizeof(F2sContext*), 0);
    if (block == nullptr) return 0;
    F2sContext* c = new (std::nothrow) F2sContext;
    if (c == nullptr) {
        SycFreePrivateData(task);
        return 0;
    }
    *static_cast<F2sContext**>(block) = c;
    c->task = task;
    ResetReading(c);
    if (!ReadTaskOptions(task, c, argc, argv)) {
        F2sFree(task, c);
        delete c;
        SycFreePrivateData(task);
        return 0;
    }
    c->french_active = 0;
    c->default_voice = -1;
    // A French voice with code 1 to 3 is usable, and the first voice with code 1 is the default,
    // French or not. With codes 2, 1, 1 on three French voices, all three are usable, the second
    // is the default, and the task starts active.
    for (int v = 0; v < kMaxVoices; ++v) {
        const int code = voiceFlags != nullptr ? voiceFlags[v] : 0;
        const bool french = IsFrench(v);
        c->voice_french[v] = french && code >= 1 && code <= 3 ? 1 : 0;
        if (code == 1 && c->default_voice < 0) {
            c->default_voice = v;
            if (french) c->french_active = 1;
        }
    }
    // A default found this way does not set french_active, so the task starts passive until a
    // voice switch or a reset.
    if (c->default_voice < 0) c->default_voice = VoiceFind(nullptr);
    if (!F2sInitSentence(c)) {
        SYC_WHERE(task);
        delete c;
        SycFreePrivateData(task);
        return 0;
    }
    c->exit_code = 0;
    // Announced only once nothing more can fail, so a failed open sends no items.
    if (c->french_active) Announce(task);
    return 1;
}

// A null voice keeps the current one, a negative number means the default, and any other number is
// taken as it is. In each case the pending input and the sentence context are dropped, even if the
// voice stays the same.
void F2sSwitchVoice(SykTask* task, const int* voice) {
    F2sContext* c = ContextOf(task);
    if (c == nullptr) return;
    ResetInput(c);
    F2sEndSentence(c, true);
    if (voice != nullptr) {
        int v = *voice < 0 ? c->default_voice : *voice;
        if (v >= 0 && v < kMaxVoices && c->voice_french[v] == 1) {
            // A switch from one French voice to another makes no new announcement.
            if (!c->french_active) {
                c->french_active = 1;
                Announce(task);
            }
        } else {
            c->french_active = 0;
        }
    }
    c->exit_code = 0;
}

// pair[0] is the switch and pair[1] its state. An unknown switch zeroes the pair and returns 0;
// switch 3 is accepted without effect.
int F2sSetDebug(F2sContext* c, int16_t* pair) {
    const bool on = pair[1] != 0;
    switch (pair[0]) {
    case 1: c->opt_2 = on; break;
    case 2: c->opt_u = on; break;
    case 3: break;
    // Switching trace off has no effect while the p or l detail is on. Conversely, switching a
    // detail off leaves trace as it was.
    case 4: c->trace = on ? 1 : (c->trace_p || c->trace_l ? 1 : 0); break;
    case 5:
        if (on) c->trace = c->trace_p = 1;
        else c->trace_p = 0;
        break;
    case 6:
        if (on) c->trace = c->trace_l = 1;
        else c->trace_l = 0;
        break;
    default:
        pair[0] = pair[1] = 0;
        return 0;
    }
    if (SycTraceLevel() >= 4) {
        SYC_WHERE(c->task);
        SycMessage(SYC_ERREUR, "debug actif : %c %c %c\n", c->trace ? 'T' : ' ', c->trace_p ? 'P' : ' ',
                   c->trace_l ? 'L' : ' ');
    }
    return 1;
}

int F2sInterrupt(SykTask* task, int kind, void* arg) {
    if (SycTraceLevel() >= 8) {
        SYC_WHERE(task);
        const char* name = kind == SYC_INT_RESET   ? "SYC_INT_RESET"
                           : kind == SYC_INT_CLEAR ? "SYC_INT_CLEAR"
                           : kind == SYC_INT_PARAM ? "SYC_INT_PARAM"
                                                   : "non traitee";
        SycMessage(SYC_TRACE, "Interruption requete %s\n", name);
    }
    F2sContext* c = ContextOf(task);
    switch (kind) {
    case SYC_INT_PARAM:
        return c != nullptr && arg != nullptr ? F2sSetDebug(c, static_cast<int16_t*>(arg)) : 0;
    case SYC_INT_CLEAR:
        // Null: a clear drops the text but keeps the voice, while a reset without an argument goes
        // to the default voice through -1.
        F2sSwitchVoice(task, nullptr);
        return 1;
    case SYC_INT_RESET: {
        const int fallback = -1;
        F2sSwitchVoice(task, arg != nullptr ? static_cast<const int*>(arg) : &fallback);
        return 1;
    }
    default:
        return 0;
    }
}

// The only return is on SYK_GO_LEAVE; every other branch goes back to SykGo, including those that
// call SykExit.
int F2sExec(SykTask* task) {
    F2sContext* c = ContextOf(task);
    for (;;) {
        const int go = SykGo(task);
        if (go == SYK_GO_NEXT) {
            SykCallNext(task);
            continue;
        }
        if (go == SYK_GO_LEAVE) return SykStatus(task);
        if (go != SYK_GO_READ) {
            SYC_WHERE(task);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(task, SYK_EXIT_BAD_GO);
            continue;
        }
        if (c->french_active) {
            // Each round uses up a sentence or the stopping item; the bound
            // only guards against a round that would use up neither.
            int rounds = 0;
            do {
                if (ReadSentence(c) > 0) {
                    if (F2sAnalyse(c)) {
                        FormBreathGroups(c);
                        F2sPhonetics(c);
                        F2sOutput(c);
                        SykSegmentEnd(task);
                    }
                    // Also needed after a failed analysis, since the words may already own data
                    // blocks that must be moved or freed before the next sentence.
                    F2sEndSentence(c, false);
                }
            } while (c->item_stop && c->exit_code == 0 && c->french_active && ++rounds < 512);
            // An exit code takes precedence over a null item seen in the same pass.
            if (c->exit_code != 0) SykExit(task, c->exit_code);
            else if (c->null_seen) SykNullSeen(task);
            continue;
        }
        SycItem it = SycGet(task);
        switch (it.kind) {
        case SYC_NULL: SykNullSeen(task); break;
        case SYC_VOX: {
            const int v = static_cast<int>(it.value);
            // The voice item goes out before the switch, so that the French announcement follows
            // it downstream.
            SycPut(task, &it);
            F2sSwitchVoice(task, &v);
            break;
        }
        case SYC_FIN: SykExit(task, it.value); break;
        case SYC_NIP_F2S: case SYC_FLUSH: case SYC_NIP: SycPut(task, &it); break;
        default:
            if (it.length != 0 && it.data == nullptr) SycKeep(task, &it);
            SycPut(task, &it);
            break;
        }
    }
}

// The context has to be deleted first, because the private block holds the only pointer used to
// find it.
int F2sClose(SykTask* task) {
    F2sContext* c = ContextOf(task);
    if (c != nullptr) {
        F2sFree(task, c);
        delete c;
    }
    return SycFreePrivateData(task);
}

} // namespace f2s
