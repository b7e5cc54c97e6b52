// Tests of the item text form and the plain item files: every kind the
// plain reader accepts goes through ItemToText and back to the same item;
// a table of print forms; the reader's refusals, cuts and end of file; the
// buffer limit of the growing forms. Voices come from tests/data/voix.dsc.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "itemtext/ItemText.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace fs = std::filesystem;

namespace {

// Payload bytes, little-endian.
struct Bytes {
    // Payload() copies this vector, and the except test wraps a ready vector as Bytes{p}. That
    // form needs the struct to stay an aggregate with this as its first member.
    std::vector<uint8_t> b;
    // Each appender returns the object so calls chain in layout order. The cast keeps the low
    // eight bits, so a negative signed byte is written as its raw value: 0xF6 stands for -10.
    Bytes& u8(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Masking both halves lets negative numbers through: -7 becomes F9 FF.
    Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(uint32_t v) {
        return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16));
    }
    // Copies the bit pattern instead of converting the number: 1.5f is 0x3FC00000 and goes out as
    // 00 00 C0 3F.
    Bytes& f32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    // Adds no terminator unless asked, because some payloads end with their last character while
    // others hold several NUL-terminated strings in a row.
    Bytes& str(const std::string& s, bool nul = false) {
        b.insert(b.end(), s.begin(), s.end());
        if (nul) b.push_back(0);
        return *this;
    }
};

// Owns the payload bytes that the SycItem made by ItemOf() only points to.
struct ItemCase {
    std::string what;
    int kind;
    uint32_t value = 0;
    std::vector<uint8_t> payload; // empty: an inline item
};

// The item borrows c.payload, so c must outlive it. A temporary case is fine inside one full
// expression, as in ItemToText(ItemOf(Payload(...))), provided the result is copied before that
// expression ends. The length is narrowed to 16 bits, which limits a payload to 32767 bytes.
SycItem ItemOf(const ItemCase& c) {
    SycItem it;
    it.kind = static_cast<int16_t>(c.kind);
    it.value = c.value;
    it.length = static_cast<int16_t>(c.payload.size());
    it.data = c.payload.empty() ? nullptr : const_cast<uint8_t*>(c.payload.data());
    return it;
}

ItemCase Inline(std::string what, int kind, uint32_t value) {
    return {std::move(what), kind, value, {}};
}
ItemCase Payload(std::string what, int kind, const Bytes& b) {
    return {std::move(what), kind, 0, b.b};
}
// The low half is masked so that the sign bits of a negative number cannot overwrite the high
// half: Halves(99, -4) gives 0x0063FFFC.
uint32_t Halves(int high, int low) {
    return (static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF);
}

// Joins the results of the two read calls, the item head and its payload, in one value that owns
// its bytes and stays valid after the file is closed.
struct ReadItem {
    int kind;
    int length;
    uint32_t value;
    std::vector<uint8_t> payload;
};

class PlainFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        // The trace file is set before anything is loaded, so messages from the loading steps can
        // be shown by the failing assertion on VoiceLoad.
        SycSetTraceFile(trace_);
        SycSetProcessName("VUDU32");
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        VoiceReset();
        // The tables depend on this voice list: index 0 must print as Ana, index 1 must survive a
        // round trip, and index 5 must lie beyond the end.
        ASSERT_EQ(VoiceLoad(VANTOR_TEST_DATA "/voix.dsc"), 1) << Trace();
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // array. Each test gets a directory of its own, which keeps tests running in parallel from
        // sharing in.txt and out.txt.
        char tmpl[] = "/tmp/e2std_textXXXXXX";
        dir_ = ::mkdtemp(tmpl);
    }
    // Runs even when an assertion in SetUp fails. The trace file is detached before it is closed,
    // so that the reporting code is not left with a closed stream, and the resets above still have
    // a place to report to.
    void TearDown() override {
        VoiceReset();
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        fs::remove_all(dir_);
    }
    // Returns everything traced since SetUp and can be called in the middle of a test. The final
    // seek puts the position back at the end, so later messages are appended; C also asks for a
    // positioning call when a stream turns from reading to writing.
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string out;
        char buf[2048];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace_)) > 0)
            out.append(buf, n);
        std::fseek(trace_, 0, SEEK_END);
        return out;
    }
    bool TraceHas(const std::string& s) { return Trace().find(s) != std::string::npos; }

    // Reads every item of `content` with the plain input hooks, up to the
    // first SYC_FIN (included).
    std::vector<ReadItem> ReadAll(const std::string& content) {
        fs::path p = dir_ / "in.txt";
        // Binary mode keeps "\r\n" and single bytes as given. The temporary stream is destroyed at
        // the end of the statement, so the content is on file before the reader opens it.
        std::ofstream(p, std::ios::binary) << content;
        void* in = fopen_nos_in(nullptr, p.c_str(), nullptr);
        EXPECT_NE(in, nullptr);
        std::vector<ReadItem> items;
        // The guard ends the loop if SYC_FIN never comes, so a broken reader shows up as a wrong
        // item count instead of a hang.
        for (int guard = 0; in != nullptr && guard < 100; ++guard) {
            SycItem it = fread_nos_item(nullptr, in);
            ReadItem r{it.kind, it.length, it.value, {}};
            // The reader gives only kind, value and length. A payload stays pending in the file
            // handle and is fetched with fread_nos_data before the next item is asked for.
            EXPECT_EQ(it.data, nullptr);
            if (it.length > 0) {
                r.payload.resize(static_cast<size_t>(it.length));
                EXPECT_EQ(fread_nos_data(nullptr, in, it.length, r.payload.data()), it.length);
            }
            items.push_back(r);
            if (it.kind == SYC_FIN) break;
        }
        fclose_nos_in(nullptr, in);
        return items;
    }

    fs::path dir_;
    FILE* trace_ = nullptr;
};

