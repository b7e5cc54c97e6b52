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
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::size_t kMaxCellChars = 32767; // what a cell holds

} // namespace

XlsxWriter::XlsxWriter(const std::string& path) : path_(path) {
    book_ = workbook_new(path_.c_str());
    if (!book_) {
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
    if (error_.empty()) error_ = what;
    return false;
}

bool XlsxWriter::touchRow(std::uint32_t row) {
    if (!ok()) return false;
    if (closed_) return fail("workbook already closed");
    if (row > kMaxRow) return fail("row beyond the sheet");
    const lxw_error e = worksheet_set_row(sheet_, row, LXW_DEF_ROW_HEIGHT, nullptr);
    if (e != LXW_NO_ERROR) return fail(lxw_strerror(e));
    return true;
}

bool XlsxWriter::writeText(std::uint32_t row, std::uint16_t col, std::string_view utf8) {
    if (!ok()) return false;
    if (closed_) return fail("workbook already closed");
    if (row > kMaxRow || col > kMaxCol) return fail("cell beyond the sheet");
    if (utf8.empty()) return touchRow(row);
    if (utf8Length(utf8) > kMaxCellChars) return fail("text too long for a cell");
    const std::string text(utf8);
    const lxw_error e = worksheet_write_string(sheet_, row, col, text.c_str(), nullptr);
    if (e != LXW_NO_ERROR) return fail(lxw_strerror(e));
    if (widths_.size() <= col) widths_.resize(col + 1u, 0);
    widths_[col] = std::max(widths_[col], utf8Length(utf8));
    return true;
}

void XlsxWriter::autofitColumns() {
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
    if (closed_) return ok();
    closed_ = true;
    if (!book_) return false;
    const lxw_error e = workbook_close(book_);
    book_ = nullptr;
    if (e != LXW_NO_ERROR) {
        std::remove(path_.c_str());
        return fail(std::string("cannot write ") + path_ + ": " + lxw_strerror(e));
    }
    return ok();
}

} // namespace platform::sheet
