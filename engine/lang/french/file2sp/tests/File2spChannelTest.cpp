// file2sp at its place in a French channel (predoc ini abrev except fppf
// file2sp, and with prosodial after it), run by the sonaro-run driver on
// plain item files with a data set made by the writer: the words of
// "dix heures." come out as SYC_PRO items whose phoneme bytes are the data
// set's PhoneTable codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "f2s_data.h"
#include "f2s_ten_oclock.h"
#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

// `rdmDir`: the data directory the resource file names (empty: the data
// folder's full path).
std::vector<std::string> RunChannel(const std::string& items, const char* channels = "canaux_fra.dsc",
                                    const std::string& rdmDir = "") {
    f2s_test::DataDir dir;
    std::string error;
    EXPECT_TRUE(frdata::WriteFrenchData(f2s_test::TenOClockData(), dir.path(), 'a', &error)) << error;
    dir.write("rsrc.dsc", "Syc.File2sp.RdmDir : " + (rdmDir.empty() ? dir.path() : rdmDir) + "\n");
    return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData(channels), TestData("voix.dsc"), "fra",
                                     items, {"/r", dir.file("rsrc.dsc")});
}

std::vector<std::string> Kinds(const std::vector<std::string>& lines, const char* prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST(File2spChannel, TenOClockBecomesOneGroupOfPhoneCodes) {
    const std::vector<std::string> lines = RunChannel("SYC_TXT          {dix heures.}\nSYC_FLUSH        3\n");
    // d i z, the word separator, {oe} (the two-letter code OE and its quote) r;
    // category 0 and the long pause.
    const std::vector<std::string> expected = {"SYC_PRO          DIZ/OE\"R,0,875"};
    EXPECT_EQ(Kinds(lines, "SYC_PRO"), expected) << ::testing::PrintToString(lines);
    EXPECT_EQ(Kinds(lines, "SYC_FRA_HLP").size(), 0u);
    EXPECT_EQ(Kinds(lines, "SYC_FLUSH").size(), 1u);
}

// A relative data directory is read from the resource file's folder (a
// voice folder names itself "."), not from the current directory (the
// test's, which holds no data).
TEST(File2spChannel, RelativeDataDirIsTheResourceFilesFolder) {
    const std::string items = "SYC_TXT          {dix heures.}\nSYC_FLUSH        3\n";
    const std::vector<std::string> expected = {"SYC_PRO          DIZ/OE\"R,0,875"};
    EXPECT_EQ(Kinds(RunChannel(items, "canaux_fra.dsc", "."), "SYC_PRO"), expected);
}

// Under the Brazilian voice the words pass through; back to the French
// voice, French is announced once and the words are analysed again.
TEST(File2spChannel, VoiceSwitchesPassThenAnnounce) {
    const std::vector<std::string> lines = RunChannel(
        "SYC_VOX          Ana\nSYC_TXT          {dix}\nSYC_FLUSH        3\n"
        "SYC_VOX          Julie\nSYC_TXT          {dix heures.}\nSYC_FLUSH        3\n");
    EXPECT_EQ(Kinds(lines, "SYC_LANG").size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(Kinds(lines, "SYC_PTM_WORD").size(), 1u);
    const std::vector<std::string> expected = {"SYC_PRO          DIZ/OE\"R,0,875"};
    EXPECT_EQ(Kinds(lines, "SYC_PRO"), expected);
}

// With the prosody task after it the group becomes phones and the group's
// long pause a silence.
TEST(File2spChannel, ProsodyTaskReadsTheGroups) {
    const std::vector<std::string> lines =
        RunChannel("SYC_TXT          {dix heures.}\nSYC_FLUSH        3\n", "canaux_fra_prs.dsc");
    EXPECT_EQ(Kinds(lines, "SYC_PRO").size(), 0u) << ::testing::PrintToString(lines);
    EXPECT_GE(Kinds(lines, "SYC_PHO").size(), 6u);
    const std::vector<std::string> pause = {"SYC_SIL          875 ms"};
    EXPECT_EQ(Kinds(lines, "SYC_SIL"), pause);
}

} // namespace
