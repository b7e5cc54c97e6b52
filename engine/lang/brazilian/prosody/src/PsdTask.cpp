// The prosody task bpsd (see PsdTask.h): open with its data files and
// voice models, the go loop, the reader of word records, the flush of
// phone items and held items, reset, interrupt and close. Positions count
// the sentence's phonemes and held items in input order.
#include "bpsd/PsdTask.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "bgra/BrzHlpRecord.h"
#include "bgra/BrzWord.h"
#include "bpsd/ProsodyData.h"
#include "bpsd/ProsodyRun.h"
#include "syk/SycMessage.h"

// Buffers one sentence of word records, runs the current voice's prosody model over it and writes
// the resulting phone and silence items, with the other items of the sentence put back at their
// recorded positions. psdprocess reads an item and hands it to Read, or to EndSentence if it
// closes the sentence; EndSentence runs the model, Flush builds the pending list and WriteSlice
// writes it out in pieces. No new item is read while output or a trailer is pending, since Flush
// expects an empty list. The state lives in the task's private data, built by psd_open and
// destroyed by psd_close. If the current voice is not active, items pass through unchanged.
#define SYC_SOURCE "lang/brazilian-prosody/PsdTask.cpp"

namespace {

constexpr const char* kProsodyDir = "/usr/local/lib/synth/morenda/prosod";
// Codes cuts longer codes to this many characters.
constexpr int kCodeMax = 3;
// Upper bound on the parts in a phone payload, which keeps it at 8 + 4 * 10 = 48 bytes or less.
constexpr int kPhoneParts = 10;
constexpr int kPunctuationClass = 11; // grammatical class of punctuation
// Items a flush writes between two SykSegmentEnd calls: far below the ring
// between two tasks, so a sentence of any length reaches the next task in
// slices instead of overflowing it.
constexpr size_t kSliceItems = 64;

// One item of a sentence's output, made at the sentence end and written
// slice by slice.
struct PendingOut {
    enum Kind { Phone, Silence, Held } kind = Phone;
    std::vector<uint8_t> bytes; // Phone: the SYC_PHO payload
    int32_t ms = 0;             // Silence
    int held = -1;              // Held: slot in the held table
};

// What ended the sentence, written after its phones.
enum class Trailer { None, Put, Voice, Exit };

struct PsdState {
    SykTask* task = nullptr;
    // Current voice, -1 until one is chosen. It may be a number with no opened model, so FlagOf
    // and EndSentence check its range before indexing.
    int32_t voice = -1;
    // 1 for voices that psd_open accepted as Brazilian, 0 for the others.
    std::array<int32_t, MAX_SYC_VOX> brazilian{};
    // Copy of the current voice's flag. It must be refreshed whenever voice changes, as psd_open,
    // Reset and WriteTrailer do.
    int32_t active = 0;
    std::array<std::unique_ptr<VoiceProsody>, MAX_SYC_VOX> models;
    SycStad phonemes, patterns, synapses;
    std::array<SycStad, MAX_SYC_VOX> parameters;
    std::vector<BrzWord> words;
    std::vector<PhoneEntry> phones;
    // Items waiting for the sentence end. The task owns them until WriteSlice puts them or Clear
    // releases them.
    std::array<SycItem, PSD_HELD_MAX> held{};
    // What stands at each position: -1 for a phoneme, otherwise a slot in held. Two phonemes, a
    // held item and a phoneme give -1, -1, 0, -1.
    std::vector<int16_t> position = std::vector<int16_t>(PSD_POSITIONS_MAX, -1);
    int32_t heldCount = 0;
    int32_t positionCount = 0;
    std::vector<PendingOut> pending; // the flushed sentence not yet written
    // Next entry of pending to write; the sentence is out when it equals the size of pending.
    size_t pendingAt = 0;
    Trailer trailer = Trailer::None;
    SycItem trailerItem{};
};

PsdState* State(SykTask* t) {
    return static_cast<PsdState*>(SycGetPrivateData(t));
}

// An out-of-range voice gives 0, so it counts as inactive instead of reading past the array.
int FlagOf(const PsdState& s, int voice) {
    return voice >= 0 && voice < MAX_SYC_VOX ? s.brazilian[static_cast<size_t>(voice)] : 0;
}

// Releases what is still in the held table. WriteSlice blanks a slot once it has put the item, so
// only items that never went out are released here.
void Clear(PsdState& s) {
    for (int i = 0; i < s.heldCount; ++i) {
        SycItem& it = s.held[static_cast<size_t>(i)];
        if (it.kind != SYC_NULL) SycRelease(s.task, &it);
        it = SycItem{};
    }
    std::fill(s.position.begin(), s.position.end(), static_cast<int16_t>(-1));
    s.heldCount = 0;
    s.positionCount = 0;
}

void DropPending(PsdState& s) {
    s.pending.clear();
    s.pendingAt = 0;
    // A negative length is taken as the sign of a kept payload that still has to be released;
    // other trailers own nothing.
    if (s.trailer != Trailer::None && s.trailerItem.length < 0)
        SycRelease(s.task, &s.trailerItem);
    s.trailerItem = SycItem{};
    s.trailer = Trailer::None;
}

// Forgets the whole sentence, both the part being collected and the part being written. Clear
// comes after DropPending because pending entries refer to held slots by number.
void Discard(PsdState& s) {
    s.words.clear();
    s.phones.clear();
    DropPending(s);
    Clear(s);
}

// Splits at spaces. Runs of spaces give no empty codes, and long codes are cut: "abcd  e" gives
// "abc" and "e".
std::vector<std::string> Codes(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ' ') {
            // The comma joins both actions under the one condition, so cur is emptied only after
            // it has been stored.
            if (!cur.empty()) out.push_back(cur.substr(0, kCodeMax)), cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur.substr(0, kCodeMax));
    return out;
}

