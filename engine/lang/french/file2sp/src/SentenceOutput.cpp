// Output of file2sp: the finished phonetic sentence, cut into word segments
// by blanks, leaves as one SYC_PRO item per prosodic word group (16-bit
// category, 16-bit pause, up to 64 output phone codes from the PhoneTable),
// with the items held while the sentence was read sent after the words they
// followed, and the SYC_SGM marks 48 and 40 after a batch. EmitItem is the
// one door through which every item leaves the task.
#include <cstdlib>
#include <cstring>
#include <string>

#include "file2sp/F2sContext.h"
#include "file2sp/F2sPhonemes.h"
#include "file2sp/F2sTables.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/french/file2sp/SentenceOutput.cpp"

namespace f2s {
namespace {

// Indexed by a word's pause marker, 1 to 13; WordEnd gives 0 for other values, so entry 0 is not
// read there. Marker 4 gives 350, which is just enough for mark 40, while 5 gives 310 and no mark.
constexpr int kPauseTable[14] = {875, 480, 430, 390, 350, 310, 270, 240, 210, 190, 150, 60, 2, 30};
constexpr int kRecordBytes = 64;
// CloseRecord tests w.r < 6 against this size, so the two must change together.
constexpr int kPendingRecords = 7;

// Category -1 means that no boundary has been set yet; 0 is a real value, the end of a sentence.
// The codes carry no terminator, so count alone says how many are valid.
struct Record {
    int16_t category = -1;
    int16_t pause = 0;
    uint8_t bytes[kRecordBytes] = {};
    int32_t count = 0;
};

// rec[0..r] is the batch being built. replacement outlives a batch: it is filled from the items
// held after one group and used up by the next.
struct Walk {
    F2sContext* c;
    Record rec[kPendingRecords];
    Record replacement;
    int r = 0;          // current record
    int word = 0;       // current analysed word
    int splits = 0;     // "/" in the current group
    int groupFirst = 0; // first word of the current group
};

// Both header fields are written low byte first and the length is stored negated. Category 66,
// pause 0 and three codes give the bytes 66 0 0 0 plus the codes, with length -7.
bool PutPro(SykTask* task, const Record& rec, int16_t category, int16_t pause) {
    const int n = rec.count;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n) + 4));
    if (block == nullptr) return false;
    block[0] = static_cast<uint8_t>(category & 0xFF);
    block[1] = static_cast<uint8_t>((category >> 8) & 0xFF);
    block[2] = static_cast<uint8_t>(pause & 0xFF);
    block[3] = static_cast<uint8_t>((pause >> 8) & 0xFF);
    std::memcpy(block + 4, rec.bytes, static_cast<size_t>(n));
    SycItem it;
    it.kind = SYC_PRO;
    it.length = static_cast<int16_t>(-(n + 4));
    it.data = block;
    return EmitItem(task, it) == 0;
}

// The range of written words [from, to) of the analysed words first..last.
void WrittenRange(const F2sContext* c, int first, int last, int* from, int* to) {
    *from = c->word_origin[first];
    *to = last >= c->word_count - 1 ? c->last_word + 1 : c->word_origin[last + 1];
    // The clamps keep callers inside the per-word arrays. With origins 0, 1, 1, 3, words 1..2 give
    // [1, 3), but word 1 alone gives the empty range [1, 1), because word 2 comes from the same
    // written word.
    if (*to > kMaxWords) *to = kMaxWords;
    if (*from < 0) *from = 0;
}

int HeldGroups(const F2sContext* c, int from, int to) {
    int n = 0;
    for (int k = from; k < to; ++k)
        n += c->held_count[k];
    return n;
}

// Looks at the held items without taking them. One of these kinds has to go out right after its
// word, so WordEnd closes the group instead of joining the next word with "/".
bool GroupNeedsBreak(const Walk& w) {
    int from, to;
    WrittenRange(w.c, w.groupFirst, w.word, &from, &to);
    return w.c->held_items->peek(HeldGroups(w.c, from, to), [](const SycItem& it) {
        switch (it.kind) {
        case SYC_VOX: case SYC_PRO: case SYC_PHO: case SYC_SIL: case SYC_SIG_FILE: case SYC_SGM: case SYC_PARAM:
            return true;
        default:
            return false;
        }
    });
}

