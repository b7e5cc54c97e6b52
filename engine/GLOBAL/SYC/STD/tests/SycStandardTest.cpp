// Tests of the standard helpers: logical lines of fgetuns (comments,
// continuation, CR LF, over-long lines), rounding, alignment, time-stamp
// arithmetic, the Windows-1252 lower case, and the data-file search with
// path normalisation on a small directory tree made per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

namespace fs = std::filesystem;

namespace {

// Collects what the reporter writes while a test runs.
class TraceCapture {
  public:
    // The reporter writes to a temporary file from here until the destructor runs, so the object
    // must be made before the calls whose messages a test wants to see.
    TraceCapture() : file_(std::tmpfile()) { SycSetTraceFile(file_); }
    ~TraceCapture() {
        // The file is taken from the reporter before it is closed, so that no closed stream stays
        // registered.
        SycSetTraceFile(nullptr);
        std::fclose(file_);
    }
    // Writing and reading share one stream, so the output is flushed and the position set back
    // before reading. The whole content is returned each time, not just what is new since the last
    // call.
    std::string text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string out;
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
            out.append(buf, n);
        return out;
    }

  private:
    FILE* file_;
};

// tmpfile opens in binary mode, so the CR LF cases reach fgetuns unchanged. The rewind is needed
// because the position stands behind the written text. The caller closes the file.
FILE* FileOf(const std::string& content) {
    FILE* f = std::tmpfile();
    std::fwrite(content.data(), 1, content.size(), f);
    std::rewind(f);
    return f;
}

// Reads until the first null, so an over-long line ends the list just as the end of the file does;
// tests that must tell them apart look at the trace. Each line is copied at once because fgetuns
// returns a pointer into buf, which the next call overwrites.
std::vector<std::string> LogicalLines(const std::string& content, int size = 256) {
    FILE* f = FileOf(content);
    std::vector<std::string> lines;
    std::vector<char> buf(static_cast<size_t>(size));
    while (const char* line = fgetuns(buf.data(), size, f))
        lines.emplace_back(line);
    std::fclose(f);
    return lines;
}

// One input text with the logical lines expected from it; what is printed when the comparison
// fails.
struct LineCase {
    const char* what;
    const char* content;
    std::vector<std::string> lines;
};

class FgetunsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(FgetunsLines, ReadsLogicalLines) {
    EXPECT_EQ(LogicalLines(GetParam().content), GetParam().lines) << GetParam().what;
}

// The blanks in the expected texts follow from the joining rule. In "first  \" the two blanks and
// the backslash shrink to one blank, and the two leading blanks of "  second" stay, which makes
// three. In the three-line case "x\" gives "x ", "y \" gives "y ", and " z" is added unchanged, so
// the result is "x y  z".
INSTANTIATE_TEST_SUITE_P(
    Cases, FgetunsLines,
    ::testing::Values(
        LineCase{"value between blanks and a comment",
                 "   value  with blank \t// comment\n",
                 {"value  with blank"}},
        LineCase{"continuation keeps the next line's blanks",
                 "first  \\\n  second\n",
                 {"first   second"}},
        LineCase{"comment-only and blank-only lines", "// only a comment\n   \t \n\nx\n", {"x"}},
        LineCase{"comment line inside a continuation", "a \\\n// skipped\nb\n", {"a b"}},
        LineCase{"empty line ends a continuation", "a \\\n\nb\n", {"a", "b"}},
        LineCase{"CR LF line ends", "a\r\nb \\\r\nc\r\n", {"a", "b c"}},
        LineCase{"a line with // does not continue", "a // x \\\nb\n", {"a", "b"}},
        LineCase{"last line without newline", "a\nb", {"a", "b"}},
        LineCase{"file ends a continuation", "a \\\n", {"a"}},
        LineCase{"three physical lines join", "x\\\ny \\\n z\n", {"x y  z"}},
        LineCase{"comment at the start after blanks", "  // c\nv // w\n", {"v"}}));

