// Fuzz target of file2sp's sentence input, transcription and output: the
// input is the text of the stream, cut into SYC_TXT items at each 0x01 byte
// (a 0x02 byte instead puts a held SYC_TAG item there, a 0x03 byte an HLP
// word whose text is the next piece and whose phonetic form is the piece
// after it), and ends with SYC_FLUSH. The first byte's low bit chooses the
// rule variant. The task runs wired by hand between two rings on a small
// data set written once by the writer, with enough rules for the text
// analysis and its category stages to run. Beyond "no crash": every SYC_PRO it
// sends has a payload of 4 to 68 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "FrenchDataWriter.h"
#include "file2sp/F2sTables.h"
#include "file2sp/File2sp.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

std::string Data() {
    std::string d =
        "set 0 a e i o u y {eu} {ee} {oe} {oo} {aa} {e?} {e+} {un} {in} {on} {an}\n"
        "set 1 b c d f g k l m n p r s t v z {ch} {zh} j w\n"
        "set 5 a e i o u y\nset 8 b c d f g k l m n p q r s t v w x z\n"
        "set 15 . , ; : ? ! ( ) [ ] \\x22\nset 16 A..Z\nset 17 \\x20 \\x0A\nset 19 i v x l c d m\n"
        "set 21 b c d f g k l m n p r s t v z {ch} {zh}\nset 22 a\nset 23 -\nset 40 a e i o u\n"
        "second 35 21\ncondset 56 88\nrule8 M\nrule7 Dr*\nrule12 *qu\n"
        "idiom pomme de\\x20terre p{oo}md{e?}t{ee}r 5\nidiom pomme - p{oo}m 6\n"
        "word dix dis 88\nword heures {oe}r{e?} 10\nname paris pari 60\n"
        "root ph f 0\nprefix re r{e?} 0\nsuffix ent {e?} 5\n"
        // The analysis: text sets, LB1 rules that keep turning candidates,
        // an ambiguous word with its class rules and a semantic field.
        "set 14 a..z A..Z \\x80..\\x9A\nset 18 , ; : ? ! ( )\nset 20 0..9\nset 26 a..z A..Z\n"
        "set 28 a..z \\x81..\\x8C\nset 29 A..Z \\x90\nset 30 \\x20 \\x0A , ; : ? ! . ( ) \\x2D _ \\x22\n"
        "set 31 0 110\nset 33 150\nset 48 12\nset 49 150\n"
        "condset 287 0 150 160 209\ncondset 100 0 150\ncondset 101 160\ncondset 47 150\n"
        "condset 556 1 2\ncondset 576 193 204\n"
        "lb1 999 999 999 998 100 999 999 999 160\nlb1 999 999 999 999 101 100 999 999 150\n"
        "lb1 999 999 999 999 101 999 999 999 193\n"
        "word est e-{ee};e;ee; 209\nword avec av{ee}k 150\n"
        "disambtab 12 1\ndisambtab 87 2\ndisambtab 20 9\n"
        "disamb 0 0 0 0 0 0 0 0 100 0 5 1 0 2\ndisamb 0 0 0 0 0 100 0 0 0 0 0 1 0 1\n"
        "disamb 0 0 0 0 0 0 0 0 0 0 1 2 1 3\ndisamb 0 0 0 0 0 0 0 0 0 0 255 0 0 7\n"
        "field *av{ee}k\nfield e\n";
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        d += std::string("rule ") + ch + " h " + ch + " 2 7\n";
        d += std::string("rule ") + ch + " - " + ch + "{e?} 1 16\n";
        d += std::string("phone ") + ch + " " + std::to_string(static_cast<int>(ch)) + "\n";
        d += std::string("letter ") + ch + " " + ch + "e\n";
    }
    return d;
}

struct Wired {
    SykTask up, task, down;
};

void PutItem(SykTask* t, int kind, const std::string& payload, uint32_t value = 0) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    it.length = static_cast<int16_t>(payload.size());
    it.data = payload.empty() ? nullptr : reinterpret_cast<uint8_t*>(const_cast<char*>(payload.data()));
    SycPut(t, &it);
}

