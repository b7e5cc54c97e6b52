// A new spreadsheet file (.xlsx) with one worksheet, written cell by cell:
// the stand-in for driving a spreadsheet program through automation. The
// cheque program's grid export is its caller.
//
//   XlsxWriter w("/tmp/x.xlsx");        // nothing is on disk yet
//   w.writeText(0, 0, "Código");        // row and column from 0 (A1)
//   w.writeNumber(1, 3, 1234.56, "#,##0.00", "1.234,56");
//   w.writeDate(1, 0, 2026, 12, 14, "dd-mm-yyyy", "14-12-2026");
//   w.touchRow(14);                     // the sheet reaches row 15
//   w.autofitColumns();
//   if (!w.close()) report(w.error());  // the file is written here
//
// Invariants: a text goes in as a string cell (never read as a number or a
// date); numbers and dates go in as numeric cells with the number format
// given (spreadsheet notation), which the spreadsheet shows in its user's
// own separators; an empty text writes nothing but its row still counts,
// so a sheet always spans every row touched. Errors are returned, never thrown;
// after the first one every later call is refused with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform::sheet {

class XlsxWriter {
  public:
    // Largest row and column a sheet holds (0-based).
    static constexpr std::uint32_t kMaxRow = 1048575;
    static constexpr std::uint16_t kMaxCol = 16383;

    // constantMemory: rows are written out as they come, each row before
    // the next (libxlsxwriter's constant-memory mode, for sheets of many
    // rows); a cell of a row before the last one written is refused.
    explicit XlsxWriter(const std::string& path, bool constantMemory = false);
    ~XlsxWriter(); // a writer never closed discards its file
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // A UTF-8 text as a string cell; an empty text only touches the row.
    bool writeText(std::uint32_t row, std::uint16_t col, std::string_view utf8);
    // A number shown with `numFormat`; `shown` is how it reads, for the
    // column's width.
    bool writeNumber(std::uint32_t row, std::uint16_t col, double value,
                     const std::string& numFormat, std::string_view shown);
    // A calendar date (a date cell, no time of day) shown with `numFormat`.
    bool writeDate(std::uint32_t row, std::uint16_t col, int year, int month, int day,
                   const std::string& numFormat, std::string_view shown);
    // Makes the row part of the sheet even when it holds no cell.
    bool touchRow(std::uint32_t row);
    // Widths fitted to the longest text written in each column.
    void autofitColumns();
    // Writes the file. False (with error()) when it could not be written.
    bool close();

  private:
    bool fail(const std::string& what);
    bool checkCell(std::uint32_t row, std::uint16_t col);
    lxw_format* format(const std::string& numFormat);
    void noteWidth(std::uint16_t col, std::string_view shown);

    std::string path_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::vector<std::size_t> widths_;            // longest text of each column, in characters
    std::map<std::string, lxw_format*> formats_; // owned by the workbook
    std::string error_;
    bool closed_ = false;
};

} // namespace platform::sheet
