// The vocabulary of in-text control sequences, the parser that turns one
// sequence into one item, and the two phonetic-input grammars ("\proso"
// phones and "\phone" words) that the pre-processing task expands later.
// See ControlSequence.h for the contract.
#include "ControlSequence.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "APPL/CPAGE/CodePage.h"
#include "APPL/EXCEPT/Except.h"
#include "APPL/VOX/Voice.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "FRONT/PREDOC/SYC_PPD"

namespace {

// A reading-mode row. The sub-kind goes into the parameter field, and ParseControlSequence packs
// it with the level into one value. Rows with a format in braces add 16 times the format number to
// the level: "D+{mdy}" has level 3 + 16 = 19, which gives the value 0x00090013.
constexpr ControlSequence Sw(const char* name, int subKind, int level) {
    return {
        name, SYC_SWITCH_TXT, subKind, CsHandler::None, CS_ARG_NONE, static_cast<int16_t>(level)};
}
// The sign of `parameter` decides how ParseControlSequence stores the argument. Negative: the item
// points at the argument's bytes. Positive: the number goes into the low 16 bits with the
// parameter as sub-kind above them. Zero: the number alone is the value. A handler then runs on
// that result.
constexpr ControlSequence Row(const char* name, int kind, int parameter, int argument,
                              CsHandler handler = CsHandler::None) {
    return {name, static_cast<int16_t>(kind), parameter, handler, argument, 0};
}

// A row with a required argument is no sequence without its braces; one with an optional argument
// may stand alone and then means the value 0.
constexpr int REQ = CS_ARG_REQUIRED;
constexpr int OPT = CS_ARG_OPTIONAL;

} // namespace

// clang-format off
const ControlSequence kControlSequences[] = {
    Sw("u", 0, 0), Sw("s", 1, 0), Sw("c", 2, 0), Sw("t", 3, 0), Sw("d", 4, 0), Sw("a", 5, 0),
    Sw("R-", 6, 1), Sw("R*", 6, 2), Sw("R+", 6, 3), Sw("R++", 6, 4),
    Sw("P-", 7, 1), Sw("P*", 7, 2), Sw("P+", 7, 3), Sw("P++", 7, 4),
    Sw("S--", 8, 0), Sw("S-", 8, 1), Sw("S*", 8, 2), Sw("S+", 8, 3), Sw("S++", 8, 4),
    Sw("D--", 9, 0), Sw("D-", 9, 1), Sw("D*", 9, 2), Sw("D+", 9, 3),
    Sw("D+{mdy}", 9, 3 + 16 * 1), Sw("D+{dmy}", 9, 3 + 16 * 2), Sw("D+{ymd}", 9, 3 + 16 * 3),
    Sw("D+{ym}", 9, 3 + 16 * 4), Sw("D+{my}", 9, 3 + 16 * 5), Sw("D+{dm}", 9, 3 + 16 * 6),
    Sw("D+{md}", 9, 3 + 16 * 7), Sw("D+{yr}", 9, 3 + 16 * 8), Sw("D++", 9, 4),
    Sw("H--", 10, 0), Sw("H-", 10, 1), Sw("H*", 10, 2), Sw("H+", 10, 3), Sw("H++", 10, 4),
    Sw("N--", 11, 0), Sw("N-", 11, 1), Sw("N*", 11, 2), Sw("N+", 11, 3),
    Sw("N+{crd}", 11, 3 + 16 * 1), Sw("N+{dig}", 11, 3 + 16 * 2), Sw("N+{frc}", 11, 3 + 16 * 3),
    Sw("N+{dec}", 11, 3 + 16 * 4), Sw("N++", 11, 4),
    Sw("T--", 12, 0), Sw("T-", 12, 1), Sw("T*", 12, 2), Sw("T+", 12, 3), Sw("T++", 12, 4),
    Sw("M--", 13, 0), Sw("M-", 13, 1), Sw("M*", 13, 2), Sw("M+", 13, 3), Sw("M++", 13, 4),
    Sw("W--", 14, 0), Sw("W-", 14, 1), Sw("W*", 14, 2), Sw("W+", 14, 3), Sw("W++", 14, 4),
    Sw("A--", 15, 0), Sw("A-", 15, 1), Sw("A*", 15, 2), Sw("A+", 15, 3), Sw("A++", 15, 4),
    Sw("U--", 16, 0), Sw("U-", 16, 1), Sw("U*", 16, 2), Sw("U+", 16, 3), Sw("U++", 16, 4),

    Row("alpha", SYC_ALPHA, -1, REQ, CsHandler::CodePage),
    Row("pitch", SYC_PARAM, 10, OPT),
    Row("abspitch", SYC_PARAM, 18, OPT),
    Row("tempo", SYC_PARAM, 11, REQ, CsHandler::Negate),
    Row("duree", SYC_PARAM, 11, OPT),
    Row("duration", SYC_PARAM, 11, OPT),
    Row("speed", SYC_PARAM, 15, OPT, CsHandler::Speed),
    Row("vitesse", SYC_PARAM, 15, OPT, CsHandler::Speed),
    Row("dureeabs", SYC_PARAM, 16, OPT),
    Row("absduration", SYC_PARAM, 16, OPT),
    Row("absspeed", SYC_PARAM, 17, OPT, CsHandler::AbsSpeed),
    Row("vitesseabs", SYC_PARAM, 17, OPT, CsHandler::AbsSpeed),
    Row("gain", SYC_PARAM, 12, REQ),
    Row("absgain", SYC_PARAM, 20, REQ),
    Row("prompt", SYC_PROMPT, 0, REQ),
    Row("pause", SYC_SIL, -1, REQ, CsHandler::Duration),
    Row("vox", SYC_VOX, -1, REQ, CsHandler::Voice),
    Row("audio", SYC_SIG_FILE, -1, REQ, CsHandler::FileName),
    Row("IGNORE", SYC_NOP, -1, REQ),
    Row("", SYC_NOP, -1, REQ),
    Row("diacr", SYC_DIACR, -1, REQ, CsHandler::OnOff),
    Row("notif", SYC_NOTIF, -1, REQ, CsHandler::Notif),
    Row("rspl<", SYC_SGM, 24, REQ),
    Row("rspl>", SYC_SGM, 25, REQ),
    Row("emph<", SYC_SGM, 32, REQ),
    Row("emph>", SYC_SGM, 33, REQ),
    Row("repr", SYC_SGM, 50, REQ),
    Row("raw", SYC_NULL, -1, REQ, CsHandler::Raw),
    Row("phone", SYC_EXCEPT, -1, REQ),
    Row("proso", SYC_PHO, -1, REQ),
    Row("emotion", SYC_PARAM, 22, OPT),
    Row("ehnm", SYC_PARAM, 24, REQ),
    Row("ZZZZZZ", SYC_NULL, 0, CS_ARG_NONE),
};
// clang-format on
static_assert(sizeof(kControlSequences) / sizeof(kControlSequences[0]) == CS_ROWS + 1);

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The decimal value at the head of the argument, as atoi reads it
// (leading blanks, a sign, digits), saturated to 32 bits.
long DecimalOf(const char* arg, int len) {
    int i = 0;
    while (i < len && IsBlank(arg[i]))
        ++i;
    bool negative = false;
    if (i < len && (arg[i] == '-' || arg[i] == '+')) negative = arg[i++] == '-';
    long long v = 0;
    while (i < len && IsDigit(static_cast<uint8_t>(arg[i]))) {
        // Once the value has reached the 32-bit limit, further digits are passed over but not
        // added, so the 64-bit sum cannot overflow however long the number is. The clamp below
        // then brings it down to 0x7FFFFFFF.
        if (v < 0x7FFFFFFFLL) v = v * 10 + (arg[i] - '0');
        ++i;
    }
    if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
    return static_cast<long>(negative ? -v : v);
}