// --- every accepted kind reads back into the same item ----------------------

std::vector<ItemCase> RoundTripCases() {
    std::vector<ItemCase> cases;
    // This text ends in a newline because the print form drops it and the reader puts one back on
    // SYC_TXT. Without it the payload would come back one byte longer.
    cases.push_back(Payload("txt", SYC_TXT, Bytes().str("une phrase, avec virgule\n")));
    // These kinds share the braced text form. The sample holds a space, brackets and '#', which
    // separate fields in other forms and must pass through unchanged here.
    for (int kind :
         {SYC_ORTHO, SYC_PTM_WORD, SYC_PTM_SEPR, SYC_EXCEPT_ORTHO, SYC_EXCEPT_PHONE, SYC_SIG_FILE,
          SYC_VOX_NAME, SYC_GRAPHON, SYC_ALL_TRAN, SYC_ALL_PARS, SYC_ALL_PRE_SEPR, SYC_ALL_MOR_SEPR,
          SYC_ALL_PRE_WORD, SYC_ALL_MOR_WORD, SYC_ESP_FRA, SYC_SLCTUAC, SYC_SLCTUND, SYC_INFOUAC})
        cases.push_back(Payload(ItemKindNameOf(kind), kind, Bytes().str("mot [a] b#c")));
    // The high half selects a name or, if it has none, is printed as a number: 16 prints as FOT,
    // 99 as 99. Both spellings must read back, and so must a negative low half.
    cases.push_back(Inline("sgm mark", SYC_SGM, Halves(16, 7)));
    cases.push_back(Inline("sgm number", SYC_SGM, Halves(99, -4)));
    cases.push_back(Inline("alpha dos", SYC_ALPHA, 0));
    cases.push_back(Inline("alpha iso", SYC_ALPHA, 11));
    cases.push_back(Inline("vox", SYC_VOX, 1));
    // Seven 32-bit offsets, then name and value strings. A nonzero offset is where a value starts
    // in the text: "word" and its NUL take 5 bytes, so "a:b" is at 5, "=" at 15 and "x\y" at 25.
    // Zero means the part is absent. The values contain the characters the print form uses as
    // separators or escapes, so changing a string means recomputing the offsets after it.
    cases.push_back(Payload("lngst", SYC_LNGST,
                            Bytes()
                                .u32(5)
                                .u32(15)
                                .u32(0)
                                .u32(0)
                                .u32(0)
                                .u32(0)
                                .u32(25)
                                .str("word", true)
                                .str("a:b", true)
                                .str("punct", true)
                                .str("=", true)
                                .str("comment", true)
                                .str("x\\y", true)));
    cases.push_back(Payload("pro", SYC_PRO, Bytes().u16(5).u16(-7).str("abc")));
    // A second number of zero is left out of the printed line ("abc,5" in the print table), so the
    // reader has to supply the zero again.
    cases.push_back(Payload("pro without b", SYC_PRO, Bytes().u16(12).u16(0).str("mot")));
    // Eight bytes of head (part count, two-character code, start pitch, second number) and four
    // bytes for each part: duration, signed pitch step, signed 16-bit step. The line prints
    // running pitches, so from 120 the steps 10, -10 and 127 print 130, 120 and 247, and the
    // reader takes the differences again. 255 and 127 are the largest values their bytes can hold.
    cases.push_back(Payload("pho", SYC_PHO,
                            Bytes()
                                .u16(3)
                                .str("a ")
                                .u16(120)
                                .u16(-50)
                                .u8(80)
                                .u8(10)
                                .u16(100)
                                .u8(0)
                                .u8(0xF6)
                                .u16(-300)
                                .u8(255)
                                .u8(127)
                                .u16(0)));
    cases.push_back(Payload("pho two-letter code", SYC_PHO,
                            Bytes().u16(1).str("on").u16(0).u16(0).u8(40).u8(5).u16(7)));
    // With no parts the payload is just the eight-byte head.
    cases.push_back(Payload("pho code alone", SYC_PHO, Bytes().u16(0).str("s ").u16(100).u16(0)));
    // The print form swaps the two numbers: 9 then 3 in the payload prints as "3 [9]".
    cases.push_back(Payload("cry", SYC_CRY, Bytes().u16(250).u16(3)));
    cases.push_back(Inline("sil", SYC_SIL, 250));
    // Zero is accepted for this kind and for SYC_FLUSH, while SYC_SIL 0 is among the refused
    // lines.
    cases.push_back(Inline("supsil 0", SYC_SUPSIL, 0));
    cases.push_back(Inline("supsil", SYC_SUPSIL, 12));
    cases.push_back(Inline("flush 0", SYC_FLUSH, 0));
    cases.push_back(Inline("flush", SYC_FLUSH, 3));
    cases.push_back(Inline("param pitch", SYC_PARAM, Halves(10, 5)));
    cases.push_back(Inline("param duree", SYC_PARAM, Halves(11, -20)));
    cases.push_back(Inline("param volum", SYC_PARAM, Halves(12, 300)));
    // Here the whole 32-bit value is one signed number, so -9 is held as 0xFFFFFFF7 and must
    // return with the same bits.
    for (int kind : {SYC_PROMPT, SYC_ALL_ACC_WORD, SYC_ALL_ACCNT, SYC_ALL_GRAPH, SYC_ALL_GROUP,
                     SYC_ALL_CONST, SYC_ALL_PHRID})
        cases.push_back(Inline(ItemKindNameOf(kind), kind, static_cast<uint32_t>(-9)));
    // The 8 matches the size of "bonjour" with its NUL, so keep the two in step.
    cases.push_back(
        Payload("parola", SYC_PAROLA, Bytes().u8(200).u8(23).u16(8).u16(0).str("bonjour", true)));
    cases.push_back(Payload("def spell", SYC_DEF_SPELL, Bytes().u8('a').u8(1).u8('Z').u8(200)));
    return cases;
}