// With a buffer of 16, fgets stores 15 characters and finds no newline, which fgetuns takes as a
// line that does not fit. It returns null at once, so "next" is never read and the list stays
// empty.
TEST(Fgetuns, LineFillingTheBufferIsReportedAndEndsTheFile) {
    TraceCapture trace;
    std::string longLine(40, 'x');
    EXPECT_EQ(LogicalLines(longLine + "\nnext\n", 16), std::vector<std::string>{});
    EXPECT_NE(
        trace.text().find("\tATTENTION      \tSTANDARD: line too long:\nxxxxxxxxxxxxxxx...\n"),
        std::string::npos)
        << trace.text();
}

// The first line leaves "abcdef " with 7 characters, so 9 bytes remain and fgets takes the 8
// characters "ghijklmn". That fills the rest without a newline, and the message shows both pieces
// because it prints from the start of the buffer.
TEST(Fgetuns, ContinuationOverflowingTheBufferIsReported) {
    TraceCapture trace;
    EXPECT_EQ(LogicalLines("abcdef \\\nghijklmnopqrstu\n", 16), std::vector<std::string>{});
    EXPECT_NE(trace.text().find("STANDARD: line too long:\nabcdef ghijklmn...\n"),
              std::string::npos)
        << trace.text();
}

// Guards the difference between the two null results: a plain end of file must leave the trace
// empty, while errors write to it.
TEST(Fgetuns, PlainEndOfFileIsNotReported) {
    TraceCapture trace;
    EXPECT_EQ(LogicalLines("a\n"), std::vector<std::string>{"a"});
    EXPECT_EQ(trace.text(), "");
}

struct RoundCase {
    double x;
    int expected;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, HalvesGoAwayFromZero) {
    EXPECT_EQ(RoundToInt(GetParam().x), GetParam().expected);
}

// 0.0 takes the ceil branch of RoundToInt, where ceil(-0.5) gives 0. The values just short of a
// half show that only exact halves and above move outwards: 2.4999 + 0.5 stays below 3 and is
// floored to 2.
INSTANTIATE_TEST_SUITE_P(Cases, Rounding,
                         ::testing::Values(RoundCase{-2.5, -3}, RoundCase{2.5, 3},
                                           RoundCase{2.4999, 2}, RoundCase{-2.4999, -2},
                                           RoundCase{0.0, 0}, RoundCase{0.5, 1},
                                           RoundCase{-0.5, -1}, RoundCase{-0.49, 0}));

// 0xFFFFFFF0 is already a multiple of four near the top of the range: adding 3 does not wrap, and
// the mask takes the 3 away again.
TEST(AlignUp4, RoundsUpToMultiplesOfFour) {
    const uint32_t in[] = {0, 1, 3, 4, 5, 4095, 0xFFFFFFF0u};
    const uint32_t out[] = {0, 4, 4, 4, 8, 4096, 0xFFFFFFF0u};
    for (size_t i = 0; i < std::size(in); ++i) {
        uint32_t n = in[i];
        AlignUp4(n);
        EXPECT_EQ(n, out[i]) << in[i];
    }
}

// Timezone and dstflag get values other than zero, so that a test can see whether a function
// keeps, clears or stores them.
SycTimeStamp At(int32_t s, uint16_t ms) {
    SycTimeStamp t;
    t.seconds = s;
    t.milliseconds = ms;
    t.timezone = -60;
    t.dstflag = 1;
    return t;
}

// Worked out in full milliseconds, the first case is 10005 - 9900 = 105; swapping the arguments
// only changes the sign.
TEST(TimeArithmetic, DifferenceInMilliseconds) {
    EXPECT_EQ(TimeDiffMs(At(10, 5), At(9, 900)), 105);
    EXPECT_EQ(TimeDiffMs(At(9, 900), At(10, 5)), -105);
    // Seconds far apart do not overflow.
    EXPECT_EQ(TimeDiffMs(At(2000000000, 0), At(0, 0)), int64_t{2000000000} * 1000);
}

// Start stamp, step in milliseconds, and the stamp expected afterwards.
struct AddCase {
    int32_t s;
    uint16_t ms;
    int64_t add;
    int32_t expectS;
    uint16_t expectMs;
};

class TimeAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(TimeAdd, CarriesFullSeconds) {
    const AddCase& c = GetParam();
    SycTimeStamp t = At(c.s, c.ms);
    TimeAddMs(t, c.add);
    EXPECT_EQ(t.seconds, c.expectS);
    EXPECT_EQ(t.milliseconds, c.expectMs);
    EXPECT_EQ(t.timezone, -60); // untouched
}

// The cases sit on both sides of the carry: 900 + 99 stays at 999 in the same second, while 900 +
// 100 moves to the next with 0 ms. Stepping back, 5 - 5 reaches 0 without a borrow, and 5 - 950
// needs one.
INSTANTIATE_TEST_SUITE_P(Cases, TimeAdd,
                         ::testing::Values(AddCase{9, 900, 205, 10, 105},
                                           AddCase{9, 900, 99, 9, 999}, AddCase{9, 900, 100, 10, 0},
                                           AddCase{0, 0, 123456, 123, 456},
                                           AddCase{10, 5, -950, 9, 55}, AddCase{10, 5, -5, 10, 0},
                                           AddCase{1, 0, 70000, 71, 0}));

// The output starts with other values in its fields, so the test also shows that TimeDiff
// overwrites them, the timezone of -60 included. The milliseconds wrap because no second is
// borrowed.
TEST(TimeArithmetic, DifferenceRecordWrapsMilliseconds) {
    SycTimeStamp out = At(77, 77);
    TimeDiff(out, At(10, 5), At(9, 900));
    EXPECT_EQ(out.seconds, 1);
    EXPECT_EQ(out.milliseconds, static_cast<uint16_t>(5 - 900));
    EXPECT_EQ(out.timezone, 0);
}

TEST(TimeStamp, StoredFormIsTheTwelveByteRecord) {
    SycTimeStamp t = At(0x01020304, 999);
    uint8_t bytes[SYC_TIMESTAMP_SIZE];
    // A pattern other than zero shows that the last two bytes are really written as 0 and not just
    // left alone.
    std::memset(bytes, 0xAA, sizeof bytes);
    TimeStampStore(bytes, t);
    // Low byte first throughout: 999 is 0x03E7 and is stored as E7 03, and the timezone -60 is
    // 0xFFC4 and is stored as C4 FF.
    const uint8_t expected[12] = {0x04, 0x03, 0x02, 0x01, 0xE7, 0x03, 0xC4, 0xFF, 0x01, 0x00, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 12), 0);
    SycTimeStamp back = TimeStampLoad(bytes);
    EXPECT_EQ(back.seconds, t.seconds);
    EXPECT_EQ(back.milliseconds, t.milliseconds);
    EXPECT_EQ(back.timezone, t.timezone);
    EXPECT_EQ(back.dstflag, t.dstflag);
}

TEST(TimeStamp, NowIsNormalised) {
    SycTimeStamp t;
    TimeNow(t);
    EXPECT_LT(t.milliseconds, 1000);
    // A lower bound in July 2017, so the test needs a machine clock set later than that.
    EXPECT_GT(t.seconds, 1500000000);
}

TEST(LowerCharAnsi, MapsWindows1252UpperCase) {
    // The pairs cover the ends of each range and the gaps: 0xD7 lies between the two accented
    // ranges and must stay, as must 0xDF just behind them. 0x8D lies between two mapped codes and
    // has no mapping itself.
    const unsigned char pairs[][2] = {{'A', 'a'},   {'Z', 'z'},   {'a', 'a'},   {'@', '@'},
                                      {0xC0, 0xE0}, {0xD6, 0xF6}, {0xD7, 0xD7}, {0xD8, 0xF8},
                                      {0xDE, 0xFE}, {0xDF, 0xDF}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                      {0x8E, 0x9E}, {0x9F, 0xFF}, {0x8D, 0x8D}, {0xE9, 0xE9}};
    for (const auto& p : pairs)
        EXPECT_EQ(LowerCharAnsi(p[0]), p[1]) << std::hex << int(p[0]);
}