// The first word of the argument: its start and length.
int FirstWord(const char* arg, int len, int* start) {
    // An argument that is empty or all blanks gives length 0, with the start at the end of the
    // argument.
    int i = 0;
    while (i < len && IsBlank(arg[i]))
        ++i;
    int j = i;
    while (j < len && !IsBlank(arg[j]))
        ++j;
    *start = i;
    return j - i;
}

// A prefix test, not an equality test: "iso8859-1" matches the name "iso".
bool WordStartsWith(const char* word, int len, const char* name) {
    const int n = static_cast<int>(std::strlen(name));
    return len >= n && std::memcmp(word, name, static_cast<size_t>(n)) == 0;
}

// Packs a parameter as the items carry it: sub-kind in the high half, value in the low half as
// 16-bit two's complement. Sub-kind 11 with -20 gives 0x000BFFEC, and Low16 reads the -20 back. A
// value wider than 16 bits keeps just its low half.
uint32_t WithSubKind(int subKind, long value) {
    return (static_cast<uint32_t>(subKind) << 16) | (static_cast<uint32_t>(value) & 0xFFFFu);
}

int16_t Low16(uint32_t value) {
    return static_cast<int16_t>(value & 0xFFFFu);
}

// Makes the item carry its value in itself. The length and pointer are cleared because
// ParseControlSequence has already aimed them at the argument text when the row's parameter is
// negative.
void MakeInline(SycItem* out, uint32_t value) {
    out->length = 0;
    out->data = nullptr;
    out->value = value;
}

// Several names may share one id. A name with a row of its own must stand before a shorter one
// that it begins with: with "iso" first, "iso8859-2" would get 11 instead of 14.
struct CodePageName {
    const char* name;
    int id;
};
// Compared over the name's length, in this order: "iso" catches every
// ISO name the earlier rows do not. The clipboard's Windows code page is
// the engine's own Latin-1 set, so "cp1252" names it too.
constexpr CodePageName kCodePageNames[] = {
    {"iso8859-2", 14}, {"ISO8859-2", 14}, {"iso8859-6", 17}, {"ISO8859-6", 17}, {"iso", 11},
    {"ISO", 11},       {"dos", 0},        {"DOS", 0},        {"cp1251", 13},    {"CP1251", 13},
    {"cp1250", 18},    {"CP1250", 18},    {"cpw1250", 18},   {"CPW1250", 18},   {"cp866", 12},
    {"CP866", 12},     {"cp1256", 16},    {"CP1256", 16},    {"cpm1256", 16},   {"CPM1256", 16},
    {"arabtex", 15},   {"ArabteX", 15},   {"ARABTEX", 15},   {"cp1252", 11},    {"CP1252", 11},
};

