// ItemToText: the one-line text form of every item kind, written into one
// shared buffer of 2,048 characters. Called by the stream traces, by tasks
// quoting an item and by the plain output hook.
//
// Invariants: the text never goes past the buffer (every write is bounded;
// the growing forms of SYC_PREPROC and SYC_UAC_FAC report when they reach
// the end); payload fields are read little-endian and only inside the
// payload's length, so a short or damaged payload prints what it holds.
#include "itemtext/ItemText.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "APPL/VOX/Voice.h"
#include "syk/SycMessage.h"

namespace {

// The buffer is static, so ItemToText can return a plain pointer that the caller does not free. A
// Text object keeps just the fill count, so two live Text objects would write over each other.
char g_text[ITEM_TEXT_SIZE];

// Bounded appender over the shared buffer.
class Text {
  public:
    // Empties the text left by the previous call, since the appender continues from offset 0 and
    // the buffer itself is not cleared.
    Text() { g_text[0] = '\0'; }
    void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // Position 2,047 belongs to the terminator. Once used_ stands there, a further part is
        // dropped and full_ is set, even if the part before it fitted exactly.
        if (used_ >= ITEM_TEXT_SIZE - 1) {
            full_ = true;
            return;
        }
        va_list ap;
        va_start(ap, format);
        // vsnprintf writes at most the space left, terminator included, but returns the length the
        // whole part would have had. That is why n can lead past the end and must be checked
        // before it is added to used_.
        int n = std::vsnprintf(g_text + used_, ITEM_TEXT_SIZE - used_, format, ap);
        va_end(ap);
        if (n < 0) return;
        // With used_ at 2,040, a part of 7 characters ends exactly at 2,047 and nothing is lost,
        // so full_ stays false. A part of 8 loses its last character and sets full_. In both cases
        // used_ is pinned to 2,047.
        if (used_ + n >= ITEM_TEXT_SIZE - 1) {
            full_ = used_ + n > ITEM_TEXT_SIZE - 1;
            used_ = ITEM_TEXT_SIZE - 1;
        } else {
            used_ += n;
        }
    }
    bool full() const { return full_; }
    int used() const { return used_; }

  private:
    int used_ = 0;
    bool full_ = false;
};

// The payload as a bounded byte view.
struct Payload {
    // Borrowed from the item, not owned. For an inline item the size is 0, so the numeric readers
    // below answer 0 without touching the pointer.
    const uint8_t* p = nullptr;
    int size = 0;
    // The bounds check for all the numeric readers is here: a byte outside the payload reads as 0.
    // A 16-bit field with just its first byte present therefore yields that byte, and a field
    // wholly outside yields 0.
    uint32_t u8(int at) const { return at >= 0 && at < size ? p[at] : 0; }
    int32_t s8(int at) const { return static_cast<int8_t>(u8(at)); }
    // Built byte by byte, so the result depends neither on the byte order of the machine nor on
    // the alignment of the field. The bytes 2C 01 give 0x012C, 300.
    uint32_t u16(int at) const { return u8(at) | (u8(at + 1) << 8); }
    int32_t s16(int at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(int at) const { return u16(at) | (u16(at + 2) << 16); }
    float f32(int at) const {
        // The bits are assembled as an integer and copied into the float, because reading the
        // payload through a float pointer would break the alignment and aliasing rules.
        uint32_t bits = u32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // Characters of a NUL-terminated field from `at`, at most `max`.
    int strLen(int at, int max) const {
        // Stops at the NUL, at max or at the payload's end, whichever comes first. The result
        // serves as the precision of "%.*s", so a field that fills its width without a NUL prints
        // correctly.
        int n = 0;
        while (n < max && at + n < size && p[at + n] != 0)
            ++n;
        return n;
    }
    const char* chars(int at) const {
        // An offset past the end is moved to the end, so the pointer stays valid to form. It must
        // be printed with a length from strLen or a checked size, because the payload need not
        // hold a terminator.
        return reinterpret_cast<const char*>(p + (at < size ? at : size));
    }
};

// One row of a code table. The tables may have gaps and need no order, since Lookup compares the
// codes one by one.
struct Named {
    int code;
    const char* text;
};

// Answers null for a code that is not in the table. Callers must test for it, as printing a null
// string with "%s" is undefined.
const char* Lookup(const Named* table, size_t n, int code) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].code == code) return table[i].text;
    return nullptr;
}
// std::size needs a real array, so this works where the table itself is in scope. Code that
// receives a table as a pointer, such as nameOf under SYC_CMDINIT, must pass the count to Lookup.
#define LOOKUP(table, code) Lookup(table, std::size(table), (code))

