// The Russian main task daravel: its hooks, the exec loop and the intake
// that turns SYC_RUS_HLP words and SYC_TXT texts into sentences for the
// analysis driver.
//
// Replay states of the exec loop (after an item that must wait for the
// words in the word buffer):
//   0 none
//   1 -> a made-up separator hands the words over -> 2
//   2 -> a made-up SYC_FLUSH (in place of the SYC_FLUSH or SYC_NIP that
//        arrived while words waited) -> 0
//   3 -> a made-up separator -> 4
//   4 -> the saved SYC_TXT item is taken -> 0
// Word buffer: words are gathered (each followed by a blank) until a
// comma, a sentence mark, 154 characters or 78 words, then handed to the
// sentence text, which is analysed at each of ! ? . ; A word that would
// pass 252 characters is preceded by a hand-over, so the buffer never
// overflows.
#include "russian/Daravel.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ppx/PpxContext.h"
#include "russian/RusData.h"
#include "russian/RusLetters.h"
#include "russian/RusSentence.h"
#include "russian/RusSettings.h"
#include "russian/RusStages.h"
#include "russian/RusText.h"
#include "syk/SycMessage.h"

namespace rus {
namespace {

constexpr const char* kWhere = "SYC_RUS";
constexpr int kExitCode = 2112;
constexpr int kWordRead = 99;
constexpr int kPieceMax = 255;
constexpr size_t kBufferHandOver = 154;
constexpr size_t kBufferLimit = 252;
constexpr int kBufferWordsMax = 77;
constexpr const char* kTooLong = "Error: Too long Sentence!\n %d words is maximum!\n";

RusCan* can_of(SykTask* task) {
    return static_cast<RusCan*>(task->privateData);
}

bool is_word_char(unsigned char c) {
    return IsRusLetter(c) || (c >= '0' && c <= '9') || c == '<' || c == '>';
}

int32_t le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// The string of an HLP field, or null when absent or not inside the item.
const char* hlp_field(const uint8_t* item, int length, int field) {
    if (length < HLP_HEADER_SIZE) return nullptr;
    const int32_t off = le32(item + field);
    if (off <= 0 || HLP_HEADER_SIZE + off >= length) return nullptr;
    const char* s = reinterpret_cast<const char*>(item + HLP_HEADER_SIZE + off);
    if (!std::memchr(s, 0, static_cast<size_t>(length - HLP_HEADER_SIZE - off))) return nullptr;
    return s;
}

// Reads up to n bytes of the item's payload (inline, owned or pending).
int read_payload(SykTask* task, SycItem& item, void* into, int n) {
    const int len = item.length < 0 ? -item.length : item.length;
    if (n > len) n = len;
    if (n <= 0) return 0;
    if (item.data) {
        std::memcpy(into, item.data, static_cast<size_t>(n));
        return n;
    }
    return SycRead(task, into, n);
}

void stream_error(SykTask* task, int line) {
    SycMessageWhere(task, kWhere, line);
    SycMessage(SYC_PERTE_CANAL, "ERREUR SycRead\n");
    SykExit(task, kExitCode);
}

// One word of an item into `word` (kWordBufferSize bytes); the number of
// words it counts for; -1 after a stream error.
int take_word(SykTask* task, SycItem& item, char* word) {
    word[0] = 0;
    if (item.kind == SYC_PTM_SEPR) {
        std::strcpy(word, " ");
        return 0;
    }
    if (item.kind == SYC_PTM_WORD) {
        const int len = item.length < 0 ? -item.length : item.length;
        if (len > kWordRead) {
            SycMessageWhere(task, kWhere, 385);
            SycMessage(SYC_ATTENTION,
                       "L'item lu d\xE9passe la longueur maximale fixee pour un mot, "
                       "i_item_data_len = %d\n",
                       len);
        }
        if (len == 0) return 0;
        const int n = read_payload(task, item, word, kWordRead);
        if (n < 0) {
            stream_error(task, 397);
            word[0] = 0;
            return -1;
        }
        word[n] = 0;
        return 1;
    }
    uint8_t hlp[HLP_ITEM_MAX];
    const int n = read_payload(task, item, hlp, HLP_ITEM_MAX);
    if (n < 0) {
        stream_error(task, 429);
        return -1;
    }
    // Fields of an item from outside are cut as a word item is.
    if (const char* w = hlp_field(hlp, n, HLP_OFF_WORD)) {
        std::snprintf(word, kWordBufferSize, "%.*s ", kWordRead, w);
        return 1;
    }
    if (const char* p = hlp_field(hlp, n, HLP_OFF_PUNCT)) {
        if (std::strcmp(p, " ") == 0) {
            std::strcpy(word, " ");
            return 0;
        }
        std::snprintf(word, kWordBufferSize, "%.*s ", kWordRead, p);
        return 1;
    }
    return 0;
}

bool only_blanks(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

// The waiting words to the sentence text, unless they are only blanks.
void hand_over(RusCan* can) {
    can->wordBuffer[kPieceMax] = 0;
    if (!only_blanks(can->wordBuffer)) AddWordsToSentence(can, can->wordBuffer);
    can->wordBuffer[0] = 0;
}

// The words a written word may be read as: one, or for a number the
// words of its digit groups (hundreds, tens, units or a teen, the group's
// scale word; "ноль" for a zero) and one more for the unit, month or year
// read with it. The analysis writes a number's words in place; counted as
// one word, 20 numbers passed its 80 words and the rest of the sentence
// was lost.
int spoken_words(const char* word) {
    int words = 0;
    bool number = false;
    for (const char* p = word; *p;) {
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        const char* start = p;
        while (*p >= '0' && *p <= '9')
            ++p;
        number = true;
        const int digits = static_cast<int>(p - start);
        int inRun = 0;
        for (int end = digits; end > 0; end -= 3) {
            const int from = end > 3 ? end - 3 : 0;
            int d[3] = {0, 0, 0}; // hundreds, tens, units
            for (int k = from; k < end; ++k)
                d[3 - (end - k)] = start[k] - '0';
            const int group = (d[0] != 0) + (d[1] == 1 ? 1 : (d[1] != 0) + (d[2] != 0));
            if (group > 0 && end != digits) ++inRun; // the scale word
            inRun += group;
        }
        words += inRun == 0 ? 1 : inRun;
    }
    return number ? words + 1 : 1;
}

// Adds a word (at most kWordRead characters and a blank) to the buffer.
void add_word(RusCan* can, const char* word, int counts) {
    // A number whose words would take the sentence past what the analysis
    // holds starts the next sentence.
    if (counts == 1) counts = spoken_words(word);
    if (counts > 1 && can->bufferWords > 0 && can->bufferWords + counts > kBufferWordsMax) {
        std::strcat(can->wordBuffer, " ; ");
        hand_over(can);
        can->sendNow = false;
        can->bufferWords = 0;
    }
    if (std::strchr(word, ',')) can->sendNow = true;
    if (std::strpbrk(word, ".;!?")) {
        can->sendNow = true;
        can->bufferWords = 0;
    }
    size_t have = std::strlen(can->wordBuffer);
    const size_t wl = std::strlen(word);
    if (have + wl > kBufferHandOver) can->sendNow = true;
    // A word that would pass the buffer's limit goes after a hand-over of
    // what waits: a long word must not end the channel.
    if (have + wl > kBufferLimit) {
        hand_over(can);
        have = 0;
        can->sendNow = true;
    }
    // Words are at most kWordRead characters and a blank: they always fit.
    assert(have + wl <= kBufferLimit);
    std::memcpy(can->wordBuffer + have, word, wl);
    can->wordBuffer[have + wl] = 0;
    can->bufferWords += counts;
    if (can->bufferWords > kBufferWordsMax) {
        std::strcat(can->wordBuffer, " ; ");
        can->sendNow = true;
        can->bufferWords = 0;
    }
    if (can->sendNow && can->wordBuffer[0]) {
        hand_over(can);
        can->sendNow = false;
    }
}

void take_text_item(SykTask* task, RusCan* can, SycItem& item) {
    const int len = item.length < 0 ? -item.length : item.length;
    char piece[kPieceMax + 1];
    int done = 0;
    while (done < len) {
        const int want = len - done < kPieceMax ? len - done : kPieceMax;
        int n;
        if (item.data) {
            std::memcpy(piece, item.data + done, static_cast<size_t>(want));
            n = want;
        } else {
            n = SycRead(task, piece, want);
        }
        if (n <= 0) break;
        piece[n] = 0;
        AddTextToSentence(can, &item, piece, false);
        done += n;
    }
}

void end_text(RusCan* can) {
    AddTextToSentence(can, nullptr, nullptr, true);
    EndSettingsText();
}

void hold_item(RusCan* can, const SycItem& item) {
    if (!can->held || can->heldCount >= kHeldMax) return;
    can->held[can->heldCount++] = item;
}

void insert_ampersand(RusCan* can, char first) {
    if (can->length >= kSentenceMax) {
        SycMessage(SYC_ATTENTION, kTooLong, kMaxWords);
        return;
    }
    int at = 0;
    for (int i = can->length - 1; i >= 1; --i)
        if (is_word_char(static_cast<unsigned char>(can->sentence[i]))) {
            at = i + 1;
            break;
        }
    can->sentence[can->length] = 0;
    InsertChar(first, can->sentence, sizeof can->sentence, static_cast<size_t>(at));
    can->length = static_cast<int32_t>(std::strlen(can->sentence));
}

void close_sentence(RusCan* can) {
    can->sentence[can->length] = 0;
    if (Settings().dlPass > 0) {
        Settings().dlPass--;
    } else {
        AnalyseSentence(can);
    }
    can->length = 0;
    can->sentence[0] = 0;
}

void handle(SykTask* task, RusCan* can, SycItem& item);

void replay(SykTask* task, RusCan* can) {
    while (can->replay != 0) {
        SycItem it;
        switch (can->replay) {
        case 1:
        case 3:
            it.kind = SYC_PTM_SEPR;
            can->sendNow = true;
            can->replay++;
            break;
        case 2:
            it.kind = SYC_FLUSH;
            can->replay = 0;
            break;
        default:
            it = can->saved;
            can->saved = SycItem{};
            can->replay = 0;
            break;
        }
        handle(task, can, it);
    }
}

void handle(SykTask* task, RusCan* can, SycItem& item) {
    switch (item.kind) {
    case SYC_NULL:
        SykNullSeen(task);
        return;
    case SYC_TXT:
        if (!can->wordBuffer[0]) {
            can->saved = SycItem{};
            take_text_item(task, can, item);
            SycRelease(task, &item);
        } else {
            if (item.length != 0 && !item.data) SycKeep(task, &item);
            can->saved = item;
            can->replay = 3;
        }
        return;
    case SYC_RUS_HLP:
    case SYC_PTM_WORD:
    case SYC_PTM_SEPR: {
        char word[kWordBufferSize];
        const int counts = take_word(task, item, word);
        SycRelease(task, &item);
        if (counts < 0) return;
        add_word(can, word, counts);
        return;
    }
    case SYC_FLUSH:
    case SYC_NIP:
        if (!can->wordBuffer[0]) {
            end_text(can);
            if (item.length != 0 && !item.data) SycKeep(task, &item);
            SycPut(task, &item);
            SykSegmentEnd(task);
        } else {
            SycRelease(task, &item);
            can->replay = 1;
        }
        return;
    case SYC_FIN:
        end_text(can);
        SykExit(task, static_cast<int>(item.value));
        return;
    default:
        if (item.length != 0 && !item.data) SycKeep(task, &item);
        SycPut(task, &item);
        return;
    }
}

} // namespace

void daravel_handle_item(SykTask* task, RusCan* can, SycItem& item) {
    handle(task, can, item);
    replay(task, can);
}

int AddTextToSentence(RusCan* can, const SycItem* item, const char* text, bool end) {
    if (item && item->kind != SYC_TXT && item->value != 0) hold_item(can, *item);
    char piece[kSentenceSize];
    std::snprintf(piece, sizeof piece, "%s", text ? text : "");
    ApplySettingsTags(piece, sizeof piece);
    CutLineEnd(piece);
    size_t n = std::strlen(piece);
    if (n == 0) {
        if (end && can->length > 0) {
            std::strcpy(can->endPunct, ".");
            close_sentence(can);
        }
        return 1;
    }
    if (n > 2) {
        const unsigned char last = static_cast<unsigned char>(piece[n - 1]);
        if (is_word_char(last)) {
            if (n + 1 < sizeof piece) {
                piece[n++] = ' ';
                piece[n] = 0;
            }
        } else if (last == '-' && piece[n - 2] != ' ') {
            piece[n - 1] = 0x1F;
        }
    }
    const bool amp = piece[0] == '&';
    for (size_t i = 0; i < n;) {
        const char c = piece[i];
        if (end || std::strchr("!?.;", c)) {
            size_t j = i;
            size_t k = 0;
            while (j < n && std::strchr("!?.;-", piece[j]) && piece[j]) {
                if (k < kEndPunctSize - 1) can->endPunct[k++] = piece[j];
                ++j;
            }
            can->endPunct[k] = 0;
            if (end) std::strcpy(can->endPunct, ".");
            i = j > i ? j : i + 1;
            can->sentence[can->length] = 0;
            if (amp) insert_ampersand(can, '&');
            close_sentence(can);
            continue;
        }
        if (amp) {
            insert_ampersand(can, '&');
        } else if (can->length < kSentenceMax) {
            can->sentence[can->length++] = c;
            can->sentence[can->length] = 0;
        } else {
            SycMessage(SYC_ATTENTION, kTooLong, kMaxWords);
            SycUserReport("left out the characters of a sentence past its %d%s", kSentenceMax, "th");
        }
        ++i;
    }
    return 1;
}

int AddWordsToSentence(RusCan* can, const char* text) {
    return AddTextToSentence(can, nullptr, text, false);
}

void DropHeldItems(RusCan* can) {
    // The block stays: later items are held again (a freed block would
    // keep every later item from being passed on for the task's life).
    SendHeldItems(0, can, true);
}

int RusGlobalInit(const uint8_t*, int, char**, void*) {
    const int ok = LoadRussianData();
    InitSettings();
    if (ok) InstallBuiltStages();
    return ok;
}

void RusGlobalClose(int) {
    FreeRussianData();
    FreeLabels();
}

int RusOpen(SykTask* task, const uint8_t*, int, char**, void*) {
    void* block = SycOpen(task, sizeof(RusCan), 0);
    if (!block) return 0;
    RusCan* can = new (block) RusCan();
    can->task = task;
    can->held = static_cast<SycItem*>(std::calloc(kHeldMax, sizeof(SycItem)));
    if (!can->held)
        SycMessage(SYC_INTERVENTION, "Unsufficient Memory for RusCan->BufNonTextSycItem\n");
    can->words = static_cast<char(*)[kWordTextSize]>(std::calloc(kWordSlots, kWordTextSize));
    can->analyses = static_cast<WordAnalysis*>(std::calloc(kWordSlots, sizeof(WordAnalysis)));
    if (!can->words || !can->analyses) SycMessage(SYC_ATTENTION, "Error: Memory Overfload [%s]\n", "wd");
    return 1;
}

int RusClose(SykTask* task) {
    RusCan* can = can_of(task);
    if (!can) return 0;
    if (can->held) {
        for (int i = can->heldNext; i < can->heldCount; ++i)
            if (can->held[i].length < 0) SycRelease(task, &can->held[i]);
        std::free(can->held);
    }
    if (can->saved.length < 0) SycRelease(task, &can->saved);
    std::free(can->words);
    std::free(can->analyses);
    FreeAbz(can);
    FreeLabels();
    can->~RusCan();
    return SycFreePrivateData(task);
}

int RusInterrupt(SykTask* task, int kind, void*) {
    if (kind != SYC_INT_CLEAR && kind != SYC_INT_RESET) return 0;
    if (RusCan* can = can_of(task)) DropHeldItems(can);
    return 1;
}

int RusExec(SykTask* task) {
    RusCan* can = can_of(task);
    for (;;) {
        switch (SykGo(task)) {
        case SYK_GO_READ: {
            SycItem item = SycGet(task);
            daravel_handle_item(task, can, item);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(task);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(task);
        default:
            SycMessageWhere(task, kWhere, 598);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(task, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

} // namespace rus