bool HandleCodePage(const char* arg, int len, SycItem* out) {
    int start = 0;
    const int n = FirstWord(arg, len, &start);
    if (n == 0) return false;
    for (const CodePageName& c : kCodePageNames)
        if (WordStartsWith(arg + start, n, c.name)) {
            out->kind = SYC_ALPHA;
            MakeInline(out, static_cast<uint32_t>(c.id));
            return true;
        }
    return false;
}

// "2s", "1mn", "300ms", "250": milliseconds, at most one minute.
bool HandleDuration(const char* arg, int len, SycItem* out) {
    int i = 0;
    while (i < len && (arg[i] == ' ' || arg[i] == '\t' || arg[i] == '\n'))
        ++i;
    // A digit must come first, so a signed or empty duration is refused, not read as zero.
    if (i >= len || !IsDigit(static_cast<uint8_t>(arg[i]))) return false;
    long long v = 0;
    while (i < len && IsDigit(static_cast<uint8_t>(arg[i]))) {
        // The value stops growing once it reaches 100000000, so it stays below 1000000000 and the
        // later product with 60000 fits in 64 bits.
        if (v < 100000000LL) v = v * 10 + (arg[i] - '0');
        ++i;
    }
    while (i < len && arg[i] == ' ')
        ++i;
    // Without a known unit the number counts as milliseconds. "2s" gives 2 * 1000 = 2000 and "1mn"
    // gives 60000; "5mn" gives 300000, which the limit below cuts down.
    long long scale = 1;
    if (i + 1 < len && arg[i] == 'm' && arg[i + 1] == 'n')
        scale = 60000;
    else if (i + 1 < len && arg[i] == 'm' && arg[i + 1] == 's')
        scale = 1;
    else if (i < len && arg[i] == 's')
        scale = 1000;
    long long ms = v * scale;
    if (ms > SYC_TEXT_SILENCE_MAX_MS) ms = SYC_TEXT_SILENCE_MAX_MS;
    out->kind = SYC_SIL;
    MakeInline(out, static_cast<uint32_t>(ms));
    return true;
}

bool HandleVoice(const char* arg, int len, SycItem* out) {
    int start = 0;
    int n = FirstWord(arg, len, &start);
    // Longer names are cut to 62 characters, which leaves room for the terminating zero in the
    // buffer.
    if (n > 62) n = 62;
    char name[64];
    std::memcpy(name, arg + start, static_cast<size_t>(n));
    name[n] = 0;
    const int index = VoiceFind(name);
    // An unknown voice is refused, so the caller drops the sequence and no item with a negative
    // index goes out.
    if (index < 0) return false;
    out->kind = SYC_VOX;
    MakeInline(out, static_cast<uint32_t>(index));
    return true;
}

// A sound file named in text is a plain file name, which the audio output
// looks for in its own directories: a path could reach any file.
bool HandleFileName(char* arg, int len, SycItem* out) {
    int start = 0;
    const int n = FirstWord(arg, len, &start);
    if (n == 0) return false;
    const char* w = arg + start;
    // A leading dot rules out "." and ".." as well as hidden names. The slash, the backslash and
    // the colon rule out directories and drive prefixes, whichever platform's path style the text
    // uses.
    if (w[0] == '.' || std::memchr(w, '/', static_cast<size_t>(n)) != nullptr ||
        std::memchr(w, '\\', static_cast<size_t>(n)) != nullptr ||
        std::memchr(w, ':', static_cast<size_t>(n)) != nullptr)
        return false;
    arg[start + n] = 0; // over a blank or the closing brace, both consumed
    out->kind = SYC_SIG_FILE;
    // The length counts the terminating zero. The data pointer leads into the caller's text, so
    // that buffer must stay in place and unchanged while the item is in use.
    out->length = static_cast<int16_t>(n + 1);
    out->data = reinterpret_cast<uint8_t*>(arg + start);
    return true;
}

// Compares prefixes, so any word that begins with "acc" or "Acc" switches on, and one that begins
// with "non" or "NON" switches off. Other words, and an empty argument, are refused.
bool HandleOnOff(const char* arg, int len, SycItem* out) {
    int start = 0;
    const int n = FirstWord(arg, len, &start);
    const char* w = arg + start;
    uint32_t v;
    if (WordStartsWith(w, n, "acc") || WordStartsWith(w, n, "Acc"))
        v = 1;
    else if (WordStartsWith(w, n, "non") || WordStartsWith(w, n, "NON"))
        v = 0;
    else
        return false;
    out->kind = SYC_DIACR;
    MakeInline(out, v);
    return true;
}