// Takes the held items of written words [from, to): emitted, or a SYC_PRO
// among them kept as the replacement record (`replacement` null: emitted too).
void TakeHeldItems(F2sContext* c, int from, int to, Record* replacement) {
    int groups = 0;
    for (int k = from; k < to; ++k) {
        groups += c->held_count[k];
        // Cleared as they are counted, so the final sweep in SendSentence, which covers the whole
        // sentence again, does not claim the same groups twice.
        c->held_count[k] = 0;
    }
    // One group is a run of items ended by kind 0. The empty() test stops the loop if the counts
    // promise more groups than the ring holds.
    for (int g = 0; g < groups && !c->held_items->empty(); ++g)
        for (SycItem it = c->held_items->first(); it.kind != 0; it = c->held_items->next()) {
            if (replacement != nullptr && it.kind == SYC_PRO && it.data != nullptr) {
                const int size = it.length < 0 ? -it.length : it.length;
                // The first four bytes are category and pause, the rest are codes: length -10
                // gives six codes. Codes past 64 are cut, and a later SYC_PRO in the same range
                // overwrites an earlier one.
                if (size >= 4) {
                    replacement->category = Le16(it.data);
                    replacement->pause = Le16(it.data + 2);
                    replacement->count = size - 4 > kRecordBytes ? kRecordBytes : size - 4;
                    std::memcpy(replacement->bytes, it.data + 4, static_cast<size_t>(replacement->count));
                }
                SycRelease(c->task, &it);
                continue;
            }
            c->exit_code |= static_cast<uint8_t>(EmitItem(c->task, it));
        }
}

void PutMark(F2sContext* c, int mark) {
    int16_t& n = mark == 48 ? c->mark48_count : c->mark40_count;
    // A counter that has wrapped below zero starts again at 1.
    if (n < 0) n = 0;
    ++n;
    SycItem it;
    it.kind = SYC_SGM;
    // Mark in the high half, running number in the low half: the third mark 48 is 0x00300003.
    // EmitItem reads the high half back to decide whether a segment ends.
    it.value = (static_cast<uint32_t>(mark) << 16) | static_cast<uint16_t>(n);
    c->exit_code |= static_cast<uint8_t>(EmitItem(c->task, it));
}

// Stands in for the whole batch when opt_b is set: the written words, ": ", then the codes of all
// records in one item. "le chat " with five codes makes 16 bytes including the closing zero, so
// length -16.
void PutGraphon(Walk& w) {
    F2sContext* c = w.c;
    std::string text;
    int from, to;
    WrittenRange(c, w.groupFirst, w.word, &from, &to);
    for (int k = from; k < to; ++k) {
        text += pstr_text(c->word_text[k].p());
        text += ' ';
    }
    // 253 leaves room for the ": " within the limit of 255. A longer text is reported and no item
    // is sent for the group.
    if (text.size() > 253) {
        SYC_WHERE(c->task);
        SycMessage(SYC_ATTENTION, "[X%d]Debordement incontrole, risque de crash eleve.\n", 1);
        return;
    }
    text += ": ";
    for (int i = 0; i <= w.r && i < kPendingRecords; ++i)
        for (int b = 0; b < w.rec[i].count && text.size() < 255; ++b)
            text += static_cast<char>(w.rec[i].bytes[b]);
    if (text.size() < 255) text += '\0';
    uint8_t* block = static_cast<uint8_t*>(std::malloc(text.size()));
    if (block == nullptr) return;
    std::memcpy(block, text.data(), text.size());
    SycItem it;
    it.kind = SYC_GRAPHON;
    it.length = static_cast<int16_t>(-static_cast<int>(text.size()));
    it.data = block;
    c->exit_code |= static_cast<uint8_t>(EmitItem(c->task, it));
}

// Closes the current record; at a group end the group's batch may leave.
void CloseRecord(Walk& w, bool groupEnd) {
    F2sContext* c = w.c;
    // Held items are counted per written word, so a batch waits until the last analysed word of a
    // written word is done.
    const bool sameWritten = w.word + 1 < c->word_count && c->word_origin[w.word] == c->word_origin[w.word + 1];
    // With all seven records in use the batch leaves even in the middle of a group, since there is
    // no slot left to open.
    if (w.r < 6 && (!groupEnd || sameWritten)) {
        w.rec[++w.r] = Record{};
        return;
    }
    if (c->opt_b) {
        PutGraphon(w);
    } else {
        int mark = 0;
        for (int i = 0; i <= w.r; ++i) {
            Record& rec = w.rec[i];
            // Mark 48 wins over 40 wherever it occurs in the batch. A pause of 350 or more asks
            // for 40, so the 875 set for '*' or '6' does too.
            if (rec.category == 0) mark = 48;
            else if (rec.pause >= 350 && mark != 48) mark = 40;
            bool ok;
            // The replacement's codes go out in place of the batch's first record, but a category
            // and pause already set by the walk are kept. It is cleared at once so that it serves
            // a single record.
            if (w.replacement.count > 0) {
                const int16_t cat = rec.category >= 0 ? rec.category : w.replacement.category;
                const int16_t pause = rec.category >= 0 ? rec.pause : w.replacement.pause;
                ok = PutPro(c->task, w.replacement, cat, pause);
                w.replacement = Record{};
            } else {
                ok = PutPro(c->task, rec, rec.category, rec.pause);
            }
            if (!ok) c->exit_code |= 96;
        }
        int from, to;
        WrittenRange(c, w.groupFirst, w.word, &from, &to);
        // Runs after the records so that held items follow their words, and before PutMark so that
        // the mark closes the batch. A SYC_PRO found here replaces codes in the next batch, not
        // this one.
        TakeHeldItems(c, from, to, &w.replacement);
        if (mark != 0) PutMark(c, mark);
    }
    w.groupFirst = w.word + 1;
    w.r = 0;
    w.rec[0] = Record{};
}

