// The abbreviations task: the file reader and its sorted index, and the
// task in a real channel of the task run (null, ini, abrev, null).
#include "FrontChannel.h"

#include <cstdio>
#include <cstring>

#include "Abrev.h"
#include "syk/SycMessage.h"

namespace {

// Checks the abbreviation reader alone and the task as it runs in a channel. AbrevExpand sends
// text through ini and abrev and compares the items that come out. AbrevFile loads files straight
// into static data and looks at the index or at the trace. AbrevWired puts items in by hand, which
// lets a bookmark fall between chosen words.
const std::string kS = "SYC_PTM_SEPR { }", kFin = "SYC_FIN STREAM";
std::string W(const std::string& w) {
    return "SYC_PTM_WORD {" + w + "}";
}

struct AbrevCase {
    const char* label;
    std::string input;
    std::vector<std::string> expected;
};

class AbrevExpand : public FrontChannel, public ::testing::WithParamInterface<AbrevCase> {};

TEST_P(AbrevExpand, ReplacesListedWordsByTheirExpansion) {
    front_test::RunOptions o;
    o.resources = "rsrc.dsc";
    auto lines = Compact(Run({"ini", "abrev"}, GetParam().input, o));
    EXPECT_EQ(runResult_, 0) << trace_;
    EXPECT_EQ(lines, GetParam().expected) << trace_;
}

// Text around a listed run stays as words of its own: "a-Sr." gives "a-" and Senhor, and "km/h"
// gives the expansion and "/h". In "xU.S.A." the run replaced is "S.A.", which leaves "xU.". A
// lone "-" comes out with an added separator ahead of the one that was read.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbrevExpand,
    ::testing::Values(
        AbrevCase{"AbbreviationWithItsPeriod",
                  "etc. e\n",
                  {W("et"), kS, W("cetera"), kS, W("e"), kS, kFin}},
        AbrevCase{"WholeWordFirst", "U.S.A.\n", {W("Estados"), kS, W("Unidos"), kS, kFin}},
        AbrevCase{"LongestRunOfSubWords",
                  "xU.S.A.\n",
                  {W("xU."), kS, W("sociedade"), kS, W("anonima"), kS, kFin}},
        AbrevCase{"TextBeforeTheCandidate", "a-Sr.\n", {W("a-"), kS, W("Senhor"), kS, kFin}},
        AbrevCase{"TextAfterTheCandidate", "km/h\n", {W("quil\xF4metro"), kS, W("/h"), kS, kFin}},
        AbrevCase{"UnlistedWordUnchanged", "casa.\n", {W("casa."), kS, kFin}},
        AbrevCase{"PunctuationOnlyGetsASeparator", "- x\n", {W("-"), kS, kS, W("x"), kS, kFin}},
        AbrevCase{"AfterTheEndMarkNothingIsListed", "zz\n", {W("zz"), kS, kFin}}),
    [](const ::testing::TestParamInfo<AbrevCase>& i) { return std::string(i.param.label); });

// The reader on its own, over static data in plain mode.
class AbrevFile : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        SycSetTraceFile(trace_);
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    }
    void TearDown() override {
        // Static data is freed while the trace file is still set, and the file is detached before
        // it is closed, so that no message can go to a closed file.
        SycFreeInitStatic();
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        SycResetReporting();
    }
    // Loads through the task's own reader, then takes the two little-endian words that open the
    // block: the entry count and the offset of the sorted index. It must keep step with the layout
    // that ReadAbrevFile writes.
    AbrevIndex Load(const char* name) {
        const std::string path = std::string(VANTOR_TEST_DATA) + "/" + name;
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path.c_str(), nullptr, nullptr);
        EXPECT_TRUE(e);
        EXPECT_EQ(SycLoadStad(ReadAbrevFile, SYC_ZONE_EXEC, e, nullptr), 1);
        AbrevIndex idx;
        idx.base = e.data();
        auto le32 = [](const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24; };
        idx.count = le32(idx.base);
        idx.index = idx.base + le32(idx.base + 4);
        return idx;
    }
    // The flush and the rewind turn the stream from writing to reading; the seek at the end lets
    // later messages be appended.
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string s;
        char b[512];
        for (size_t n; (n = std::fread(b, 1, sizeof b, trace_)) > 0;)
            s.append(b, n);
        std::fseek(trace_, 0, SEEK_END);
        return s;
    }
    FILE* trace_ = nullptr;
};

