// Plain item files: the seven transfer hooks of the "null" module row. The
// output hooks write each item as its ItemToText line; the input hooks turn
// lines back into items (a line not beginning with "SYC_" is text and
// becomes a SYC_TXT item). Called by the stream layer for streams whose
// transfer method is SYC_ITF_PLAIN.
//
// A refused line is never fatal: it is reported at level 2 with the rest of
// the line and the reader goes on with the next one. Payloads are built in
// the record's data area, little-endian, and handed out by fread_nos_data.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "itemtext/ItemText.h"
#include "syk/SycMessage.h"

// Passed to SycMessageWhere with the line number, so that a report of a failed open tells where it
// arose.
#define SYC_SOURCE "GLOBAL/SYC/TEXT/NosFiles"

namespace {

// Why a line was refused; `format` takes the kind name or the token.
struct Refusal {
    // Points to a string literal with one "%s" at most. It stays null for a refused SYC_PHO line,
    // which is why fread_nos_item tests phoneRefused before it uses the format.
    const char* format = nullptr;
    std::string what;
};

// Appends to the data area of the input record and keeps its fill count in dataLength, so a
// finished payload needs no further copy. One builder is made for each "SYC_" line, and making it
// discards the previous payload.
class Builder {
  public:
    explicit Builder(NosInput& in) : in_(in) { in_.dataLength = 0; }
    bool put(const void* p, size_t n) {
        // A part that does not fit is refused whole and leaves the payload as it was. Most callers
        // ignore the answer: a line has at most 511 characters, and the payloads made from it stay
        // far below 2,048 bytes.
        if (in_.dataLength + n > NOS_DATA_SIZE) return false;
        std::memcpy(in_.data + in_.dataLength, p, n);
        in_.dataLength += static_cast<int32_t>(n);
        return true;
    }
    bool put16(int v) {
        // Keeps the low 16 bits, low byte first, as Payload::s16 in ItemToText.cpp reads them: -5
        // is stored as FB FF.
        uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        return put(b, 2);
    }
    bool put32(uint32_t v) {
        uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        return put(b, 4);
    }
    void set32(int at, uint32_t v) {
        uint8_t* p = in_.data + at;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    }
    int size() const { return in_.dataLength; }

  private:
    NosInput& in_;
};

// The tokens are views into the given text, which must outlive them. A run of separators counts as
// one, so no token is empty and its first character can be read without a test: "[100,0]" gives
// "100" and "0".
std::vector<std::string_view> Tokens(std::string_view s, const char* separators) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        i = s.find_first_not_of(separators, i);
        if (i == std::string_view::npos) break;
        size_t end = s.find_first_of(separators, i);
        if (end == std::string_view::npos) end = s.size();
        out.push_back(s.substr(i, end - i));
        i = end;
    }
    return out;
}

long Number(std::string_view token) {
    // A view has no terminator, so strtol gets a copy. A token that does not begin with a number
    // gives 0; callers for whom 0 is wrong must refuse it themselves.
    return std::strtol(std::string(token).c_str(), nullptr, 10);
}

// Kinds that keep their own kind when read. ParseItemLine accepts further kinds with braces, but
// turns those into SYC_TXT.
bool IsBraceText(int kind) {
    switch (kind) {
    case SYC_TXT:
    case SYC_ORTHO:
    case SYC_PTM_WORD:
    case SYC_PTM_SEPR:
    case SYC_EXCEPT_ORTHO:
    case SYC_EXCEPT_PHONE:
    case SYC_SIG_FILE:
    case SYC_VOX_NAME:
    case SYC_GRAPHON:
    case SYC_ALL_TRAN:
    case SYC_ALL_PARS:
    case SYC_ALL_PRE_SEPR:
    case SYC_ALL_MOR_SEPR:
    case SYC_ALL_PRE_WORD:
    case SYC_ALL_MOR_WORD:
    case SYC_ESP_FRA:
    case SYC_SLCTUAC:
    case SYC_SLCTUND:
    case SYC_INFOUAC:
        return true;
    default:
        return false;
    }
}