// Codes below 32 or beyond the table add nothing. A table entry ends at the first 0 or 1, and
// codes that no longer fit in the record are dropped.
void Map(Walk& w, uint8_t ch) {
    Record& rec = w.rec[w.r];
    const F2sTable& t = Tables().phoneTable;
    const int at = (ch - 32) * kPhoneEntry;
    if (ch < 32 || at + kPhoneEntry > t.count) return;
    for (int k = 0; k < kPhoneEntry; ++k) {
        const uint8_t b = t.data[at + k];
        if (b == 0 || b == 1) break;
        if (rec.count < kRecordBytes) rec.bytes[rec.count++] = b;
    }
}

// A word adds no segment to the phonetic sentence when it has no category
// or its transcription is empty; the walk passes over it.
bool NoSegment(const F2sContext* c, int k) {
    const F2sWord& w = c->words[k];
    return w.category == 0 || w.data == nullptr || w.data[0] == 0;
}

// WordEnd treats the two places differently: 'Z' as marker gives category 0, while 'Z' as pause
// keeps the marker as category. Both pause for 875.
bool SentenceEnd(int m, int p) {
    return m == 'Z' || p == 'Z';
}

// Called at a blank, at position pos, to keep w.word in step with the segments. The marker of the
// finished word decides whether its group closes; without one, the word is joined to the next by
// "/" or cut off with category 64.
void WordEnd(Walk& w, int pos) {
    F2sContext* c = w.c;
    while (w.word < c->word_count && NoSegment(c, w.word))
        ++w.word;
    if (w.word >= c->word_count) return;
    Record& rec = w.rec[w.r];
    const uint8_t* T = c->words[w.word].data;
    // T[0] is the length, so T[T[0]] is the last character. A word ending in a character of set 23
    // has its marker ignored and cannot close the group by it.
    const bool glued = T != nullptr && T[0] > 0 && InSet(T[T[0]], 23);
    if (!glued) {
        int m = c->markers[w.word].marker;
        int p = c->markers[w.word].pause;
        // A silent word after this one hands its boundary back to it when
        // this word leaves its group open or the silent word ends the
        // sentence: otherwise the group, or the sentence's end, is lost.
        for (int j = w.word + 1; j < c->word_count && NoSegment(c, j); ++j) {
            const int mj = c->markers[j].marker, pj = c->markers[j].pause;
            if (c->words[j].category == 0 || mj == 0 || SentenceEnd(m, p)) continue;
            // An unmarked word followed by a silent one marked 'Z' takes that 'Z', and so ends the
            // sentence with category 0.
            if (m == 0 || SentenceEnd(mj, pj)) m = mj, p = pj;
        }
        if (m == 'Z') {
            rec.category = 0;
            rec.pause = 875;
        } else if (m == '*' || m == '6' || p == 'Z') {
            rec.category = static_cast<int16_t>(m);
            rec.pause = 875;
        } else if (m > 100) {
            // Markers above 100 carry the category plus 100 and a token pause: 139 becomes
            // category 39 with pause 2.
            rec.category = static_cast<int16_t>(m - 100);
            rec.pause = 2;
        } else if (m != 0) {
            rec.category = static_cast<int16_t>(m);
            rec.pause = static_cast<int16_t>(p > 0 && p < 14 ? kPauseTable[p] : 0);
        }
        // A waiting replacement closes the word even without a marker, because its codes must
        // stand for this word and not run on into the next.
        if (rec.category >= 0 || w.replacement.count > 0) {
            CloseRecord(w, true);
            ++w.word;
            return;
        }
    }
    Record& cur = w.rec[w.r];
    CPStr s = c->phon_sentence.p();
    // s[pos - 2] is a blank when the segment is a single character, and such a segment gets
    // neither "/" nor a forced break. The test on pos keeps the length byte s[0] from being read
    // as a character.
    if (cur.category < 0 && cur.count < kRecordBytes && pos > 2 && s[pos - 2] != ' ') {
        if (w.splits < 4 && cur.count < 49 && !GroupNeedsBreak(w)) {
            cur.bytes[cur.count++] = '/';
            ++w.splits;
        } else {
            cur.category = 64;
            cur.pause = 0;
            CloseRecord(w, true);
            w.splits = 0;
        }
    }
    ++w.word;
}