// A number in decimal, octal (leading 0) or hexadecimal (leading 0x) inside
// [p, end); advances p. False when no number is there.
bool NumberAt(const char*& p, const char* end, long* v) {
    while (p < end && IsBlank(*p))
        ++p;
    // The argument is not zero-terminated, so its characters are copied to a buffer that is;
    // strtol on the text itself could read on past the end.
    char buf[24];
    int n = 0;
    const char* q = p;
    while (q < end && n < 23 &&
           (std::isalnum(static_cast<unsigned char>(*q)) || *q == '-' || *q == '+'))
        buf[n++] = *q++;
    buf[n] = 0;
    if (n == 0) return false;
    char* stop = nullptr;
    *v = std::strtol(buf, &stop, 0);
    if (stop == buf) return false;
    // Moves past just the characters that strtol used, so whatever follows the digits is left for
    // the next step of the caller.
    p += stop - buf;
    return true;
}

// Reads "kind, length, bytes", with the commas optional, the two numbers in C notation and the
// bytes as hexadecimal tokens parted by blanks. Length 0 packs the bytes into the item's value;
// otherwise they become its payload. The argument text is overwritten on the way.
bool HandleRaw(char* arg, int len, SycItem* out) {
    const char* p = arg;
    const char* end = arg + len;
    long kind = 0, length = 0;
    if (!NumberAt(p, end, &kind)) return false;
    while (p < end && IsBlank(*p))
        ++p;
    if (p < end && *p == ',') ++p;
    if (!NumberAt(p, end, &length)) return false;
    if (!RawKindAllowed(static_cast<int>(kind)) || length < 0) return false;
    while (p < end && IsBlank(*p))
        ++p;
    if (p < end && *p == ',') ++p;
    // Decode the bytes over the argument's own start: each byte takes at
    // least one character of the text, so writing never overtakes reading.
    int decoded = 0;
    while (p < end) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p >= end) break;
        char hex[3] = {0, 0, 0};
        int h = 0;
        // Takes at most two digits, so "7" gives the byte 0x07 and "2c01" gives 0x2c alone.
        while (p < end && !IsBlank(*p) && h < 2)
            hex[h++] = *p++;
        while (p < end && !IsBlank(*p))
            ++p; // longer tokens keep their first two digits
        char* stop = nullptr;
        const long b = std::strtol(hex, &stop, 16);
        // One token that does not begin as a hexadecimal number refuses the whole sequence,
        // although earlier bytes have already been written over the argument.
        if (stop == hex) return false;
        arg[decoded++] = static_cast<char>(b & 0xFF);
    }
    out->kind = static_cast<int16_t>(kind);
    if (length == 0 || decoded == 0) {
        // The first four bytes make up the value, lowest byte first, and absent ones count as
        // zero: "2c 01" gives 0x012C = 300. Bytes after the fourth are not used.
        uint32_t v = 0;
        for (int i = 0; i < 4 && i < decoded; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(arg[i])) << (8 * i);
        MakeInline(out, v);
        // A silence given in raw form keeps the same upper limit as one from "\pause". A value
        // with its top bit set would be negative as a signed number and is refused.
        if (kind == SYC_SIL) {
            if (static_cast<int32_t>(v) < 0) return false;
            if (v > SYC_TEXT_SILENCE_MAX_MS) out->value = SYC_TEXT_SILENCE_MAX_MS;
        }
        return true;
    }
    if (kind != SYC_NOTIF) return false; // only bookmarks carry a payload from text
    // The smaller of the declared and the decoded count is taken, so the payload does not reach
    // into argument text that was never decoded: a declared 8 with three bytes gives 3.
    out->length = static_cast<int16_t>(decoded < length ? decoded : length);
    out->data = reinterpret_cast<uint8_t*>(arg);
    return true;
}

// Finishes an item that ParseControlSequence has already filled from the row. Negate, Speed and
// AbsSpeed rework the number found in out->value, while the others read the argument again. False
// means the argument is refused, and the caller then clears the item.
bool RunHandler(const ControlSequence& row, char* arg, int len, SycItem* out) {
    switch (row.handler) {
    case CsHandler::None:
        return true;
    case CsHandler::CodePage:
        return HandleCodePage(arg, len, out);
    case CsHandler::Negate:
        // A faster tempo is a shorter duration, so "\tempo{20}" goes out as a duration change of
        // -20 under sub-kind 11.
        out->value = WithSubKind(11, -static_cast<long>(Low16(out->value)));
        return true;
    case CsHandler::Speed: {
        const int v = Low16(out->value);
        if (v <= -100) return false; // no duration for a speed of zero or less
        // Turns a speed change in percent into the duration change with the same effect. A speed
        // of +25 gives 10000 / 125 - 100 = -20, and -50 gives 10000 / 50 - 100 = 100. The sub-kind
        // changes from 15 to 11, so later steps see a duration.
        out->value = WithSubKind(11, static_cast<long>(std::trunc(10000.0 / (v + 100) - 100)));
        return true;
    }
    case CsHandler::AbsSpeed: {
        const int v = Low16(out->value);
        if (v <= 0) return false;
        // The same conversion for absolute percentages: speed 200 gives duration 50, and 150 gives
        // 66.67, cut to 66. The sub-kind changes from 17 to 16.
        out->value = WithSubKind(16, static_cast<long>(std::trunc(10000.0 / v)));
        return true;
    }
    case CsHandler::Duration:
        return HandleDuration(arg, len, out);
    case CsHandler::Voice:
        return HandleVoice(arg, len, out);
    case CsHandler::FileName:
        return HandleFileName(arg, len, out);
    case CsHandler::OnOff:
        return HandleOnOff(arg, len, out);
    case CsHandler::Notif: {
        const long v = DecimalOf(arg, len);
        // A number other than zero becomes the bookmark's value. For other arguments the item
        // stays as the caller set it, pointing at the bytes: "\notif{42}" carries the value 42,
        // "\notif{here}" a payload of four bytes.
        if (v != 0) MakeInline(out, static_cast<uint32_t>(v));
        return true;
    }
    case CsHandler::Raw:
        return HandleRaw(arg, len, out);
    }
    return false;
}

} // namespace