// Text between the first "{" and the last "}" (or the end); false without "{".
bool Braced(std::string_view line, std::string_view& out) {
    // Taking the last "}" keeps inner braces as text: "{a}b}" gives "a}b". If no "}" follows the
    // "{", the text runs to the end of the line.
    size_t open = line.find('{');
    if (open == std::string_view::npos) return false;
    size_t close = line.rfind('}');
    if (close == std::string_view::npos || close < open) close = line.size();
    out = line.substr(open + 1, close - open - 1);
    return true;
}

int MarkOf(std::string_view token) {
    static const struct {
        int code;
        const char* name;
    } kMarks[] = {{0, "DEB"},  {10, "SLB"}, {13, "MOR"}, {16, "FOT"}, {20, "MOT"}, {24, "SPD"},
                  {25, "SPF"}, {28, "MCD"}, {29, "MCF"}, {32, "EMD"}, {33, "EMF"}, {34, "LXM"},
                  {35, "RTM"}, {36, "MEL"}, {38, "STG"}, {40, "GRS"}, {44, "PRP"}, {48, "PHR"},
                  {49, "DLP"}, {56, "PRG"}, {68, "CHP"}, {72, "TXT"}, {76, "ENO"}, {127, "LOG"}};
    for (const auto& m : kMarks)
        if (token == m.name) return m.code;
    // A token that is no known name is read as a number, which reads back marks that ItemToText
    // writes in digits. An unknown word therefore gives 0, the code of DEB.
    return static_cast<int>(Number(token));
}

// SYC_LNGST: parts "name=value:" into a HlpItem payload.
bool ParseHlp(std::string_view text, Builder& b, Refusal& refusal) {
    // The order fixes the index of each offset in the payload and must match kHlpFields in
    // ItemToText.cpp.
    static const char* const kFields[7] = {"word", "punct",   "eos",    "tag",
                                           "xsc",  "bracket", "comment"};
    // Zero means that the field has not been seen. A real offset cannot be 0, because the field
    // name and its NUL go into the area before the value.
    uint32_t offsets[7] = {};
    std::string area;
    std::string nameBuf, valueBuf;
    bool inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The character after a backslash is taken as it is, before the tests for "=" and ":", so
        // an escaped mark cannot end a name or a part.
        if (c == '\\' && i + 1 < text.size()) {
            (inValue ? valueBuf : nameBuf) += text[++i];
            continue;
        }
        // Just the first "=" of a part divides name from value; a later one belongs to the value.
        if (!inValue && c == '=') {
            inValue = true;
            continue;
        }
        if (c == ':') {
            // A part without "=" refuses the whole line, unlike an unknown or repeated field,
            // which is reported and skipped while the other parts are kept.
            if (!inValue) {
                refusal = {"item SYC_LNGST -> %s non acceptable, ", "SYC_LNGST"};
                return false;
            }
            int field = -1;
            for (int f = 0; f < 7; ++f)
                if (nameBuf == kFields[f]) field = f;
            if (field < 0 || offsets[field] != 0) {
                SycMessage(SYC_ATTENTION, "item SYC_LNGST -> partie %s non acceptable\n",
                           nameBuf.c_str());
            } else {
                // For "word=chat:punct=x:" the area becomes word, NUL, chat, NUL, punct, NUL, x,
                // NUL. The offsets are 5 and 16, each taken just before the value is appended.
                area += nameBuf;
                area += '\0';
                offsets[field] = static_cast<uint32_t>(area.size());
                area += valueBuf;
                area += '\0';
            }
            nameBuf.clear();
            valueBuf.clear();
            inValue = false;
            continue;
        }
        (inValue ? valueBuf : nameBuf) += c;
    }
    // The offsets go first, so they can be written only after the whole text has been parsed. Text
    // after the last ":" is not a finished part and is dropped.
    for (uint32_t off : offsets)
        b.put32(off);
    if (!b.put(area.data(), area.size())) {
        refusal = {"item SYC_LNGST -> %s non acceptable, ", "SYC_LNGST"};
        return false;
    }
    return true;
}