// Splits at dashes, then each piece into codes: "p a-t o" gives {p, a} and {t, o}. Empty pieces,
// as after a trailing dash, are skipped.
std::vector<std::vector<std::string>> SyllablesOf(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    size_t at = 0;
    // The last piece sets dash to the text size, so at becomes size + 1 and ends the loop. With at
    // equal to the size, substr is still valid and yields an empty piece.
    while (at <= text.size()) {
        size_t dash = text.find('-', at);
        if (dash == std::string::npos) dash = text.size();
        std::vector<std::string> syl = Codes(text.substr(at, dash - at));
        if (!syl.empty()) out.push_back(std::move(syl));
        at = dash + 1;
    }
    return out;
}

// Makes sure the payload is available beyond the current read, since items may wait for the end of
// the sentence. Items with no payload, or with data already set, need nothing. On failure the task
// is told to exit and the caller must drop the item.
bool KeepPayload(SykTask* t, SycItem& it) {
    if (it.length != 0 && it.data == nullptr && SycKeep(t, &it) < 0) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "ERREUR SycKeep\n");
        SykExit(t, PSD_EXIT_FAILED);
        return false;
    }
    return true;
}

// Takes ownership of the item. When either table is full the item is released and does not reach
// the output, so the indexes stay in bounds.
void Hold(PsdState& s, SycItem& it) {
    if (s.positionCount >= PSD_POSITIONS_MAX || s.heldCount >= PSD_HELD_MAX) {
        SycRelease(s.task, &it);
        return;
    }
    s.held[static_cast<size_t>(s.heldCount)] = it;
    // Both counters advance together here: the position stores the slot number just filled.
    s.position[static_cast<size_t>(s.positionCount++)] = static_cast<int16_t>(s.heldCount++);
}

