// Channel definition parser, module version list and the small services of
// the channel component. The parser reads a working copy of the description
// and writes the fixed record into zone 1 once the file is read; any error
// is fatal for the run and fails the whole file.
#include "APPL/CHAN/Channels.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "APPL/RSRC/Resources.h"
#include "APPL/StadBytes.h"
#include "APPL/VOX/Voice.h"
#include "stad/SycStatic.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

// Turns a text channel file into one fixed-layout record, then into the plan the run uses.
// SycLoadChannels first rebuilds the shared list g_versions, because the reader looks task names
// up in it, then hands ReadChannelFile to SycLoadStad. The reader fills a WorkDesc line by line,
// settles the scheduling, writes the record and leaves its offset in the access entry.
// SycLoadChannelPlan runs these steps and unpacks the record with SycChannelPlanFrom. Line names
// and parameters travel as zone offsets, where 0 means no text.
#define SYC_SOURCE "GLOBAL/APPL/CHAN"

namespace {

// Indexed by set number, so the order must stay that of SYK_SET_IN, SYK_SET_SYN and SYK_SET_OUT;
// the same holds for kSetTraceNames.
constexpr const char* kSetNames[3] = {"IN", "SYN", "OUT"};
constexpr const char* kSetTraceNames[3] = {"IN_SET", "SYN_SET", "OUT_SET"};

// Shared by the parser, the trace and SycPrintVersions. SycBuildModuleVersions clears and refills
// it, so pointers into its strings, such as those TaskNameOf returns, end with the next build.
std::vector<SycModuleVersion> g_versions;

// One set while the file is read. The parser leaves channels at 1, and taskCount is at least 1
// once a mdl line is done, with the "null" task filling an empty list.
struct WorkSet {
    int declared = 0;
    int channels = 1;
    int scheduling = SYK_SCHED_STANDARD;
    int taskCount = 1;
    int32_t modules[SYK_MAX_TASKS] = {};
    uint32_t lineName = 0;
    int lineMethod = SYC_ITF_SYC;
    // Per voice: 0 not handled, 1 the first voice named, 2 a further voice before the semicolon, 3
    // a voice after it. FillModuleVoices relies on the lower nonzero number being the stronger
    // one.
    int32_t voices[SYK_VOICE_FLAGS] = {};
    uint32_t params = 0;
};

// Holds the same data as the zone record, but as plain C++ fields, so a parse that fails part way
// leaves the record's fields unwritten.
struct WorkDesc {
    int32_t modVoice[MAX_SYC_MODULE][SYK_VOICE_FLAGS] = {};
    // Has no initializer: SetDefaults must run first to put the free-row mark -1 in it, because
    // AddModuleRow and FillModuleVoices stop at that mark.
    int32_t modIds[MAX_SYC_MODULE];
    WorkSet sets[3];
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Keywords are matched on their first letters, so "PROCES" accepts "PROCESS" as well as
// "PROCESSUS". Case counts.
bool StartsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Next word of `p` delimited by any of `seps`; advances p. Empty at the end.
std::string NextWord(const char*& p, const char* seps) {
    // strchr also finds the terminating zero of seps, so the test of *p must come first or the
    // scan would run past the end of the text.
    while (*p && std::strchr(seps, *p))
        ++p;
    const char* b = p;
    while (*p && !std::strchr(seps, *p))
        ++p;
    return std::string(b, p);
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

// Copies the text with its terminating zero into zone 1 and returns its offset, or 0 when the
// allocation fails. An empty text still takes one byte, so its offset differs from the "none"
// value 0.
uint32_t StoreText(const std::string& text) {
    uint32_t off = SycStaticDataMalloc(SYC_ZONE_INIT, text.size() + 1);
    if (off != 0) std::memcpy(SycStaticPtr(SYC_ZONE_INIT, off), text.c_str(), text.size() + 1);
    return off;
}

// Offset 0 reads as an empty string, so callers can print or store the result without testing for
// a missing text.
const char* TextAt(uint32_t off) {
    return off == 0 ? "" : reinterpret_cast<const char*>(SycStaticPtr(SYC_ZONE_INIT, off));
}

// Reverse lookup for the trace. The "null" id may have no row in the list and then prints as "?".
const char* TaskNameOf(int32_t id) {
    for (const SycModuleVersion& v : g_versions)
        if (v.moduleId == id) return v.taskName.c_str();
    return "?";
}

// Gives the sets usable values before the first line is read, so a set that the file leaves out
// still runs one "null" task. nullId is written to the first module slot; the other slots stay 0
// and lie beyond taskCount.
void SetDefaults(WorkDesc& d, int32_t nullId) {
    for (int32_t& id : d.modIds)
        id = -1;
    const int count = VoiceCount();
    for (int s = 0; s < 3; ++s) {
        WorkSet& set = d.sets[s];
        // SYN and OUT start as passed, IN as standard. The end of ReadChannelFile may still change
        // IN and SYN, depending on what IN runs.
        set.scheduling = s == SYK_SET_IN ? SYK_SCHED_STANDARD : SYK_SCHED_PASS;
        set.lineMethod = s == SYK_SET_SYN ? SYC_ITF_BUFT : SYC_ITF_SYC;
        set.modules[0] = nullId;
        set.voices[0] = 1;
        // Bounded by both the loaded voices and the flag array. With 4 loaded voices the flags
        // become 1, 3, 3, 3 and the rest stay 0.
        for (int v = 1; v < count && v < SYK_VOICE_FLAGS; ++v)
            set.voices[v] = 3;
    }
}

// Scheduling word of a set line; false for a bad period.
bool ParseScheduling(const std::string& w, int* value) {
    // Words are tried before numbers. The period limits are inclusive: "50" and "1000" pass, "49"
    // fails, and a word without leading figures becomes 0 through atoi and fails too. On failure
    // *value already holds the bad number, which the caller prints.
    if (w.empty()) return true; // no word: the set keeps its default
    if (w == "standard" || w == "polled") {
        *value = SYK_SCHED_STANDARD;
    } else if (StartsWith(w.c_str(), "pass")) {
        *value = SYK_SCHED_PASS;
    } else if (w == "null" || w == "no" || StartsWith(w.c_str(), "extern")) {
        *value = SYK_SCHED_EXTERN;
    } else {
        *value = std::atoi(w.c_str());
        return *value >= 50 && *value <= 1000;
    }
    return true;
}

// Replaces the set's flags from the words of a vox line. For "a b ; c" voice a gets 1, b gets 2
// and c gets 3. The semicolon counts only as a word of its own, since it is not among the
// separators.
void ParseVoices(const char* p, WorkSet& set, const char* file) {
    // Clears the defaults first; flag 0 is also how the code below recognises a voice that has not
    // been placed yet.
    for (int32_t& f : set.voices)
        f = 0;
    bool afterSemicolon = false;
    bool named = false;
    const int count = VoiceCount();
    const int def = VoiceDefault();
    for (std::string w = NextWord(p, " \t,"); !w.empty(); w = NextWord(p, " \t,")) {
        if (w == ";") {
            afterSemicolon = true;
            continue;
        }
        // Stands for the remaining voices. If no voice was named before, the default voice takes
        // the first place; then voices still at 0 get 2, or 3 after the semicolon. "b ; +" thus
        // gives b 1 and the other loaded voices 3.
        if (w == "+" || w == "all" || StartsWith(w.c_str(), "tou")) {
            if (!named && def >= 0 && def < SYK_VOICE_FLAGS) {
                set.voices[def] = 1;
                named = true;
            }
            for (int v = 0; v < count && v < SYK_VOICE_FLAGS; ++v)
                if (set.voices[v] == 0) set.voices[v] = afterSemicolon ? 3 : 2;
            continue;
        }
        int v = VoiceFind(w.c_str());
        if (v < 0) {
            // An unknown name is reported but does not stop the parse: once a voice has been
            // named, the word is simply passed over.
            SycMessage(SYC_ATTENTION, "Unknown voice in %s : %s\n", file, w.c_str());
            if (named) continue;
            v = def; // as the first voice, the default voice stands in
        }
        // Catches a default voice that does not exist, an index beyond the flag array, and a
        // repeated voice, which keeps the flag it got first.
        if (v < 0 || v >= SYK_VOICE_FLAGS || set.voices[v] != 0) continue;
        set.voices[v] = afterSemicolon ? 3 : (named ? 2 : 1);
        named = true;
    }
    // A line that named no voice falls back to the default voice, so the set is not left without
    // one when a default exists.
    if (!named && def >= 0 && def < SYK_VOICE_FLAGS) set.voices[def] = 1;
}

// Returns a literal or buf itself, so buf must outlive the use of the result. Only a period in
// milliseconds is written into buf.
const char* SchedulingText(int value, char* buf, size_t size) {
    switch (value) {
    case SYK_SCHED_STANDARD:
        return "standard syc scheduling";
    case SYK_SCHED_PASS:
        return "passed by standard syc scheduling";
    case SYK_SCHED_EXTERN:
        return "external scheduling";
    default:
        std::snprintf(buf, size, "%d ms periodic scheduling", value);
        return buf;
    }
}

// Prints the description in much the same shape as the channel file. It runs after the scheduling
// has been settled, so its output may differ from the words in the file.
void TraceDescription(const WorkDesc& d) {
    for (int s = 0; s < 3; ++s) {
        const WorkSet& set = d.sets[s];
        char buf[64];
        SycMessage(SYC_TRACE, "%s\t%s\t\t\t// %d canaux\n", kSetTraceNames[s],
                   SchedulingText(set.scheduling, buf, sizeof buf), set.channels);
        SycMessage(SYC_TRACE, "\tcanal\t// #%d\n", 0);
        SycMessage(SYC_TRACE, "\t\tmdl\t");
        for (int t = 0; t < set.taskCount; ++t)
            SycMessage(SYC_TRACE, "%s ", TaskNameOf(set.modules[t]));
        SycMessage(SYC_TRACE, "\t// taches\n");
        if (set.lineName != 0)
            SycMessage(SYC_TRACE, "\t\ti/o\t%s\t// lignes externes\n", TextAt(set.lineName));
        SycMessage(SYC_TRACE, "\t\tvox\t");
        // Two passes put the voice with flag 1 ahead of those with flag 2, whatever their numbers;
        // the voices with flag 3 follow the semicolon, as in a vox line.
        for (int flag : {1, 2})
            for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
                if (set.voices[v] == flag) SycMessage(SYC_TRACE, "%s ", VoiceGet(v));
        SycMessage(SYC_TRACE, "; ");
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            if (set.voices[v] == 3) SycMessage(SYC_TRACE, "%s ", VoiceGet(v));
        SycMessage(SYC_TRACE, "\t// voix traitees\n");
        if (set.params != 0)
            SycMessage(SYC_TRACE, "\t\tprm\t%s\t// parametres des taches\n", TextAt(set.params));
    }
}

// Keeps the ids unique and packed from row 0, so the first -1 marks the end of the used rows. A
// task listed in two sets shares one row.
void AddModuleRow(WorkDesc& d, int32_t id) {
    for (int32_t& row : d.modIds) {
        if (row == id) return;
        if (row == -1) {
            row = id;
            return;
        }
    }
}

// Merges the voice flags of the sets that run a module into its row. It has to wait until the
// whole file is read, since a vox line may follow the mdl line of its set.
void FillModuleVoices(WorkDesc& d) {
    for (int r = 0; r < MAX_SYC_MODULE && d.modIds[r] != -1; ++r)
        for (const WorkSet& set : d.sets)
            for (int t = 0; t < set.taskCount; ++t) {
                if (set.modules[t] != d.modIds[r]) continue;
                for (int v = 0; v < SYK_VOICE_FLAGS; ++v) {
                    int32_t f = set.voices[v];
                    int32_t& cell = d.modVoice[r][v];
                    // The lowest nonzero flag wins: a voice with 3 in IN and 1 in SYN gets 1 for a
                    // module in both sets, and 0 never replaces a flag.
                    if (f != 0 && (cell == 0 || f < cell)) cell = f;
                }
            }
}

// Stores field by field at the CHAN_OFF_ and CHAN_SET_ offsets instead of copying the struct, so
// the record does not depend on the layout of WorkDesc. SycChannelPlanFrom reads the same offsets;
// change the two together.
void WriteDescription(const WorkDesc& d, uint8_t* out) {
    for (int r = 0; r < MAX_SYC_MODULE; ++r) {
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            StoreI32(out + CHAN_OFF_MODVOICE + (r * SYK_VOICE_FLAGS + v) * 4, d.modVoice[r][v]);
        StoreI32(out + CHAN_OFF_MODIDS + r * 4, d.modIds[r]);
    }
    // The table size, not the number of rows in use; the used rows end at the first id of -1.
    StoreI32(out + CHAN_OFF_NROWS, MAX_SYC_MODULE);
    for (int s = 0; s < 3; ++s) {
        const WorkSet& set = d.sets[s];
        uint8_t* p = out + CHAN_OFF_SETS + s * CHAN_SET_SIZE;
        StoreI32(p + CHAN_SET_DECLARED, set.declared);
        StoreI32(p + CHAN_SET_CHANNELS, set.channels);
        StoreI32(p + CHAN_SET_SCHED, set.scheduling);
        StoreI32(p + CHAN_SET_NTASKS, set.taskCount);
        for (int t = 0; t < SYK_MAX_TASKS; ++t)
            StoreI32(p + CHAN_SET_MODULES + t * 4, set.modules[t]);
        StoreI32(p + CHAN_SET_LINE, static_cast<int32_t>(set.lineName));
        StoreI32(p + CHAN_SET_METHOD, set.lineMethod);
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            StoreI32(p + CHAN_SET_VOICES + v * 4, set.voices[v]);
        StoreI32(p + CHAN_SET_PARAMS, static_cast<int32_t>(set.params));
    }
}

// Carries the section name through the untyped user pointer. The pointer is borrowed and may be
// null or empty, which selects reading from the top of the file.
struct ParseContext {
    const char* process;
};

// The reader of the channel file (SycLoadStad callback).
int ReadChannelFile(int /*arg*/, SycStad entry, void* user) {
    const ParseContext& ctx = *static_cast<const ParseContext*>(user);
    const char* file = entry.name();
    FILE* f = std::fopen(file, "r");
    if (f == nullptr) {
        SycMessage(SYC_ERREUR_FATALE, "impossible to open channel definition file %s\n", file);
        return 0;
    }
    SycMessage(SYC_TRACE, "Channel definition in\t%s\n", file);

    // Only the offset is kept while parsing; it becomes a pointer when the record is written.
    // Offset 0 means the allocation failed.
    uint32_t descOff = SycStaticDataCalloc(SYC_ZONE_INIT, 1, SYC_CHANNEL_DESC_SIZE);
    if (descOff == 0) {
        SycMessage(SYC_ERREUR_FATALE,
                   "impossible static memory allocation  for proc in %s, line %d\n", SYC_SOURCE,
                   __LINE__);
        std::fclose(f);
        return 0;
    }
    // About 10 KB, kept on the heap rather than the stack, and released on each return by the
    // unique_ptr.
    auto d = std::make_unique<WorkDesc>();
    SetDefaults(*d, SycModuleId("null"));

    // Shared exit for errors found after the file is open: closes it and gives the 0 that the
    // callback returns for failure.
    auto fail = [&]() {
        std::fclose(f);
        return 0;
    };

    char buf[SYC_CHANNEL_LINE_MAX];
    const bool named = ctx.process != nullptr && *ctx.process != 0;
    char* line = fgetuns(buf, sizeof buf, f);
    // Skips to the header whose second word equals the process name exactly. The key test runs
    // first and moves p past the key, so the second NextWord reads the name.
    if (named) {
        for (; line != nullptr; line = fgetuns(buf, sizeof buf, f)) {
            const char* p = line;
            std::string key = NextWord(p, " \t");
            if (StartsWith(key.c_str(), "PROCES") && NextWord(p, " \t") == ctx.process) break;
        }
        if (line == nullptr) {
            SycMessage(SYC_ERREUR_FATALE, " Undeclared process %s in %s.\n", ctx.process, file);
            return fail();
        }
        // Steps past the matching header; otherwise the loop below would take it for the start of
        // the next section and stop at once.
        line = fgetuns(buf, sizeof buf, f);
    }

    // Lines that come before a set line apply to SYN.
    int current = SYK_SET_SYN;
    bool anySet = false;
    for (; line != nullptr; line = fgetuns(buf, sizeof buf, f)) {
        const char* p = line;
        std::string key = NextWord(p, " \t");
        const char* rest = SkipBlanks(p);
        const char* k = key.c_str();
        // With a process name, the next header ends the section. Without one, headers are passed
        // over until a set line has been seen, so the first section with a set is read and the
        // header after it ends the parse.
        if (StartsWith(k, "PROCES")) {
            if (named || anySet) break;
            continue;
        }
        int setLine = StartsWith(k, "IN")    ? SYK_SET_IN
                      : StartsWith(k, "SYN") ? SYK_SET_SYN
                      : StartsWith(k, "OUT") ? SYK_SET_OUT
                                             : -1;
        // Makes this set the target of the lines that follow. Naming a set again continues it, and
        // its scheduling changes only if a word is given.
        if (setLine >= 0) {
            current = setLine;
            anySet = true;
            WorkSet& set = d->sets[current];
            set.declared = 1;
            std::string word = NextWord(rest, " \t");
            if (!ParseScheduling(word, &set.scheduling)) {
                SycMessage(
                    SYC_ERREUR_FATALE,
                    "Periodicite d'appel ( %d) incorrecte dans %s, ensemble %s. ( entre 50 et "
                    "1000 ms.)\n",
                    set.scheduling, file, kSetNames[current]);
                return fail();
            }
            continue;
        }
        WorkSet& set = d->sets[current];
        // The line replaces the set's task list rather than adding to it. Punctuation separates
        // names too, so "a, b;c" gives three tasks.
        if (StartsWith(k, "mdl")) {
            set.taskCount = 0;
            for (std::string w = NextWord(rest, " \t:,.*;"); !w.empty();
                 w = NextWord(rest, " \t:,.*;")) {
                int32_t id = 0;
                bool found = false;
                // The whole name must match; when two table rows share a name, the first one is
                // used.
                for (const SycModuleVersion& v : g_versions)
                    if (v.taskName == w) {
                        id = v.moduleId;
                        found = true;
                        break;
                    }
                if (!found) {
                    SycMessage(SYC_ERREUR_FATALE,
                               "Tache inconnue dans %s, ensemble %s, canal #%d: %s\n", file,
                               kSetNames[current], 0, w.c_str());
                    return fail();
                }
                // Tested before the store, because the next index would lie outside modules.
                if (set.taskCount == SYK_MAX_TASKS) {
                    SycMessage(
                        SYC_ERREUR_FATALE,
                        "Trop de taches declarees dans %s, ensemble %s, canal #%d. (max %d)\n",
                        file, kSetNames[current], 0, SYK_MAX_TASKS);
                    return fail();
                }
                set.modules[set.taskCount++] = id;
                // Rows come from the names in mdl lines; a "null" task put in by default gets no
                // row.
                AddModuleRow(*d, id);
            }
            if (set.taskCount == 0) { // an empty list leaves the "null" task
                set.taskCount = 1;
                set.modules[0] = SycModuleId("null");
            }
        } else if (StartsWith(k, "i/o")) {
            if (current == SYK_SET_SYN) {
                SycMessage(
                    SYC_ERREUR_FATALE,
                    "Ligne de communication externe dans l'ensemble SYN dans %s, canal #%d.)\n",
                    file, 0);
                return fail();
            }
            // "plain x" gives the plain method with line x, while "x" alone gives line x with the
            // syc method. "null" alone gives the null method and no name.
            std::string first = NextWord(rest, " \t");
            int method = first == "syc"        ? SYC_ITF_SYC
                         : first == "syc_nblk" ? SYC_ITF_NBLK
                         : first == "plain"    ? SYC_ITF_PLAIN
                         : first == "null"     ? SYC_ITF_NULL
                                               : -1;
            // Any other first word is the line name itself, read by method 0.
            std::string name = method < 0 ? first : NextWord(rest, " \t");
            if (method < 0) method = SYC_ITF_SYC;
            // These names mean no named line, so the offset stays 0 and the plan gets an empty
            // name.
            if (name == "-" || name == "stdin" || name == "stdout") name.clear();
            set.lineMethod = method;
            // Drops the name from an earlier i/o line of the same set when this one gives none.
            set.lineName = 0;
            if (!name.empty()) {
                // A long name is reported and then stored in full; it is neither cut nor refused.
                if (name.size() > static_cast<size_t>(SYC_CHANNEL_LINE_NAME_MAX)) {
                    SycMessage(
                        SYC_INTERVENTION,
                        "Nom de ligne externe tres long dans %s, ensemble %s, canal #%d.):\n", file,
                        kSetNames[current], 0);
                    SycMessage(SYC_INTERVENTION, "\t%s\n", name.c_str());
                    SycMessage(SYC_INTERVENTION, "\tDanger uniquement pour fonction interactive\n");
                }
                set.lineName = StoreText(name);
                if (set.lineName == 0) {
                    SycMessage(
                        SYC_ERREUR_FATALE,
                        "Allocation memoire statique impossible pour les lignes externes dans "
                        "%s, ensemble %s, canal #%d.)\n",
                        file, kSetNames[current], 0);
                    return fail();
                }
            }
        } else if (StartsWith(k, "vox")) {
            ParseVoices(rest, set, file);
        } else if (StartsWith(k, "prm")) {
            // Keeps the rest of the line as it stands, inner blanks included. A prm line without
            // text still gets a nonzero offset, which SycChannelPlanFrom turns into hasParams with
            // an empty text.
            set.params = StoreText(rest);
            if (set.params == 0) {
                SycMessage(SYC_ERREUR_FATALE,
                           "Allocation memoire statique impossible pour les parametres dans %s, "
                           "ensemble %s, canal #%d.)\n",
                           file, kSetNames[current], 0);
                return fail();
            }
        } else if (StartsWith(k, "GROUP")) {
            // grouping lines carry nothing for a single channel
        } else if (StartsWith(k, "CONNECT")) {
            SycMessage(SYC_ERREUR_FATALE, "lignes \"CONNECT\" interdites pour SYC_1, dans %s\n",
                       file);
            return fail();
        } else if (StartsWith(k, "canal") || StartsWith(k, "channel")) {
            SycMessage(SYC_ERREUR_FATALE, "lignes \"canal\" interdites pour SYC_1, dans %s\n",
                       file);
            return fail();
        } else {
            SycMessage(SYC_ERREUR_FATALE, "Cle de ligne (%s) inconnue dans %s\n", k, file);
            return fail();
        }
    }

    // An IN set that runs nothing or runs periodically cannot carry a
    // passed SYN set; an empty standard IN set is not scheduled at all.
    WorkSet& in = d->sets[SYK_SET_IN];
    const bool inEmpty = in.taskCount == 1 && in.modules[0] == SycModuleId("null");
    // SYN is passed by default, so a file that names no IN task ends with SYN on standard
    // scheduling. The next step then sets a standard IN to external; with "IN 100" the period is
    // kept and SYN still becomes standard.
    if ((inEmpty || in.scheduling > 0) && d->sets[SYK_SET_SYN].scheduling == SYK_SCHED_PASS)
        d->sets[SYK_SET_SYN].scheduling = SYK_SCHED_STANDARD;
    if (inEmpty && in.scheduling == SYK_SCHED_STANDARD) in.scheduling = SYK_SCHED_EXTERN;

    TraceDescription(*d);
    // Must come before WriteDescription, which copies the module-voice table it fills.
    FillModuleVoices(*d);
    WriteDescription(*d, SycStaticPtr(SYC_ZONE_INIT, descOff));
    std::fclose(f);
    // SycLoadChannels finds the record through this offset and treats 0 as a failure, so it is set
    // after the record is complete.
    entry.setHandle(descOff);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

} // namespace

// Splits each name text into task name, version and remainder, in table order. "abc 2.0 some text"
// gives "abc", "2.0" and "some text". The returned reference is to the shared list, which the next
// call rebuilds.
const std::vector<SycModuleVersion>& SycBuildModuleVersions(std::span<const SycModule> modules) {
    g_versions.clear();
    g_versions.reserve(modules.size());
    for (const SycModule& row : modules) {
        // A null name gives a row with an empty task name. It cannot match a word of a mdl line,
        // since those words are not empty.
        const char* p = row.name != nullptr ? row.name : "";
        SycModuleVersion v;
        v.taskName = NextWord(p, " \t\n");
        v.version = NextWord(p, " \t\n");
        while (*p == ' ' || *p == '\t' || *p == '\n')
            ++p;
        v.rest = p;
        v.moduleId = SycModuleId(v.taskName.c_str());
        g_versions.push_back(std::move(v));
    }
    return g_versions;
}

const std::vector<SycModuleVersion>& SycModuleVersions() {
    return g_versions;
}

// Shows the list as last built, so SycBuildModuleVersions must have run for module lines to
// appear. A row without a version prints its name alone.
void SycPrintVersions() {
    SycMessage(SYC_MESSAGE, "\n\n");
    SycMessage(SYC_MESSAGE, "%s     \tcompiled      \t%s %s\n\n", SycProcessName(), "Oct 10 2001",
               "09:05:56");
    SycMessage(SYC_MESSAGE, "kernel     \tversion %s\t%s\n", "1.1", "28/11/94");
    for (const SycModuleVersion& v : g_versions) {
        if (!v.version.empty())
            SycMessage(SYC_MESSAGE, "%s     \tversion %s\t%s\n", v.taskName.c_str(),
                       v.version.c_str(), v.rest.c_str());
        else
            SycMessage(SYC_MESSAGE, "%s\n", v.taskName.c_str());
    }
    SycMessage(SYC_MESSAGE, "\n");
}

const uint8_t* SycLoadChannels(const char* process, const char* file,
                               std::span<const SycModule> modules) {
    // Has to precede the load: the reader resolves mdl names against this list.
    SycBuildModuleVersions(modules);
    if (file == nullptr || *file == 0) {
        file = GetResource(nullptr, "Syc", "CanauxDsc", nullptr);
        if (file == nullptr || *file == 0) file = SYC_CHANNELS_DEFAULT_NAME;
    }
    SycStad entry = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, file, SYC_DEFAULT_DATA_DIR, nullptr);
    if (!entry) {
        SycMessage(SYC_ERREUR_FATALE, "impossible to find channel definition file %s\n", file);
        return nullptr;
    }
    // Lives on this stack frame, so it can serve the reader only while the SycLoadStad call lasts.
    ParseContext ctx{process};
    if (!SycLoadStad(ReadChannelFile, 0, entry, &ctx) || entry.handle() == 0) {
        SycMessage(SYC_ERREUR_FATALE, "impossible to read channel definition file %s\n", file);
        return nullptr;
    }
    return SycStaticPtr(entry.zone(), entry.handle());
}

// Resets the plan, then unpacks the record at the offsets WriteDescription used. desc must point
// to a complete record, since nothing here checks its contents.
void SycChannelPlanFrom(const uint8_t* desc, SykChannelPlan* plan) {
    *plan = SykChannelPlan{};
    for (int r = 0; r < MAX_SYC_MODULE; ++r) {
        int32_t id = LoadI32(desc + CHAN_OFF_MODIDS + r * 4);
        // Used rows are packed, so the first free one ends the table. With ids in rows 0 and 1
        // moduleRows ends at 2; with none it keeps its reset value.
        if (id == -1) break;
        plan->moduleIds[r] = id;
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            plan->moduleVoices[r][v] = static_cast<uint8_t>(
                LoadI32(desc + CHAN_OFF_MODVOICE + (r * SYK_VOICE_FLAGS + v) * 4));
        plan->moduleRows = r + 1;
    }
    for (int s = 0; s < 3; ++s) {
        const uint8_t* p = desc + CHAN_OFF_SETS + s * CHAN_SET_SIZE;
        SykSetPlan& set = plan->sets[s];
        set.scheduling = LoadI32(p + CHAN_SET_SCHED);
        set.taskCount = LoadI32(p + CHAN_SET_NTASKS);
        for (int t = 0; t < SYK_MAX_TASKS; ++t)
            set.moduleIds[t] = LoadI32(p + CHAN_SET_MODULES + t * 4);
        set.lineName = TextAt(static_cast<uint32_t>(LoadI32(p + CHAN_SET_LINE)));
        set.lineMethod = LoadI32(p + CHAN_SET_METHOD);
        for (int v = 0; v < SYK_VOICE_FLAGS; ++v)
            set.voiceFlags[v] = static_cast<uint8_t>(LoadI32(p + CHAN_SET_VOICES + v * 4));
        uint32_t params = static_cast<uint32_t>(LoadI32(p + CHAN_SET_PARAMS));
        // Tells a prm line with empty text from no prm line at all; the text alone is "" in both
        // cases.
        set.hasParams = params != 0;
        set.params = TextAt(params);
    }
}

bool SycLoadChannelPlan(const SykOptions& opts, std::span<const SycModule> modules,
                        SykChannelPlan* plan) {
    // The partner name takes precedence over the process path. When loading fails, *plan is left
    // untouched.
    const std::string& process =
        opts.processPartner.empty() ? opts.processPath : opts.processPartner;
    const uint8_t* desc = SycLoadChannels(process.c_str(), opts.channels.c_str(), modules);
    if (desc == nullptr) return false;
    SycChannelPlanFrom(desc, plan);
    return true;
}

// Kind and length are narrowed to 16 bits, so both must fit in a signed 16-bit value to arrive
// unchanged.
int SycPutData(int kind, void* data, int length, SykTask* task) {
    SycItem item;
    item.kind = static_cast<int16_t>(kind);
    item.length = static_cast<int16_t>(length);
    item.data = static_cast<uint8_t*>(data);
    return SycPut(task, &item);
}

int SycPutSgm(SykTask* task, int* counter) {
    SycItem item;
    item.kind = SYC_SGM;
    item.length = 0;
    // The upper half holds 48 and the lower half the counter: counter 5 gives 0x00300005. The mask
    // keeps the counter out of the upper half.
    item.value = (48u << 16) | (static_cast<uint32_t>(*counter) & 0xFFFFu);
    int r = SycPut(task, &item);
    *counter = *counter >= 32766 ? 0 : *counter + 1;
    return r;
}

bool IsLetterOem(int c) {
    // A signed char from DOS text may be negative, as -126 for code 130; the cast brings it back
    // to 0 to 255, which isalpha requires and the comparisons expect.
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalpha(u) || u == 129 || u == 130 || u == 154 || (u >= 160 && u <= 165);
}

// Of the plain letters, the lower-case vowels alone count: 'a' gives true and 'A' false. Codes
// 154, 164 and 165 are letters for IsLetterOem but not vowels here.
bool IsVowelOem(int c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u == 'a' || u == 'e' || u == 'i' || u == 'o' || u == 'u' || u == 129 || u == 130 ||
           (u >= 160 && u <= 163);
}