class RoundTrip : public PlainFiles, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(RoundTrip, TextFormReadsBackToTheSameItem) {
    const ItemCase& c = GetParam();
    SycItem item = ItemOf(c);
    // The first switch prints the kind column, the second the payload itself;
    // SwitchesOffAndPendingPayloads shows each one turned off.
    std::string line = ItemToText(item, 1, 1);
    // What the plain output writes is what the plain input reads.
    fs::path out = dir_ / "out.txt";
    void* f = fopen_nos_out(nullptr, out.c_str());
    ASSERT_NE(f, nullptr);
    // The writer answers the payload length, which is 0 for an inline item.
    EXPECT_EQ(fwrite_nos_item(nullptr, f, &item), item.length);
    fclose_nos_out(nullptr, f);
    std::ifstream in(out, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), {});
    // Fatal on purpose: if the file differs from the printed line, the comparisons after it would
    // be testing some other text.
    ASSERT_EQ(written, line + "\n");

    std::vector<ReadItem> back = ReadAll(written);
    // Exactly the item and the closing SYC_FIN. More would mean the line was split, fewer that it
    // was refused.
    ASSERT_EQ(back.size(), 2u) << line << "\n" << Trace();
    EXPECT_EQ(back[0].kind, c.kind) << line;
    EXPECT_EQ(back[0].length, static_cast<int>(c.payload.size())) << line;
    EXPECT_EQ(back[0].value, c.value) << line;
    EXPECT_EQ(back[0].payload, c.payload) << line;
    EXPECT_EQ(back[1].kind, SYC_FIN);
    // Refusal reports carry this word, so its absence shows the line was accepted without
    // complaint.
    EXPECT_EQ(Trace().find("ATTENTION"), std::string::npos) << Trace();
}