void Read(PsdState& s, SycItem& it) {
    if (it.kind != SYC_BRZ_HLP) {
        Hold(s, it);
        return;
    }
    // The length can be negative for a kept payload; the field readers need the plain byte count.
    const int n = it.length < 0 ? -it.length : it.length;
    const std::string phon =
        BrzHlpField(it.data, n, BRZ_HLP_PHONEMES_OFFSET, BRZ_HLP_PHONEMES_SIZE);
    const std::string syll =
        BrzHlpField(it.data, n, BRZ_HLP_SYLLABLES_OFFSET, BRZ_HLP_SYLLABLES_SIZE);
    const int cls = BrzHlpByte(it.data, n, BRZ_HLP_CLASS_OFFSET);
    const int stress = BrzHlpByte(it.data, n, BRZ_HLP_STRESS_OFFSET);
    // A word without phonemes (a lone "h") says nothing; punctuation (class
    // 11) has none and still marks the phrases.
    const bool silent = phon.empty() && cls != kPunctuationClass;
    if (!silent) {
        BrzWord w;
        w.text = BrzHlpField(it.data, n, BRZ_HLP_WORD_OFFSET, BRZ_HLP_WORD_SIZE);
        if (w.text.size() > BRZ_WORD_MAX) w.text.resize(BRZ_WORD_MAX);
        w.gramClass = cls;
        w.stressPos = stress;
        w.phonemes = Codes(phon);
        w.syllables = SyllablesOf(syll);
        // Reserves one position per phoneme so that later held items land after this word. Past
        // the limit the word still keeps its phonemes for the model, but no more positions are
        // recorded.
        for (size_t k = 0; k < w.phonemes.size() && s.positionCount < PSD_POSITIONS_MAX; ++k)
            s.position[static_cast<size_t>(s.positionCount++)] = -1;
        s.words.push_back(std::move(w));
    }
    // The fields were copied into strings, so the record can go, whether or not the word was kept.
    SycRelease(s.task, &it);
}

// SycTake must succeed before the copy, because it provides the storage that data points to.
bool PutPayload(SykTask* t, int kind, const std::vector<uint8_t>& bytes) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.length = static_cast<int16_t>(bytes.size());
    if (SycTake(t, &it) < 0) return false;
    std::memcpy(it.data, bytes.data(), bytes.size());
    return SycPut(t, &it) >= 0;
}

bool PutSilence(SykTask* t, int32_t ms) {
    SycItem it;
    it.kind = SYC_SIL;
    it.value = static_cast<uint32_t>(ms);
    return SycPut(t, &it) >= 0;
}

// Queues the run of held items that starts at position i and stops at the next phoneme. Both i and
// remaining are the caller's counters and move on with each item queued. The bounds matter because
// the model's phones may carry i past the recorded positions.
void QueueHeld(PsdState& s, int& i, int& remaining) {
    while (remaining > 0 && i < s.positionCount && i < PSD_POSITIONS_MAX &&
           s.position[static_cast<size_t>(i)] >= 0) {
        PendingOut o;
        o.kind = PendingOut::Held;
        o.held = s.position[static_cast<size_t>(i)];
        s.pending.push_back(std::move(o));
        ++i;
        --remaining;
    }
}

void QueuePhone(PsdState& s, const PhoneEntry& p) {
    PendingOut o;
    o.bytes = PhoneItemPayload(p);
    s.pending.push_back(std::move(o));
}

void QueueSilence(PsdState& s, int32_t ms) {
    PendingOut o;
    o.kind = PendingOut::Silence;
    o.ms = ms;
    s.pending.push_back(std::move(o));
}

// Turns the sentence's phones and held items into the pending output, in
// the order they are written.
void Flush(PsdState& s) {
    // Walks phones and positions side by side: i is the position that the next phone corresponds
    // to.
    int i = 0, remaining = s.heldCount;
    bool firstLong = true;
    for (const PhoneEntry& p : s.phones) {
        QueueHeld(s, i, remaining);
        const bool pause = p.code == "##";
        const int32_t d = p.timing.duration;
        // A pause payload has one byte for its duration, so a pause of 256 or more is split into a
        // phone of 255 and a silence item for the rest. For 300 that is 255 and 45. The first long
        // pause of a sentence puts its silence before the phone, later ones after it.
        if (pause && d >= 256) {
            PhoneEntry head = p;
            head.timing.duration = 255;
            if (firstLong) {
                QueueSilence(s, d - 255);
                QueuePhone(s, head);
                firstLong = false;
                continue; // the phone index does not advance
            }
            QueuePhone(s, head);
            QueueSilence(s, d - 255);
        } else {
            QueuePhone(s, p);
        }
        ++i;
    }
    // Picks up items that stand after the last phone. In a sentence without words the positions
    // contain nothing but held items, so they all go out here.
    QueueHeld(s, i, remaining);
    s.words.clear();
    s.phones.clear();
    s.pendingAt = 0;
}