// Codes 6 and 7 have no row. Such a value gets no label, and ItemToText then prints the number.
const Named kLanguages[] = {{0, "Unknown language"}, {1, "Francais"}, {2, "Deutsch"},
                            {3, "Italien"},          {4, "English"},  {5, "Espanol"},
                            {8, "Danish "},          {9, "Russkij"},  {10, "Bresilien"},
                            {11, "Polonais"},        {12, "Arabe"},   {13, "Hollandais"}};
const Named kDiacr[] = {{0, "Texte sans accents"}, {1, "Texte accentues"}};
const Named kAlpha[] = {{0, "dos Code PC/DOS"},
                        {11, "iso Code ISO 8859/Latin 1"},
                        {12, "Russian Code Page 866"},
                        {13, "Russian Code Page 1251"},
                        {14, "iso Code ISO 8859/Latin 2"},
                        {16, "Arabic Code Page 1256"},
                        {17, "iso Code ISO 8859/Latin 6"},
                        {18, "Polish Windows Code Page 1250"}};
const Named kSex[] = {{0, "Voix feminine"}, {1, "Voix masculine"}};
const Named kProsody[] = {
    {0, "Prosodie de lecture"},           {1, "Prosodie \"Pub.\""},
    {2, "Prosodie de dialogue"},          {3, "MORENDA Prosodie Hibrido"},
    {4, "MORENDA Prosodie RedeNeural"},   {5, "MORENDA Prosodie Regras"},
    {6, "MORENDA Prosodie Concatenacao"}, {7, "QUENFORD with MRPA Phone Set"}};
const Named kPhonetic[] = {{0, "Code Phonetique Orvane"}};
const Named kUnits[] = {
    {0, "UAC TD du printemps 92"},    {3, "UAC V1"},
    {4, "UAC V1.fix.ampl"},           {5, "UAC V1.mod.ampl"},
    {6, "UAC V1.interpolation.ampl"}, {896, "UAC diphones ou crypto-polyphones"},
    {897, "UAC polyphones"}};
const Named kSignalCoding[] = {
    {1, "loi mu"}, {2, "loi A"},       {3, "lineaire"}, {7, "lineaire non signe"}, {31, "hdu"},
    {33, "hdl"},   {40, "P40"},        {48, "P48"},     {100, "lineaire float"},   {101, "G721"},
    {102, "G722"}, {120, "ORVANE HNM"}};
const Named kRefCoding[] = {{1, "loi mu"}, {2, "loi A"}, {3, "lineaire"}};
const Named kParams[] = {{1, "F2S_DOUBLE_INTERLIGNE"},
                         {2, "F2S_LAISSE_TIRET"},
                         {3, "F2S_PARAGRAPHE"},
                         {4, "F2S_DEBUG_TRANSCRIPTION"},
                         {5, "F2S_DEBUG_PHONETIQUE"},
                         {6, "F2S_DEBUG_LINGUISTIQUE"},
                         {10, "MOD_PITCH"},
                         {11, "MOD_DUREE"},
                         {12, "MOD_VOLUM"},
                         {24, "SAP_SET_EHNM"}};
// The codes agree with those of the SYC_SGM marks further down; a sub-kind outside this shorter
// list prints as UNK.
const Named kPreprocMarks[] = {{34, "LXM"}, {35, "RTM"}, {36, "MEL"}, {38, "STG"},
                               {40, "GRS"}, {48, "PHR"}, {49, "DLP"}};
const Named kCmdClasses[] = {{0, "SYC_CMD_CHAR (controle usager)"},
                             {1, "SYC_CMD_REQ (application)"},
                             {2, "SYC_CMD_AUD (audio deportee)"},
                             {3, "SYC_CMD_SUPL (tache deportee)"}};
const Named kCmdRequests[] = {
    {0, "SYC_CINIT_SOCKOUT_ASK"}, {1, "SYC_CINIT_SOCKOUT_ASK2"}, {2, "SYC_CINIT_SOCKOUT_ANSW"}};
// Switch texts by sub-kind; a "%d" takes the number of the low half.
const Named kSwitchTexts[] = {{0, "Usuel"},
                              {1, "Scientifique"},
                              {2, "Commercial"},
                              {3, "Telephone"},
                              {4, "Date = %d"},
                              {6, "Nombre Romain = %d"},
                              {7, "Punct Prononciation Level = %d"},
                              {8, "Switch SAPI d'\xE9pellation  = %d"},
                              {9, "Switch SAPI des dates (c) = %d"},
                              {10, "Switch SAPI des heures    = %d"},
                              {11, "Switch SAPI des nombres   = %d"},
                              {12, "Switch SAPI des n\xB0 phone  = %d"},
                              {13, "Switch SAPI des monnaies  = %d"},
                              {14, "Switch SAPI e-mail URL... = %d"},
                              {15, "Switch SAPI des adresses  = %d"},
                              {16, "Switch SAPI des unit\xE9s SI = %d"}};