TEST(SwapBytes, ReversesWordsInPlace) {
    uint8_t w16[] = {1, 2, 3, 4};
    SwapBytes16(w16, 2);
    EXPECT_EQ(std::vector<uint8_t>(w16, w16 + 4), (std::vector<uint8_t>{2, 1, 4, 3}));
    uint8_t w32[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count of 1 means one 4-byte group, so bytes 5 to 8 must remain as they were.
    SwapBytes32(w32, 1);
    EXPECT_EQ(std::vector<uint8_t>(w32, w32 + 8), (std::vector<uint8_t>{4, 3, 2, 1, 5, 6, 7, 8}));
}

// A small tree: root/one/a.dat, root/two/b.dat, root/two/a.dat, root/c.dat.
class DataPath : public ::testing::Test {
  protected:
    // Makes a new tree for each test and moves the process into root/one. The tests with relative
    // names and with an empty directory depend on that current directory.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/e2std_pathXXXXXX";
        root_ = ::mkdtemp(tmpl);
        fs::create_directories(root_ / "one");
        fs::create_directories(root_ / "two");
        for (const char* f : {"one/a.dat", "two/b.dat", "two/a.dat", "c.dat"})
            std::ofstream(root_ / f) << "x\n";
        saved_ = fs::current_path();
        fs::current_path(root_ / "one");
    }
    void TearDown() override {
        // The old directory is restored before the tree is removed; otherwise the process would
        // stand in a deleted directory, where getcwd, which FullPathName needs for relative paths,
        // fails.
        fs::current_path(saved_);
        fs::remove_all(root_);
    }
    std::string P(const char* rel) const { return (root_ / rel).string(); }

    fs::path root_;
    fs::path saved_;
    char full_[SYC_PATH_MAX] = {};
    char dir_[SYC_PATH_MAX] = {};
};

TEST_F(DataPath, FullPathNameNormalises) {
    char out[SYC_PATH_MAX];
    // Read from the end, the path yields a.dat and one, then ".." cancels two; "." and the empty
    // part between the double slashes are dropped.
    ASSERT_NE(FullPathName((P("two") + "/./../one//a.dat").c_str(), out), nullptr);
    EXPECT_EQ(std::string(out), P("one/a.dat"));
    // Relative to the current directory, with "\" separators.
    ASSERT_NE(FullPathName("..\\two\\.\\b.dat", out), nullptr);
    EXPECT_EQ(std::string(out), P("two/b.dat"));
    EXPECT_EQ(FullPathName("missing.dat", out), nullptr);
    EXPECT_EQ(FullPathName(nullptr, out), nullptr);
}

// The drive prefix is cut and the backslashes are turned, so a path in Windows form leads to the
// same file under the root.
TEST_F(DataPath, FullPathNameAcceptsDriveLetter) {
    char out[SYC_PATH_MAX];
    std::string windows = "C:" + P("two/b.dat");
    for (char& c : windows)
        if (c == '/') c = '\\';
    ASSERT_NE(FullPathName(windows.c_str(), out), nullptr);
    EXPECT_EQ(std::string(out), P("two/b.dat"));
}

TEST_F(DataPath, MoreThanThirtyTwoComponentsFail) {
    // root_ is /tmp/x (2 components); dig to 32 and to 33 components.
    fs::path deep = root_;
    // Adds 29 directories to the 2 of root_, giving 31, so f32 is component 32 and f33, one level
    // deeper, is component 33. The names are short to keep the length limit out of play.
    for (int i = 2; i < 31; ++i)
        deep /= "d";
    fs::create_directories(deep / "d");
    std::ofstream(deep / "f32") << "x";       // 32 components
    std::ofstream(deep / "d" / "f33") << "x"; // 33 components
    char out[SYC_PATH_MAX];
    EXPECT_NE(FullPathName((deep / "f32").c_str(), out), nullptr);
    EXPECT_EQ(FullPathName((deep / "d" / "f33").c_str(), out), nullptr);
    // ".." components are resolved before counting.
    EXPECT_NE(FullPathName(((deep / "d" / "..") / "f32").c_str(), out), nullptr);
}

// The length is checked before normalising. The extra slashes and the dot alone exceed 259
// characters, so the path fails although it would shrink to the existing one/a.dat.
TEST_F(DataPath, OverLongPathFails) {
    char out[SYC_PATH_MAX];
    std::string p = P("one") + std::string(130, '/') + "./" + std::string(130, '/') + "a.dat";
    EXPECT_EQ(FullPathName(p.c_str(), out), nullptr);
}

