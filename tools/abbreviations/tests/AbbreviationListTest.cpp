// make-abbreviations' writer: the faults it refuses, and its files read
// back by the abbreviation task's own reader (entries, code page, bytes of
// the expansions), for every language's list and for the files the build
// wrote from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/CPAGE/CodePage.h"
#include "Abrev.h"
#include "AbbreviationList.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace {

using abbreviations::CodePage;

// Runs descriptions through the writer in two ways. Faulty ones must be refused with the expected
// reason; the real lists must give the same bytes as the files from the build, and then load
// through the reader with every entry counted and in order. The loading tests share the engine's
// static data and one trace file, which the fixture sets up before each test and releases after
// it.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Fault {
    const char* label;
    std::string description;
    std::string why; // part of the error
};

class AbbreviationFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(AbbreviationFaults, AreRefusedWithTheirLine) {
    std::string bytes, error;
    EXPECT_FALSE(abbreviations::MakeFile(GetParam().description, CodePage::Windows1252, "t",
                                         bytes, error));
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbbreviationFaults,
    ::testing::Values(
        Fault{"NoExpansion", "# x\nSr.\n", "line 2: no expansion for Sr."},
        Fault{"LeadingSeparator", ".NET dot net\n", "starting with a separator"},
        Fault{"TrailingSlash", "c/ com\n", "ending with a separator"},
        Fault{"TwoPeriods", "a.. b\n", "ending with a separator"},
        Fault{"ReadAsComment", "a//x y\n", "abbreviation cut as a comment"},
        Fault{"CutAsComment", "www site http://x\n", "expansion cut as a comment"},
        Fault{"ReadAsEnd", "***x y\n", "end of the list"},
        Fault{"Twice", "Sr. senhor\nSr. senhora\n", "line 2: abbreviation listed twice"},
        Fault{"TabInExpansion", "a b\tc\n", "tab inside the expansion"},
        Fault{"JoinsLines", "a b\\\n", "final backslash"},
        Fault{"ControlCharacter", "a b\x01\n", "control character"},
        Fault{"OutsideTheCodePage", "a \xD0\xB4\n", "line 1: not UTF-8, or a character outside"},
        Fault{"NotUtf8", "a \xFF\n", "not UTF-8"},
        Fault{"LongerThanALine", "a " + std::string(1001, 'x') + "\n", "longer than a line"}),
    [](const ::testing::TestParamInfo<Fault>& i) { return std::string(i.param.label); });

// The writer's files loaded by the task's reader over fresh static data.
class AbbreviationFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        // Set before the static data is loaded, so that reports from the loading land in the file
        // as well.
        SycSetTraceFile(trace_);
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    }
    void TearDown() override {
        SycFreeInitStatic();
        SycFreeExecStatic();
        // The engine must let go of the trace file before it is closed, or it would keep a pointer
        // to a closed stream.
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        SycResetReporting();
        for (const std::string& p : paths_)
            std::remove(p.c_str());
    }
    // Each name is loaded once into the static data: one name a file.
    AbrevIndex Load(const std::string& bytes, const std::string& name) {
        const std::string path = ::testing::TempDir() + "abbreviations_" + name;
        // Noted before the file is written, so TearDown removes it even when the loading fails.
        paths_.push_back(path);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path.c_str(), nullptr, nullptr);
        EXPECT_TRUE(e);
        EXPECT_EQ(SycLoadStad(ReadAbrevFile, SYC_ZONE_EXEC, e, nullptr), 1);
        AbrevIndex idx;
        idx.base = e.data();
        auto le32 = [](const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24; };
        // The loaded data starts with two little-endian 32-bit numbers: the count of entries, then
        // the offset of the index from the start of the data.
        idx.count = le32(idx.base);
        idx.index = idx.base + le32(idx.base + 4);
        // Holds pointers into the loaded data, not a copy, so it must not be used after TearDown
        // has freed the static data.
        return idx;
    }
    std::string Trace() {
        // The same stream is written and read, so it needs a flush and a return to the start
        // between the two; every call thus gives the whole trace from its beginning.
        std::fflush(trace_);
        std::rewind(trace_);
        std::string s;
        char b[512];
        for (size_t n; (n = std::fread(b, 1, sizeof b, trace_)) > 0;)
            s.append(b, n);
        return s;
    }
    FILE* trace_ = nullptr;
    std::vector<std::string> paths_;
};