// SYC_PHO: code, optional start pitch and V, then parts of three numbers.
bool ParsePhones(std::string_view rest, Builder& b) {
    auto tok = Tokens(rest, " \t\n\r\v\f[,]");
    if (tok.empty() || tok[0].size() > 2) return false;
    // The payload has two bytes for the code, so a code of one character is padded with a blank.
    char code[2] = {tok[0][0], tok[0].size() == 2 ? tok[0][1] : ' '};
    size_t numbers = tok.size() - 1;
    long pitch = 100, v = 0;
    size_t at = 1;
    // Parts have three numbers, so two left over must be the start pitch and V: "a [110,0] 80
    // [115,5]" has five numbers. With none left over the start is 100 and 0; with one left over
    // the line is refused.
    if (numbers % 3 == 2) {
        pitch = Number(tok[1]);
        v = Number(tok[2]);
        at = 3;
        if (pitch < 0 || pitch > 1000 || v < -32768 || v > 32767) return false;
    } else if (numbers % 3 != 0) {
        return false;
    }
    struct Part {
        long duration, pitchStep, vStep;
    };
    std::vector<Part> parts;
    long prevPitch = pitch, prevV = v;
    for (; at + 2 < tok.size(); at += 3) {
        long d = Number(tok[at]), p = Number(tok[at + 1]), nv = Number(tok[at + 2]);
        // The line holds absolute values but the payload holds steps, so the differences must fit
        // too: pitch steps go into a signed byte. From 110, a pitch of 237 is accepted (+127) and
        // 238 is refused.
        if (d < 0 || d > 255 || p < 0 || p > 1000 || std::labs(p - prevPitch) > 127 ||
            nv < -32768 || nv > 32767 || std::labs(nv - prevV) > 32767)
            return false;
        Part part{d, p - prevPitch, nv - prevV};
        prevPitch = p;
        prevV = nv;
        // At most ten parts are stored. Adding later steps to the tenth still ends at the same
        // pitch and V, but the sums must fit their fields: durations of 200 and 60 make 260, above
        // 255, and the line is refused.
        if (parts.size() < 10) {
            parts.push_back(part);
        } else { // from the eleventh part on, summed into the tenth
            Part& last = parts.back();
            last.duration += part.duration;
            last.pitchStep += part.pitchStep;
            last.vStep += part.vStep;
            if (last.duration > 255 || std::labs(last.pitchStep) > 127 || last.vStep < -32768 ||
                last.vStep > 32767)
                return false;
        }
    }
    // The order is the layout AddPhones reads. Ten parts make 8 + 40 = 48 bytes, so these writes
    // fit. A start pitch of at most 1,000 stays below 8,192 and selects the form with running
    // values.
    b.put16(static_cast<int>(parts.size()));
    b.put(code, 2);
    b.put16(static_cast<int>(pitch));
    b.put16(static_cast<int>(v));
    for (const Part& p : parts) {
        uint8_t bytes[4] = {static_cast<uint8_t>(p.duration),
                            static_cast<uint8_t>(static_cast<int8_t>(p.pitchStep)),
                            static_cast<uint8_t>(p.vStep), static_cast<uint8_t>(p.vStep >> 8)};
        b.put(bytes, 4);
    }
    return true;
}

