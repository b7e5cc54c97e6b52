// XlsxWriter: the file written is a real workbook whose sheet holds the
// texts as string cells in their places, every touched row, and nothing
// left behind when it could not be written.
#include "sheet/XlsxWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using platform::sheet::XlsxWriter;

namespace {

// Writes small workbooks into a temporary folder and checks them by unzipping their XML parts and
// searching the text. The fixture makes the folder before each test and removes it afterwards;
// unzipMember() fetches one part and count() tells how often a pattern occurs in it. A workbook
// must be closed before its parts are read, because the file is complete only then. The last three
// tests cover the failure side: a folder that is missing, a cell out of range and a writer that is
// never closed.
std::string unzipMember(const fs::path& file, const std::string& member) {
    const std::string cmd = "unzip -p '" + file.string() + "' " + member;
    // The deleter closes the pipe on every way out, also when appending to the string throws.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p.get())) > 0)
        out.append(buf, n);
    return out;
}

int count(const std::string& s, const std::regex& re) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(s.begin(), s.end(), re), std::sregex_iterator()));
}

class XlsxWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("sheet-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(XlsxWriterTest, TextsLandAsStringCellsInTheirPlaces) {
    const fs::path f = dir / "a.xlsx";
    XlsxWriter w(f.string());
    // Rows and columns count from zero, so (0, 0) is A1, (0, 2) is C1, (1, 1) is B2 and row 4 is
    // the sheet's fifth.
    ASSERT_TRUE(w.writeText(0, 0, "Código"));
    ASSERT_TRUE(w.writeText(0, 2, "1.234,56"));
    ASSERT_TRUE(w.writeText(1, 1, "2026-03-01"));
    ASSERT_TRUE(w.writeText(4, 0, ""));
    w.autofitColumns();
    ASSERT_TRUE(w.close()) << w.error();

    const std::string strings = unzipMember(f, "xl/sharedStrings.xml");
    // The texts stand in the shared string table, while the cells of the sheet hold only indexes
    // into it.
    EXPECT_NE(strings.find("<t>Código</t>"), std::string::npos);
    EXPECT_NE(strings.find("<t>1.234,56</t>"), std::string::npos);
    EXPECT_NE(strings.find("<t>2026-03-01</t>"), std::string::npos);
    const std::string sheet = unzipMember(f, "xl/worksheets/sheet1.xml");
    // Every cell is a shared string, none a number.
    EXPECT_EQ(count(sheet, std::regex("<c r=\"[A-Z]+[0-9]+\"[^>]*t=\"s\"")), 3);
    EXPECT_NE(sheet.find("<c r=\"A1\""), std::string::npos);
    EXPECT_NE(sheet.find("<c r=\"C1\""), std::string::npos);
    EXPECT_NE(sheet.find("<c r=\"B2\""), std::string::npos);
    // The empty text still makes row 5 part of the sheet.
    EXPECT_NE(sheet.find("<dimension ref=\"A1:C5\"/>"), std::string::npos);
    EXPECT_NE(sheet.find("<row r=\"5\""), std::string::npos);
    EXPECT_NE(sheet.find("<col "), std::string::npos); // fitted widths
}

TEST_F(XlsxWriterTest, NumbersAndDatesAreNumericCellsWithTheirFormats) {
    const fs::path f = dir / "n.xlsx";
    XlsxWriter w(f.string());
    ASSERT_TRUE(w.writeNumber(0, 0, -21.5, "#,##0.00", "-21,50"));
    ASSERT_TRUE(w.writeNumber(0, 1, 1234.56, "#,##0.00", "1.234,56"));
    ASSERT_TRUE(w.writeDate(1, 0, 2026, 12, 14, "dd-mm-yyyy", "14-12-2026"));
    // The year lies just before 1900, the first one writeDate() accepts.
    EXPECT_FALSE(w.writeDate(1, 1, 1899, 12, 31, "dd-mm-yyyy", "31-12-1899"));
    // The refused date left an error that sticks, so closing reports failure. The same valid cells
    // are therefore written again through a second writer, whose file is the one examined.
    ASSERT_FALSE(w.close());
    XlsxWriter v((dir / "m.xlsx").string());
    ASSERT_TRUE(v.writeNumber(0, 0, -21.5, "#,##0.00", "-21,50"));
    ASSERT_TRUE(v.writeNumber(0, 1, 1234.56, "#,##0.00", "1.234,56"));
    ASSERT_TRUE(v.writeDate(1, 0, 2026, 12, 14, "dd-mm-yyyy", "14-12-2026"));
    ASSERT_TRUE(v.close()) << v.error();

    const std::string sheet = unzipMember(dir / "m.xlsx", "xl/worksheets/sheet1.xml");
    EXPECT_EQ(count(sheet, std::regex("t=\"s\"")), 0); // no string cell
    EXPECT_NE(sheet.find("<v>-21.5</v>"), std::string::npos);
    EXPECT_NE(sheet.find("<v>1234.56</v>"), std::string::npos);
    // 1 January 2026 is day 46023, and 14 December comes 347 days later: 46370.
    EXPECT_NE(sheet.find("<v>46370</v>"), std::string::npos); // 14-12-2026 as a day number
    const std::string styles = unzipMember(dir / "m.xlsx", "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"dd-mm-yyyy\""), std::string::npos);
}

TEST_F(XlsxWriterTest, AFolderThatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
    const fs::path f = dir / "missing" / "b.xlsx";
    XlsxWriter w(f.string());
    // The result is not checked here, because what matters is that close() reports the missing
    // folder.
    w.writeText(0, 0, "x");
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.error().empty());
    EXPECT_FALSE(fs::exists(f));
}

TEST_F(XlsxWriterTest, CellsBeyondTheSheetAreRefusedAndTheFirstErrorSticks) {
    const fs::path f = dir / "c.xlsx";
    XlsxWriter w(f.string());
    // kMaxRow is the last valid row, so one more is the first to be refused.
    EXPECT_FALSE(w.writeText(XlsxWriter::kMaxRow + 1, 0, "x"));
    const std::string first = w.error();
    // A1 is a valid cell; the write fails only because of the earlier error, whose text must stay
    // as it was.
    EXPECT_FALSE(w.writeText(0, 0, "y"));
    EXPECT_EQ(w.error(), first);
    EXPECT_FALSE(w.close());
}

TEST_F(XlsxWriterTest, AWriterNeverClosedLeavesNoFile) {
    const fs::path f = dir / "d.xlsx";
    {
        // Leaving this scope destroys the writer without close(), so the destructor has to remove
        // the file it writes.
        XlsxWriter w(f.string());
        w.writeText(0, 0, "x");
    }
    EXPECT_FALSE(fs::exists(f));
}

} // namespace