// The kinds of item that "\raw" may create. SYC_SIG_FILE and SYC_VOX are not among them, so a raw
// sequence cannot go round the checks of HandleFileName and HandleVoice. A kind added here becomes
// reachable from any input text.
bool RawKindAllowed(int kind) {
    switch (kind) {
    case SYC_DIACR:
    case SYC_ALPHA:
    case SYC_PROMPT:
    case SYC_SIL:
    case SYC_SWITCH_TXT:
    case SYC_SGM:
    case SYC_PARAM:
    case SYC_NOP:
    case SYC_NOTIF:
        return true;
    default:
        return false;
    }
}

// Returns where reading goes on. text + 1 with an empty item means that no sequence starts here
// and the backslash alone is passed. A sequence with a refused argument is also an empty item, but
// the pointer then stands after its closing brace. `remaining` counts the characters from the
// backslash on. Handlers may change the text in place, and items may point into it.
char* ParseControlSequence(char* text, SycItem* out, int remaining) {
    *out = SycItem{};
    char* const notOne = text + 1;
    if (remaining < 2 || text[0] != '\\') return notOne;
    const char* s = text + 1;
    const int avail = remaining - 1;

    // Reading modes: the name and then white space, first row wins.
    for (int r = 0; r < CS_SWITCH_ROWS; ++r) {
        const ControlSequence& row = kControlSequences[r];
        const int n = static_cast<int>(std::strlen(row.name));
        // The name must end before the text does, because the character after it is read next.
        if (n >= avail || std::memcmp(s, row.name, static_cast<size_t>(n)) != 0) continue;
        const char c = s[n];
        // The white space is what tells "R+" from "R++": for "\R++ " the row "R+" finds a "+"
        // after its name and is passed over. A carriage return counts only as part of a line end.
        const bool white =
            c == ' ' || c == '\t' || c == '\n' || (c == '\r' && n + 1 < avail && s[n + 1] == '\n');
        if (!white) continue;
        out->kind = SYC_SWITCH_TXT;
        out->value = WithSubKind(row.parameter, row.level);
        // The white space itself is not consumed and stays in the text after the sequence.
        return notOne + n;
    }

    // Other rows: the longest name that lies whole within the text.
    int best = -1, bestLen = -1;
    for (int r = CS_SWITCH_ROWS; r < CS_ROWS; ++r) {
        const ControlSequence& row = kControlSequences[r];
        const int n = static_cast<int>(std::strlen(row.name));
        if (n == 0) {
            // The row with the empty name takes "\{...}", and only while no named row has matched.
            // Its kind is SYC_NOP, so the braces and what they hold are dropped.
            if (bestLen < 0 && s[0] == '{') best = r, bestLen = 0;
            continue;
        }
        if (n > avail || std::memcmp(s, row.name, static_cast<size_t>(n)) != 0) continue;
        // Names may begin alike, so the scan goes on after a match: "\dureeabs" fits "duree" first
        // and then the longer "dureeabs", which wins.
        if (n > bestLen) best = r, bestLen = n;
        // No name can be longer than the text that is left, so the search can stop here.
        if (n == avail) break;
    }
    if (best < 0) return notOne;
    const ControlSequence& row = kControlSequences[best];
    char* after = notOne + bestLen;
    const int left = avail - bestLen;

    if (left > 0 && *after == '{') {
        // The first closing brace ends the argument, which therefore cannot hold one itself.
        // Without a closing brace in the text there is no sequence.
        char* close =
            static_cast<char*>(std::memchr(after + 1, '}', static_cast<size_t>(left - 1)));
        if (close == nullptr) return notOne;
        char* arg = after + 1;
        const int len = static_cast<int>(close - arg);
        char* next = close + 1;
        out->kind = row.kind;
        // Ignored sequences return before the argument is looked at, so the item has a kind but
        // neither value nor data.
        if (row.kind == SYC_NOP) return next;
        if (row.parameter < 0) {
            out->length = static_cast<int16_t>(len);
            out->data = len > 0 ? reinterpret_cast<uint8_t*>(arg) : nullptr;
        } else if (row.parameter > 0) {
            out->value = WithSubKind(row.parameter, DecimalOf(arg, len));
        } else {
            out->value = static_cast<uint32_t>(DecimalOf(arg, len));
        }
        // A refused argument still uses up the sequence, so its characters are not taken as words
        // to speak.
        if (!RunHandler(row, arg, len, out)) *out = SycItem{};
        return next;
    }
    if (row.argument == CS_ARG_OPTIONAL) {
        // The handler does not run without an argument, so the change of sub-kind that it would
        // make is done here: 15 becomes 11 and 17 becomes 16. "\pitch" alone gives sub-kind 10
        // with value 0, 0x000A0000.
        int sub = row.parameter;
        if (row.handler == CsHandler::Speed) sub = 11;
        if (row.handler == CsHandler::AbsSpeed) sub = 16;
        out->kind = row.kind;
        out->value = WithSubKind(sub, 0);
        return after;
    }
    // The name was found but its required argument was not, so the backslash is treated as
    // ordinary text.
    return notOne;
}