// Turns one "SYC_" line into an item; false with `refusal` set, or false
// with `phoneRefused` for a SYC_PHO line (its own report).
bool ParseItemLine(NosInput& in, std::string_view line, SycItem& item, Refusal& refusal,
                   bool& phoneRefused) {
    const char* separators = " \t\n,[]#{}";
    auto tokens = Tokens(line, separators);
    // The caller passes lines that begin with "SYC_", and none of these characters is a separator,
    // so there is a first token.
    std::string name(tokens[0]);
    int kind = ItemKindByName(name.c_str());
    // A missing argument reads as empty and therefore as number 0. Cases that must tell a missing
    // argument from a zero test tokens.size().
    auto arg = [&](size_t i) -> std::string_view {
        return i < tokens.size() ? tokens[i] : std::string_view{};
    };
    Builder b(in);
    item = SycItem{};
    item.kind = static_cast<int16_t>(kind);
    // Answers false so that a case can refuse and leave in one statement. Without a token to
    // quote, the message gets the kind name.
    auto refuse = [&](const char* format, std::string what = {}) {
        refusal = {format, what.empty() ? name : what};
        return false;
    };
    if (kind < 0) return refuse(" incorrect code SYC (%s), ");
    std::string_view text;
    if (IsBraceText(kind) || kind == SYC_CHARACT || kind == SYC_WORD || kind == SYC_PARTIAL ||
        kind == SYC_PUNCT || kind == SYC_EOS || kind == SYC_TAG || kind == SYC_BRACKET ||
        kind == SYC_XSC) {
        // Text comes from the raw line and not from the tokens, because splitting would lose its
        // blanks and commas.
        if (!Braced(line, text)) return refuse("text item  -> %s not acceptable, ");
        // "SYC_WORD {chat}" becomes a SYC_TXT item of 5 bytes, "chat" and a newline. ItemToText
        // takes that newline off again when it writes the item.
        if (!IsBraceText(kind)) item.kind = SYC_TXT;
        b.put(text.data(), text.size());
        if (item.kind == SYC_TXT) b.put("\n", 1);
    } else {
        switch (kind) {
        case SYC_SGM: {
            int sub = tokens.size() > 1 ? MarkOf(arg(1)) : 0;
            long number = tokens.size() > 2 ? Number(arg(2)) : 0;
            item.value =
                (static_cast<uint32_t>(sub) << 16) | (static_cast<uint32_t>(number) & 0xFFFF);
            break;
        }
        case SYC_ALPHA: {
            // Just the first word counts, so the label "iso Code ISO 8859/Latin 1" written by
            // ItemToText gives 11.
            std::string_view t = arg(1);
            if (t == "iso" || t == "ISO")
                item.value = 11;
            else if (t == "dos" || t == "DOS")
                item.value = 0;
            else if (t == "cp1251" || t == "CP1251")
                item.value = 13;
            else if (t == "cp866" || t == "CP866")
                item.value = 12;
            else
                return refuse("item code alpha-> %s non acceptable, ", std::string(t));
            break;
        }
        case SYC_VOX: {
            std::string voice(arg(1).substr(0, 62));
            int index = VoiceFind(tokens.size() > 1 ? voice.c_str() : nullptr);
            if (index < 0) return refuse("item param voix -> %s non acceptable, ", voice);
            item.value = static_cast<uint32_t>(index);
            break;
        }
        case SYC_LNGST:
            if (!Braced(line, text)) return refuse("item textuel -> %s non acceptable, ");
            // ParseHlp fills in the refusal itself, so its answer is passed on without a call to
            // refuse.
            if (!ParseHlp(text, b, refusal)) return false;
            break;
        case SYC_PRO: {
            if (tokens.size() < 3) return refuse("item %s not acceptable, ");
            std::string word(arg(1));
            b.put16(static_cast<int>(Number(arg(2))));
            b.put16(static_cast<int>(tokens.size() > 3 ? Number(arg(3)) : 0));
            // The terminator goes into the data but not into the length. "SYC_PRO abc,5" stores 8
            // bytes and has length 7; setting the length here keeps the general rule at the end
            // from counting the NUL.
            b.put(word.c_str(), word.size() + 1);
            item.length = static_cast<int16_t>(4 + word.size());
            break;
        }
        case SYC_PHO: {
            // The raw rest is split again by ParsePhones, whose separators do not include "#", "{"
            // and "}". A phone code made of these characters would be lost in the tokens above.
            size_t cut = line.find_first_of(" \t");
            std::string_view rest =
                cut == std::string_view::npos ? std::string_view{} : line.substr(cut);
            if (!ParsePhones(rest, b)) {
                // Tells fread_nos_item that the line has been reported here, so that it does not
                // print the general message.
                phoneRefused = true;
                std::string r(rest.substr(rest.find_first_not_of(" \t") == std::string_view::npos
                                              ? rest.size()
                                              : rest.find_first_not_of(" \t")));
                SycMessage(SYC_ATTENTION, "%s%s\n",
                           "ligne SYC_PHO incorrecte (ignoree) :\nSYC_PHO\t", r.c_str());
                return false;
            }
            break;
        }
        case SYC_CRY:
            if (tokens.size() < 3) return refuse("item %s not acceptable, ");
            // Stored in the reverse of the line's order: "SYC_CRY 12 [3]" gives the bytes 03 00 0C
            // 00.
            b.put16(static_cast<int>(Number(arg(2))));
            b.put16(static_cast<int>(Number(arg(1))));
            break;
        case SYC_SIL: {
            long n = Number(arg(1));
            // Also refuses a missing or unreadable number, as both give 0. The "ms" that
            // ItemToText writes after the number is ignored.
            if (n <= 0) return refuse("incorrect item SYC_SIL , ");
            item.value = static_cast<uint32_t>(n);
            break;
        }
        case SYC_SUPSIL: {
            long n = Number(arg(1));
            // Zero is a valid value here, so a missing argument has to be found by the token
            // count. SYC_FLUSH below differs in taking a missing one as 0.
            if (tokens.size() < 2 || n < 0) return refuse("incorrect item SYC_SUPSIL , ");
            item.value = static_cast<uint32_t>(n);
            break;
        }
        case SYC_FLUSH: {
            long n = tokens.size() > 1 ? Number(arg(1)) : 0;
            if (n < 0) return refuse("incorrect item SYC_FLUSH , ");
            item.value = static_cast<uint32_t>(n);
            break;
        }
        case SYC_PARAM: {
            std::string_view p = arg(1);
            // Just these three names are read, and 0 stands for no match. "MOD_PITCH # -5" gives
            // 0x000AFFFB.
            int sub = p == "MOD_PITCH" ? 10 : p == "MOD_DUREE" ? 11 : p == "MOD_VOLUM" ? 12 : 0;
            if (sub == 0 || tokens.size() < 3) return refuse("item %s not acceptable, ");
            item.value = (static_cast<uint32_t>(sub) << 16) |
                         (static_cast<uint32_t>(Number(arg(2))) & 0xFFFF);
            break;
        }
        case SYC_PROMPT:
        case SYC_ALL_ACC_WORD:
        case SYC_ALL_ACCNT:
        case SYC_ALL_GRAPH:
        case SYC_ALL_GROUP:
        case SYC_ALL_CONST:
        case SYC_ALL_PHRID:
            if (tokens.size() < 2) {
                switch (kind) {
                case SYC_PROMPT:
                    return refuse(" incorrect item SYC_PROMPT, ");
                case SYC_ALL_ACC_WORD:
                    return refuse(" incorrect item SYC_ALL_ACC_WORD , ");
                case SYC_ALL_ACCNT:
                    return refuse("item SYC_ALL_ACCNT incorrect, ");
                case SYC_ALL_GRAPH:
                    return refuse("item SYC_ALL_GRAPH incorrect, ");
                case SYC_ALL_GROUP:
                    return refuse("item SYC_ALL_GROUP incorrect, ");
                case SYC_ALL_CONST:
                    return refuse("item SYC_ALL_CONST incorrect, ");
                default:
                    return refuse("item SYC_ALL_PHRID incorrect, ");
                }
            }
            item.value = static_cast<uint32_t>(Number(arg(1)));
            break;
        case SYC_PAROLA: {
            if (!Braced(line, text)) return refuse("item SYC_PAROLA -> %s not acceptable, ");
            // The word ends at the first ":", "(" or ")"; without one, the whole text is the word.
            size_t cut = text.find_first_of(":()");
            std::string word(text.substr(0, cut));
            uint8_t head[2] = {200, 23};
            b.put(head, 2);
            b.put16(static_cast<int>(word.size() + 1));
            b.put16(0);
            b.put(word.c_str(), word.size() + 1);
            // Six bytes of header, the word and its terminator, which this kind counts in its
            // length: "abc" gives 10.
            item.length = static_cast<int16_t>(7 + word.size());
            break;
        }
        case SYC_DEF_SPELL:
            // Tokens are taken in pairs, of which the first gives its first character and the
            // second a number. A last token without a partner is ignored.
            for (size_t i = 1; i + 1 < tokens.size(); i += 2) {
                uint8_t pair[2] = {static_cast<uint8_t>(tokens[i][0]),
                                   static_cast<uint8_t>(Number(tokens[i + 1]))};
                b.put(pair, 2);
            }
            break;
        case SYC_SWITCH:
            return refuse("ignored item SYC_SWITCH , ");
        case SYC_NULL:
        case SYC_UAC:
        case SYC_UAC_ID:
        case SYC_UAC_ID2:
        case SYC_UAC_REF:
        case SYC_UAC_FAC:
        case SYC_PHO_SYNC:
            return refuse("item %s non acceptable, ");
        case SYC_LANG:
        case SYC_DIACR:
        case SYC_C_SEX:
        case SYC_BRA_HLP:
        case SYC_GER_HLP:
        case SYC_SPA_HLP:
        case SYC_FRA_HLP:
        case SYC_ITA_HLP:
        case SYC_RUS_HLP:
        case SYC_POL_HLP:
        case SYC_ARA_HLP:
        case SYC_NLD_HLP:
        case SYC_DUT_HLP:
        case SYC_DVF_HLP:
        case SYC_BRZ_HLP:
        case SYC_YYY_HLP:
        case SYC_C_PRO:
        case SYC_C_PHO:
        case SYC_C_UAC:
        case SYC_C_SIG:
        case SYC_NOTIF:
        case SYC_C_SIG_FILE:
        case SYC_CMDINIT:
            return refuse("item %s ignored, ");
        case SYC_SIG:
        case SYC_HNM_QUANT_TAB:
        case SYC_HNM_SIG:
        case SYC_NIP:
        case SYC_NIP_F2S:
        case SYC_NOP:
        case SYC_FIN:
            return refuse("item %s not acceptable, ");
        default:
            return refuse(" incorrect code SYC (%s), ");
        }
    }
    // Kinds that did not set a length get the number of bytes built, which is 0 for an inline
    // item. The item holds the length but not the address; the bytes are fetched with
    // fread_nos_data.
    if (item.length == 0) item.length = static_cast<int16_t>(b.size());
    return true;
}

