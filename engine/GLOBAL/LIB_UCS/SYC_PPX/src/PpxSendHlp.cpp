// The HLP writer of the pre-processing frame: packs one output cell into the
// build's HLP item (seven offsets and a string area of at most 768 bytes),
// with the build's value limits and output conversion, by the frame's rules
// or a language's (PpxSender); the separator item;
// and, in the German build, the pre-word items and the DOS case tests.
// Called from ppx_flush on the synthesis thread. Every item is built in a
// local buffer and copied by SycPut.
#include <cstdlib>
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "ppx/PpxContext.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace {

// Packs the string values of an output cell into one item and sends it to the next task.
// ppx_send_cell goes through the cell's keys, converts and limits each value, appends it to the
// string area and enters its offset in the header; the item leaves only after the last key, if
// nothing has held it back. Pauses leave as items of their own, and text cells are gathered in
// ctx->pending instead. Through ctx->sentenceStart, ctx->suppress and ctx->pending, one cell
// affects how later cells are sent, so cells must come in sentence order.
constexpr const char* kWhereSend = "GLOBAL/LIB_UCS/SYC_PPX/send_hlp";
constexpr char kUnknownCat[] = "_UNKNOWN_";
constexpr char kFirstWordCat[] = "_1ST_WORD_";

// Writes byte by byte, lowest first, whatever the byte order of the machine: 300 becomes 2C 01 00
// 00.
void put_le32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// A character the target code page lacks becomes 0, which ends the text.
void convert(char* text, const uint8_t* table) {
    if (!table) return;
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(table[static_cast<uint8_t>(*p)]);
}

// German capitals: a first capital followed only by small letters is lowered.
bool lower_if_capitalised(char* word) {
    const unsigned char* w = reinterpret_cast<const unsigned char*>(word);
    // "Haus" becomes "haus", while "USA" stays because its second letter is not small. A single
    // capital is lowered too, as no letter follows to rule it out.
    if (!w[0] || !is_dos_upper(w[0])) return false;
    for (size_t i = 1; w[i]; ++i)
        if (!is_dos_lower(w[i])) return false;
    word[0] = static_cast<char>(dos_tolower(w[0]));
    return true;
}

void put_text(SykTask* task, int kind, const char* text) {
    // The length leaves out the closing NUL, so "+" goes out as one byte.
    SycPutData(kind, const_cast<char*>(text), static_cast<int>(std::strlen(text)), task);
}

} // namespace

bool is_dos_upper(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    switch (c) {
    case 0x80:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x92:
    case 0x99:
    case 0x9A:
    case 0xA5:
    case 0xE1:
        return true;
    default:
        return false;
    }
}

bool is_dos_lower(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 0x81 && c <= 0x8D) || c == 0x91 ||
           (c >= 0x93 && c <= 0x98) || (c >= 0xA0 && c <= 0xA4) || c == 0xE1;
}

// Bytes without a listed small form come back unchanged, among them 0xE1, which both tests above
// accept.
unsigned char dos_tolower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x80:
        return 0x87;
    case 0x9A:
        return 0x81;
    case 0x90:
        return 0x82;
    case 0x8E:
        return 0x84;
    case 0x8F:
        return 0x86;
    case 0x92:
        return 0x91;
    case 0x99:
        return 0x94;
    case 0xA5:
        return 0xA4;
    default:
        return c;
    }
}

void send_hlp_sepr(SykTask* task, PpxContext* ctx) {
    static const char kArea[] = "\0 \0_SEPR_"; // with the final NUL: 10 bytes
    uint8_t item[HLP_HEADER_SIZE + sizeof kArea];
    std::memset(item, 0, HLP_HEADER_SIZE);
    // The area holds a NUL at 0, the blank at 1 and the category at 3. Fields left at offset 0
    // therefore read as empty strings.
    put_le32(item + HLP_OFF_PUNCT, 1);
    put_le32(item + HLP_OFF_COMMENT, 3);
    std::memcpy(item + HLP_HEADER_SIZE, kArea, sizeof kArea);
    static_assert(sizeof item == 38);
    SycPutData(ctx->build->hlpKind, item, sizeof item, task);
}

const PpxSender kPpxSender{};