// Writes the trailer once the sentence is out.
void WriteTrailer(PsdState& s) {
    const Trailer tr = s.trailer;
    // The trailer is copied and cleared before it is written, so a later Discard cannot release an
    // item that has already been handed to SycPut.
    SycItem it = s.trailerItem;
    s.trailer = Trailer::None;
    s.trailerItem = SycItem{};
    switch (tr) {
    case Trailer::None:
        return;
    case Trailer::Voice:
        // The voice changes only now, after the finished sentence was modelled and written with
        // the old one. The item itself is then forwarded like an ordinary trailer.
        s.voice = static_cast<int32_t>(it.value);
        s.active = FlagOf(s, s.voice);
        [[fallthrough]];
    case Trailer::Put:
        SycPut(s.task, &it);
        SykSegmentEnd(s.task);
        return;
    case Trailer::Exit:
        SykExit(s.task, static_cast<int>(it.value));
        return;
    }
}

// Writes the next slice of the pending output; true when all of it (and
// the trailer) is out.
bool WriteSlice(PsdState& s) {
    size_t written = 0;
    // With 150 pending items, successive calls write 64, 64 and 22; only the last goes on to the
    // trailer. Exactly 128 items take two calls.
    while (s.pendingAt < s.pending.size() && written < kSliceItems) {
        PendingOut& o = s.pending[s.pendingAt++];
        bool ok = true;
        switch (o.kind) {
        case PendingOut::Phone:
            ok = PutPayload(s.task, SYC_PHO, o.bytes);
            break;
        case PendingOut::Silence:
            ok = PutSilence(s.task, o.ms);
            break;
        case PendingOut::Held: {
            SycItem& it = s.held[static_cast<size_t>(o.held)];
            ok = SycPut(s.task, &it) >= 0;
            // The slot is blanked whether or not the put succeeded, so that Clear does not release
            // the item a second time.
            it = SycItem{};
            break;
        }
        }
        // A failed write is reported and skipped; the rest of the sentence still goes out.
        if (!ok) {
            SYC_WHERE(s.task);
            SycMessage(SYC_ATTENTION, "erreur d'ecriture d'item.\n");
        }
        ++written;
    }
    if (s.pendingAt < s.pending.size()) {
        SykSegmentEnd(s.task); // the next task takes this slice first
        return false;
    }
    s.pending.clear();
    s.pendingAt = 0;
    // Held slots must stay in place until the last slice, because pending entries refer to them by
    // number.
    Clear(s);
    WriteTrailer(s);
    return true;
}

// Ends the sentence: runs the model and makes the pending output, which
// `trailer` (already kept) follows. A sentence the model cannot handle is
// dropped with a message, its held items still pass, and the run goes on.
void EndSentence(PsdState& s, Trailer trailer, const SycItem& item) {
    // Without words the model is not run, and just the held items and the trailer go out.
    if (!s.words.empty()) {
        VoiceProsody* vp = s.voice >= 0 && s.voice < MAX_SYC_VOX
                               ? s.models[static_cast<size_t>(s.voice)].get()
                               : nullptr;
        if (vp == nullptr || ProsodyRun(*vp, s.words, s.phones) != 0) {
            SYC_WHERE(s.task);
            SycMessage(SYC_INTERVENTION, "ERREUR  psdprocess\n");
            s.phones.clear();
        }
    }
    // Flush must run before the first WriteSlice, which writes at once; psdprocess asks for the
    // remaining slices on later turns.
    Flush(s);
    s.trailer = trailer;
    s.trailerItem = item;
    WriteSlice(s);
}

// A null pointer or a negative number keeps the current voice. The unfinished sentence is
// discarded in either case, and the result tells whether the voice is active.
int Reset(PsdState& s, const int* voice) {
    if (voice != nullptr && *voice >= 0) {
        s.voice = *voice;
        s.active = FlagOf(s, s.voice);
    }
    Discard(s);
    return s.active;
}