// ---- phonetic input ----

namespace {

// Writes the low byte first, whatever the byte order of the machine. Negative numbers go out in
// two's complement: -2 becomes FE FF.
void PutLe16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A piece of the input text, not a copy: `p` leads into the text and is not zero-terminated, so
// readers must go by `n`.
struct Token {
    const uint8_t* p = nullptr;
    int n = 0;
    bool bookmark = false;
    uint32_t value = 0; // a bookmark's four bytes
};

// Splits phonetic input into words and bookmarks. Brackets and commas separate just as blanks do,
// so they group numbers for the eye and are not checked for balance. pos() and rewind() let the
// parser look at a token and give it back.
class ProsoTokens {
  public:
    ProsoTokens(const uint8_t* text, int length, uint8_t bookmark)
        : t_(text), len_(length), mark_(bookmark) {}
    bool next(Token* out) {
        while (pos_ < len_ && IsSeparator(t_[pos_]))
            ++pos_;
        if (pos_ >= len_) return false;
        *out = Token{};
        // A bookmark is the mark byte and four value bytes, lowest first. It is taken as one unit
        // before any search for separators, because its value bytes may equal a separator. With
        // fewer than five bytes left, the mark byte is read as part of a word.
        if (t_[pos_] == mark_ && pos_ + 5 <= len_) {
            out->bookmark = true;
            for (int i = 0; i < 4; ++i)
                out->value |= static_cast<uint32_t>(t_[pos_ + 1 + i]) << (8 * i);
            out->p = t_ + pos_;
            out->n = 5;
            pos_ += 5;
            return true;
        }
        const int start = pos_;
        while (pos_ < len_ && !IsSeparator(t_[pos_]))
            ++pos_;
        out->p = t_ + start;
        out->n = pos_ - start;
        return true;
    }
    int pos() const { return pos_; }
    void rewind(int pos) { pos_ = pos; }

  private:
    static bool IsSeparator(uint8_t c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
               c == '[' || c == ',' || c == ']';
    }
    const uint8_t* t_;
    int len_;
    uint8_t mark_;
    int pos_ = 0;
};

// Accepts a token only if all of it is one decimal number within the given bounds, so "12x" fails.
// The limit of 20 characters keeps the copy and its zero inside the buffer.
bool TokenNumber(const Token& t, long lo, long hi, long* v) {
    if (t.bookmark || t.n == 0 || t.n > 20) return false;
    char buf[24];
    std::memcpy(buf, t.p, static_cast<size_t>(t.n));
    buf[t.n] = 0;
    char* stop = nullptr;
    *v = std::strtol(buf, &stop, 10);
    return stop == buf + t.n && *v >= lo && *v <= hi;
}

bool IsSilenceWord(const Token& t) {
    static const char* const kWords[] = {"sil", "SIL", "Sil", "silence", "SILENCE", "Silence"};
    for (const char* w : kWords)
        if (static_cast<int>(std::strlen(w)) == t.n &&
            std::memcmp(t.p, w, static_cast<size_t>(t.n)) == 0)
            return true;
    return false;
}

// Gives back the result of SycPut, which the callers compare with 0 so that they count just the
// items that were accepted.
int PutInline(SykTask* task, int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    return SycPut(task, &it);
}

} // namespace