TEST_F(AbrevFile, IndexIsSortedAndKeepsEqualAbbreviations) {
    AbrevIndex idx = Load("abb_test.txt");
    ASSERT_EQ(idx.count, 7);
    // Equal neighbours pass, since an abbreviation may be listed more than once.
    for (int i = 1; i < idx.count; ++i)
        EXPECT_LE(std::strcmp(AbbrevOf(idx, i - 1), AbbrevOf(idx, i)), 0);
    const int dr = AbbrevSearch("Dr.", idx, 0, idx.count - 1);
    ASSERT_GE(dr, 0);
    // Only the start is compared, because bisection may land on any of several entries with the
    // same abbreviation.
    EXPECT_EQ(std::string(ExpansionOf(idx, dr)).rfind("Doutor", 0), 0u);
    EXPECT_STREQ(ExpansionOf(idx, AbbrevSearch("etc.", idx, 0, idx.count - 1)), "et cetera");
    // The match is exact: without its period "etc" is not the listed "etc.".
    EXPECT_EQ(AbbrevSearch("etc", idx, 0, idx.count - 1), -1);
    EXPECT_EQ(AbbrevSearch("", idx, 0, idx.count - 1), -1);
    EXPECT_EQ(AbbrevSearch("zz", idx, 0, idx.count - 1), -1);
}

// A file cut before its end mark, or with a line that lost its expansion,
// has lost entries: its load fails with the report.
struct BrokenFile {
    const char* file;
    const char* report;
};
class AbrevBrokenFile : public AbrevFile, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(AbrevBrokenFile, FailsToLoadWithItsReport) {
    const std::string path = std::string(VANTOR_TEST_DATA) + "/" + GetParam().file;
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path.c_str(), nullptr, nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(SycLoadStad(ReadAbrevFile, SYC_ZONE_EXEC, e, nullptr), 0);
    EXPECT_NE(Trace().find(GetParam().report), std::string::npos) << Trace();
}

INSTANTIATE_TEST_SUITE_P(
    Files, AbrevBrokenFile,
    ::testing::Values(BrokenFile{"abb_noend.txt", "format invalide ou vide.\n"},
                      BrokenFile{"abb_noexpansion.txt", "ABREV: pas de correspondance pour b\n"}),
    [](const auto& info) {
        // Test names allow no dots, so "abb_noend.txt" is cut to "noend", from after the prefix up
        // to the dot.
        std::string n = info.param.file;
        return n.substr(4, n.find('.') - 4);
    });

// An empty file is not a damaged one: the load succeeds with count 0 and the trace alone tells of
// it.
TEST_F(AbrevFile, EmptyFileIsReportedEmpty) {
    AbrevIndex idx = Load("abb_empty.txt");
    EXPECT_EQ(idx.count, 0);
    EXPECT_NE(Trace().find("ABREV: Fichier abreviation "), std::string::npos);
    EXPECT_NE(Trace().find(" vide.\n"), std::string::npos);
}

} // namespace

namespace {

class AbrevWired : public WiredTask {};

// The period joins "etc" across bookmark 7 to make the listed "etc.", and the bookmark comes out
// behind the last word of the expansion. Output lines show the item kind, then ":" and text or "="
// and a value.
TEST_F(AbrevWired, BookmarkBeforeALonePeriodStaysAfterTheExpansion) {
    Open(AbrevRow(), "voix.dsc", "rsrc.dsc");
    Put(SYC_PTM_WORD, "etc");
    PutInline(SYC_NOTIF, 7);
    Put(SYC_PTM_WORD, ".");
    Put(SYC_PTM_SEPR, " ");
    PutInline(SYC_FIN, 2);
    Exec();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"64:et", "67: ", "64:cetera", "124=7", "67: ", "127=2"}))
        << Trace();
}

// Nothing but the bookmark stands between the two words, and the flush must come out behind both.
TEST_F(AbrevWired, BookmarkAfterAWordKeepsItsPlace) {
    Open(AbrevRow(), "voix.dsc", "rsrc.dsc");
    Put(SYC_PTM_WORD, "Sr.");
    PutInline(SYC_NOTIF, 9);
    Put(SYC_PTM_WORD, "x");
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"64:Senhor", "124=9", "64:x", "125=0"})) << Trace();
}

} // namespace