SycItem Fin() {
    SycItem it;
    it.kind = SYC_FIN;
    it.value = 2;
    return it;
}

} // namespace

void* fopen_nos_in(SykTask* task, const char* name, const char* /*options*/) {
    auto* in = new (std::nothrow) NosInput;
    if (in == nullptr) {
        SycMessage(SYC_PERTE_CANAL, "-> malloc() error in fopen_nos_in() in :\n");
        SycMessageWhere(task, SYC_SOURCE, __LINE__);
        return nullptr;
    }
    if (name == nullptr || name[0] == '\0') {
        // ownsFile stays false, so closing this input leaves standard input open for the rest of
        // the program.
        in->file = stdin;
    } else {
        in->file = std::fopen(name, "r");
        in->ownsFile = true;
        if (in->file == nullptr) {
            SycMessage(SYC_PERTE_CANAL, "-> impossible to open input %s in fopen_nos_in() in :\n",
                       name);
            SycMessageWhere(task, SYC_SOURCE, __LINE__);
            delete in;
            return nullptr;
        }
    }
    return in;
}

void fclose_nos_in(SykTask*, void* input) {
    auto* in = static_cast<NosInput*>(input);
    if (in == nullptr) return;
    // A file that was opened by name is closed before the record that holds its pointer is freed.
    // The handle must not be used afterwards.
    if (in->ownsFile && in->file != nullptr) std::fclose(in->file);
    delete in;
}