INSTANTIATE_TEST_SUITE_P(AcceptedKinds, RoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) {
                             // The index keeps names unique even when two descriptions become
                             // equal after the replacement below, which is needed because gtest
                             // rejects blanks and punctuation: case 19 becomes 19_sgm_mark.
                             // Inserting a case renumbers those after it.
                             std::string n = std::to_string(info.index) + "_" + info.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// --- print forms -----------------------------------------------------------

struct FormCase {
    ItemCase item;
    std::string text;
};

class PrintForm : public PlainFiles, public ::testing::WithParamInterface<FormCase> {};

TEST_P(PrintForm, MatchesTheKindsForm) {
    EXPECT_EQ(std::string(ItemToText(ItemOf(GetParam().item), 1, 1)), GetParam().text);
}

// Pads the name to the 16-character kind column: SYC_TXT gets nine blanks. The name must not
// exceed 16 characters, or the unsigned blank count wraps round. The blank that follows the column
// belongs to each form and is written in the table.
std::string Col(const char* name) {
    return std::string(name) + std::string(16 - std::strlen(name), ' ');
}

// Some rows hide a rule. Inline text is read from the low byte up, giving abcd. In "preproc texts"
// 10 is the offset of "abc" from the payload start, just behind five 16-bit numbers, and offset 0
// prints {}. In "pho flagged" the start pitch is 8192 + 90: the pitches print as 0 until the last
// part, which shows 90, while the second numbers still add up to 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrintForm,
    ::testing::Values(
        FormCase{Payload("txt", SYC_TXT, Bytes().str("word\n")), Col("SYC_TXT") + " {word}"},
        FormCase{Payload("ortho with NUL", SYC_ORTHO, Bytes().str("mot\n", true)),
                 Col("SYC_ORTHO") + " {mot}"},
        FormCase{Inline("inline txt", SYC_TXT, 'a' | ('b' << 8) | ('c' << 16) | ('d' << 24)),
                 Col("SYC_TXT") + " {abcd}"},
        FormCase{Inline("sil", SYC_SIL, 250), Col("SYC_SIL") + " 250 ms"},
        FormCase{Inline("fin 3", SYC_FIN, 3), Col("SYC_FIN") + " ERR (0x3)"},
        FormCase{Inline("fin 8", SYC_FIN, 8), Col("SYC_FIN") + " MASTER "},
        FormCase{Inline("sgm", SYC_SGM, Halves(16, 7)), Col("SYC_SGM") + " FOT # 7"},
        FormCase{Inline("sgm other", SYC_SGM, Halves(99, 7)), Col("SYC_SGM") + " 99 # 7"},
        FormCase{Inline("nip", SYC_NIP, 0), Col("SYC_NIP") + " "},
        FormCase{Inline("lang", SYC_LANG, 8), Col("SYC_LANG") + " Danish "},
        FormCase{Inline("lang unknown", SYC_LANG, 77), Col("SYC_LANG") + " 77"},
        FormCase{Inline("alpha", SYC_ALPHA, 18),
                 Col("SYC_ALPHA") + " Polish Windows Code Page 1250"},
        FormCase{Inline("c_pro", SYC_C_PRO, 1), Col("SYC_C_PRO") + " Prosodie \"Pub.\""},
        FormCase{Inline("c_uac", SYC_C_UAC, 897), Col("SYC_C_UAC") + " UAC polyphones"},
        FormCase{Inline("vox", SYC_VOX, 0), Col("SYC_VOX") + " Ana"},
        FormCase{Inline("vox beyond", SYC_VOX, 5), Col("SYC_VOX") + " no_voice"},
        FormCase{Inline("charact", SYC_CHARACT, 65), Col("SYC_CHARACT") + " {65}"},
        FormCase{Inline("purge", SYC_PURGE, static_cast<uint32_t>(-1)), Col("SYC_PURGE") + " -1"},
        FormCase{Inline("nop", SYC_NOP, 42), Col("SYC_NOP") + " (0 / 42)"},
        FormCase{Inline("notif", SYC_NOTIF, 'W' | ('X' << 8) | ('Y' << 16) | ('Z' << 24)),
                 Col("SYC_NOTIF") + " (0 / WXYZ)"},
        FormCase{Inline("param", SYC_PARAM, Halves(24, 1)), Col("SYC_PARAM") + " SAP_SET_EHNM # 1"},
        FormCase{Inline("param unknown", SYC_PARAM, Halves(7, 2)), Col("SYC_PARAM") + " ?7 # 2"},
        FormCase{Inline("switch txt", SYC_SWITCH_TXT, Halves(8, 1)),
                 Col("SYC_SWITCH_TXT") + " Switch SAPI d'\xE9pellation  = 1"},
        FormCase{Inline("switch txt plain", SYC_SWITCH_TXT, Halves(3, 9)),
                 Col("SYC_SWITCH_TXT") + " Telephone"},
        FormCase{Inline("preproc", SYC_PREPROC, Halves(48, 3)), Col("SYC_PREPROC") + " PHR # 3"},
        FormCase{Payload("preproc texts", SYC_PREPROC,
                         Bytes().u16(2).u16(40).u16(2).u16(10).u16(0).str("abc", true)),
                 Col("SYC_PREPROC") + " GRS # 2 {abc} {}"},
        FormCase{Payload("pro", SYC_PRO, Bytes().u16(5).u16(0).str("abc")),
                 Col("SYC_PRO") + " abc,5"},
        FormCase{Payload("cry", SYC_CRY, Bytes().u16(9).u16(3)), Col("SYC_CRY") + "   3 [9]"},
        FormCase{
            Payload("pho", SYC_PHO, Bytes().u16(1).str("a ").u16(100).u16(0).u8(50).u8(10).u16(-5)),
            Col("SYC_PHO") + " a  [100,0]  50 [110,-5]"},
        FormCase{
            Payload(
                "pho flagged", SYC_PHO,
                Bytes().u16(2).str("on").u16(8192 + 90).u16(0).u8(30).u8(0).u16(1).u8(40).u8(0).u16(
                    1)),
            Col("SYC_PHO") + " on [0,0]  30 [   0,1]  40 [ 90,2]"},
        FormCase{Payload("pho sync", SYC_PHO_SYNC, Bytes().str("ei").u16(320)),
                 Col("SYC_PHO_SYNC") + " ei 320 ech."},
        FormCase{Payload("c_sig", SYC_C_SIG,
                         Bytes().u32(16000).u32(0).u32(0).u32(16).u32(1).u32(3).u32(0)),
                 Col("SYC_C_SIG") + " lineaire 16 bits 16000Hz "},
        FormCase{Payload("def spell", SYC_DEF_SPELL, Bytes().u8('a').u8(1)),
                 Col("SYC_DEF_SPELL") + " [a,1]"},
        FormCase{Payload("uac id", SYC_UAC_ID, Bytes().u16(2).u16(7).u32(12).u32(345)),
                 Col("SYC_UAC_ID") + "  #   12   345 / 7"},
        FormCase{Payload("uac id2", SYC_UAC_ID2, Bytes().u8(1).u8(2).u8(3).u8(0).u32(99)),
                 Col("SYC_UAC_ID2") + "  #    99 / 3 / 1 - 2"},
        FormCase{Payload("uac ref file", SYC_UAC_REF,
                         Bytes().u16(3).u16(1).u32(8000).str("x.sig", true)),
                 Col("SYC_UAC_REF") + " fichier x.sig [8000 Hz, loi mu]"},
        FormCase{
            Payload(
                "uac fac", SYC_UAC_FAC,
                Bytes().u32(17).u8(2).u8(0).u16(2).u32(0).u32(0).f32(1.5f).f32(2.0f).u32(10).u32(
                    20)),
            Col("SYC_UAC_FAC") + " (10 [ 1.5 2.0 ] 20) # 17/2 final"},
        FormCase{Payload("lngst", SYC_LNGST,
                         Bytes()
                             .u32(5)
                             .u32(0)
                             .u32(0)
                             .u32(0)
                             .u32(0)
                             .u32(0)
                             .u32(0)
                             .str("word", true)
                             .str("a=b", true)),
                 Col("SYC_LNGST") + " {word=a\\=b:}"},
        FormCase{Inline("cmdinit", SYC_CMDINIT, Halves(2, 1)),
                 Col("SYC_CMDINIT") + " {SYC_CINIT_SOCKOUT_ANSW, SYC_CMD_REQ (application)}"},
        FormCase{Inline("c_bout", SYC_C_BOUT, 1), Col("SYC_C_BOUT") + " petit-boutien"},
        FormCase{Inline("unknown kind", 200, 5), Col("SYC_?_200") + " 5"}));