// The field argument is a byte position in the header, such as HLP_OFF_WORD, not an index. An
// offset past the area gives an empty string, and the returned pointer lives only as long as the
// packed item.
const char* ppx_packed_field(const PpxPacked& p, int field) {
    const uint8_t* o = p.item + field;
    const uint32_t at = static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
                        static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24;
    if (at >= static_cast<uint32_t>(p.length - HLP_HEADER_SIZE)) return "";
    return reinterpret_cast<const char*>(p.item + HLP_HEADER_SIZE + at);
}

void ppx_send_cell(SykTask* task, PpxContext* ctx, cell* c, const PpxSender& s) {
    const PpxBuild& b = *ctx->build;
    const PpxKeys& k = b.keys;
    uint8_t item[HLP_ITEM_MAX];
    std::memset(item, 0, HLP_HEADER_SIZE);
    uint8_t* area = item + HLP_HEADER_SIZE;
    // Byte 0 of the area stays NUL and real strings start at 1, so an offset of 0 means that the
    // field is empty.
    int used = 1;
    area[0] = 0;
    char text[PPX_PENDING_SIZE + 1];
    bool hasText = false, hasWord = false, hasPunct = false, hasBracket = false;
    bool emit = true, capitalised = false;
    int wordField = -1;
    // One scratch buffer serves each key in turn, so a value must be packed before the next key is
    // read.
    char* value = ctx->scratch;

    const int keys = cell_get_num_keys(c);
    for (int n = 1; n <= keys; ++n) {
        const char* key = cell_get_key(n, c);
        const int32_t type = cell_get_value_type(key, c);
        // Numeric values, such as the index in a marker cell, have no text to pack.
        if (type != TARCH_COPY && type != TARCH_BORROWED) continue;
        const char* raw = cell_pget(key, c);
        if (!raw) continue;
        size_t len = std::strlen(raw);
        if (len >= static_cast<size_t>(b.phraseLimit)) {
            len = static_cast<size_t>(b.phraseLimit);
            SycMessage(SYC_ATTENTION,
                       "%s (%d): MAXCHAR_PHRASE_LANGUE too small - item truncnated\n", s.where,
                       s.cutLine);
        }
        std::memcpy(value, raw, len);
        value[len] = 0;
        if (s.textCells && key == k.text) {
            hasText = true;
            convert(value, s.textTable);
            std::memcpy(text, value, std::strlen(value) + 1);
            continue;
        }
        if (len >= static_cast<size_t>(b.wordLimit)) {
            len = static_cast<size_t>(b.wordLimit);
            value[len] = 0;
            SycMessage(SYC_ATTENTION, "%s (%d): MAXCHAR_WORD_LANGUE too small - item truncnated\n",
                       s.where, s.wordLine);
        }
        int field;
        // Keys are compared by address, so the build's keys must be the very pointers that the
        // cell returns.
        if (key == k.word) {
            field = wordField = HLP_OFF_WORD;
            hasWord = true;
            convert(value, b.outputTable);
            // Lowering follows the conversion, so the DOS case tests see the converted bytes.
            if (b.capitalHook) capitalised = lower_if_capitalised(value);
        } else if (key == k.punct) {
            field = wordField = HLP_OFF_PUNCT;
            hasPunct = true;
            convert(value, b.outputTable);
        } else if (key == k.eos) {
            field = HLP_OFF_EOS;
            // The flag is for the words of the cells that follow, where a capital is then
            // expected.
            if (std::strcmp(value, "yes") == 0) ctx->sentenceStart = 1;
        } else if (key == k.tag) {
            field = HLP_OFF_TAG;
        } else if (key == k.xsc) {
            field = HLP_OFF_XSC;
        } else if (key == k.bracket) {
            field = HLP_OFF_BRACKET;
            hasBracket = true;
        } else if (key == k.comment) {
            field = HLP_OFF_COMMENT;
            if (!value[0]) std::memcpy(value, kUnknownCat, sizeof kUnknownCat);
            const bool firstWord = std::strcmp(value, kFirstWordCat) == 0;
            // This works only when the word key comes before the comment in the cell, as hasWord
            // and capitalised are set by the word.
            if (b.capitalHook && hasWord) {
                // In mid-sentence, "+" takes the place of the category to record the lost capital.
                // At a sentence start no mark is made and the flag is used up, except by a
                // first-word cell.
                if (!ctx->sentenceStart && capitalised)
                    std::memcpy(value, "+", 2);
                else if (ctx->sentenceStart && !firstWord)
                    ctx->sentenceStart = 0;
            }
            // Such cells still update the state above but are not sent.
            if (firstWord || std::strcmp(value, kPpxGarbageCat) == 0) emit = false;
        } else if (key == k.pause) {
            SycItem sil;
            sil.kind = SYC_SIL;
            sil.value = static_cast<uint32_t>(std::atoi(value));
            // The silence goes out at once, ahead of anything else, and the cell that carried it
            // is not sent itself.
            SycPut(task, &sil);
            if (s.afterPause) s.afterPause(task, ctx);
            emit = false;
            if (!s.pauseStored) continue;
            field = -1; // measured only
        } else {
            SycMessage(SYC_ATTENTION, "%s (%d): %s=%s; not in SYC_XXX_HLP item\n", s.where,
                       s.keyLine, key, value);
            continue;
        }
        len = std::strlen(value); // the output table may have cut it
        if (len == 0 && !s.storeEmpty) continue;
        // Set while a held exception covers these words. The test comes after the branches above,
        // so sentenceStart is still kept up to date for suppressed cells.
        if (ctx->suppress) emit = false;
        // Each string needs its NUL as well: in an area of 768 bytes, a first value of 766 just
        // fits, since 1 + 766 + 1 = 768. Beyond that the whole cell is given up, not just this
        // value.
        if (used + static_cast<int>(len) + 1 > HLP_AREA_MAX) {
            SycMessage(SYC_ATTENTION, "%s (%d): XXX_HLP_DATA_SIZE too small - item eliminated\n",
                       s.where, s.areaLine);
            return;
        }
        if (field >= 0) put_le32(item + field, used);
        std::memcpy(area + used, value, len + 1);
        used += static_cast<int>(len) + 1;
    }
    if (hasText) {
        const size_t pl = std::strlen(ctx->pending), tl = std::strlen(text);
        if (tl == 0) {
            if (s.emptyTextClears) ctx->pending[0] = 0;
            return;
        }
        if (pl + tl < static_cast<size_t>(b.pendingLimit))
            std::memcpy(ctx->pending + pl, text, tl + 1);
        // Pieces are gathered until one ends in a closing brace: "ab{" and then "c}" leave as the
        // single text "ab{c}".
        if (text[tl - 1] == '}') {
            put_text(task, SYC_TXT, ctx->pending);
            ctx->pending[0] = 0;
        }
        return;
    }
    // A cell with nothing but an end-of-sentence or comment value has done its work through the
    // flags and sends no item.
    if (!emit || !(hasWord || hasPunct || hasBracket)) return;
    // Only the used part of the buffer is sent, as the rest was never filled. The packed view
    // points into this local buffer, so a put hook must not keep it.
    const PpxPacked packed{item, HLP_HEADER_SIZE + used, wordField, hasPunct};
    if (s.put)
        s.put(task, ctx, packed);
    else
        SycPutData(b.hlpKind, item, packed.length, task);
}