SycItem fread_nos_item(SykTask* task, void* input) {
    auto* in = static_cast<NosInput*>(input);
    if (in == nullptr) return Fin();
    // The end of the file is remembered in the record, so later calls answer SYC_FIN without
    // reading. A read error does not set this flag, and the next call tries the file again.
    if (in->eof) {
        SycMessageWhere(task, nullptr, 0);
        SycMessage(SYC_TRACE, "Lecture plain sur stream ferm\xE9.\n");
        return Fin();
    }
    // Clears an error left by the last read. It also clears the end mark left by a last line
    // without a newline; fgets then meets the end once more and returns null.
    std::clearerr(in->file);
    for (;;) {
        // Done for each line, because a refused line may have left part of a payload behind.
        in->readPos = 0;
        in->dataLength = 0;
        // A line longer than 511 characters arrives in pieces. One of 600 gives a piece of 511
        // without a newline, and the remaining 89 are then handled as a line of their own.
        if (std::fgets(in->line, NOS_LINE_SIZE, in->file) == nullptr) {
            in->eof = std::feof(in->file) ? 1 : 0;
            in->error = std::ferror(in->file);
            if (!in->eof || in->error != 0) {
                // errno is copied before the calls that build the message, since they may change
                // it.
                int err = errno;
                SycMessage(SYC_TRACE,
                           "Erreur de lecture plain%s,\n\tferror= %d, errno= %d,\n\t%s .\n",
                           std::feof(in->file) ? " (eof detecte)" : " ", in->error, err,
                           std::strerror(err));
            }
            return Fin();
        }
        size_t len = std::strlen(in->line);
        // Whether there was a newline is kept, so that plain text can get it back below while the
        // parser sees the line without it.
        bool newline = len > 0 && in->line[len - 1] == '\n';
        if (newline) in->line[--len] = '\0';
        while (len > 0 && in->line[len - 1] == '\r') // CR LF files
            in->line[--len] = '\0';
        std::string_view line(in->line, len);
        // A shorter line is simply compared with what it has, as substr accepts any length. An
        // empty line is text too and gives an item with a single newline.
        if (line.substr(0, 4) != "SYC_") {
            if (line == "}") continue;
            // Text goes straight into the data area without a builder. It has at most 511 bytes,
            // so the newline fits as well. The area holds no terminator; the length tells where
            // the text ends.
            std::memcpy(in->data, in->line, len);
            if (newline) in->data[len++] = '\n';
            in->dataLength = static_cast<int32_t>(len);
            SycItem it;
            it.kind = SYC_TXT;
            it.length = static_cast<int16_t>(len);
            return it;
        }
        SycItem item;
        Refusal refusal;
        bool phoneRefused = false;
        if (ParseItemLine(*in, line, item, refusal, phoneRefused)) {
            if (item.length == 0) in->dataLength = 0;
            return item;
        }
        if (!phoneRefused) {
            // The two messages form one line: the refusal ends in a comma and a blank, then
            // follows the line from the first separator on, as the kind name has been dealt with.
            // The loop then reads the next line.
            size_t cut = line.find_first_of(" \t\n,[]#{}");
            std::string rest(cut == std::string_view::npos ? std::string_view{} : line.substr(cut));
            SycMessage(SYC_ATTENTION, refusal.format, refusal.what.c_str());
            SycMessage(SYC_ATTENTION, "nosy line ignored: ... %s\n", rest.c_str());
        }
    }
}

