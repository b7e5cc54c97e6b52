// XlsxWriter over libxlsxwriter: the workbook lives in memory (its temporary
// files in the system's temporary folder) until close() writes it out.
#include "sheet/XlsxWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace platform::sheet {

namespace {

// Characters of a UTF-8 text (continuation bytes not counted).
std::size_t utf8Length(std::string_view s) {
    // Continuation bytes have the bit form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them and
    // another value for a byte that starts a character. "Código" takes 7 bytes and counts as 6.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::size_t kMaxCellChars = 32767; // what a cell holds

} // namespace

XlsxWriter::XlsxWriter(const std::string& path, bool constantMemory) : path_(path) {
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter flushes each row as the next one begins, so the caller
    // must then write rows in ascending order.
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(path_.c_str(), &options);
    if (!book_) {
        // Nothing is thrown: the failure stays in error_ and book_ stays null, which close() and
        // the destructor both test.
        error_ = "cannot create workbook " + path_;
        return;
    }
    sheet_ = workbook_add_worksheet(book_, nullptr);
    if (!sheet_) fail("cannot add a worksheet");
}

XlsxWriter::~XlsxWriter() {
    if (book_ && !closed_) {
        // libxlsxwriter has no way to drop a workbook: write it, then remove it.
        workbook_close(book_);
        std::remove(path_.c_str());
    }
}

bool XlsxWriter::fail(const std::string& what) {
    // Only the first error is kept, since later refusals merely follow from it. The false returned
    // lets callers end with return fail(...).
    if (error_.empty()) error_ = what;
    return false;
}

bool XlsxWriter::touchRow(std::uint32_t row) {
    if (!ok()) return false;
    if (closed_) return fail("workbook already closed");
    if (row > kMaxRow) return fail("row beyond the sheet");
    // Default height and no format change nothing in the row's look, but they make the row part of
    // the sheet even when it has no cell.
    const lxw_error e = worksheet_set_row(sheet_, row, LXW_DEF_ROW_HEIGHT, nullptr);
    if (e != LXW_NO_ERROR) return fail(lxw_strerror(e));
    return true;
}

bool XlsxWriter::checkCell(std::uint32_t row, std::uint16_t col) {
    if (!ok()) return false;
    if (closed_) return fail("workbook already closed");
    // Both limits are inclusive, zero-based indexes: kMaxRow itself can still be written.
    if (row > kMaxRow || col > kMaxCol) return fail("cell beyond the sheet");
    return true;
}

lxw_format* XlsxWriter::format(const std::string& numFormat) {
    // Cells with the same format string share one lxw_format. The workbook owns these pointers and
    // frees them on closing, so callers run checkCell() first, which refuses a closed writer.
    auto it = formats_.find(numFormat);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(book_);
    if (!f) return nullptr;
    format_set_num_format(f, numFormat.c_str());
    formats_.emplace(numFormat, f);
    return f;
}

void XlsxWriter::noteWidth(std::uint16_t col, std::string_view shown) {
    // Columns skipped on the way are filled with 0, the mark autofitColumns() reads as empty.
    // Writing first to column 2 gives three entries, 0 and 1 among them at zero.
    if (widths_.size() <= col) widths_.resize(col + 1u, 0);
    widths_[col] = std::max(widths_[col], utf8Length(shown));
}

bool XlsxWriter::writeNumber(std::uint32_t row, std::uint16_t col, double value,
                             const std::string& numFormat, std::string_view shown) {
    if (!checkCell(row, col)) return false;
    lxw_format* f = format(numFormat);
    if (!f) return fail("cannot add a number format");
    const lxw_error e = worksheet_write_number(sheet_, row, col, value, f);
    if (e != LXW_NO_ERROR) return fail(lxw_strerror(e));
    // The shown text goes only into the width estimate; the cell holds the value and its format.
    noteWidth(col, shown);
    return true;
}

bool XlsxWriter::writeDate(std::uint32_t row, std::uint16_t col, int year, int month, int day,
                           const std::string& numFormat, std::string_view shown) {
    if (!checkCell(row, col)) return false;
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return fail("date outside the sheet's calendar");
    lxw_format* f = format(numFormat);
    if (!f) return fail("cannot add a date format");
    // With the time at zero the cell's serial number is a whole day.
    lxw_datetime d{year, month, day, 0, 0, 0.0};
    const lxw_error e = worksheet_write_datetime(sheet_, row, col, &d, f);
    if (e != LXW_NO_ERROR) return fail(lxw_strerror(e));
    noteWidth(col, shown);
    return true;
}

bool XlsxWriter::writeText(std::uint32_t row, std::uint16_t col, std::string_view utf8) {
    if (!checkCell(row, col)) return false;
    // An empty text makes no cell and notes no width, it only touches the row.
    if (utf8.empty()) return touchRow(row);
    if (utf8Length(utf8) > kMaxCellChars) return fail("text too long for a cell");
    // A string_view need not end in a null byte, and the library takes a C string.
    const std::string text(utf8);
    const lxw_error e = worksheet_write_string(sheet_, row, col, text.c_str(), nullptr);
    if (e != LXW_NO_ERROR) return fail(lxw_strerror(e));
    noteWidth(col, utf8);
    return true;
}

void XlsxWriter::autofitColumns() {
    // Widths are known only once the cells are written, and can be set only while the workbook is
    // open, so this belongs between the last write and close().
    if (!ok() || closed_) return;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] == 0) continue; // an empty column keeps the default width
        // A character is about one width unit; a little room for the margins.
        const double width = std::min(255.0, static_cast<double>(widths_[c]) + 1.5);
        worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                             nullptr);
    }
}

bool XlsxWriter::close() {
    // A second call repeats the outcome of the first without touching the workbook.
    if (closed_) return ok();
    closed_ = true;
    if (!book_) return false;
    const lxw_error e = workbook_close(book_);
    // workbook_close() frees the workbook even when it fails, so the pointer must not be used
    // again.
    book_ = nullptr;
    if (e != LXW_NO_ERROR) {
        std::remove(path_.c_str());
        return fail(std::string("cannot write ") + path_ + ": " + lxw_strerror(e));
    }
    // A write refused earlier makes this false even though the file itself was written.
    return ok();
}

} // namespace platform::sheet
