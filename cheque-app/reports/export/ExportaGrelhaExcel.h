// Copies a report grid into a new spreadsheet and opens it in the desktop's
// spreadsheet program. Called by the "Excel" button of every window that
// shows a grid of results (listings, trial balance, statements, movements).
//
// Grid row 0 is the heading row: for a QTableWidget, its horizontal header
// labels; grid rows 1.. are the table's rows 0... Grid cell (0, 0) lands in
// A1, and the sheet always holds exactly the grid's rows and columns, blank
// ones included. Cells are the grid's displayed texts, written as strings.
// The grid is never changed.
//
// The workbook is a new file in a private temporary folder; the program
// never saves over it, names it for the user or deletes it (the spreadsheet
// program owns it once opened).
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QTableWidget;

namespace talvex::reports {

// A grid as rows of cell texts; row 0 the headings. Rows may be shorter
// than `colunas`: the missing cells export as blanks.
struct TextosGrelha {
    int linhas = 0;
    int colunas = 0;
    std::vector<std::vector<QString>> celulas;
};

// Grid row 0 from the horizontal header, then every row of the table.
TextosGrelha LeTextosGrelha(const QTableWidget& grelha);

// Writes the grid into a new .xlsx at `ficheiro`. False with a readable
// reason in `erro` when the file could not be written.
bool EscreveGrelhaXlsx(const TextosGrelha& grelha, const QString& ficheiro, QString* erro);

// Opens a written workbook; the default asks the desktop (QDesktopServices).
// Tests replace it so no outside program starts.
using AbreFolha = std::function<bool(const QString& ficheiro)>;
void instalaAbreFolha(AbreFolha abre); // empty: back to the desktop's
const AbreFolha& abreFolhaInstalada();

// Folder for the new workbooks; empty (the default) means the system's
// temporary folder.
void instalaPastaFolhas(const QString& pasta);

// The button's procedure: writes a new workbook and opens it. A failure
// shows "Erro ExportaGrelhaExcel nº <n>" with its reason and leaves the
// form as it was. Returns the workbook written (empty on failure).
QString ExportaGrelhaExcel(const QTableWidget& grelha);
QString ExportaGrelhaExcel(const TextosGrelha& grelha);

} // namespace talvex::reports