int fread_nos_data(SykTask*, void* input, int count, void* buffer) {
    auto* in = static_cast<NosInput*>(input);
    if (in == nullptr || count <= 0 || buffer == nullptr) return 0;
    int left = NOS_DATA_SIZE - in->readPos;
    int n = count < left ? count : left;
    std::memcpy(buffer, in->data + in->readPos, static_cast<size_t>(n));
    // Keeps the place, so that a payload can be taken in several pieces. fread_nos_item sets it
    // back to 0, so the data must be fetched before the next item is read.
    in->readPos += n;
    return n;
}

void* fopen_nos_out(SykTask* task, const char* name) {
    if (name == nullptr || name[0] == '\0') return stdout;
    // Mode "w" empties a file that already exists. On failure null is returned after the report,
    // and the two hooks below accept a null output.
    FILE* f = std::fopen(name, "w");
    if (f == nullptr) {
        SycMessage(SYC_PERTE_CANAL, "-> impossible to open output %s in fopen_nos_out() in :\n",
                   name);
        SycMessageWhere(task, SYC_SOURCE, __LINE__);
    }
    return f;
}

void fclose_nos_out(SykTask*, void* output) {
    auto* f = static_cast<FILE*>(output);
    if (f == nullptr) return;
    // Standard output belongs to the whole program, so it is flushed and stays open.
    if (f == stdout)
        std::fflush(f);
    else
        std::fclose(f);
}

int fwrite_nos_item(SykTask*, void* output, SycItem* item) {
    auto* f = static_cast<FILE*>(output);
    if (f == nullptr || item == nullptr) return -1;
    // The name and payloads are switched on because the reader needs both. The shared buffer is
    // written out at once, before another call can overwrite it.
    std::fputs(ItemToText(*item, 1, 1), f);
    std::fputc('\n', f);
    // Flushed after each item, so that a console or another reader of the output sees it without
    // waiting for the close.
    std::fflush(f);
    // The answer is the item's own length and not the number of characters written: 0 for an
    // inline item, -1 for a missing output or item.
    return item->length;
}
