// Profile semantics on a fixture file: case-insensitive names, the first
// section and first key winning, trimming and quotes, defaults, integers,
// and writes that change only their own line and lose nothing on failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings/profile.h"

namespace platform::settings {
namespace {

namespace fs = std::filesystem;

const fs::path kData = VANTOR_TEST_DATA;

// Binary mode keeps CR LF pairs as they are, so the tests can compare files byte for byte.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the XXXXXX in place, so the template has to be a writable string
        // rather than a literal.
        std::string t = (fs::temp_directory_path() / "profile-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected; // nullptr: the default comes back
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

// The default is passed with two trailing blanks and expected back as "dflt", so each nullptr case
// also checks that the default is trimmed.
TEST_P(ProfileRead, GivesTheFirstMatchOrTheDefault) {
    const auto& c = GetParam();
    std::string got = get_profile_string(kData / "sample.ini", c.section, c.key, "dflt  ");
    EXPECT_EQ(got, c.expected ? c.expected : "dflt") << c.section << "/" << c.key;
}

// An existing key with an empty value gives "", not the default. Quotes come off after the blanks
// are trimmed, which is why "  padded  " keeps its inner blanks, while the unequal pair in Mixed
// stays in the value.
INSTANTIATE_TEST_SUITE_P(
    Fixture, ProfileRead,
    testing::Values(ReadCase{"Kestra", "DefVoice", "Brazilian"},
                    ReadCase{"kestra", "DEFVOICE", "Brazilian"},
                    ReadCase{" Kestra ", " defvoice ", "Brazilian"},
                    ReadCase{"Kestra", "CustomCmdLine", "/d \\\"x\\\""},
                    ReadCase{"Kestra", "Quoted", "  padded  "}, ReadCase{"Kestra", "Single", "one"},
                    ReadCase{"Kestra", "Mixed", "\"unbalanced'"}, ReadCase{"Kestra", "Empty", ""},
                    ReadCase{"Kestra", "Equals", "a=b"}, ReadCase{"Kestra", "NoEquals", nullptr},
                    ReadCase{"Kestra", ";Commented", nullptr},
                    ReadCase{"Kestra", "Later", nullptr}, // second [KESTRA] is never read
                    ReadCase{"KestraPath", "DataCommon", "/usr/share/sonaro"},
                    ReadCase{"SpeechParam", "DicoFreq", "16"}, // header without ']'
                    ReadCase{"", "orphan", nullptr}, ReadCase{"Missing", "DefVoice", nullptr},
                    ReadCase{"Kestra", "Missing", nullptr}));

struct IntCase {
    const char* key;
    int expected;
};

class ProfileInt : public testing::TestWithParam<IntCase> {};

// The default of -99 differs from every number expected of a present key, so a missing key cannot
// be confused with a value such as "words", which has no digits and reads as 0.
TEST_P(ProfileInt, ReadsTheLeadingNumber) {
    EXPECT_EQ(get_profile_int(kData / "sample.ini", "Numbers", GetParam().key, -99),
              GetParam().expected)
        << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(Fixture, ProfileInt,
                         testing::Values(IntCase{"plain", 42}, IntCase{"negative", -17},
                                         IntCase{"signed", 8}, IntCase{"trailing", 12},
                                         IntCase{"words", 0}, IntCase{"spaces", 7},
                                         IntCase{"huge", 2147483647}, IntCase{"missing", -99}));

// Six bytes hold five characters and the terminating zero, so "Brazilian" becomes "Brazi" and the
// result is 5, the count copied rather than the full length of 9. The second read takes the
// default path: "xy " loses its blank first and then counts 2.
TEST(Profile, BufferReadCutsAtItsSize) {
    char buf[6];
    EXPECT_EQ(get_profile_string(kData / "sample.ini", "Kestra", "DefVoice", "", buf, sizeof buf),
              5u);
    EXPECT_STREQ(buf, "Brazi");
    EXPECT_EQ(get_profile_string(kData / "nothing.ini", "a", "b", "xy ", buf, sizeof buf), 2u);
    EXPECT_STREQ(buf, "xy");
}

TEST(Profile, MissingFileReadsAsEmpty) {
    EXPECT_EQ(get_profile_string(kData / "nothing.ini", "Kestra", "DefVoice", "d"), "d");
    EXPECT_EQ(get_profile_int(kData / "nothing.ini", "Kestra", "DefVoice", 5), 5);
}

// Works on a copy, so the fixture stays intact for the other tests. The look-up uses another case
// than the file does, to show that a write finds the line without regard to case.
TEST(Profile, WriteChangesOnlyTheFirstMatchingLine) {
    TempDir d;
    fs::path f = d.path / "sample.ini";
    fs::copy_file(kData / "sample.ini", f);
    std::string before = slurp(f);
    ASSERT_TRUE(write_profile_string(f, "KESTRA", "defvoice", "English"));
    std::string after = slurp(f);
    EXPECT_EQ(get_profile_string(f, "Kestra", "DefVoice", ""), "English");
    // Exactly one line differs, and it keeps the key's own spelling.
    std::string expected = before;
    auto at = expected.find("DefVoice = Brazilian \n");
    ASSERT_NE(at, std::string::npos);
    // The rewritten line loses the blanks around '=' and at its end; the rest of the expected text
    // is the original, byte for byte.
    expected.replace(at, std::strlen("DefVoice = Brazilian \n"), "DefVoice=English\n");
    EXPECT_EQ(after, expected);
}

TEST(Profile, WriteAddsKeysAndSectionsAndRemovesThem) {
    TempDir d;
    fs::path f = d.path / "new.ini";
    ASSERT_TRUE(write_profile_string(f, "Kestra", "DefVoice", "Brazilian"));
    ASSERT_TRUE(write_profile_string(f, "Kestra", "CustomCmdLine", "/d x"));
    ASSERT_TRUE(write_profile_string(f, "WAVEOUT", "Debug", "1"));
    // A new section is set off from the one before it by a blank line, while a key added to an
    // existing section follows its last key directly.
    EXPECT_EQ(slurp(f), "[Kestra]\nDefVoice=Brazilian\nCustomCmdLine=/d x\n\n[WAVEOUT]\nDebug=1\n");
    ASSERT_TRUE(write_profile_string(f, "kestra", "DEFVOICE", std::nullopt));
    EXPECT_EQ(get_profile_string(f, "Kestra", "DefVoice", "gone"), "gone");
    ASSERT_TRUE(write_profile_string(f, "Kestra", std::nullopt, std::nullopt));
    // Removing a section also takes the blank line that followed its keys, so the file now starts
    // at [WAVEOUT].
    EXPECT_EQ(slurp(f), "[WAVEOUT]\nDebug=1\n");
    // Removing what is not there changes nothing.
    ASSERT_TRUE(write_profile_string(f, "Nope", "k", std::nullopt));
    EXPECT_EQ(slurp(f), "[WAVEOUT]\nDebug=1\n");
}

TEST(Profile, KeyAddedToASectionGoesBeforeItsTrailingBlankLine) {
    Profile p = Profile::parse("[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(p.set("a", "z", "3"));
    EXPECT_EQ(p.text(), "[A]\nx=1\nz=3\n\n[B]\ny=2\n");
}

// The added line must end in CR LF like the rest; a bare LF would leave the file with mixed line
// ends.
TEST(Profile, CrLfFileKeepsItsLineEnds) {
    TempDir d;
    fs::path f = d.path / "crlf.ini";
    fs::copy_file(kData / "crlf.ini", f);
    EXPECT_EQ(get_profile_string(f, "Kestra", "DefVoice", ""), "crlf");
    ASSERT_TRUE(write_profile_string(f, "Other", "y", "2"));
    EXPECT_EQ(slurp(f), "[Kestra]\r\nDefVoice=crlf\r\n\r\n[Other]\r\nx=1\r\ny=2\r\n");
}

TEST(Profile, FailedWriteLeavesTheFileAsItWas) {
    TempDir d;
    fs::path f = d.path / "sample.ini";
    fs::copy_file(kData / "sample.ini", f);
    std::string before = slurp(f);
    // A full disk: no file of this process may grow past 64 bytes.
    rlimit old_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Going past the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write call fails with an error instead, and that is the path under test.
    auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may raise
    // the soft one again. The old limit and handler are put back before the checks, so a failed
    // check cannot leave them changed for later tests.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = write_profile_string(f, "Kestra", "DefVoice", "English");
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(slurp(f), before);
    // The half-written temporary file is gone too.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator{}), 1);
}

// Sets a file's modification time one minute back, as a file written
// long before it is read.
void age(const fs::path& f) {
    // The first entry is the access time and the second the modification time; both get the same
    // stamp.
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 60;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
}

// Truncates and rewrites the same file instead of replacing it, so its inode stays. The temporary
// stream closes at the end of the statement, which puts the text on disk before the caller goes
// on.
void rewrite(const fs::path& f, const std::string& text) {
    std::ofstream(f, std::ios::binary | std::ios::trunc) << text;
}

// Equal pointers prove that the second call handed out the same parsed object. Holding `first`
// keeps that object alive, so a newly parsed one could not turn up at the same address by chance.
TEST(ProfileCache, AnUnchangedFileIsParsedOnce) {
    TempDir d;
    fs::path f = d.path / "once.ini";
    rewrite(f, "[Kestra]\nDefVoice=Luiza\n");
    age(f);
    auto first = Profile::shared(f);
    ASSERT_TRUE(first);
    EXPECT_EQ(Profile::shared(f).get(), first.get());
    EXPECT_EQ(get_profile_string(f, "Kestra", "DefVoice", ""), "Luiza");
}

// Every way the file can change under a cached copy: each must be seen at
// the next read, the same-size rewrites within one time stamp included.
struct ChangeCase {
    const char* name;
    bool aged;                           // the cached copy was of a settled file
    void (*change)(const fs::path&);     // what happens to the file after the first read
    // The DefVoice read after the change; "none" is the default passed in, expected once the file
    // is gone.
    const char* expected;
};

// "Luiza" and "Kalle" both have five letters, so swapping them leaves the file size unchanged and
// size alone cannot reveal the change. "Margaux" is longer and does alter it.
const ChangeCase kChanges[] = {
    {"same size at once", false, [](const fs::path& f) { rewrite(f, "[Kestra]\nDefVoice=Kalle\n"); },
     "Kalle"},
    {"same size, old stamp put back", true,
     [](const fs::path& f) {
         // The stamps are taken before the rewrite and put back after it, so size, inode and
         // modification time all match the cached copy. The change time still moves, as utimensat
         // has no way to set it.
         struct stat st;
         ::stat(f.c_str(), &st);
         rewrite(f, "[Kestra]\nDefVoice=Kalle\n");
         timespec times[2] = {st.st_atim, st.st_mtim};
         ::utimensat(AT_FDCWD, f.c_str(), times, 0);
     },
     "Kalle"},
    {"longer", true, [](const fs::path& f) { rewrite(f, "[Kestra]\nDefVoice=Margaux\n"); },
     "Margaux"},
    {"saved by this process", true,
     [](const fs::path& f) { write_profile_string(f, "Kestra", "DefVoice", "Kalle"); }, "Kalle"},
    {"removed", true, [](const fs::path& f) { fs::remove(f); }, "none"},
    {"replaced by another file", true,
     [](const fs::path& f) {
         // The new file has the same size and an old stamp as well, but it is a different inode
         // moved over the name.
         fs::path other = f.parent_path() / "other.ini";
         rewrite(other, "[Kestra]\nDefVoice=Kalle\n");
         age(other);
         fs::rename(other, f);
     },
     "Kalle"},
};

class ProfileChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(ProfileChange, IsSeenAtTheNextRead) {
    const ChangeCase& c = GetParam();
    TempDir d;
    fs::path f = d.path / "voice.ini";
    rewrite(f, "[Kestra]\nDefVoice=Luiza\n");
    if (c.aged) age(f);
    // This read is what fills the cache; without it the later read would parse the file for the
    // first time and prove nothing.
    ASSERT_EQ(get_profile_string(f, "Kestra", "DefVoice", "none"), "Luiza");
    c.change(f);
    EXPECT_EQ(get_profile_string(f, "Kestra", "DefVoice", "none"), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cache, ProfileChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // blanks and commas of the case names are replaced: "same size at
                             // once" becomes "same_size_at_once".
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

} // namespace
} // namespace platform::settings