// Closes a record within a word: w.word stays where it is, and the record normally waits in the
// batch for the group's end.
void CloseInside(Walk& w, int16_t category, int16_t pause) {
    Record& rec = w.rec[w.r];
    rec.category = category;
    rec.pause = pause;
    CloseRecord(w, false);
}

} // namespace

// Walks the length-prefixed sentence once, from s[1] to s[s[0]]. Blanks go to WordEnd, break signs
// to CloseInside and other sounds to Map. Whatever is still held is sent last, followed by the
// pending item.
void SendSentence(F2sContext* c) {
    Walk w;
    w.c = c;
    CPStr s = c->phon_sentence.p();
    const int n = s[0];
    for (int p = 1; p <= n; ++p) {
        const uint8_t ch = s[p];
        if (ch == ' ') {
            WordEnd(w, p);
            continue;
        }
        if (ch == '*') {
            // After the last word the marker of that last word is used; with no words at all the
            // index is -1 and both fields count as 0.
            const int word = w.word < c->word_count ? w.word : c->word_count - 1;
            int m = word >= 0 ? c->markers[word].marker : 0;
            const int pz = word >= 0 ? c->markers[word].pause : 0;
            int16_t cat;
            if (m == 'F') cat = 36;
            else if (pz != 0) cat = m == 'P' ? 7 : 66;
            else {
                cat = 39;
                // Changes what the same word does next: a second '*' in it then gives category 36
                // instead of 39, and WordEnd sees marker 'F'.
                if (m == 39 && word >= 0) c->markers[word].marker = 'F';
            }
            CloseInside(w, cat, 0);
            continue;
        }
        if (ch == kPhBreak) {
            CloseInside(w, 7, 150);
            continue;
        }
        if (ch >= '0' && ch <= '9') {
            // Stops on the blank, which the loop's own ++p then skips, so a number does not count
            // as a word and WordEnd is not called for it.
            while (p <= n && s[p] != ' ')
                ++p;
            continue;
        }
        if (ch == '|') {
            // Moves to the next word without looking at the marker. The character after '|' is
            // skipped as well, so a blank there does not advance the word twice.
            ++w.word;
            ++p;
            continue;
        }
        Map(w, ch);
    }
    int from = 0, to = c->last_word + 1;
    if (to > kMaxWords) to = kMaxWords;
    // With no replacement record, a SYC_PRO left over here is emitted like any other item.
    TakeHeldItems(c, from, to, nullptr);
    if (c->item_pending) {
        if (c->item_stop) {
            // The ring must be emptied before the pending item goes out, or items read earlier
            // would follow it.
            c->exit_code |= static_cast<uint8_t>(FlushHeldItems(c->task, c->held_items, true));
            c->item_stop = 0;
        }
        c->exit_code |= static_cast<uint8_t>(EmitItem(c->task, c->cur_item));
        // The item has been handed to EmitItem, so the slot is reset to keep its data from being
        // used again.
        c->cur_item = SycItem{};
        c->cur_item.kind = SYC_NOP;
        c->item_pending = 0;
    }
}

