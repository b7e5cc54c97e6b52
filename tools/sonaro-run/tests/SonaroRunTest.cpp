// The driver from a shell: sonaro-run and its probe run as processes on the
// fixture files, with standard input from a file, standard output and the
// trace file read back. Covers the reports of a bad channel or voice file,
// the version listing, and plain items passing through a channel unchanged.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Each test hands a command line to Run, which starts the program in a scratch folder, waits for
// it and returns an Outcome; the assertions look only at its exit status, standard output and
// trace. Fixtures come from the VANTOR_TEST_DATA folder, while output and trace go to a folder
// that SetUp makes and TearDown removes. The bad-file cases share one test body, fed by the
// FileFault table.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as written. A file that cannot be opened reads as "", so a trace
// that was never made looks the same as an empty one.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Outcome {
    // Stays -1 when the process could not be started; no finished run gives that value, since exit
    // codes start at 0 and signals at 129.
    int status = -1;
    std::string out;   // standard output
    std::string trace; // the /e file
};

class Driver : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string leaf = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name has a slash in it, as in
        // "InitFailsWithTheFilesReport/period", which would otherwise make a nested folder.
        for (char& c : leaf)
            if (c == '/') c = '_';
        // The process id keeps apart test processes that run side by side, the test name the tests
        // within one process.
        dir_ =
            fs::temp_directory_path() / ("sonaro_run_" + std::to_string(::getpid()) + "_" + leaf);
        // Clears what an earlier process with the same id may have left, so an old trace cannot
        // satisfy an assertion.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Data(const std::string& name) {
        return std::string(VANTOR_TEST_DATA) + "/" + name;
    }

    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Runs `exe` with `args` (after argv[0]) and the /e trace file in the
    // scratch folder; standard input from `input` ("" for an empty one).
    Outcome Run(const char* exe, std::vector<std::string> args, const std::string& input = "") {
        const std::string in = input.empty() ? Write("empty.in", "") : input;
        const std::string out = (dir_ / "stdout.txt").string();
        const std::string trace = (dir_ / "trace.txt").string();
        // `args` is this function's own copy, so putting argv[0] and the trace option in front
        // leaves the caller's list alone.
        args.insert(args.begin(), {exe, "/e", trace});
        // These pointers lead into the strings of `args`, so `args` must not change between here
        // and the spawn. The closing null ends the list, as argv requires.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The actions run in the child in the order added: both opens come before the folder
        // change, so a relative `input` is still found from the test's own folder. Paths inside
        // `args` are opened by the child after the change, so fixture paths among them need to be
        // absolute. Standard error is not redirected.
        posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&fa, dir_.c_str());
        pid_t pid = -1;
        Outcome o;
        // posix_spawn returns the error number itself instead of setting errno. On failure there
        // is no child to wait for, so the default Outcome goes back with the failure recorded.
        if (posix_spawn(&pid, exe, &fa, nullptr, argv.data(), environ) != 0) {
            posix_spawn_file_actions_destroy(&fa);
            ADD_FAILURE() << "cannot start " << exe;
            return o;
        }
        posix_spawn_file_actions_destroy(&fa);
        int ws = 0;
        waitpid(pid, &ws, 0);
        // Death by a signal is told as a shell does: signal 11 gives 139. The output files are
        // read only after the wait, when the child has finished writing.
        o.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        o.out = ReadAll(out);
        o.trace = ReadAll(trace);
        return o;
    }

    fs::path dir_;
};

} // namespace

TEST_F(Driver, PlainItemsPassThroughUnchanged) {
    const std::string items = ReadAll(Data("items.txt"));
    Outcome o = Run(SONARO_RUN_PROBE,
                    {"/c", Data("canaux_pass.dsc"), "/v", Data("voix.dsc"), "/P", "probe"},
                    Data("items.txt"));
    EXPECT_EQ(o.status, 0) << o.trace;
    // The plain text line comes back as the text item it was read into.
    std::string expected = items;
    // The fixture must contain this line: without it find gives npos and replace throws. Only its
    // first occurrence is rewritten.
    const std::string plain = "a plain text line\n";
    expected.replace(expected.find(plain), plain.size(), "SYC_TXT          {a plain text line}\n");
    // The closing SYC_FIN item is not in the fixture; it stands for the end of the input, and its
    // code becomes the exit status, here 0.
    EXPECT_EQ(o.out, expected + "SYC_FIN          STREAM \n");
    EXPECT_NE(o.trace.find("sonaro-run-probe terminated.\n"), std::string::npos) << o.trace;
}

namespace {

// A run whose channel or voice file is wrong: the driver's init fails with
// the file's own report and the run's closing line.
struct FileFault {
    const char* name;
    const char* channels; // fixture names; "" for a missing file
    const char* voices;
    const char* report; // with %s standing for the fixture's path
    const char* closing;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside Driver's.
class DriverFault : public Driver, public ::testing::WithParamInterface<FileFault> {};

// Puts `path` in place of the first %s only; a report without one, such as the "badSex" row's,
// comes back unchanged.
std::string Fill(const std::string& format, const std::string& path) {
    std::string s = format;
    size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, path);
    return s;
}

} // namespace