// Reads a series of entries: a silence word with its milliseconds, or a phone label with an
// optional start of two numbers, followed by up to ten groups of three. Each entry becomes one
// item, and the count of accepted items is returned. The first error ends the reading, but items
// already put stay put.
int PutProsoItems(SykTask* task, const uint8_t* text, int length, int language, uint8_t bookmark) {
    ProsoTokens toks(text, length, bookmark);
    int count = 0;
    bool bad = false;
    Token t;
    // Reads the next token, putting the bookmarks met on the way when
    // `keep` (before a phoneme name or a start pitch), skipping them otherwise.
    auto nextNumberish = [&](Token* out, bool keep) {
        for (;;) {
            if (!toks.next(out)) return false;
            if (!out->bookmark) return true;
            if (keep) count += PutInline(task, SYC_NOTIF, out->value) >= 0;
        }
    };
    while (!bad && toks.next(&t)) {
        if (t.bookmark) {
            count += PutInline(task, SYC_NOTIF, t.value) >= 0;
            continue;
        }
        if (IsSilenceWord(t)) {
            Token n;
            long ms = 0;
            // A silence must have its length right after it; bookmarks between the two are
            // dropped.
            if (!nextNumberish(&n, false) || !TokenNumber(n, 0, 0x7FFFFFFF, &ms)) {
                bad = true;
                break;
            }
            if (ms > SYC_TEXT_SILENCE_MAX_MS) ms = SYC_TEXT_SILENCE_MAX_MS;
            count += PutInline(task, SYC_SIL, static_cast<uint32_t>(ms)) >= 0;
            continue;
        }
        // The label is looked up by pointer and length because the token is not terminated. An
        // unknown label is a syntax error for the rest of the entry.
        const char* code = ExceptLabelCode(language, reinterpret_cast<const char*>(t.p), t.n);
        if (code == nullptr || code[0] == 0) {
            bad = true;
            break;
        }
        // The layout of a phone item: the number of parts in two bytes, two code characters with a
        // blank for a missing second one, the start pitch and the second start value in two bytes
        // each, then four bytes per part. Ten parts fill it exactly, 8 + 4 * 10 = 48 bytes.
        uint8_t pho[8 + 4 * 10] = {};
        pho[2] = static_cast<uint8_t>(code[0]);
        pho[3] = static_cast<uint8_t>(code[1] != 0 ? code[1] : ' ');
        int parts = 0;
        int back = toks.pos();
        Token a;
        if (!nextNumberish(&a, true) || !IsDigit(a.p[0])) {
            toks.rewind(back);
            PutLe16(pho + 4, 100);
        } else {
            long pitch = 0, second = 0;
            Token b;
            if (!TokenNumber(a, 0, 1000, &pitch) || !nextNumberish(&b, false) ||
                !TokenNumber(b, -32768, 32767, &second)) {
                bad = true;
                break;
            }
            PutLe16(pho + 4, static_cast<int>(pitch));
            PutLe16(pho + 6, static_cast<int>(second));
            while (parts < 10) {
                back = toks.pos();
                Token d, p, q;
                if (!nextNumberish(&d, false) || !IsDigit(d.p[0])) {
                    // No further group follows, so the token goes back to the main loop, where it
                    // is the next label. The bookmarks passed on the way go back with it and are
                    // put there.
                    toks.rewind(back);
                    break;
                }
                long dur = 0, np = 0, ns = 0;
                // Each limit comes from the width of its field: the duration has one byte, the
                // pitch step one signed byte, the second step two signed bytes. A jump that does
                // not fit is an error and is not cut down.
                if (!TokenNumber(d, 0, 255, &dur) || !nextNumberish(&p, false) ||
                    !TokenNumber(p, 0, 1000, &np) || std::labs(np - pitch) > 127 ||
                    !nextNumberish(&q, false) || !TokenNumber(q, -32768, 32767, &ns) ||
                    std::labs(ns - second) > 32767) {
                    bad = true;
                    break;
                }
                // The input gives absolute values, the item holds steps from the previous point.
                // After the start "100 0", the groups "80 120 5" and "60 90 5" are stored as 80,
                // +20, +5 and 60, -30, 0.
                uint8_t* part = pho + 8 + 4 * parts;
                part[0] = static_cast<uint8_t>(dur);
                part[1] = static_cast<uint8_t>(static_cast<int8_t>(np - pitch));
                PutLe16(part + 2, static_cast<int>(ns - second));
                pitch = np;
                second = ns;
                ++parts;
            }
            if (bad) break;
        }
        // The part count comes first in the item but is known only after all groups have been
        // read. The item's length is cut to the parts in use.
        PutLe16(pho, parts);
        SycItem it;
        it.kind = SYC_PHO;
        it.length = static_cast<int16_t>(8 + 4 * parts);
        it.data = pho;
        count += SycPut(task, &it) >= 0;
    }
    if (bad) {
        // The report shows up to 64 bytes from the head of the whole input, not the place where
        // reading stopped.
        char head[65];
        const int n = length < 64 ? length : 64;
        std::memcpy(head, text, static_cast<size_t>(n));
        head[n] = 0;
        SYC_WHERE(task);
        SycMessage(SYC_ATTENTION, "%s%s...\n", "syntax error on prosodic entry : ", head);
    }
    return count;
}

namespace {

// Letters of Latin-1: from 0xC0 on everything is a letter but the multiplication sign 0xD7 and the
// division sign 0xF7.
bool IsLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool IsLower(uint8_t c) {
    // The lower-case half of Latin-1 starts at 0xDF, the sharp s, which has no capital in this
    // set; IsUpper takes the letters that are left.
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7);
}
bool IsUpper(uint8_t c) {
    return IsLetter(c) && !IsLower(c);
}

} // namespace