TEST_F(PlainFiles, ExceptItemSpansFiveLines) {
    // Fixed-width fields start at 0, 10, 778, 1034 and 1290. The zero fill ends each string inside
    // its field. The printed order differs from the stored one: ortho comes from 1034, phone from
    // 10, reglo from 778, gram from 0 and pars from 1290.
    std::vector<uint8_t> p(1292, 0);
    std::memcpy(&p[0], "N", 1);
    std::memcpy(&p[10], "b o", 3);
    std::memcpy(&p[778], "<bo>", 4);
    std::memcpy(&p[1034], "beau", 4);
    std::memcpy(&p[1290], "+", 1);
    EXPECT_EQ(
        std::string(ItemToText(ItemOf(Payload("except", SYC_EXCEPT, Bytes{p})), 1, 1)),
        Col("SYC_EXCEPT") +
            " {ortho[beau]\n\t\t  phone[b o]\n\t\t  reglo[<bo>]\n\t\t  gram[N]\n\t\t  pars[+]}");
}

TEST_F(PlainFiles, SwitchesOffAndPendingPayloads) {
    Bytes b;
    b.str("hello");
    // Kept in a named variable because the item points into its payload and the expected text
    // contains that address.
    ItemCase c = Payload("txt", SYC_TXT, b);
    SycItem it = ItemOf(c);
    char expected[64];
    std::snprintf(expected, sizeof expected, "(5 -> 0x%lx)",
                  reinterpret_cast<unsigned long>(it.data));
    EXPECT_EQ(std::string(ItemToText(it, 1, 0)), Col("SYC_TXT") + " " + expected);
    // Without the kind column the form keeps its own leading blank.
    EXPECT_EQ(std::string(ItemToText(it, 0, 1)), " {hello}");
    // A length with no data is the state of an item from fread_nos_item whose payload has not been
    // fetched yet. It prints as pending even with the payload switch on.
    it.data = nullptr;
    EXPECT_EQ(std::string(ItemToText(it, 1, 1)), Col("SYC_TXT") + " (5 -> ?)");
}