// The position in this list is the index of the field's offset in the payload. ParseHlp in
// NosFiles.cpp has the same names in the same order, and the two must change together.
const char* const kHlpFields[7] = {"word", "punct", "eos", "tag", "xsc", "bracket", "comment"};

// These kinds print as characters between braces. A kind that is added here needs no case in the
// switch of ItemToText, because it returns before reaching it.
bool IsTextKind(int kind) {
    switch (kind) {
    case SYC_TXT:
    case SYC_VOX_NAME:
    case SYC_ORTHO:
    case SYC_GRAPHON:
    case SYC_TAG:
    case SYC_WORD:
    case SYC_PUNCT:
    case SYC_XSC:
    case SYC_SLCTUAC:
    case SYC_SIG_FILE:
    case SYC_SLCTUND:
    case SYC_INFOUAC:
    case SYC_ALL_TRAN:
    case SYC_ALL_PARS:
    case SYC_PTM_WORD:
    case SYC_ALL_PRE_WORD:
    case SYC_ALL_MOR_WORD:
    case SYC_PTM_SEPR:
    case SYC_ALL_PRE_SEPR:
    case SYC_ALL_MOR_SEPR:
    case SYC_EXCEPT_ORTHO:
    case SYC_EXCEPT_PHONE:
    case SYC_ESP_FRA:
        return true;
    default:
        return false;
    }
}

bool IsHlpKind(int kind) {
    // The range test depends on the numeric order of the kind constants: a kind whose number lies
    // between the two ends is taken as this payload layout.
    return kind == SYC_LNGST || kind == SYC_YYY_HLP || (kind >= SYC_BRA_HLP && kind <= SYC_NLD_HLP);
}

long Signed(uint32_t v) {
    // Goes through 32 bits first, so that the sign survives where long has 64 bits: 0xFFFFFFFF
    // becomes -1 and not 4294967295.
    return static_cast<long>(static_cast<int32_t>(v));
}

// Called at the end of the forms whose length grows with the number of entries. It reports the
// loss and leaves the shortened text in place.
void ReportFull(const char* name, bool full) {
    if (full)
        SycMessage(SYC_INTERVENTION, "ItemToText: texte de %s tronque a %d caracteres\n", name,
                   ITEM_TEXT_SIZE - 1);
}

// A field string of an HLP payload with ":", "=" and backslash escaped.
void AddEscaped(Text& t, const Payload& pl, int at) {
    // The escapes are what lets ParseHlp tell field text from the marks between fields: the value
    // "a:b" is written as "a\:b" and read back as "a:b".
    std::string out;
    for (int i = at; i < pl.size && pl.p[i] != 0; ++i) {
        char c = static_cast<char>(pl.p[i]);
        if (c == ':' || c == '=' || c == '\\') out += '\\';
        out += c;
    }
    t.add("%s", out.c_str());
}

void AddPhones(Text& t, int w, const char* name, const Payload& pl) {
    // Layout: count (2 bytes), phone code (2 characters), start pitch (2), start V (2), then four
    // bytes a phone part: duration, signed pitch step and a 16-bit V step.
    int count = static_cast<int>(pl.u16(0));
    // The stored count is not relied on. A payload of 20 bytes has room for (20 - 8) / 4 = 3
    // parts, so a count of 50 is lowered to 3.
    int fit = pl.size >= 8 ? (pl.size - 8) / 4 : 0;
    if (count > fit) count = fit;
    const char* code = pl.chars(2);
    int codeLen = pl.size >= 4 ? 2 : 0;
    // Without parts the form is the code alone, and the start pitch and V are not shown.
    if (count < 1) {
        t.add("%-*s %*.*s", w, name, 2, codeLen, code);
        return;
    }
    uint32_t pitch = pl.u16(4);
    int32_t v = pl.s16(6);
    // The start pitch also selects one of three forms by its range. Below 8,192 it is the pitch
    // itself, and the parts carry steps that are summed into running values: start [100,0] and a
    // part of 80, +5, +10 print as "80 [105,10]".
    if (pitch < 8192) {
        int32_t p = static_cast<int32_t>(pitch);
        t.add("%-*s %*.*s [%3d,%d]", w, name, 2, codeLen, code, p, v);
        for (int i = 0; i < count; ++i) {
            int at = 8 + 4 * i;
            p += pl.s8(at + 1);
            v += pl.s16(at + 2);
            t.add(" %3d [%3d,%d]", static_cast<int>(pl.u8(at)), p, v);
        }
    } else if (pitch < 16384) {
        // From 8,192 to 16,383 the pitch belongs to the last part, with 8,192 added. A stored
        // 8,312 prints 120 at the last part and 0 at the start and the parts before it; V is still
        // summed.
        t.add("%-*s %*.*s [0,%d]", w, name, 2, codeLen, code, v);
        for (int i = 0; i < count; ++i) {
            int at = 8 + 4 * i;
            v += pl.s16(at + 2);
            if (i + 1 < count)
                t.add(" %3d [   0,%d]", static_cast<int>(pl.u8(at)), v);
            else
                t.add(" %3d [%3d,%d]", static_cast<int>(pl.u8(at)), static_cast<int>(pitch) - 8192,
                      v);
        }
    } else {
        // In the third form the pitch belongs to the start, with 24,576 added: a stored 24,696
        // prints 120 at the start and 0 at the parts. The pitch steps are not used here.
        t.add("%-*s %*.*s [%3d,%d]", w, name, 2, codeLen, code, static_cast<int>(pitch) - 24576, v);
        for (int i = 0; i < count; ++i) {
            int at = 8 + 4 * i;
            v += pl.s16(at + 2);
            t.add(" %3d [0,%d]", static_cast<int>(pl.u8(at)), v);
        }
    }
}