// Derives a spelling from phonetic text by keeping just the characters that the given language
// allows. With afterComma the text is an orthography written by the user, so blanks are kept as
// well. Languages 6 to 9 give an empty result in both modes.
void PhoneOrthography(const char* word, int length, int language, bool afterComma, char* out,
                      size_t outSize) {
    size_t used = 0;
    auto add = [&](char c) {
        // Leaves room for the terminating zero; characters that do not fit are dropped silently.
        if (used + 1 < outSize) out[used++] = c;
    };
    for (int i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(word[i]);
        if (afterComma) {
            if (language == 12) {
                if (IsLetter(c) || c == ' ' || c == '-' || (c >= '=' && c <= '?'))
                    add(static_cast<char>(c));
            } else if (language < 6 || language > 9) {
                if (IsLower(c) || c == ' ') add(static_cast<char>(c));
            }
            continue;
        }
        switch (language) {
        case 1:
        case 4:
        case 5:
        case 11:
            if (IsLower(c)) add(static_cast<char>(c));
            break;
        case 2:
            if (c == '"')
                add('x');
            else if (IsLower(c))
                add(static_cast<char>(c));
            break;
        case 3:
            if (IsLetter(c)) add(static_cast<char>(c));
            break;
        // Maps to lower case, with "~" standing for "n", and writes a run of equal results once:
        // "nn~o" becomes "no". The comparison is made after the mapping, so "Rr" also gives a
        // single "r".
        case 10: {
            uint8_t k = 0;
            if (c == '~')
                k = 'n';
            else if (IsLower(c))
                k = c;
            else if (IsUpper(c))
                k = LowerCharAnsi(c);
            if (k != 0 && (used == 0 || static_cast<uint8_t>(out[used - 1]) != k))
                add(static_cast<char>(k));
            break;
        }
        case 12:
            if (IsLetter(c) || c == '-' || (c >= '=' && c <= '?')) add(static_cast<char>(c));
            break;
        case 13:
            if (IsLetter(c) || c == '$' || c == '@' || c == '^') add(static_cast<char>(c));
            break;
        default:
            break;
        }
    }
    // A buffer of size 0 has no room even for the zero and is left untouched.
    if (outSize > 0) out[used] = 0;
}

// Reads "words, orthography (labels)", where the last two parts may be missing, and puts one
// SYC_EXCEPT item per word. An orthography after the comma is shared by all the words; without it
// each word gets one derived from its own phonetics. Labels go to the words in order. Returns the
// number of items accepted.
int PutPhoneItems(SykTask* task, const uint8_t* text, int length, int language) {
    const char* t = reinterpret_cast<const char*>(text);
    int wordsEnd = length;
    for (int i = 0; i < length; ++i)
        if (t[i] == ',' || t[i] == '(') {
            wordsEnd = i;
            break;
        }
    // The orthography after a comma, up to "(".
    bool comma = wordsEnd < length && t[wordsEnd] == ',';
    int orthoStart = wordsEnd + 1, orthoEnd = wordsEnd;
    int labelsStart = -1, labelsEnd = -1;
    int paren = wordsEnd;
    if (comma) {
        paren = orthoStart;
        while (paren < length && t[paren] != '(')
            ++paren;
        orthoEnd = paren;
    }
    // Labels are read for languages 2 and 4 only; for others labelsStart stays -1, which the word
    // loop takes as "no labels". A missing closing parenthesis lets the labels run to the end of
    // the text.
    if (paren < length && t[paren] == '(' && (language == 2 || language == 4)) {
        labelsStart = paren + 1;
        labelsEnd = labelsStart;
        while (labelsEnd < length && t[labelsEnd] != ')')
            ++labelsEnd;
    }
    char commaOrtho[EXCEPT_ORTHO_SIZE] = {};
    if (comma)
        PhoneOrthography(t + orthoStart, orthoEnd - orthoStart, language, true, commaOrtho,
                         sizeof commaOrtho);

    int count = 0;
    int i = 0;
    int labelPos = labelsStart;
    auto isSep = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '#'; };
    while (i < wordsEnd) {
        while (i < wordsEnd && isSep(t[i]))
            ++i;
        if (i >= wordsEnd) break;
        const int start = i;
        while (i < wordsEnd && !isSep(t[i]))
            ++i;
        const int n = i - start;
        // The conversion to codes takes a terminated string, while the word is a piece of the
        // longer text, hence the copy.
        std::string word(t + start, static_cast<size_t>(n));
        char phone[EXCEPT_PHONE_SIZE];
        ExceptLabelsToCodes(language, word.c_str(), phone, sizeof phone);
        char ortho[EXCEPT_ORTHO_SIZE];
        if (comma)
            std::memcpy(ortho, commaOrtho, sizeof ortho);
        else
            PhoneOrthography(t + start, n, language, false, ortho, sizeof ortho);
        std::string gram;
        // Each word uses up one label. When there are fewer labels than words, the label comes out
        // empty and the remaining words go without one.
        if (labelPos >= 0) {
            while (labelPos < labelsEnd && t[labelPos] == ' ')
                ++labelPos;
            const int ls = labelPos;
            while (labelPos < labelsEnd && t[labelPos] != ' ')
                ++labelPos;
            std::string label(t + ls, static_cast<size_t>(labelPos - ls));
            if (!label.empty()) {
                // Language 2 reduces the label to one of three forms: "+" if it holds a plus
                // anywhere, else "$" if it holds a dollar sign, else the label with "%" before it.
                // Language 4 passes it on as written.
                if (language == 2) {
                    if (label.find('+') != std::string::npos)
                        gram = "+";
                    else if (label.find('$') != std::string::npos)
                        gram = "$";
                    else
                        gram = "%" + label;
                } else {
                    gram = label;
                }
            }
        }
        SycItem it = ExceptMake(task, gram.c_str(), phone, "", ortho, "");
        // An item of kind SYC_NULL is not put and not counted, and the loop goes on with the next
        // word.
        if (it.kind != SYC_NULL) count += SycPut(task, &it) >= 0;
    }
    return count;
}