std::string Hlp(const std::string& word, const std::string& phone) {
    std::string rec(28, '\0');
    rec += '\0';
    auto field = [&rec](int off, const std::string& text) {
        if (text.empty()) return;
        const uint32_t at = static_cast<uint32_t>(rec.size() - 28);
        for (int i = 0; i < 4; ++i)
            rec[static_cast<size_t>(off + i)] = static_cast<char>((at >> (8 * i)) & 0xFF);
        rec += text;
        rec += '\0';
    };
    field(0, word.substr(0, 200));
    field(16, phone.substr(0, 200));
    return rec;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    auto& scratch = vantor::fuzz::Scratch();
    static const bool written = [&scratch] {
        std::string error;
        const std::string d = Data();
        if (!frdata::WriteFrenchData(d, scratch.dir(), 'a', &error) ||
            !frdata::WriteFrenchData(d, scratch.dir(), 'n', &error))
            std::abort();
        scratch.write("voix.dsc", "Julie fr.FRA.iso8859-1 - F 90 200 320 100 100 80 hibr j.rgl j16.dsc l.16000\n");
        return true;
    }();
    (void)written;
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) std::abort();
    SycResetResources();
    VoiceReset();
    if (VoiceLoad(scratch.path("voix.dsc").c_str()) != 1) std::abort();
    std::string a0 = "file2sp", a1 = data[0] & 1 ? "/p" : "/h", a2 = "/a", a3 = scratch.dir();
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    uint8_t flags[SYK_VOICE_FLAGS] = {1};
    static const SycModule row = f2s::File2spRow();
    Wired w;
    for (SykTask* t : {&w.task, &w.down}) {
        t->inMethod = SYC_ITF_BUFT;
        if (SycOpenInput(t, "") != 1) std::abort();
    }
    w.up.outMethod = w.task.outMethod = SYC_ITF_BUFT;
    SykWireRing(&w.up, &w.task);
    SykWireRing(&w.task, &w.down);
    w.task.module = &row;
    w.task.taskName = row.name;
    if (row.ginit(flags, 4, argv, nullptr) != 1) std::abort();
    if (row.init(&w.task, flags, 1, argv, nullptr) != 1) std::abort();
    // The pieces of the input.
    std::vector<std::string> pieces(1);
    std::vector<int> seps;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] >= 1 && data[i] <= 3) {
            seps.push_back(data[i]);
            pieces.emplace_back();
        } else {
            pieces.back() += static_cast<char>(data[i]);
        }
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        const int sep = k == 0 ? 1 : seps[k - 1];
        if (sep == 2) PutItem(&w.up, SYC_TAG, "", 7);
        if (sep == 3 && k + 1 < pieces.size()) {
            PutItem(&w.up, SYC_FRA_HLP, Hlp(pieces[k], pieces[k + 1]));
            ++k;
            continue;
        }
        for (size_t at = 0; at < pieces[k].size(); at += 300)
            PutItem(&w.up, SYC_TXT, pieces[k].substr(at, 300));
        // Run the task now and then so the rings never fill.
        w.task.maxGo = w.task.maxNext = -1;
        w.task.goCount = 0;
        row.exec(&w.task);
        for (SycItem it = SycGet(&w.down); it.kind != SYC_NULL; it = SycGet(&w.down)) {
            const int n = it.length != 0 ? SycKeep(&w.down, &it) : 0;
            if (it.kind == SYC_PRO && (n < 4 || n > 68)) std::abort();
            SycRelease(&w.down, &it);
        }
    }
    PutItem(&w.up, SYC_FLUSH, "", 3);
    w.task.maxGo = w.task.maxNext = -1;
    w.task.goCount = 0;
    row.exec(&w.task);
    for (SycItem it = SycGet(&w.down); it.kind != SYC_NULL; it = SycGet(&w.down)) {
        const int n = it.length != 0 ? SycKeep(&w.down, &it) : 0;
        if (it.kind == SYC_PRO && (n < 4 || n > 68)) std::abort();
        SycRelease(&w.down, &it);
    }
    row.close(&w.task);
    SycCloseInput(&w.down);
    SycCloseInput(&w.task);
    VoiceReset();
    f2s::ResetTables();
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}