// The components come back last first, since the path is cut from its end. The ".." is met before
// b and raises the pending count to 1, and b uses it up, which leaves a and a final count of 0.
TEST_F(DataPath, SplitDropsDotsAndCountsParents) {
    std::string_view parts[SYC_PATH_COMPONENTS];
    int count = 0;
    int up = 0;
    ASSERT_EQ(SplitPathComponents(parts, count, "/a/b/../c/./d", up), 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(parts[0], "d");
    EXPECT_EQ(parts[1], "c");
    EXPECT_EQ(parts[2], "a");
    EXPECT_EQ(up, 0);
}

// In the first search one/ lacks b.dat, so the second directory supplies both the path and its
// directory. The array form must end with a null pointer just as the variadic form does.
TEST_F(DataPath, FindsInTheFirstDirectoryHoldingTheFile) {
    ASSERT_EQ(FindDataFileV(full_, dir_, "b.dat", P("one").c_str(), P("two").c_str(), nullptr), 1);
    EXPECT_EQ(std::string(full_), P("two/b.dat"));
    EXPECT_EQ(std::string(dir_), P("two"));
    // Order counts: one/a.dat comes before two/a.dat.
    std::string two = P("two");
    std::string oneDir = P("one");
    const char* list[] = {oneDir.c_str(), nullptr};
    ASSERT_EQ(FindDataFile(full_, dir_, "a.dat", two.c_str(), list), 1);
    EXPECT_EQ(std::string(full_), P("two/a.dat"));
    EXPECT_EQ(FindDataFileV(full_, dir_, "none.dat", P("one").c_str(), P("two").c_str(), nullptr),
              0);
}

// For an empty directory the bare name goes to FullPathName, which puts the current directory,
// root/one, in front of it.
TEST_F(DataPath, EmptyDirectoryMeansTheCurrentOne) {
    ASSERT_EQ(FindDataFileV(full_, dir_, "a.dat", "", nullptr), 1);
    EXPECT_EQ(std::string(full_), P("one/a.dat"));
    // A directory given with a trailing "\" gets no second separator.
    ASSERT_EQ(FindDataFileV(full_, dir_, "b.dat", (P("two") + "\\").c_str(), nullptr), 1);
    EXPECT_EQ(std::string(full_), P("two/b.dat"));
}

// The ".." is resolved on the text alone, so one/missing need not exist: the candidate becomes
// root/one/c.dat, which is absent. The second directory would lead to root/c.dat, so the result 0
// proves that the search stopped after the first.
TEST_F(DataPath, DotDotNameTriesTheFirstDirectoryOnly) {
    // "../c.dat" from one/ exists, but from two/ (second) it would too: only
    // the first directory is tried.
    EXPECT_EQ(FindDataFileV(full_, dir_, "..\\c.dat", P("one/missing").c_str(), P("two").c_str(),
                            nullptr),
              0);
    ASSERT_EQ(FindDataFileV(full_, dir_, "../c.dat", P("two").c_str(), nullptr), 1);
    EXPECT_EQ(std::string(full_), P("c.dat"));
}

// An absolute name that exists wins without a look at the directories. The second name becomes
// /nowhere/b.dat, which is missing, so only b.dat is searched for and turns up in two/.
TEST_F(DataPath, AbsoluteNameFallsBackToItsLastComponent) {
    ASSERT_EQ(FindDataFileV(full_, dir_, P("two/b.dat").c_str(), P("one").c_str(), nullptr), 1);
    EXPECT_EQ(std::string(full_), P("two/b.dat"));
    ASSERT_EQ(FindDataFileV(full_, dir_, "c:\\nowhere\\b.dat", P("one").c_str(), P("two").c_str(),
                            nullptr),
              1);
    EXPECT_EQ(std::string(full_), P("two/b.dat"));
    // Missing arguments are refused before any directory is looked at, even though two/ holds the
    // file.
    EXPECT_EQ(FindDataFileV(nullptr, dir_, "b.dat", P("two").c_str(), nullptr), 0);
    EXPECT_EQ(FindDataFileV(full_, dir_, nullptr, P("two").c_str(), nullptr), 0);
}

} // namespace