// Each kind is either passed on with SycPut or consumed here. The result is 0 or a code that
// callers OR into exit_code.
int EmitItem(SykTask* task, SycItem& item) {
    F2sContext* c = ContextOf(task);
    switch (item.kind) {
    case SYC_NULL:
    case SYC_NOP:
    case kParagraphKind:
        SycRelease(task, &item);
        return 0;
    case SYC_DIACR:
        // A mismatch only warns; the item is consumed either way.
        if (c != nullptr && static_cast<int>(item.value) != Globals().rule_variant) {
            SycMessage(SYC_ATTENTION, "[X%d]file2sp, warning : signalisation de texte sous typographie incorrecte\n", 3);
        }
        SycRelease(task, &item);
        return 0;
    case SYC_ALPHA: {
        const uint32_t v = item.value;
        // Variant 1 accepts only value 0, variant 0 accepts 0, 2 and 3. Other values warn, and
        // nothing is passed on.
        if (Globals().rule_variant == 1 && v != 0)
            SycMessage(SYC_ATTENTION, "[X%d]file2sp, warning : signalisation de texte sous jeux de caractere non PC-DOS\n", 4);
        if (Globals().rule_variant == 0 && v != 0 && v != 2 && v != 3)
            SycMessage(SYC_ATTENTION, "[X%d]file2sp, warning : signalisation de texte sous jeux de caractere incorrect\n", 5);
        SycRelease(task, &item);
        return 0;
    }
    case SYC_VOX: {
        const int voice = static_cast<int>(item.value);
        // The item is written before the voice is switched, so it takes its place in the output
        // ahead of anything the new voice produces.
        SycPut(task, &item);
        F2sSwitchVoice(task, &voice);
        return 0;
    }
    case SYC_PRO:
        if (SycPut(task, &item) < 0) {
            SYC_WHERE(task);
            SycMessage(SYC_ERREUR, "[X%d] erreur d'ecriture d'item .xte sur le stream de sortie\n", 2);
            return 96;
        }
        return 0;
    case SYC_SGM:
        SycRelease(task, &item);
        // Only kind and value are sent; the data has just been released, so the length must not
        // announce any.
        item.length = 0;
        SycPut(task, &item);
        // Marks 40 and 48 both end a segment; an item with a smaller high half is written without
        // doing so.
        if ((item.value >> 16) >= 40) SykSegmentEnd(task);
        return 0;
    case SYC_PARAM: {
        int16_t pair[2] = {static_cast<int16_t>(item.value >> 16), static_cast<int16_t>(item.value & 0xFFFF)};
        // A pair that F2sSetDebug accepts is meant for this task and stops here; the others travel
        // on. Value 0x00050001 is offered as 5 and 1.
        if (c != nullptr && F2sSetDebug(c, pair)) {
            SycRelease(task, &item);
            return 0;
        }
        SycPut(task, &item);
        return 0;
    }
    case SYC_FLUSH:
    case SYC_NIP:
        SycPut(task, &item);
        SykSegmentEnd(task);
        return 0;
    case SYC_FIN: {
        // Read before the release. A non-zero value becomes the return code, and the item itself
        // is not forwarded.
        const int v = static_cast<int>(item.value);
        SycRelease(task, &item);
        return v == 0 ? 0 : v;
    }
    default:
        SycPut(task, &item);
        return 0;
    }
}

// The inner loop takes one group up to kind 0, the outer one repeats until the ring is empty. With
// emit false the items are released and the result is 0.
int FlushHeldItems(SykTask* task, HeldRing* ring, bool emit) {
    int code = 0;
    while (!ring->empty())
        for (SycItem it = ring->first(); it.kind != 0; it = ring->next()) {
            if (emit) code |= EmitItem(task, it);
            else SycRelease(task, &it);
        }
    return code;
}

// Prints origins counted from 1: 0, 1, 1 comes out as "1 2 2 ".
void WriteOrigins(FILE* f, const F2sContext* c) {
    for (int i = 0; i < c->word_count; ++i)
        std::fprintf(f, "%d ", c->word_origin[i] + 1);
    std::fprintf(f, "\n");
}

// Replays the sentence for the trace without sending anything, with "g" and the word's category
// after each word that is not glued to the next.
void TraceSentence(F2sContext* c) {
    CPStr s = c->phon_sentence.p();
    int word = 0;
    std::string line;
    const F2sTable& t = Tables().phoneTable;
    for (int p = 1; p <= s[0]; ++p) {
        const uint8_t ch = s[p];
        if (ch == ' ') {
            // The blank before a number is not counted as a word end, but the one after it is.
            // SendSentence does the reverse, so both arrive at the same word.
            if (pchar(s, p + 1) >= '0' && pchar(s, p + 1) <= '9') {
                line += ' ';
                continue;
            }
            while (word < c->word_count && NoSegment(c, word))
                ++word;
            const uint8_t* T = word < c->word_count ? c->words[word].data : nullptr;
            if (T != nullptr && T[0] > 0 && InSet(T[T[0]], 23)) line += ' ';
            else line += " g" + std::to_string(word < c->word_count ? c->words[word].category : 0) + " ";
            ++word;
            continue;
        }
        const int at = (ch - 32) * kPhoneEntry;
        if (ch < 32 || at + kPhoneEntry > t.count || t.data[at] == 1) continue;
        for (int k = 0; k < kPhoneEntry && t.data[at + k] > 1; ++k)
            line += static_cast<char>(t.data[at + k]);
    }
    F2sTrace("%s\n\n", line.c_str());
}

} // namespace f2s