TEST_P(DriverFault, InitFailsWithTheFilesReport) {
    const FileFault& f = GetParam();
    // An empty fixture name becomes a path in the scratch folder that nothing creates, so the file
    // is sure to be missing.
    const std::string channels = *f.channels ? Data(f.channels) : (dir_ / "absent.dsc").string();
    const std::string voices = *f.voices ? Data(f.voices) : (dir_ / "absent_voix.dsc").string();
    Outcome o = Run(SONARO_RUN_PROBE, {"/c", channels, "/v", voices, "/P", "probe"});
    EXPECT_EQ(o.status, 1);
    // The word "voice" in the report decides which path fills its %s: "Too much voices in %s"
    // takes the voice file, the "period" report the channel file. A new row about a voice file
    // needs that word if its report has a %s.
    const std::string path =
        std::string(f.report).find("voice") != std::string::npos ? voices : channels;
    EXPECT_NE(o.trace.find(Fill(f.report, path)), std::string::npos) << o.trace;
    EXPECT_NE(o.trace.find(std::string(f.closing) + ", sonaro-run-probe aborted.\n"),
              std::string::npos)
        << o.trace;
    // A failed init must put nothing on standard output, not even an end item.
    EXPECT_EQ(o.out, "");
}

// The last argument makes each row's `name` the test's suffix, so names must be unique and usable
// in a test name, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Files, DriverFault,
    ::testing::Values(
        FileFault{"period", "canaux_period.dsc", "voix.dsc",
                  "\tERREUR FATALE  \tPeriodicite d'appel ( 49) incorrecte dans %s, ensemble IN. ( "
                  "entre 50 et 1000 "
                  "ms.)\n",
                  "Incorrect channel description"},
        FileFault{"unknownTask", "canaux_unknown.dsc", "voix.dsc",
                  "Tache inconnue dans %s, ensemble SYN, canal #0: nosuchtask\n",
                  "Incorrect channel description"},
        FileFault{"noChannelFile", "", "voix.dsc",
                  "impossible to find channel definition file %s\n",
                  "Incorrect channel description"},
        FileFault{"tooManyVoices", "canaux_pass.dsc", "voix37.dsc",
                  "\tINTERVENTION   \tToo much voices in %s\n", "Incorrect voice description"},
        FileFault{"badSex", "canaux_pass.dsc", "voix_sex.dsc",
                  "incorrect sexe declaration  (h/f) : x\n", "Incorrect voice description"},
        FileFault{"noVoiceFile", "canaux_pass.dsc", "",
                  "impossible to open voice definition file %s\n", "Incorrect voice description"}),
    [](const ::testing::TestParamInfo<FileFault>& i) { return std::string(i.param.name); });

TEST_F(Driver, VersionListingNamesTheKernelAndTheRows) {
    Outcome v = Run(SONARO_RUN_PROBE,
                    {"/w", "/c", Data("canaux_pass.dsc"), "/v", Data("voix.dsc"), "/P", "probe"});
    EXPECT_EQ(v.status, 0) << v.trace;
    EXPECT_NE(v.trace.find("kernel     \tversion 1.1\t28/11/94\n"), std::string::npos) << v.trace;
    EXPECT_NE(v.trace.find("tds     \tversion 1.0.3\t24/02/97"), std::string::npos) << v.trace;
}

TEST_F(Driver, UnknownOptionIsRefused) {
    Outcome o =
        Run(SONARO_RUN_PROBE, {"/q", "/c", Data("canaux_pass.dsc"), "/v", Data("voix.dsc")});
    EXPECT_EQ(o.status, 1);
    // The option is given as /q but reported with a hyphen.
    EXPECT_NE(o.trace.find("Unrecognized process option: \"-q\"\n"), std::string::npos) << o.trace;
    EXPECT_NE(o.trace.find("Incorrect process options, sonaro-run-probe aborted.\n"),
              std::string::npos);
}

TEST_F(Driver, WordSplittingJoinsAWordHyphenatedAcrossTwoLines) {
    Outcome o =
        Run(SONARO_RUN_EXE, {"/c", Data("canaux_ini.dsc"), "/v", Data("voix.dsc"), "/P", "words"},
            Data("hyphen.txt"));
    // Checked before the status and output, because a table without this task cannot give the
    // expected items. GTEST_SKIP leaves the test body at once.
    if (o.trace.find("Module ini (row 2) not built") != std::string::npos)
        GTEST_SKIP() << "the word-splitting task is not in this engine's table yet";
    EXPECT_EQ(o.status, 0) << o.trace;
    // The word split over two lines must arrive as one {example} item, with neither hyphen nor
    // line break left as an item of its own.
    EXPECT_EQ(o.out, "SYC_PTM_WORD     {example}\n"
                     "SYC_PTM_SEPR     { }\n"
                     "SYC_PTM_WORD     {is}\n"
                     "SYC_PTM_SEPR     { }\n"
                     "SYC_FIN          STREAM \n");
}