// Describes one data file: where its name comes from, how it is read and what to say when that
// fails. loadText is a format taking source, line and file name; emptyText takes just source and
// line, so the texts must keep those arguments.
struct DataFile {
    const char* key;
    const char* defaultName;
    const char* trace;
    const char* what;      // "cannot find" text
    const char* loadText;  // "cannot load" text
    const char* emptyText; // "no ... loaded" text
    SycStadReader reader;
};

constexpr DataFile kPhonemes = {"PhonemeDsc",
                                "fonemas",
                                "\tphoneme description:\t",
                                "phoneme description",
                                "%s (%d): cannot load  phoneme description from \"%s\"\n",
                                "%s (%d): no phoneme description loaded into static data\n",
                                PhonemeLoad};
constexpr DataFile kPatterns = {"F0Patterns",
                                "f0",
                                "\tF0 patterns:\t\t",
                                "F0 patterns",
                                "%s (%d): cannot load F0 patterns from \"%s\"\n",
                                "%s (%d): no F0 patterns loaded into static data\n",
                                F0PatternLoad};
constexpr DataFile kSynapses = {"NNSinapses",
                                "sinapses",
                                "\tNN sinapses:\t\t",
                                "NN sinapses",
                                "%s (%d): cannot load NN Sinapses from \"%s\"\n",
                                "%s (%d): no NN Sinapses loaded into static data\n",
                                SynapsesLoad};

// The file name comes from the resources, under the sex if one is given and under the file's key
// otherwise. A missing or empty resource falls back to the default name. An empty result means the
// file was not found.
SycStad FindFile(const DataFile& f, const char* sex) {
    char dir[SYC_PATH_MAX] = {};
    const char* named =
        sex != nullptr ? GetResource(dir, "Syc", "Morenda", "Prosod", "Parameters", sex, nullptr)
                       : GetResource(dir, "Syc", "Morenda", "Prosod", f.key, nullptr);
    const char* name = named != nullptr && named[0] != 0 ? named : f.defaultName;
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kProsodyDir, nullptr);
    if (!e) {
        SycMessage(SYC_INTERVENTION, "\n%s (%d): cannot find \"%s\" (%s)\n", SYC_SOURCE, __LINE__,
                   name, f.what);
        return {};
    }
    SycMessage(SYC_TRACE, "%s\n", e.name());
    return e;
}

bool LoadFile(const DataFile& f, SycStad e) {
    if (!SycLoadStad(f.reader, SYC_ZONE_EXEC, e, nullptr)) {
        SycMessage(SYC_INTERVENTION, f.loadText, SYC_SOURCE, __LINE__, e.name());
        return false;
    }
    // A load call can succeed and still leave no usable data, so state and pointer are checked as
    // well.
    if (e.state() != SYC_STAD_LOADED || e.data() == nullptr) {
        SycMessage(SYC_INTERVENTION, f.emptyText, SYC_SOURCE, __LINE__);
        return false;
    }
    return true;
}

// Maps the voice record's prosody number to a model name; numbers other than 4, 5 and 6 give the
// hybrid model.
const char* ModelName(int number) {
    switch (number) {
    case 4:
        return "RedeNeural";
    case 5:
        return "Regras";
    case 6:
        return "Concatenacao";
    default:
        return "Hibrido";
    }
}