TEST_F(PlainFiles, GrowingFormStopsAtTheBufferAndIsReported) {
    Bytes b;
    // Must be large enough to overrun the buffer: 598 floats of 8 characters and 300 numbers of 7
    // make 6884 characters before any blanks or brackets. If ITEM_TEXT_SIZE grows beyond the
    // printed length, raise this count.
    const int points = 300;
    b.u32(1).u8(0).u8(0).u16(points).u32(0).u32(0);
    // A pair of floats belongs between each two neighbouring points, so n points need n - 1 pairs.
    // All pairs are stored ahead of the point values.
    for (int i = 0; i < 2 * (points - 1); ++i)
        b.f32(123456.5f);
    for (int i = 0; i < points; ++i)
        b.u32(1000000);
    std::string text = ItemToText(ItemOf(Payload("fac", SYC_UAC_FAC, b)), 1, 1);
    // One byte of the buffer is kept for the terminating NUL.
    EXPECT_EQ(text.size(), static_cast<size_t>(ITEM_TEXT_SIZE - 1));
    EXPECT_TRUE(TraceHas("\tINTERVENTION   \t"));
}

// --- the reader ------------------------------------------------------------

TEST_F(PlainFiles, LongPlainLineIsCutAt511Characters) {
    std::string line(600, 'x');
    // A and B sit on either side of the cut: index 510 is the last character of the first piece
    // and 511 the first of the next.
    line[510] = 'A';
    line[511] = 'B';
    auto items = ReadAll(line + "\n");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, SYC_TXT);
    EXPECT_EQ(items[0].length, 511);
    EXPECT_EQ(items[0].payload.back(), 'A');
    EXPECT_EQ(items[1].kind, SYC_TXT);
    // The line has 601 characters with its newline, and 601 - 511 leaves 90. Nothing is lost, and
    // only the last piece carries the newline.
    EXPECT_EQ(items[1].length, 90);
    EXPECT_EQ(items[1].payload.front(), 'B');
    EXPECT_EQ(items[1].payload.back(), '\n');
    EXPECT_EQ(items[2].kind, SYC_FIN);
    EXPECT_EQ(items[2].value, 2u);
}

TEST_F(PlainFiles, PlainTextLinesAndClosingBraces) {
    // Three rules in one input: "\r\n" is reduced to "\n", a line holding only a closing brace
    // gives no item, and a last line without a newline is still delivered, with none added.
    auto items = ReadAll("Bom dia.\r\n}\nfim");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::string(items[0].payload.begin(), items[0].payload.end()), "Bom dia.\n");
    EXPECT_EQ(std::string(items[1].payload.begin(), items[1].payload.end()), "fim");
}