struct Language {
    const char* list;
    // The page the writer converts to. It differs in kind from codePage: the Windows-1252 lists
    // carry the tag iso8859-1, so the reader reports Latin 1 for them.
    CodePage page;
    const char* file;   // as the build writes it
    int codePage;       // what the reader takes from the tag
    const char* abbreviation; // in the code page
    const char* expansion;
};

// Some literals are split, as in "D\xF1" "a.", because a hex escape takes in every hex digit after
// it and would swallow the "a".
const Language kLanguages[] = {
    {"brazilian", CodePage::Windows1252, "abb_bra.txt", sonaro::CP_ISO8859_1, "Exmo.",
     "Excelent\xEDssimo"},
    {"spanish", CodePage::Windows1252, "abb_spa.txt", sonaro::CP_ISO8859_1, "D\xF1" "a.", "do\xF1" "a"},
    {"italian", CodePage::Windows1252, "abb_ita.txt", sonaro::CP_ISO8859_1, "q.t\xE0",
     "quantit\xE0"},
    {"polish", CodePage::Iso8859_2, "abb_pol.txt", sonaro::CP_ISO8859_2, "np.",
     "na przyk\xB3" "ad"},
    {"english-us", CodePage::Windows1252, "abb_usa.txt", sonaro::CP_ISO8859_1, "e.g.",
     "for example"},
    {"german", CodePage::Windows1252, "abb_ger.txt", sonaro::CP_ISO8859_1, "Str.", "Stra\xDF" "e"},
    {"french", CodePage::Windows1252, "abb_fre.txt", sonaro::CP_ISO8859_1, "d\xE9" "c.",
     "d\xE9" "cembre"},
    {"russian", CodePage::Windows1251, "abb_rus.txt", sonaro::CP_WIN1251,
     "\xF2.\xE5.", "\xF2\xEE \xE5\xF1\xF2\xFC"},
};

TEST_F(AbbreviationFiles, EveryListLoadsWholeInItsCodePage) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.list);
        const std::string list = ReadFile(std::string(LISTS_DIR) + "/" + l.list + ".txt");
        std::vector<abbreviations::Entry> entries;
        std::string error, bytes;
        ASSERT_TRUE(abbreviations::ReadList(list, entries, error)) << error;
        // The title is part of the bytes compared below, so it must be made from the bare file
        // name, as make-abbreviations does after cutting off the folder.
        ASSERT_TRUE(abbreviations::WriteFile(entries, l.page, abbreviations::ListTitle(
                                                 std::string(l.list) + ".txt"),
                                             bytes, error));
        // The build's file is the writer's.
        EXPECT_EQ(ReadFile(std::string(ABBREVIATIONS_DIR) + "/" + l.file), bytes);
        // Only the first line, in a string of its own, since that is where the writer puts the
        // tag.
        std::string tag = bytes.substr(0, bytes.find('\n'));
        EXPECT_EQ(sonaro::CodePageOfTag(tag.data()), l.codePage);
        const AbrevIndex idx = Load(bytes, l.file);
        EXPECT_EQ(idx.count, static_cast<int>(entries.size()));
        const int at = AbbrevSearch(l.abbreviation, idx, 0, idx.count - 1);
        // A negative result means not found; the test stops here rather than ask for the expansion
        // at such an index.
        ASSERT_GE(at, 0);
        EXPECT_STREQ(ExpansionOf(idx, at), l.expansion);
        // Strictly rising order also rules out duplicates. strcmp compares bytes as unsigned, so
        // accented letters come after the ASCII ones.
        for (int i = 1; i < idx.count; ++i)
            EXPECT_LT(std::strcmp(AbbrevOf(idx, i - 1), AbbrevOf(idx, i)), 0);
    }
    // Checked once after the loop because the trace gathers the reports of all the languages.
    EXPECT_EQ(Trace().find("ABREV:"), std::string::npos) << Trace();
}

} // namespace
