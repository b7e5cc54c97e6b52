// Sentence input of file2sp: reads the task's stream into one running text
// (input_text), parks non-text items in the held-item ring at the place they
// arrived (a 206 mark in the text), cleans the new text and cuts off the
// next sentence into `sentence` and `work_text`.
//
// Reading states (cur_item): SYC_NOP nothing pending; a text kind while its
// payload is read in pieces of at most 512 characters; any other kind is the
// item that stopped the reading, sent after the sentence (item_pending) or
// at once when no text precedes it. The paragraph kind 1056 stops like an
// item but is never sent. Called by the go loop while the task is active.
#include <cstring>

#include "APPL/EXCEPT/Except.h"
#include "file2sp/F2sContext.h"
#include "file2sp/F2sTables.h"
#include "file2sp/Transcribe.h"
#include "ppx/PpxContext.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/french/file2sp/SentenceInput.cpp"

namespace f2s {
namespace {

constexpr int kInputRead = 229; // characters taken from the stream per reading
constexpr int kReadBuf = 512;

// These kinds carry text and do not close a sentence; ReadText and AfterCut treat the remaining
// ones, apart from SYC_NOP, as the item that stopped the reading.
bool IsTextKind(int k) {
    return k == SYC_TXT || k == SYC_FRA_HLP || k == SYC_PTM_WORD || k == SYC_PTM_SEPR || k == SYC_EXCEPT;
}

// Bytes outside these ranges vanish without leaving a blank, '#' and '@' among them. 206 has to
// pass, since the marks written by Park go through the same filter.
bool Kept(uint8_t ch) {
    return (ch >= 9 && ch <= 13) || ch == 26 || (ch >= 32 && ch <= 34) || (ch >= 36 && ch <= 63) ||
           (ch >= 65 && ch <= 93) || ch == 95 || (ch >= 97 && ch <= 125) || (ch >= 128 && ch <= 156) ||
           (ch >= 160 && ch <= 175) || ch == 206 || (ch >= 224 && ch <= 229) || (ch >= 231 && ch <= 253);
}

// Turns a failure into an ending item that carries the code, so the normal path for stopping items
// deals with it after the text already read.
void ReadFailure(F2sContext* c, int code) {
    SYC_WHERE(c->task);
    SycMessage(SYC_ATTENTION, " erreur de lecture sur le stream d'entree\n");
    c->cur_item = SycItem{};
    c->cur_item.kind = SYC_FIN;
    c->cur_item.value = static_cast<uint32_t>(code);
}

// Adds behind the unread bytes and drops what does not fit, without telling the caller.
void BufAppend(F2sContext* c, const uint8_t* s, size_t n) {
    const size_t room = kReadBuf - static_cast<size_t>(c->read_pos + c->read_avail);
    if (n > room) n = room;
    std::memcpy(c->read_buf + c->read_pos + c->read_avail, s, n);
    c->read_avail += static_cast<int32_t>(n);
}

// Parks an item. Inside text: a new group behind a " 206 " mark when nothing
// was written to the buffer yet, else the current group. Outside: sent at
// once. False stops the reading (full ring, or a failed send).
bool Park(F2sContext* c, SycItem item, bool inside) {
    if (inside) {
        bool ok;
        // An empty buffer means that this filling has no mark yet. Later items of the same filling
        // join the group, so several items share one mark: an exception between its two SYC_NOP
        // items makes a group of three.
        if (c->read_avail == 0) {
            ok = c->held_items->push_group(item);
            if (ok) {
                const uint8_t mark[3] = {' ', kHeldMark, ' '};
                BufAppend(c, mark, 3);
            }
        } else {
            ok = c->held_items->append(item);
        }
        // The ring did not take the item, so its payload is released here.
        if (!ok) SycRelease(c->task, &item);
        return ok;
    }
    const int code = EmitItem(c->task, item);
    if (code != 0) {
        ReadFailure(c, code);
        return false;
    }
    return true;
}

// Reads a pending payload into an owned block; false when the read fails.
bool Keep(SykTask* t, SycItem& it) {
    // An item without payload, or with its block already read, needs no work.
    if (it.length != 0 && it.data == nullptr) return SycKeep(t, &it) >= 0;
    return true;
}

SycItem Nop() {
    SycItem it;
    it.kind = SYC_NOP;
    return it;
}

// A NUL-terminated text of an HLP record at its offset field, or "".
std::string HlpText(const uint8_t* rec, int size, int field) {
    // The size is tested before rec is touched, so a record without data (size 0) gives "".
    // Offsets count from the end of the header, and a text without a terminator runs to the end of
    // the record.
    if (size < HLP_HEADER_SIZE) return "";
    const int32_t off = Le32(rec + field);
    const int area = size - HLP_HEADER_SIZE;
    if (off < 0 || off >= area) return "";
    const uint8_t* s = rec + HLP_HEADER_SIZE + off;
    const void* end = std::memchr(s, 0, static_cast<size_t>(area - off));
    const size_t n = end ? static_cast<const uint8_t*>(end) - s : static_cast<size_t>(area - off);
    return std::string(reinterpret_cast<const char*>(s), n);
}

// Writes the text of an exception item, parking its phonetic form (a
// SYC_PRO item) with the text; false stops the reading.
bool ExceptionText(F2sContext* c, SycItem& it, bool inside) {
    if (!Keep(c->task, it)) {
        ReadFailure(c, 64);
        return false;
    }
    bool ok = true;
    // A negative length marks an owned block and gives its size, so the sign is turned before the
    // comparison.
    if (it.data != nullptr && -it.length == SYC_EXCEPT_SIZE) {
        const std::string phone = ExceptPhone(it);
        // Without a phonetic form the exception is a replacement spelling, which is read like
        // ordinary text.
        if (phone.empty()) {
            const std::string rule = ExceptReglo(it);
            BufAppend(c, reinterpret_cast<const uint8_t*>(rule.data()), rule.size());
        } else {
            std::string word = ExceptOrtho(it);
            PField<256> low;
            pset(low.p(), 256, word);
            // The idiom lookup gets the word in lower case; the letters written to the text keep
            // their case.
            for (int i = 1; i <= low.len(); ++i)
                if (low.b[i] >= 'A' && low.b[i] <= 'Z') low.b[i] = static_cast<uint8_t>(low.b[i] + 32);
            // A word the idiom table knows gets its first letter doubled, so the text no longer
            // holds the spelling that was found there.
            if (!word.empty() && IdiomKnows(low.p())) word.insert(word.begin(), word[0]);
            const size_t n = phone.size() > 64 ? 64 : phone.size();
            SycItem pro;
            pro.kind = SYC_PRO;
            uint8_t* block = static_cast<uint8_t*>(std::malloc(n + 4));
            if (block == nullptr) {
                malloc_error("ExceptionText");
                ok = false;
            } else {
                block[0] = 5;
                block[1] = block[2] = block[3] = 0;
                std::memcpy(block + 4, phone.data(), n);
                pro.data = block;
                // Four header bytes and at most 64 of phonemes; 10 phoneme bytes give a length of
                // -14.
                pro.length = static_cast<int16_t>(-(static_cast<int>(n) + 4));
                if (inside) {
                    // Has to be noted before the mark is written, because the mark fills the
                    // buffer. When Fill has already parked a SYC_NOP inside text, this is false
                    // and the form joins that group.
                    const bool first = c->read_avail == 0;
                    if (first) {
                        const uint8_t mark[3] = {' ', kHeldMark, ' '};
                        BufAppend(c, mark, 3);
                    }
                    BufAppend(c, reinterpret_cast<const uint8_t*>(word.data()), word.size());
                    ok = first ? c->held_items->push_group(pro) : c->held_items->append(pro);
                    if (!ok) SycRelease(c->task, &pro);
                } else {
                    // Outside text the phonetic form goes out directly and no letters are written.
                    ok = Park(c, pro, false);
                }
            }
        }
    }
    // cur_item still describes the block released here, so it is reset as well.
    SycRelease(c->task, &it);
    c->cur_item = Nop();
    return ok;
}

// Fills read_buf from the stream; false when reading stops (cur_item says why).
bool Fill(F2sContext* c, bool inside) {
    SykTask* t = c->task;
    c->read_pos = 0;
    c->read_avail = 0;
    const int k = c->cur_item.kind;
    // A text payload can be longer than the buffer: while part of it is pending, the next piece is
    // read before a new item is fetched.
    if ((k == SYC_TXT || k == SYC_PTM_WORD || k == SYC_PTM_SEPR) && t->inPending > 0) {
        const int n = SycRead(t, c->read_buf, kReadBuf);
        if (n < 0) {
            ReadFailure(c, 64);
            return false;
        }
        // An empty read ends the item. The result is still true, and NextChar then calls again for
        // the next one.
        if (n == 0) c->cur_item = Nop();
        c->read_avail = n;
        return true;
    }
    SycItem it = SycGet(t);
    c->cur_item = it;
    switch (it.kind) {
    case SYC_TXT:
    case SYC_PTM_WORD:
    case SYC_PTM_SEPR:
        if (it.length == 0) c->cur_item = Nop();
        return true;
    case SYC_FRA_HLP: {
        if (!Keep(t, it)) {
            ReadFailure(c, 64);
            return false;
        }
        const int size = it.data ? -it.length : 0;
        const std::string word = HlpText(it.data, size, HLP_OFF_WORD);
        const std::string punct = HlpText(it.data, size, HLP_OFF_PUNCT);
        const std::string phone = HlpText(it.data, size, HLP_OFF_XSC);
        const std::string tag = HlpText(it.data, size, HLP_OFF_TAG);
        SycRelease(t, &it);
        // The record has been released, so cur_item keeps the kind without the old pointer.
        c->cur_item = SycItem{};
        c->cur_item.kind = SYC_FRA_HLP;
        if (phone.empty()) {
            const std::string& text = !word.empty() ? word : punct;
            if (!text.empty()) {
                // 500 characters leave room in the 512-byte buffer for the blank that follows.
                BufAppend(c, reinterpret_cast<const uint8_t*>(text.data()), text.size() > 500 ? 500 : text.size());
                BufAppend(c, reinterpret_cast<const uint8_t*>(" "), 1);
            }
            return true;
        }
        // A record with a phonetic form is rebuilt as an exception item and takes the same path as
        // SYC_EXCEPT, with a SYC_NOP item on either side.
        SycItem ex = ExceptMake(t, tag.c_str(), phone.c_str(), nullptr, word.c_str(), nullptr);
        if (ex.kind == SYC_NULL) {
            ReadFailure(c, 64);
            return false;
        }
        c->cur_item = ex;
        return Park(c, Nop(), inside) && ExceptionText(c, ex, inside) && Park(c, Nop(), inside);
    }
    case SYC_EXCEPT:
        return Park(c, Nop(), inside) && ExceptionText(c, it, inside) && Park(c, Nop(), inside);
    case SYC_SWITCH_TXT:
        // The upper half of the value selects the switch. Number 6 sets the roman numeral mode and
        // is used up here; other switches are parked like ordinary items.
        if ((it.value >> 16) == 6) {
            c->roman_numerals = static_cast<uint8_t>(it.value & 0xFF);
            SycRelease(t, &it);
            c->cur_item = Nop();
            return true;
        }
        break;
    case SYC_NULL:
        return false;
    case SYC_SGM:
        // Segment items with an upper half below 48 are parked and reading goes on; from 48 they
        // stop it like the kinds below.
        if ((it.value >> 16) < 48) break;
        [[fallthrough]];
    case SYC_VOX:
    case SYC_NIP_F2S:
    case SYC_FLUSH:
    case SYC_NIP:
    case SYC_FIN:
        if (!Keep(t, c->cur_item)) {
            ReadFailure(c, 64);
            return false;
        }
        // A non-zero newline_run makes NextChar skip blanks at the start of the next text, and 4
        // is already past the 2 or 3 at which a paragraph is reported.
        c->newline_run = 4;
        c->blank_run = 0;
        c->indent = 32767;
        return false;
    default:
        break;
    }
    if (!Keep(t, it)) {
        ReadFailure(c, 64);
        return false;
    }
    // Cleared before parking, because a failed send makes Park store its own ending item here.
    c->cur_item = Nop();
    return Park(c, it, inside);
}

// The next character of the text, or 0 when reading stops.
int NextChar(F2sContext* c, bool inside) {
    for (int guard = 0; guard < 1 << 20; ++guard) {
        if (c->read_avail == 0) {
            if (!Fill(c, inside)) return 0;
            continue;
        }
        const uint8_t ch = c->read_buf[c->read_pos++];
        --c->read_avail;
        if (!Kept(ch)) continue;
        if (ch == '\t' || ch == ' ') {
            // Blanks at the start of a line are skipped.
            if (c->newline_run != 0) continue;
            const bool first = c->blank_run == 0;
            // A run of blanks yields one ' ', while blank_run keeps its width with a tab counted
            // as 8.
            c->blank_run += ch == '\t' ? 8 : 1;
            if (first) return ' ';
            continue;
        }
        if (ch == 10 || ch == 11 || ch == 12) {
            c->blank_run = 0;
            // The first line end is passed on as 10. The second in a row, or the third with opt_2,
            // reports a paragraph: "a", 10, 10 gives a, 10 and then the stop.
            if (c->newline_run == 0) {
                c->newline_run = 1;
                return 10;
            }
            ++c->newline_run;
            if (c->newline_run == (c->opt_2 ? 3 : 2)) {
                c->cur_item = SycItem{};
                c->cur_item.kind = kParagraphKind;
                c->indent = 32767;
                return 0;
            }
            continue;
        }
        // Byte 26 acts as a segment item with upper half 72, so it stops the reading like one from
        // the stream.
        if (ch == 26) {
            c->cur_item = SycItem{};
            c->cur_item.kind = SYC_SGM;
            c->cur_item.value = (72u << 16) | 1u;
            c->blank_run = 0;
            c->newline_run = 4;
            c->indent = 32767;
            return 0;
        }
        if (c->newline_run != 0) {
            c->indent = c->blank_run;
            c->newline_run = 0;
        }
        c->blank_run = 0;
        // Control codes that got this far are dropped.
        if (ch >= 32) return ch;
    }
    return 0;
}

int EmitAllHeld(F2sContext* c) {
    return FlushHeldItems(c->task, c->held_items, true);
}

// Emits the oldest group of held items; the codes ORed.
int EmitFirstGroup(F2sContext* c) {
    int code = 0;
    for (SycItem it = c->held_items->first(); it.kind != 0; it = c->held_items->next())
        code |= EmitItem(c->task, it);
    return code;
}

int ReadText(F2sContext* c) {
    PStr in = c->input_text.p();
    // A pending SYC_NIP is set aside so that reading can go on; it comes back as the stopping item
    // once the stream has nothing more to give.
    if (c->cur_item.kind == SYC_NIP || c->cur_item.kind == SYC_NIP_F2S) {
        c->remembered_nip = c->cur_item.kind;
        c->cur_item = Nop();
    }
    // With another stopping item in hand nothing is read, so text behind that item cannot overtake
    // it.
    if (IsTextKind(c->cur_item.kind) || c->cur_item.kind == SYC_NOP) {
        // Stopping at 229 leaves room below the 255 of a length byte for the blanks that
        // CleanNewText inserts.
        while (in[0] < kInputRead) {
            // Items that arrive while the text is still empty have no place to be marked, so they
            // are sent at once.
            const int ch = NextChar(c, in[0] > 0);
            if (ch == 0) break;
            in[++in[0]] = static_cast<uint8_t>(ch);
        }
    }
    c->null_seen = 0;
    const int k = c->cur_item.kind;
    if (k == SYC_NULL) {
        if (c->remembered_nip != 0) {
            c->cur_item = SycItem{};
            c->cur_item.kind = c->remembered_nip;
            c->remembered_nip = 0;
            c->item_stop = 1;
        } else {
            c->cur_item = Nop();
            c->null_seen = 1;
        }
    } else if (IsTextKind(k) || k == SYC_NOP || k == kParagraphKind) {
        c->item_stop = 0;
    } else {
        c->item_stop = 1;
    }
    // A mark at the very front has no text before it any more, so its group is due now. Groups are
    // taken oldest first, in the order of their marks.
    while (in[0] > 0 && (in[1] == ' ' || in[1] == 10 || in[1] == kHeldMark)) {
        if (in[1] == kHeldMark) c->exit_code |= static_cast<uint8_t>(EmitFirstGroup(c));
        pdelete(in, 1, 1);
    }
    if (in[0] > 0) return 1;
    if (IsTextKind(c->cur_item.kind) || c->cur_item.kind == SYC_NOP) return 0;
    // Held items arrived before the stopping item and therefore go out before it.
    c->exit_code |= static_cast<uint8_t>(EmitAllHeld(c));
    c->exit_code |= static_cast<uint8_t>(EmitItem(c->task, c->cur_item));
    c->cur_item = Nop();
    c->item_stop = 0;
    return 0;
}

bool Is(uint8_t ch, const char* list) {
    // strchr also finds the terminator, so 0 has to be excluded first.
    return ch != 0 && std::strchr(list, ch) != nullptr;
}


// The punctuation the scan looks at: . , ; : ? 250 251 ! ( ) [ ] "
bool IsScanMark(uint8_t ch) {
    return ch == 250 || ch == 251 || Is(ch, ".,;:?!()[]\"");
}
bool IsRunMark(uint8_t ch) { // the same without the quote
    return ch == 250 || ch == 251 || Is(ch, ".,;:?!()[]");
}

bool Blank(uint8_t ch) {
    return ch == ' ' || ch == 10;
}

// The word of the text that ends at `end` (start position), bounded by a
// set-17 character or the text start.
int WordStart(CPStr s, int end) {
    int p = end;
    while (p > 1 && !InSet(s[p - 1], 17))
        --p;
    return p;
}

// The word must end right before the period and begin at the text start or behind a set-17
// character: three letters with the period at 4 begin at 1.
bool WordBefore(CPStr s, int period, CPStr w) {
    const int n = w[0];
    if (n == 0 || period - n < 1) return false;
    if (!pmatch_n(s, w, period - n, n)) return false;
    return period - n == 1 || InSet(s[period - n - 1], 17);
}

bool Rule7Before(CPStr s, int period) {
    const F2sTable& t = Tables().rule7;
    for (int r = 0; r < t.count; ++r) {
        CPStr w = t.rec(r);
        // A final '*' makes the entry a stem: the word before the period must begin with it, be
        // longer by at least one character and end in a set-16 character.
        if (w[0] > 0 && w[w[0]] == '*') {
            PField<12> head;
            psub(head.p(), 12, w, 1, w[0] - 1);
            const int start = WordStart(s, period - 1);
            if (period - 1 < start + head.len()) continue;
            if (!pmatch_n(s, head.p(), start, head.len())) continue;
            if (InSet(s[period - 1], 16)) return true;
        } else if (WordBefore(s, period, w)) {
            return true;
        }
    }
    return false;
}

bool Rule8Before(CPStr s, int period) {
    const F2sTable& t = Tables().rule8;
    for (int r = 0; r < t.count; ++r) {
        if (!WordBefore(s, period, t.rec(r))) continue;
        // Record 12, counted from 0, applies just where "Ier" follows the period and one
        // character.
        if (r == 12 && !pmatch_text(s, "Ier", period + 2)) continue;
        return true;
    }
    return false;
}

// Tests whether the mark at i ends the sentence. cut_pos and cut_kind may be set even when the
// answer is false, so they mean something just after true. The order of the tests matters, since
// the first one that decides returns.
bool IsSentenceEnd(F2sContext* c, int i) {
    CPStr s = c->input_text.p();
    const uint8_t ch = s[i];
    c->cut_pos = i;
    if (IsRunMark(pchar(s, i + 1))) {
        int p = i + 1;
        // The cut moves behind the whole run of marks, so that none of it opens the next sentence.
        while (InSet(pchar(s, p + 1), 15))
            ++p;
        c->cut_pos = p;
        c->cut_kind = 2;
        return true;
    }
    if (pchar(s, i + 1) == ' ' && pchar(s, i + 2) == ' ') {
        c->cut_kind = 3;
        return true;
    }
    if (ch == 250 || ch == 251 || Is(ch, ";?!()[]\"")) {
        c->cut_kind = 4;
        return true;
    }
    if (ch == ',' || ch == ':') {
        // A comma or colon ends the sentence before a blank, a line end or the end of the text;
        // "3,5" runs on.
        if (pchar(s, i + 1) == ' ' || pchar(s, i + 1) == 10 || pchar(s, i + 1) == kEndMark) {
            c->cut_kind = 5;
            return true;
        }
        return false;
    }
    if (ch != '.') return false;
    if (pchar(s, i + 1) == ' ') {
        int p = i + 1;
        // Held marks and line ends are passed over to find the character that really follows. If
        // that is neither in set 16 nor the end, the period does not cut.
        while (pchar(s, p) == ' ' || pchar(s, p) == 10 || pchar(s, p) == kHeldMark)
            ++p;
        const uint8_t next = pchar(s, p);
        if (!InSet(next, 16) && next != kEndMark) {
            c->cut_kind = 12;
            return false;
        }
        if (InSet(pchar(s, i + 2), 16)) {
            // A digit, a blank and one set-16 character before the period, as in "5 F. Le" with
            // the period at 4. This must come before the test for initials below, which would take
            // the "F." for one and go on.
            const bool numeral = i > 3 && pchar(s, i - 3) >= '0' && pchar(s, i - 3) <= '9' &&
                                 pchar(s, i - 2) == ' ' && InSet(pchar(s, i - 1), 16);
            if (Rule7Before(s, i) || numeral) {
                c->cut_kind = 7;
                return true;
            }
        }
    }
    // An abbreviation or an initial before a capital does not end the sentence.
    if (pchar(s, i + 1) == ' ' && InSet(pchar(s, i + 2), 16)) {
        if (Rule8Before(s, i)) return false;
        if (i >= 2 && InSet(s[i - 1], 16) && (i == 2 || InSet(s[i - 2], 17))) return false;
    }
    int p = i + 1;
    bool blanks = false;
    while (pchar(s, p) == ' ') {
        blanks = true;
        ++p;
    }
    const uint8_t next = pchar(s, p);
    // A period at the end of the text cuts without waiting for more.
    if (next == 10 || next == kEndMark) {
        c->cut_kind = 11;
        return true;
    }
    if (blanks && InSet(next, 16)) {
        c->cut_kind = 10;
        return true;
    }
    // What remains, such as the period in "3.14", stays inside the sentence.
    c->cut_kind = 12;
    return false;
}

// Cuts a long text before one of the table's words. The table order counts before the position: an
// earlier record wins even if a later one occurs further left. The last characters before the scan
// position are left out.
bool CutAtRule12(F2sContext* c, int scanPos) {
    CPStr s = c->input_text.p();
    const int limit = scanPos - 5;
    const F2sTable& t = Tables().rule12;
    const bool variant0 = Globals().rule_variant == 0;
    for (int r = 0; r < t.count; ++r) {
        CPStr e = t.rec(r);
        // A leading '*' marks a word that may lose its e: an entry "*qu" fits "qu'" and "que"
        // followed by a blank, but not "quel".
        const bool star = e[0] > 0 && e[1] == '*';
        PField<16> w;
        psub(w.p(), 16, e, star ? 2 : 1, e[0] - (star ? 1 : 0));
        const int n = w.len();
        if (n == 0) continue;
        for (int p = pfind(s, w.p(), 1); p != 0 && p + n - 1 <= limit; p = pfind(s, w.p(), p + 1)) {
            // With p at least 20 the first part keeps 19 characters or more, the blank before the
            // word included.
            if (p < 20 || !Blank(s[p - 1])) continue;
            const int after = p + n;
            // Beyond the limit the text counts as ended, so a word reaching exactly to it is
            // accepted.
            const uint8_t a = after > limit ? kEndMark : s[after];
            bool ok;
            if (!star) {
                ok = a == kEndMark || Blank(a);
            } else {
                const bool e_ = a == 'e' || (variant0 && a == 'E');
                ok = a == '\'' || e_;
                if (e_) {
                    const uint8_t b = after + 1 > limit ? kEndMark : s[after + 1];
                    ok = b == kEndMark || Blank(b);
                }
            }
            if (ok) {
                c->cut_pos = p - 1;
                c->cut_kind = 13;
                return true;
            }
        }
    }
    return false;
}

bool CutAtWordCount(F2sContext* c, int n) {
    CPStr s = c->input_text.p();
    int count = 0;
    for (int p = 1; p <= s[0]; ++p) {
        if (InSet(s[p], 17) || s[p] == '*') ++count;
        // A mark takes one off the count, since Park writes it with a blank on either side.
        if (s[p] == kHeldMark) --count;
        if (count >= n && (s[p] == '*' || Blank(s[p]))) {
            // The cut falls before the blank or '*', so it can be 0 when that is the first
            // character; ReadSentence handles this case.
            c->cut_pos = p - 1;
            c->cut_kind = 14;
            return true;
        }
    }
    return false;
}

// Works from the first new character, since the text before it was cleaned at an earlier call.
// Joining, shortening and closing up come before the blanks are added, so the last step sees the
// final neighbours.
void CleanNewText(F2sContext* c, int from) {
    PStr s = c->input_text.p();
    if (from < 1) from = 1;
    if (!c->opt_u)
        for (int p = from; p < s[0]; ++p)
            while (p < s[0] && s[p] == '-' && s[p + 1] == 10)
                pdelete(s, p, 2);
    for (int p = from; p <= s[0]; ++p) {
        if (!Is(s[p], "*=+/<>")) continue;
        int q = p;
        while (q < s[0] && s[q + 1] == s[p])
            ++q;
        // Ten '=' lose four and leave six.
        if (q - p + 1 > 6) pdelete(s, p + 6, q - p + 1 - 6);
        p += 5;
    }
    // Begins one character early so that a blank at the seam between old and new text is seen.
    for (int p = from > 1 ? from - 1 : 1; p + 2 <= s[0]; ++p)
        while (p + 2 <= s[0] && InSet(s[p], 15) && s[p + 1] == ' ' && InSet(s[p + 2], 15))
            pdelete(s, p + 1, 1);
    const uint8_t blank[2] = {1, ' '};
    // Starts at 2 or later because the character before p is read. A period between two single
    // set-25 characters stays closed; it takes a second one on either side for a blank to be
    // added.
    for (int p = from > 1 ? from : 2; p < s[0]; ++p) {
        const uint8_t b = s[p - 1], a = s[p + 1];
        bool add = false;
        if (s[p] == ',' || s[p] == ':')
            add = (InSet(b, 25) && InSet(a, 26)) || (b >= '0' && b <= '9' && InSet(a, 25)) ||
                  (Is(b, ">)\"") && InSet(a, 25));
        else if (s[p] == '.')
            add = (InSet(b, 25) && InSet(a, 25) && (InSet(pchar(s, p - 2), 25) || InSet(pchar(s, p + 2), 25))) ||
                  (InSet(a, 20) && InSet(b, 25));
        // Steps over the new blank; if the string is full, nothing is inserted and p is not moved
        // further.
        if (add && insert(s, blank, p + 1, kStrLimit)) ++p;
    }
}

// Decides when the item that stopped the reading is sent.
void AfterCut(F2sContext* c, int sentenceLength, int left) {
    const int k = c->cur_item.kind;
    if (IsTextKind(k) || k == SYC_NOP) {
        c->item_pending = 0;
        return;
    }
    // There is no sentence to wait for, so the held items and then the stopping item go out now.
    if (sentenceLength == 0) {
        c->exit_code |= static_cast<uint8_t>(EmitAllHeld(c));
        c->exit_code |= static_cast<uint8_t>(EmitItem(c->task, c->cur_item));
        c->cur_item = Nop();
        c->item_pending = 0;
        c->item_stop = 0;
    } else {
        // The item may follow the sentence once no text is left; otherwise it stays in cur_item
        // until the rest has been cut.
        c->item_pending = left == 0 ? 1 : 0;
    }
}

} // namespace

// Forgets the unread buffer and the pending item but leaves input_text alone; ResetInput clears
// the texts as well.
void ResetReading(F2sContext* c) {
    c->cur_item = Nop();
    c->mark48_count = c->mark40_count = 0;
    c->read_avail = 0;
    c->read_pos = 0;
    c->newline_run = 4;
    c->blank_run = 0;
    c->indent = 32767;
}

void ResetInput(F2sContext* c) {
    c->input_text.b[0] = 0;
    c->work_text.b[0] = 0;
    c->sentence.b[0] = 0;
    ResetReading(c);
}

// Returns the length of work_text, or 0 when there is no sentence yet, the language is inactive or
// a send failed. Text left behind the cut stays in input_text, so one reading can serve several
// calls.
int ReadSentence(F2sContext* c) {
    if (!c->french_active) return 0;
    const int before = c->input_text.len();
    if (!ReadText(c)) return 0;
    PStr s = c->input_text.p();
    if (s[0] > before) CleanNewText(c, before + 1);
    // Scan for the cut.
    int words = 0, numerals = 0, marks = 0;
    bool inWord = false, cut = false;
    int i = 1;
    // Digits weigh extra: "1984" counts four and then one more as a word, so texts full of numbers
    // are cut earlier.
    for (; i <= s[0] && words + numerals <= 27; ++i) {
        uint8_t ch = s[i];
        if (Blank(ch) || ch == kHeldMark) {
            if (inWord) ++words;
            inWord = false;
            marks = 0;
            continue;
        }
        if (ch == '*') {
            ++words;
            // Two '*' in a row stay and further ones are deleted; i steps back because the text
            // has moved.
            if (i > 2 && s[i - 1] == '*' && s[i - 2] == '*') {
                pdelete(s, i, 1);
                --i;
            }
            continue;
        }
        if (ch == '|') s[i] = ch = '/';
        if (ch == '/') {
            if (i == 1) {
                s[i] = ' ';
                continue;
            }
            // Of several slashes in a row, with or without a blank between them, the last one
            // stays.
            if (s[i - 1] == '/') s[i - 1] = ' ';
            else if (i > 2 && s[i - 1] == ' ' && s[i - 2] == '/') s[i - 2] = ' ';
            inWord = true;
            continue;
        }
        inWord = true;
        if (ch >= '0' && ch <= '9') ++numerals;
        if (!IsScanMark(ch)) continue;
        // A slash directly before a punctuation mark, or one blank away, becomes a blank.
        if (i > 1 && s[i - 1] == '/') s[i - 1] = ' ';
        else if (i > 2 && s[i - 1] == ' ' && s[i - 2] == '/') s[i - 2] = ' ';
        // From the 35th mark without a blank or held mark between, further ones are deleted, so
        // such a run keeps 34.
        if (++marks >= 35) {
            pdelete(s, i, 1);
            --i;
            continue;
        }
        if (IsSentenceEnd(c, i)) {
            cut = true;
            break;
        }
    }
    c->scan_words = words;
    if (!cut) {
        // A full input_text without a cut cannot take more text: it is cut
        // as a text that passed its end.
        if (i > kStrLimit || s[0] >= kInputRead) {
            cut = CutAtRule12(c, i) || CutAtWordCount(c, words);
        } else if (words + numerals < 28) {
            // A short text without an end waits in input_text for the next call, unless a stopping
            // item or a paragraph closes it here.
            if (!c->item_stop && c->cur_item.kind != kParagraphKind) return 0;
            c->cut_pos = i - 1 < s[0] ? i - 1 : s[0];
            c->cut_kind = 14;
            cut = true;
        } else {
            cut = CutAtRule12(c, i) || CutAtWordCount(c, words);
        }
        if (!cut) {
            c->cut_pos = i - 1 < s[0] ? i - 1 : s[0];
            c->cut_kind = 14;
        }
    }
    if (c->cut_pos > s[0]) c->cut_pos = s[0];
    // A cut before the first character (a word count reached at a leading
    // '*', say) would leave the text as it is and be found again: the
    // sentence then runs to the scan position.
    if (c->cut_pos < 1) c->cut_pos = i - 1 < s[0] ? (i - 1 < 1 ? 1 : i - 1) : s[0];
    PStr w = c->work_text.p();
    psub(w, 256, s, 1, c->cut_pos);
    // A sentence that does not end in a set-15 character gets a comma, so the later stages find a
    // mark at its end.
    if (w[0] > 0 && !InSet(plast(w), 15)) pappend_char(w, ',', kStrLimit);
    if (w[0] > 0 && w[1] == '\'') pdelete(w, 1, 1);
    pcopy(c->sentence.p(), 256, w);
    int cutEnd = c->cut_pos;
    // Blanks and line ends behind the cut go with the sentence; a held mark stays, so that
    // ReadText sends its group when it reaches the front.
    while (cutEnd < s[0] && Blank(s[cutEnd + 1]))
        ++cutEnd;
    pdelete(s, 1, cutEnd);
    // Needs the length after the deletion to tell whether text is left before the stopping item.
    AfterCut(c, w[0], s[0]);
    if (c->exit_code != 0) return 0;
    c->null_seen = 0;
    return c->work_text.len();
}

} // namespace f2s