TEST_F(PlainFiles, WordLineBecomesText) {
    auto items = ReadAll("SYC_WORD        {casa}\n");
    ASSERT_EQ(items.size(), 2u);
    // The kind changes from SYC_WORD to SYC_TXT, and a newline is added after the text in braces.
    EXPECT_EQ(items[0].kind, SYC_TXT);
    EXPECT_EQ(std::string(items[0].payload.begin(), items[0].payload.end()), "casa\n");
}

TEST_F(PlainFiles, PhoneLineBeyondTenPartsSumsIntoTheTenth) {
    std::string line = "SYC_PHO a [100,0]";
    // Each part lasts 10 and raises both bracketed numbers by 1 over the part before, so the sums
    // in the tenth part are easy to check.
    for (int i = 1; i <= 12; ++i)
        line += " 10 [" + std::to_string(100 + i) + "," + std::to_string(i) + "]";
    auto items = ReadAll(line + "\n");
    ASSERT_EQ(items.size(), 2u) << Trace();
    ASSERT_EQ(items[0].length, 8 + 4 * 10);
    const auto& p = items[0].payload;
    EXPECT_EQ(p[0] | (p[1] << 8), 10);
    // Parts follow the eight-byte head, four bytes each, so the tenth starts at byte 44.
    const uint8_t* tenth = &p[8 + 4 * 9];
    EXPECT_EQ(tenth[0], 30); // durations of parts 10 to 12
    // The steps of parts 10 to 12 are added as well, 1 + 1 + 1, so the line still ends on the
    // pitch it asked for.
    EXPECT_EQ(static_cast<int8_t>(tenth[1]), 3);
    EXPECT_EQ(static_cast<int16_t>(tenth[2] | (tenth[3] << 8)), 3);
}

struct RefusedCase {
    std::string line;
    // Only a part of the trace has to match, so text around the report may vary.
    std::string report;
};

class RefusedLine : public PlainFiles, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLine, IsReportedAndTheNextLineRead) {
    // The valid SYC_SIL line proves that the reader goes on after a refusal. Two items in all, it
    // and SYC_FIN, prove that the refused line produced none.
    auto items = ReadAll(GetParam().line + "\nSYC_SIL 5\n");
    ASSERT_EQ(items.size(), 2u) << Trace();
    EXPECT_EQ(items[0].kind, SYC_SIL);
    EXPECT_EQ(items[0].value, 5u);
    EXPECT_TRUE(TraceHas(GetParam().report)) << Trace();
}

// Several lines sit just outside an accepted form. The pitch step from 100 to 228 is 128, one more
// than a signed byte holds, while the round trip accepts 127. SYC_ORTHO needs its braces, and
// SYC_LNGST needs at least one part with a value.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLine,
    ::testing::Values(
        RefusedCase{"SYC_SIL 0", "\tATTENTION      \tincorrect item SYC_SIL , \tATTENTION      "
                                 "\tnosy line ignored: ...  0\n"},
        RefusedCase{
            "SYC_FIN MODE",
            "item SYC_FIN not acceptable, \tATTENTION      \tnosy line ignored: ...  MODE\n"},
        RefusedCase{"SYC_PHO a [100,0] 10 [228,0]",
                    "ligne SYC_PHO incorrecte (ignoree) :\nSYC_PHO\ta [100,0] 10 [228,0]\n"},
        RefusedCase{"SYC_PHO abc", "ligne SYC_PHO incorrecte (ignoree) :\nSYC_PHO\tabc\n"},
        RefusedCase{"SYC_ORTHO mot", "text item  -> SYC_ORTHO not acceptable, "},
        RefusedCase{"SYC_ALPHA ebcdic", "item code alpha-> ebcdic non acceptable, "},
        RefusedCase{"SYC_VOX Zeno", "item param voix -> Zeno non acceptable, "},
        RefusedCase{"SYC_SWITCH 1", "ignored item SYC_SWITCH , "},
        RefusedCase{"SYC_LANG 1", "item SYC_LANG ignored, "},
        RefusedCase{"SYC_UAC_ID # 1", "item SYC_UAC_ID non acceptable, "},
        RefusedCase{"SYC_BOGUS 1", " incorrect code SYC (SYC_BOGUS), "},
        RefusedCase{"SYC_PARAM MOD_XX 1", "item SYC_PARAM not acceptable, "},
        RefusedCase{"SYC_FLUSH -1", "incorrect item SYC_FLUSH , "},
        RefusedCase{"SYC_ALL_ACCNT", "item SYC_ALL_ACCNT incorrect, "},
        RefusedCase{"SYC_LNGST {word:}", "item SYC_LNGST -> SYC_LNGST non acceptable, "},
        RefusedCase{"SYC_PAROLA bonjour", "item SYC_PAROLA -> SYC_PAROLA not acceptable, "}));