void send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    ppx_send_cell(task, ctx, c, kPpxSender);
}

void send_pre_words(SykTask* task, PpxContext* ctx, cell* c) {
    const PpxKeys& k = ctx->build->keys;
    const int keys = cell_get_num_keys(c);
    for (int n = 1; n <= keys; ++n) {
        const char* key = cell_get_key(n, c);
        const int32_t type = cell_get_value_type(key, c);
        if (type != TARCH_COPY && type != TARCH_BORROWED) continue;
        char* v = cell_pget(key, c);
        if (!v) continue;
        if (std::strcmp(v, kFirstWordCat) == 0) {
            // Takes effect for the words that come after this value.
            ctx->sentenceStart = 1;
        } else if (type == TARCH_BORROWED && std::strcmp(v, kPpxGarbageCat) == 0) {
            continue;
        } else if (key == k.word && v[0]) {
            // Lowering changes the text in place, so it is limited to values the cell has copied;
            // borrowed text belongs to someone else.
            const bool capitalised = type == TARCH_COPY && lower_if_capitalised(v);
            put_text(task, SYC_ALL_PRE_WORD, v);
            // In mid-sentence "Haus" goes out as "haus", then "+", then the blank separator. At a
            // sentence start the "+" is left out and the flag is used up.
            if (ctx->sentenceStart)
                ctx->sentenceStart = 0;
            else if (capitalised)
                put_text(task, SYC_ALL_PRE_WORD, "+");
            put_text(task, SYC_ALL_PRE_SEPR, " ");
        } else if (key == k.punct && v[0]) {
            put_text(task, SYC_ALL_PRE_SEPR, v);
        }
    }
}