void AddUnitFactors(Text& t, int w, const char* name, const Payload& pl) {
    // Header of 16 bytes, of which the first 8 are read: reference, a signed byte, an end mark and
    // the number of points. Then follow n - 1 floats, n - 1 more floats and n integers.
    uint32_t ref = pl.u32(0);
    int32_t s = pl.s8(4);
    uint32_t e = pl.u8(5);
    int n = static_cast<int>(pl.u16(6));
    // Points that fit: 16 + (n-1) * 8 + n * 4 bytes.
    while (n > 0 && 16 + (n - 1) * 8 + n * 4 > pl.size)
        --n;
    // With n = 3 the arrays start at 16, 24 and 32. The test on n keeps the offsets from going
    // below 16 when there is no point.
    int aAt = 16, bAt = 16 + 4 * (n > 0 ? n - 1 : 0), cAt = 16 + 8 * (n > 0 ? n - 1 : 0);
    t.add("%-*s (", w, name);
    // Each integer but the last is followed by its pair of floats, so the last one is printed
    // after the loop and without a pair.
    for (int i = 0; i + 1 < n; ++i)
        t.add("%ld [ %.1f %.1f ] ", Signed(pl.u32(cAt + 4 * i)),
              static_cast<double>(pl.f32(aAt + 4 * i)), static_cast<double>(pl.f32(bAt + 4 * i)));
    if (n > 0) t.add("%ld", Signed(pl.u32(cAt + 4 * (n - 1))));
    t.add(")");
    // The sign of this byte decides how the reference is shown: negative means a plain hexadecimal
    // number, otherwise the reference and the byte print as two decimal numbers.
    if (s < 0)
        t.add(" -> 0x%lx", static_cast<unsigned long>(ref));
    else
        t.add(" # %ld/%d", Signed(ref), static_cast<int>(s));
    t.add(" %s", e == 0 ? "final" : e == 2 ? "a suivre" : "a concatener");
    ReportFull(name, t.full());
}

void AddPreproc(Text& t, int w, const char* name, const SycItem& item, const Payload& pl) {
    // The same two numbers come from either place: for an inline item the low half of the value is
    // the number and the high half the sub-kind. The value 0x00220005 gives sub-kind 34 and number
    // 5, printed as "LXM # 5".
    bool payload = item.length != 0;
    int number = payload ? pl.s16(0) : static_cast<int16_t>(item.value & 0xFFFF);
    int sub = payload ? static_cast<int>(pl.u16(2)) : static_cast<int>(item.value >> 16);
    t.add("%-*s", w, name);
    if (sub == 0) {
        t.add(" (%d -> 0x%lx)", static_cast<int>(item.length),
              static_cast<unsigned long>(item.value));
    } else if (const char* mark = LOOKUP(kPreprocMarks, sub)) {
        t.add(" %s # %d", mark, number);
    } else {
        t.add(" UNK # %d", number);
    }
    if (payload && sub != 0) {
        int texts = static_cast<int>(pl.u16(4));
        // A table of 16-bit offsets starts at byte 6, since j = 1 gives 2 * (1 + 2) = 6. The loop
        // ends at the first entry that does not lie wholly inside the payload, whatever count is
        // stored.
        for (int j = 1; j <= texts && 2 * (j + 2) + 1 < pl.size; ++j) {
            // Offsets count from the start of the payload. Zero stands for an absent text and
            // prints as "{}", so the position of the later texts can still be seen.
            int at = static_cast<int>(pl.u16(2 * (j + 2)));
            int len = at == 0 ? 0 : pl.strLen(at, pl.size);
            t.add(" {%.*s}", len, at == 0 ? "" : pl.chars(at));
        }
    }
    ReportFull(name, t.full());
}

} // namespace