// Loads the voice's parameters and builds its model. The three shared files must already be
// loaded, since the model is initialised from their data.
bool OpenVoice(PsdState& s, int v, const SycVoice& rec) {
    const char* model = ModelName(rec.prosody);
    SycMessage(SYC_TRACE, "\tprosodic model :\t");
    SycMessage(SYC_TRACE, "%s\n", model);
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "bpsd");
    SycMessage(SYC_TRACE, "\tprosodic parameters:\t");
    static constexpr DataFile kParameters = {
        "Parameters",
        "prospedr",
        "",
        "prosodic parameters",
        "%s (%d): cannot prosodic parameters from \"%s\"\n",
        "%s (%d): no prosodic parameters loaded into static data\n",
        ParametersLoad};
    // Sex 1 selects the male parameters, any other value the female ones.
    SycStad e = FindFile(kParameters, rec.sex == 1 ? "Male" : "Female");
    if (!e || !LoadFile(kParameters, e)) return false;
    // Stored before the model is built, so that psd_close unloads the file if the initialisation
    // fails.
    s.parameters[static_cast<size_t>(v)] = e;
    auto vp = std::make_unique<VoiceProsody>();
    const uint8_t* pho = s.phonemes.data();
    if (!ProsodyModelInit(*vp, reinterpret_cast<const char*>(pho + 4), model, e.data(),
                          s.patterns.data(),
                          static_cast<size_t>(F0_PATTERN_COUNT) * F0_PATTERN_SIZE,
                          s.synapses.data() + 4, LoadedFileSize(s.synapses))) {
        SycMessage(SYC_INTERVENTION, "\n%s (%d): Error Intialisation model prosodic \n", SYC_SOURCE,
                   __LINE__);
        return false;
    }
    s.models[static_cast<size_t>(v)] = std::move(vp);
    return true;
}

// Clearing the entry makes a second call do nothing.
void Unload(SycStad& e) {
    if (e) SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, e, nullptr);
    e = SycStad{};
}

} // namespace

// Lays out a phone item, low byte first: part count in bytes 0 and 1, code in 2 and 3 padded with
// spaces, first point in 4 and 5, then four bytes per part. Bytes not set stay zero. A pause has a
// single part that holds its duration.
std::vector<uint8_t> PhoneItemPayload(const PhoneEntry& p) {
    const bool pause = p.code == "##";
    const size_t n = pause ? 1 : std::min<size_t>(p.timing.parts.size(), kPhoneParts);
    std::vector<uint8_t> b(8 + 4 * n, 0);
    b[0] = static_cast<uint8_t>(n);
    b[1] = static_cast<uint8_t>(n >> 8);
    b[2] = p.code.empty() ? ' ' : static_cast<uint8_t>(p.code[0]);
    b[3] = p.code.size() < 2 ? ' ' : static_cast<uint8_t>(p.code[1]);
    if (pause) {
        b[8] = static_cast<uint8_t>(p.timing.duration > 255 ? 255 : p.timing.duration);
        return b;
    }
    const int32_t start = p.timing.points.empty() ? 0 : p.timing.points[0];
    b[4] = static_cast<uint8_t>(start);
    b[5] = static_cast<uint8_t>(start >> 8);
    for (size_t j = 0; j < n; ++j) {
        b[8 + 4 * j] = static_cast<uint8_t>(p.timing.parts[j]);
        // Points are stored as differences from the one before, in one byte. Points 120, 125, 118
        // give a start of 120 and changes of 5 and -7, the latter stored as 249. Where there is no
        // following point the change is 0.
        const int32_t change =
            j + 1 < p.timing.points.size() ? p.timing.points[j + 1] - p.timing.points[j] : 0;
        b[9 + 4 * j] = static_cast<uint8_t>(change);
    }
    return b;
}

int psd_open(SykTask* t, const uint8_t* voiceFlags, int, char**, void*) {
    void* block = SycOpen(t, sizeof(PsdState), 0);
    if (block == nullptr) return 0;
    // SycOpen supplies only the memory, so the object is constructed in place and psd_close has to
    // call its destructor by hand.
    PsdState& s = *new (block) PsdState;
    s.task = t;
    // A failed open is not closed by the run: it releases what it took itself.
    auto fail = [t]() {
        psd_close(t);
        return 0;
    };
    const DataFile* files[3] = {&kPhonemes, &kPatterns, &kSynapses};
    SycStad* entries[3] = {&s.phonemes, &s.patterns, &s.synapses};
    // Finds all three files before loading any, so a missing one is noticed before time is spent
    // on loading.
    for (int i = 0; i < 3; ++i) {
        SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "bpsd");
        SycMessage(SYC_TRACE, "%s", files[i]->trace);
        *entries[i] = FindFile(*files[i], nullptr);
        if (!*entries[i]) return fail();
    }
    for (int i = 0; i < 3; ++i)
        if (!LoadFile(*files[i], *entries[i])) {
            // If the second file fails, entries 1 and 2 are blanked and psd_close unloads just
            // entry 0.
            for (int k = i; k < 3; ++k)
                *entries[k] = SycStad{}; // not loaded: nothing to unload at close
            return fail();
        }
    for (int v = 0; v < MAX_SYC_VOX; ++v) {
        const int state = voiceFlags != nullptr ? voiceFlags[v] : 0;
        // The first voice with state 1 becomes the current one, even if it turns out not to be
        // Brazilian; the task then passes items through.
        if (state == 1 && s.voice < 0) s.voice = v;
        if (state != 1 && state != 2 && state != 3) continue;
        SycVoice rec;
        if (v >= VoiceCount() || !VoiceRecord(v, &rec) || rec.language != SYC_LANG_BRAZILIAN)
            continue;
        // A voice that is Brazilian but cannot be opened makes the whole open fail.
        s.brazilian[static_cast<size_t>(v)] = 1;
        if (!OpenVoice(s, v, rec)) return fail();
    }
    // With no voice in state 1, the default lookup decides. FlagOf copes with a number out of
    // range.
    if (s.voice < 0) s.voice = VoiceFind(nullptr);
    s.active = FlagOf(s, s.voice);
    return 1;
}