TEST_F(PlainFiles, HlpPartsOfUnknownOrRepeatedNamesAreSkipped) {
    // The first "word" wins, and the repeated and the unknown part are reported and dropped one by
    // one. The "tag" part after them shows that the rest of the line is still read.
    auto items = ReadAll("SYC_LNGST {word=a:color=red:word=b:tag=N:}\n");
    ASSERT_EQ(items.size(), 2u) << Trace();
    EXPECT_TRUE(TraceHas("item SYC_LNGST -> partie color non acceptable\n"));
    EXPECT_TRUE(TraceHas("item SYC_LNGST -> partie word non acceptable\n"));
    // The payload is printed again to check its contents without spelling out offsets. The item
    // borrows the bytes of items[0], which must stay alive until the text is copied.
    SycItem it;
    it.kind = SYC_LNGST;
    it.length = static_cast<int16_t>(items[0].length);
    it.data = items[0].payload.data();
    EXPECT_EQ(std::string(ItemToText(it, 1, 1)), Col("SYC_LNGST") + " {word=a:tag=N:}");
}

TEST_F(PlainFiles, ReadingPastTheEndAnswersFinAndIsTraced) {
    fs::path p = dir_ / "one.txt";
    std::ofstream(p) << "SYC_FLUSH\n";
    void* in = fopen_nos_in(nullptr, p.c_str(), nullptr);
    ASSERT_NE(in, nullptr);
    SycItem it = fread_nos_item(nullptr, in);
    EXPECT_EQ(it.kind, SYC_FLUSH);
    EXPECT_EQ(it.value, 0u);
    // The first end of file is a normal answer and leaves no read error in the trace. Only the
    // further read below is reported, and it answers SYC_FIN again.
    EXPECT_EQ(fread_nos_item(nullptr, in).kind, SYC_FIN);
    EXPECT_FALSE(TraceHas("Erreur de lecture plain"));
    it = fread_nos_item(nullptr, in);
    EXPECT_EQ(it.kind, SYC_FIN);
    EXPECT_EQ(it.value, 2u);
    // Expected texts are single-byte, with 0xE9 for the accented e. A hex escape takes in all hex
    // digits that follow it, so split the literal if such a character comes next.
    EXPECT_TRUE(TraceHas("Lecture plain sur stream ferm\xE9.\n"));
    fclose_nos_in(nullptr, in);
}

TEST_F(PlainFiles, FilesThatCannotBeOpenedAreLostChannels) {
    EXPECT_EQ(fopen_nos_in(nullptr, (dir_ / "none.txt").c_str(), nullptr), nullptr);
    EXPECT_TRUE(TraceHas("\tPERTE DE CANAL \t-> impossible to open input " +
                         (dir_ / "none.txt").string() + " in fopen_nos_in() in :\n"));
    // The directory "no" does not exist, so the output file cannot be created. Both hooks answer
    // null and name the full path in the report.
    EXPECT_EQ(fopen_nos_out(nullptr, (dir_ / "no" / "out.txt").c_str()), nullptr);
    EXPECT_TRUE(TraceHas("-> impossible to open output " + (dir_ / "no" / "out.txt").string() +
                         " in fopen_nos_out() in :\n"));
}

} // namespace

namespace {

// The hooks fit the transfer slots of a module row as they stand.
constexpr SycModule kNullRow = [] {
    // Filling the row in a constant expression makes the compiler check each hook against the type
    // of its slot, so a changed signature fails the build. Slots not assigned here keep their
    // defaults, which is why the test finds exec null.
    SycModule row;
    row.name = "null";
    row.openIn = fopen_nos_in;
    row.closeIn = fclose_nos_in;
    row.get = fread_nos_item;
    row.read = fread_nos_data;
    row.openOut = fopen_nos_out;
    row.closeOut = fclose_nos_out;
    row.put = fwrite_nos_item;
    return row;
}();

TEST(NullRow, TransferHooksFillTheRow) {
    EXPECT_NE(kNullRow.openIn, nullptr);
    EXPECT_NE(kNullRow.put, nullptr);
    EXPECT_EQ(kNullRow.exec, nullptr);
}

} // namespace