const char* ItemToText(const SycItem& item, int nameSwitch, int payloadSwitch) {
    Text t;
    // Kept in a local string because name points into it until the text is finished.
    std::string kindName = nameSwitch ? ItemKindName(item) : "";
    const char* name = kindName.c_str();
    // With width 0 and an empty name, "%-*s " still writes its blank, so a text without the kind
    // name begins with a space.
    const int w = nameSwitch ? ITEM_TEXT_NAME_WIDTH : 0;
    const int kind = item.kind;
    const int length = item.length;
    const uint32_t value = item.value;
    const auto address = reinterpret_cast<unsigned long>(item.data);

    // This test must come before the payload view is built, because the readers trust the pointer
    // as long as the size is not 0.
    if (length != 0 && item.data == nullptr) {
        t.add("%-*s (%d -> ?)", w, name, length);
        return g_text;
    }
    // From here on, a length other than 0 means that the payload may be read. Inline items pass
    // this test even with payloads switched off, as their value is part of the item.
    if (!payloadSwitch && length != 0) {
        t.add("%-*s (%d -> 0x%lx)", w, name, length, address);
        return g_text;
    }
    // A negative length counts by its absolute value. The 16-bit length is already an int here, so
    // -32,768 becomes 32,768 without overflow.
    Payload pl{item.data, length < 0 ? -length : length};
    // Lowest byte first on any machine: 0x64636261 holds the text "abcd". There is no terminator,
    // so the precision of 4 below is needed; a text shorter than that ends at its zero byte.
    uint8_t inlineBytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    // Many inline items hold two numbers: the high half unsigned, the low half signed. 0x000AFFFB
    // gives 10 and -5.
    const int hi = static_cast<int>(value >> 16);
    const int lo = static_cast<int16_t>(value & 0xFFFF);

    if (IsTextKind(kind) || kind == SYC_MTV_NAMEFIC) {
        const char* chars = length == 0 ? reinterpret_cast<const char*>(inlineBytes) : pl.chars(0);
        int n = length == 0 ? 4 : pl.size;
        if (length != 0 && kind != SYC_MTV_NAMEFIC) {
            // One NUL and then one newline are taken off, in this order, so "abc\n" with its
            // terminator shrinks from 5 characters to 3. The newline is left out because an item
            // is to fill one line; the plain reader puts it back for SYC_TXT.
            if (n > 0 && chars[n - 1] == '\0') --n;
            if (n > 0 && chars[n - 1] == '\n') --n;
        }
        // Beside a name column of 16 this leaves 2,030 characters. Text::add still sets the final
        // bound, and a text cut here is not reported.
        if (n > 2046 - w) n = 2046 - w;
        t.add(kind == SYC_MTV_NAMEFIC ? "%-*s %.*s" : "%-*s {%.*s}", w, name, n, chars);
        return g_text;
    }
    if (IsHlpKind(kind) && length != 0) {
        t.add("%-*s {", w, name);
        for (int f = 0; f < 7; ++f) {
            // Seven 32-bit offsets fill the first 28 bytes, and the texts follow. Offsets count
            // from byte 28, so an offset of 5 means byte 33. Zero means that the field is absent.
            uint32_t off = pl.u32(4 * f);
            if (off == 0 || 28 + off >= static_cast<uint32_t>(pl.size)) continue;
            t.add("%s=", kHlpFields[f]);
            AddEscaped(t, pl, static_cast<int>(28 + off));
            t.add(":");
        }
        t.add("}");
        return g_text;
    }

    // Cases that set a label, and those that break because the item has no form of its own here,
    // meet after the switch. A null label there means that the number or the address is printed.
    const char* label = nullptr;
    switch (kind) {
    case SYC_NULL:
    case SYC_STRESS:
    case SYC_NIP_F2S:
    case SYC_NIP:
        t.add("%-*s ", w, name);
        return g_text;
    case SYC_PAROLA:
        if (length != 0) {
            // The size stored at byte 2 is an upper limit for the text at byte 6; strLen also
            // stops at the NUL, which the plain reader counts in that size.
            int n = static_cast<int>(pl.u16(2));
            t.add("%-*s {%.*s}", w, name, pl.strLen(6, n), pl.chars(6));
            return g_text;
        }
        break;
    case SYC_LANG:
        label = LOOKUP(kLanguages, Signed(value));
        break;
    case SYC_DIACR:
        label = LOOKUP(kDiacr, Signed(value));
        break;
    case SYC_ALPHA:
        label = LOOKUP(kAlpha, Signed(value));
        break;
    case SYC_C_SEX:
        label = LOOKUP(kSex, Signed(value));
        break;
    case SYC_C_PRO:
        label = LOOKUP(kProsody, Signed(value));
        break;
    case SYC_C_PHO:
        label = LOOKUP(kPhonetic, Signed(value));
        break;
    case SYC_C_UAC:
        label = LOOKUP(kUnits, Signed(value));
        break;
    case SYC_C_BOUT:
        label = value != 0 ? "petit-boutien" : "gros-boutien";
        break;
    case F_SYC_C_NONACC:
        label =
            value != 0 ? "Suppression des accents des lettres" : "Lettres accentuees conservees";
        break;
    case F_SYC_C_DECODE_SPE:
        // Both formats take the same three arguments, so the choice between them cannot upset the
        // argument list.
        t.add(value != 0 ? "%-*s Decode \"[%ld]\"" : "%-*s Pas de decodage \"[%ld]\"", w, name,
              Signed(value));
        return g_text;
    case SYC_VOX:
        // Without voices there is no name to look up, so the number is shown counting from 1:
        // value 0 prints "? (# 1)".
        if (VoiceCount() <= 0)
            t.add("%-*s ? (# %ld)", w, name, Signed(value) + 1);
        else
            t.add("%-*s %s", w, name,
                  value < static_cast<uint32_t>(VoiceCount()) ? VoiceGet(static_cast<int>(value))
                                                              : "no_voice");
        return g_text;
    case SYC_SUPSIL:
    case SYC_SWITCH:
    case SYC_PROMPT:
    case SYC_ALL_ACC_WORD:
    case SYC_ALL_ACCNT:
    case SYC_ALL_GRAPH:
    case SYC_ALL_GROUP:
    case SYC_ALL_CONST:
    case SYC_ALL_PHRID:
    case SYC_PURGE:
    case SYC_FLUSH:
    case SYC_MTV_TON:
    case SYC_MTV_VIT:
        if (length == 0) {
            t.add("%-*s %ld", w, name, Signed(value));
            return g_text;
        }
        break;
    case SYC_CHARACT:
    case SYC_PARTIAL:
    case SYC_EOS:
    case SYC_BRACKET:
        if (length == 0) {
            t.add("%-*s {%d}", w, name, static_cast<int>(value));
            return g_text;
        }
        break;
    case SYC_SIL:
        if (length == 0) {
            t.add("%-*s %ld ms", w, name, Signed(value));
            return g_text;
        }
        break;
    case SYC_NOP:
        t.add("%-*s (%d / %ld)", w, name, length, Signed(value));
        return g_text;
    case SYC_NOTIF:
        t.add("%-*s (%d / %c%c%c%c)", w, name, length, inlineBytes[0], inlineBytes[1],
              inlineBytes[2], inlineBytes[3]);
        return g_text;
    case SYC_FIN:
        // The values are compared whole and not as bits: 3 is not MODE with STREAM but prints as
        // ERR (0x3). The plain reader ends its input with value 2.
        switch (value) {
        case 1:
            t.add("%-*s MODE ", w, name);
            break;
        case 2:
            t.add("%-*s STREAM ", w, name);
            break;
        case 4:
            t.add("%-*s USER ", w, name);
            break;
        case 8:
            t.add("%-*s MASTER ", w, name);
            break;
        default:
            t.add("%-*s ERR (0x%x)", w, name, value);
            break;
        }
        return g_text;
    case SYC_SGM:
        if (length == 0) {
            // MarkOf in NosFiles.cpp reads these names back, so both tables need the same rows. A
            // code without a name is written as a number, which MarkOf also accepts. 0x00140003
            // prints "MOT # 3".
            static const Named kMarks[] = {
                {0, "DEB"},  {10, "SLB"}, {13, "MOR"}, {16, "FOT"}, {20, "MOT"}, {24, "SPD"},
                {25, "SPF"}, {28, "MCD"}, {29, "MCF"}, {32, "EMD"}, {33, "EMF"}, {34, "LXM"},
                {35, "RTM"}, {36, "MEL"}, {38, "STG"}, {40, "GRS"}, {44, "PRP"}, {48, "PHR"},
                {49, "DLP"}, {56, "PRG"}, {68, "CHP"}, {72, "TXT"}, {76, "ENO"}, {127, "LOG"}};
            if (const char* mark = LOOKUP(kMarks, hi))
                t.add("%-*s %s # %d", w, name, mark, lo);
            else
                t.add("%-*s %d # %d", w, name, hi, lo);
            return g_text;
        }
        break;
    case SYC_PARAM:
        if (length == 0) {
            if (const char* param = LOOKUP(kParams, hi))
                t.add("%-*s %s # %d", w, name, param, lo);
            else
                t.add("%-*s ?%d # %d", w, name, hi, lo);
            return g_text;
        }
        break;
    case SYC_SWITCH_TXT:
        if (length == 0) {
            if (const char* form = LOOKUP(kSwitchTexts, hi)) {
                // The table text becomes part of the format, so a row may contain one "%d" at most
                // and no other "%". The test below passes lo just for rows that have it:
                // 0x00040007 prints "Date = 7".
                std::string f = std::string("%-*s ") + form;
                if (std::strstr(form, "%d"))
                    t.add(f.c_str(), w, name, lo); // NOLINT: formats from the table above
                else
                    t.add(f.c_str(), w, name);
            } else {
                t.add("%-*s ?%d = %d", w, name, hi, lo);
            }
            return g_text;
        }
        break;
    case SYC_PREPROC:
        AddPreproc(t, w, name, item, pl);
        return g_text;
    case SYC_PRO:
        if (length != 0) {
            // The word starts at byte 4 and ends at a NUL or at the payload's end; the reader
            // leaves its terminator out of the item's length.
            int n = pl.size > 4 ? pl.strLen(4, pl.size - 4) : 0;
            t.add("%-*s %.*s,%d", w, name, n, pl.chars(4), pl.s16(0));
            // The second number is optional in the line. Leaving out a zero loses nothing, because
            // the reader takes a missing one as 0.
            if (pl.s16(2) != 0) t.add(",%d", pl.s16(2));
            return g_text;
        }
        break;
    case SYC_CRY:
        if (length != 0) {
            // The two numbers are printed in the reverse of their stored order, and the reader
            // swaps them back.
            t.add("%-*s %3d [%d]", w, name, pl.s16(2), pl.s16(0));
            return g_text;
        }
        break;
    case SYC_PHO:
    case SYC_PHO_PROSO:
        if (length != 0) {
            AddPhones(t, w, name, pl);
            return g_text;
        }
        break;
    case SYC_PHO_SYNC:
        if (length != 0) {
            t.add("%-*s %*.*s %hd ech.", w, name, 2, pl.size >= 2 ? 2 : 0, pl.chars(0),
                  static_cast<short>(pl.s16(2)));
            return g_text;
        }
        break;
    case SYC_C_SIG:
    case SYC_C_SIG_FILE:
        if (length != 0) {
            const char* coding = LOOKUP(kSignalCoding, Signed(pl.u32(20)));
            // Byte order 1 prints nothing, as the usual case; a payload too short for this field
            // reads as 0 and prints "(gros-boutien)".
            uint32_t order = pl.u32(16);
            t.add("%-*s %s %lu bits %luHz %s", w, name, coding ? coding : "code de codage inconnu",
                  static_cast<unsigned long>(pl.u32(12)), static_cast<unsigned long>(pl.u32(0)),
                  order == 1   ? ""
                  : order == 0 ? "(gros-boutien)"
                               : "(code d'ordre d'octet inconnu)");
            return g_text;
        }
        break;
    case SYC_UAC:
    case SYC_SIG:
    case SYC_HNM_QUANT_TAB:
    case SYC_HNM_SIG:
        // For these kinds the length and address are shown even with payloads switched on; the
        // content is not printed.
        t.add("%-*s (%d -> 0x%lx)", w, name, length, address);
        return g_text;
    case SYC_BRZ_HLP:
        if (length != 0) {
            // Fields of fixed width: 51, 251 and 353 bytes at 0, 51 and 302, then two single bytes
            // at 655 and 656. Each strLen limit is the field's width, so a full field does not run
            // into the next one.
            t.add(
                "%-*s {ortho. : %.*s / phone. : %.*s / sylla. : %.*s / accent : %d / gramm. : %d}",
                w, name, pl.strLen(0, 51), pl.chars(0), pl.strLen(51, 251), pl.chars(51),
                pl.strLen(302, 353), pl.chars(302), static_cast<int>(pl.u8(655)),
                static_cast<int>(pl.u8(656)));
            return g_text;
        }
        break;
    case SYC_EXCEPT:
        if (length != 0) {
            // The fields are printed in another order than they are stored: by offset they are
            // gram (0), phone (10), reglo (778), ortho (1034) and pars (1290). The format has line
            // breaks of its own, so this form covers five lines.
            t.add("%-*s {ortho[%.*s]\n\t\t  phone[%.*s]\n\t\t  reglo[%.*s]\n\t\t  gram[%.*s]\n\t\t "
                  " pars[%.*s]}",
                  w, name, pl.strLen(1034, 256), pl.chars(1034), pl.strLen(10, 768), pl.chars(10),
                  pl.strLen(778, 256), pl.chars(778), pl.strLen(0, 10), pl.chars(0),
                  pl.strLen(1290, 2), pl.chars(1290));
            return g_text;
        }
        break;
    case SYC_CMDINIT: {
        // Turns a missing row into "?", so the "%s" below does not receive a null pointer.
        auto nameOf = [](const Named* table, size_t n, int code) {
            const char* s = Lookup(table, n, code);
            return s ? s : "?";
        };
        if (length == 0) {
            t.add("%-*s {%s, %s}", w, name, nameOf(kCmdRequests, std::size(kCmdRequests), hi),
                  nameOf(kCmdClasses, std::size(kCmdClasses), value & 0xFFFF));
        } else {
            t.add("%-*s {%s, %s, %lu, %d, %d, %d}", w, name,
                  nameOf(kCmdRequests, std::size(kCmdRequests), static_cast<int>(pl.u16(0))),
                  nameOf(kCmdClasses, std::size(kCmdClasses), static_cast<int>(pl.u16(2))),
                  static_cast<unsigned long>(pl.u32(4)), pl.s16(8), pl.s16(10), pl.s16(12));
        }
        return g_text;
    }
    case SYC_DEF_SPELL:
        if (length != 0) {
            t.add("%-*s", w, name);
            // Pairs of a character and a number. An odd byte at the end has no partner and is left
            // out.
            for (int i = 0; i + 1 < pl.size; i += 2)
                t.add(" [%c,%u]", static_cast<char>(pl.u8(i)), pl.u8(i + 1));
            return g_text;
        }
        break;
    case SYC_UAC_ID:
        if (length != 0) {
            int n = static_cast<int>(pl.u16(0));
            // The stored count is lowered to the number of whole 32-bit entries after the 4-byte
            // header: 10 bytes leave room for one. A payload shorter than the header gives none.
            if (n > (pl.size - 4) / 4) n = pl.size >= 4 ? (pl.size - 4) / 4 : 0;
            t.add("%-*s  #", w, name);
            for (int i = 0; i < n; ++i)
                t.add("%5ld ", Signed(pl.u32(4 + 4 * i)));
            t.add("/ %d", pl.s16(2));
            return g_text;
        }
        break;
    case SYC_UAC_ID2:
        if (length != 0) {
            t.add("%-*s  #%6ld / %d / %d - %d", w, name, Signed(pl.u32(4)),
                  static_cast<int>(pl.u8(2)), static_cast<int>(pl.u8(0)),
                  static_cast<int>(pl.u8(1)));
            return g_text;
        }
        break;
    case SYC_UAC_REF:
        if (length != 0) {
            const char* coding = LOOKUP(kRefCoding, static_cast<int>(pl.u16(2)));
            coding = coding ? coding : "codage inconnu";
            long rate = Signed(pl.u32(4));
            // The first field tells what follows the 8-byte header. Form 3 has a file name there
            // and form 4 has 16-bit samples, of which just the number is printed: 28 bytes give
            // (28 - 8) / 2 = 10.
            switch (pl.u16(0)) {
            case 0:
                t.add("%-*s pointeur memoire [%ld Hz, %s]", w, name, rate, coding);
                break;
            case 1:
                t.add("%-*s offset / base [%ld Hz, %s]", w, name, rate, coding);
                break;
            case 2:
                t.add("%-*s dicophone [%ld Hz, %s]", w, name, rate, coding);
                break;
            case 3:
                t.add("%-*s fichier %.*s [%ld Hz, %s]", w, name, pl.strLen(8, pl.size), pl.chars(8),
                      rate, coding);
                break;
            case 4:
                t.add("%-*s %d ech. signal [%ld Hz, %s]", w, name,
                      pl.size >= 8 ? (pl.size - 8) / 2 : 0, rate, coding);
                break;
            default:
                t.add("%-*s reference %d [%ld Hz, %s]", w, name, static_cast<int>(pl.u16(0)), rate,
                      coding);
                break;
            }
            return g_text;
        }
        break;
    case SYC_UAC_FAC:
        if (length != 0) {
            AddUnitFactors(t, w, name, pl);
            return g_text;
        }
        break;
    default:
        break;
    }
    // Common end of the cases without a text of their own. An unknown code of a labelled kind
    // lands here too, so its number is still visible.
    if (label != nullptr)
        t.add("%-*s %s", w, name, label);
    else if (length == 0)
        t.add("%-*s %ld", w, name, Signed(value));
    else
        t.add("%-*s (%d -> 0x%lx)", w, name, length, address);
    return g_text;
}