int psdprocess(SykTask* t) {
    PsdState& s = *State(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            // Finishes the previous sentence first, one slice per read turn, and reads nothing new
            // meanwhile.
            if (s.trailer != Trailer::None || s.pendingAt < s.pending.size()) {
                WriteSlice(s);
                break;
            }
            SycItem it = SycGet(t);
            // The upper 16 bits of the value, taken as signed, decide whether a mark ends the
            // sentence: 0x00300000 gives 48 and does, 0x002F0000 gives 47 and does not.
            const bool bigMark = it.kind == SYC_SGM && static_cast<int16_t>(it.value >> 16) >= 48;
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
            } else if (it.kind == SYC_VOX) {
                if (!KeepPayload(t, it)) break;
                EndSentence(s, Trailer::Voice, it);
            } else if (bigMark || it.kind == SYC_FLUSH || it.kind == SYC_NIP) {
                if (!KeepPayload(t, it)) break;
                EndSentence(s, Trailer::Put, it);
            } else if (it.kind == SYC_FIN) {
                // No payload is kept here, because the exit trailer uses only the item's value.
                // The exit waits until the last sentence is written.
                EndSentence(s, Trailer::Exit, it);
            } else if (!KeepPayload(t, it)) {
                break;
            } else if (s.active == 1) {
                Read(s, it);
            } else {
                // With an inactive voice nothing is collected, so the item can go straight on
                // without disturbing the order.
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

// Also serves a failed psd_open, so it has to cope with a partly filled state: absent models are
// skipped and empty entries are not unloaded.
int psd_close(SykTask* t) {
    if (PsdState* s = State(t)) {
        Discard(*s);
        for (int v = 0; v < MAX_SYC_VOX; ++v) {
            if (s->models[static_cast<size_t>(v)])
                ProsodyModelFree(*s->models[static_cast<size_t>(v)]);
            s->models[static_cast<size_t>(v)].reset();
            Unload(s->parameters[static_cast<size_t>(v)]);
        }
        Unload(s->phonemes);
        Unload(s->patterns);
        Unload(s->synapses);
        // The destructor runs while the block still exists; SycFreePrivateData gives the memory
        // back afterwards.
        s->~PsdState();
    }
    return SycFreePrivateData(t);
}

int psd_intr(SykTask* t, int kind, void* arg) {
    PsdState* s = State(t);
    if (SycMasterTraceLevel() > 7)
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_RESET   ? "SYC_INT_RESET"
                   : kind == SYC_INT_CLEAR ? "SYC_INT_CLEAR"
                                           : "non traitee");
    if (s == nullptr) return 0;
    // Clear keeps the current voice, while reset may choose another through arg. Both drop the
    // sentence in progress and return the active flag; other kinds change nothing and return 0.
    if (kind == SYC_INT_CLEAR) return Reset(*s, nullptr);
    if (kind == SYC_INT_RESET) return Reset(*s, static_cast<const int*>(arg));
    return 0;
}
